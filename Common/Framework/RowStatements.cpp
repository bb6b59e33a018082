/*
 * Builds the INSERT, UPDATE and DELETE texts of a table once from its columns and key, then fills
 * their parameters from item after item. The constructor ties each column to a property of the
 * item class and picks how it is bound; Bind walks the parameter list of one statement and reads
 * each property. Bind is const but refreshes remembered parameter positions and date texts, so one
 * object must not be bound from two threads at once.
 */
#include "RowStatements.h"

#include "DBMechanismIntf.h"
#include "SqlFormat.h"

#include "Platform/DateTime.h"
#include "Platform/DateTimeText.h"
#include "Platform/Exceptions.h"
#include "Platform/PropInfo.h"

#include <algorithm>
#include <iterator>

namespace {

// Dates are stored as "yyyy-mm-dd"; written directly, as a save writes two a row.
QString StoredDate(TDateTime value) {
  int year = 0, month = 0, day = 0;
  DecodeDate(value, year, month, day);
  // The direct way below has room for exactly four year digits and no sign.
  if (year < 0 || year > 9999) return FormatDateTime(u"yyyy-mm-dd", value);
  // Gives the last digit of each quotient: for 2024, the quotients 2, 20, 202 and 2024 give 2, 0,
  // 2 and 4, and month 3 becomes "03".
  const auto digit = [](int n) { return static_cast<char16_t>(u'0' + n % 10); };
  const char16_t text[] = {
      digit(year / 1000), digit(year / 100), digit(year / 10), digit(year), u'-', digit(month / 10), digit(month), u'-',
      digit(day / 10),    digit(day)};
  return QString(reinterpret_cast<const QChar*>(text), std::size(text));
}

}  // namespace

TRowStatements::TRowStatements(const QString& table, const std::vector<TStatementColumn>& columns,
                               const QStringList& key, const TClassInfo& itemClass)
    : FItemClass(itemClass), FKey(key) {
  const auto add = [&](const QString& column, const QString& property) {
    // A column named twice keeps its first property, so that no statement lists it twice.
    for (const TColumn& known : FColumns)
      if (known.Name == column) return;
    const TPropInfo* prop = itemClass.FindProperty(property);
    if (!prop) throw Exception(QStringLiteral("[%1]没有属性[%2]。").arg(itemClass.ClassName(), property));
    TBindKind bind = TBindKind::Text;
    const TTypeInfo& type = prop->PropType();
    switch (type.Kind) {
      case tkInteger:
      case tkInt64:
      case tkEnumeration:
        bind = TBindKind::Integer;
        break;
      case tkFloat:
        // Dates are floats too, so they are told apart by the name of their type.
        if (type.Name == QLatin1String("TDate") || type.Name == QLatin1String("TDateTime"))
          bind = TBindKind::Date;
        else if (type.FloatType == ftCurr)
          bind = TBindKind::Money;
        else
          bind = TBindKind::Float;
        break;
      default:
        bind = TBindKind::Text;
        break;
    }
    FColumns.push_back({column, prop, bind, 0, QString()});
  };
  // All columns are in FColumns before a pointer to one is taken; adding one later could move them
  // and leave the pointers in keys and Params dangling.
  for (const TStatementColumn& column : columns) add(column.Column, column.Property);

  const auto placeholder = [](const TColumn& column) { return QLatin1Char(':') + column.Name; };
  QStringList where;
  std::vector<const TColumn*> keys;
  for (const QString& name : key) {
    const auto found =
        std::find_if(FColumns.begin(), FColumns.end(), [&](const TColumn& column) { return column.Name == name; });
    if (found == FColumns.end()) throw Exception(QStringLiteral("表[%1]没有键列[%2]。").arg(table, name));
    keys.push_back(&*found);
    where << found->Name + QLatin1Char('=') + placeholder(*found);
  }
  const QString whereText = QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));

  TStatement& insert = FStatements[static_cast<int>(TSaveType::Insert)];
  TStatement& update = FStatements[static_cast<int>(TSaveType::Update)];
  TStatement& remove = FStatements[static_cast<int>(TSaveType::Delete)];
  QStringList names, values, sets;
  // For table T with columns A, B, C and key A this gives "INSERT INTO T (A,B,C) VALUES
  // (:A,:B,:C)", "UPDATE T SET B=:B,C=:C WHERE A=:A" and "DELETE FROM T WHERE A=:A".
  for (const TColumn& column : FColumns) {
    names << column.Name;
    values << placeholder(column);
    insert.Params.push_back(&column);
    if (std::find(keys.begin(), keys.end(), &column) != keys.end()) continue;
    sets << column.Name + QLatin1Char('=') + placeholder(column);
    update.Params.push_back(&column);
  }
  insert.Sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(table, names.join(QLatin1Char(',')), values.join(QLatin1Char(',')));
  update.Sql = QStringLiteral("UPDATE %1 SET %2").arg(table, sets.join(QLatin1Char(','))) + whereText;
  remove.Sql = QStringLiteral("DELETE FROM %1").arg(table) + whereText;
  // Key columns follow the SET columns, so UPDATE in the example lists B, C, A, the order in which
  // its placeholders stand.
  for (const TColumn* keyColumn : keys) {
    update.Params.push_back(keyColumn);
    remove.Params.push_back(keyColumn);
  }
}

// Compares the class itself, so an item of a descendant class is refused.
bool TRowStatements::Accepts(const TObject& item) const { return &item.ClassInfo() == &FItemClass; }

void TRowStatements::Bind(TSaveType type, const TObject& item, IDBParams& params) const {
  if (!Accepts(item))
    throw Exception(QStringLiteral("[%1]不是[%2]的数据。").arg(item.ClassName(), FItemClass.ClassName()));
  const TStatement& statement = FStatements[static_cast<int>(type)];
  // Names are looked up once and the positions serve for later items; another parameter object or
  // a changed count has them looked up again.
  if (statement.PositionsOf != &params || statement.PositionsCount != params.GetCount()) {
    statement.Positions.clear();
    for (const TColumn* column : statement.Params) statement.Positions.push_back(params.IndexOfParam(column->Name));
    statement.PositionsOf = &params;
    statement.PositionsCount = params.GetCount();
  }
  for (size_t i = 0; i < statement.Params.size(); ++i) {
    const TColumn& column = *statement.Params[i];
    const int32_t at = statement.Positions[i];
    const TPropInfo& prop = *column.Prop;
    switch (column.Kind) {
      case TBindKind::Integer:
        params.SetIntegerAt(at, static_cast<qlonglong>(prop.GetOrd(item)));
        break;
      case TBindKind::Float:
        params.SetFloatAt(at, prop.GetFloat(item));
        break;
      case TBindKind::Money:
        params.SetFloatAt(at, StoredAmount(prop.GetCurr(item)));
        break;
      case TBindKind::Date: {
        // The items of a list mostly share their period: the text of the
        // column's last date serves again.
        const double date = prop.GetFloat(item);
        // A null text means that no date is kept yet; LastDate alone could not tell, as it starts
        // at 0, itself a possible date value.
        if (column.LastDateText.isNull() || column.LastDate != date) {
          // The text comes first: if making it raises, the old date and its text still belong
          // together.
          column.LastDateText = StoredDate(TDateTime(date));
          column.LastDate = date;
        }
        params.SetTextAt(at, column.LastDateText);
        break;
      }
      case TBindKind::Text:
        params.SetTextAt(at, prop.GetStr(item));
        break;
    }
  }
}
