/*
 * Makes the insert, update and delete text of one kind in the constructor, and afterwards only
 * fills in parameters. A fixed frame gives a table's columns and key, and each column is matched
 * to a property of the item class whose type decides how its value is bound. The statements keep
 * pointers into the column list, so that list has to be complete before the first pointer is taken
 * and must not change later. Bind then walks the chosen statement's parameters and reads each
 * value from the item through its property.
 */
#include "TaxItemManagerStatements.h"

#include "Business/NonResident/Items/TaxItemIntf.h"

#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/SqlFormat.h"

#include "Platform/DateTime.h"
#include "Platform/DateTimeText.h"
#include "Platform/Exceptions.h"
#include "Platform/PropInfo.h"

#include <QStringList>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// The columns every kind of a table writes, in the order of its statements,
// and the columns that address one row.
struct TTableFrame {
  const char* Table;
  std::initializer_list<const char*> Columns;
  std::initializer_list<const char*> Key;
};

// Each key column must also stand in its table's column list, because the constructor looks the
// keys up there and uses the result without a test.
const TTableFrame kFrames[] = {
    {"Kel_FJM_LDSDB",
     {"KJYWRID", "NSRID", "QSRQ", "ZZRQ", "SDYF", "SDXM", "KJYF", "SJLY", "SRE", "MSSD", "JCFY", "QT", "SSKCS",
      "SQKCXMHJ", "SREHS", "SJJZE", "JZLX", "ZYKCDJZE", "MSXMHJ", "KCJJCXMHJ", "YNSSDE", "SL", "YNSE", "JMSE",
      "YINGKJSE", "YKJSE", "YBTSE", "BZ"},
     {"KJYWRID", "NSRID", "SDYF", "SDXM"}},
    {"Kel_FJM_FLDSDB",
     {"WYID", "KJYWRID", "NSRID", "QSRQ", "ZZRQ", "SDYF", "SDXM", "KJYF", "SJLY", "SRE", "MSSD", "JCFY", "SQKCXMHJ",
      "SREHS", "SJJZE", "JZLX", "ZYKCDJZE", "MSXMHJ", "KCJJCXMHJ", "YNSSDE", "SL", "YNSE", "JMSE", "YINGKJSE", "YKJSE",
      "YBTSE", "BZ"},
     {"WYID"}},
};

// Raises instead of falling back to some default, so a kind whose table has no frame fails when
// its statements are made and not at the first save.
const TTableFrame& FrameOf(const char* table) {
  for (const TTableFrame& frame : kFrames)
    if (std::strcmp(frame.Table, table) == 0) return frame;
  throw Exception(QStringLiteral("没有表[%1]的保存语句。").arg(QLatin1String(table)));
}

bool Contains(std::initializer_list<const char*> names, const QString& name) {
  return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == QLatin1String(n); });
}

// Dates are stored as "yyyy-mm-dd"; written directly, as a save writes two a row.
QString StoredDate(TDateTime value) {
  int year = 0, month = 0, day = 0;
  DecodeDate(value, year, month, day);
  // The text below has exactly four places for the year, so 12024 would come out as 2024; such
  // years take the general formatter.
  if (year < 0 || year > 9999) return FormatDateTime(u"yyyy-mm-dd", value);
  // Gives the last digit of its argument: for 2024 the four calls see 2, 20, 202 and 2024 and
  // yield 2, 0, 2, 4.
  const auto digit = [](int n) { return static_cast<char16_t>(u'0' + n % 10); };
  const char16_t text[] = {digit(year / 1000), digit(year / 100), digit(year / 10), digit(year), u'-',
                           digit(month / 10),  digit(month),      u'-',             digit(day / 10), digit(day)};
  // The array has no terminating zero, so the length of 10 is passed along; the string copies the
  // characters out of the local array.
  return QString(reinterpret_cast<const QChar*>(text), std::size(text));
}

}  // namespace

TTaxItemStatements::TTaxItemStatements(const TTaxItemManagerKind& kind, const TClassInfo& itemClass)
    : FItemClass(itemClass) {
  const TTableFrame& frame = FrameOf(kind.TableName);
  FKeyedByWYID = Contains(frame.Key, QStringLiteral("WYID"));
  // The first entry for a column wins. A kind may list a column that the frame already has, and
  // the repeat is skipped, even if it names another property, so no statement holds a column
  // twice.
  const auto add = [&](const QString& column, const QString& property) {
    for (const TColumn& known : FColumns)
      if (known.Name == column) return;
    const TPropInfo* prop = itemClass.FindProperty(property);
    if (!prop) throw Exception(QStringLiteral("[%1]没有属性[%2]。").arg(itemClass.ClassName(), property));
    TBindKind bind = TBindKind::Text;
    const TTypeInfo& type = prop->PropType();
    switch (type.Kind) {
      case tkInteger:
      case tkInt64:
      case tkEnumeration: bind = TBindKind::Integer; break;
      case tkFloat:
        // Dates are floating-point properties too, and only the type's name tells them from plain
        // numbers; without this test they would be stored as numbers and not as text.
        if (type.Name == QLatin1String("TDate") || type.Name == QLatin1String("TDateTime")) bind = TBindKind::Date;
        else if (type.FloatType == ftCurr) bind = TBindKind::Money;
        else bind = TBindKind::Float;
        break;
      default: bind = TBindKind::Text; break;
    }
    FColumns.push_back({column, prop, bind});
  };
  for (const char* column : frame.Columns) add(QLatin1String(column), QLatin1String(column));
  for (const char* column : kind.WrittenCommonColumns) add(QLatin1String(column), QLatin1String(column));
  for (const TColumnRead& column : kind.OwnColumns) add(QLatin1String(column.Column), QLatin1String(column.Property));

  const auto placeholder = [](const TColumn& column) { return QLatin1Char(':') + column.Name; };
  const QString table = QLatin1String(kind.TableName);
  QStringList where;
  std::vector<const TColumn*> keys;
  for (const char* key : frame.Key) {
    const auto found = std::find_if(FColumns.begin(), FColumns.end(),
                                    [&](const TColumn& column) { return column.Name == QLatin1String(key); });
    // Takes an address inside FColumns, which is why all three loops above have to be finished: a
    // later push_back could move the elements and leave the pointers dangling.
    keys.push_back(&*found);
    where << found->Name + QLatin1Char('=') + placeholder(*found);
  }
  const QString whereText = QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));

  TStatement& insert = FStatements[static_cast<int>(TSaveType::Insert)];
  TStatement& update = FStatements[static_cast<int>(TSaveType::Update)];
  TStatement& remove = FStatements[static_cast<int>(TSaveType::Delete)];
  QStringList names, values, sets;
  for (const TColumn& column : FColumns) {
    names << column.Name;
    values << placeholder(column);
    insert.Params.push_back(&column);
    // Key columns stay out of SET, so an update cannot move a row to another key. Their parameters
    // are still needed by WHERE and are appended after this loop.
    if (std::find(keys.begin(), keys.end(), &column) != keys.end()) continue;
    sets << column.Name + QLatin1Char('=') + placeholder(column);
    update.Params.push_back(&column);
  }
  insert.Sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(table, names.join(QLatin1Char(',')), values.join(QLatin1Char(',')));
  update.Sql = QStringLiteral("UPDATE %1 SET %2").arg(table, sets.join(QLatin1Char(','))) + whereText;
  // For the table keyed by WYID this gives "DELETE FROM Kel_FJM_FLDSDB WHERE WYID=:WYID", with
  // WYID as its one parameter.
  remove.Sql = QStringLiteral("DELETE FROM %1").arg(table) + whereText;
  for (const TColumn* key : keys) {
    update.Params.push_back(key);
    remove.Params.push_back(key);
  }
}

// Compares the identity of the class, so an item of a derived class is refused as well; the stored
// property pointers were looked up in exactly this class.
bool TTaxItemStatements::Accepts(IKel_FJM_TaxItem& item) const { return &item.GetObject()->ClassInfo() == &FItemClass; }

// The class is checked before the first parameter is set, so a refused item leaves the parameters
// as they were.
void TTaxItemStatements::Bind(TSaveType type, IKel_FJM_TaxItem& item, IDBParams& params) const {
  if (!Accepts(item))
    throw Exception(QStringLiteral("[%1]不是[%2]的数据。").arg(item.GetObject()->ClassName(), FItemClass.ClassName()));
  const TObject& object = *item.GetObject();
  for (const TColumn* column : FStatements[static_cast<int>(type)].Params) {
    const TPropInfo& prop = *column->Prop;
    switch (column->Kind) {
      case TBindKind::Integer: params.SetParam(column->Name, static_cast<qlonglong>(prop.GetOrd(object))); break;
      case TBindKind::Float: params.SetParam(column->Name, prop.GetFloat(object)); break;
      case TBindKind::Money: params.SetParam(column->Name, StoredAmount(prop.GetCurr(object))); break;
      case TBindKind::Date:
        params.SetTextParam(column->Name, StoredDate(TDateTime(prop.GetFloat(object))));
        break;
      case TBindKind::Text: params.SetTextParam(column->Name, prop.GetStr(object)); break;
    }
  }
}
