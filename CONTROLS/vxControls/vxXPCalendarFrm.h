#pragma once

// The drop-down calendar of the date field: the model (TCalendarInfo), which
// holds the picked date and the view shown (the days of a month, the months
// of a year, the years of a decade) and builds the cells of that view, and
// the borderless form (TvxXPCalendarForm) that paints the cells and lets the
// pointer zoom between the views and pick a date. The model's part lives in
// vxXPCalendarFrmInfo.cpp, the form's in vxXPCalendarFrm.cpp.

#include "Platform/DateTime.h"
#include "Platform/Fennick/FennickGridPanel.h"
#include "Platform/UI/Form.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Panel.h"

#include <QList>

// The level at which a click picks a date (and the views, by the same numbers).
enum class TCalendarMode { cmDays, cmMonths, cmYears };
using enum TCalendarMode;

// One cell of the grid, as painted and as handed to a draw-cell handler.
struct TCalendarData {
  QString Caption;  // at most 20 characters
  TDateTime Date;   // the day, or a date in the month or year, the cell stands for
  bool Selected = false;
  bool Hover = false;
  bool InMonth = false;  // the cell can be hovered and picked
  bool IsToday = false;
  bool Weekend = false;
  bool LunarHoliday = false;
  bool Holiday = false;
  bool Handled = false;  // a draw-cell handler drew the cell itself
  int FontSize = 9;
  TColor FontColor = 0;
};
using TCalendarColArray = QList<TCalendarData>;
using TCalendarRowArray = QList<TCalendarColArray>;

// The colours of the calendar, 0xBBGGRR.
struct TCalendarColors {
  TColor WeekBackColor = 0xF5F5F5;
  TColor HoverBackColor = 0xFAD4B4;
  TColor HoverTextColor = 0xFFFFFF;
  TColor SelectBackColor = 0xFA8542;
  TColor BackColor = 0xFFFFFF;
  TColor DayTextColor = 0x373737;
  TColor MonthBackColor = 0xFFFFFF;
  TColor OtherMonthTextColor = 0xCCCCCC;
  TColor WeekendTitleColor = 0x727272;
  TColor WeekTitleColor = 0x727272;
  TColor TodayTextColor = 0xFA8542;
  TColor TodayBackColor = 0xFFFFFF;
  TColor MonthTextColor = 0x353535;
  TColor SelectTextColor = 0xFFFFFF;
};

class TCalendarInfo : public TPersistent {
 public:
  TCalendarInfo();

  // What counts as a change depends on the view: the day, the year and
  // month, or the year. A change rebuilds the cells and fires OnChange.
  TDateTime Date() const { return FDate; }
  void SetDate(TDateTime value);
  const QString& YearFmt() const { return FYearFmt; }
  void SetYearFmt(const QString& format);
  const QString& MonthFmt() const { return FMonthFmt; }
  void SetMonthFmt(const QString& format);
  const QString& TodayText() const { return FTodayText; }
  TCalendarMode CalendarMode() const { return FCalendarMode; }
  void SetCalendarMode(TCalendarMode mode);
  // 0 days, 1 months, 2 years.
  int ViewMode() const { return FViewMode; }
  void SetViewMode(int mode);
  int ColCount() const { return FColCount; }
  int RowCount() const { return FRowCount; }
  const TCalendarData& Cell(int column, int row) const { return FCells[row][column]; }
  TCalendarData& Cell(int column, int row) { return FCells[row][column]; }

  // The colours; a setter rebuilds the cells when the value changes, without OnChange.
  const TCalendarColors& Colors() const { return FColors; }
  void SetColor(TColor TCalendarColors::*field, TColor value);
  TColor BackColor() const { return FColors.BackColor; }
  TColor MonthBackColor() const { return FColors.MonthBackColor; }
  TColor WeekBackColor() const { return FColors.WeekBackColor; }
  TColor SelectBackColor() const { return FColors.SelectBackColor; }
  TColor HoverBackColor() const { return FColors.HoverBackColor; }
  TColor MonthTextColor() const { return FColors.MonthTextColor; }
  TColor TodayTextColor() const { return FColors.TodayTextColor; }
  TColor SelectTextColor() const { return FColors.SelectTextColor; }
  TColor HoverTextColor() const { return FColors.HoverTextColor; }
  TColor TodayBackColor() const { return FColors.TodayBackColor; }

  // Stored switches no operation turns on: captions stay day numbers.
  bool UseTodayCaption() const { return FUseTodayCaption; }
  bool UseLunarCaption() const { return FUseLunarCaption; }
  bool UseHolidayCaption() const { return FUseHolidayCaption; }

  // A month (year) on, the day clamped; in the years view a year is ten.
  void NextMonth();
  void PrevMonth();
  void NextYear();
  void PrevYear();
  // The year caption (the decade's range in the years view) and the month caption.
  QString GetYearText() const;
  QString GetMonthText() const;

  // Copies another model's look, cells and date (not YearFmt or the views);
  // any other source raises the class library's assignment error.
  void Assign(const TPersistent* source) override;

  // Rebuilds the cells of the view shown and fires OnChange.
  void Changed();

  TNotifyEvent OnChange;
  TNotifyEvent OnCalendarModeChange;

 protected:
  virtual void BuildDays();
  virtual void BuildMonths();
  virtual void BuildYears();

 private:
  void BuildCells();
  void ResizeCells();
  void Step(int months);

  QString FYearFmt = QStringLiteral("yyyy年  ");
  QString FMonthFmt = QStringLiteral("m月");
  TCalendarRowArray FCells;
  TDateTime FDate = MinDateTime;
  bool FUseTodayCaption = false;
  bool FUseLunarCaption = false;
  bool FUseHolidayCaption = false;
  TCalendarColors FColors;
  QString FTodayText = QStringLiteral("今天");
  TCalendarMode FCalendarMode = cmDays;
  int FViewMode = 0;
  int FColCount = 7;
  int FRowCount = 6;
};

using TCalendarSelectDateEvent = std::function<void(TObject* sender, TDateTime date, bool& canSelect)>;
using TCalendarDrawCellEvent =
    std::function<void(TObject* sender, TCanvas* canvas, const TRect& rect, TCalendarData& data)>;

// The circle behind a marked cell: inside rect less a pixel, no wider than
// the widest caption of the view with 6 pixels on each side, made square.
TRect CalendarMarkRect(const TRect& cell, int widestTextWidth);

class TvxXPCalendarForm : public TCustomForm {
 public:
  explicit TvxXPCalendarForm(TComponent* owner);
  ~TvxXPCalendarForm() override;

  TCalendarInfo* Calendar() const { return FCalendar; }
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor color);
  // Between showing and hiding.
  bool Shown() const { return FShown; }
  // The cell grid and the caption labels, for the owner's tests and layout.
  TFennickGridPanel* Grid() const { return FGrid; }
  TLabel* YearLabel() const { return FYearLabel; }
  TLabel* MonthLabel() const { return FMonthLabel; }

  // The owner's hooks.
  TCalendarSelectDateEvent OnSelectDate;
  TCalendarDrawCellEvent OnDrawCell;
  TNotifyEvent OnCalendarHide;

  void UpdateView(TObject* sender);
  void LayoutForMode(TObject* sender);

 protected:
  void CreateParams(TCreateParams& params) override;
  void Paint() override;
  void Deactivate() override;
  void DoShow() override;
  void DoHide() override;
  void Resize() override;

 private:
  void BuildCaptionBar();
  void BuildWeekTitles();
  void LayoutCaptionBar();
  void ApplyRoundRegion();
  TImage* AddArrow(const QString& picture, const TNotifyEvent& click);
  void GridMouseMove(int x, int y);
  void GridMouseLeave();
  void GridClick();
  void DrawCell(TCanvas* canvas, int column, int row, const TRect& rect);
  int WidestCaptionWidth(TCanvas* canvas) const;

  TCalendarInfo* FCalendar = nullptr;
  TColor FBorderColor = 0xE8E5E4;
  bool FShown = false;
  TPanel* FCaptionBar = nullptr;
  TPanel* FMonthPanel = nullptr;
  TLabel* FYearLabel = nullptr;
  TLabel* FMonthLabel = nullptr;
  TImage* FPrevYear = nullptr;
  TImage* FPrevMonth = nullptr;
  TImage* FNextMonth = nullptr;
  TImage* FNextYear = nullptr;
  TPanel* FWeekBar = nullptr;
  QList<TLabel*> FWeekTitles;
  TFennickGridPanel* FGrid = nullptr;
  // Where the pointer was last over the grid, for the click.
  TPoint FGridPointer{-1, -1};
};
