// The insurance schedules in Excel: the export of items, a row each under
// the person's document, and the import of a sheet of the same columns into
// copies of the month's summaries, the rows that cannot be read named in a
// report.

#include "YKYJSYBXManager.h"
#include "YKYJScheduleSheet.h"

#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/DefaultProgressView.h"
#include "Common/Framework/ExcelExport.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"

#include "Platform/Exceptions.h"

#include <QHash>

// The captions built here fix one column layout for both directions: the person's columns first,
// then field f at kYKYJPersonColumns + f. Export writes cells at those positions, and import opens
// the sheet against the same captions and reads the same positions back, so the order of
// FieldCaptions must match in all three methods. Export and import both clear the shared
// FErrorInfo before working and report through it. Import stores nothing itself: it fills the
// caller's list with summaries that still have to be saved.
QStringList TKel_YKYJ_BXManager::ExcelCaptions() const {
  QStringList captions = YKYJPersonCaptions();
  for (const TYKYJBXFieldCaption& field : FieldCaptions())
    captions << (field.Required ? QStringLiteral("*") : QString()) + field.Caption;
  return captions;
}

int32_t TKel_YKYJ_BXManager::ExportObjects(const QString& fileName, IKel_YKYJ_BXItems* items, IInterface*) {
  const TLogScope scope(Method("ExportObjects"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    FErrorInfo->Clear();
    // A null or empty list ends with a message and -1 before the Excel service is asked for.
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
      // Row 0 belongs to the captions, so item 0 lands on row 1.
      const int at = r + 1;
      WriteYKYJPersonCells(*sheet, at, person.get(), item->GetNSRID());
      for (size_t f = 0; f < fields.size(); ++f) {
        const int column = kYKYJPersonColumns + static_cast<int>(f);
        const QString value = item->GetValue(fields[f].Name);
        // Amounts go in as numbers so that Excel can calculate with them; other values stay text,
        // which keeps leading zeros and long digit strings intact.
        if (fields[f].Money)
          sheet->SetCellNumber(column, at, Currency::Parse(value).ToDouble());
        else
          sheet->SetCellText(column, at, value);
      }
    }
    return FinishExcelExport(*excel, *sheet, 0, kYKYJPersonColumns + static_cast<int>(fields.size()) - 1, fileName,
                             count, *view, *FErrorInfo);
  });
}

int32_t TKel_YKYJ_BXManager::ImportFromFile(const QString& fileName, IKel_YKYJ_BXSummarys* summarys,
                                            IProgressView* progress) {
  const TLogScope scope(Method("ImportFromFile"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    FErrorInfo->Clear();
    if (!summarys) throw Exception(QStringLiteral("没有接收导入数据的列表。"));
    // Must precede the reading of FSummarys below; a failed load ends the import before the file
    // is opened.
    if (Load(QString(), false) != 0) return -1;
    const IntfPtr<IProgressView> view = ProgressViewOrDefault(progress);
    TYKYJScheduleSheet sheet;
    if (!sheet.Open(fileName, ExcelCaptions(), *view, *FErrorInfo)) return -1;

    QHash<QString, IntfPtr<IKel_YKYJ_BXSummary>> loaded, read;
    for (int i = 0; i < FSummarys->GetCount(); ++i) {
      const IntfPtr<IKel_YKYJ_BXSummary> summary = FSummarys->GetSummary(i);
      loaded.insert(summary->GetNSRID(), summary);
    }
    const std::vector<TYKYJBXFieldCaption> fields = FieldCaptions();
    QStringList problems;
    int taken = 0;
    for (const int row : sheet.Rows()) {
      const QString at = TYKYJScheduleSheet::RowLabel(row);
      const IntfPtr<INsrItem> person = sheet.Person(row, problems);
      if (!person) continue;
      const IntfPtr<IKel_YKYJ_BXSummary> summary = loaded.value(person->GetNSRID());
      if (!summary) {
        problems << at + QStringLiteral("[%1]本月的所得没有%2扣除，无需填写。").arg(person->GetXM(), Caption());
        continue;
      }
      const IntfPtr<IKel_YKYJ_BXItem> item = NewItem();
      QString fault;
      // Stops at the first fault, so a row reports one problem at most. An empty money cell skips
      // the parse and is set as empty; "abc" in one rejects the whole row.
      for (size_t f = 0; f < fields.size() && fault.isEmpty(); ++f) {
        const QString value = sheet.Cell(kYKYJPersonColumns + static_cast<qsizetype>(f), row);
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
      // The copy is made at the person's first readable row, so someone whose rows all fail never
      // reaches the caller's list. Three good rows of one person give one summary with three
      // items. Clearing the copy's items makes the sheet's rows replace the loaded ones instead of
      // adding to them.
      IntfPtr<IKel_YKYJ_BXSummary> copy = read.value(person->GetNSRID());
      if (!copy) {
        copy = NewSummaryItem();
        copy->Assign(summary.get());
        copy->GetItems()->Clear();
        read.insert(person->GetNSRID(), copy);
        summarys->AddSummary(copy.get());
      }
      // Runs once the entered fields are set, since it copies from them. The agent and month come
      // from the loaded summary, not from the sheet.
      CopyEnteredFields(*item);
      item->SetKJYWRID(summary->GetKJYWRID());
      item->SetSDYF(summary->GetSDYF());
      item->SetNsr(person.get());
      copy->GetItems()->AddBXItem(item.get());
      ++taken;
    }
    // Rejected rows do not fail the import: the result is 0 even if none was taken. The count is
    // of items, not persons.
    sheet.Finish(*FErrorInfo, QStringLiteral("条明细"), taken, problems);
    return 0;
  });
}
