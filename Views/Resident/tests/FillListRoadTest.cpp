// A month of wages through the host's frame with the tax office stand-in on a
// free loopback port: the workspace, the fill view, a workbook imported and
// corrected, the special additional deductions prefilled after the check of
// twice-collected ones, and back to the workspace.

#include "FillListSupport.h"
#include "ResidentViewFixture.h"

#include "Views/Resident/YKYJPrefillCheckRes.h"
#include "Views/Resident/YKYJPrefillSelect.h"
#include "Views/Resident/f_YKYJView_ReportFill.h"

#include "CONTROLS/Grid/f_FrmYKYJShowExcelContent.h"
#include "CONTROLS/Grid/f_VstGridView.h"
#include "CONTROLS/Grid/f_frmImportExcelRole.h"
#include "CONTROLS/vxControls/KelCheckBox.h"
#include "CONTROLS/vxControls/KelRadioButton.h"
#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/ExcelServiceIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/ZXFJKCCategoryManagerIntf.h"
#include "Host/Services/NetProtocol.h"
#include "Host/Services/RecordingUIService.h"
#include "TaxOffice/TaxOfficeServer.h"

#include "Platform/UI/Label.h"
#include "Platform/UI/Memo.h"
#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/Timer.h"
#include "Platform/UI/UIApplication.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <memory>

using namespace Wendle;

namespace {

// Runs one long test in which each step builds on the state the one before has left. SetUp starts
// the tax office server, writes its port into the configuration and registers four persons; the
// test then downloads the deductions, opens the fill view from the workspace, imports and corrects
// a workbook, prefills and returns. Results are checked in the table through Stored, in the grid
// through GridText and in the workspace's list. Dialogs get their answers from the queue or from
// script objects that must exist before the call that opens the dialog.
class FillListRoad : public ResidentViewTest {
 protected:
  void SetUp() override {
    // The base set-up runs first, as the server's folder, the configuration and the database used
    // below come from it.
    ResidentViewTest::SetUp();
    office = std::make_unique<TTaxOfficeServer>(root.Path() + QStringLiteral("/taxoffice"));
    // Port 0 lets the system pick a free one, so the number is known only once the server runs. It
    // is written to the configuration before the test's first download.
    const int port = office->Start(0);
    GetSubAppInfo()->WriteConfigText(QLatin1String(kNetConfigSection), QStringLiteral("Port"), QString::number(port));
    QFile fixture(QStringLiteral(BREVIK_SOURCE_DIR "/TaxOffice/fixtures/deductions.json"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    office->Office().SetDeductionFixture(QString::fromUtf8(fixture.readAll()));
    // The office's deductions: two children and rent for the first, loan and rent for the second.
    AddResident(QStringLiteral("E1001"), QStringLiteral("张三"), QStringLiteral("110105199003071239"));
    AddResident(QStringLiteral("B"), QStringLiteral("李四"), QStringLiteral("310101198506123456"));
    // Their identity numbers become IDP3 and IDP4, the same as in the workbook's rows further
    // down.
    for (const char* id : {"P3", "P4"}) AddResident(QLatin1String(id), QLatin1String(id), QStringLiteral("ID") + id);
  }
  void TearDown() override {
    // The server is stopped before the base class takes down what SetUp built on. The check covers
    // a set-up that ended before the server was made.
    if (office) office->Stop();
    ResidentViewTest::TearDown();
  }
  void AddResident(const QString& nsrId, const QString& name, const QString& id) {
    // The same value goes into NSRID and GH, which is why GridText can find a person's row by the
    // id used here.
    Exec(QStringLiteral("INSERT INTO NSRJCXXZB (KJYWRID, NSRID, GH, XM, ZZLX, ZZHM, RZSGCYLX, RZSGRQ, NSRZT, SBZT, "
                        "RZZT) VALUES (12, '%1', '%1', '%2', '201', '%3', 10, '2020-01-01', 0, '1', '1')")
             .arg(nsrId, name, id));
    // The row was written past the manager, so the manager is reset to make it take up the new
    // person.
    TaxNsrManager()->Reset();
  }
  // Reads one column of a person's March row as text with two decimals. A missing row gives an
  // empty text, which differs from the "0.00" of a row without an amount.
  QString Stored(const QString& nsrId, const QString& column) {
    const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
    EXPECT_TRUE(query->OpenSQL(
        QStringLiteral("SELECT %1 FROM Kel_YKYJ_GZXJB WHERE NSRID = '%2' AND SDYF = '202403'").arg(column, nsrId)));
    return query->Eof() ? QString() : Currency::Parse(query->Fields(0)->AsString()).ToFixed(2);
  }
  // Finds the columns by field name and the row by its GH text, so the result does not hang on the
  // layout or the sorting. A missing row and a missing column give texts of their own, which makes
  // a failed comparison readable.
  static QString GridText(TFrm_YKYJView_ReportFill* view, const QString& gh, const QString& field) {
    TVirtualStringTree* tree = view->Grid()->MainTree();
    TVSTColumns* columns = view->Grid()->Columns();
    int column = -1, ghColumn = -1;
    for (int i = 0; i < columns->Count(); ++i) {
      if (columns->GetColumn(i)->FieldName() == field) column = i;
      if (columns->GetColumn(i)->FieldName() == QLatin1String("GH")) ghColumn = i;
    }
    for (TVirtualNode* node = tree->GetFirst(); node; node = tree->GetNext(node))
      if (tree->Text(node, ghColumn) == gh)
        return column < 0 ? QStringLiteral("<no column>") : tree->Text(node, column);
    return QStringLiteral("<no row>");
  }
  void Answer(const QString& answer) { GetUIService().As<IUIRecorder>()->QueueAnswer(answer); }

  std::unique_ptr<TTaxOfficeServer> office;
};

}  // namespace

TEST_F(FillListRoad, AMonthIsImportedCorrectedPrefilledAndSummed) {
  // The deductions are fetched before the prefill needs them; 0 means the download succeeded.
  ASSERT_EQ(Kel_ZXFJKC_CategoryManager()->DownloadZXFJKC(QStringLiteral("QL=1;ZD=1;"), nullptr), 0);
  // E1001 has wages before the view is opened, so the view starts with one row and the import has
  // to add to it.
  AddItems(Kel_YKYJ_CategoryManager()->GetGZXJManager().get(), {{QStringLiteral("E1001"), QStringLiteral("20000")}},
           QStringLiteral("0101"));

  // The workspace from the menu, the wage row's name opens the fill view.
  ASSERT_TRUE(frame->RunFunction(QStringLiteral("M9300-06-01-00-00")));
  TFormDriver::ProcessMessages();
  auto* main = dynamic_cast<TCustomForm*>(UIApplication().Owner()->FindComponent(QStringLiteral("frm_YKYJView_Main")));
  ASSERT_TRUE(main);
  // The workspace makes its kind list anew whenever it refreshes.
  const auto kindList = [&] {
    TComponent* client = main->FindComponent(QStringLiteral("pnlClient"));
    TComponent* select = client ? client->FindComponent(QStringLiteral("frm_SelectSDXM")) : nullptr;
    return select ? dynamic_cast<TVirtualStringTree*>(select->FindComponent(QStringLiteral("vstMain"))) : nullptr;
  };
  TVirtualStringTree* kinds = kindList();
  ASSERT_TRUE(kinds);
  // The point (40, 54) lies on the wage row's name in the list.
  TFormDriver::ClickAt(kinds, {40, 36 + 18});
  TFrm_YKYJView_ReportFill* view = nullptr;
  // The view does not exist right after the click, so it is looked up again on each try and is
  // taken only once its load timer is off and it is enabled.
  ASSERT_TRUE(TFormDriver::WaitFor([&] {
    view = dynamic_cast<TFrm_YKYJView_ReportFill*>(
        UIApplication().Owner()->FindComponent(QStringLiteral("Frm_YKYJView_ReportFill")));
    return view && !view->tmrLoad->Enabled() && view->Enabled();
  }));
  TFormDriver::ProcessMessages();
  EXPECT_EQ(Rows(view->Grid()->MainTree()).size(), 1);

  // A workbook with one income that is no number; corrected in the file and checked again.
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("wages.xls"));
  // P3's "abc" is the one wrong income: three rows read, two right, one wrong.
  WriteWageWorkbook(
      file, {{"B", "李四", "310101198506123456", "10000"}, {"P3", "P3", "IDP3", "abc"}, {"P4", "P4", "IDP4", "8000"}});
  Shown();
  Answer(file);
  {
    // The script lives just for this block, so it is gone before the later dialogs open.
    TDialogScript<TfrmImportExcelRole> mapping([](TfrmImportExcelRole* d) { TFormDriver::Click(d->NextButton()); });
    ASSERT_TRUE(view->DoImportExcel()) << Shown().join(u'\n').toStdString();
  }
  TfrmYKYJShowExcelContent* result = view->ImportResultView();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->lblTitle->Caption(), QStringLiteral("共读取【3】条信息,其中【2】信息正确,【1】条信息有误。"));
  // The corrected workbook is written to the same path. The reload button reads that file again,
  // so no further answer for a file dialog is queued.
  WriteWageWorkbook(
      file,
      {{"B", "李四", "310101198506123456", "10000"}, {"P3", "P3", "IDP3", "12000"}, {"P4", "P4", "IDP4", "8000"}});
  TFormDriver::Click(result->Button(QStringLiteral("btnReLoad")));
  EXPECT_EQ(result->lblTitle->Caption(), QStringLiteral("共读取【3】条信息,其中【3】信息正确,【0】条信息有误。"));
  Shown();
  TFormDriver::Click(result->Button(QStringLiteral("btnSaveData")));
  // The row of E1001 and the three imported ones make four, with 20000 + 10000 + 12000 + 8000 =
  // 50000.
  EXPECT_EQ(Rows(view->Grid()->MainTree()).size(), 4);
  EXPECT_EQ(view->lblRS->Caption(), QStringLiteral("申报总人数：4 人"));
  EXPECT_EQ(view->lblSRE->Caption(), QStringLiteral("收入总额：50000.00 元"));
  TFormDriver::Click(result->Button(QStringLiteral("btnFinish")));
  EXPECT_FALSE(result->Visible());
  TFormDriver::SavePng(view, QStringLiteral("resident-road-filled.png"));

  // The prefill: confirmed only once ticked, the twice-collected person named, gone on with.
  TDialogScript<Tfrm_YKYJSelect> select([](Tfrm_YKYJSelect* d) {
    EXPECT_FALSE(d->btnEnter->Enabled());
    TFormDriver::Click(d->cbEnter);
    TFormDriver::Click(d->btnEnter);
  });
  QString listed;
  // Both scripts are in place before the button's handler is called, because the two dialogs open
  // one after the other inside that single call.
  TDialogScript<Tfrm_YKYJCheckRes> check([&](Tfrm_YKYJCheckRes* d) {
    // Copied while the dialog is open, as its memo is not available once the call has returned.
    listed = d->mmoLines->Lines()->Text();
    TFormDriver::Click(d->rbJX);
    TFormDriver::Click(d->btnCanle);
  });
  view->btnZXFJKCYTClick(nullptr);
  // Shows that both dialogs really came; without it a skipped dialog would leave its checks unrun
  // and unnoticed.
  EXPECT_TRUE(select.Ran && check.Ran);
  // B has a loan and rent at the office and is named for it. E1001 has children and rent, which do
  // not clash, and must not be listed.
  EXPECT_TRUE(listed.contains(QStringLiteral("李四"))) << listed.toStdString();
  EXPECT_FALSE(listed.contains(QStringLiteral("张三"))) << listed.toStdString();
  EXPECT_EQ(Stored(QStringLiteral("E1001"), QStringLiteral("ZNJYZC")), QStringLiteral("12000.00"));
  EXPECT_EQ(Stored(QStringLiteral("E1001"), QStringLiteral("ZFZJZC")), QStringLiteral("4500.00"));
  // Going on leaves B's rent at 0.00, although the office holds a rent entry for B beside the
  // loan.
  EXPECT_EQ(Stored(QStringLiteral("B"), QStringLiteral("ZFZJZC")), QStringLiteral("0.00"));
  // The grid has to show the stored amounts without being opened again. Its fields are addressed
  // with the prefix LJZXFJKC, while the table has plain columns.
  EXPECT_EQ(GridText(view, QStringLiteral("E1001"), QStringLiteral("LJZXFJKC.ZNJYZC")), QStringLiteral("12000.00"));
  EXPECT_EQ(GridText(view, QStringLiteral("E1001"), QStringLiteral("LJZXFJKC.ZFZJZC")), QStringLiteral("4500.00"));

  // Back in the workspace the wage row holds the month.
  TFormDriver::Click(TFrm_YKYJView_ReportFill::Control(view->btnReturn));
  TFormDriver::ProcessMessages();
  // The list is fetched anew, as the pointer taken at the start may belong to one that a refresh
  // has replaced.
  ASSERT_TRUE(kindList());
  const QStringList rows = Rows(kindList());
  ASSERT_FALSE(rows.isEmpty());
  // The parts of the row are the kind, the number of persons, the income and the state, so it has
  // to agree with the view's labels: 4 persons and 50000.00.
  EXPECT_TRUE(rows[0].startsWith(QStringLiteral("正常工资薪金所得|4|50000.00|已填写"))) << rows[0].toStdString();
}
