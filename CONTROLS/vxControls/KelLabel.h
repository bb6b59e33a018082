#pragma once

// The kit's static text: an optional asterisk in front of the caption that
// marks a required field, a link look (another font under the mouse), and
// a small mark-up language for captions that mix bold, italic, underlined
// text, sizes, faces, colours and line breaks:
//   <B> <I> <U> and </B> </I> </U>; <BR>; <FS=points> <FF=face> <FC=colour>
//   <COLOR=background>, each closed by </FS> </FF> </FC> </COLOR>, which put
//   back the value current when the last opening tag of its kind was read
//   (one remembered value per attribute, not a stack).

#include "Platform/UI/Label.h"

// Writes mark-up text from the rectangle's top-left corner with the canvas's
// font as the start; returns the x after the last character. Characters that
// would start at or past the right edge, or on a line at or below the
// bottom, are not written, but x still advances.
int DrawMarkup(TCanvas* canvas, const TRect& rect, const QString& text);

class TKelLabel : public TCustomLabel {
 public:
  explicit TKelLabel(TComponent* owner);
  ~TKelLabel() override;

  bool IsHtml() const { return FIsHtml; }
  void SetIsHtml(bool on);
  bool IsLink() const { return FIsLink; }
  void SetIsLink(bool on);
  TFont* LinkFont() const { return FLinkFont.get(); }
  void SetLinkFont(const TFont* font) { FLinkFont->Assign(font); }
  bool Marked() const { return FMarked; }
  void SetMarked(bool on);
  TColor MarkColor() const { return FMarkColor; }
  void SetMarkColor(TColor color);
  int MarkPadding() const { return FMarkPadding; }
  void SetMarkPadding(int padding);
  // The mouse is over the label.
  bool Hovered() const { return FHovered; }

 protected:
  void Paint() override;
  void DoDrawText(TRect& rect, uint32_t flags) override;
  void Dispatch(TMessage& message) override;

 private:
  void RepaintLink();

  bool FIsHtml = false;
  bool FIsLink = false;
  std::unique_ptr<TFont> FLinkFont;
  bool FMarked = false;
  TColor FMarkColor = 0x2079FF;
  int FMarkPadding = 8;
  bool FHovered = false;
};
