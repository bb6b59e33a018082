/*
 * Lists the tables to copy and turns each source value into the SQL literal for its target column.
 * NewTransferEntries builds one entry per row of its table and picks the class by the row's
 * conversion. The base FormatValue chooses the literal by the field's data type; two subclasses
 * treat a few columns themselves and leave the others to it. A false result refuses the whole
 * source row, not just the value. Entries filtered by company share the set behind
 * ActiveCompanyIds, which must be filled before their rows are formatted.
 */
#include "TransferEntries.h"

#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/SqlFormat.h"
#include "Platform/Conversions.h"
#include "Platform/Exceptions.h"

#include <QLocale>

#include <optional>

namespace {

// Ignores case, so a column spelled zzlx in the schema still matches ZZLX.
bool IsField(IDBField* field, const char* name) {
  return field->GetName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// Turns the conversion error of a value that is no integer into an empty result, so each caller
// can choose its own fallback instead of ending the copy with an exception.
std::optional<qint64> IntegerOf(IDBValue* value) {
  try {
    return value->AsInt64();
  } catch (const EConvertError&) {
    return std::nullopt;
  }
}

// The previous generation's document types the client takes, by their codes
// there (10, the identity card, is 201 here); other types are not migrated.
// clang-format off
constexpr struct { int From; int To; } kDocumentTypes[] = {
    {10, 201}, {227, 227}, {210, 210}, {237, 237}, {213, 213}, {238, 238}, {208, 208}, {233, 233},
};
// clang-format on

constexpr int kForeignPassport = 227;

// Code 10 gives 201 and 227 gives itself; a code that is not in the table gives nothing, and the
// caller then drops the person.
std::optional<int> MappedDocumentType(qint64 code) {
  for (const auto& type : kDocumentTypes)
    if (type.From == code) return type.To;
  return std::nullopt;
}

// The person base table: the document type mapped (a foreigner's passport
// of a Chinese citizen abroad stays behind), the person's identifiers of the
// tax office and the report states reset.
class TTransferEntryNSRJCXXB final : public TTransferEntryBase {
 public:
  using TTransferEntryBase::TTransferEntryBase;
  bool FormatValue(IDBValue* value, IDBField* field, QString& literal, IDBRecord* row) override {
    if (IsField(field, "ZZLX")) {
      const std::optional<qint64> code = IntegerOf(value);
      const std::optional<int> mapped = code ? MappedDocumentType(*code) : std::nullopt;
      if (!mapped) return false;
      // The column is looked up first because a source row may lack it. Without it, or with a
      // value that is no integer, the passport is taken over: type 227 is refused only when SFJWRY
      // is 1.
      if (*mapped == kForeignPassport && row->IndexOf(QStringLiteral("SFJWRY")) >= 0) {
        const std::optional<qint64> abroad = IntegerOf(row->GetValueByName(QStringLiteral("SFJWRY")).get());
        if (abroad && *abroad == 1) return false;
      }
      literal = QString::number(*mapped);
      return true;
    }
    if (IsField(field, "ZZRDZDAH") || IsField(field, "ZZRDJXH") || IsField(field, "NSRSBH")) {
      literal = QStringLiteral("''");
      return true;
    }
    if (IsField(field, "RZZT") || IsField(field, "SBZT")) {
      literal = QStringLiteral("0");
      return true;
    }
    // The company filter on KJYWRID still applies to persons through this call.
    return TTransferEntryBase::FormatValue(value, field, literal, row);
  }
};

// The person change table: whether the person is employed becomes the
// employment type of this client.
class TTransferEntryNSRJCXXBDB final : public TTransferEntryBase {
 public:
  using TTransferEntryBase::TTransferEntryBase;
  bool FormatValue(IDBValue* value, IDBField* field, QString& literal, IDBRecord* row) override {
    // The base rule goes first: it refuses rows of inactive companies and leaves a finished
    // literal for the columns not changed below.
    if (!TTransferEntryBase::FormatValue(value, field, literal, row)) return false;
    const int32_t type = field->GetDataType();
    // Types 1 to 3 are the ones the base rule formats as integers; an SFGY column of another type
    // keeps the base literal.
    if (type < 1 || type > 3 || !IsField(field, "SFGY")) return true;
    const IntfPtr<IRZSGCYLXCodeDict> types = GetRZSGCYLXCodeDict();
    if (!types) throw Exception(QStringLiteral("任职受雇从业类型字典不存在。"));
    const std::optional<qint64> employed = IntegerOf(value);
    // 1 gives the code of rmGY; any other number, and a value that is no integer, gives that of
    // rmQT.
    const QString code = types->GetMemberCode(employed && *employed == 1 ? rmGY : rmQT);
    // The code goes into the script unquoted only as a number.
    int32_t number = 0;
    literal = TryStrToInt(code, number) ? QString::number(number) : QuotedSQLText(code);
    return true;
  }
};

// The value conversions an entry applies beyond the common rule.
enum class TTransferConversion { None, PersonBase, PersonChange };

}  // namespace

// One set shared by all filtered entries and handed out by reference: ids of an earlier run stay
// in it until they are removed.
QSet<QString>& ActiveCompanyIds() {
  static QSet<QString> ids;
  return ids;
}

TTransferEntryBase::TTransferEntryBase(QString table, QString caption, bool required, bool filterByCompany)
    : FTable(std::move(table)), FCaption(std::move(caption)), FRequired(required), FFilterByCompany(filterByCompany) {}

bool TTransferEntryBase::FormatValue(IDBValue* value, IDBField* field, QString& literal, IDBRecord*) {
  const int32_t type = field->GetDataType();
  if (type >= 1 && type <= 3) {
    const std::optional<qint64> number = IntegerOf(value);
    literal = number ? QString::number(*number) : QuotedSQLText(value->AsString());
    // The set holds decimal text, so the id 12 passes only when "12" is in it. An id that is no
    // integer is refused, and an empty set refuses every row that has this column.
    if (FFilterByCompany && IsField(field, "KJYWRID")) return number && ActiveCompanyIds().contains(literal);
    return true;
  }
  if (type == 4 || type == 5) {
    try {
      // The shortest form that reads back as the same double: 0.1 stays 0.1 and no precision is
      // lost.
      literal = QString::number(value->AsFloat(), 'g', QLocale::FloatingPointShortest);
    } catch (const EConvertError&) {
      literal = QuotedSQLText(value->AsString());
    }
    return true;
  }
  literal = QuotedSQLText(value->AsString());
  return true;
}

QList<IntfPtr<ITransferEntry>> NewTransferEntries() {
  struct TRow {
    const char* Table;
    const char16_t* Caption;
    bool Required;
    bool FilterByCompany;
    TTransferConversion Conversion;
  };
  // clang-format off
  static const TRow kRows[] = {
      {"KJYWRXXB",    u"企业",     true,  false, TTransferConversion::None},
      {"KJYWRXXBMFB", u"企业",     true,  true,  TTransferConversion::None},
      {"PZB_NEW",     u"核定信息", true,  true,  TTransferConversion::None},
      {"NSRJCXXZB",   u"人员",     true,  true,  TTransferConversion::PersonBase},
      {"NSRJCXXFB",   u"人员",     true,  true,  TTransferConversion::None},
      {"NSRJCXXBDB",  u"人员",     true,  true,  TTransferConversion::PersonChange},
      {"NSRJCXXSBB",  u"人员申报", false, true,  TTransferConversion::None},
      {"CZYXXB",      u"配置",     true,  true,  TTransferConversion::None},
      {"SHCAXXB",     u"配置",     true,  true,  TTransferConversion::None},
      {"USERPZB",     u"配置",     false, true,  TTransferConversion::None},
  };
  // clang-format on
  QList<IntfPtr<ITransferEntry>> entries;
  for (const TRow& row : kRows) {
    const QString table = QString::fromLatin1(row.Table);
    const QString caption = QString::fromUtf16(row.Caption);
    // A new conversion needs its own case here: without one its table would get no entry and be
    // left out of the copy without an error.
    switch (row.Conversion) {
      case TTransferConversion::None:
        entries << IntfPtr<ITransferEntry>(new TTransferEntryBase(table, caption, row.Required, row.FilterByCompany));
        break;
      case TTransferConversion::PersonBase:
        entries << IntfPtr<ITransferEntry>(
            new TTransferEntryNSRJCXXB(table, caption, row.Required, row.FilterByCompany));
        break;
      case TTransferConversion::PersonChange:
        entries << IntfPtr<ITransferEntry>(
            new TTransferEntryNSRJCXXBDB(table, caption, row.Required, row.FilterByCompany));
        break;
    }
  }
  return entries;
}
