// The import mapping through the test driver: a workbook headed as the
// template, the remembered mapping of a layout, the automatic matching, the
// check of the must-import columns, and the mapping's stored text.

#include "CONTROLS/Grid/ExcelRoleVstEditLink.h"
#include "CONTROLS/Grid/f_frmImportExcelRole.h"

#include "CONTROLS/vxControls/f_IntelligentSearch.h"
#include "CONTROLS/vxControls/f_IntelligentSearchPop.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Host/Services/RecordingUIService.h"
#include "Host/Services/tests/HostTestSupport.h"

#include "Platform/UI/TestDriver/ContactSheet.h"
#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/Timer.h"
#include "Platform/UI/UIApplication.h"

#include <QMap>

#include <functional>

namespace {

// Runs GetExcelRoleText on small workbooks written for each test and checks how their headers are
// mapped to the system's columns. SetUp builds the column list from this table and a template
// workbook with the same captions; Run passes both on and, if the mapping dialog opens, lets a
// timer run the test's script in it. The mapping arrives in the shared records, which Mapped turns
// into short texts for comparison. A mapping confirmed in one Run is proposed in a later one, so
// the order of the calls within a test matters.
struct TColumn {
  const char16_t* caption;
  const char* field;
  bool mustImport;
};
// The order counts: mapping records and grid rows follow it, so index 0 is GH, 1 is XM and 4 is
// SRE throughout the tests. XM, ZZHM and SRE must be matched before the dialog accepts the
// mapping.
const TColumn kColumns[] = {{u"工号", "GH", false},
                            {u"姓名", "XM", true},
                            {u"证照类型", "ZZLX", false},
                            {u"证照号码", "ZZHM", true},
                            {u"收入额", "SRE", true}};

class ImportExcelRole : public HostTest {
 protected:
  void SetUp() override {
    TFormDriver::EnsureApplication();
    HostTest::SetUp();
    recorder = GetUIService().As<IUIRecorder>();
    NewColumnInfos(columns);
    IntfPtr<IServiceFactory> factory;
    GetServiceFactory(factory);
    for (const TColumn& c : kColumns) {
      void* made = nullptr;
      ASSERT_TRUE(factory->CreateObject(GUIDToString(kColumnInfoClass), IColumnInfo::IID, &made));
      const auto column = IntfPtr<IColumnInfo>::Attach(static_cast<IColumnInfo*>(made));
      column->SetFieldName(QString::fromLatin1(c.field));
      column->SetCaption(QString::fromUtf16(c.caption));
      column->SetFlag(TColumnFlag::Importable, true);
      column->SetFlag(TColumnFlag::MustImport, c.mustImport);
      columns->Add(column.get());
    }
    // Only a header row, with the captions of kColumns in the same order; Run hands this file over
    // as the template to compare with.
    templateFile = Workbook(QStringLiteral("template"), {{"工号", "姓名", "证照类型", "证照号码", "收入额"}});
  }
  void TearDown() override {
    // Remaining forms go and their pending messages are processed while the host still exists; the
    // interfaces are released before the host is torn down.
    UIApplication().DestroyComponents();
    TFormDriver::ProcessMessages();
    columns = nullptr;
    recorder = nullptr;
    HostTest::TearDown();
  }
  // A workbook of rows of cells from row 0.
  QString Workbook(const QString& name, const QList<QStringList>& rows, int firstRow = 0) {
    const IntfPtr<IExcelService> excel = GetExcelService();
    excel->NewWorkBook();
    const IntfPtr<IExcelSheet> sheet = excel->GetWorkBook()->GetActiveSheet();
    // Empty cells are not written, so an empty list in rows leaves a blank row in the sheet.
    // SetCellText takes the column before the row.
    for (int r = 0; r < rows.size(); ++r)
      for (int c = 0; c < rows[r].size(); ++c)
        if (!rows[r][c].isEmpty()) sheet->SetCellText(c, firstRow + r, rows[r][c]);
    const QString file = root.Path() + name + QStringLiteral(".xls");
    EXPECT_TRUE(excel->SaveFile(file));
    excel->CloseFile();
    return file;
  }
  // Headers that differ from the template: the first three are still matched automatically to XM,
  // ZZHM and SRE, while "部门" matches nothing. The blanks around 1000 show that samples are
  // trimmed.
  QString OwnLayout() {
    return Workbook(QStringLiteral("own"), {{"员工姓名", "身份证件号码", "本期收入", "部门"},
                                            {"张三", "110101198001011234", " 1000 ", "财务"}});
  }
  // GetExcelRoleText, the script run once the dialog shows.
  bool Run(const QString& file, const QString& section, const std::function<void(TfrmImportExcelRole*)>& script,
           QString* error = nullptr) {
    bool shown = false;
    TTimer timer(nullptr);
    timer.SetInterval(50);
    // The dialog opens inside GetExcelRoleText, so it can only be reached from a timer. If no
    // dialog opens, the script never runs and dialogShown ends up false.
    timer.OnTimer = [&](TObject*) {
      TfrmImportExcelRole* d = nullptr;
      for (int i = 0; i < Screen().FormCount() && !d; ++i) d = dynamic_cast<TfrmImportExcelRole*>(Screen().Forms(i));
      if (!d || !d->Visible()) return;
      // Stopped first, because scripts process messages and a further tick would run the script
      // again.
      timer.SetEnabled(false);
      shown = true;
      script(d);
    };
    timer.SetEnabled(true);
    // The records belong to the fixture and would otherwise still hold the mapping of the previous
    // Run.
    records.clear();
    QString text;
    const bool ok = GetExcelRoleText(file, section, columns.get(), records, text, nullptr, templateFile);
    dialogShown = shown;
    if (error) *error = text;
    return ok;
  }
  // "field:Excel column@index", per record.
  QStringList Mapped() const {
    // An unmatched column has an empty Excel caption and index -1, as in "ZZLX:@-1".
    QStringList mapped;
    for (const TExcelColumnInfoRec& r : records)
      mapped << QStringLiteral("%1:%2@%3").arg(r.Name, r.ExcelCaption).arg(r.ExcelColumn);
    return mapped;
  }
  static TVirtualNode* Row(TfrmImportExcelRole* d, int index) {
    return d->VSTDataView->RootNode(static_cast<unsigned>(index));
  }

  IntfPtr<IColumnInfos> columns;
  IntfPtr<IUIRecorder> recorder;
  QString templateFile;
  TExcelColumnInfoRecs records;
  bool dialogShown = false;
};

}  // namespace

TEST(ImportExcelRoleText, HashesAndStoresTheMapping) {
  // 1677554 equals 97 × 131 × 131 + 98 × 131 + 99, with 97, 98 and 99 the codes of a, b and c.
  EXPECT_EQ(ExcelHeaderHash(QStringLiteral("abc")), 1677554u);
  EXPECT_EQ(ExcelHeaderHash(QString()), 0u);
  const TExcelColumnInfoRecs records{{"ZZHM", "证照 号码", 1, "证照号码", true, ""},
                                     {"SRE", "收入,\"元\"|合计", 2, "收入额", false, ""},
                                     {"BZ", "", -1, "备注", false, ""}};
  const QString text = MappingText(records);
  // Commas part the values and bars the entries. A value holding a blank, comma, quote or bar is
  // quoted, with inner quotes doubled. The Excel column index (1, 2, -1) is not stored, so only
  // four values per column come back.
  EXPECT_EQ(text, QStringLiteral("ZZHM,\"证照 号码\",证照号码,1|SRE,\"收入,\"\"元\"\"|合计\",收入额,0|BZ,,备注,0"));
  const QList<QStringList> entries = MappingEntries(text);
  ASSERT_EQ(entries.size(), 3);
  EXPECT_EQ(entries[0], (QStringList{"ZZHM", "证照 号码", "证照号码", "1"}));
  EXPECT_EQ(entries[1], (QStringList{"SRE", "收入,\"元\"|合计", "收入额", "0"}));
  EXPECT_EQ(entries[2], (QStringList{"BZ", "", "备注", "0"}));
  // The earlier form quoted a whole entry that held a blank.
  EXPECT_EQ(MappingEntries(QStringLiteral("\"ZZHM,证照 号码,证照号码,1\"|XM,姓名,姓名,1")),
            (QList<QStringList>{{"ZZHM", "证照 号码", "证照号码", "1"}, {"XM", "姓名", "姓名", "1"}}));
}

TEST_F(ImportExcelRole, ATemplateHeaderMapsItselfWithoutAWindow) {
  const QString file = Workbook(
      QStringLiteral("filled"),
      {{"2019年3月"}, {"工号", "*姓名", "证照类型", "证照号码", "收入额"}, {"1", "张三", "居民身份证", "110", "1000"}});
  // The script would cancel, so a true result also tells that no dialog was needed, despite the
  // title row above the header and the star before "姓名".
  EXPECT_TRUE(Run(file, QStringLiteral("0400"), [](TfrmImportExcelRole* d) { d->SetModalResult(mrCancel); }));
  EXPECT_FALSE(dialogShown);
  EXPECT_EQ(Mapped(), (QStringList{"GH:工号@0", "XM:*姓名@1", "ZZLX:证照类型@2", "ZZHM:证照号码@3", "SRE:收入额@4"}));
  EXPECT_EQ(records[4].Sample, QStringLiteral("1000"));
  EXPECT_TRUE(records[1].Required);
}

TEST_F(ImportExcelRole, FilesWithoutAHeaderOrDataAreRefused) {
  QString error;
  // Twelve empty rows put the header at row index 12, where it is no longer found.
  QList<QStringList> late(12);
  late << QStringList{"姓名", "证照号码"} << QStringList{"张三", "110"};
  EXPECT_FALSE(Run(Workbook(QStringLiteral("late"), late), QStringLiteral("0400"), {}, &error));
  EXPECT_EQ(error, QStringLiteral("所选文件缺少[姓名]列或无数据行，请确认导入文件是否采用了系统内置模板！"));
  // Here the header is in row 0 but no data row follows it. The script is empty in both calls,
  // since no dialog may open.
  EXPECT_FALSE(Run(Workbook(QStringLiteral("nodata"), {{"姓名", "证照号码"}}), QStringLiteral("0400"), {}, &error));
  EXPECT_EQ(error, QStringLiteral("所选文件缺少[证照号码]列或无数据行，请确认导入文件是否采用了系统内置模板！"));
  EXPECT_FALSE(dialogShown);
}

TEST_F(ImportExcelRole, TheConfirmedMappingIsProposedForTheSameLayoutAndSection) {
  const QString file = OwnLayout();
  const QString automatic =
      QStringLiteral("系统检测到您导入的文件非系统导入模板，请先设置excel数据列与标准模板数据列之间的导入匹配关系");
  ASSERT_TRUE(Run(file, QStringLiteral("0400"), [&](TfrmImportExcelRole* d) {
    EXPECT_EQ(d->lblCaption->Caption(), automatic);
    // The search editor of the Excel column offers "<空>" and the file's headers.
    const TRect cell = d->VSTDataView->GetDisplayRect(Row(d, 0), 2, false);
    TFormDriver::ClickAt(d->VSTDataView, {cell.Left + cell.Width() / 2, cell.Top + cell.Height() / 2});
    ASSERT_TRUE(d->VSTDataView->IsEditing());
    auto* link = dynamic_cast<TExcelRoleVstEditLink*>(d->VSTDataView->EditLink());
    ASSERT_TRUE(link && dynamic_cast<TIntelligentSearch*>(link->Editor()));
    // Picking an entry in the drop-down ends the edit.
    auto* search = static_cast<TIntelligentSearch*>(link->Editor());
    search->ShowDropDown();
    TFormDriver::ProcessMessages();
    // The search text narrows the list to "部门", so that entry 0 is the one wanted.
    search->DropDown()->Edit->SetText(QStringLiteral("部门"));
    TFormDriver::ProcessMessages();
    search->DropDown()->lstListView->SetItemIndex(0);
    search->DropDown()->SelectCurrent();
    TFormDriver::ProcessMessages();
    EXPECT_FALSE(d->VSTDataView->IsEditing());
    TFormDriver::Click(d->NextButton());
  }));
  EXPECT_TRUE(dialogShown);
  // GH has the column picked by hand, ZZLX stays unmatched without stopping the confirmation as it
  // is not a must-import column, and the other three come from the automatic matching.
  EXPECT_EQ(Mapped(), (QStringList{"GH:部门@3", "XM:员工姓名@0", "ZZLX:@-1", "ZZHM:身份证件号码@1", "SRE:本期收入@2"}));
  EXPECT_EQ(records[4].Sample, QStringLiteral("1000"));
  // The same headers and section bring back the confirmed mapping, including "部门" for GH, which
  // the automatic matching would not find.
  ASSERT_TRUE(Run(file, QStringLiteral("0400"), [&](TfrmImportExcelRole* d) {
    EXPECT_EQ(d->lblCaption->Caption(), QStringLiteral("系统已为您自动匹配，请确认"));
    TFormDriver::Click(d->NextButton());
  }));
  EXPECT_EQ(records[0].ExcelCaption, QStringLiteral("部门"));
  // Another section does not see that mapping: the automatic matching runs afresh and leaves GH
  // empty.
  ASSERT_TRUE(Run(file, QStringLiteral("0500"), [&](TfrmImportExcelRole* d) {
    EXPECT_EQ(d->lblCaption->Caption(), automatic);
    TFormDriver::Click(d->NextButton());
  }));
  EXPECT_EQ(records[0].ExcelCaption, QString());
}

TEST_F(ImportExcelRole, MissingMustImportColumnsKeepTheDialogOpen) {
  EXPECT_FALSE(Run(OwnLayout(), QStringLiteral("0400"), [&](TfrmImportExcelRole* d) {
    d->SetExcelColumn(Row(d, 1), 2, QStringLiteral("<空>"), 0);
    // A caption that is not in the file, given with index -1, leaves the column unmatched just as
    // "<空>" does. ZZHM keeps its automatic match, so the label names only XM and SRE.
    d->SetExcelColumn(Row(d, 4), 2, QStringLiteral("没有这一列"), -1);
    TFormDriver::Click(d->NextButton());
    EXPECT_TRUE(d->Visible());
    EXPECT_EQ(d->lblCaption->Caption(), QStringLiteral("如下系统必导项尚未关联Excel数据列，请先进行匹配"));
    EXPECT_TRUE(d->lblFields->Visible());
    EXPECT_EQ(d->lblFields->Caption(), QStringLiteral("【姓名】，【收入额】"));
    EXPECT_EQ(d->lblFields->Font()->Color(), clRed);
    TContactSheet::SaveForm(QStringLiteral("Grid"), d);
    // One Excel column may serve two system columns.
    d->SetExcelColumn(Row(d, 0), 2, QStringLiteral("员工姓名"), 1);
    d->SetExcelColumn(Row(d, 1), 2, QStringLiteral("员工姓名"), 1);
    // The entry list starts with "<空>", so entry 1 is Excel column 0. The records change at once,
    // while the dialog is still open.
    EXPECT_EQ(records[0].ExcelColumn, 0);
    EXPECT_EQ(records[1].ExcelColumn, 0);
    // Setting again drops the choices made by hand.
    TFormDriver::Click(d->ResetButton());
    // GH had only the choice made by hand and is unmatched again, while SRE regains its automatic
    // match.
    EXPECT_EQ(records[0].ExcelColumn, -1);
    EXPECT_EQ(records[4].ExcelCaption, QStringLiteral("本期收入"));
    EXPECT_FALSE(d->lblFields->Visible());
    d->SetModalResult(mrCancel);
  }));
}

// A remembered header with a blank comes back whole, with its must-import flag.
TEST_F(ImportExcelRole, ARememberedHeaderWithABlankIsRestored) {
  const QString file = Workbook(QStringLiteral("blank"),
                                {{"员工 姓名", "身份证件号码", "本期收入"}, {"张三", "110101198001011234", "1000"}});
  // This first run confirms the automatic match and so stores it; the second run has to read the
  // quoted header back.
  ASSERT_TRUE(Run(file, QStringLiteral("0400"), [](TfrmImportExcelRole* d) { TFormDriver::Click(d->NextButton()); }));
  EXPECT_EQ(records[1].ExcelCaption, QStringLiteral("员工 姓名"));
  ASSERT_TRUE(Run(file, QStringLiteral("0400"), [](TfrmImportExcelRole* d) {
    EXPECT_EQ(d->lblCaption->Caption(), QStringLiteral("系统已为您自动匹配，请确认"));
    TFormDriver::Click(d->NextButton());
  }));
  EXPECT_EQ(Mapped()[1], QStringLiteral("XM:员工 姓名@0"));
  EXPECT_TRUE(records[1].Required);
}
