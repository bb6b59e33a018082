// The insurance schedule views: the twins' table, the load with the
// clearing of invalid summaries, the grid, the edit dialog, export, the
// template copy and import.

#include "YKYJFuBFillSYBX.h"

#include "YKYJSYBXEdit.h"
#include "f_YKYJViewManager.h"

#include "CONTROLS/vxControls/f_DKDJPublics.h"
#include "CONTROLS/vxControls/f_PopMenuControl.h"
#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/FillStatus.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"

#include "Platform/UI/Label.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/VirtualTrees/VirtualStringTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Wendle {

namespace {

// Runs two insurance schedule views from one form class, with all that sets them apart held in two
// constant table rows. ShowView builds the form and hands back its window handle; showing the form
// starts a timer, whose load fills FSummaries and then redraws the grid and totals. Grid rows,
// edit dialog and export find their data in FSummaries by row index, so the list and the row count
// have to change together. Edits come back through callbacks that redraw, while an import saves
// through the manager and then starts the timed load again.
constexpr int kImageColumn = 6;
// The limit itself is still allowed, because the test is "greater than": 200.00 gives no warning,
// 200.01 does.
const Currency kHealthCap = Currency::Parse(u"200");

// Takes the getter as a member pointer, so both kinds share one lookup. The object is first taken
// as the manager type of the kind and only then as the common interface; a null at any step ends
// in null, which the form tests before it uses the manager.
template <class Manager>
IntfPtr<IKel_YKYJ_BXManager> ScheduleManager(IntfPtr<IBusinessObject> (IKel_YKYJ_CategoryManager::*getter)()) {
  const IntfPtr<IKel_YKYJ_CategoryManager> categories = Kel_YKYJ_CategoryManager();
  const IntfPtr<IBusinessObject> object = categories ? ((*categories).*getter)() : nullptr;
  const IntfPtr<Manager> manager = object ? object.As<Manager>() : nullptr;
  return manager ? manager.template As<IKel_YKYJ_BXManager>() : nullptr;
}

// clang-format off
const TSYBXViewKind kHealth = {
    .ClassName = "Tfrm_YKYJFuBFill_SYJKBX",
    .Code = "06-03-02-00",
    .Title = u"商业健康保险税前扣除情况明细表",
    .TotalCaption = u"总商业健康保险费：",
    .IdWidth = 277,
    .PremiumCaption = u"商业健康保险费",
    .Load = [](IKel_YKYJ_BXManager& m, const QString& month) {
      // The two managers load with different arguments, so the common interface is cast back to
      // the concrete one. A manager of the wrong type gives -1, which LoadData handles as a failed
      // load.
      auto* health = dynamic_cast<IKel_YKYJ_SYJKBXManager*>(&m);
      return health ? health->LoadSummaryItems(month, 0, true) : -1;
    },
    .Manager = [] { return ScheduleManager<IKel_YKYJ_SYJKBXManager>(&IKel_YKYJ_CategoryManager::GetSYJKBXManager); },
    .WarnsPremium = true,
    .NoSelection = u"请选择需要修改的商业健康保险。",
    .ExportNone = u"您%1无商业健康保险记录。",
    .ExportName = u"商业健康保险税前扣除情况明细表",
    .TemplateFile = u"zy/商业健康保险税前扣除情况明细表.xls",
    .TemplateName = u"商业健康保险税前扣除情况明细表-导入模板",
    .Edit = &ShowSYJKBXEdit,
};
const TSYBXViewKind kPension = {
    .ClassName = "Tfrm_YKYJFuBFill_SYYLBX",
    .Code = "06-03-03-00",
    .Title = u"税延型商业养老保险税前扣除明细表",
    .TotalCaption = u"总税延养老保险费：",
    .IdWidth = 249,
    .PremiumCaption = u"税延养老保险费",
    .Load = [](IKel_YKYJ_BXManager& m, const QString& month) {
      auto* pension = dynamic_cast<IKel_YKYJ_SYYLBXManager*>(&m);
      return pension ? pension->LoadSummaryItems(month, true) : -1;
    },
    .Manager = [] { return ScheduleManager<IKel_YKYJ_SYYLBXManager>(&IKel_YKYJ_CategoryManager::GetSYYLBXManager); },
    .WarnsPremium = false,
    .NoSelection = u"请选择需要修改的税延养老保险。",
    .ExportNone = u"您%1无税延养老保险记录。",
    .ExportName = u"税延型商业养老保险税前扣除明细表",
    .TemplateFile = u"zy/税延型商业养老保险税前扣除明细表.xls",
    .TemplateName = u"税延型商业养老保险税前扣除明细表-导入模板",
    .Edit = &ShowSYYLBXEdit,
};
// clang-format on

intptr_t ShowView(const TSYBXViewKind& kind, const QString& params) {
  // The log name is built from the last part of the class name: "Tfrm_YKYJFuBFill_SYJKBX" gives
  // "SYJKBX" and so "ShowSYJKBXFuBInfoExt". Renaming the class in the table changes the log text
  // too.
  const TLogScope scope(
      QStringLiteral("Show%1FuBInfoExt").arg(QString::fromLatin1(kind.ClassName).section(QLatin1Char('_'), -1)));
  return Guarded(scope, nullptr, intptr_t(-1), [&] {
    Tfrm_YKYJFuBFill_SYBX* view = nullptr;
    // The kind is told by address, not by content, so callers must pass the table row itself. A
    // copy of kHealth would open the pension view.
    if (&kind == &kHealth)
      view = CreateForm<Tfrm_YKYJFuBFill_SYJKBX>(UIApplication().Owner());
    else
      view = CreateForm<Tfrm_YKYJFuBFill_SYYLBX>(UIApplication().Owner());
    view->SetMainView(YKYJWindowOfText(GetBaseFuncs()->GetParamValue(params, QStringLiteral("FYKYJMainForm"))));
    return static_cast<intptr_t>(view->Handle());
  });
}

// Built during static initialisation. The code repeats the one in kHealth, so the two have to be
// changed together.
const TYKYJViewRow kHealthRow("06-03-02-00",
                              [](int32_t, const QString& params) { return ShowSYJKBXFuBInfoExt(params); });
const TYKYJViewRow kPensionRow("06-03-03-00",
                               [](int32_t, const QString& params) { return ShowSYYLBXFuBInfoExt(params); });

void Info(const QString& text) { GetUIService()->ShowInfo(text, QString()); }

}  // namespace

// Returns the static row by reference, because the form stores a reference in FKind and reads it
// for as long as it lives.
const TSYBXViewKind& SYJKBXViewKind() { return kHealth; }
const TSYBXViewKind& SYYLBXViewKind() { return kPension; }

intptr_t ShowSYJKBXFuBInfoExt(const QString& params) { return ShowView(kHealth, params); }
intptr_t ShowSYYLBXFuBInfoExt(const QString& params) { return ShowView(kPension, params); }

// --- the form

Tfrm_YKYJFuBFill_SYBX::Tfrm_YKYJFuBFill_SYBX(TComponent* owner, const TSYBXViewKind& kind)
    : Tfrm_YKYJFuBFill(owner), FKind(kind) {
  // Dropping the first five characters, "Tfrm_", turns the class name into the component name, for
  // instance "frm_YKYJFuBFill_SYYLBX".
  SetName(QStringLiteral("frm_") + QLatin1String(kind.ClassName).mid(5));
  InitSchedule(QString::fromUtf16(kind.Title), QString::fromUtf16(kind.TotalCaption));
  lblRSCaption->SetHint(QStringLiteral("总人数是指在职的境内人员和境外人员的合计人数，不包括离职（非正常）人员"));
  lblRSCaption->SetShowHint(true);
  // ClassName() reads FKind, which the initialiser list has already set. If the lookup fails,
  // FManager stays null and loading, export and import return without doing anything.
  Guarded(TFailureSite(ClassName() + QStringLiteral(".FormCreate")), nullptr, [&] {
    FManager = FKind.Manager();
    if (FManager) FSummaries = FManager->NewSummaryItems();
  });
  // The order of the columns is a contract: CellText switches on indexes 0 to 5, and kImageColumn
  // names index 6. Inserting a column means renumbering both.
  VSTMain = MakeGrid("VSTMain",
                     {{u"工号", 80},
                      {u"姓名", 100},
                      {u"证照类型", 120},
                      {u"证照号码", kind.IdWidth},
                      {kind.PremiumCaption, 120, true},
                      {u"填写状态", 80},
                      {u"操作", 100}},
                     kImageColumn, true);
  OnShow = [this](TObject* sender) { FormShow(sender); };
}

// Empties the grid while FSummaries is still held, so no row outlives the list it indexes.
void Tfrm_YKYJFuBFill_SYBX::BeforeDestruction() {
  VSTMain->Clear();
  Tfrm_YKYJFuBFill::BeforeDestruction();
}

void Tfrm_YKYJFuBFill_SYBX::FormShow(TObject*) {
  btnModify->SetEnabled(FEditable);
  BuildImportEntries();
  StartLoadTimer();
}

// The redraw runs even when LoadData gave up early, so the row count and the totals always follow
// whatever list FSummaries holds.
void Tfrm_YKYJFuBFill_SYBX::LoadOnTimer() {
  LoadData();
  RefreshSummary();
}

// Replaces FSummaries only at the very end. When the load or the clearing fails, the message is
// shown and the former list stays in place.
void Tfrm_YKYJFuBFill_SYBX::LoadData() {
  const TLogScope scope(ClassName() + QStringLiteral(".LoadData"));
  Guarded(scope, nullptr, [&] {
    if (!FManager) return;
    if (FKind.Load(*FManager, FSDYF) != 0) {
      Info(FManager->GetErrorInfo()->GetText());
      return;
    }
    // A declared month keeps what it was declared with: invalid rows are cleared only while it may change.
    const IntfPtr<IKel_YKYJ_BXSummarys> invalid = FManager->GetInvalidSummaryItems();
    // Clearing has to come before the summaries are fetched below, so that the view takes its list
    // after the invalid rows are gone. In a month that is not editable this whole step is skipped,
    // without a message.
    if (FEditable && invalid && invalid->GetCount() > 0) {
      if (FManager->ClearInvalidSummaryItems() != 0) {
        Info(QStringLiteral("历史数据清除异常。"));
        LogMessage(ClassName() + QStringLiteral(".LoadData: ") + FManager->GetErrorInfo()->GetText());
        return;
      }
      Info(QStringLiteral("您本月存在无效数据，已经自动清除。"));
    }
    FSummaries = FManager->GetSummaryItems();
  });
}

void Tfrm_YKYJFuBFill_SYBX::RefreshSummary() {
  RefreshGrid(VSTMain, FSummaries ? FSummaries->GetCount() : 0);
  // The number of persons comes from the list and not from the row count. Without a list the
  // header shows 0 and "0.00".
  ShowTotals(FSummaries ? FSummaries->GetPersonCount() : 0,
             FSummaries ? FSummaries->GetTotalAmount().ToFixed(2) : QStringLiteral("0.00"));
}

// --- the grid

IntfPtr<IKel_YKYJ_BXSummary> Tfrm_YKYJFuBFill_SYBX::SummaryAt(TVirtualNode* node) const {
  // A node may be null or point past the end of a list that has become shorter. Both give null,
  // which callers turn into blank cells, state -1 or no action.
  if (!node || !FSummaries || static_cast<int>(node->Index) >= FSummaries->GetCount()) return nullptr;
  return FSummaries->GetSummary(static_cast<int>(node->Index));
}

int Tfrm_YKYJFuBFill_SYBX::RowFillState(TVirtualStringTree*, TVirtualNode* node) {
  const IntfPtr<IKel_YKYJ_BXSummary> summary = SummaryAt(node);
  return summary ? summary->GetFillState() : -1;
}

QString Tfrm_YKYJFuBFill_SYBX::CellText(TVirtualStringTree*, TVirtualNode* node, int column) {
  const IntfPtr<IKel_YKYJ_BXSummary> summary = SummaryAt(node);
  if (!summary) return {};
  // A summary without a person still shows its premium and fill state; only columns 0 to 3 stay
  // blank.
  const IntfPtr<INsrItem> person = summary->GetNsr();
  switch (column) {
    case 0:
      return person ? person->GetGH() : QString();
    case 1:
      return person ? person->GetXM() : QString();
    case 2:
      return person ? GetZZLXCodeDict()->GetCaption(person->GetZZLX()) : QString();
    case 3:
      return person ? person->GetZZHM() : QString();
    case 4:
      return summary->GetTotal().ToFixed(2);
    case 5:
      return FillStatusName(summary->GetFillState());
    default:
      return {};
  }
}

// --- the edit dialog

void Tfrm_YKYJFuBFill_SYBX::btnModifyClick(TObject*) {
  Guarded(TFailureSite(ClassName() + QStringLiteral(".btnModifyClick")), nullptr, [&] {
    // No focused row ends silently, while a focused row with nothing selected brings the message.
    // The row that opens is the focused one.
    if (!VSTMain->FocusedNode()) return;
    if (VSTMain->SelectedCount() == 0) {
      Info(QString::fromUtf16(FKind.NoSelection));
      return;
    }
    const IntfPtr<IKel_YKYJ_BXSummary> summary = SummaryAt(VSTMain->FocusedNode());
    if (!summary) return;
    // This only warns, and the dialog opens afterwards all the same. A health total of 250 is
    // reported as 250.00 over 200.00; the pension kind skips the test.
    if (FKind.WarnsPremium && summary->GetTotal() > kHealthCap)
      Info(QStringLiteral("您当前所得月份填写的商业健康保险费为【%1】,已超上限【%2】，请注意。")
               .arg(summary->GetTotal().ToFixed(2), kHealthCap.ToFixed(2)));
    // Both callbacks capture this view, so they must not be called once it is destroyed. The first
    // redraws from FSummaries without loading again; the second moves the grid row and returns the
    // summary found there, or null if there is none.
    FKind.Edit(
        summary.get(), VSTMain,
        [this] {
          PostRefreshMain();
          RefreshSummary();
        },
        [this](TVirtualStringTree* grid, bool next, bool& atLast, bool& atFirst) {
          return SummaryAt(ScheduleGridMove(grid, next, atLast, atFirst));
        });
    VSTMain->Invalidate();
  });
}

// --- files

void Tfrm_YKYJFuBFill_SYBX::btnExportClick(TObject*) {
  const TLogScope scope(QStringLiteral("Tfrm_YKYJFuBFill.btnExportClick"));
  Guarded(scope, nullptr, [&] {
    if (!FManager) return;
    if (!FSummaries || FSummaries->GetCount() == 0) {
      Info(QString::fromUtf16(FKind.ExportNone).arg(lblSDYF->Caption()));
      return;
    }
    QString fileName = QString::fromUtf16(FKind.ExportName);
    if (!GetUIService()->SaveFileDialog(fileName, QStringLiteral("保存"),
                                        QStringLiteral("导出EXCEL文件（*.xls）|*.xls")))
      return;
    // The extension is added first, so that the checks below and the export all work on the final
    // file name.
    fileName = WithXlsExtension(fileName);
    if (ShowFileInUse(fileName) || !GetBaseFuncs()->CanWriteFile(fileName)) return;
    // Flattens the summaries into one item list: two persons with 2 and 3 items give 5 exported
    // items. A summary without an item list is passed over.
    const IntfPtr<IKel_YKYJ_BXItems> items = FManager->NewItems();
    for (int i = 0; i < FSummaries->GetCount(); ++i) {
      const IntfPtr<IKel_YKYJ_BXItems> own = FSummaries->GetSummary(i)->GetItems();
      for (int j = 0; own && j < own->GetCount(); ++j) items->AddBXItem(own->GetBXItem(j).get());
    }
    if (FManager->ExportObjects(fileName, items.get(), nullptr) == 0) {
      Info(QStringLiteral("导出成功。"));
      return;
    }
    const IntfPtr<IErrorInfo> errors = FManager->GetErrorInfo();
    // Prefers the manager's own error text and falls back to a plain message when there is none.
    if (errors && !errors->GetText().isEmpty())
      ShowResultInfo(QStringLiteral("导出结果"), errors.get(), QStringLiteral("关闭"));
    else
      Info(QStringLiteral("导出失败。"));
  });
}

void Tfrm_YKYJFuBFill_SYBX::DoDownloadTemplate() {
  Guarded(TFailureSite(ClassName() + QStringLiteral(".DoDownloadTemplate")), nullptr, [&] {
    const QString source = QDir(GetSubAppInfo()->GetHelpPath()).filePath(QString::fromUtf16(FKind.TemplateFile));
    if (!QFileInfo::exists(source)) {
      Info(QStringLiteral("模板文件不存在！"));
      return;
    }
    QString fileName = QString::fromUtf16(FKind.TemplateName);
    if (!GetUIService()->SaveFileDialog(fileName, QStringLiteral("保存"),
                                        QStringLiteral("导出EXCEL文件（*.xls）|*.xls")))
      return;
    fileName = WithXlsExtension(fileName.trimmed());
    // In use first: the save check would otherwise refuse the file without saying why.
    if (ShowFileInUse(fileName) || !GetBaseFuncs()->ConfirmSaveFile(fileName)) return;
    // QFile::copy does not overwrite an existing file, so the old one has to go first, after the
    // user has confirmed.
    QFile::remove(fileName);
    QFile copy(source);
    if (!copy.copy(fileName)) {
      Info(QStringLiteral("模板下载失败！") + copy.errorString());
      return;
    }
    Info(QStringLiteral("模板下载成功！"));
  });
}

void Tfrm_YKYJFuBFill_SYBX::DoImport() {
  Guarded(TFailureSite(ClassName() + QStringLiteral(".DoImport")), nullptr, [&] {
    if (!FManager || !FEditable) return;
    const IntfPtr<IUIService> ui = GetUIService();
    QString fileName;
    if (!ui->OpenFileDialog(fileName, QStringLiteral("打开"), QStringLiteral("导入文件（*.xls;*.xlsx）|*.xls;*.xlsx")))
      return;
    // The file is read into a list of its own, so the list on screen is untouched if reading fails
    // or the user declines.
    const IntfPtr<IKel_YKYJ_BXSummarys> imported = FManager->NewSummaryItems();
    if (FManager->ImportFromFile(fileName, imported.get(), ui->NewProgressView().get()) != 0) {
      Info(FManager->GetErrorInfo()->GetText());
      return;
    }
    // A successful read can still yield no summaries; the collected messages are shown then and
    // nothing is saved.
    if (imported->GetCount() == 0) {
      ShowResultInfo(QStringLiteral("导入结果"), FManager->GetErrorInfo().get(), QStringLiteral("关闭"));
      return;
    }
    // Only the answer 1 goes on to save.
    if (AskImportResult(FManager->GetErrorInfo().get()) != 1) return;
    if (FManager->SaveSummaryItems(imported.get(), QStringLiteral("SAVETYPE=INSERT;"), ui->NewProgressView().get()) !=
        0) {
      Info(QStringLiteral("导入失败"));
      return;
    }
    PostRefreshMain();
    Info(QStringLiteral("导入成功"));
    // The saved rows are not put into FSummaries here; the timed load fetches them.
    StartLoadTimer();
  });
}

}  // namespace Wendle
