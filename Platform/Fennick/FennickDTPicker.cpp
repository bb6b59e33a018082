/*
 * Paints a date as text in a flat box. The setters store a value and repaint, Text formats the
 * stored date anew at each call, and PickDate adds the OnCloseUp event on top of SetDate.
 */
#include "FennickDTPicker.h"

#include "Platform/DateTimeText.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/GraphicsObjects.h"

TFennickDTPicker::TFennickDTPicker(TComponent* owner) : TCustomControl(owner) {
  SetBounds(0, 0, 120, 28);
  SetCursor(crHandPoint);
}

void TFennickDTPicker::SetDate(TDateTime date) {
  FDate = date;
  Invalidate();
}

void TFennickDTPicker::SetFormat(const QString& format) {
  FFormat = format;
  Invalidate();
}

QString TFennickDTPicker::Text() const { return FormatDateTime(FFormat, FDate); }

void TFennickDTPicker::PickDate(TDateTime date) {
  // Stored before the event, so a handler that reads Date() or Text() gets the picked day.
  SetDate(date);
  if (OnCloseUp) OnCloseUp(this);
}

void TFennickDTPicker::Paint() {
  TCanvas* canvas = Canvas();
  const TRect r = ClientRect();
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(Color());
  canvas->FillRect(r);
  canvas->Font()->Assign(Font());
  canvas->Brush()->SetStyle(bsClear);
  const QString text = Text();
  canvas->TextOut(4, (r.Height() - canvas->TextHeight(text)) / 2, text);
}
