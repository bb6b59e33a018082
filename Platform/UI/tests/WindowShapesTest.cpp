/*
 * Checks region handles and what they shape, and windows that show a picture with alpha. The first
 * test builds regions, clips a canvas with one and hands another to a form, which then owns that
 * handle. The second creates a TLayeredWindow, gives it a bitmap through UpdateLayeredWindow, and
 * checks size, position, pixels and mask; what it expects of transparent pixels depends on whether
 * the desktop shows alpha.
 */
#include "Platform/UI/ControlWidget.h"
#include "Platform/UI/TestDriver/UITest.h"
#include "Platform/UI/WidgetBackend.h"

#include "Platform/UI/Graphic.h"
#include "Platform/UI/Regions.h"
#include "Platform/UI/WinUser.h"

namespace {

// A click-through top-level window without activation that shows a picture with alpha, as shadows are.
class TLayeredWindow : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;

 protected:
  void CreateParams(TCreateParams& params) override {
    TCustomControl::CreateParams(params);
    // Assigned rather than added, so the styles the base class chose are dropped; WS_POPUP makes
    // this a top-level window, not a child.
    params.Style = WS_POPUP;
    params.ExStyle = WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TOOLWINDOW;
  }
};

}  // namespace

using WindowShapes = UITest;

TEST_F(WindowShapes, RegionsCombineAndClip) {
  const HRGN round = CreateRoundRectRgn(0, 0, 40, 30, 20, 20);
  const HRGN square = CreateRectRgn(0, 0, 10, 10);
  TRect box;
  EXPECT_EQ(GetRgnBox(round, box), COMPLEXREGION);
  EXPECT_EQ(box, Rect(0, 0, 40, 30));
  EXPECT_FALSE(PtInRegion(round, 0, 0)) << "the corner is rounded off";
  EXPECT_TRUE(PtInRegion(round, 20, 15));
  EXPECT_EQ(GetRgnBox(square, box), SIMPLEREGION);
  // The rounded corner cuts the square, so the result is no longer a rectangle; the target may
  // also be a source.
  EXPECT_EQ(CombineRgn(square, square, round, RGN_AND), COMPLEXREGION);
  EXPECT_EQ(OffsetRgn(square, 5, 5), COMPLEXREGION);
  // After the shift by 5 this point is the former (9, 9), which lay inside the cut square.
  EXPECT_TRUE(PtInRegion(square, 14, 14));
  EXPECT_EQ(CombineRgn(square, round, 0, 99), REGION_ERROR);

  TBitmap bitmap(40, 30, pf24bit);
  TCanvas* canvas = bitmap.Canvas();
  SelectClipRgn(canvas->Handle(), round);
  canvas->Brush()->SetColor(clBlack);
  canvas->FillRect(Rect(0, 0, 40, 30));
  SelectClipRgn(canvas->Handle(), 0);
  EXPECT_EQ(canvas->Pixel(0, 0), clWhite) << "drawing stays inside the region";
  EXPECT_EQ(canvas->Pixel(20, 15), clBlack);

  TForm* form = NewForm(40, 30);
  form->SetBorderStyle(bsNone);
  TFormDriver::Show(form);
  // A separate region, because SetWindowRgn takes it over; round and square stay with the test,
  // which deletes them at the end.
  const HRGN outline = CreateRoundRectRgn(0, 0, 40, 30, 20, 20);
  EXPECT_NE(SetWindowRgn(form->Handle(), outline, true), 0);
  EXPECT_FALSE(DeleteRgn(outline)) << "the window owns the region";
  EXPECT_EQ(GetWindowRgn(form->Handle(), square), COMPLEXREGION);
  EXPECT_FALSE(WidgetOf(form)->mask().contains(QPoint(0, 0)));
  EXPECT_EQ(GetWindowRgn(0, square), REGION_ERROR);
  DeleteRgn(round);
  DeleteRgn(square);
}

TEST_F(WindowShapes, LayeredWindowsShowTheirPictureWithAlpha) {
  TLayeredWindow window(nullptr);
  window.SetBounds(100, 100, 20, 10);
  window.HandleNeeded();
  EXPECT_TRUE(WidgetOf(&window)->isWindow());
  EXPECT_TRUE(WidgetOf(&window)->testAttribute(Qt::WA_TranslucentBackground));
  EXPECT_TRUE(WidgetOf(&window)->testAttribute(Qt::WA_ShowWithoutActivating));

  TBitmap picture(30, 12, pf32bit);
  for (int y = 0; y < 12; ++y) {
    // Four bytes a pixel, blue first; columns 0 to 14 are opaque and 15 to 29 transparent, so x =
    // 2 and x = 20 below sample one of each.
    uint8_t* line = picture.ScanLine(y);
    for (int x = 0; x < 30; ++x) {
      line[4 * x + 0] = 0x40;  // blue
      line[4 * x + 1] = 0x20;  // green
      line[4 * x + 2] = 0x10;  // red
      line[4 * x + 3] = x < 15 ? 0xFF : 0x00;
    }
  }
  // Place and size both differ from the bounds set above, so the checks below show that the update
  // itself moves and resizes the window.
  const TPoint at{50, 60};
  const TSize size{30, 12};
  ASSERT_TRUE(UpdateLayeredWindow(window.Handle(), &at, &size, picture.Canvas()->Handle(), nullptr, 255));
  ShowWindow(window.Handle(), SW_SHOWNOACTIVATE);
  TFormDriver::ProcessMessages();
  EXPECT_EQ(WidgetOf(&window)->size(), QSize(30, 12));
  EXPECT_EQ(WidgetOf(&window)->pos(), QPoint(50, 60));
  const QImage shown = WidgetOf(&window)->grab().toImage();
  EXPECT_EQ(QColor(shown.pixel(2, 2)), QColor(0x10, 0x20, 0x40));
  if (DesktopShowsAlpha()) {
    EXPECT_EQ(qAlpha(shown.pixel(20, 2)), 0) << "fully transparent pixels stay transparent";
    EXPECT_TRUE(WidgetOf(&window)->mask().isEmpty());
  } else {
    // Without a compositor the window takes the outline of its opaque pixels.
    EXPECT_TRUE(WidgetOf(&window)->mask().contains(QPoint(2, 2)));
    EXPECT_FALSE(WidgetOf(&window)->mask().contains(QPoint(20, 2)));
  }
  // Kept because the lookup after DestroyHandle needs the old value.
  const HWND handle = window.Handle();
  EXPECT_FALSE(LayeredWindowImage(handle).isNull());
  window.DestroyHandle();
  EXPECT_TRUE(LayeredWindowImage(handle).isNull()) << "a window that goes away is forgotten";
}
