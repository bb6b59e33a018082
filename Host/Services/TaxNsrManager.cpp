#include "TaxNsrManager.h"

#include "DBMechanism.h"
#include "DBQuery.h"
#include "HostClasses.h"
#include "ParamText.h"

#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/ReportFile.h"
#include "Platform/Exceptions.h"
#include "Platform/PropInfo.h"

#include <QStringList>
#include <QUuid>

#include <cmath>
#include <optional>
#include <utility>

namespace {

const QString kRegisterTable = QStringLiteral("NSRJCXXZB");

// The register's columns are the published properties of a person, so the
// statements are built once from them.
struct TRegisterStatements {
  QStringList Columns;
  QString Insert;  // a person already in the register is updated in place, keeping its position
  QString Update;
  QString Delete;

  TRegisterStatements() {
    const IntfPtr<INsrItem> prototype(new TNsrItem());
    for (int32_t i = 0; i < prototype->GetPropCount(); ++i) Columns << prototype->GetPropName(i);
    QStringList values, assignments;
    for (const QString& column : Columns) {
      values << QLatin1Char(':') + column;
      if (!IsKey(column)) assignments << QStringLiteral("%1 = :%1").arg(column);
    }
    QStringList fromExcluded;
    for (const QString& column : Columns)
      if (!IsKey(column)) fromExcluded << QStringLiteral("%1 = excluded.%1").arg(column);
    const QString where = QStringLiteral(" WHERE KJYWRID = :KJYWRID AND NSRID = :NSRID");
    Insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT (KJYWRID, NSRID) DO UPDATE SET %4")
                 .arg(kRegisterTable, Columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")),
                      fromExcluded.join(QStringLiteral(", ")));
    Update = QStringLiteral("UPDATE %1 SET %2").arg(kRegisterTable, assignments.join(QStringLiteral(", "))) + where;
    Delete = QStringLiteral("DELETE FROM %1").arg(kRegisterTable) + where;
  }

  static bool IsKey(const QString& column) {
    return column == QLatin1String("KJYWRID") || column == QLatin1String("NSRID");
  }
};

const TRegisterStatements& Statements() {
  static const TRegisterStatements statements;
  return statements;
}

int32_t CurrentAgentId() {
  const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
  return agent ? agent->GetKJYWRID() : 0;
}

// Binds every column of a person; a birth date that is not set is stored as
// NULL, amounts with all four decimals (their text has two).
void BindPerson(IDBParams& params, INsrItem& person) {
  const QStringList& columns = Statements().Columns;
  for (int32_t i = 0; i < columns.size(); ++i) {
    if (columns[i] == QLatin1String("CSNY") && static_cast<double>(person.GetCSNY()) == 0)
      params.SetParam(columns[i], QVariant());
    else if (columns[i] == QLatin1String("GRGBZE"))
      params.SetTextParam(columns[i], person.GetGRGBZE().ToString());
    else if (columns[i] == QLatin1String("GRTZBL"))
      params.SetTextParam(columns[i], person.GetGRTZBL().ToString());
    else
      params.SetTextParam(columns[i], person.GetPropValue(i));
  }
}

// How the register's load sets a property from a stored value.
enum class TRegisterWrite { Text, Ordinal, Amount, Date, FromText };

struct TRegisterColumn {
  int32_t Column;
  int32_t Index;
  const TPropInfo* Prop;
  TRegisterWrite Write;
  bool EmptyByDefault = false;  // a text property that a new person holds empty
};

TRegisterWrite RegisterWriteOf(const TPropInfo& prop) {
  if (!prop.IsWritable()) return TRegisterWrite::FromText;
  const TTypeInfo& type = prop.PropType();
  switch (type.Kind) {
    case tkString:
    case tkLString:
    case tkWString:
      return TRegisterWrite::Text;
    case tkInteger:
    case tkInt64:
    case tkEnumeration:
      return TRegisterWrite::Ordinal;
    case tkFloat:
      if (type.FloatType == ftCurr) return TRegisterWrite::Amount;
      if (type.Name.compare(u"TDateTime", Qt::CaseInsensitive) == 0 ||
          type.Name.compare(u"TDate", Qt::CaseInsensitive) == 0)
        return TRegisterWrite::Date;
      return TRegisterWrite::FromText;
    default:
      return TRegisterWrite::FromText;
  }
}

// Amounts beyond this are read from their text, which judges their range.
constexpr int64_t kLargestStoredAmount = 100'000'000'000'000;

// An amount as it is stored: digits with an optional sign and point, nothing
// that the reading of a user's amount would remove first.
bool IsPlainAmount(QStringView text) {
  if (text.isEmpty()) return false;
  for (const QChar c : text)
    if (!((c >= u'0' && c <= u'9') || c == u'.' || c == u'-')) return false;
  return true;
}

// A date as the register writes it, "yyyy-MM-dd" or "yyyy-MM-dd hh:mm:ss";
// false for any other text.
bool ReadStoredDateTime(QStringView text, TDateTime& value) {
  if (text.size() != 10 && text.size() != 19) return false;
  static constexpr int kDigits[][2] = {{0, 4}, {5, 2}, {8, 2}, {11, 2}, {14, 2}, {17, 2}};
  static constexpr char16_t kSeparators[] = {u'-', u'-', u' ', u':', u':'};
  static constexpr int kSeparatorAt[] = {4, 7, 10, 13, 16};
  const int fields = text.size() == 10 ? 3 : 6;
  int values[6] = {0, 0, 0, 0, 0, 0};
  for (int f = 0; f < fields; ++f) {
    if (f > 0 && text[kSeparatorAt[f - 1]] != kSeparators[f - 1]) return false;
    for (int i = kDigits[f][0]; i < kDigits[f][0] + kDigits[f][1]; ++i) {
      const char16_t c = text[i].unicode();
      if (c < u'0' || c > u'9') return false;
      values[f] = values[f] * 10 + (c - u'0');
    }
  }
  return TryEncodeDateTime(values[0], values[1], values[2], values[3], values[4], values[5], 0, value);
}

// Sets the property from the stored cell where that gives what its text
// would give: a stored NULL leaves it, a text property takes the text, a
// whole number within the type's range, a plain amount and a date in the
// register's own form are set as they are. False for the rest, which are read from their text.
bool SetStoredValue(TNsrItem& person, const TRegisterColumn& column, const TDBResult& result, int32_t row) {
  const TDBResult::TCell& cell = result.Cell(row, column.Column);
  if (cell.kind == TDBResult::ckNull) return true;
  switch (column.Write) {
    case TRegisterWrite::Text:
      if (cell.kind != TDBResult::ckText) return false;
      // Most of a person's texts are stored empty, as a new person holds them.
      if (cell.span.length == 0 && column.EmptyByDefault) return true;
      column.Prop->SetStr(person, result.Text(cell));
      return true;
    case TRegisterWrite::Ordinal: {
      const TTypeInfo& type = column.Prop->PropType();
      if (cell.kind != TDBResult::ckInteger || cell.integer < type.MinValue || cell.integer > type.MaxValue)
        return false;
      column.Prop->SetOrd(person, cell.integer);
      return true;
    }
    case TRegisterWrite::Amount: {
      // The column's numeric affinity stores amounts as numbers; one that is
      // a four-decimal amount exactly is what its text reads as.
      Currency amount;
      if (cell.kind == TDBResult::ckFloat) {
        if (!std::isfinite(cell.real) || std::fabs(cell.real) >= kLargestStoredAmount) return false;
        amount = Currency(cell.real);
        if (amount.ToDouble() != cell.real) return false;
      } else if (cell.kind == TDBResult::ckInteger) {
        if (cell.integer <= -kLargestStoredAmount || cell.integer >= kLargestStoredAmount) return false;
        amount = Currency(cell.integer);
      } else if (cell.kind != TDBResult::ckText || !IsPlainAmount(result.Text(cell)) ||
                 !Currency::TryParse(result.Text(cell), amount)) {
        return false;
      }
      column.Prop->SetCurr(person, amount);
      return true;
    }
    case TRegisterWrite::Date: {
      TDateTime date;
      if (cell.kind != TDBResult::ckText || !ReadStoredDateTime(result.Text(cell), date)) return false;
      column.Prop->SetFloat(person, date);
      return true;
    }
    case TRegisterWrite::FromText:
      break;
  }
  return false;
}

}  // namespace

IntfPtr<IErrorInfo> TTaxNsrManager::GetErrorInfo() {
  if (!FErrorInfo) CreateErrorInfo(FErrorInfo);
  return FErrorInfo;
}

IntfPtr<INsrItems> TTaxNsrManager::GetNsrItems() {
  if (!FRegister) {
    IntfPtr<INsrItems> items;
    if (!TakePrefetched(items) && !LoadRegister(items)) return NewNsrItems();
    FRegister = items;
  }
  return FRegister;
}

void TTaxNsrManager::Reset() {
  FRegister = nullptr;
  FPrefetch.reset();
}

namespace {

// The database file of the client's connection and what that connection has
// changed; none unless all it wrote is committed.
std::optional<std::pair<QString, int64_t>> SettledDatabase() {
  const IntfPtr<IDBMechanism> service = GetDBMechanism();
  const auto* const own = dynamic_cast<const TDBMechanism*>(service.get());
  if (!own) return std::nullopt;
  const int64_t changes = own->Database().SettledChanges();
  if (changes < 0) return std::nullopt;
  return std::pair{own->Database().Path(), changes};
}

}  // namespace

void TTaxNsrManager::PrefetchNsrItems() {
  if (FRegister || FPrefetch) return;
  if (const auto database = SettledDatabase())
    FPrefetch = std::make_unique<TRegisterPrefetch>(database->first, CurrentAgentId(), database->second);
}

bool TTaxNsrManager::TakePrefetched(IntfPtr<INsrItems>& items) {
  if (!FPrefetch) return false;
  const std::unique_ptr<TRegisterPrefetch> prefetch = std::move(FPrefetch);
  if (!prefetch->Wait(items)) return false;
  // What was read ahead is the register only if this connection wrote
  // nothing since and the agent is the same.
  const auto database = SettledDatabase();
  return database && database->second == prefetch->Changes() && prefetch->Agent() == CurrentAgentId();
}

bool ReadRegister(IDBMechanism& db, int32_t agent, IntfPtr<INsrItems>& items, QString& error) {
  items = IntfPtr<INsrItems>(new TNsrItems());
  try {
    const IntfPtr<IDBQuery> query = db.NewQuery();
    query->SetSQL(QStringLiteral("SELECT * FROM %1 WHERE KJYWRID = :KJYWRID ORDER BY GH, rowid").arg(kRegisterTable));
    query->GetParams()->SetParam(QStringLiteral("KJYWRID"), agent);
    // Which property each result column fills and how, found once for the
    // whole result. Texts are set as they are stored, whole numbers and plain
    // amounts straight from their stored value; anything else is read from
    // its text, as a person's properties are written by name.
    const IntfPtr<TNsrItem> prototype(new TNsrItem());
    std::vector<TRegisterColumn> mapped;
    bool columnsMapped = false;
    const auto mapColumns = [&] {
      const TPropList& props = prototype->ClassInfo().Properties();
      for (int32_t c = 0; c < query->FieldCount(); ++c) {
        const int32_t index = prototype->IndexOfProperty(query->GetFields()->GetField(c)->GetName());
        if (index < 0) continue;
        const TPropInfo* prop = props[static_cast<size_t>(index)];
        const TRegisterWrite write = RegisterWriteOf(*prop);
        mapped.push_back({c, index, prop, write, write == TRegisterWrite::Text && prop->GetStr(*prototype).isEmpty()});
      }
      columnsMapped = true;
    };
    // Each person is made from the row as it is read.
    const auto addPerson = [&](const TDBResult* cells) {
      if (!columnsMapped) mapColumns();
      const IntfPtr<IDBRecord> record = query->GetRecord();
      const IntfPtr<TNsrItem> person(new TNsrItem());
      for (const TRegisterColumn& column : mapped) {
        // A row handed over as it is read is the result's only one.
        if (cells && SetStoredValue(*person, column, *cells, 0)) continue;
        const IntfPtr<IDBValue> value = record->GetValue(column.Column);
        if (value->IsNull()) continue;
        if (column.Write == TRegisterWrite::Text)
          column.Prop->SetStr(*person, value->AsString());
        else
          person->SetPropValue(column.Index, value->AsString());
      }
      items->Add(static_cast<INsrItem*>(person.get()));
    };
    // The host's own query hands its rows over one at a time, as they are read.
    auto* const own = dynamic_cast<TDBQuery*>(query.get());
    const bool read = own ? own->OpenEach([&] { addPerson(&own->Result()); }) : query->Open();
    if (!read) {
      error = QStringLiteral("读取纳税人信息失败：%1").arg(query->GetLastError());
      items = IntfPtr<INsrItems>(new TNsrItems());
      return false;
    }
    if (!own)
      for (; !query->Eof(); query->Next()) addPerson(nullptr);
    return true;
  } catch (const Exception& e) {
    error = QStringLiteral("读取纳税人信息失败：%1").arg(e.Message());
    items = IntfPtr<INsrItems>(new TNsrItems());
    return false;
  }
}

bool TTaxNsrManager::LoadRegister(IntfPtr<INsrItems>& items) {
  QString error;
  if (ReadRegister(*GetDBMechanism(), CurrentAgentId(), items, error)) return true;
  GetErrorInfo()->Add(kMessageErrorCode, error);
  return false;
}

int32_t TTaxNsrManager::QueryNsrItems(INsrItems* items, int32_t clear, int32_t, IQueryCondition* condition) {
  GetErrorInfo()->Clear();
  if (!items) {
    GetErrorInfo()->Add(kMessageErrorCode, QStringLiteral("未指定接收查询结果的人员列表。"));
    return -1;
  }
  if (clear != 0) items->Clear();
  const IntfPtr<INsrItems> persons = GetNsrItems();
  if (!FRegister) return -1;
  const TDate today = Date();
  const int32_t count = persons->GetCount();
  for (int32_t i = 0; i < count; ++i) {
    const IntfPtr<INsrItem> person = persons->GetNsrItem(i);
    if (person && (!condition || NsrMatches(*person, *condition, today))) items->Add(person.get());
  }
  return 0;
}

void TTaxNsrManager::FindNsrItem(const QString& nsrid, IntfPtr<INsrItem>& item) {
  const IntfPtr<INsrItems> persons = GetNsrItems();
  item = persons->GetNsrItem(persons->IndexOfNSRID(nsrid));
}

QString TTaxNsrManager::GetNsrValue(INsrItem* item, const QString& name) {
  return item ? item->GetValue(name) : QString();
}

void TTaxNsrManager::SetNsrValue(INsrItem* item, const QString& name, const QString& value) {
  if (item) item->SetValue(name, value);
}

int32_t TTaxNsrManager::SaveNsrItems(INsrItems* items, const QString& options, int32_t, int32_t) {
  GetErrorInfo()->Clear();
  const QString saveType = ReadParam(options, QStringLiteral("SAVETYPE")).trimmed().toUpper();
  const TRegisterStatements& statements = Statements();
  QString sql;
  if (saveType == QLatin1String("INSERT"))
    sql = statements.Insert;
  else if (saveType == QLatin1String("UPDATE"))
    sql = statements.Update;
  else if (saveType == QLatin1String("DELETE"))
    sql = statements.Delete;
  else {
    GetErrorInfo()->Add(kMessageErrorCode, QStringLiteral("不支持的保存方式[%1]。").arg(saveType));
    return -1;
  }
  if (!items || items->GetCount() == 0) return 0;
  try {
    const IntfPtr<IDBMechanism> db = GetDBMechanism();
    const bool ownTransaction = !db->InTransaction();
    if (ownTransaction && !db->BeginTransaction()) {
      GetErrorInfo()->Add(kMessageErrorCode, QStringLiteral("保存纳税人信息失败：%1").arg(db->GetLastError()));
      return -1;
    }
    const auto fail = [&](const QString& text) {
      GetErrorInfo()->Add(kMessageErrorCode, text);
      if (ownTransaction) db->Rollback();
      return -1;
    };
    const int32_t agent = CurrentAgentId();
    const IntfPtr<IDBCommand> command = db->NewCommand();
    command->SetSQL(sql);
    const IntfPtr<IDBParams> params = command->GetParams();
    for (int32_t i = 0; i < items->GetCount(); ++i) {
      const IntfPtr<INsrItem> person = items->GetNsrItem(i);
      if (!person) continue;
      if (person->GetKJYWRID() == 0) person->SetKJYWRID(agent);
      if (person->GetNSRID().isEmpty() && saveType == QLatin1String("INSERT"))
        person->SetNSRID(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
      if (saveType != QLatin1String("DELETE")) ResetReportState(*person);
      BindPerson(*params, *person);
      if (!command->Execute())
        return fail(QStringLiteral("保存纳税人[%1]的信息失败：%2").arg(person->GetXM(), command->GetLastError()));
      if (saveType == QLatin1String("UPDATE") && command->RowsAffected() == 0)
        return fail(QStringLiteral("纳税人[%1]不在人员信息中，无法修改。").arg(person->GetXM()));
    }
    if (ownTransaction && !db->Commit()) return fail(QStringLiteral("保存纳税人信息失败：%1").arg(db->GetLastError()));
  } catch (const Exception& e) {
    GetErrorInfo()->Add(kMessageErrorCode, QStringLiteral("保存纳税人信息失败：%1").arg(e.Message()));
    return -1;
  }
  Reset();
  return 0;
}

int32_t TTaxNsrManager::Reload(QString& message, IProgressView*) {
  GetErrorInfo()->Clear();
  Reset();
  IntfPtr<INsrItems> items;
  if (!LoadRegister(items)) {
    message = GetErrorInfo()->GetText();
    return -1;
  }
  FRegister = items;
  return 0;
}

QString TTaxNsrManager::GetIncomeMonth() {
  if (!FIncomeMonth.isEmpty()) return FIncomeMonth;
  const IntfPtr<ICurrentPeriod> period = GetCurrentPeriod();
  return period ? period->GetIncomeMonth().remove(QLatin1Char('-')) : QString();
}

int32_t TTaxNsrManager::CountWhere(bool (*test)(INsrItem&)) {
  const IntfPtr<INsrItems> persons = GetNsrItems();
  int32_t count = 0;
  for (int32_t i = 0; i < persons->GetCount(); ++i)
    if (const IntfPtr<INsrItem> person = persons->GetNsrItem(i); person && test(*person)) ++count;
  return count;
}

namespace {

bool IsUnsent(INsrItem& p) { return p.GetSBZT().isEmpty() || p.GetSBZT() == QLatin1String("0"); }

}  // namespace

int32_t TTaxNsrManager::GetUnsentCount() { return CountWhere(IsUnsent); }

bool TTaxNsrManager::HasUnsentPersons() {
  GetErrorInfo()->Clear();
  const IntfPtr<INsrItems> persons = GetNsrItems();
  const IntfPtr<IZZLXCodeDict> documentTypes = GetZZLXCodeDict();
  QStringList lines;
  for (int32_t i = 0; i < persons->GetCount(); ++i) {
    const IntfPtr<INsrItem> person = persons->GetNsrItem(i);
    if (!person || !IsUnsent(*person)) continue;
    const QString typeName = documentTypes ? documentTypes->GetCaption(person->GetZZLX()) : QString();
    lines << QStringLiteral("姓名【%1】证照类型【%2】证照号码【%3】。")
                 .arg(person->GetXM(), typeName.isEmpty() ? person->GetZZLX() : typeName, person->GetZZHM());
  }
  if (lines.isEmpty()) return false;
  lines.prepend(
      QStringLiteral("以下人员信息尚未报送成功，请先报送人员信息后再申报：").append(kCRLF).append(kReportRule));
  AddReportFile(*GetErrorInfo(), lines.join(kCRLF) + kCRLF);
  return true;
}

int32_t TTaxNsrManager::GetUnverifiedCount() {
  return CountWhere([](INsrItem& p) { return p.GetRZZT() == QLatin1String("2"); });
}

void RegisterTaxNsrClasses() {
  RegisterHostClass(ITaxNsrManager::IID, BREVIK_CLASS_REF(TTaxNsrManager));
  RegisterHostClass(INsrItem::IID, BREVIK_CLASS_REF(TNsrItem));
  RegisterHostClass(INsrItems::IID, BREVIK_CLASS_REF(TNsrItems));
}
