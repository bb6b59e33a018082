#pragma once

// The field-help balloon: an application hint window (TCustomHint) that
// draws each hint as a rounded balloon with an arrow pointing at the mouse,
// the text broken into lines of 54 bytes (or at the marker letter A), on a
// translucent window transparent around its frame. Its look and the
// application's hint pauses come from the settings form Tfrm_VXDKDJHint.
// SetCustomHintEnabled switches the application to it and back.

#include "Platform/UI/Edit.h"
#include "Platform/UI/Form.h"
#include "Platform/UI/Graphic.h"
#include "Platform/UI/HintWindow.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/UIApplication.h"

#include <QStringList>

#include <memory>

// The settings holder of the balloons (never shown): fonts, colours and the hint pauses.
class Tfrm_VXDKDJHint : public TForm {
 public:
  explicit Tfrm_VXDKDJHint(TComponent* owner);

  TLabel* lbl_Font;
  TLabel* lbl_BorderColor;
  TLabel* lbl_BgkColor;
  TLabel* lbl_ng_Font;
  TLabel* lbl_ng_BorderColor;
  TLabel* lbl_ng_BgkColor;
  TEdit* edt_HHPause;
  TEdit* edt_HintPause;
  TLabel* lbl1;
  TLabel* lbl2;
  TLabel* lbl3;
  TLabel* lbl4;
  TLabel* lbl5;

 protected:
  // Once built, the form sets the application's hint pauses from its edits.
  void DoCreate() override;
};

// Measures and writes a hint text: lines of at most 54 bytes (GBK), a
// capital A marking a line break.
class TDrawHint : public TObject {
 public:
  static constexpr int kLineBytes = 54;

  TFont* Font = nullptr;  // not owned
  QString Text;
  TCanvas* Canvas = nullptr;  // not owned
  int Height = 0;
  int Width = 0;
  TColor BackColor = clWhite;

  // The lines the text is written in, in order.
  QStringList Lines() const;
  // Width and Height of the text in Font on Canvas.
  void Measure();
  // Fills the measured rectangle at (x, y) with BackColor and writes the lines;
  // a failure is logged and leaves the rectangle without text.
  void HintTextOut(int x, int y, bool portalStyle);

 private:
  int LineHeight() const;
};

// The balloon's outline: a rounded rectangle with an arrow on its top or bottom edge.
class TDrawFrame : public TObject {
 public:
  static constexpr uint8_t kArrowTop = 0;
  static constexpr uint8_t kArrowBottom = 3;

  TRect Rect;
  uint8_t ArrowPos = kArrowTop;
  TColor BorderColor = 0xE8E4E3;
  TColor FillColor = clWhite;

  // The rectangle inside which the outline runs.
  TRect InnerRect() const;
  // Outlines (pen of two pixels) and fills the balloon, anti-aliased.
  void Draw(TCanvas* canvas) const;
};

class TCustomHint : public THintWindow {
 public:
  explicit TCustomHint(TComponent* owner);
  ~TCustomHint() override;

  void ActivateHint(const TRect& rect, const QString& text) override;

  Tfrm_VXDKDJHint* Settings() const { return FSettings; }
  const TDrawFrame& Frame() const { return *FFrame; }
  const TDrawHint& Drawer() const { return *FDrawer; }
  // The balloon's picture (transparent around the frame).
  TBitmap* Picture() const { return FBitmap.get(); }
  // Where the text begins in the picture.
  int TextTop() const { return FTextTop; }

 protected:
  void CreateParams(TCreateParams& params) override;
  void Paint() override;
  void Dispatch(TMessage& message) override;

 private:
  Tfrm_VXDKDJHint* FSettings = nullptr;
  uint8_t FArrowPos = TDrawFrame::kArrowTop;
  std::unique_ptr<TDrawFrame> FFrame;
  std::unique_ptr<TDrawHint> FDrawer;
  std::unique_ptr<TBitmap> FBitmap;
  int FTextTop = 24;
};

// Whether the balloons are drawn (while off a TCustomHint is a plain hint window).
bool CustomHintsOn();

// On: the application's hints become balloons (its hint window class
// TCustomHint, ShowHint off and on again). Off: gives back the hint window
// class and ShowHint that were in force when the first holder switched on,
// once the last holder switches off; every on is matched by one off.
void SetCustomHintEnabled(bool flag, TUIApplication& application);
