/*
 * Exercises a search field whose drop-down has its own edit and list: typed text filters the
 * candidates by their text or a key of initials, and a choice writes the text back to the field
 * and reports the object stored with it. The tests add candidates first, then call Open, which
 * shows the form, clicks the field and waits for the drop-down. Matches returns what the filter
 * found and Listed what the list shows; the two differ when a limit on the shown entries applies.
 * The work area can be overridden to test placement, and TearDown resets it.
 */
#include "CONTROLS/vxControls/f_IntelligentSearch.h"
#include "CONTROLS/vxControls/f_IntelligentSearchPop.h"

#include "Platform/TextCodec.h"
#include "Platform/UI/TestDriver/UITest.h"
#include "Platform/UI/WinUser.h"

namespace {

// Packs a number into an object pointer, so a test can tell which candidate came back. The result
// is compared and never dereferenced here.
TObject* Tagged(int i) { return reinterpret_cast<TObject*>(static_cast<intptr_t>(i)); }

class IntelligentSearchTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    form = NewForm(420, 400);
    form->SetColor(clWhite);
    search = new TIntelligentSearch(form);
    search->SetName(QStringLiteral("schPerson"));
    search->SetParent(form);
    search->SetBounds(20, 20, 220, 32);
    other = new TEdit(form);
    other->SetParent(form);
    other->SetBounds(260, 20, 100, 24);
    pop = search->DropDown();
  }
  void TearDown() override {
    // The override does not belong to the form, so it would outlast the test; an empty rectangle
    // takes it back.
    SetWorkAreaOverride(TRect());
    UITest::TearDown();
  }
  void AddNames() {
    const QStringList names = {QStringLiteral("重庆银行"), QStringLiteral("中国银行"), QStringLiteral("张三"),
                               QStringLiteral("癮君子"),   QStringLiteral("  "),       QStringLiteral("Brevik")};
    // Tags start at 1 because 0 would be a null pointer. The blank name uses up tag 5, so Brevik
    // has 6.
    for (int i = 0; i < names.size(); ++i) search->AddItem(names[i], Tagged(i + 1));
  }
  void Open() {
    TFormDriver::Show(form);
    TFormDriver::Click(search);
    ASSERT_TRUE(TFormDriver::WaitFor([&] { return pop->Visible(); }));
  }
  QStringList Matches() const { return pop->Matches()->ToStringList(); }
  QStringList Listed() const { return pop->lstListView->Items()->ToStringList(); }
  // The matches are read straight after SetText with no messages processed between, so the filter
  // has to run inside the text change.
  QStringList MatchesOf(const QString& typed) {
    pop->Edit->SetText(typed);
    return Matches();
  }

  TForm* form = nullptr;
  TIntelligentSearch* search = nullptr;
  TEdit* other = nullptr;
  Tfrm_IntelligentSearchPop* pop = nullptr;
};

}  // namespace

TEST_F(IntelligentSearchTest, TypedTextFindsCandidatesByTheirTextOrTheirInitials) {
  AddNames();
  EXPECT_EQ(pop->CandidateCount(), 5) << "a blank candidate is skipped";
  Open();
  EXPECT_EQ(TFormDriver::Focused(), pop->Edit);
  EXPECT_EQ(Listed().size(), 5) << "an empty text lists every candidate";

  // Real key presses are used here to show that they reach the edit; the table below sets the text
  // directly.
  TFormDriver::TypeText(QStringLiteral("zqyh"));
  EXPECT_EQ(Listed(), QStringList{QStringLiteral("重庆银行")});

  // In GBK the second byte of this character is 0x61, the code of "a". A search by bytes would
  // therefore find "a" in 癮君子, which the table below rules out.
  const QString addiction = DecodeText(QByteArray("\xB0\x61", 2), "GBK");
  struct TCase {
    QString Typed;
    QStringList Expected;
  };
  // The hit for "x,c" comes from the key, where the comma is matched like any other character.
  // Spaces around the typed text do not count: " yh " works as "yh", and spaces alone list every
  // candidate that is not blank.
  const TCase cases[] = {
      // Initials match anywhere in the key text, without regard to case.
      {QStringLiteral("QY"), {QStringLiteral("重庆银行")}},
      {QStringLiteral("x,c"), {QStringLiteral("重庆银行")}},
      {QStringLiteral(" yh "), {QStringLiteral("重庆银行"), QStringLiteral("中国银行")}},
      {QStringLiteral("银行"), {QStringLiteral("重庆银行"), QStringLiteral("中国银行")}},
      {QStringLiteral("bREV"), {QStringLiteral("Brevik")}},
      // Characters compare as characters: "a" meets no trail byte of a Chinese character.
      {QStringLiteral("a"), {}},
      {QStringLiteral("   "),
       {QStringLiteral("重庆银行"), QStringLiteral("中国银行"), QStringLiteral("张三"), QStringLiteral("癮君子"),
        QStringLiteral("Brevik")}},
  };
  EXPECT_EQ(addiction, QStringLiteral("癮"));
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Typed.toStdString());
    EXPECT_EQ(MatchesOf(c.Typed), c.Expected);
  }

  pop->Edit->SetText(QString());
  // The limit is set before the text changes, so the filter run by "yh" already works with it.
  search->SetShowMaxCount(0);
  pop->Edit->SetText(QStringLiteral("yh"));
  EXPECT_EQ(Matches().size(), 2);
  EXPECT_TRUE(Listed().isEmpty()) << "ShowMaxCount 0 lists nothing";
}

TEST_F(IntelligentSearchTest, OnlyTheFirst999CandidatesHaveKeysAndEachKeepsItsOwn) {
  for (int i = 1; i <= 1200; ++i) search->AddItem(QStringLiteral("候选%1").arg(i), Tagged(i));
  search->AddItemEx(QStringLiteral("特别户"), QStringLiteral("tbh"), Tagged(5000));
  // Indexes count from 0, so 998 is the 999th candidate, and digits enter the key unchanged. Index
  // 999 is the first without a key. The limit does not touch a key passed to AddItemEx, as index
  // 1200 shows.
  EXPECT_EQ(pop->CandidateKey(998), QStringLiteral("hx999"));
  EXPECT_EQ(pop->CandidateKey(999), QString());
  EXPECT_EQ(pop->CandidateKey(1200), QStringLiteral("tbh"));
  Open();
  EXPECT_EQ(MatchesOf(QStringLiteral("hx999")), QStringList{QStringLiteral("候选999")});
  EXPECT_TRUE(MatchesOf(QStringLiteral("hx1000")).isEmpty());
  // Without a key, candidate 1000 can still be found by its text.
  EXPECT_EQ(MatchesOf(QStringLiteral("候选1000")), QStringList{QStringLiteral("候选1000")});
  EXPECT_EQ(MatchesOf(QStringLiteral("tbh")), QStringList{QStringLiteral("特别户")});
  EXPECT_EQ(pop->Matches()->Objects(0), Tagged(5000));
}

TEST_F(IntelligentSearchTest, ArrowKeysMoveThroughTheListAndEnterChooses) {
  AddNames();
  QList<void*> chosen;
  search->OnCompleteSelect = [&](TObject* sender, void* object) {
    EXPECT_EQ(sender, search);
    chosen.append(object);
  };
  Open();
  pop->Edit->SetText(QStringLiteral("yh"));
  TFormDriver::KeyPress(VK_RETURN);
  EXPECT_TRUE(pop->Visible()) << "Enter without a selection keeps the drop-down open";
  EXPECT_TRUE(chosen.isEmpty());

  // The first press only hands the focus to the list and selects nothing. The next three give 0, 1
  // and again 1, since "yh" leaves two entries.
  TFormDriver::KeyPress(VK_DOWN);
  EXPECT_EQ(TFormDriver::Focused(), pop->lstListView);
  EXPECT_EQ(pop->lstListView->ItemIndex(), -1);
  TFormDriver::KeyPress(VK_DOWN);
  TFormDriver::KeyPress(VK_DOWN);
  TFormDriver::KeyPress(VK_DOWN);
  EXPECT_EQ(pop->lstListView->ItemIndex(), 1) << "the last entry stays selected";
  EXPECT_EQ(pop->Edit->GetText(), QStringLiteral("中国银行"));
  EXPECT_EQ(Listed().size(), 2) << "copying the entry into the edit does not filter again";
  TFormDriver::KeyPress(VK_UP);
  EXPECT_EQ(pop->Edit->GetText(), QStringLiteral("重庆银行"));
  TFormDriver::KeyPress(VK_RETURN);
  EXPECT_FALSE(pop->Visible());
  // The desktop gives the field's form the activation back (the offscreen one only when told).
  TFormDriver::Show(form);
  EXPECT_FALSE(pop->Visible()) << "the activation coming back opens nothing";
  EXPECT_EQ(search->GetText(), QStringLiteral("重庆银行"));
  ASSERT_EQ(chosen.size(), 1);
  // The object is the one added with the chosen text, tag 1 for the first name.
  EXPECT_EQ(chosen[0], Tagged(1));

  // A click on an entry chooses it; Escape only closes.
  TFormDriver::Click(search);
  ASSERT_TRUE(TFormDriver::WaitFor([&] { return pop->Visible(); }));
  pop->Edit->SetText(QStringLiteral("zs"));
  // The point falls on the top entry, which is 张三 for "zs".
  TFormDriver::ClickAt(pop->lstListView, {10, 8});
  EXPECT_EQ(search->GetText(), QStringLiteral("张三"));
  EXPECT_EQ(chosen.size(), 2);
  EXPECT_FALSE(pop->Visible());
  TFormDriver::Click(search);
  ASSERT_TRUE(TFormDriver::WaitFor([&] { return pop->Visible(); }));
  // On reopening, the edit starts with the text the field holds.
  EXPECT_EQ(pop->Edit->GetText(), QStringLiteral("张三"));
  TFormDriver::KeyPress(VK_ESCAPE);
  EXPECT_FALSE(pop->Visible());
  EXPECT_EQ(chosen.size(), 2);
}

TEST_F(IntelligentSearchTest, ComposedTextFiltersTheList) {
  AddNames();
  Open();
  // Text from an input method arrives as a composition, not as key presses. What filters the list
  // is the committed 重庆, not the letters typed for it.
  TFormDriver::ComposeText(QStringLiteral("chongqing"), QStringLiteral("重庆"));
  EXPECT_EQ(pop->Edit->GetText(), QStringLiteral("重庆"));
  EXPECT_EQ(Listed(), QStringList{QStringLiteral("重庆银行")});
}

TEST_F(IntelligentSearchTest, NearTheBottomItOpensUpwardsOnlyWithMoreRoomAbove) {
  search->SetTop(300);
  TFormDriver::Show(form);
  const TPoint p = search->ClientToScreen({0, 0});
  // Kept because the first placement cuts the height to 192; the second case needs the full height
  // back.
  const int height = pop->Height();
  // Room below (160) is more than above (100): it stays below and is cut at the bottom.
  SetWorkAreaOverride(Rect(0, p.Y - 100, 1000, p.Y + 32 + 160));
  pop->PlaceDropDown();
  // Opening downwards, the drop-down covers the field, so the field's own 32 count towards its
  // height along with the 160 below.
  EXPECT_EQ(pop->Top(), p.Y);
  EXPECT_EQ(pop->Height(), 32 + 160);
  // More room above: it opens upwards, its bottom at the field's top.
  pop->SetHeight(height);
  SetWorkAreaOverride(Rect(0, p.Y - 300, 1000, p.Y + 32 + 100));
  pop->PlaceDropDown();
  EXPECT_EQ(pop->Top(), p.Y - height);
  EXPECT_EQ(pop->Left(), p.X);
  EXPECT_EQ(pop->Width(), search->Width());
  // Past the right edge it moves left.
  SetWorkAreaOverride(Rect(0, 0, p.X + 200, 2000));
  // The field is 220 wide but the area ends 200 past its left edge, so the drop-down has to move
  // left by 20.
  pop->PlaceDropDown();
  EXPECT_EQ(pop->Left() + pop->Width(), p.X + 200);
}

TEST_F(IntelligentSearchTest, AnErrorTextShowsItsBalloonWhenTheDropDownOpens) {
  AddNames();
  search->SetDefaultText(QStringLiteral("请输入姓名或拼音首字母"));
  search->SetCustomedHintText(QStringLiteral("请选择扣缴义务人"));
  // The error border shows as soon as the text is set, before the drop-down opens.
  EXPECT_EQ(search->GetBorderColor(), static_cast<TColor>(0x4155FC));
  Open();
  // The pointer is tested first because the balloon may not exist yet while this waits.
  ASSERT_TRUE(TFormDriver::WaitFor([&] { return pop->Balloon() && IsWindowVisible(pop->Balloon()->Handle()); }));
  EXPECT_EQ(pop->Balloon()->Text(), QStringLiteral("请选择扣缴义务人"));
  pop->Edit->SetText(QStringLiteral("yh"));
  pop->lstListView->SetItemIndex(1);
  TFormDriver::SavePng(TFormDriver::Grab(pop), QStringLiteral("intelligent-search.png"));
  TFormDriver::KeyPress(VK_ESCAPE);
  EXPECT_EQ(pop->Balloon(), nullptr) << "closing releases the balloon";
  search->SetCustomedHintText(QString());
  EXPECT_EQ(search->GetBorderColor(), search->BorderColor());
  TFormDriver::SavePng(TFormDriver::Grab(form), QStringLiteral("intelligent-search-field.png"));
}
