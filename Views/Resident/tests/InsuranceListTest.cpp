// The downloaded insurance lists over the real resident services and the
// tax office's insurance records ("J103") on a loopback port: the password
// asked by certificate kind, the download, the filters and the query, the
// automatic deduction into the month's wages and health schedule, export
// and print; the declaration password dialog answered as a user would.

#include "ResidentTestHelpers.h"
#include "ResidentViewFixture.h"

#include "Views/Resident/f_SBMMEdit.h"
#include "Views/Resident/f_ZBXInsurance.h"

#include "CONTROLS/Grid/f_VstGridView.h"
#include "CONTROLS/vxControls/KelEdit.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/TaxNsrManagerIntf.h"
#include "Host/Services/NetProtocol.h"
#include "Host/Services/RecordingUIService.h"
#include "Platform/DataRoot.h"
#include "TaxOffice/TaxOfficeServer.h"

#include "Platform/UI/Label.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/Timer.h"
#include "Platform/UI/UIApplication.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <functional>
#include <memory>

using namespace Wendle;

namespace {

// The text must not occur anywhere else in the test's data, because one test searches all files
// for it.
const QString kPassword = QStringLiteral("Sb-Pw-7431");

// Two persons with a health policy each, the first also with a pension voucher.
const char kFixture[] = R"({"persons":[
 {"zzlx":"201","zzhm":"110105199003071239","xm":"张三","agents":["91310000MA1FL00001"],"records":[],
  "insurance":[{"lx":"0","sysbm":"Y31000020240000123","ndbf":"2400.00","ndkdkbf":"2400.00","ydbf":"200.00",
                "ydkdkbf":"200.00","bdsxrq":"2024-01-01"},
               {"lx":"1","sysbm":"P31000020240000456","ndbf":"12000.00","ndkdkbf":"12000.00","ydbf":"1000.00",
                "ydkdkbf":"1000.00","bdsxrq":"2024-01-01"}]},
 {"zzlx":"201","zzhm":"310101198506123456","xm":"李四","agents":["91310000MA1FL00001"],"records":[],
  "insurance":[{"lx":"0","sysbm":"Y31000020240000789","ndbf":"1800.00","ndkdkbf":"1800.00","ydbf":"150.00",
                "ydkdkbf":"150.00","bdsxrq":"2024-02-01"}]}]})";

// Gives null for an unknown name or a component that is no control. The tests use the result
// without checking, so the names must match the form's.
TControl* Part(TComponent* form, const char* name) {
  return dynamic_cast<TControl*>(form->FindComponent(QLatin1String(name)));
}

// Runs the insurance forms against a tax office in the same process and a UI service that records
// messages and file dialogs. A test sets the certificate kind, opens a list, downloads, and then
// compares rows, recorded texts and tables.
class InsuranceListTest : public ResidentViewTest {
 protected:
  void SetUp() override {
    // The base comes first, as the next line needs its root folder.
    ResidentViewTest::SetUp();
    // The office keeps its data below the same root, so the later search for the password covers
    // its files too.
    office = StartResidentOffice(root.Path() + QStringLiteral("/taxoffice"));
    office->Office().SetDeductionFixture(QString::fromUtf8(kFixture));
    recorder = GetUIService().As<IUIRecorder>();
    AddTwoReported();
    // The month has wages for A and B before a list opens, so that the automatic deduction has
    // something to work on.
    AddItems(Kel_YKYJ_CategoryManager()->GetGZXJManager().get(),
             {{QStringLiteral("A"), QStringLiteral("20000")}, {QStringLiteral("B"), QStringLiteral("9000")}});
  }
  // The form goes first, while the services it uses still exist, and the office stops last. Both
  // pointers are checked because a test may open no form and SetUp may end early.
  void TearDown() override {
    if (list) FreeObject(list);
    recorder = nullptr;
    ResidentViewTest::TearDown();
    if (office) office->Stop();
  }

  // The setting is read at each download, not when the form opens, so a test can change the kind
  // under an open list.
  void SetCAType(const QString& type) {
    GetSubAppInfo()->WriteConfigText(GetCurrentKjywr()->GetKJYWRBM(), QStringLiteral("cryptType"), type);
  }
  // The item code has to be set before the form is shown. The form is remembered in list for
  // TearDown to free, which covers one form per test.
  template <class F>
  F* Open() {
    auto* form = CreateForm<F>(nullptr);
    form->SetSDXM(QStringLiteral("0101"));
    list = form;
    TFormDriver::Show(form);
    TFormDriver::ProcessMessages();
    return form;
  }
  // A recorded line has fields separated by "|", and section(…, 2) returns everything from the
  // third on, so a message containing "|" stays whole. Clearing drops the other kinds of entries
  // as well: read dialogs and results from the recorder before calling this.
  QStringList Infos() {
    QStringList texts;
    for (const QString& line : recorder->Shown())
      if (line.startsWith(QLatin1String("ShowInfo|"))) texts << line.section(QLatin1Char('|'), 2);
    recorder->ClearShown();
    return texts;
  }
  static int RowCount(TTfrmZBXInsurance* form) { return form->Grid()->DataList()->Count(); }
  // Counts nodes from 0 in the tree's present order; a row past the end checks nothing.
  static void CheckRow(TTfrmZBXInsurance* form, int row) {
    TVirtualStringTree* tree = form->Grid()->MainTree();
    int i = 0;
    for (TVirtualNode* node = tree->GetFirst(); node; node = tree->GetNext(node), ++i)
      if (i == row) tree->SetCheckState(node, csCheckedNormal);
  }
  // The answer has to be installed before the click, because the password dialog is modal and the
  // click returns only after it closes. When the certificate kind asks for no password, the script
  // does not run and passwordAsked becomes 0.
  void Download(TTfrmZBXInsurance* form) {
    TFormAnswer<TFrm_SBMMEdit> answer([](TFrm_SBMMEdit* d) {
      d->edtSbmm->SetText(kPassword);
      TFormDriver::Click(Part(d, "btnOk"));
    });
    TFormDriver::Click(Part(form, "btnDownload"));
    TFormDriver::ProcessMessages();
    passwordAsked = answer.Shown;
  }

  std::unique_ptr<TTaxOfficeServer> office;
  IntfPtr<IUIRecorder> recorder;
  // Not owned by a smart pointer; TearDown frees it, so a test must not free the form itself.
  TCustomForm* list = nullptr;
  // Holds the count of the latest Download only, as each call overwrites it.
  int passwordAsked = 0;
};

}  // namespace

TEST_F(InsuranceListTest, TheDeclarationPasswordTravelsOnlyAsItsDigest) {
  // The expected text is the MD5 digest of "abc" in lower-case hex, a well-known test value.
  EXPECT_EQ(DeclarePasswordDigest(QStringLiteral("abc")), QStringLiteral("9098b617171e5464c43a69093fed6963"));
  // Kind "0006" asks the password; the download's records fill the list.
  SetCAType(QStringLiteral("0006"));
  auto* form = Open<TTfrmZBXSYJKBX>();
  EXPECT_EQ(RowCount(form), 0);
  Infos();
  Download(form);
  EXPECT_EQ(passwordAsked, 1);
  // Both persons have a health policy; the pension voucher of the first is not counted in this
  // list.
  EXPECT_EQ(Infos(), QStringList{QStringLiteral("系统已下载到2位纳税人的商业健康保险信息，您可在列表中查看。")});
  EXPECT_EQ(RowCount(form), 2);
  EXPECT_TRUE(Part(form, "btnDownload")->Enabled());
  // The typed password is kept in no file of the data root.
  for (QDirIterator it(root.Path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
    QFile file(it.next());
    // A file that cannot be opened must stop the test, or it would pass as one without the
    // password.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    EXPECT_FALSE(file.readAll().contains(kPassword.toUtf8())) << file.fileName().toStdString();
  }
  // Another kind asks nothing: the empty text goes to the office's request,
  // which the resident services refuse without a password.
  SetCAType(QStringLiteral("0013"));
  Download(form);
  EXPECT_EQ(passwordAsked, 0);
  EXPECT_EQ(Infos(), QStringList{QStringLiteral("请输入申报密码。")});
  // The refused download leaves the two rows from before in place.
  EXPECT_EQ(RowCount(form), 2);
  TFormDriver::SavePng(form, QStringLiteral("resident-zbx-health.png"));
}

TEST_F(InsuranceListTest, FiltersQueryAndTheAutomaticDeduction) {
  SetCAType(QStringLiteral("0006"));
  auto* form = Open<TTfrmZBXSYJKBX>();
  Download(form);
  ASSERT_EQ(RowCount(form), 2);
  Infos();
  // Nothing checked: nothing deducted.
  TFormDriver::Click(Part(form, "btnAutoFill"));
  EXPECT_EQ(Infos(), QStringList{QStringLiteral("请选择需要自动扣除的数据项。")});
  CheckRow(form, 0);
  TFormDriver::Click(Part(form, "btnAutoFill"));
  TFormDriver::ProcessMessages();
  // The outcome comes as a ShowResultText entry, which Infos would throw away, so the recorder is
  // read directly.
  const QStringList shown = recorder->Shown();
  EXPECT_FALSE(shown.filter(QStringLiteral("ShowResultText|结果|")).isEmpty()) << shown.join('\n').toStdString();
  recorder->ClearShown();
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Kel_YKYJ_ZBXSYJKBX WHERE DKZT = '1'")), 1);
  EXPECT_GT(Count(QStringLiteral("SELECT COUNT(*) FROM Kel_YKYJ_SYJKBXB")), 0);
  const QStringList rows = Rows(form->Grid()->MainTree());
  // The open list shows the new state without being reloaded by the test: one row deducted, the
  // other not.
  EXPECT_EQ(rows.filter(QStringLiteral("已扣除")).size(), 1) << rows.join('\n').toStdString();

  // The filters: deducted this month, not deducted, all.
  const struct {
    const char* Button;
    // 0 stands for all, 1 for deducted and 2 for not deducted. With one of two records deducted
    // the row counts are 1, 1 and 2.
    int Filter;
    int Rows;
  } filters[] = {{"btnDone", 1, 1}, {"btnUnDone", 2, 1}, {"btnAll", 0, 2}};
  for (const auto& f : filters) {
    SCOPED_TRACE(f.Button);
    TFormDriver::Click(Part(form, f.Button));
    EXPECT_EQ(form->Filter(), f.Filter);
    EXPECT_EQ(RowCount(form), f.Rows);
    // The button of the active filter carries this colour; the others are white, as checked after
    // the query.
    EXPECT_EQ(Part(form, f.Button)->Color(), TColor(12878403));
  }
  // A query under "本月未扣除" reloads and returns to "全部".
  TFormDriver::Click(Part(form, "btnUnDone"));
  TFormDriver::Click(Part(form, "btnQuery"));
  EXPECT_TRUE(Part(form, "pnlQuery")->Visible());
  EXPECT_EQ(Part(form, "btnQuery")->Caption(), QStringLiteral("收折查询条件"));
  // The blanks are trimmed, and 李 is found only in 李四, so one row remains.
  form->QueryEdits[0]->SetText(QStringLiteral(" 李 "));
  TFormDriver::Click(Part(form, "btnSearch"));
  EXPECT_EQ(form->Filter(), 0);
  EXPECT_EQ(RowCount(form), 1);
  EXPECT_EQ(Part(form, "btnAll")->Color(), TColor(12878403));
  EXPECT_EQ(Part(form, "btnUnDone")->Color(), clWhite);
}

TEST_F(InsuranceListTest, ExportAndPrintTakeTheCheckedRows) {
  SetCAType(QStringLiteral("0006"));
  auto* form = Open<TTfrmZBXSYJKBX>();
  Download(form);
  Infos();
  TFormDriver::Click(Part(form, "btnExport"));
  TFormDriver::Click(Part(form, "btnPrint"));
  // Each button gives its own message when nothing is checked; one call collects both in the order
  // of the clicks.
  EXPECT_EQ(Infos(),
            (QStringList{QStringLiteral("请先选择要导出保单信息。"), QStringLiteral("请先选择要打印的保单信息。")}));
  CheckRow(form, 1);
  // A name in capitals that ends in ".XLS" is kept as chosen.
  const QString file = root.Path() + QStringLiteral("/A.XLS");
  // The file name must be queued before the click, since the save dialog is answered while the
  // click is being handled.
  recorder->QueueAnswer(file);
  TFormDriver::Click(Part(form, "btnExport"));
  // Taken before Infos, which would clear the dialog entry.
  const QStringList dialogs = recorder->Shown().filter(QStringLiteral("SaveFileDialog|商业健康保险扣除导出|"));
  ASSERT_EQ(dialogs.size(), 1);
  EXPECT_TRUE(dialogs[0].endsWith(QStringLiteral("申城贸易有限公司(91310000MA1FL00001)_202403_商业健康保险扣除信息")))
      << dialogs[0].toStdString();
  EXPECT_EQ(Infos(), QStringList{QStringLiteral("导出成功")});
  EXPECT_TRUE(QFile::exists(file));
  // The extension is recognised whatever its case, so no second one is appended.
  EXPECT_FALSE(QFile::exists(file + QStringLiteral(".xls")));
  // The checked record is printed through the platform's report printer, silently.
  TFormDriver::Click(Part(form, "btnPrint"));
  EXPECT_EQ(Infos(), QStringList());
  EXPECT_EQ(QDir(DataRootPath() + QStringLiteral("Print")).entryList({QStringLiteral("*.pdf")}, QDir::Files).size(), 1);
}

TEST_F(InsuranceListTest, ADeclaredMonthSaysSoOnceAndDeductsNothing) {
  SetDeclareFlags(2, 3);
  Infos();
  auto* form = Open<TTfrmZBXSYYLBX>();
  TFormDriver::ProcessMessages();
  EXPECT_EQ(Infos(), QStringList{QStringLiteral("本月已申报，无法扣除税延养老保险费。")});
  // Only the deduction is locked in a declared month; the download below still works.
  EXPECT_FALSE(Part(form, "btnAutoFill")->Enabled());
  EXPECT_EQ(Part(form, "btnDownload")->Caption(), QStringLiteral("下载凭证信息"));
  EXPECT_EQ(form->QueryEdits.size(), 3u);
  ASSERT_TRUE(form->lblNote);
  EXPECT_TRUE(form->lblNote->Caption().startsWith(QStringLiteral("“月度平均保费”")));
  SetCAType(QStringLiteral("0006"));
  Download(form);
  // Only the first person in the fixture has a pension voucher, so one person and one row.
  EXPECT_EQ(Infos(), QStringList{QStringLiteral("系统已下载到1位纳税人的税延养老保险信息，您可在列表中查看。")});
  EXPECT_EQ(RowCount(form), 1);
  TFormDriver::SavePng(form, QStringLiteral("resident-zbx-pension.png"));
}

TEST_F(InsuranceListTest, TheOpenersShowTheListModally) {
  for (const bool health : {true, false}) {
    // The opener returns only when its modal form closes, so the answer that cancels it must exist
    // beforehand. Cancelling gives 0.
    TFormAnswer<TTfrmZBXInsurance> answer([](TTfrmZBXInsurance* d) { d->SetModalResult(mrCancel); });
    EXPECT_EQ(health ? ShowSYJKBX(QStringLiteral("0101")) : ShowSYYLBX(QStringLiteral("0101")), 0);
    EXPECT_EQ(answer.Shown, 1);
  }
}

TEST_F(InsuranceListTest, TheProposedExportNameHoldsNoFolderOrControlCharacters) {
  SetCAType(QStringLiteral("0006"));
  // Leading dots, both kinds of slash and a control character must all vanish from the proposed
  // name, while the rest is kept in order.
  GetCurrentKjywr()->SetNSRMC(QStringLiteral("..申城/贸易\\有限\x01公司"));
  auto* form = Open<TTfrmZBXSYJKBX>();
  Download(form);
  // Without a checked row the export would stop at its message and propose no name.
  CheckRow(form, 0);
  recorder->ClearShown();
  TFormDriver::Click(Part(form, "btnExport"));  // no answer: the dialog is cancelled
  const QStringList dialogs = recorder->Shown().filter(QStringLiteral("SaveFileDialog|"));
  ASSERT_EQ(dialogs.size(), 1);
  EXPECT_EQ(dialogs[0].section(QLatin1Char('|'), 2),
            QStringLiteral("申城贸易有限公司(91310000MA1FL00001)_202403_商业健康保险扣除信息"));
  EXPECT_TRUE(Infos().isEmpty()) << "nothing exported";
}
