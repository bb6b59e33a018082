/*
 * Puts a TGuideButton on a white form and checks its defaults, its switching of styles and the
 * pixels it paints. SetUp makes a new form for each test, and the painting tests set the style and
 * texts first, then show the form and grab the button as an image. PixelOf turns image pixels into
 * TColor, so they compare directly with the colours the properties return. The last test saves a
 * sheet of pictures for viewing by eye.
 */
#include "CONTROLS/vxControls/f_GuideButton.h"

#include "Platform/UI/TestDriver/ContactSheet.h"
#include "Platform/UI/TestDriver/UITest.h"

#include <gtest/gtest.h>

namespace {

class GuideButton : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    form = NewForm(420, 120);
    form->SetColor(clWhite);
  }
  TGuideButton* Button(int left = 10) {
    auto* b = new TGuideButton(form);
    b->SetParent(form);
    b->SetLeft(left);
    b->SetTop(10);
    return b;
  }
  static TColor PixelOf(const QImage& image, int x, int y) { return FromQColor(QColor(image.pixel(x, y))); }
  // The columns where pixels of the colour lie, inside the border.
  static std::pair<int, int> InkColumns(const QImage& image, TColor fill) {
    // Both stay -1 when the area holds nothing but the fill, so a button that paints no text fails
    // the position checks.
    int first = -1, last = -1;
    // Two pixels at each edge are left out, otherwise the border would count as text.
    for (int x = 2; x < image.width() - 2; ++x)
      for (int y = 2; y < image.height() - 2; ++y)
        if (PixelOf(image, x, y) != fill) {
          if (first < 0) first = x;
          last = x;
          // One differing pixel settles the column.
          break;
        }
    return {first, last};
  }
  TForm* form = nullptr;
};

}  // namespace

TEST_F(GuideButton, ANewButtonHasTheKitFontAndNoStyleApplied) {
  TGuideButton* b = Button();
  EXPECT_EQ(b->Width(), 120);
  EXPECT_EQ(b->Height(), 36);
  EXPECT_EQ(b->Color(), 0x808080u);
  EXPECT_TRUE(b->TabStop());
  EXPECT_EQ(b->FontName(), QStringLiteral("微软雅黑"));
  EXPECT_EQ(b->FontSize(), 11);
  EXPECT_EQ(b->FontSizeEx(), 9);
  // The index reads 0 although the colours of style 0 are not in force yet: ColorNormal is
  // 0xF9F6F4 here and 0xFFF4EA once style 0 is really applied.
  EXPECT_EQ(b->GuideStyleIndex(), 0);
  EXPECT_EQ(b->ColorNormal(), 0xF9F6F4u);
  EXPECT_EQ(b->BorderColor(), 0xF2EFEDu);
  EXPECT_EQ(b->ColorDown(), 0u);
  EXPECT_EQ(b->FontColor(), 0u);
}

TEST_F(GuideButton, StylesApplyOnlyOnAChangeOfIndex) {
  TGuideButton* b = Button();
  // The index it already has: nothing is applied.
  b->SetGuideStyleIndex(0);
  EXPECT_EQ(b->ColorDown(), 0u);
  b->SetGuideStyleIndex(1);
  EXPECT_EQ(b->ColorDown(), 0xF48542u);
  EXPECT_EQ(b->FontColor(), 0x716460u);
  EXPECT_EQ(b->FontSize(), 12);
  EXPECT_EQ(b->FontSizeEx(), 10);
  // Coming from 1 this is a change of index, so style 0 is applied this time.
  b->SetGuideStyleIndex(0);
  EXPECT_EQ(b->ColorNormal(), 0xFFF4EAu);
  EXPECT_EQ(b->BorderColor(), 0xFCE9D6u);
  EXPECT_EQ(b->FontColorEx(), 0x4B90F8u);
  // -1 keeps the colours of the style last applied.
  b->SetGuideStyleIndex(-1);
  EXPECT_EQ(b->GuideStyleIndex(), -1);
  EXPECT_EQ(b->ColorNormal(), 0xFFF4EAu);
  EXPECT_EQ(b->FontColor(), 0xF59256u);
}

TEST_F(GuideButton, ADisabledButtonPaintsNothingOfItsOwn) {
  TGuideButton* b = Button();
  b->SetText(QStringLiteral("2 税款计算"));
  b->SetEnabled(false);
  TFormDriver::Show(form);
  const QImage image = TFormDriver::Grab(b);
  // The four points include two corners, which an enabled button paints white; here they show the
  // button's own Color, 0x808080.
  for (auto [x, y] : {std::pair{0, 0}, {60, 18}, {5, 5}, {119, 35}}) EXPECT_EQ(PixelOf(image, x, y), 0x808080u);
}

TEST_F(GuideButton, PaintsTheFaceByDownAndCentresTheTexts) {
  TGuideButton* b = Button();
  b->SetGuideStyleIndex(1);
  b->SetText(QStringLiteral("2 税款计算"));
  TFormDriver::Show(form);
  QImage image = TFormDriver::Grab(b);
  // Corners white, border and fill in the style's colours.
  EXPECT_EQ(PixelOf(image, 0, 0), clWhite);
  EXPECT_EQ(PixelOf(image, 119, 35), clWhite);
  EXPECT_EQ(PixelOf(image, 60, 0), 0xF2EFEDu);
  EXPECT_EQ(PixelOf(image, 60, 3), 0xF9F6F4u);
  {
    SCOPED_TRACE("the main text alone");
    auto [first, last] = InkColumns(image, 0xF9F6F4);
    // With a text 80 wide, ink should begin near (120 - 80) / 2 = 20 and leave 120 - 20 - 80 = 20
    // free on the right.
    const int w1 = b->Canvas()->TextWidth(b->Text());
    EXPECT_NEAR(first, (120 - w1) / 2, 2);
    EXPECT_NEAR(119 - last, 120 - (120 - w1) / 2 - w1, 3);
  }
  b->SetTextEx(QStringLiteral("(3人)"));
  b->SetDown(true);
  TFormDriver::ProcessMessages();
  image = TFormDriver::Grab(b);
  EXPECT_EQ(PixelOf(image, 60, 3), 0xF48542u);
  {
    SCOPED_TRACE("the pair centred as one line");
    // The two texts have different font sizes, so each is measured at its own size. Widths of 70
    // and 30 put the pair from about 10 to 110.
    TCanvas measure;
    measure.Font()->SetName(b->FontName());
    measure.Font()->SetSize(b->FontSize());
    const int w1 = measure.TextWidth(b->Text());
    measure.Font()->SetSize(b->FontSizeEx());
    const int w2 = measure.TextWidth(b->TextEx());
    auto [first, last] = InkColumns(image, 0xF48542);
    EXPECT_NEAR(first, (120 - w1 - w2) / 2, 2);
    EXPECT_NEAR(last, (120 - w1 - w2) / 2 + w1 + w2, 3);
  }
}

TEST_F(GuideButton, ContactSheet) {
  TGuideButton* b = Button();
  b->SetText(QStringLiteral("2 税款计算"));
  b->SetTextEx(QStringLiteral("(3人)"));
  TFormDriver::Show(form);
  TContactSheet sheet(QStringLiteral("vxControls"), QStringLiteral("GuideButton"),
                      {QStringLiteral("未选中"), QStringLiteral("当前步骤")});
  for (int style : {0, 1, 2}) {
    // The button starts at index 0, where setting 0 applies nothing; going through -1 makes each
    // style a change.
    b->SetGuideStyleIndex(-1);
    b->SetGuideStyleIndex(style);
    sheet.AddRow(QStringLiteral("样式 %1").arg(style), b, [&](int state, bool leave) {
      // Leaving the state always releases the button, so the next row starts with it up.
      b->SetDown(state == 1 && !leave);
      TFormDriver::ProcessMessages();
    });
  }
  EXPECT_FALSE(sheet.Save().isEmpty());
}
