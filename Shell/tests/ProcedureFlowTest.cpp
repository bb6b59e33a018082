// The registration wizard's step row, read by the colours at the centres
// of its rings and bars.

#include "Shell/f_ProcedureFlow.h"

#include "Platform/UI/Canvas.h"
#include "Platform/UI/Graphic.h"
#include "Platform/UI/TestDriver/ContactSheet.h"
#include "Platform/UI/TestDriver/FormDriver.h"

#include <gtest/gtest.h>

namespace {

// At this width a row of five steps fits with 31 pixels to spare on either side.
constexpr int kWidth = 862;
constexpr int kHeight = 104;
// The line through the middle of the bars; the ring centres lie on it too.
constexpr int kCentreY = TProcedureFlow::kTop + TProcedureFlow::kBarThickness / 2;

// Where the parts of a row lie, worked out apart from the painter: a leading bar of 50, then rings
// of 60 joined by connectors of 100, and a trailing bar of 50. One step to the next is therefore
// 160 pixels.
struct TRow {
  int Steps;
  int Left;  // where the leading bar starts
  int RingCentre(int i) const { return Left + 50 + i * 160 + 30; }
  int ConnectorCentre(int i) const { return Left + 50 + 60 + i * 160 + 50; }
  int LeadCentre() const { return Left + 25; }
  int TrailCentre() const { return Left + (Steps - 1) * 100 + Steps * 60 + 100 - 25; }
};

// Centres the row in the width. Five steps take 400 + 300 + 100 = 800, so in 862 Left is 31, the
// first ring's centre 111 and the first connector's 191. Left turns negative when the row is wider
// than the area.
TRow RowOf(int steps, int width) { return {steps, (width - ((steps - 1) * 100 + steps * 60 + 100)) / 2}; }

std::unique_ptr<TBitmap> Paint(TProcedureFlow& flow, int step, int width = kWidth) {
  auto bitmap = std::make_unique<TBitmap>(width, kHeight, pf24bit);
  // White all over first, so that a pixel of another colour must come from the flow.
  bitmap->Canvas()->Brush()->SetColor(clWhite);
  bitmap->Canvas()->FillRect(TRect(0, 0, width, kHeight));
  flow.LocateFlow(bitmap->Canvas()->Handle(), step, width, kHeight);
  return bitmap;
}

// Alpha colours are 0xAARRGGBB, canvas colours 0x00BBGGRR.
TColor Solid(TAlphaColor color) { return RGB((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF); }

// Five names, one per step of the full row; a test that needs fewer takes the first of them.
const QStringList kNames = {QStringLiteral("录入单位信息"), QStringLiteral("获取办税信息"),
                            QStringLiteral("备案办税人员信息"), QStringLiteral("启用登录密码"),
                            QStringLiteral("设置数据自动备份")};

// The ring's colour, read between its inner and outer circle.
TColor RingColour(TBitmap& b, const TRow& row, int i) { return b.Canvas()->Pixel(row.RingCentre(i), kCentreY - 27); }

}  // namespace

// Paints the row for a step in range and for one beyond either end, and reads a pixel from each
// ring and bar. The painted step counts from 1 and the rings from 0, hence the "- 1" below.
TEST(ProcedureFlow, TheCurrentStepAndTheBarsTouchingItAreLit) {
  TFormDriver::EnsureApplication();
  const IntfPtr<TProcedureFlow> flow(new TProcedureFlow(5, kNames));
  const TColor current = Solid(flow->GetCurrentStepColor()), plain = Solid(flow->GetStepColor());
  const TColor lit = Solid(flow->GetBarHighlightColor()), bar = Solid(flow->GetBarColor());
  const TRow row = RowOf(5, kWidth);
  struct {
    const char* rule;
    int given;
    int painted;
  } cases[] = {
      {"step 0 paints the first step current", 0, 1},
      {"the third step", 3, 3},
      {"a step past the count paints the last", 9, 5},
  };
  TContactSheet sheet(QStringLiteral("shell"), QStringLiteral("ProcedureFlow"), {QStringLiteral("步骤")});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    const auto b = Paint(*flow, c.given);
    // For painted step 3, ring 2 is current and connectors 1 and 2, before and after it, are lit.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(RingColour(*b, row, i), i == c.painted - 1 ? current : plain) << i;
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(b->Canvas()->Pixel(row.ConnectorCentre(i), kCentreY),
                (i == c.painted - 1 || i == c.painted - 2) ? lit : bar)
          << "connector " << i;
    // The end bars take the missing neighbour's place: step 1 lights the leading bar and connector
    // 0, step 5 connector 3 and the trailing bar.
    EXPECT_EQ(b->Canvas()->Pixel(row.LeadCentre(), kCentreY), c.painted == 1 ? lit : bar);
    EXPECT_EQ(b->Canvas()->Pixel(row.TrailCentre(), kCentreY), c.painted == 5 ? lit : bar);
    sheet.AddRow(QStringLiteral("第%1步").arg(c.given), QList<QImage>{b->Image()});
  }
  sheet.Save();
}

TEST(ProcedureFlow, NamesGoUnderTheRingsTheyAreGivenFor) {
  TFormDriver::EnsureApplication();
  // Counts the painted pixels under a ring, in a strip 80 wide. With rings 160 apart, the strips
  // of neighbours do not overlap.
  const auto nonWhiteBelow = [](TBitmap& b, int centre) {
    int count = 0;
    for (int y = 76; y < kHeight; ++y)
      for (int x = centre - 40; x < centre + 40; ++x) count += b.Canvas()->Pixel(x, y) != clWhite;
    return count;
  };
  // Four steps but two names: the row must still be painted in full.
  const IntfPtr<TProcedureFlow> flow(new TProcedureFlow(4, kNames.mid(0, 2)));
  const auto b = Paint(*flow, 1);
  const TRow row = RowOf(4, kWidth);
  // A low bound instead of an exact count, which would change with the font.
  EXPECT_GT(nonWhiteBelow(*b, row.RingCentre(0)), 20);
  EXPECT_GT(nonWhiteBelow(*b, row.RingCentre(1)), 20);
  EXPECT_EQ(nonWhiteBelow(*b, row.RingCentre(2)), 0) << "no name for the third step";
  EXPECT_EQ(nonWhiteBelow(*b, row.RingCentre(3)), 0);
}

// At a width of 500 Left is (500 - 800) / 2 = -150. The middle ring's centre falls on 250, while
// the first and last fall on -70 and 570, outside the bitmap.
TEST(ProcedureFlow, ANarrowAreaCutsTheRowOnBothSides) {
  TFormDriver::EnsureApplication();
  const IntfPtr<TProcedureFlow> flow(new TProcedureFlow(5, kNames));
  const int width = 500;  // the row is 860 wide
  const TRow row = RowOf(5, width);
  ASSERT_LT(row.Left, 0);
  const auto b = Paint(*flow, 3, width);
  // The middle ring stays in the middle; the first and last are outside.
  EXPECT_EQ(RingColour(*b, row, 2), Solid(flow->GetCurrentStepColor()));
  // The first connector runs from -40 to 60 and the last from 440 to 540, so both edge pixels lie
  // on one. Neither touches step 3, so both have the plain colour.
  EXPECT_EQ(b->Canvas()->Pixel(0, kCentreY), Solid(flow->GetBarColor())) << "the first connector reaches the left edge";
  EXPECT_EQ(b->Canvas()->Pixel(width - 1, kCentreY), Solid(flow->GetBarColor()));
}
