// Reading the deduction answers of both forms into deduction records.

#include "TaxPayDeductionAnswer.h"

namespace {

// Where each form holds a field: the answer file's element (letter case
// counts) and the JSON answer's member; the record keeps the JSON name.
struct TAnswerField {
  const char* Xml;
  const char* Json;
};
// clang-format off
const TAnswerField kRecordList = {"yzxxGrid",   "kkfkLb"};  // the XML list's rows are "yzxxGridlb"
const TAnswerField kLineList   = {"szmxGrid",   "szmxLb"};  // the XML list's rows are "szmxGridlb"
// The forms differ in one name here: XML has kkfhDm where JSON has kkfhdm. Field must therefore be
// asked for kkfhdm, whichever form the answer had.
const TAnswerField kRecordFields[] = {
    {"dzsphm", "dzsphm"}, {"kkfhmc", "kkfhmc"}, {"kkfhDm", "kkfhdm"}, {"sjse", "sjse"},
};
const TAnswerField kLineFields[] = {
    {"yzpzxh", "yzpzxh"},     {"yzpzmxxh", "yzpzmxxh"}, {"ybtse", "ybtse"},   {"skgkDm", "skgkDm"},
    {"zsswjgDm", "zsswjgDm"}, {"zspmDm", "zspmDm"},     {"zspmMc", "zspmMc"}, {"sl", "sl"},
    {"skssqq", "skssqq"},     {"skssqz", "skssqz"},
};
// clang-format on

template <size_t N>
QMap<QString, QString> XmlFields(const TXmlNode& node, const TAnswerField (&fields)[N]) {
  QMap<QString, QString> found;
  for (const TAnswerField& field : fields) {
    const TXmlNode child = node.ChildNode(QLatin1String(field.Xml), Qt::CaseSensitive);
    // A missing element leaves no key, while an empty one is stored as empty text. Complete and
    // Field rely on this difference.
    if (!child.IsNull()) found.insert(QLatin1String(field.Json), child.Text().trimmed());
  }
  return found;
}

template <size_t N>
QMap<QString, QString> JsonFields(const TJsonValue& object, const TAnswerField (&fields)[N]) {
  // Builds the same kind of map as XmlFields, so code that uses a record need not know which form
  // it came from.
  QMap<QString, QString> found;
  for (const TAnswerField& field : fields)
    if (const TJsonValue* value = object.Find(QLatin1String(field.Json)))
      found.insert(QLatin1String(field.Json), value->Text().trimmed());
  return found;
}

// A record whose first levy line names its voucher.
bool Complete(const TDeductionRecord& record) {
  // Only the presence of the key on the first line counts. An empty value passes, and later lines
  // are not looked at.
  return !record.Lines.empty() && record.Lines.front().contains(QStringLiteral("yzpzxh"));
}

}  // namespace

// Returns nullopt for a field the answer did not have, and empty text for one that was there
// without content.
std::optional<QString> TDeductionRecord::Field(const char* name) const {
  const auto found = Fields.constFind(QLatin1String(name));
  if (found == Fields.cend()) return std::nullopt;
  return found.value();
}

std::optional<std::vector<TDeductionRecord>> ReadDeductionRecords(const TXmlNode& root) {
  const TXmlNode list = root.ChildNode(QLatin1String(kRecordList.Xml), Qt::CaseSensitive);
  std::vector<TDeductionRecord> records;
  for (int r = 0; !list.IsNull() && r < list.ChildCount(); ++r) {
    const TXmlNode row = list.Child(r);
    // Other elements in the list are skipped, whereas in the JSON form a row that is not an object
    // fails the whole answer.
    if (row.NodeName() != QLatin1String("yzxxGridlb")) continue;
    TDeductionRecord record;
    record.Fields = XmlFields(row, kRecordFields);
    const TXmlNode lines = row.ChildNode(QLatin1String(kLineList.Xml), Qt::CaseSensitive);
    for (int l = 0; !lines.IsNull() && l < lines.ChildCount(); ++l)
      if (lines.Child(l).NodeName() == QLatin1String("szmxGridlb"))
        record.Lines.push_back(XmlFields(lines.Child(l), kLineFields));
    // One incomplete record rejects everything: with two rows of which the second has no lines,
    // the first is dropped too, so a caller never gets a partial list.
    if (!Complete(record)) return std::nullopt;
    records.push_back(std::move(record));
  }
  if (records.empty()) return std::nullopt;
  return records;
}

std::optional<std::vector<TDeductionRecord>> ReadDeductionRecords(const TJsonValue& data) {
  const TJsonValue* list = data.IsObject() ? data.Find(QLatin1String(kRecordList.Json)) : nullptr;
  if (!list || !list->IsArray() || list->Count() == 0) return std::nullopt;
  std::vector<TDeductionRecord> records;
  for (int32_t r = 0; r < list->Count(); ++r) {
    const TJsonValue& row = list->At(r);
    if (!row.IsObject()) return std::nullopt;
    TDeductionRecord record;
    record.Fields = JsonFields(row, kRecordFields);
    const TJsonValue* lines = row.Find(QLatin1String(kLineList.Json));
    // A missing list, or one that is no array, leaves the record without lines, and the check
    // after the loop then rejects the answer.
    for (int32_t l = 0; lines && lines->IsArray() && l < lines->Count(); ++l)
      if (lines->At(l).IsObject()) record.Lines.push_back(JsonFields(lines->At(l), kLineFields));
    if (!Complete(record)) return std::nullopt;
    records.push_back(std::move(record));
  }
  // Cannot be empty here: the list had at least one row, and each row was either added or ended
  // the function.
  return records;
}
