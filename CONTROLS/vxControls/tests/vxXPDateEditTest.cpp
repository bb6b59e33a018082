// The date field, typed into and clicked as a user would.

#include "CONTROLS/vxControls/KelPublic.h"
#include "CONTROLS/vxControls/vxXPDateEdit.h"

#include "Platform/DateTimeText.h"
#include "Platform/UI/TestDriver/ContactSheet.h"
#include "Platform/UI/TestDriver/UITest.h"
#include "Platform/UI/UIApplication.h"

namespace {

// Works a TvxFennickDateEdit on a real form: types into its inner box, presses Enter, clicks its
// button or moves the focus away, then compares the text, the date and the drop-down calendar. A
// second, plain edit gives the focus somewhere to go, since leaving the field makes it read its
// text. Errors that reach the application are gathered in a list, so a test can tell a reported
// failure from a silent one. Where no date can be read, the tests expect 0100-01-01, the smallest
// date. Input needs the form to be shown first.
QString Day(TDateTime value) { return FormatDateTime(u"yyyy-mm-dd", value); }

class DateEdit : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    form = NewForm(400, 300);
    form->SetColor(clWhite);
    edit = new TvxFennickDateEdit(form);
    edit->SetParent(form);
    edit->SetBounds(20, 20, 130, 30);
    other = new TEdit(form);
    other->SetParent(form);
    other->SetBounds(200, 20, 100, 24);
    // The handler captures the fixture, so TearDown has to remove it before the fixture goes away.
    UIApplication().OnException = [this](TObject*, const QString& message) { errors << message; };
  }
  void TearDown() override {
    UIApplication().OnException = nullptr;
    UITest::TearDown();
  }
  // Types the text into the field's box, replacing what it held.
  void Type(const QString& text) {
    // The click puts the focus into the box, and it stays there: typing alone does not leave the
    // field. Select all and Backspace empty the box first, so the new text is not added to the
    // old.
    TFormDriver::Click(edit->EditControl());
    edit->EditControl()->SelectAll();
    TFormDriver::KeyPress(VK_BACK);
    TFormDriver::TypeText(text);
  }
  void ClickButton() {
    // The rectangle is in the field's coordinates; five pixels in from its corner is clear of the
    // edge.
    const TRect b = edit->ButtonRect();
    TFormDriver::ClickAt(edit, {b.Left + 5, b.Top + 5});
  }
  TvxFennickDateEdit* edit = nullptr;
  TEdit* other = nullptr;
  QStringList errors;
  TForm* form = nullptr;
};

}  // namespace

TEST_F(DateEdit, ANewField) {
  EXPECT_EQ(edit->DateFmt(), "yyyy.m.d");
  EXPECT_EQ(edit->CalendarMode(), cmDays);
  EXPECT_EQ(edit->DisplayText(), QStringLiteral("请选择日期"));
  // An untouched field answers today's date here although it displays the prompt.
  EXPECT_EQ(edit->GetText(), FormatDateTime(u"yyyy.m.d", Now()));
  EXPECT_EQ(edit->EditControl()->Name(), "EditControl");
  EXPECT_EQ(edit->FocusBorderColor(), 0xFA8542u);
  EXPECT_EQ(edit->UnFocusBorderColor(), 0xE8E5E4u);
  EXPECT_EQ(edit->DisableColor(), 0x6D6D6Du);
  // The fixture has already sized its own field, so the defaults are read from one without owner
  // and parent.
  TvxFennickDateEdit fresh(nullptr);
  EXPECT_EQ(fresh.Width(), 130);
  EXPECT_EQ(fresh.Height(), 30);
  EXPECT_EQ(fresh.Color(), clWhite);
}

TEST_F(DateEdit, DigitsAreNormalisedByTheLevel) {
  struct {
    const char* text;
    // The most dashes the result may hold; separators beyond that are dropped. In the third case 年
    // uses up both, so 月 and 日 vanish and 5 and 1 run together as 51.
    int separators;
    const char* want;
  } cases[] = {
      {"2024.5.1", 2, "2024-5-1"},
      {"2024/05", 1, "2024-05"},
      {"2024年5月1日", 2, "2024--51"},  // 年 is two bytes: two separators
      {".2024..5", 2, "2024--5"},       // nothing before the first digit; each byte counts
      {"2024", 0, "2024"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(NormalizeDigits(QString::fromUtf8(c.text), c.separators), QString::fromUtf8(c.want));
  }
}

TEST_F(DateEdit, EnterShowsATypedDateInTheFormatOrClearsWhatCannotBeRead) {
  // The parts a level lacks are filled with the first: 2024.5 gives 1 May and 2025 gives 1
  // January.
  struct {
    const char* rule;
    TCalendarMode mode;
    const char* typed;
    const char* shown;
    const char* date;  // empty: no date (the smallest)
  } cases[] = {
      {"a day", cmDays, "2024.5.1", "2024.5.1", "2024-05-01"},
      {"another separator", cmDays, "2024/05/01", "2024.5.1", "2024-05-01"},
      {"年 adds two separators", cmDays, "2024年5月1日", "", "0100-01-01"},
      {"a month", cmMonths, "2024.5", "2024.5", "2024-05-01"},
      {"a year", cmYears, "2025", "2025", "2025-01-01"},
  };
  TFormDriver::Show(form);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    // One field goes through the rows, and its format follows the mode: the same field shows
    // 2024.5.1, then 2024.5, then 2025.
    edit->SetCalendarMode(c.mode);
    Type(QString::fromUtf8(c.typed));
    TFormDriver::KeyPress(VK_RETURN);
    EXPECT_EQ(edit->GetText(), QString::fromUtf8(c.shown));
    EXPECT_EQ(Day(edit->Date()), c.date);
  }
  // The row that could not be read is included: Enter clears such a text silently, while leaving
  // the field reports it.
  EXPECT_TRUE(errors.isEmpty());
}

TEST_F(DateEdit, AMonthFieldAsTheGridSetsItUpReadsItsOwnText) {
  // The mode comes first, because setting it also changes the format; the other way round the
  // format given here would be lost.
  edit->SetCalendarMode(cmMonths);
  edit->SetDateFmt(QStringLiteral("yyyy-mm"));
  TFormDriver::Show(form);
  Type(QStringLiteral("2024-05"));
  // Moves the focus out of the field, which makes it read the text by its own rules.
  TFormDriver::Click(other);
  EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
  EXPECT_EQ(edit->GetText(), "2024-05");
  EXPECT_EQ(Day(edit->Date()), "2024-05-01");
}

TEST_F(DateEdit, LeavingAnUnreadableTextReportsOnceAndClearsIt) {
  TFormDriver::Show(form);
  // Neither month 13 nor day 45 exists, so no reading of this text gives a date.
  Type(QStringLiteral("2024.13.45"));
  TFormDriver::Click(other);
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors.front().contains("2024.13.45")) << errors.front().toStdString();
  EXPECT_EQ(edit->GetText(), QString());
}

TEST_F(DateEdit, TheDateIsReadTheSameWayWhateverTheRegionalOrder) {
  // The reading never goes through the regional short date order.
  edit->SetDateFmt(QStringLiteral("dd/mm/yyyy"));
  edit->SetDate(EncodeDate(2024, 3, 4));
  // The format decides how the date is written: 4 March with the day in front.
  EXPECT_EQ(edit->GetText(), "04/03/2024");
  TFormDriver::Show(form);
  // Typed with the year first although the format puts it last. It must be read as 5 March and not
  // as 3 May.
  Type(QStringLiteral("2024.3.5"));
  EXPECT_EQ(Day(edit->Date()), "2024-03-05");
}

TEST_F(DateEdit, TheButtonClearsAnEditedTextAndOtherwiseOpensTheCalendar) {
  TFormDriver::Show(form);
  Type(QStringLiteral("2024.5.1"));
  // The text was just typed and the box still has the focus, so this click clears it and the
  // calendar stays closed.
  ClickButton();
  EXPECT_EQ(edit->GetText(), QString());
  EXPECT_FALSE(edit->CalendarForm()->Shown());
  EXPECT_EQ(Day(edit->Date()), "0100-01-01") << "an empty text is no date";

  // With the focus gone from the box, the next click on the button opens the calendar.
  TFormDriver::Click(other);
  ClickButton();
  ASSERT_TRUE(edit->CalendarForm()->Shown());
  EXPECT_EQ(edit->GetText(), FormatDateTime(u"yyyy.m.d", Now())) << "today goes into the text";
  EXPECT_EQ(Day(edit->Calendar()->Date()), Day(Date()));
  // One pixel below the field and flush with its left edge, in screen coordinates like the form's
  // position.
  const TPoint below = edit->ClientToScreen({0, edit->Height() + 1});
  EXPECT_EQ(edit->CalendarForm()->Left(), below.X);
  EXPECT_EQ(edit->CalendarForm()->Top(), below.Y);
}

TEST_F(DateEdit, AYearFieldPicksAYearInTheYearsView) {
  edit->SetCalendarMode(cmYears);
  // The format was not set here; it came with the mode.
  EXPECT_EQ(edit->DateFmt(), "yyyy");
  edit->SetDate(EncodeDate(2024, 5, 1));
  TFormDriver::Show(form);
  TFormDriver::Click(other);
  ClickButton();
  TvxXPCalendarForm* calendar = edit->CalendarForm();
  ASSERT_TRUE(calendar->Shown());
  EXPECT_EQ(edit->Calendar()->ViewMode(), 2);
  // The decade starts at 2020 with four years to a row, so 2027 is the eighth cell.
  const TRect cell = calendar->Grid()->CellRect(3, 1);  // 2027
  TFormDriver::ClickAt(calendar->Grid(), {cell.Left + cell.Width() / 2, cell.Top + cell.Height() / 2});
  EXPECT_FALSE(calendar->Shown());
  EXPECT_EQ(edit->GetText(), "2027");
}

TEST_F(DateEdit, ARefusedDateKeepsTheCalendarOpenAndTheDate) {
  edit->SetDate(EncodeDate(2024, 9, 10));
  int asked = 0;
  // The sender is the field, not the calendar form that was clicked, and the answer goes back
  // through the reference.
  edit->OnSelectDate = [&](TObject* sender, TDateTime, bool& canSelect) {
    EXPECT_EQ(sender, edit);
    ++asked;
    canSelect = false;
  };
  TFormDriver::Show(form);
  TFormDriver::Click(other);
  ClickButton();
  TvxXPCalendarForm* calendar = edit->CalendarForm();
  const TRect cell = calendar->Grid()->CellRect(3, 2);  // 18 September
  TFormDriver::ClickAt(calendar->Grid(), {cell.Left + cell.Width() / 2, cell.Top + cell.Height() / 2});
  EXPECT_EQ(asked, 1);
  // A refusal ends the click before the date is set and before the form hides.
  EXPECT_TRUE(calendar->Shown());
  EXPECT_EQ(Day(edit->Date()), "2024-09-10");
}

TEST_F(DateEdit, NearTheScreensBottomTheCalendarOpensAbove) {
  // Leaves 120 pixels from the form's top to the screen's bottom, too few for a calendar 271 high.
  form->SetTop(Screen().Height() - 120);
  TFormDriver::Show(form);
  TFormDriver::Click(other);
  ClickButton();
  TvxXPCalendarForm* calendar = edit->CalendarForm();
  ASSERT_TRUE(calendar->Shown());
  const TPoint top = edit->ClientToScreen({0, 0});
  // The calendar's bottom edge ends one pixel above the field.
  EXPECT_EQ(calendar->Top(), top.Y - calendar->Height() - 1);
}

TEST_F(DateEdit, AnEmptyTextShowsThePromptAndMeansNoDate) {
  TFormDriver::Show(form);
  edit->SetText(QString());
  EXPECT_EQ(Day(edit->Date()), "0100-01-01");
  TFormDriver::ProcessMessages();
  const QImage box = TFormDriver::Grab(edit->EditControl());
  // Counts the pixels that are not background. The text is empty, so they come from the prompt; a
  // threshold is used because letter shapes differ between fonts.
  int grey = 0;
  for (int y = 0; y < box.height(); ++y)
    for (int x = 0; x < box.width(); ++x)
      if (FromQColor(box.pixelColor(x, y)) != clWhite) ++grey;
  EXPECT_GT(grey, 20) << "the prompt's text";
}

TEST_F(DateEdit, Snapshots) {
  TFormDriver::Show(form);
  TContactSheet sheet(QStringLiteral("vxControls"), QStringLiteral("vxXPDateEdit"),
                      {QStringLiteral("提示"), QStringLiteral("日期"), QStringLiteral("热点"), QStringLiteral("禁用"),
                       QStringLiteral("错误")});
  sheet.AddRow(QStringLiteral("日期框"), edit, [this](int state, bool leave) {
    // Puts back what the states change: the enabled flag, the error text and the hover.
    if (leave) {
      edit->SetEnabled(true);
      edit->EditControl()->SetHintText(QString());
      TFormDriver::MouseLeave(edit);
      return;
    }
    if (state == 0) edit->SetText(QString());
    // States 1 to 4 share the same date, so they differ in their look alone.
    if (state >= 1) edit->SetDate(EncodeDate(2024, 5, 1));
    if (state == 2) TFormDriver::MouseEnter(edit);
    if (state == 3) edit->SetEnabled(false);
    if (state == 4) edit->EditControl()->SetHintText(QStringLiteral("日期不正确"));
    TFormDriver::ProcessMessages();
  });
  sheet.Save();
}

TEST_F(DateEdit, TheBoxShowsItsErrorInAFollowingBalloonWhileFocused) {
  // Set before the box has the focus; the balloon is expected after the click into it and gone
  // after the click elsewhere.
  edit->EditControl()->SetHintText(QStringLiteral("请输入所得月份"));
  TFormDriver::Show(form);
  TFormDriver::Click(edit->EditControl());
  TControlMsgHint* balloon = edit->EditControl()->Balloon();
  ASSERT_NE(balloon, nullptr);
  EXPECT_TRUE(balloon->Follow());
  EXPECT_EQ(balloon->Text(), QStringLiteral("请输入所得月份"));
  const QImage field = TFormDriver::Grab(edit);
  // A point on the field's top edge, away from the corners.
  EXPECT_EQ(FromQColor(field.pixelColor(60, 0)), KelStateColors->ErrorBorder) << "the error border";
  TFormDriver::Click(other);
  EXPECT_EQ(edit->EditControl()->Balloon(), nullptr);
}

TEST_F(DateEdit, ADateGivenWinsOverATextTypedBeforeIt) {
  TFormDriver::Show(form);
  Type(QStringLiteral("2024.5.1"));
  // The typed text has not been read yet. If it were kept, reading the date afterwards would bring
  // back 1 May 2024.
  edit->SetDate(EncodeDate(2025, 3, 3));
  EXPECT_EQ(edit->GetText(), "2025.3.3");
  EXPECT_EQ(Day(edit->Date()), "2025-03-03");
}

TEST_F(DateEdit, TheOwnerDrawsCalendarCellsAndReadsTexts) {
  int drawn = 0;
  edit->OnDrawDateCaption = [&](TObject* sender, TCanvas*, const TRect&, TCalendarData&) {
    EXPECT_EQ(sender, edit);
    ++drawn;
  };
  // The result tells whether the handler knew the text; the date goes out through the reference.
  edit->OnStrToDate = [](const QString& text, TDateTime& date) {
    if (text != QStringLiteral("元旦")) return false;
    date = EncodeDate(2024, 1, 1);
    return true;
  };
  TFormDriver::Show(form);
  Type(QStringLiteral("元旦"));
  EXPECT_EQ(Day(edit->Date()), "2024-01-01");
  TFormDriver::Click(other);
  ClickButton();
  ASSERT_TRUE(edit->CalendarForm()->Shown());
  // Grabbing the grid makes it paint. The days view has 7 by 6 cells, so at least 42 calls are
  // due, and more if it was painted before.
  TFormDriver::Grab(edit->CalendarForm()->Grid());
  EXPECT_GE(drawn, 42);
}
