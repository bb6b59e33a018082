// The column settings dialog through the real column-set service of the
// application managers and the host's user configuration: the image clicks,
// the header boxes, moving, OK, reset and cancel with their messages, and
// the grid rebuilt from the applied columns.

#include "CONTROLS/Grid/f_FrmColumnSet.h"
#include "CONTROLS/Grid/f_VSTPublic.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Host/Services/RecordingUIService.h"
#include "Host/Services/tests/HostTestSupport.h"

#include "Platform/UI/TestDriver/ContactSheet.h"
#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/Timer.h"
#include "Platform/UI/UIApplication.h"

#include <functional>
#include <memory>

namespace {

// Runs the column settings dialog for real and checks what it shows, asks, saves and applies.
// Columns() turns the kColumns table into a fresh column list, and Execute opens the dialog on it
// while a timer starts the test's script inside the dialog's own message loop. The script clicks
// like a user and reads the items back through Row and Item. Messages go to the shared recorder,
// so an answer has to be queued before the click that asks for it, and Shown() empties the record
// for the next check.
struct TColumn {
  const char16_t* caption;
  const char* field;
  int kind;  // 1 text, 2 and 3 amounts (summable)
  // Rows of the table are filled by position, so a row that sets visible, like 备注, has to spell
  // out fixed and required before it.
  bool fixed = false;
  bool required = false;
  bool visible = true;
};

// clang-format off
const TColumn kColumns[] = {
    {u"工号", "GH", 1, true},
    {u"姓名", "XM", 1, false, true},
    {u"证照号码", "ZZHM", 1},
    {u"收入额", "SRE", 2},
    {u"免税收入", "MSSD", 2},
    {u"应纳税额", "YNSE", 3},
    {u"备注", "BZ", 1, false, false, false},
};
// clang-format on
enum { kGH, kXM, kZZHM, kSRE, kMSSD, kYNSE, kBZ };

class ColumnSetFormTest : public HostTest {
 protected:
  void SetUp() override {
    TFormDriver::EnsureApplication();
    HostTest::SetUp();
    // A failure here ends SetUp and gtest skips the test body, but TearDown still runs, so it has
    // to cope with a null recorder.
    ASSERT_TRUE(host.LoadDeliverable(QStringLiteral("Dunmere"))) << host.LastError().toStdString();
    GlobalVars()->GetCurrentKjywr()->SetKJYWRID(12);
    recorder = GetUIService().As<IUIRecorder>();
    ASSERT_TRUE(recorder);
  }
  // Components go first, then the messages they left behind, then the recorder, so that no
  // reference to the UI service is held when the host shuts down.
  void TearDown() override {
    UIApplication().DestroyComponents();
    TFormDriver::ProcessMessages();
    recorder = nullptr;
    HostTest::TearDown();
  }
  // Each call builds new objects, so changes the dialog makes to one list can't leak into another.
  // With summable false, every column gets data type 1 and none is left to sum.
  static IntfPtr<IColumnInfos> Columns(bool summable = true) {
    IntfPtr<IColumnInfos> list;
    NewColumnInfos(list);
    IntfPtr<IServiceFactory> factory;
    GetServiceFactory(factory);
    for (const TColumn& c : kColumns) {
      void* made = nullptr;
      // The object comes back as a void pointer, so the cast below is right only while it names
      // the same interface as the IID passed here.
      EXPECT_TRUE(factory->CreateObject(GUIDToString(kColumnInfoClass), IColumnInfo::IID, &made));
      const auto column = IntfPtr<IColumnInfo>::Attach(static_cast<IColumnInfo*>(made));
      column->SetFieldName(QString::fromLatin1(c.field));
      column->SetCaption(QString::fromUtf16(c.caption));
      column->SetDataType(summable ? c.kind : 1);
      column->SetWidth(100);
      column->SetFlag(TColumnFlag::Visible, c.visible);
      column->SetFlag(TColumnFlag::Fixed, c.fixed);
      column->SetFlag(TColumnFlag::Required, c.required);
      list->Add(column.get());
    }
    return list;
  }
  // Execute over the columns, the script run once the dialog shows.
  bool Execute(IntfPtr<IColumnInfos>& columns, const std::function<void(Tfrm_ColumnSet*)>& script,
               bool showSum = true) {
    // The dialog's Execute returns after the dialog has closed, so the script can't simply follow
    // the call. The timer fires while the dialog runs, finds it by type among the open forms, and
    // tries again 50 ms later if it isn't visible yet.
    TTimer timer(nullptr);
    timer.SetInterval(50);
    timer.OnTimer = [&](TObject*) {
      Tfrm_ColumnSet* d = nullptr;
      for (int i = 0; i < Screen().FormCount() && !d; ++i) d = dynamic_cast<Tfrm_ColumnSet*>(Screen().Forms(i));
      if (!d || !d->Visible()) return;
      // Stopped before the script runs, or a tick during the script's own message processing would
      // start it a second time.
      timer.SetEnabled(false);
      script(d);
    };
    timer.SetEnabled(true);
    // The temporary third list lives until the call returns. The grid name is the same for every
    // run, which is how a second run in one test meets the set saved by the first.
    return Tfrm_ColumnSet::Execute(columns, QStringLiteral("TestGrid"), Columns().get(), showSum);
  }
  // Gives the item's current row, which differs from its enum value once rows have moved: after
  // 应纳税额 moves up, kYNSE is still 5 but its row is 4. An item that isn't in the set gives -1.
  static int Row(Tfrm_ColumnSet* d, int column) {
    const QString field = QString::fromLatin1(kColumns[column].field);
    for (int i = 0; i < d->Items()->GetCount(); ++i)
      if (d->Items()->GetColumnSetItem(i)->GetFieldName() == field) return i;
    return -1;
  }
  static IntfPtr<IColumnSetItem> Item(Tfrm_ColumnSet* d, int column) {
    return d->Items()->GetColumnSetItem(Row(d, column));
  }
  // Clicks the middle of an image: column 2 toggles whether the item shows, column 3 whether it is
  // summed.
  static void ClickImage(Tfrm_ColumnSet* d, int column, int imageColumn) {
    const TRect r = d->ImageRect(Row(d, column), imageColumn);
    TFormDriver::ClickAt(d->VSTColumnSet, {r.Left + r.Width() / 2, r.Top + r.Height() / 2});
  }
  // Clicks column 1 at the left edge of its image rectangle, which selects the row without
  // toggling anything.
  static void SelectRow(Tfrm_ColumnSet* d, int column) {
    const TRect r = d->ImageRect(Row(d, column), 1);
    TFormDriver::ClickAt(d->VSTColumnSet, {r.Left, r.Top + r.Height() / 2});
  }
  // Drops the first two '|' parts of each recorded line and keeps the rest, so "a|b|x|y" gives
  // "x|y". Clearing the record means the next call reports only newer messages.
  QStringList Shown() {
    QStringList texts;
    for (const QString& line : recorder->Shown()) texts << line.section(u'|', 2);
    recorder->ClearShown();
    return texts;
  }
  static QStringList Fields(Tfrm_ColumnSet* d) {
    QStringList fields;
    for (int i = 0; i < d->Items()->GetCount(); ++i) fields << d->Items()->GetColumnSetItem(i)->GetFieldName();
    return fields;
  }

  IntfPtr<IUIRecorder> recorder;
};

}  // namespace

TEST_F(ColumnSetFormTest, FixedAndRequiredItemsKeepTheirPlaceAndShow) {
  IntfPtr<IColumnInfos> columns = Columns();
  EXPECT_FALSE(Execute(columns, [&](Tfrm_ColumnSet* d) {
    EXPECT_TRUE(d->SumColumnShown());
    EXPECT_TRUE(d->chkSFXS->Visible());
    EXPECT_FALSE(d->chkSFXS->Checked());  // 备注 is hidden
    // The fixed item: not hidden, not summed, not moved, and no neighbour moves across it.
    ClickImage(d, kGH, 2);
    EXPECT_TRUE(Item(d, kGH)->GetIsVisible());
    // The sum setting has three states: -1 can't be summed, 0 is off, 1 is on.
    EXPECT_EQ(Item(d, kGH)->GetIsSum(), -1);
    SelectRow(d, kGH);
    TFormDriver::Click(d->BtnDown);
    SelectRow(d, kXM);
    // 姓名 may move itself, but the row above it is the fixed one, so the swap is refused.
    TFormDriver::Click(d->BtnUP);
    EXPECT_EQ(Row(d, kGH), 0);
    EXPECT_EQ(Row(d, kXM), 1);
    // The required item that shows: neither its image nor the show-all box hides it.
    ClickImage(d, kXM, 2);
    EXPECT_TRUE(Item(d, kXM)->GetIsVisible());
    TFormDriver::Click(d->chkSFXS);
    EXPECT_TRUE(d->chkSFXS->Checked());
    EXPECT_TRUE(Item(d, kBZ)->GetIsVisible());
    TFormDriver::Click(d->chkSFXS);
    EXPECT_TRUE(Item(d, kXM)->GetIsVisible());
    // Unchecking the box hides what may be hidden, so 证照号码 goes while the required 姓名 stays.
    EXPECT_FALSE(Item(d, kZZHM)->GetIsVisible());
    // Hidden items are not summed, and cannot be.
    EXPECT_EQ(Item(d, kSRE)->GetIsSum(), 0);
    ClickImage(d, kSRE, 3);
    EXPECT_EQ(Item(d, kSRE)->GetIsSum(), 0);
    EXPECT_TRUE(d->Modified());
    // Cancelling a change asks; no keeps what was saved.
    recorder->QueueAnswer(QStringLiteral("0"));
    // The click raises the question, so the answer must already be waiting in the recorder.
    TFormDriver::Click(d->CancelButton());
  }));
  // One message in all: the refused clicks above were silent.
  EXPECT_EQ(Shown(), QStringList{QStringLiteral("是否保存当前修改？")});
  IntfPtr<IColumnInfos> again = Columns();
  Execute(again, [&](Tfrm_ColumnSet* d) {
    EXPECT_TRUE(Item(d, kZZHM)->GetIsVisible());
    TFormDriver::Click(d->CancelButton());
  });
  EXPECT_EQ(Shown(), QStringList());
}

TEST_F(ColumnSetFormTest, HidingASummedItemClearsItsSumAndTheSumBoxFollows) {
  IntfPtr<IColumnInfos> columns = Columns();
  Execute(columns, [&](Tfrm_ColumnSet* d) {
    EXPECT_EQ(Item(d, kSRE)->GetIsSum(), 1);
    EXPECT_TRUE(d->chkSFHJ->Checked());
    // Three items start summed. Clearing 免税收入 unchecks the box; hiding it takes it out of the
    // count, and the two left are both summed, so the box checks itself again.
    ClickImage(d, kMSSD, 3);
    EXPECT_EQ(Item(d, kMSSD)->GetIsSum(), 0);
    EXPECT_FALSE(d->chkSFHJ->Checked());
    ClickImage(d, kMSSD, 2);
    EXPECT_FALSE(Item(d, kMSSD)->GetIsVisible());
    EXPECT_TRUE(d->chkSFHJ->Checked());  // every visible summable item is summed again
    ClickImage(d, kSRE, 2);
    EXPECT_EQ(Item(d, kSRE)->GetIsSum(), 0);
    // The box is checked at this point, so this click clears the sums and the next one sets them
    // again.
    TFormDriver::Click(d->chkSFHJ);
    EXPECT_EQ(Item(d, kYNSE)->GetIsSum(), 0);
    EXPECT_EQ(Item(d, kSRE)->GetIsSum(), 0);
    TFormDriver::Click(d->chkSFHJ);
    EXPECT_EQ(Item(d, kYNSE)->GetIsSum(), 1);
    EXPECT_EQ(Item(d, kSRE)->GetIsSum(), 0);  // hidden
    recorder->QueueAnswer(QStringLiteral("0"));
    TFormDriver::Click(d->CancelButton());
  });
}

TEST_F(ColumnSetFormTest, TheSumColumnNeedsTheFlagAndASummableItem) {
  struct TCase {
    bool showSum;
    bool summable;
    bool shown;
  };
  for (const TCase& c : {TCase{true, true, true}, TCase{false, true, false}, TCase{true, false, false}}) {
    SCOPED_TRACE(testing::Message() << c.showSum << c.summable);
    // Filled through LoadColumns without being shown, so Visible() below reads the box's own
    // setting.
    auto* d = CreateForm<Tfrm_ColumnSet>(nullptr);
    IntfPtr<IColumnInfos> columns = Columns(c.summable);
    d->LoadColumns(columns, QStringLiteral("TestGrid"), Columns().get(), c.showSum);
    EXPECT_EQ(d->SumColumnShown(), c.shown);
    EXPECT_EQ(d->chkSFHJ->Visible(), c.shown);
    FreeObject(d);
  }
}

TEST_F(ColumnSetFormTest, MovingNeedsASelectedRow) {
  IntfPtr<IColumnInfos> columns = Columns();
  EXPECT_FALSE(Execute(columns, [&](Tfrm_ColumnSet* d) {
    TFormDriver::Click(d->BtnUP);
    TFormDriver::Click(d->BtnDown);
    // Reading the messages here also clears them, so the check after the dialog closes covers OK
    // alone.
    EXPECT_EQ(Shown(),
              (QStringList{QStringLiteral("请选择需要上移的可选信息"), QStringLiteral("请选择需要下移的可选信息")}));
    // OK without a change closes, and Execute answers false.
    TFormDriver::Click(d->OkButton());
  }));
  EXPECT_EQ(Shown(), QStringList());
}

TEST_F(ColumnSetFormTest, OkSavesAndAppliesTheSetAndTheGridFollows) {
  IntfPtr<IColumnInfos> columns = Columns();
  ASSERT_TRUE(Execute(columns, [&](Tfrm_ColumnSet* d) {
    ClickImage(d, kZZHM, 2);  // hidden
    ClickImage(d, kMSSD, 3);  // not summed
    SelectRow(d, kYNSE);
    TFormDriver::Click(d->BtnUP);  // before 免税收入
    // kMSSD serves as a row number here: 应纳税额 went from 5 to 4, the old row of 免税收入. The selection
    // has to go with it, so that another click would move the same item.
    EXPECT_EQ(Row(d, kYNSE), kMSSD);
    EXPECT_TRUE(d->VSTColumnSet->Selected(d->VSTColumnSet->RootNode(kMSSD)));
    TContactSheet::SaveForm(QStringLiteral("Grid"), d);
    TFormDriver::Click(d->OkButton());
  }));
  EXPECT_EQ(Shown(), QStringList{QStringLiteral("显示列设定保存成功。")});
  // The grid rebuilt from the applied columns.
  auto* form = CreateForm<TForm>(nullptr);
  auto viewer = std::make_unique<TVSTGridViewer>(form);
  // Execute changed columns in place, so the header is built from the applied order and
  // visibility. Hidden 证照号码 and 备注 get no grid column.
  TVstUtils::InitVstHeader(viewer.get(), columns.get(), {}, true);
  QStringList fields;
  for (int i = 0; i < viewer->Columns()->Count(); ++i) fields << viewer->Columns()->GetColumn(i)->FieldName();
  // The viewer was built on the form, so it goes first.
  viewer.reset();
  FreeObject(form);
  EXPECT_EQ(fields, (QStringList{"GH", "XM", "SRE", "YNSE", "MSSD"}));
  QList<int> sums;
  for (int i = 0; i < columns->GetCount(); ++i) {
    IntfPtr<IColumnInfo> info;
    columns->GetItem(i, info);
    sums << info->GetSumSetting();
  }
  EXPECT_EQ(sums, (QList<int>{-1, -1, -1, 1, 1, 0, -1}));  // GH XM ZZHM SRE YNSE MSSD BZ
  // Opening again shows the saved set.
  IntfPtr<IColumnInfos> again = Columns();
  // The list passed in has the original order and settings, so the differences found here come
  // from the saved set.
  Execute(again, [&](Tfrm_ColumnSet* d) {
    EXPECT_EQ(Fields(d), (QStringList{"GH", "XM", "ZZHM", "SRE", "YNSE", "MSSD", "BZ"}));
    EXPECT_FALSE(Item(d, kZZHM)->GetIsVisible());
    EXPECT_EQ(Item(d, kMSSD)->GetIsSum(), 0);
    TFormDriver::Click(d->CancelButton());
  });
}

TEST_F(ColumnSetFormTest, ResetAsksAndRestoresTheDefaults) {
  IntfPtr<IColumnInfos> columns = Columns();
  Execute(columns, [&](Tfrm_ColumnSet* d) {
    ClickImage(d, kZZHM, 2);
    // No answer is queued, and the recorder then counts as a no.
    TFormDriver::Click(d->ResetButton());  // no
    EXPECT_FALSE(Item(d, kZZHM)->GetIsVisible());
    recorder->QueueAnswer(QStringLiteral("1"));
    TFormDriver::Click(d->ResetButton());
    EXPECT_TRUE(Item(d, kZZHM)->GetIsVisible());
    EXPECT_EQ(Fields(d), (QStringList{"GH", "XM", "ZZHM", "SRE", "MSSD", "YNSE", "BZ"}));
    // A reset is itself a change, so OK goes on to save it.
    EXPECT_TRUE(d->Modified());
    TFormDriver::Click(d->OkButton());
  });
  EXPECT_EQ(Shown(), (QStringList{QStringLiteral("确定重置显示列设定吗？"), QStringLiteral("确定重置显示列设定吗？"),
                                  QStringLiteral("显示列设定保存成功。")}));
}
