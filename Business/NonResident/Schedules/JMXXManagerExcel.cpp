// The reduction schedule and Excel: the import template handed to the user
// and the export of a month's reductions and treaty matters into the export
// template. Neither leaves a half-written file where the user looks: the
// template is copied under a temporary name and renamed over the target, and
// the export saves its workbook only once it is filled.

#include "f_Kel_FJM_JMXXMgrImpl.h"

#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/DefaultProgressView.h"
#include "Common/Framework/ExcelServiceIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Platform/DateTimeText.h"
#include "Platform/Exceptions.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace {

const QString kImportTemplate = QStringLiteral("zy/非居民减免事项附表导入.xls");
const QString kExportTemplate = QStringLiteral("减免信息导出.xls");

// The export template's rows: five prepared rows of reductions from row 5
// with their total in row 10, the treaty section four rows below that total,
// its total in row 19 and the grand total below it.
constexpr int kFirstReductionRow = 5;
constexpr int kReductionTotalRow = 10;
constexpr int kTreatyGap = 4;
constexpr int kTreatyTotalRow = 19;
constexpr int kPreparedRows = 5;

QString Money(Currency value) { return value.ToFixed(2); }

QString Caption(const IntfPtr<ICodeDict>& dict, const QString& code) {
  return dict ? dict->GetCaption(code) : QString();
}

// "YYYY年MM月DD日 至 YYYY年MM月DD日" of the month "yyyyMM".
QString PeriodText(const QString& month) {
  const IntfPtr<IBaseFuncs> base = GetBaseFuncs();
  return FormatDateTime(u"yyyy年mm月dd日", base->PeriodStart(month)) + QStringLiteral(" 至 ") +
         FormatDateTime(u"yyyy年mm月dd日", base->PeriodEnd(month));
}

}  // namespace

// --- The import template

int32_t TKel_FJM_JMXXManager::ExportTemplate(const QString& fileName, IProgressView* progress) {
  const TLogScope scope(JMXXMethod("ExportTemplate"));
  FErrorInfo->Clear();
  if (fileName.isEmpty()) return -1;
  const IntfPtr<IProgressView> view = ProgressViewOrDefault(progress);
  const TProgressFinish finish(*view);
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    view->Start(QStringLiteral("正在下载减免事项附表模板..."), 100, QStringLiteral("进度"));
    view->SetTitle(QStringLiteral("进度"));
    view->ProcessMessages();
    // Written beside the target and renamed over it on success: a failed copy
    // leaves a file of that name as it was.
    QFile source(GetSubAppInfo()->GetHelpPath() + kImportTemplate);
    QSaveFile target(fileName);
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly) ||
        target.write(source.readAll()) != source.size() || !target.commit()) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("减免事项附表模板下载失败，请重试！"));
      return -1;
    }
    view->SetPosition(30);
    return 0;
  });
}

// --- The export

int32_t TKel_FJM_JMXXManager::ExportObjects(IKel_FJM_JMSummarys* reductions, IKel_FJM_JMSummarys* taxFree,
                                            const QString& fileName, IKel_FJM_SSXDItems* treaties) {
  const TLogScope scope(JMXXMethod("ExportObjects"));
  FErrorInfo->Clear();
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    const int reductionCount = reductions ? reductions->GetCount() : 0;
    const int taxFreeCount = taxFree ? taxFree->GetCount() : 0;
    const int treatyCount = treaties ? treaties->Count() : 0;
    if ((reductionCount == 0 && taxFreeCount == 0 && treatyCount == 0) || fileName.isEmpty()) return -1;
    const QString templatePath = GetSubAppInfo()->GetTemplatePath() + kExportTemplate;
    if (!QFileInfo::exists(templatePath)) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("减免信息导出模板不存在"));
      return -1;
    }
    const IntfPtr<IExcelService> excel = GetExcelService();
    if (!excel->OpenFile(templatePath)) throw Exception(excel->GetLastError());
    const IntfPtr<IExcelSheet> sheet = excel->GetWorkBook()->GetActiveSheet();

    QString month;
    if (reductionCount > 0)
      month = reductions->GetItem(0)->GetSDYF();
    else if (taxFreeCount > 0)
      month = taxFree->GetItem(0)->GetSDYF();
    else
      month = treaties->GetItem(0)->GetSDYF();
    sheet->SetCellText(0, 1, QStringLiteral("所属期：  ") + PeriodText(month));
    const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
    sheet->SetCellText(2, 2, agent ? agent->GetNSRMC() : QString());
    sheet->SetCellText(7, 2, agent ? agent->GetKJYWRBM() : QString());

    const IntfPtr<ISDXMCodeDict> items = GetSDXMCodeDict();
    const IntfPtr<ITreeCodeDict> matters = GetTreeCodeDict();
    // The reductions; the tax-free summaries are not written.
    int row = kFirstReductionRow, number = 1, inserted = 0;
    Currency reductionTotal;
    for (int s = 0; s < reductionCount; ++s) {
      const IntfPtr<IKel_FJM_JMSummary> summary = reductions->GetItem(s);
      const IntfPtr<IKel_FJM_JMItems> list = summary ? summary->GetJMItems() : nullptr;
      const IntfPtr<INsrItem> person = summary ? summary->GetNsrItem() : nullptr;
      for (int m = 0; list && m < list->GetCount(); ++m) {
        const IntfPtr<IKel_FJM_JMItem> matter = list->GetItem(m);
        if (!matter) continue;
        if (row >= kReductionTotalRow) {
          sheet->InsertRows(row, 1);
          sheet->MergeCells(3, row, 4, row);
          sheet->MergeCells(5, row, 6, row);
          ++inserted;
        }
        sheet->SetCellNumber(0, row, number);
        sheet->SetCellText(1, row, person ? person->GetXM() : QString());
        sheet->SetCellText(2, row, person ? person->GetNSRSBH() : QString());
        sheet->SetCellText(3, row, Caption(items, matter->GetSDXM()));
        sheet->SetCellText(5, row, Caption(matters, matter->GetJMSX()));
        sheet->SetCellText(7, row, Money(matter->GetJMJE()));
        reductionTotal = reductionTotal + matter->GetJMJE();
        ++row;
        ++number;
      }
    }
    row = std::max(row, kReductionTotalRow);
    sheet->SetCellText(7, row, Money(reductionTotal));

    // The treaty matters, four rows below the reduction total.
    const IntfPtr<IJMXXCodeDict> contents = GetJMXXCodeDict();
    const IntfPtr<ICodeDict> countries = GetCodeDictByCode(QStringLiteral("GJ"));
    row += kTreatyGap;
    number = 1;
    Currency treatyTotal;
    for (int i = 0; i < treatyCount; ++i) {
      const IntfPtr<IKel_FJM_SSXDItem> treaty = treaties->GetItem(i);
      if (!treaty) continue;
      if (number > kPreparedRows) sheet->InsertRows(row, 1);
      const IntfPtr<INsrItem> person = treaty->GetNsrItem();
      sheet->SetCellNumber(0, row, number);
      sheet->SetCellText(1, row, person ? person->GetXM() : QString());
      sheet->SetCellText(2, row, person ? person->GetNSRSBH() : QString());
      sheet->SetCellText(3, row, Caption(contents, treaty->GetXDNR()));
      sheet->SetCellText(4, row, Caption(countries, treaty->GetXDGJDM()));
      sheet->SetCellText(5, row, treaty->GetSSXDMCJTK());
      sheet->SetCellText(6, row, treaty->GetSSXDTK());
      sheet->SetCellText(7, row, Money(treaty->GetJMSE()));
      treatyTotal = treatyTotal + treaty->GetJMSE();
      ++row;
      ++number;
    }
    // The template's treaty total, moved down by every row inserted above it.
    const int treatyTotalRow = kTreatyTotalRow + inserted + std::max(0, number - 1 - kPreparedRows);
    sheet->SetCellText(7, treatyTotalRow, Money(treatyTotal));
    sheet->SetCellText(7, treatyTotalRow + 1, Money(reductionTotal + treatyTotal));
    if (!excel->SaveFile(fileName)) throw Exception(excel->GetLastError());
    return 0;
  });
}
