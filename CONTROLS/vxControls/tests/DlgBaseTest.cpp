// The dialog bases as a user meets them: their settings, dragging by the
// title, maximising to the work area and back, closing, and a picture of
// a dialog with its shadow.

#include "CONTROLS/vxControls/KelSpeedButton.h"
#include "CONTROLS/vxControls/f_frmCustomedDlg.h"

#include "Platform/UI/TestDriver/ContactSheet.h"
#include "Platform/UI/TestDriver/UITest.h"
#include "Platform/UI/WinUser.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// Each test makes its forms through Dialog, which puts them on a list, and drives them with real
// mouse events. TearDown frees whatever is on the list, so a test must not free its dialog itself.
class DialogBase : public UITest {
 protected:
  // The forms go first, while the UI set up by UITest still stands. Clearing the override matters
  // because the work area is not part of the fixture: a shrunken one would carry over into the
  // next test.
  void TearDown() override {
    for (TCustomForm* d : dialogs) FreeObject(d);
    SetWorkAreaOverride({});
    UITest::TearDown();
  }
  template <class D>
  D* Dialog() {
    D* d = CreateForm<D>(nullptr);
    dialogs.append(d);
    return d;
  }
  static TPoint Place(TControl* c) { return {c->Left(), c->Top()}; }
  // A press on the control, a move by the offset, a release.
  static void Drag(TControl* c, const TPoint& at, int dx, int dy) {
    // Messages are processed between the move and the release, so the dialog handles the move
    // while the button is still down.
    TFormDriver::MouseDown(c, at);
    TFormDriver::MouseMove(c, {at.X + dx, at.Y + dy});
    TFormDriver::ProcessMessages();
    TFormDriver::MouseUp(c, {at.X + dx, at.Y + dy});
  }
  QList<TCustomForm*> dialogs;
};

}  // namespace

TEST_F(DialogBase, TheFormsAsStored) {
  auto* base = Dialog<Tfrm_DlgBase>();
  EXPECT_EQ(base->ClientWidth(), 604);
  EXPECT_EQ(base->ClientHeight(), 420);
  EXPECT_EQ(base->BorderStyle(), bsNone);
  EXPECT_EQ(base->pnl_Titile->Height(), 44);
  EXPECT_EQ(base->pnl_Bottom->Height(), 56);
  EXPECT_EQ(base->lblSysTitle->Caption(), QStringLiteral("标题"));
  // Bounds takes left, top, width and height, so the button spans 74 to 91 across and 12 to 29
  // down.
  EXPECT_EQ(base->btn_Close->BoundsRect(), Bounds(74, 12, 17, 17));
  EXPECT_TRUE(base->btn_Close->Visible());
  EXPECT_FALSE(base->btn_Max->Visible());
  EXPECT_FALSE(base->btn_Restore->Visible());
  EXPECT_FALSE(base->btn_Close->PngImg()->Empty()) << "the pictures are compiled in";
  EXPECT_FALSE(base->btn_Restore->PngOver()->Empty());
  EXPECT_EQ(base->GetTitleBackgroundFile(), QString());

  auto* custom = Dialog<Tfrm_CustomedDlg>();
  EXPECT_EQ(custom->ClientWidth(), 798);
  EXPECT_EQ(custom->Position(), poScreenCenter);
  EXPECT_EQ(custom->pnl_Titile->BorderSides(), TVandleSides(sdBottom));
  EXPECT_EQ(custom->pnl_Titile->BorderColor(), 0xE8E4E3u);
  EXPECT_EQ(custom->pnl_Bottom->BorderColor(), 0xD8D3D1u);
  ASSERT_NE(custom->Shadow(), nullptr);
  EXPECT_EQ(custom->Shadow()->Form(), custom) << "the shadow comes with the form";
}

TEST_F(DialogBase, TheTitleDragsMaximisesRestoresAndCloses) {
  auto* d = Dialog<Tfrm_CustomedDlg>();
  // The steps run inside the modal loop, and the click on btn_Close at their end is what finishes
  // it and yields the result checked below.
  const TModalResult result = TFormDriver::RunModal(d, [&] {
    ASSERT_TRUE(TFormDriver::WaitFor([&] { return d->Shadow()->Active(); }));
    const TPoint start = Place(d);
    Drag(d->lblSysTitle, {10, 8}, 50, 40);
    // The move may land after Drag has returned, hence the wait. Once X has arrived, Y is read
    // without waiting again.
    EXPECT_TRUE(TFormDriver::WaitFor([&] { return Place(d).X == start.X + 50; })) << "the label drags the dialog";
    EXPECT_EQ(Place(d).Y, start.Y + 40);

    // A 40-pixel panel at the bottom of a 1024 x 768 screen.
    SetWorkAreaOverride(Bounds(0, 0, 1024, 728));
    // A double click on the title toggles: this one maximises, and the next one, on the label,
    // restores. The dialog must fill the 728 rows left above the panel, not the whole 768.
    TFormDriver::DoubleClick(d->pnl_Titile, {300, 20});
    EXPECT_EQ(d->WindowState(), wsMaximized);
    EXPECT_TRUE(TFormDriver::WaitFor([&] { return d->BoundsRect() == Bounds(0, 0, 1024, 728); }));
    EXPECT_TRUE(d->btn_Restore->Visible());
    EXPECT_FALSE(d->btn_Max->Visible());
    Drag(d->pnl_Titile, {300, 20}, 30, 30);
    EXPECT_EQ(Place(d), (TPoint{0, 0})) << "a maximised dialog does not move";

    TFormDriver::DoubleClick(d->lblSysTitle, {10, 8});
    EXPECT_EQ(d->WindowState(), wsNormal);
    EXPECT_TRUE(d->btn_Max->Visible());
    EXPECT_FALSE(d->btn_Restore->Visible());

    // A 60-pixel panel on the left.
    SetWorkAreaOverride(Bounds(60, 0, 964, 768));
    TFormDriver::Click(d->btn_Max);
    EXPECT_TRUE(TFormDriver::WaitFor([&] { return d->BoundsRect() == Bounds(60, 0, 964, 768); }));
    TFormDriver::Click(d->btn_Restore);
    EXPECT_EQ(d->WindowState(), wsNormal);
    TFormDriver::Click(d->btn_Close);
  });
  EXPECT_EQ(result, mrCancel) << "closing without a result cancels";
}

TEST_F(DialogBase, OnThePlainBaseOnlyTheBarDrags) {
  auto* d = Dialog<Tfrm_DlgBase>();
  d->SetBounds(100, 100, d->Width(), d->Height());
  TFormDriver::Show(d);
  Drag(d->lblSysTitle, {10, 8}, 50, 40);
  EXPECT_EQ(Place(d), (TPoint{100, 100})) << "the label of the plain base does not drag";
  // The same offset on the bar takes the dialog from (100, 100) to (150, 140), which shows that
  // the drag itself works and that the label really ignored it.
  Drag(d->pnl_Titile, {300, 20}, 50, 40);
  EXPECT_TRUE(TFormDriver::WaitFor([&] { return Place(d) == TPoint{150, 140}; }));
}

TEST_F(DialogBase, ADialogWithItsShadowAsAUserSeesIt) {
  auto* d = Dialog<Tfrm_CustomedDlg>();
  d->SetName(QStringLiteral("frm_Sample"));
  d->SetClientHeight(260);
  auto* ok = new TKelSpeedButton(d);
  ok->SetParent(d->pnl_Bottom);
  ok->SetCaption(QStringLiteral("确定"));
  // The form is 798 wide, so the button runs from 708 to 780 and leaves 18 pixels at the right.
  ok->SetBounds(798 - 90, 12, 72, 32);
  TFormDriver::Show(d);
  const HWND shadow = d->Shadow()->Handle();
  // The shadow is drawn some time after Show. An opaque pixel in the middle tells that its picture
  // is there; the null check has to come first, as a null image has no pixels to read.
  ASSERT_TRUE(TFormDriver::WaitFor([&] {
    const QImage image = LayeredWindowImage(shadow);
    return !image.isNull() && qAlpha(image.pixel(image.width() / 2, image.height() / 2)) == 255;
  }));
  TRect shadowRect;
  GetWindowRect(shadow, shadowRect);
  EXPECT_EQ(shadowRect, d->BoundsRect().Inflate(16, 16));

  // The shadow over a white sheet, the dialog over both, at their places on the screen.
  const QImage layered = LayeredWindowImage(shadow);
  const QImage look = TFormDriver::Grab(d);
  // The sheet leaves 20 pixels around the shadow on each side. The shadow reaches 16 pixels beyond
  // the dialog, so the dialog itself is copied to 20 + 16 = 36, after the shadow, to cover its
  // middle.
  QImage sheet(layered.width() + 40, layered.height() + 40, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  for (int y = 0; y < layered.height(); ++y)
    for (int x = 0; x < layered.width(); ++x) {
      // White contributes 255 - a to each channel: a black pixel with alpha 64 becomes 191, and
      // one with alpha 0 becomes plain white.
      const QRgb s = layered.pixel(x, y);
      const int a = qAlpha(s);
      // Premultiplied over white.
      sheet.setPixel(x + 20, y + 20, qRgb(qRed(s) + 255 - a, qGreen(s) + 255 - a, qBlue(s) + 255 - a));
    }
  for (int y = 0; y < look.height(); ++y)
    for (int x = 0; x < look.width(); ++x) sheet.setPixel(x + 36, y + 36, look.pixel(x, y));
  EXPECT_FALSE(TFormDriver::SavePng(sheet, QStringLiteral("vxControls-custom-dialog.png")).isEmpty());

  // The title bar's bottom line and the button bar's top line, in their colours.
  EXPECT_EQ(FromQColor(QColor(look.pixel(300, 43))), 0xE8E4E3u);
  EXPECT_EQ(FromQColor(QColor(look.pixel(300, d->pnl_Bottom->Top()))), 0xD8D3D1u);
  // The dialog starts at column 16 of the shadow image. Column 15 touches it and column 8 lies
  // further out, so the shadow must get fainter away from the dialog.
  EXPECT_LT(qAlpha(layered.pixel(8, layered.height() / 2)), qAlpha(layered.pixel(15, layered.height() / 2)));
}
