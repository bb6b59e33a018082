#pragma once

// A painted home-page cell: an icon column, a title and element lines laid
// out from its flow cell, a rounded border that lights up under the mouse,
// hot-tracked elements with a focus rectangle, and a click of the cell or
// of the element under the pointer.

#include "f_MainViewData.h"

#include "Platform/UI/WinControl.h"

class TFlowGridCell : public TGraphicControl {
 public:
  explicit TFlowGridCell(TComponent* owner);

  IntfPtr<IFlowCell> GetFlowCell() const { return FCell; }
  bool Hot() const { return FHot; }
  // The parent is wider than 1000 pixels: element lines are drawn at size 10.
  bool Wide() const { return FWide; }

 protected:
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void Resize() override;
  void Click() override;

 private:
  void PaintElements(TCanvas& canvas, ISubList& list, const TRect& r, int top, bool hasCaption);
  void UpdateCursor(bool overElement);

  IntfPtr<IFlowCell> FCell;
  bool FHot = false;
  bool FWide = false;
  TPoint FPointer;
};

// Lays a font out for an element: its colour and the size for the list and the cell, then its style kind.
void SetElementFont(TCanvas& canvas, ISubElement& element, bool oneLine, bool wide);
// The lines of a text cut greedily to the width; a first character wider than the width gives none.
QStringList WrapText(const TCanvas& canvas, const QString& text, int width);
