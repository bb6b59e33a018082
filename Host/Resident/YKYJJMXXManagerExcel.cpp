// The relief schedule in Excel: its import template, the export of every
// summary with its items, and the import of relief items into the month's
// summaries, a row each, the rows that cannot be read named in a report.

#include "YKYJJMXXManager.h"
#include "YKYJScheduleSheet.h"

#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/DefaultProgressView.h"
#include "Common/Framework/ExcelExport.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"

#include "Platform/Exceptions.h"

#include <QHash>

namespace {

// Turns summaries into sheet rows and sheet rows back into summaries. The template, the export and
// the import all take their headings from Captions(), so a sheet written by one fits the others.
// The import loads the month first, finds each row's summary by person, income item and relief
// kind, and adds the item to a copy in the caller's list; it calls no save. Each entry point
// clears FErrorInfo at its start and leaves its messages there.
QString Method(const char* name) { return QStringLiteral("TKel_YKYJ_JMXXManager.") + QLatin1String(name); }

// The sheet's columns, in order; the first four name the person.
enum TJMColumn { jcGH, jcXM, jcZZLX, jcZZHM, jcSDXM, jcJMLX, jcJMSX, jcJMXZ, jcJMJE, jcCount };
// The person captions come first in Captions(), so a change in their number stops the build here
// instead of shifting this schedule's own columns.
static_assert(jcSDXM == kYKYJPersonColumns);
// Sized from the enum, 9 - 4 = 5. One caption too many fails to compile, but one too few leaves a
// null entry and an empty heading.
const char* const kOwnCaptions[jcCount - jcSDXM] = {"*所得项目", "*减免类型", "*减免事项", "*减免性质", "*减免金额"};
// The export writes these two words and the import compares cells with them exactly, so both sides
// change together.
const QString kReduction = QStringLiteral("减税");
const QString kTaxFree = QStringLiteral("免税");

QStringList Captions() {
  QStringList captions = YKYJPersonCaptions();
  for (const char* caption : kOwnCaptions) captions << QString::fromUtf8(caption);
  return captions;
}

}  // namespace

int32_t TKel_YKYJ_JMXXManager::ExportTemplate(const QString& fileName, IProgressView* progress) {
  const TLogScope scope(Method("ExportTemplate"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    FErrorInfo->Clear();
    const IntfPtr<IProgressView> view = ProgressViewOrDefault(progress);
    const IntfPtr<IExcelService> excel = GetExcelService();
    const IntfPtr<IExcelSheet> sheet = NewExportSheet(*excel, Captions(), 0, *view);
    const int32_t result = FinishExcelExport(*excel, *sheet, 0, jcCount - 1, fileName, 0, *view, *FErrorInfo);
    if (result == 0) {
      // Success is reported under the same code as errors, so callers must go by the result, not
      // by whether FErrorInfo is empty.
      FErrorInfo->Clear();
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("导出成功。"));
    }
    return result;
  });
}

int32_t TKel_YKYJ_JMXXManager::ExportObjects(IKel_YKYJ_JMSummarys* reductions, IKel_YKYJ_JMSummarys* taxFree,
                                             const QString& fileName) {
  const TLogScope scope(Method("ExportObjects"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    FErrorInfo->Clear();
    // A row per item; a summary without items has one row of its own.
    struct TRow {
      IntfPtr<IKel_YKYJ_JMSummary> Summary;
      IntfPtr<IKel_YKYJ_JMItem> Item;
    };
    std::vector<TRow> rows;
    // Either list may be null and is then skipped; reductions come before tax-free summaries.
    for (IKel_YKYJ_JMSummarys* list : {reductions, taxFree})
      for (int i = 0; list && i < list->GetCount(); ++i) {
        const IntfPtr<IKel_YKYJ_JMSummary> summary = list->GetSummary(i);
        const IntfPtr<IKel_YKYJ_JMItems> items = summary->GetItems();
        // Two summaries, one with three items and one with none, give 3 + 1 = 4 rows.
        if (items->GetCount() == 0) rows.push_back({summary, nullptr});
        for (int j = 0; j < items->GetCount(); ++j) rows.push_back({summary, items->GetJMItem(j)});
      }
    if (rows.empty()) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("没有可处理的数据！"));
      return -1;
    }
    const IntfPtr<IJMXXYHCodeDict> dict = GetJMXXYHCodeDict();
    const IntfPtr<IProgressView> view(new TDefaultProgressView());
    const IntfPtr<IExcelService> excel = GetExcelService();
    const int count = static_cast<int>(rows.size());
    const IntfPtr<IExcelSheet> sheet = NewExportSheet(*excel, Captions(), count, *view);
    for (int r = 0; r < count; ++r) {
      const TRow& row = rows[static_cast<size_t>(r)];
      IKel_YKYJ_JMSummary& summary = *row.Summary;
      const IntfPtr<INsrItem> person = summary.GetNsr();
      // Sheet row 0 is left to the captions, so rows[0] goes to row 1 and the last to row count.
      const int at = r + 1;
      WriteYKYJPersonCells(*sheet, at, person.get(), summary.GetNSRID());
      sheet->SetCellText(jcSDXM, at, GetSDXMCodeDict()->GetCaption(summary.GetSDXM()));
      sheet->SetCellText(jcJMLX, at, summary.GetJMLX() == kJMKindReduction ? kReduction : kTaxFree);
      // Without an item the last three columns stay unwritten, while the person, income item and
      // kind are already filled in.
      if (!row.Item) continue;
      sheet->SetCellText(jcJMSX, at, dict->GetJMSXCaption(row.Item->GetJMSX()));
      sheet->SetCellText(
          jcJMXZ, at,
          dict->GetJMXZCaption(summary.GetJMLX(), summary.GetSDXM(), row.Item->GetJMSX(), row.Item->GetJMXZ()));
      sheet->SetCellNumber(jcJMJE, at, row.Item->GetJMJE().ToDouble());
    }
    return FinishExcelExport(*excel, *sheet, 0, jcCount - 1, fileName, count, *view, *FErrorInfo);
  });
}

// Rows fail one by one: a bad row adds a problem and the rest are still taken, so 0 does not mean
// that every row was imported.
int32_t TKel_YKYJ_JMXXManager::ImportJMFromFile(const QString& fileName, IKel_YKYJ_JMSummarys* summarys,
                                                IProgressView* progress) {
  const TLogScope scope(Method("ImportJMFromFile"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    FErrorInfo->Clear();
    if (!summarys) throw Exception(QStringLiteral("没有接收导入数据的列表。"));
    // This must come before the lookup is filled, since it reads FJMSE and FMSSD.
    if (LoadSummarys(QString(), 0) != 0) return -1;
    const IntfPtr<IProgressView> view = ProgressViewOrDefault(progress);
    TYKYJScheduleSheet sheet;
    if (!sheet.Open(fileName, Captions(), *view, *FErrorInfo)) return -1;

    // The loaded summaries by key; each row's item goes to a copy of its summary.
    QHash<QString, IntfPtr<IKel_YKYJ_JMSummary>> loaded, read;
    // FInvalid is left out, so a row that fits only an invalid summary is reported as having
    // nothing to fill in.
    for (const IntfPtr<IKel_YKYJ_JMSummarys>& list : {FJMSE, FMSSD})
      for (int i = 0; i < list->GetCount(); ++i) {
        const IntfPtr<IKel_YKYJ_JMSummary> summary = list->GetSummary(i);
        loaded.insert(TKel_YKYJ_JMSummary::KeyOf(summary->GetNSRID(), summary->GetSDXM(), summary->GetJMLX()), summary);
      }
    const IntfPtr<IJMXXYHCodeDict> dict = GetJMXXYHCodeDict();
    QStringList problems;
    int taken = 0;
    for (const int row : sheet.Rows()) {
      const auto cell = [&](TJMColumn column) { return sheet.Cell(column, row); };
      const QString at = TYKYJScheduleSheet::RowLabel(row);
      const IntfPtr<INsrItem> person = sheet.Person(row, problems);
      if (!person) continue;
      const QString sdxm = GetSDXMCodeDict()->GetCode(cell(jcSDXM));
      const QString kindText = cell(jcJMLX);
      // Other text becomes -1 and is left to the lookup below, whose message quotes the cell as
      // typed.
      const int32_t kind = kindText == kReduction ? kJMKindReduction : kindText == kTaxFree ? kJMKindTaxFree : -1;
      const IntfPtr<IKel_YKYJ_JMSummary> summary =
          loaded.value(TKel_YKYJ_JMSummary::KeyOf(person->GetNSRID(), sdxm, kind));
      if (!summary) {
        problems << at +
                        QStringLiteral("[%1]本月没有需要填写%2事项的%3。").arg(person->GetXM(), kindText, cell(jcSDXM));
        continue;
      }
      const QString jmsx = dict->GetJMSXCode(cell(jcJMSX));
      // The nature is looked up under the kind, income item and matter, so the matter's code must
      // be found first. Its check also comes first, so a wrong matter is not reported as a wrong
      // nature.
      const QString jmxz = dict->GetJMXZCode(kind, sdxm, jmsx, cell(jcJMXZ));
      Currency amount;
      if (jmsx.isEmpty()) {
        problems << at + QStringLiteral("请填写的减免事项不正确。");
        continue;
      }
      if (jmxz.isEmpty()) {
        problems << at + QStringLiteral("请填写的减免性质不正确。");
        continue;
      }
      // Zero and negative amounts are refused like unreadable text: 0 and -5 fail, 0.01 passes.
      if (!Currency::TryParse(cell(jcJMJE), amount) || amount <= Currency()) {
        problems << at + QStringLiteral("减免金额[%1]不正确。").arg(cell(jcJMJE));
        continue;
      }
      const QString key = TKel_YKYJ_JMSummary::KeyOf(summary->GetNSRID(), summary->GetSDXM(), summary->GetJMLX());
      IntfPtr<IKel_YKYJ_JMSummary> copy = read.value(key);
      // Three rows of one summary make one copy, added to the caller's list once, with three
      // items. Working on a copy keeps the sheet's items out of the loaded lists. The items are
      // cleared so that it holds the sheet's rows alone; saving it would therefore replace the
      // stored items, not add to them.
      if (!copy) {
        copy = NewJMSummary();
        copy->Assign(summary.get());
        copy->GetItems()->Clear();
        read.insert(key, copy);
        summarys->AddSummary(copy.get());
      }
      const IntfPtr<IKel_YKYJ_JMItem> item = NewJMItem();
      // The agent, month, income item and kind come from the summary rather than the cells, so the
      // item agrees with the summary it is put under.
      item->SetKJYWRID(summary->GetKJYWRID());
      item->SetSDYF(summary->GetSDYF());
      item->SetNsr(person.get());
      item->SetSDXM(summary->GetSDXM());
      item->SetJMLX(summary->GetJMLX());
      item->SetJMSX(jmsx);
      item->SetJMXZ(jmxz);
      item->SetJMJE(amount);
      copy->GetItems()->AddJMItem(item.get());
      // Counts items, not summaries.
      ++taken;
    }
    sheet.Finish(*FErrorInfo, QStringLiteral("条减免信息"), taken, problems);
    return 0;
  });
}
