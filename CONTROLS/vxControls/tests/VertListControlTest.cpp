// The vertical list selector over a small three-level hierarchy, clicked as
// a user would.

#include "CONTROLS/vxControls/KelPublic.h"
#include "CONTROLS/vxControls/f_VertListControl.h"
#include "CONTROLS/vxControls/f_frmVertListControl.h"

#include "Platform/UI/TestDriver/UITest.h"

#include <QMap>

namespace {

// Level one: "b", "A", "c"; under A two names, one without children; under
// c twelve, to scroll; one name too long for its row.
const QMap<QString, QStringList> kChildren = {
    {"", {"b", "A", "c"}},
    {"A", {"leaf", "branch"}},
    {"A/branch", {"x", "y"}},
    {"A/leaf", {}},
    {"b", {"一个很长很长很长很长的名称在这里"}},
    {"c", {"c00", "c01", "c02", "c03", "c04", "c05", "c06", "c07", "c08", "c09", "c10", "c11"}},
};

// Builds the text an event hands back, one name per line. A key that is listed empty ("A/leaf")
// and one that isn't listed at all ("c/c10") both give an empty string, which is how a level says
// that nothing lies below it.
QString Lines(const QString& key) { return kChildren.value(key).join(u'\n'); }

class VertList : public UITest {
 protected:
  // No events are assigned here, because some tests need a selector without them or with their
  // own. The others call AssignEvents before the first click.
  void SetUp() override {
    UITest::SetUp();
    form = NewForm(400, 300);
    form->SetColor(clWhite);
    list = new TVertListControl(form);
    list->SetParent(form);
    list->SetBounds(20, 20, 200, 32);
  }
  // The events of a three-level fixture: blank, one and two.
  void AssignEvents() {
    list->OnBlankClick = [](TObject*, QString& l) { l = Lines(""); };
    list->OnListClick1 = [this](TObject*, const QString& n1, QString& l) {
      asked << n1;
      l = Lines(n1);
    };
    // The two names make one key: "A" and "branch" give "A/branch", hence x and y. OnListClick3
    // stays unassigned, so the hierarchy is three levels deep.
    list->OnListClick2 = [](TObject*, const QString& n1, const QString& n2, QString& l) { l = Lines(n1 + "/" + n2); };
  }
  TFrmVertListControl* DropDown() const { return list->DropDownForm(); }
  // Columns count from 1. The row is found by its name because the drop-down sorts the names, so a
  // position in kChildren says nothing about a row's index. Gives null when no row has the name.
  TMyPanel* Row(int column, const QString& name) const {
    for (TMyPanel* r : DropDown()->Rows(column))
      if (r->ItemName() == name) return r;
    return nullptr;
  }
  // A missing row fails the test, but ASSERT_NE leaves only this helper: the calling test still
  // runs its next statement.
  void ClickRow(int column, const QString& name) {
    TMyPanel* r = Row(column, name);
    ASSERT_NE(r, nullptr) << name.toStdString();
    TFormDriver::Click(r);
  }
  void ClickField() { TFormDriver::ClickAt(list, {20, 16}); }
  TForm* form = nullptr;
  TVertListControl* list = nullptr;
  QStringList asked;
};

}  // namespace

TEST_F(VertList, ANewSelector) {
  EXPECT_EQ(list->ItemHeight(), 26);
  EXPECT_EQ(list->BorderColor(), 0xE8E4E3u);
  EXPECT_EQ(list->CustomedHintType(), htErr);
  EXPECT_TRUE(list->TabStop());
  // SetUp has already given list its own bounds, so the size a selector starts with can only be
  // read from one that nobody has resized.
  TVertListControl fresh(nullptr);
  EXPECT_EQ(fresh.Width(), 120);
  EXPECT_EQ(fresh.Height(), 32);
}

TEST_F(VertList, WithoutTheFirstLevelsEventAClickOpensNothing) {
  TFormDriver::Show(form);
  ClickField();
  // The drop-down form can be asked even when it has never opened, so no null check comes first.
  EXPECT_FALSE(DropDown()->Shown());
}

TEST_F(VertList, NamesShowSortedWithoutRegardToCase) {
  AssignEvents();
  TFormDriver::Show(form);
  ClickField();
  ASSERT_TRUE(DropDown()->Shown());
  // The event gave b, A, c. Row indexes follow the sorted order, so row 1 below is b, one item
  // height of 26 down.
  EXPECT_EQ(DropDown()->Names(1), QStringList({"A", "b", "c"}));
  EXPECT_EQ(DropDown()->Rows(1).size(), 3);
  EXPECT_EQ(DropDown()->Rows(1)[1]->Top(), 26);
  // The drop-down is a form with screen coordinates, so the field's corner is converted before
  // comparing. It opens two pixels below the field, with the left edges in line.
  const TPoint below = list->ClientToScreen({0, list->Height() + 2});
  EXPECT_EQ(DropDown()->Left(), below.X);
  EXPECT_EQ(DropDown()->Top(), below.Y);
  // One column is 150 wide, plus 4 for the frame; two columns make 2 * 150 + 4 = 304. The height
  // is that of six rows plus the same 4, even though only three names are listed.
  EXPECT_EQ(DropDown()->Width(), 154);
  EXPECT_EQ(DropDown()->Height(), 6 * 26 + 4);
}

TEST_F(VertList, AChoiceEndsWhereTheNextLevelIsEmptyAndTheGlyphClearsIt) {
  AssignEvents();
  TFormDriver::Show(form);
  ClickField();
  ClickRow(1, "A");
  ASSERT_TRUE(DropDown()->ColumnBox(2)->Visible());
  EXPECT_EQ(DropDown()->Width(), 304);
  // The event for A and leaf returns no names, so the choice ends at level two: the drop-down
  // closes and the third name stays empty.
  ClickRow(2, "leaf");
  EXPECT_FALSE(DropDown()->Shown());
  EXPECT_EQ(list->ListName1(), "A");
  EXPECT_EQ(list->ListName2(), "leaf");
  EXPECT_EQ(list->ListName3(), "");
  EXPECT_EQ(list->ShownText(), "A/leaf");

  // Opened again, the choice is complete: the glyph shows, and a click on it clears all names.
  ClickField();
  ASSERT_TRUE(DropDown()->Shown());
  // Asked only now that the field is open again, since HasSelection is false while the selector is
  // not active, whatever names it holds.
  EXPECT_TRUE(list->HasSelection());
  EXPECT_EQ(DropDown()->SelectedIndex(1), 0);
  EXPECT_EQ(DropDown()->SelectedIndex(2), 1) << "leaf, after branch";
  const TRect glyph = list->GlyphRect();
  TFormDriver::ClickAt(list, {glyph.Left + 6, glyph.Top + 6});
  EXPECT_FALSE(DropDown()->Shown());
  // Runs to level four, one past the deepest level of this fixture, so that a name left over at an
  // unused level would show up too.
  for (int level = 1; level <= 4; ++level) EXPECT_EQ(list->ListName(level), "") << level;
}

TEST_F(VertList, ClickingTheSelectedRowAgainKeepsTheNextColumn) {
  AssignEvents();
  TFormDriver::Show(form);
  ClickField();
  ClickRow(1, "A");
  const QList<TMyPanel*> rows = DropDown()->Rows(2);
  ClickRow(1, "A");
  // The lists hold pointers, so equality means the very same row objects: the second click on A
  // did not build column two again. A comparison of names would pass even after a rebuild.
  EXPECT_EQ(DropDown()->Rows(2), rows);
  EXPECT_EQ(Row(1, "A")->TextColor(), 0xBD9981u);
  ClickRow(1, "c");
  // Choosing another row takes the selected colour off the former one and fills column two with
  // the twelve names of c instead of the two of A.
  EXPECT_EQ(Row(1, "A")->TextColor(), clBlack);
  EXPECT_EQ(DropDown()->Names(2).size(), 12);
}

TEST_F(VertList, ALongColumnScrollsByTheWheelAndReopensOnItsChoice) {
  AssignEvents();
  TFormDriver::Show(form);
  ClickField();
  ClickRow(1, "c");
  TFennickScrollBar* bar = DropDown()->ScrollBar(2);
  // Twelve rows need 312 pixels and six rows, 156 pixels, are in view, so column two gets a bar.
  // The three rows of column one fit without one.
  ASSERT_TRUE(bar->Visible());
  EXPECT_FALSE(DropDown()->ScrollBar(1)->Visible());
  // One wheel notch is 120, and a negative value scrolls down. A notch moves the rows by 6 pixels,
  // so c00 ends at -6. The five notches up would be 30 pixels, more than the 6 available, and stop
  // at 0.
  TFormDriver::MouseWheel(Row(2, "c01"), {20, 10}, -120);
  EXPECT_EQ(bar->Position(), 6);
  EXPECT_EQ(Row(2, "c00")->Top(), -6);
  TFormDriver::MouseWheel(Row(2, "c01"), {20, 10}, 120 * 5);
  EXPECT_EQ(bar->Position(), 0) << "held at the top";
  // The third row starts at 52; with the bar at 40 it stands at 12.
  bar->SetPosition(40);
  EXPECT_EQ(Row(2, "c02")->Top(), 2 * 26 - 40) << "the bar moves the rows";
  // c10 ends the choice (nothing under it); reopening scrolls it to the sixth row.
  bar->SetPosition(130);
  ClickRow(2, "c10");
  ASSERT_EQ(list->ShownText(), "c/c10");
  ClickField();
  ASSERT_TRUE(DropDown()->Shown());
  // c10 is the eleventh row and ends at 11 * 26 = 286. Less the 156 pixels in view that is 130,
  // which puts the row's lower edge at the bottom of the column.
  EXPECT_EQ(DropDown()->ScrollBar(2)->Position(), 130);
  EXPECT_EQ(Row(2, "c10")->Top(), 5 * 26);
}

TEST_F(VertList, ALongNameShowsItsBalloonForASecond) {
  AssignEvents();
  TFormDriver::Show(form);
  ClickField();
  ClickRow(1, "b");
  // value(0) gives null for an empty column, where an index would be out of range, so the
  // assertion below can report it.
  TMyPanel* row = DropDown()->Rows(2).value(0);
  ASSERT_NE(row, nullptr);
  TFormDriver::MouseEnter(row);
  // A condition that is never true turns WaitFor into a plain delay, here 300 ms, well short of
  // the half second after which the balloon comes.
  TFormDriver::WaitFor([] { return false; }, 300);
  EXPECT_EQ(row->Balloon(), nullptr) << "not before half a second";
  ASSERT_TRUE(TFormDriver::WaitFor([&] { return row->Balloon() != nullptr; }, 1000));
  EXPECT_EQ(row->Balloon()->Text(), row->ItemName());
  TFormDriver::WaitFor([] { return false; }, 700);
  EXPECT_NE(row->Balloon(), nullptr) << "still shown within the second";
  EXPECT_TRUE(TFormDriver::WaitFor([&] { return row->Balloon() == nullptr; }, 1000));
  TFormDriver::MouseEnter(Row(1, "A"));
  // 700 ms is past the half second, so a balloon for the short name would have appeared by now.
  TFormDriver::WaitFor([] { return false; }, 700);
  EXPECT_EQ(Row(1, "A")->Balloon(), nullptr) << "a short name has none";
}

TEST_F(VertList, HasSelectionFollowsTheAssignedLevels) {
  const auto names = [](QString l) { return [l](TObject*, const QString&, QString& out) { out = l; }; };
  // The assigned events, counted from the first without a gap, set the depth; within it the names
  // must start at level one and leave no gap, but may stop early. So A, nothing, y fails with
  // three levels, yet passes with one, where only A is looked at.
  struct {
    const char* rule;
    bool blank, one, two, three;
    QStringList chosen;
    bool want;
  } cases[] = {
      {"no first-level event", false, false, false, false, {"A"}, false},
      {"one level, one name", true, false, false, false, {"A"}, true},
      {"one level, no name", true, false, false, false, {}, false},
      {"two levels, one name", true, true, false, false, {"A"}, true},
      {"two levels, a gap", true, true, false, false, {"", "x"}, false},
      {"three levels, two names", true, true, true, false, {"A", "x"}, true},
      {"three levels, a name after a gap", true, true, true, false, {"A", "", "y"}, false},
      {"four levels, all names", true, true, true, true, {"A", "x", "y", "z"}, true},
      {"a gap in the events", true, false, true, false, {"A"}, false},
      {"names past the depth are not looked at", true, false, false, false, {"A", "", "y"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    TVertListControl control(nullptr);
    if (c.blank) control.OnBlankClick = [](TObject*, QString& l) { l = "A"; };
    if (c.one) control.OnListClick1 = names("x");
    // An empty handler is enough, since only its being assigned matters here; nothing is clicked.
    if (c.two) control.OnListClick2 = [](TObject*, const QString&, const QString&, QString&) {};
    if (c.three) control.OnListClick3 = [](TObject*, const QString&, const QString&, const QString&, QString&) {};
    // Levels count from 1 and the list from 0. Levels the case doesn't mention keep the empty name
    // of a new control.
    for (int level = 1; level <= c.chosen.size(); ++level) control.SetListName(level, c.chosen[level - 1]);
    control.SetActive(true);
    EXPECT_EQ(control.HasSelection(), c.want);
    control.SetActive(false);
    EXPECT_FALSE(control.HasSelection()) << "only while active";
  }
}

TEST_F(VertList, FreeingTheFieldWithItsDropDownOpenIsSafe) {
  AssignEvents();
  TFormDriver::Show(form);
  ClickField();
  ASSERT_TRUE(DropDown()->Shown());
  // From here on list dangles, and so does DropDown(), which goes through it; neither may be used
  // again. Showing a second form then moves the activation away, the very event that would
  // otherwise close the drop-down. The test passes by getting to its end.
  FreeObject(list);
  TFormDriver::ProcessMessages();
  TForm* other = NewForm(100, 100);
  TFormDriver::Show(other);
  TFormDriver::ProcessMessages();
}

TEST_F(VertList, Snapshot) {
  // These handlers ignore the names they are given, so every choice has the same children. The
  // eight names of the third level exceed the six rows in view, which puts a scrolled column into
  // the picture. Nothing is compared; the test only writes two images.
  list->OnBlankClick = [](TObject*, QString& l) { l = "工资薪金\n劳务报酬\n稿酬所得\n特许权使用费"; };
  list->OnListClick1 = [](TObject*, const QString&, QString& l) { l = "正常工资\n全年一次性奖金\n解除劳动合同"; };
  list->OnListClick2 = [](TObject*, const QString&, const QString&, QString& l) {
    l = "一月\n二月\n三月\n四月\n五月\n六月\n七月\n八月";
  };
  list->SetDefaultText(QStringLiteral("请选择所得项目"));
  TFormDriver::Show(form);
  ClickField();
  ClickRow(1, QStringLiteral("工资薪金"));
  ClickRow(2, QStringLiteral("正常工资"));
  TFormDriver::MouseMove(Row(3, QStringLiteral("三月")), {20, 10});
  TFormDriver::ProcessMessages();
  TFormDriver::SavePng(DropDown(), QStringLiteral("vert-list.png"));
  TFormDriver::SavePng(list, QStringLiteral("vert-list-field.png"));
}

TEST_F(VertList, LosingActivationClosesTheDropDownAndTheFieldsErrorShowsOnFocus) {
  AssignEvents();
  // No hint type is set, because a new selector already has htErr; with a text present, taking the
  // focus is enough to show the error.
  list->SetCustomedHintText(QStringLiteral("请选择所得项目"));
  TFormDriver::Show(form);
  list->SetFocus();
  ASSERT_NE(list->Balloon(), nullptr);
  EXPECT_EQ(list->Balloon()->Text(), QStringLiteral("请选择所得项目"));
  EXPECT_TRUE(list->Balloon()->Follow());
  // Row 0 of the grabbed image is the top edge of the field, so this pixel lies on its border.
  EXPECT_EQ(FromQColor(TFormDriver::Grab(list).pixelColor(60, 0)), KelStateColors->ErrorBorder);
  ClickField();
  ASSERT_TRUE(DropDown()->Shown());
  EXPECT_TRUE(list->Active());
  TForm* other = NewForm(100, 100);
  other->SetLeft(300);
  TFormDriver::Show(other);
  // Waited for, since the loss of activation reaches the selector through messages. Closing the
  // drop-down also ends the active state and removes the balloon.
  EXPECT_TRUE(TFormDriver::WaitFor([&] { return !DropDown()->Shown(); }));
  EXPECT_FALSE(list->Active());
  EXPECT_EQ(list->Balloon(), nullptr);
}
