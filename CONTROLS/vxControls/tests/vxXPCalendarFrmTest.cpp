// The calendar's model and its drop-down form, driven by the pointer.

#include "CONTROLS/vxControls/vxXPCalendarFrm.h"

#include "Platform/DateTimeText.h"
#include "Platform/Exceptions.h"
#include "Platform/UI/TestDriver/UITest.h"

#include <QImage>

namespace {

// Checks the calendar at two levels. The CalendarInfo tests build a bare TCalendarInfo and compare
// its cells, texts and notifications; the CalendarForm tests show the real form and send pointer
// events to its grid, captions and arrows. Dates are compared as yyyy-mm-dd text, which ignores
// the time of day and reads well in a failure. The form's fixture creates a new form per test, and
// the tests set its date and view through Model(), so the form follows by the model's callbacks as
// it does in use. Cells are addressed as column, then row, both from 0.
QString Day(TDateTime value) { return FormatDateTime(u"yyyy-mm-dd", value); }

// A valid TPersistent of a class the model does not know, for the refusal in the Assign test.
class TOtherPersistent : public TPersistent {};

// The model on a date, in a view.
struct TModel {
  // The view is set before the date because SetDate judges a change by the current view. No
  // handler is attached yet, so a test that counts notifications starts from zero.
  explicit TModel(TDateTime date, int view = 0) {
    info.SetViewMode(view);
    info.SetDate(date);
  }
  TCalendarInfo info;
};

}  // namespace

TEST(CalendarInfo, BuildsViewsAndMovesThroughThem) {
  {
    // 1 September 2024 is a Sunday and would fall into the top left cell. The model starts it in
    // row 1 instead, so row 0 holds 25 to 31 August.
    SCOPED_TRACE("a month beginning on a Sunday shows the whole previous week first");
    TModel m(EncodeDate(2024, 9, 10));
    EXPECT_EQ(Day(m.info.Cell(0, 0).Date), "2024-08-25");
    for (int c = 0; c < 7; ++c) EXPECT_FALSE(m.info.Cell(c, 0).InMonth) << c;
    EXPECT_EQ(Day(m.info.Cell(0, 1).Date), "2024-09-01");
    EXPECT_TRUE(m.info.Cell(0, 1).Weekend);
    // Row 2 begins with Sunday the 8th, so the 10th is two columns further.
    EXPECT_TRUE(m.info.Cell(2, 2).Selected);  // 10 September
    EXPECT_EQ(m.info.Cell(0, 0).FontColor, 0xCCCCCCu);
    EXPECT_EQ(m.info.Cell(0, 1).FontColor, 0x373737u);
  }
  {
    // 1 July 2024 is a Monday, so one day of June fills column 0 and no whole week is put in
    // front.
    SCOPED_TRACE("a month beginning on a Monday shows one day before it, the Sunday");
    TModel m(EncodeDate(2024, 7, 15));
    EXPECT_EQ(Day(m.info.Cell(0, 0).Date), "2024-06-30");
    EXPECT_EQ(Day(m.info.Cell(1, 0).Date), "2024-07-01");
  }
  // Two rules run through these rows: a day that the target month lacks becomes that month's last
  // day, and a year step is one year in the days view but ten in the years view.
  struct {
    const char* rule;
    TDateTime from;
    int view;
    // A pointer to member lets one loop run the different moves.
    void (TCalendarInfo::*move)();
    const char* want;
  } moves[] = {
      {"31 January to a leap February", EncodeDate(2024, 1, 31), 0, &TCalendarInfo::NextMonth, "2024-02-29"},
      {"31 January to a common February", EncodeDate(2023, 1, 31), 0, &TCalendarInfo::NextMonth, "2023-02-28"},
      {"back a month", EncodeDate(2024, 3, 31), 0, &TCalendarInfo::PrevMonth, "2024-02-29"},
      {"a year in the days view", EncodeDate(2024, 5, 1), 0, &TCalendarInfo::NextYear, "2025-05-01"},
      {"ten years in the years view", EncodeDate(2024, 5, 1), 2, &TCalendarInfo::NextYear, "2034-05-01"},
      {"ten back in the years view", EncodeDate(2024, 5, 1), 2, &TCalendarInfo::PrevYear, "2014-05-01"},
  };
  for (const auto& c : moves) {
    SCOPED_TRACE(c.rule);
    // A new model per row, so that a day shortened by one move does not carry over into the next.
    TModel m(c.from, c.view);
    (m.info.*c.move)();
    EXPECT_EQ(Day(m.info.Date()), c.want);
  }
  {
    SCOPED_TRACE("the years view shows the decade and its captions");
    TModel m(EncodeDate(2024, 5, 1), 2);
    // The decade starts at the year rounded down to a ten: 2024 gives 2020 to 2029. Ten years in
    // four columns and three rows leave two cells over, at (2, 2) and (3, 2).
    EXPECT_EQ(m.info.GetYearText(), QStringLiteral("2020年  －2029年  "));
    EXPECT_EQ(m.info.Cell(0, 0).Caption, "2020");
    EXPECT_TRUE(m.info.Cell(0, 1).Selected);  // 2024
    EXPECT_TRUE(m.info.Cell(2, 2).Caption.isEmpty()) << "the last two cells stay inert";
    EXPECT_FALSE(m.info.Cell(3, 2).InMonth);
    // The same model goes back to days, so the year text must follow the view and not stay a
    // range.
    m.info.SetViewMode(0);
    EXPECT_EQ(m.info.GetYearText(), QStringLiteral("2024年  "));
    EXPECT_EQ(m.info.GetMonthText(), QStringLiteral("5月"));
  }
  {
    SCOPED_TRACE("the months view: a cell per month, in the model's year");
    // The 31st is chosen on purpose: February's cell has to carry the 29th. With four columns May
    // is the fifth cell, hence column 0 of row 1.
    TModel m(EncodeDate(2024, 5, 31), 1);
    EXPECT_EQ(m.info.ColCount(), 4);
    EXPECT_EQ(m.info.RowCount(), 3);
    EXPECT_EQ(m.info.Cell(1, 0).Caption, QStringLiteral("2月"));
    EXPECT_EQ(Day(m.info.Cell(1, 0).Date), "2024-02-29");
    EXPECT_TRUE(m.info.Cell(0, 1).Selected);  // May
  }
}

TEST(CalendarInfo, OnlyAChangeFiresAndTheViewDecidesWhatAChangeIs) {
  TModel m(EncodeDate(2024, 5, 1));
  int changes = 0, modes = 0;
  m.info.OnChange = [&](TObject*) { ++changes; };
  m.info.OnCalendarModeChange = [&](TObject*) { ++modes; };
  // Nine in the morning of the day already set; only the day counts in the days view.
  m.info.SetDate(EncodeDateTime(2024, 5, 1, 9, 0, 0, 0));
  EXPECT_EQ(changes, 0) << "the same day again";
  m.info.SetColor(&TCalendarColors::BackColor, 0x123456);
  EXPECT_EQ(changes, 0) << "a colour rebuilds the cells without telling";
  // Changing the mode also switches the view, so both handlers are called, once each.
  m.info.SetCalendarMode(cmMonths);
  EXPECT_EQ(modes, 1);
  EXPECT_EQ(changes, 1);
  m.info.SetDate(EncodeDate(2024, 5, 20));
  EXPECT_EQ(changes, 1) << "the same month in the months view";
  // June differs from May in the months view, so this one is told.
  m.info.SetDate(EncodeDate(2024, 6, 20));
  EXPECT_EQ(changes, 2);
}

TEST(CalendarInfo, AssignCopiesAnotherModelAndRefusesOtherClasses) {
  TModel from(EncodeDate(2024, 5, 1));
  from.info.SetMonthFmt(QStringLiteral("mm月"));
  from.info.SetYearFmt(QStringLiteral("yyyy"));
  from.info.SetColor(&TCalendarColors::SelectBackColor, 0x00FF00);
  TCalendarInfo to;
  // The source has a year format of its own, but the target keeps its default one; the month
  // format and the colours are taken over.
  to.Assign(&from.info);
  EXPECT_EQ(Day(to.Date()), "2024-05-01");
  EXPECT_EQ(to.MonthFmt(), QStringLiteral("mm月"));
  EXPECT_EQ(to.YearFmt(), QStringLiteral("yyyy年  ")) << "the year's format stays";
  EXPECT_EQ(to.SelectBackColor(), 0x00FF00u);
  TOtherPersistent other;
  // Caught by hand instead of with a throw macro, because the message must name both the source's
  // class and the target's.
  try {
    to.Assign(&other);
    FAIL() << "assigned from another class";
  } catch (const EConvertError& e) {
    EXPECT_TRUE(e.Message().contains("TOtherPersistent")) << e.Message().toStdString();
    EXPECT_TRUE(e.Message().contains("TCalendarInfo")) << e.Message().toStdString();
  }
}

TEST(CalendarInfo, TheTodayMarkerMarksTodayOnlyInItsOwnMonthOrYear) {
  const TDateTime today = Date();
  // Collects the dates of the marked cells, so that the size of the list tells how many there are.
  auto marked = [](const TCalendarInfo& info) {
    QStringList days;
    for (int r = 0; r < info.RowCount(); ++r)
      for (int c = 0; c < info.ColCount(); ++c)
        if (info.Cell(c, r).IsToday) days << Day(info.Cell(c, r).Date);
    return days;
  };
  for (int view = 0; view < 3; ++view) {
    SCOPED_TRACE(view);
    TModel m(today, view);
    // An assertion, because front() below needs an element.
    ASSERT_EQ(marked(m.info).size(), 1);
    if (view == 0) {
      EXPECT_EQ(marked(m.info).front(), Day(today));
      m.info.NextMonth();
    } else {
      // One step leaves what is on show in both coarser views: one year in the months view, ten in
      // the years view.
      m.info.NextYear();
    }
    EXPECT_TRUE(marked(m.info).isEmpty()) << "another month (year, decade) shows no today";
  }
}

// --- the form

namespace {

// Holds one calendar form and counts how often it reports being hidden. The form is made after the
// base class is set up and freed before the base class is torn down.
class CalendarForm : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    calendar = CreateForm<TvxXPCalendarForm>(nullptr);
    calendar->SetLeft(40);
    calendar->SetTop(40);
    calendar->OnCalendarHide = [this](TObject*) { ++hides; };
  }
  void TearDown() override {
    FreeObject(calendar);
    UITest::TearDown();
  }
  TCalendarInfo* Model() const { return calendar->Calendar(); }
  // In the grid's own coordinates, which is what ClickAt and MouseMove are given together with the
  // grid.
  TPoint CellCentre(int column, int row) const {
    const TRect r = calendar->Grid()->CellRect(column, row);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  void ClickCell(int column, int row) { TFormDriver::ClickAt(calendar->Grid(), CellCentre(column, row)); }
  // Grabs the grid anew on each call, so it sees the state at that moment. The offsets lead away
  // from the centre, where the caption's letters would hide the circle's colour.
  TColor PixelAt(int column, int row, int dx = 0, int dy = 0) const {
    const TPoint p = CellCentre(column, row);
    return FromQColor(TFormDriver::Grab(calendar->Grid()).pixelColor(p.X + dx, p.Y + dy));
  }
  TvxXPCalendarForm* calendar = nullptr;
  int hides = 0;
};

}  // namespace

TEST_F(CalendarForm, ANewCalendar) {
  // The form is not shown here: these are the values the constructor alone leaves behind.
  EXPECT_EQ(calendar->ClientWidth(), 317);
  EXPECT_EQ(calendar->ClientHeight(), 271);
  EXPECT_EQ(calendar->BorderStyle(), bsNone);
  EXPECT_EQ(Day(Model()->Date()), Day(Date()));
  EXPECT_EQ(calendar->Grid()->ColumnCount(), 7);
  EXPECT_EQ(calendar->Grid()->RowCount(), 6);
  EXPECT_EQ(calendar->Grid()->BoundsRect(), Bounds(22, 80, 273, 175));
}

TEST_F(CalendarForm, PickingAMonthInMonthsModeHidesAndInDaysModeZoomsIn) {
  Model()->SetDate(EncodeDate(2024, 5, 1));
  Model()->SetCalendarMode(cmMonths);
  TFormDriver::Show(calendar);
  // 35 is the hidden weekday bar's height of 30 and the gap of 5; the grid moves up by the same
  // amount, from 80 to 45.
  EXPECT_EQ(calendar->ClientHeight(), 271 - 35) << "the coarser views are compact";
  EXPECT_EQ(calendar->Grid()->Top(), 45);
  // The mode is months and so is the view, so the click is a final choice: the date is set and the
  // form hides.
  ClickCell(2, 0);  // March
  EXPECT_EQ(Day(Model()->Date()), "2024-03-01");
  EXPECT_FALSE(calendar->Visible());
  EXPECT_EQ(hides, 1);

  Model()->SetCalendarMode(cmDays);
  // Set after the mode, since setting the mode changes the view. The view is now coarser than the
  // mode, so the next click zooms in instead of picking.
  Model()->SetViewMode(1);
  TFormDriver::Show(calendar);
  ClickCell(3, 1);  // August
  EXPECT_TRUE(calendar->Visible());
  EXPECT_EQ(Model()->ViewMode(), 0);
  EXPECT_EQ(Model()->GetMonthText(), QStringLiteral("8月"));
  EXPECT_EQ(calendar->ClientHeight(), 271);
}

TEST_F(CalendarForm, TheCaptionsZoomOutAndTheArrowsMove) {
  Model()->SetDate(EncodeDate(2024, 5, 1));
  TFormDriver::Show(calendar);
  TFormDriver::MouseEnter(calendar->YearLabel());
  EXPECT_EQ(calendar->YearLabel()->Font()->Color(), 0xFA8542u) << "a caption under the pointer";
  TFormDriver::MouseLeave(calendar->YearLabel());
  EXPECT_EQ(calendar->YearLabel()->Font()->Color(), 0x353535u);
  TFormDriver::Click(calendar->YearLabel());
  EXPECT_EQ(Model()->ViewMode(), 2);
  EXPECT_EQ(calendar->YearLabel()->Caption(), QStringLiteral("2020年  －2029年  "));
  // 2025 is the sixth year of the decade, hence column 1 of row 1. The month and day survive the
  // choice of a year.
  ClickCell(1, 1);  // 2025: zooms in to the months
  EXPECT_EQ(Model()->ViewMode(), 1);
  EXPECT_EQ(Day(Model()->Date()), "2025-05-01");
  // The month caption and the month arrows are hidden in the coarser views, so the days view must
  // be back before they are clicked.
  Model()->SetViewMode(0);
  TFormDriver::Click(calendar->MonthLabel());
  EXPECT_EQ(Model()->ViewMode(), 1);
  Model()->SetViewMode(0);
  // The arrows are found by component name, which the form builds from "img" and the picture's
  // name.
  TFormDriver::Click(TFormDriver::Find<TControl>(calendar, QStringLiteral("imgCalNextMonth")));
  EXPECT_EQ(Day(Model()->Date()), "2025-06-01");
  TFormDriver::Click(TFormDriver::Find<TControl>(calendar, QStringLiteral("imgCalPrevYear")));
  EXPECT_EQ(Day(Model()->Date()), "2024-06-01");
}

TEST_F(CalendarForm, CellsOfTheNeighbouringMonthsAreGreyAndInert) {
  Model()->SetDate(EncodeDate(2024, 9, 10));
  TFormDriver::Show(calendar);
  // The cell holds 25 August. It must neither light up under the pointer nor react to a click.
  TFormDriver::MouseMove(calendar->Grid(), CellCentre(0, 0));
  EXPECT_FALSE(Model()->Cell(0, 0).Hover);
  ClickCell(0, 0);
  EXPECT_TRUE(calendar->Visible());
  EXPECT_EQ(Day(Model()->Date()), "2024-09-10");
  TFormDriver::MouseMove(calendar->Grid(), CellCentre(3, 1));
  EXPECT_TRUE(Model()->Cell(3, 1).Hover);
  // Eleven pixels above the centre is still inside the circle, about 27 pixels wide in a row of
  // 29, but above the caption.
  EXPECT_EQ(PixelAt(3, 1, 0, -11), 0xFAD4B4u) << "the hover circle";
  TFormDriver::MouseLeave(calendar->Grid());
  EXPECT_FALSE(Model()->Cell(3, 1).Hover);
}

TEST_F(CalendarForm, ADrawHandlerThatHandlesACellLeavesItBlank) {
  Model()->SetDate(EncodeDate(2024, 9, 10));
  calendar->OnDrawCell = [](TObject*, TCanvas*, const TRect&, TCalendarData& data) {
    if (data.Selected) data.Handled = true;
  };
  TFormDriver::Show(calendar);
  // One grab serves the whole loop, where PixelAt would take a new one for each pixel.
  const QImage grid = TFormDriver::Grab(calendar->Grid());
  const TRect r = calendar->Grid()->CellRect(2, 2);
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) ASSERT_EQ(FromQColor(grid.pixelColor(x, y)), clWhite) << x << "," << y;
  // Without the handler the same cell shows its circle, which proves that the handler had kept it
  // blank.
  calendar->OnDrawCell = nullptr;
  calendar->Grid()->Repaint();
  EXPECT_EQ(PixelAt(2, 2, 0, -11), 0xFA8542u) << "the selection circle";
}

TEST_F(CalendarForm, TheTodayMarkerSitsOnTodayAndLeavesWithTheMonth) {
  TFormDriver::Show(calendar);
  // -1 stands for not found; the assertion below stops the test before it could be used as an
  // index.
  int column = -1, row = -1;
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 7; ++c)
      if (Model()->Cell(c, r).IsToday) {
        column = c;
        row = r;
      }
  ASSERT_GE(column, 0);
  EXPECT_EQ(Day(Model()->Cell(column, row).Date), Day(Date()));
  Model()->NextMonth();
  // The next month's grid may still contain today among its leading days, and even there it must
  // stay unmarked.
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 7; ++c) EXPECT_FALSE(Model()->Cell(c, r).IsToday);
}

TEST_F(CalendarForm, LosingActivationHidesIt) {
  TFormDriver::Show(calendar);
  TForm* other = NewForm(100, 100);
  TFormDriver::Show(other);
  // The form hides when the deactivation arrives, which need not have happened when Show returns;
  // hence the wait.
  EXPECT_TRUE(TFormDriver::WaitFor([&] { return !calendar->Visible(); }));
  EXPECT_EQ(hides, 1);
}

TEST_F(CalendarForm, Snapshots) {
  Model()->SetDate(EncodeDate(2024, 9, 10));
  TFormDriver::Show(calendar);
  // The pointer rests on 19 September, so the picture shows a hovered cell beside the selected
  // one.
  TFormDriver::MouseMove(calendar->Grid(), CellCentre(4, 3));
  TFormDriver::SavePng(calendar, QStringLiteral("calendar-days.png"));
  Model()->SetViewMode(1);
  // Lets the pending repaint run before the picture is taken. The pictures are saved, not
  // compared.
  TFormDriver::ProcessMessages();
  TFormDriver::SavePng(calendar, QStringLiteral("calendar-months.png"));
  Model()->SetViewMode(2);
  TFormDriver::ProcessMessages();
  TFormDriver::SavePng(calendar, QStringLiteral("calendar-years.png"));
}
