// The insurance schedules in Excel: the export of items, a row each under
// the person's document, and the import of a sheet of the same columns into
// copies of the month's summaries, the rows that cannot be read named in a
// report.

#include "YKYJSYBXManager.h"

#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/DefaultProgressView.h"
#include "Common/Framework/ExcelExport.h"
#include "Common/Framework/ExcelImport.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ReportFile.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TaxNsrManagerIntf.h"
#include "Common/Framework/TraceHelpers.h"

#include "Platform/Exceptions.h"

#include <QHash>

namespace {

// The person's columns before the kind's fields.
const char* const kPersonCaptions[] = {"工号", "*姓名", "*证照类型", "*证照号码"};
constexpr int kPersonColumns = 4;

}  // namespace

QStringList TKel_YKYJ_BXManager::ExcelCaptions() const {
  QStringList captions;
  for (const char* caption : kPersonCaptions) captions << QString::fromUtf8(caption);
  for (const TYKYJBXFieldCaption& field : FieldCaptions())
    captions << (field.Required ? QStringLiteral("*") : QString()) + field.Caption;
  return captions;
}

int32_t TKel_YKYJ_BXManager::ExportObjects(const QString& fileName, IKel_YKYJ_BXItems* items, IInterface*) {
  const TLogScope scope(Method("ExportObjects"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    FErrorInfo->Clear();
    if (!items || items->GetCount() == 0) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("没有可处理的数据！"));
      return -1;
    }
    const std::vector<TYKYJBXFieldCaption> fields = FieldCaptions();
    const IntfPtr<IProgressView> view(new TDefaultProgressView());
    const IntfPtr<IExcelService> excel = GetExcelService();
    const int count = items->GetCount();
    const IntfPtr<IExcelSheet> sheet = NewExportSheet(*excel, ExcelCaptions(), count, *view);
    for (int r = 0; r < count; ++r) {
      const IntfPtr<IKel_YKYJ_BXItem> item = items->GetBXItem(r);
      const IntfPtr<INsrItem> person = item->GetNsr();
      const int at = r + 1;
      sheet->SetCellText(0, at, person ? person->GetGH() : QString());
      sheet->SetCellText(1, at, person ? person->GetXM() : item->GetNSRID());
      sheet->SetCellText(2, at, person ? GetZZLXCodeDict()->GetCaption(person->GetZZLX()) : QString());
      sheet->SetCellText(3, at, person ? person->GetZZHM() : QString());
      for (size_t f = 0; f < fields.size(); ++f) {
        const int column = kPersonColumns + static_cast<int>(f);
        const QString value = item->GetValue(fields[f].Name);
        if (fields[f].Money)
          sheet->SetCellNumber(column, at, Currency::Parse(value).ToDouble());
        else
          sheet->SetCellText(column, at, value);
      }
    }
    return FinishExcelExport(*excel, *sheet, 0, kPersonColumns + static_cast<int>(fields.size()) - 1, fileName, count,
                             *view, *FErrorInfo);
  });
}

int32_t TKel_YKYJ_BXManager::ImportFromFile(const QString& fileName, IKel_YKYJ_BXSummarys* summarys,
                                            IProgressView* progress) {
  const TLogScope scope(Method("ImportFromFile"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    FErrorInfo->Clear();
    if (!summarys) throw Exception(QStringLiteral("没有接收导入数据的列表。"));
    if (Load(QString(), false) != 0) return -1;
    const IntfPtr<IExcelService> excel = GetExcelService();
    const IntfPtr<IExcelWorkBook> workBook = OpenImportWorkBook(*excel, fileName, *FErrorInfo);
    if (!workBook) return -1;
    const IntfPtr<IExcelSheet> sheet = workBook->GetActiveSheet();
    TImportKeyColumns keys;
    keys.ZZLXHeader = QStringLiteral("证照类型");
    keys.ZZHMHeader = QStringLiteral("证照号码");
    const IntfPtr<IProgressView> view = ProgressViewOrDefault(progress);
    std::vector<int> rows;
    if (!ImportDataRows(*workBook, *sheet, keys, *view, rows, *FErrorInfo)) {
      excel->CloseFile();
      return -1;
    }
    // The columns by their headers in the rows above the data.
    const QStringList captions = ExcelCaptions();
    std::vector<int> columns(static_cast<size_t>(captions.size()), -1);
    const int header = rows.empty() ? 0 : rows.front() - 1;
    for (int row = 0; row <= header; ++row)
      for (int c = 0; c < sheet->GetColumnCount(); ++c)
        for (qsizetype k = 0; k < captions.size(); ++k)
          if (PlainImportCaption(sheet->GetCellText(c, row)) == PlainImportCaption(captions[k]))
            columns[static_cast<size_t>(k)] = c;
    for (qsizetype k = 1; k < captions.size(); ++k)
      if (captions[k].startsWith(QLatin1Char('*')) && columns[static_cast<size_t>(k)] < 0) {
        FErrorInfo->Add(kMessageErrorCode, QStringLiteral("您选择的文件非系统模板，请下载系统导入模板进行信息填写。"));
        excel->CloseFile();
        return -1;
      }

    QHash<QString, IntfPtr<IKel_YKYJ_BXSummary>> loaded, read;
    for (int i = 0; i < FSummarys->GetCount(); ++i) {
      const IntfPtr<IKel_YKYJ_BXSummary> summary = FSummarys->GetSummary(i);
      loaded.insert(summary->GetNSRID(), summary);
    }
    const std::vector<TYKYJBXFieldCaption> fields = FieldCaptions();
    const IntfPtr<INsrItems> register_ = TaxNsrManager()->GetNsrItems();
    QStringList problems;
    int taken = 0;
    for (const int row : rows) {
      const auto cell = [&](qsizetype k) {
        const int column = columns[static_cast<size_t>(k)];
        return column < 0 ? QString() : sheet->GetCellText(column, row).trimmed();
      };
      const QString at = QStringLiteral("第%1行：").arg(row + 1);
      const IntfPtr<INsrItem> person =
          register_ ? register_->GetNsrItem(register_->IndexOfZZHM(GetZZLXCodeDict()->GetCode(cell(2)), cell(3)))
                    : nullptr;
      if (!person) {
        problems << at + QStringLiteral("当前企业没有证照号码为[%1]的人员信息，请检查。").arg(cell(3));
        continue;
      }
      const IntfPtr<IKel_YKYJ_BXSummary> summary = loaded.value(person->GetNSRID());
      if (!summary) {
        problems << at + QStringLiteral("[%1]本月的所得没有%2扣除，无需填写。").arg(person->GetXM(), Caption());
        continue;
      }
      const IntfPtr<IKel_YKYJ_BXItem> item = NewItem();
      QString fault;
      for (size_t f = 0; f < fields.size() && fault.isEmpty(); ++f) {
        const QString value = cell(kPersonColumns + static_cast<qsizetype>(f));
        Currency amount;
        if (fields[f].Money && !value.isEmpty() && !Currency::TryParse(value, amount))
          fault = QStringLiteral("%1[%2]不是金额。").arg(fields[f].Caption, value);
        else
          item->SetValue(fields[f].Name, value);
      }
      if (!fault.isEmpty()) {
        problems << at + fault;
        continue;
      }
      IntfPtr<IKel_YKYJ_BXSummary> copy = read.value(person->GetNSRID());
      if (!copy) {
        copy = NewSummaryItem();
        copy->Assign(summary.get());
        copy->GetItems()->Clear();
        read.insert(person->GetNSRID(), copy);
        summarys->AddSummary(copy.get());
      }
      CopyEnteredFields(*item);
      item->SetKJYWRID(summary->GetKJYWRID());
      item->SetSDYF(summary->GetSDYF());
      item->SetNsr(person.get());
      copy->GetItems()->AddBXItem(item.get());
      ++taken;
    }
    excel->CloseFile();
    QString report = QStringLiteral("成功读取%1条明细，失败%2条。").arg(taken).arg(problems.size());
    if (!problems.isEmpty()) report += kCRLF + kReportRule + kCRLF + problems.join(kCRLF);
    AddReportFile(*FErrorInfo, report + kCRLF);
    return 0;
  });
}
