#pragma once

// The date field: a rounded box with an inner one-line edit for typing a date
// and a small button at the right that drops down the calendar or, while a
// text is being edited, clears it. It works at the level of days, months or
// years and shows its date in DateFmt. Every typed text is read one way: its
// digits normalised to year-month-day (GetNormalizedText), unless the owner
// reads it (OnStrToDate).

#include "KelErrorHint.h"
#include "vxXPCalendarFrm.h"

#include "Platform/UI/Edit.h"
#include "Platform/UI/Graphic.h"

#include <memory>

using TXPStrToDateEvent = std::function<bool(const QString& dateText, TDateTime& date)>;
using TXPSelectDateEvent = std::function<void(TObject* sender, TDateTime selectedDate, bool& canSelect)>;
using TXPDrawDateCaptionEvent =
    std::function<void(TObject* sender, TCanvas* canvas, const TRect& rect, TCalendarData& calendarData)>;

// The digits of a text with at most `separators` "-" between them: every
// other byte of its GBK form adds one while fewer were added and the result
// is not empty (a double-byte character counts twice), else it is dropped.
QString NormalizeDigits(const QString& text, int separators);

namespace vxXPDateEdit {

// The inner edit: its error text shows in a balloon while it has the focus,
// and an empty box shows the field's prompt picture.
class TEdit : public ::TEdit {
 public:
  explicit TEdit(TComponent* owner);

  THintType HintType() const { return FHint.Type(); }
  void SetHintType(THintType type);
  const QString& HintText() const { return FHint.Text(); }
  void SetHintText(const QString& text);
  TControlMsgHint* Balloon() const { return FHint.Current(); }
  // The picture drawn over an empty box (null: none).
  void SetPrompt(const TBitmap* prompt);

 protected:
  void Dispatch(TMessage& message) override;

 private:
  TKelErrorHint FHint;
  bool FHintChanged = false;
  std::unique_ptr<TBitmap> FPrompt;
};

}  // namespace vxXPDateEdit

// What the field draws: gathered by Paint, drawn by DrawDateEdit.
struct TDateEditLook {
  TRect Bounds;
  TColor Back = clWhite;
  TColor Border = 0;
  const TBitmap* Strip = nullptr;  // the button strip, or null
  bool ClearGlyph = false;
  TRect Button;
  // Disabled: the text drawn in grey where the edit lies.
  QString DisabledText;
  TRect EditRect;
};

void DrawDateEdit(TCanvas* canvas, const TDateEditLook& look);

class TvxXPCustomDateEdit : public TCustomControl {
 public:
  explicit TvxXPCustomDateEdit(TComponent* owner);
  ~TvxXPCustomDateEdit() override;

  // The text read when it was edited since the last reading, else the calendar's date.
  TDateTime Date();
  void SetDate(TDateTime value);
  const QString& DateFmt() const { return FDateFmt; }
  void SetDateFmt(const QString& format);
  TCalendarMode CalendarMode() const { return Calendar()->CalendarMode(); }
  // Also sets DateFmt: "yyyy.m.d", "yyyy.m" or "yyyy".
  void SetCalendarMode(TCalendarMode mode);
  TCalendarInfo* Calendar() const { return FCalendarForm->Calendar(); }
  void SetCalendar(const TCalendarInfo* calendar) { Calendar()->Assign(calendar); }
  QString GetText() const override;
  void SetText(const QString& text) override;
  const QString& DisplayText() const { return FDisplayText; }
  void SetDisplayText(const QString& text);
  virtual bool ReadOnly() const;
  virtual void SetReadOnly(bool readOnly);
  vxXPDateEdit::TEdit* EditControl() const { return FEdit; }
  TColor FocusBorderColor() const { return FFocusBorderColor; }
  void SetFocusBorderColor(TColor color);
  TColor UnFocusBorderColor() const { return FUnFocusBorderColor; }
  void SetUnFocusBorderColor(TColor color);
  TColor DisableColor() const { return FDisableColor; }
  void SetDisableColor(TColor color);
  const QString& ExtraTag() const { return FExtraTag; }
  void SetExtraTag(const QString& tag) { FExtraTag = tag; }
  void SetEnabled(bool enabled) override;

  TvxXPCalendarForm* CalendarForm() const { return FCalendarForm; }
  bool Hot() const { return FHot; }
  const TRect& ButtonRect() const { return FButtonRect; }
  // The text with its digits normalised by CalendarMode to year-month-day.
  QString GetNormalizedText() const;

  TXPStrToDateEvent OnStrToDate;
  TXPSelectDateEvent OnSelectDate;
  TXPDrawDateCaptionEvent OnDrawDateCaption;

 protected:
  virtual vxXPDateEdit::TEdit* CreateEditControl();
  virtual void ButtonClick();
  virtual void DropDown();
  virtual void DoSelectDate(TDateTime date, bool& canSelect);
  virtual void ApplyText();
  virtual void DoMouseEnter();
  virtual void DoMouseLeave();
  virtual void EditChanged();
  void Paint() override;
  void Resize() override;
  void CreateWindowDone() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void DoEnter() override;
  void DoExit() override;
  void Dispatch(TMessage& message) override;

 private:
  void DoLoadButtonImage();
  void CalendarHidden();
  // The one reading of a text; false when it reads as no date.
  bool ReadText(const QString& text, TDateTime& date) const;
  void ShowDate();
  void EditKeyPress(QChar& key);
  void EditExit();
  // Focus left the field and its edit.
  bool FocusLeft() const;
  void LeaveField();
  void PlaceEdit();
  void SetHot(bool hot);
  void RefreshPrompt();

  TvxXPCalendarForm* FCalendarForm = nullptr;
  vxXPDateEdit::TEdit* FEdit = nullptr;
  std::unique_ptr<TBitmap> FButtonStrip;
  std::unique_ptr<TBitmap> FPrompt;
  QString FDateFmt = QStringLiteral("yyyy.m.d");
  QString FDisplayText = QStringLiteral("请选择日期");
  QString FExtraTag;
  TColor FFocusBorderColor = 0xFA8542;
  TColor FUnFocusBorderColor = 0xE8E5E4;
  TColor FDisableColor = 0x6D6D6D;
  bool FHot = false;
  bool FEntered = false;
  TRect FButtonRect;
  // Where the last press was, and whether the edit had the focus and a text then.
  TPoint FPressedAt{-1, -1};
  bool FEditingAtPress = false;
};

class TvxFennickDateEdit : public TvxXPCustomDateEdit {
 public:
  using TvxXPCustomDateEdit::TvxXPCustomDateEdit;
};
