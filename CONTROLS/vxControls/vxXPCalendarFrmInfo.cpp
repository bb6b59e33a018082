// The calendar's model: the picked date, the view shown and the cells built
// for it.

#include "vxXPCalendarFrm.h"

#include "Platform/DateTimeText.h"
#include "Platform/Fennick/FennickCalendar.h"

namespace {

QString Formatted(const char* format, TDateTime value) { return FormatDateTime(QString::fromLatin1(format), value); }

int YearOf(TDateTime value) {
  int year = 0, month = 0, day = 0;
  DecodeDate(value, year, month, day);
  return year;
}

int MonthOf(TDateTime value) {
  int year = 0, month = 0, day = 0;
  DecodeDate(value, year, month, day);
  return month;
}

}  // namespace

TCalendarInfo::TCalendarInfo() { ResizeCells(); }

// --- the date and the views

void TCalendarInfo::SetDate(TDateTime value) {
  // The day view cuts off the time of day, while the other views keep the value as given. In the
  // months view, going from 3 May to 20 May 2024 is no change, so FDate stays on the 3rd.
  switch (FViewMode) {
    case 0:
      if (DateOf(value) == DateOf(FDate)) return;
      FDate = DateOf(value);
      break;
    case 1:
      if (Formatted("yyyymm", value) == Formatted("yyyymm", FDate)) return;
      FDate = value;
      break;
    default:
      if (Formatted("yyyy", value) == Formatted("yyyy", FDate)) return;
      FDate = value;
      break;
  }
  Changed();
}

void TCalendarInfo::SetYearFmt(const QString& format) {
  if (format == FYearFmt) return;
  FYearFmt = format;
  Changed();
}

void TCalendarInfo::SetMonthFmt(const QString& format) {
  if (format == FMonthFmt) return;
  FMonthFmt = format;
  Changed();
}

void TCalendarInfo::SetCalendarMode(TCalendarMode mode) {
  if (mode == FCalendarMode) return;
  FCalendarMode = mode;
  SetViewMode(static_cast<int>(mode));
}

void TCalendarInfo::SetViewMode(int mode) {
  if (mode == FViewMode) return;
  FViewMode = mode;
  FColCount = mode == 0 ? 7 : 4;
  FRowCount = mode == 0 ? 6 : 3;
  // The blank cells must match the new column and row counts before the handler runs, because
  // Cell() indexes FCells directly. The handler still sees empty captions; Changed fills them
  // afterwards.
  ResizeCells();
  if (OnCalendarModeChange) OnCalendarModeChange(this);
  Changed();
}

void TCalendarInfo::SetColor(TColor TCalendarColors::*field, TColor value) {
  if (FColors.*field == value) return;
  FColors.*field = value;
  BuildCells();
}

// From 31 January 2024 one step gives 29 February and the next 29 March, as the original day is
// not remembered. In the years view SetDate drops a step of one month unless it crosses into
// another year.
void TCalendarInfo::Step(int months) { SetDate(IncMonth(FDate, months)); }
void TCalendarInfo::NextMonth() { Step(1); }
void TCalendarInfo::PrevMonth() { Step(-1); }
void TCalendarInfo::NextYear() { Step(FViewMode == 2 ? 120 : 12); }
void TCalendarInfo::PrevYear() { Step(FViewMode == 2 ? -120 : -12); }

QString TCalendarInfo::GetYearText() const {
  if (FViewMode != 2) return FormatDateTime(FYearFmt, FDate);
  // For 2024 this gives 2020, so the caption runs from 2020 to 2029. Years 1 to 9 would give 0,
  // which is no valid year to encode, hence the floor of 1.
  const int first = std::max(1, YearOf(FDate) / 10 * 10);
  return FormatDateTime(FYearFmt, EncodeDate(first, 1, 1)) + QStringLiteral("－") +
         FormatDateTime(FYearFmt, EncodeDate(first + 9, 1, 1));
}

QString TCalendarInfo::GetMonthText() const { return FormatDateTime(FMonthFmt, FDate); }

void TCalendarInfo::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TCalendarInfo*>(source);
  if (!other) {
    TPersistent::Assign(source);
    return;
  }
  // The fields are written directly, not through the setters, so OnChange does not fire and
  // whoever shows this model has to refresh itself.
  FMonthFmt = other->FMonthFmt;
  FDate = other->FDate;
  FUseTodayCaption = other->FUseTodayCaption;
  FUseLunarCaption = other->FUseLunarCaption;
  FUseHolidayCaption = other->FUseHolidayCaption;
  FColors = other->FColors;
  FTodayText = other->FTodayText;
  // The cells come along only when they fit this model's view.
  if (other->FColCount == FColCount && other->FRowCount == FRowCount)
    FCells = other->FCells;
  else
    BuildCells();
}

// --- building the cells

void TCalendarInfo::Changed() {
  BuildCells();
  if (OnChange) OnChange(this);
}

void TCalendarInfo::ResizeCells() { FCells = TCalendarRowArray(FRowCount, TCalendarColArray(FColCount)); }

void TCalendarInfo::BuildCells() {
  switch (FViewMode) {
    case 0:
      BuildDays();
      break;
    case 1:
      BuildMonths();
      break;
    default:
      BuildYears();
      break;
  }
}

void TCalendarInfo::BuildDays() {
  int year = 0, month = 0, day = 0;
  DecodeDate(FDate, year, month, day);
  // The global function has to be named with "::", since the member Date() would return the picked
  // date instead.
  const TDateTime today = ::Date();
  const double first = EncodeDate(year, month, 1);
  // The Monday that starts the 1st's week, less a day: weeks show Sunday first.
  const int sinceMonday = (DayOfWeek(first) + 5) % 7;
  // 1 June 2024 is a Saturday: (7 + 5) % 7 = 5, and 5 + 1 days back is Sunday 26 May. A month that
  // starts on a Sunday goes back 7 days, so its first row belongs wholly to the month before; even
  // then 7 + 31 days fit the 42 cells.
  double cellDay = first - sinceMonday - 1;
  for (int r = 0; r < FRowCount; ++r)
    for (int c = 0; c < FColCount; ++c, cellDay += 1) {
      TCalendarData& cell = FCells[r][c];
      // Starting from a default cell clears the Hover and Handled marks left by the previous
      // build.
      cell = TCalendarData{};
      cell.Date = cellDay;
      cell.Selected = DateOf(cellDay) == DateOf(FDate);
      const int weekDay = DayOfWeek(cellDay);
      cell.Weekend = weekDay == 1 || weekDay == 7;
      const QString lunar = GetLunarHolDay(cellDay);
      const QString holiday = Holiday(cellDay);
      cell.LunarHoliday = !lunar.isEmpty();
      cell.Holiday = !holiday.isEmpty();
      // Comparing the month alone is enough, because 42 days in a row cannot reach the same month
      // of another year.
      cell.InMonth = MonthOf(cellDay) == month;
      cell.FontSize = 9;
      int cellYear = 0, cellMonth = 0, cellDayOfMonth = 0;
      DecodeDate(cellDay, cellYear, cellMonth, cellDayOfMonth);
      cell.Caption = QString::number(cellDayOfMonth);
      // Today is marked only inside the month shown, not when it appears among the grey days of a
      // neighbouring month.
      if (cell.InMonth) {
        cell.FontColor = FColors.DayTextColor;
        cell.IsToday = DateOf(cellDay) == DateOf(today);
      } else {
        cell.FontColor = FColors.OtherMonthTextColor;
      }
      // One replacement at most is used: today wins over a lunar holiday, and that over an
      // ordinary holiday.
      if (FUseTodayCaption && cell.IsToday)
        cell.Caption = FTodayText;
      else if (FUseLunarCaption && cell.LunarHoliday)
        cell.Caption = lunar;
      else if (FUseHolidayCaption && cell.Holiday)
        cell.Caption = holiday;
    }
}

void TCalendarInfo::BuildMonths() {
  const int month = MonthOf(FDate);
  const TDateTime today = ::Date();
  for (int j = 1; j <= 12; ++j) {
    TCalendarData& cell = FCells[(j - 1) / FColCount][(j - 1) % FColCount];
    cell = TCalendarData{};
    cell.Caption = QString::number(j) + QStringLiteral("月");
    // The picked day is carried into each month and clamped, so with 31 May picked the February
    // cell holds the 28th or 29th and still counts as February.
    cell.Date = IncMonth(FDate, j - month);
    cell.Selected = Formatted("yyyymm", cell.Date) == Formatted("yyyymm", FDate);
    cell.InMonth = true;
    cell.IsToday = Formatted("yyyymm", cell.Date) == Formatted("yyyymm", today);
    cell.FontColor = FColors.DayTextColor;
  }
}

void TCalendarInfo::BuildYears() {
  const int year = YearOf(FDate);
  const int first = year / 10 * 10;
  const int current = YearOf(::Date());
  for (int i = 0; i < FColCount * FRowCount; ++i) {
    TCalendarData& cell = FCells[i / FColCount][i % FColCount];
    cell = TCalendarData{};
    // For 2024 cells 0 to 9 are 2020 to 2029. In the first decade cell 0 would be year 0 and is
    // skipped too. A skipped cell keeps InMonth false, so it cannot be hovered or picked.
    if (i >= 10 || first + i < 1) continue;  // the grid's last two cells stay inert
    cell.Caption = QString::number(first + i);
    cell.Date = IncYear(FDate, first + i - year);
    cell.Selected = first + i == year;
    cell.InMonth = true;
    cell.IsToday = first + i == current;
    cell.FontColor = FColors.DayTextColor;
  }
}
