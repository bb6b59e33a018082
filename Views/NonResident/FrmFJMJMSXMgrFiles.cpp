// The schedule view's files: the import template's download, the import of
// reduction matters from a workbook, and the export of the month.

#include "f_FrmFJMJMSXMgr.h"

#include "Business/NonResident/Schedules/f_Kel_FJM_JMXXMgrIntf.h"
#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Platform/UI/Dialogs.h"
#include "Platform/UI/Label.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString kExcelFilter = QStringLiteral("导出EXCEL文件（*.xls）|*.xls");

// Leaves the report in errors as well as returning its text, so a caller may use either; no report
// gives an empty text.
QString ErrorText(IKel_FJM_JMXXManager* manager, IntfPtr<IErrorInfo>& errors) {
  manager->GetErrorInfo(errors);
  return errors ? errors->GetText() : QString();
}

// The manager's report when it has one, else the fixed text.
void ShowResult(IKel_FJM_JMXXManager* manager, const QString& caption, const QString& fallback) {
  IntfPtr<IErrorInfo> errors;
  if (!ErrorText(manager, errors).isEmpty())
    ShowErrorResult(caption, errors.get(), QStringLiteral("关闭"));
  else
    GetUIService()->ShowInfo(fallback, QString());
}

}  // namespace

// An empty result means stop: the dialog was cancelled, the file is in use, or its path failed the
// check. For a file in use the user has been told here, so the callers just return.
QString TfrmFJMJMSXMgr::ChooseExcelFile(const QString& title, const QString& proposed, bool exporting) {
  TSaveDialog dialog(this);
  dialog.SetTitle(title);
  dialog.SetFilter(kExcelFilter);
  dialog.SetFileName(proposed);
  if (!dialog.Execute()) return {};
  QString fileName = dialog.FileName();
  // The suffix is compared without case, so "A.XLS" stays as it is, while "a.xlsx" becomes
  // "a.xlsx.xls".
  if (QFileInfo(fileName).suffix().toLower() != QLatin1String("xls")) fileName += QStringLiteral(".xls");
  const IntfPtr<IBaseFuncs> funcs = GetBaseFuncs();
  if (GetBaseFuncs()->IsFileInUse(fileName)) {
    GetUIService()->ShowInfo(
        QStringLiteral("\"%1\"文件正在被使用，请先关闭该文件，再进行本操作。").arg(QFileInfo(fileName).fileName()),
        QString());
    return {};
  }
  // An export asks whether the file can be written, the template download has the path prepared.
  if (exporting ? !funcs->CanWriteFile(fileName) : !funcs->PrepareFilePath(fileName)) return {};
  return fileName;
}

void TfrmFJMJMSXMgr::N_MBXZClick(TObject*) {
  Handled("N_MBXZClick", [&] {
    const QString fileName =
        ChooseExcelFile(QStringLiteral("非居民减免事项附表"), QStringLiteral("非居民减免事项附表"), false);
    if (fileName.isEmpty()) return;
    const IntfPtr<IKel_FJM_JMXXManager> manager = Kel_FJM_JMXXManager();
    // 0 is success; any other code shows the manager's report or, without one, the fixed text.
    if (manager->ExportTemplate(fileName, GetUIService()->NewProgressView().get()) != 0)
      ShowResult(manager.get(), QStringLiteral("模板下载结果"), QStringLiteral("模板下载失败。"));
    else
      GetUIService()->ShowInfo(QStringLiteral("模板下载成功。"), QString());
  });
}

void TfrmFJMJMSXMgr::N_ImportClick(TObject*) {
  Handled("N_ImportClick", [&] {
    if (ReadOnlyMode) return;
    const IntfPtr<IUIService> ui = GetUIService();
    QString fileName;
    if (!ui->OpenFileDialog(fileName, QStringLiteral("打开"), QStringLiteral("导入文件（*.xls;*.xlsx）|*.xls;*.xlsx")))
      return;
    const IntfPtr<IKel_FJM_JMXXManager> manager = Kel_FJM_JMXXManager();
    // The import works on a collection of its own that starts from the current Summaries. Nothing
    // is saved until the user confirms below.
    IntfPtr<IKel_FJM_JMSummarys> imported;
    manager->NewJMSummarys(imported);
    imported->AssignItems(Summaries.get());
    IntfPtr<IErrorInfo> errors;
    if (manager->ImportJMFromFile(fileName, imported, ProgressView.get()) == -1) {
      ui->ShowInfo(ErrorText(manager.get(), errors), QString());
      return;
    }
    // Called for the report it leaves in errors, not for the text: an import that did not return
    // -1 may still have remarks to show before the user decides.
    ErrorText(manager.get(), errors);
    if (!imported || imported->GetCount() == 0) {
      ShowErrorResult(QStringLiteral("导入结果"), errors.get(), QStringLiteral("关闭"));
      return;
    }
    const QString buttons = QStringLiteral("继续导入;取消");
    int32_t pressed = 0;
    // With this code the report's text is the name of a result file, which the dialog is given to
    // show. It is removed afterwards only if IsHostResultFile accepts the name, so other files are
    // left alone.
    if (errors && errors->GetCode() == kReportFileErrorCode) {
      const QString report = errors->GetText();
      pressed = ui->NewMessageDialog()->Execute(report, buttons, QStringLiteral("结果"));
      if (IsHostResultFile(report)) QFile::remove(report);
    } else {
      pressed =
          ui->NewMessageDialog()->ExecuteText(errors ? errors->GetText() : QString(), buttons, QStringLiteral("结果"));
    }
    // 1 is the first button, "继续导入"; any other answer ends here with nothing saved.
    if (pressed != 1) return;
    if (manager->SaveObjects(imported.get(), QStringLiteral("SAVETYPE=UPDATE;"), ProgressView.get()) != 0) {
      ui->ShowInfo(QStringLiteral("导入失败"), QString());
      return;
    }
    ui->ShowInfo(QStringLiteral("导入成功"), QString());
    // The manager is set up again for the month after the save and before the refresh, so that the
    // totals and the check for zero summaries follow the imported data.
    manager->Init(SDYF, QString());
    UpdateTotals();
    IntfPtr<IKel_FJM_JMSummarys> invalid;
    manager->GetZeroJMSummarys(invalid);
    if (invalid && invalid->GetCount() > 0) ShowJMSXErrorList(invalid.get());
    LoadList(Kind);
    ShowSummaryGrid();
  });
}

void TfrmFJMJMSXMgr::btnExportClick(TObject*) {
  Handled("btnExportClick", [&] {
    // Without a current agent the name part is built from an empty text; the month part is the
    // caption of lblSDYF.
    const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
    const QString proposed = QStringLiteral("%1_%2_非居民所得减免事项附表")
                                 .arg(FileNameComponent(agent ? agent->GetNSRMC() : QString()), lblSDYF->Caption());
    const QString fileName = ChooseExcelFile(QStringLiteral("非居民减免事项附表导出"), proposed, true);
    if (fileName.isEmpty()) return;
    const IntfPtr<IKel_FJM_JMXXManager> manager = Kel_FJM_JMXXManager();
    const IntfPtr<IUIService> ui = GetUIService();
    IntfPtr<IErrorInfo> errors;
    const auto failed = [&] {
      const QString text = QStringLiteral("获取减免事项失败：") + ErrorText(manager.get(), errors);
      LogMessage(text);
      ui->ShowInfo(text, QString());
    };
    // The summary list shown goes as it is; a list not shown is loaded.
    const auto list = [&](int kind, IntfPtr<IKel_FJM_JMSummarys>& summaries) {
      // Reusing the shown list saves a load. For another kind the condition is filled first,
      // because LoadObjects selects by it; -1 alone is a failure, so an empty list still counts as
      // loaded.
      if (Kind == kind) {
        summaries = Summaries;
        return true;
      }
      manager->NewJMSummarys(summaries);
      FillCondition(kind);
      return manager->LoadObjects(Condition.get(), summaries.get(), ProgressView.get()) != -1;
    };
    IntfPtr<IKel_FJM_JMSummarys> reductions, taxFree;
    // Kind 0 is the reductions and kind 1 the tax-free items. If the first load fails the second
    // is not tried, so the error reported belongs to the load that failed.
    if (!list(0, reductions) || !list(1, taxFree)) return failed();
    // Treaty items already held are used as they are; a missing or empty list is loaded under kind
    // 2.
    IntfPtr<IKel_FJM_SSXDItems> treaties = TreatyItems;
    if (!treaties || treaties->Count() == 0) {
      manager->NewSSXDItems(treaties);
      FillCondition(2);
      if (manager->LoadSSXDObjects(Condition.get(), treaties.get(), ProgressView.get()) == -1) return failed();
    }
    // The loads above may have left the shared Condition on another kind, so it is filled again
    // for the kind on screen.
    FillCondition(Kind);
    // The export stops only when all three lists are empty; one item in any of them is enough to
    // write the file.
    if (reductions->GetCount() == 0 && taxFree->GetCount() == 0 && treaties->Count() == 0) {
      ui->ShowInfo(QStringLiteral("您在[%1]没有可导出的事项。")
                       .arg(GetBaseFuncs()->FormatDate(SDYF, QStringLiteral("yyyy年MM月"))),
                   QString());
      return;
    }
    if (manager->ExportObjects(reductions.get(), taxFree.get(), fileName, treaties.get()) != 0)
      ShowResult(manager.get(), QStringLiteral("导出结果"), QStringLiteral("导出文件失败！"));
    else
      ui->ShowInfo(QStringLiteral("导出成功"), QString());
  });
}
