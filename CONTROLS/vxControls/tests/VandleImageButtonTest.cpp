// The picture controls: the state table of the image button, its disabled
// picture, the stretch with fixed bands, groups of captioned buttons, the
// state picture, the pop-up arrow, and a sheet of every kind and state.

#include "CONTROLS/vxControls/f_VandleImageButton.h"

#include "Platform/UI/TestDriver/ContactSheet.h"
#include "Platform/UI/TestDriver/UITest.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

QImage Solid(int width, int height, QColor color) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(color);
  return image;
}

// Callers pass get() of this result, and the temporary is freed at the end of that statement. The
// tests therefore depend on the setters keeping a picture of their own.
std::unique_ptr<TPNGObject> Png(const QImage& image) {
  auto png = std::make_unique<TPNGObject>();
  png->SetImage(image);
  return png;
}

// Pictures told apart by their colour.
const QColor kImg(220, 40, 40), kOver(40, 180, 40), kDown(40, 40, 220), kUp(230, 200, 20);

class PngImageButton : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    form = NewForm(400, 260);
    form->SetColor(clWhite);
  }
  // Builds a button of either class on the form, which also owns it. No size is set, because by
  // default the button takes that of its picture.
  template <class B = TPNGImageButton>
  B* Button(int left, int top = 20) {
    auto* b = new B(form);
    b->SetParent(form);
    b->SetLeft(left);
    b->SetTop(top);
    return b;
  }
  // Lets pending repaints run and then reads the middle pixel, (20, 15) for a picture of 40 by 30.
  // With pictures of one colour this tells which of them is shown.
  static QColor Centre(TControl* control) {
    TFormDriver::ProcessMessages();
    const QImage shot = TFormDriver::Grab(control);
    return QColor(shot.pixel(shot.width() / 2, shot.height() / 2));
  }
  TForm* form = nullptr;
};

enum class TAct { Enter, Down, Up, Leave };

// The steps of a case build on each other: each starts in the state the previous one left, so
// their order is part of the case.
struct TStepCase {
  const char* rule;
  bool over, down, up;                   // which pictures besides PngImg are set
  QList<std::pair<TAct, QColor>> steps;  // an action and the picture shown after it
};

}  // namespace

TEST_F(PngImageButton, PicturesFollowTheMouse) {
  const QList<TStepCase> cases = {
      // Only PngImg: nothing else is there to show.
      {"only the normal picture",
       false,
       false,
       false,
       {{TAct::Enter, kImg}, {TAct::Down, kImg}, {TAct::Up, kImg}, {TAct::Leave, kImg}}},
      // PngUp stays until the pointer leaves; without PngDown a second click shows PngOver.
      {"up without down",
       true,
       false,
       true,
       {{TAct::Enter, kOver},
        {TAct::Down, kOver},
        {TAct::Up, kUp},
        {TAct::Down, kUp},
        {TAct::Up, kOver},
        {TAct::Leave, kImg}}},
      // With PngDown every click ends on PngUp again.
      {"up with down",
       true,
       true,
       true,
       {{TAct::Enter, kOver},
        {TAct::Down, kDown},
        {TAct::Up, kUp},
        {TAct::Down, kDown},
        {TAct::Up, kUp},
        {TAct::Leave, kImg}}},
  };
  TFormDriver::Show(form);
  int left = 10;
  // Every case gets a new button 60 pixels further right, so no mouse state is left over from the
  // case before.
  for (const TStepCase& c : cases) {
    SCOPED_TRACE(c.rule);
    TPNGImageButton* b = Button(left);
    left += 60;
    b->SetPngImg(Png(Solid(40, 30, kImg)).get());
    if (c.over) b->SetPngOver(Png(Solid(40, 30, kOver)).get());
    if (c.down) b->SetPngDown(Png(Solid(40, 30, kDown)).get());
    if (c.up) b->SetPngUp(Png(Solid(40, 30, kUp)).get());
    EXPECT_EQ(b->Width(), 40) << "the button takes the size of its picture";
    EXPECT_EQ(Centre(b), kImg);
    int clicks = 0;
    b->OnClick = [&](TObject*) { ++clicks; };
    const TPoint at{20, 15};
    for (const auto& [act, shown] : c.steps) {
      if (act == TAct::Enter) TFormDriver::MouseEnter(b);
      if (act == TAct::Down) TFormDriver::MouseDown(b, at);
      if (act == TAct::Up) TFormDriver::MouseUp(b, at);
      if (act == TAct::Leave) TFormDriver::MouseLeave(b);
      EXPECT_EQ(Centre(b), shown) << "after action " << static_cast<int>(act);
    }
    // The first case clicks once and the others twice, so only the lower limit is common to all.
    EXPECT_GE(clicks, 1);
  }
}

TEST_F(PngImageButton, DisabledShowsAThirdOfTheOpacityButKeepsAPalette) {
  TFormDriver::Show(form);
  TPNGImageButton* plain = Button(10);
  // The left half is clear: it shows what lies under the button.
  QImage half = Solid(20, 20, QColor(255, 0, 0));
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 10; ++x) half.setPixel(x, y, qRgba(0, 0, 0, 0));
  // No disabled picture is set anywhere here; disabling makes the button derive one from PngImg.
  plain->SetPngImg(Png(half).get());
  plain->SetEnabled(false);
  ASSERT_FALSE(plain->PngDisabled()->Empty());
  // Column 15 lies in the opaque half, and 255 / 3 is 85.
  EXPECT_EQ(plain->PngDisabled()->AlphaScanline(5)[15], 85) << "alpha 255 becomes 85";
  TFormDriver::ProcessMessages();
  const QImage shot = TFormDriver::Grab(plain);
  // The clear half gives the background the button was blended with, so no background colour has
  // to be assumed.
  const QColor under(shot.pixel(3, 10)), faded(shot.pixel(15, 10));
  // One third red and two thirds background: over white that is (255 + 510) / 3 = 255 for red and
  // 510 / 3 = 170 for green. The tolerance of 3 allows for rounding.
  EXPECT_NEAR(faded.red(), (255 + 2 * under.red()) / 3, 3) << "red at a third of its opacity";
  EXPECT_NEAR(faded.green(), 2 * under.green() / 3, 3);
  plain->SetEnabled(true);
  EXPECT_EQ(QColor(TFormDriver::Grab(plain).pixel(15, 10)), QColor(255, 0, 0));

  QImage indexed(20, 20, QImage::Format_Indexed8);
  indexed.setColorTable({qRgb(0, 0, 255), qRgb(0, 255, 0)});
  indexed.fill(0);
  TPNGImageButton* palette = Button(60);
  palette->SetPngImg(Png(indexed).get());
  // Makes sure the picture really kept its palette on the way in; otherwise the checks below would
  // test the ordinary case.
  ASSERT_EQ(palette->PngImg()->ColorType(), ctPalette);
  palette->SetEnabled(false);
  EXPECT_EQ(palette->PngDisabled()->ColorType(), ctPalette);
  EXPECT_EQ(Centre(palette), QColor(0, 0, 255)) << "a palette picture is shown unchanged";
}

TEST_F(PngImageButton, FixedBandsStayUnscaledWhenTheyFit) {
  // Forty rows, each of its own colour.
  QImage rows(20, 40, QImage::Format_ARGB32);
  // Row 39 reaches 234, so both changing channels stay within 0 to 255 and no two rows share a
  // colour.
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 20; ++x) rows.setPixel(x, y, qRgb(y * 6, 255 - y * 6, 128));
  TFormDriver::Show(form);
  struct TBandCase {
    const char* rule;
    int fixedHeight;
    bool kept;
  } cases[] = {
      {"10 rows at each end are copied", 10, true},
      {"twice 50 is not below 100: the whole picture is scaled", 50, false},
  };
  for (const TBandCase& c : cases) {
    SCOPED_TRACE(c.rule);
    // The distance depends on the case, which puts the buttons at 30 and 110, clear of each other.
    TPNGImageButton* b = Button(10 + c.fixedHeight * 2, 100);
    b->SetPngImg(Png(rows).get());
    // With automatic sizing on, the button would follow its picture of 20 by 40 instead of the
    // bounds set below.
    b->SetAutoSize(false);
    b->SetStretch(true);
    b->SetFixedHeight(c.fixedHeight);
    b->SetBounds(b->Left(), b->Top(), 20, 100);
    TFormDriver::ProcessMessages();
    const QImage shot = TFormDriver::Grab(b);
    ASSERT_EQ(shot.height(), 100);
    bool same = true;
    // Compares the top ten rows with source rows 0 to 9 and the bottom ten with rows 30 to 39.
    // When the bands are kept, the 20 rows between them fill the other 80. Scaled as a whole, 40
    // rows become 100, so row 9 shows roughly source row 3 and the comparison fails.
    for (int y = 0; y < 10; ++y) {
      same = same && shot.pixel(10, y) == rows.pixel(10, y);
      same = same && shot.pixel(10, 90 + y) == rows.pixel(10, 30 + y);
    }
    EXPECT_EQ(same, c.kept);
  }
  // A negative band is stored as zero.
  TPNGImageButton* negative = Button(300);
  negative->SetFixedHeight(-4);
  EXPECT_EQ(negative->FixedHeight(), 0);
}

TEST_F(PngImageButton, PressingOneOfAGroupRaisesThePressedOne) {
  TFormDriver::Show(form);
  QList<TPNGImageButtonEx*> group;
  for (int i = 0; i < 3; ++i) {
    auto* b = Button<TPNGImageButtonEx>(10 + i * 60);
    b->SetPngImg(Png(Solid(40, 30, kImg)).get());
    b->SetPngDown(Png(Solid(40, 30, kDown)).get());
    // The shared index on the same form makes the three exclude each other.
    b->SetGroupIndex(1);
    group.append(b);
  }
  // The click ends with the button released, so the pressed picture afterwards comes from Down and
  // not from the mouse.
  TFormDriver::Click(group[0]);
  EXPECT_TRUE(group[0]->Down());
  EXPECT_EQ(Centre(group[0]), kDown) << "a pressed group button keeps its pressed picture";
  TFormDriver::Click(group[1]);
  EXPECT_TRUE(group[1]->Down());
  EXPECT_FALSE(group[0]->Down());
  EXPECT_EQ(Centre(group[0]), kImg) << "the raised button shows its normal picture";
  EXPECT_FALSE(group[2]->Down());
  group[2]->SetDown(true);
  EXPECT_FALSE(group[1]->Down()) << "setting Down raises the group too";
}

TEST_F(PngImageButton, AStateWithoutItsPictureKeepsThePrevious) {
  TFormDriver::Show(form);
  auto* state = new TPNGImageState(form);
  state->SetParent(form);
  // The first state is the one shown at the start, so its picture appears without an index being
  // set.
  state->SetPngState(psState1, Png(Solid(30, 30, kImg)).get());
  state->SetPngState(psState2, Png(Solid(30, 30, kOver)).get());
  EXPECT_EQ(Centre(state), kImg);
  state->SetStateIndex(2);
  EXPECT_EQ(Centre(state), kOver);
  // State 3 has no picture, so the request is dropped and both index and picture stay at 2. The
  // value 7 further down is no known state and is stored all the same.
  state->SetStateIndex(3);
  EXPECT_EQ(state->StateIndex(), 2);
  EXPECT_EQ(Centre(state), kOver);
  state->SetStateIndex(7);
  EXPECT_EQ(state->StateIndex(), 7) << "any other value picks the first picture";
  EXPECT_EQ(Centre(state), kImg);
}

TEST_F(PngImageButton, ThePopupArrowNeedsAMenuAndTheEnabledState) {
  TFormDriver::Show(form);
  TPNGImageButton* b = Button(10);
  b->SetPngImg(Png(Solid(60, 30, kImg)).get());
  TPicture arrow;
  arrow.SetGraphic(Png(Solid(8, 8, kDown)).get());
  b->SetPopupArrow(&arrow);
  const auto arrowPixel = [&] {
    TFormDriver::ProcessMessages();
    // The arrow is 8 wide and ends 5 pixels before the right edge of 60, so it starts at 47; 4
    // further is its middle, at half the button's height.
    return QColor(TFormDriver::Grab(b).pixel(60 - 8 - 5 + 4, 15));
  };
  EXPECT_NE(arrowPixel(), kDown) << "no menu, no arrow";
  TPopupMenu menu(form);
  b->SetPopupMenu(&menu);
  EXPECT_EQ(arrowPixel(), kDown);
  b->SetEnabled(false);
  EXPECT_NE(arrowPixel(), kDown) << "a disabled button draws no arrow";
  // The menu is a local that goes before the button does, so the button must not keep pointing to
  // it.
  b->SetPopupMenu(nullptr);
}

namespace {

// A button face: a colour with a darker frame and cut corners.
QImage Face(int width, int height, QColor fill) {
  QImage image = Solid(width, height, fill);
  // A factor of 140 divides the brightness by 1.4, which sets the frame off from any of the fills.
  const QRgb frame = fill.darker(140).rgb();
  for (int x = 0; x < width; ++x) image.setPixel(x, 0, frame), image.setPixel(x, height - 1, frame);
  for (int y = 0; y < height; ++y) image.setPixel(0, y, frame), image.setPixel(width - 1, y, frame);
  // Comes after the frame, whose lines run through the corners and would paint over the clear
  // pixels.
  for (const QPoint c : {QPoint(0, 0), QPoint(width - 1, 0), QPoint(0, height - 1), QPoint(width - 1, height - 1)})
    image.setPixel(c, qRgba(0, 0, 0, 0));
  return image;
}

}  // namespace

TEST_F(PngImageButton, SheetOfEveryKindAndState) {
  TFormDriver::Show(form);
  TContactSheet sheet(QStringLiteral("vxControls"), QStringLiteral("VandleImageButton"),
                      {QStringLiteral("正常"), QStringLiteral("悬停"), QStringLiteral("按下"), QStringLiteral("禁用")});
  // Leaves out a disabled picture, so the sheet shows the one the button derives.
  const auto dress = [](TPNGImageButton* b, int w, int h) {
    b->SetPngImg(Png(Face(w, h, QColor(0x42, 0x85, 0xF4))).get());
    b->SetPngOver(Png(Face(w, h, QColor(0x5A, 0x9A, 0xFF))).get());
    b->SetPngDown(Png(Face(w, h, QColor(0x35, 0x74, 0xDB))).get());
  };
  const auto states = [](TPNGImageButton* b) {
    // Captures the pointer by value, because the returned function runs after this one has ended.
    return [b](int state, bool leave) {
      if (state == 1) leave ? TFormDriver::MouseLeave(b) : TFormDriver::MouseEnter(b);
      // Leaving the pressed state takes two steps, the release here and the pointer leaving below;
      // without the second the button would still count as hovered.
      if (state == 2) leave ? TFormDriver::MouseUp(b, {5, 5}) : TFormDriver::MouseDown(b, {5, 5});
      if (state == 2 && leave) TFormDriver::MouseLeave(b);
      // Entering passes leave as false and disables the button; leaving enables it for the next
      // use.
      if (state == 3) b->SetEnabled(leave);
    };
  };
  TPNGImageButton* plain = Button(10);
  dress(plain, 32, 32);
  sheet.AddRow(QStringLiteral("图片按钮"), plain, states(plain));

  auto* captioned = Button<TPNGImageButtonEx>(60);
  dress(captioned, 80, 32);
  captioned->SetCaption(QStringLiteral("确定"));
  captioned->Font()->SetColor(clWhite);
  sheet.AddRow(QStringLiteral("带标题按钮"), captioned, states(captioned));

  auto* stretched = Button<TPNGImageButtonEx>(150);
  dress(stretched, 24, 24);
  stretched->SetAutoSize(false);
  stretched->SetStretch(true);
  // Bands of 4 on both sides keep the frame and corners sharp: of the 24 columns only the middle
  // 16 are stretched, to 120 - 8 = 112.
  stretched->SetFixedWidth(4);
  stretched->SetFixedHeight(4);
  stretched->SetBounds(150, 20, 120, 36);
  stretched->SetCaption(QStringLiteral("拉伸 保存"));
  sheet.AddRow(QStringLiteral("拉伸"), stretched, states(stretched));

  TPNGImageButton* tiled = Button(280);
  dress(tiled, 12, 12);
  tiled->SetAutoSize(false);
  tiled->SetTile(true);
  // Whole multiples of the 12 by 12 picture, five across and three down, so no tile is cut.
  tiled->SetBounds(280, 20, 60, 36);
  sheet.AddRow(QStringLiteral("平铺"), tiled, states(tiled));

  TPNGImageButton* empty = Button(10, 100);
  // Without a picture there is nothing to take a size from, so it is given here.
  empty->SetBounds(10, 100, 40, 30);
  sheet.AddRow(QStringLiteral("无图片"), empty, states(empty));
  EXPECT_FALSE(sheet.Save().isEmpty());
}
