/*
 * Matches the captions in the first sheet's top row to the person fields, then takes the rows one
 * by one and gathers those that pass into a list, which is saved in one call after the last row.
 * An unreadable file, a missing sheet or a missing required column ends the import before any
 * person is read, with the cause in Error. A row that fails is noted in Refused and the loop goes
 * on with the next one.
 */
#include "PersonImport.h"

#include "PersonFields.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"

#include <QHash>

namespace {

// Takes off the required mark and the blanks on either side of it, so "* 姓名 " matches the field
// caption "姓名". Only one leading star is removed.
QString Caption(QString text) {
  text = text.trimmed();
  if (text.startsWith(QLatin1Char('*'))) text.remove(0, 1);
  return text.trimmed();
}

}  // namespace

QString PersonTemplateName() { return QStringLiteral("人员信息采集模板.xls"); }

TPersonImportResult ImportPersons(const QString& fileName) {
  TPersonImportResult result;
  const IntfPtr<IExcelService> excel = GetExcelService();
  if (!excel->OpenFile(fileName)) {
    result.Error = QStringLiteral("读取导入文件失败：%1").arg(excel->GetLastError());
    return result;
  }
  const IntfPtr<IExcelSheet> sheet = excel->GetWorkBook()->GetSheets()->GetSheet(0);
  if (!sheet) {
    result.Error = QStringLiteral("导入文件中没有工作表。");
    return result;
  }
  // Which column holds which field, by the captions of the first row.
  std::vector<std::pair<int, const TPersonField*>> columns;
  for (int c = 0; c < sheet->GetColumnCount(); ++c) {
    const QString caption = Caption(sheet->GetCellText(c, 0));
    for (const TPersonField& field : PersonFields())
      if (caption == QString::fromUtf8(field.Caption)) columns.emplace_back(c, &field);
  }
  for (const TPersonField& field : PersonFields()) {
    // Fields are compared by address, so PersonFields() has to hand out the same table on each
    // call.
    const bool present = std::any_of(columns.begin(), columns.end(), [&](const auto& c) { return c.second == &field; });
    if (field.Required && !present) {
      result.Error =
          QStringLiteral("导入文件缺少[%1]列，请使用人员信息采集模板。").arg(QString::fromUtf8(field.Caption));
      return result;
    }
  }

  const IntfPtr<ITaxNsrManager> store = TaxNsrManager();
  const IntfPtr<INsrItems> registered = store->GetNsrItems();
  const IntfPtr<INsrItems> accepted = store->NewNsrItems();
  QHash<QString, int> rowOfDocument;  // the rows of this workbook, by document
  for (int r = 1; r < sheet->GetRowCount(); ++r) {
    if (sheet->IsRowEmpty(r)) continue;
    // The row's fields over a new person, or over a copy of the register's
    // person of the same document, which keeps what the workbook does not hold.
    QString reason;
    const auto read = [&](INsrItem& person) {
      for (const auto& [column, field] : columns)
        if (!SetPersonFieldText(person, *field, sheet->GetCellText(column, r), reason)) return false;
      CompletePerson(person);
      return true;
    };
    IntfPtr<INsrItem> person = store->NewNsrItem();
    // This first reading, onto an empty person, yields the document type and number by which the
    // register is searched.
    if (read(*person)) {
      const QString key = person->GetZZLX() + QLatin1Char('_') + person->GetZZHM();
      const IntfPtr<INsrItem> known =
          registered->GetNsrItem(registered->IndexOfZZHM(person->GetZZLX(), person->GetZZHM()));
      if (const auto earlier = rowOfDocument.constFind(key); earlier != rowOfDocument.constEnd()) {
        reason = QStringLiteral("与第%1行的证照类型和证照号码重复。").arg(earlier.value() + 1);
      } else {
        if (known) {
          person = store->NewNsrItem();
          person->AssignFrom(known.get());
          // The same cells are written over the copy, so the workbook's values win over the
          // register's.
          read(*person);
        }
        // Only a row that passes claims its document. After a refused row, a later one with the
        // same document can still be accepted.
        if (store->VerifyNsrItem(person.get(), reason, QString()) == 0) rowOfDocument.insert(key, r);
      }
    }
    if (!reason.isEmpty()) {
      result.Refused.push_back({r + 1, person->GetXM(), person->GetZZHM(), reason});
      continue;
    }
    accepted->Add(person.get());
  }
  if (accepted->GetCount() > 0 && store->SaveNsrItems(accepted.get(), QStringLiteral("SAVETYPE=INSERT;"), 0, 0) != 0) {
    result.Error = store->GetErrorInfo()->GetText();
    return result;
  }
  result.Stored = accepted->GetCount();
  return result;
}
