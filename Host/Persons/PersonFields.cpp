/*
 * Describes a person's editable fields in one table and converts each between its stored value and
 * the text shown. PersonFieldText and SetPersonFieldText are the two directions, both branching on
 * the field's kind; coded kinds go through a code dictionary. CompletePerson derives further
 * properties from those already set, so it belongs after the last setter. The state functions turn
 * status codes into words for display.
 */
#include "PersonFields.h"

#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/IdentityNumber.h"

#include "Platform/Conversions.h"
#include "Platform/DateTimeText.h"

#include <QRegularExpression>

namespace {

using enum TPersonFieldKind;

// clang-format off
constexpr TPersonField kFields[] = {
    {"GH",       "工号",             pfText,           false},
    {"XM",       "姓名",             pfText,           true},
    {"ZZLX",     "证照类型",         pfDocumentType,   true},
    {"ZZHM",     "证照号码",         pfText,           true},
    {"GJ",       "国籍（地区）",     pfCountry,        true},
    {"XB",       "性别",             pfSex,            false},
    {"CSNY",     "出生日期",         pfDate,           false},
    {"RZSGCYLX", "任职受雇从业类型", pfEmploymentType, true},
    {"RZSGRQ",   "任职受雇从业日期", pfDate,           false},
    {"LZRQ",     "离职日期",         pfDate,           false},
    {"LXDH",     "联系电话",         pfText,           false},
    {"SFCJ",     "是否残疾",         pfFlag,           false},
    {"SFGL",     "是否孤老",         pfFlag,           false},
    {"SFLS",     "是否烈属",         pfFlag,           false},
};
// clang-format on

IntfPtr<ICodeDict> DictionaryOf(TPersonFieldKind kind) {
  switch (kind) {
    case pfDocumentType:
      return GetZZLXCodeDict();
    case pfCountry:
      return GetCodeDictByCode(QStringLiteral("GJ"));
    case pfEmploymentType:
      return GetRZSGCYLXCodeDict();
    default:
      return nullptr;
  }
}

// A date typed as "yyyy-MM-dd", "yyyy/M/d", "yyyyMMdd" or the workbook's date cell.
bool ReadDate(const QString& text, TDateTime& value) {
  // Separators are optional: 2024-3-5, 2024/03/05 and 20240305 give the same day. Without them the
  // month takes two digits first, so 2024315 reads as month 31 and is refused by TryEncodeDate.
  static const QRegularExpression form(QStringLiteral("^(\\d{4})[-/.]?(\\d{1,2})[-/.]?(\\d{1,2})$"));
  // Cuts off a time behind a ten-character date: "2024-03-05 00:00:00" leaves "2024-03-05".
  const QRegularExpressionMatch m = form.match(text.left(10).trimmed());
  return m.hasMatch() && TryEncodeDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), value);
}

// The three flags of the special kinds, by property.
bool Flag(INsrItem& person, QLatin1String prop) {
  // Any property other than the first two is taken as SFLS, so this is for flag fields only.
  return prop == QLatin1String("SFCJ")   ? person.GetSFCJ()
         : prop == QLatin1String("SFGL") ? person.GetSFGL()
                                         : person.GetSFLS();
}

void SetFlag(INsrItem& person, QLatin1String prop, bool on) {
  if (prop == QLatin1String("SFCJ"))
    person.SetSFCJ(on);
  else if (prop == QLatin1String("SFGL"))
    person.SetSFGL(on);
  else
    person.SetSFLS(on);
}

}  // namespace

// The table's order is also the order in which the dialog fills and checks its fields.
std::span<const TPersonField> PersonFields() { return kFields; }

// The match is exact, including case. The result points into the constant table and stays valid;
// an unknown property gives null.
const TPersonField* FindPersonField(const QString& prop) {
  for (const TPersonField& field : kFields)
    if (prop == QLatin1String(field.Prop)) return &field;
  return nullptr;
}

QString PersonFieldText(INsrItem& person, const TPersonField& field) {
  const QString value = person.GetValue(QString::fromLatin1(field.Prop));
  switch (field.Kind) {
    case pfText:
      return value;
    case pfSex:
      // Any number other than 1 and 2, such as the -1 stored for an empty entry, shows as blank.
      return person.GetXB() == 1 ? QStringLiteral("男") : person.GetXB() == 2 ? QStringLiteral("女") : QString();
    case pfFlag:
      return Flag(person, QLatin1String(field.Prop)) ? QStringLiteral("是") : QStringLiteral("否");
    case pfDate:
      // A birth date of 0 counts as not given and shows as blank. The other dates are shown as
      // GetValue returns them.
      if (QLatin1String(field.Prop) == QLatin1String("CSNY"))
        return static_cast<double>(person.GetCSNY()) == 0 ? QString() : FormatDateTime(u"yyyy-mm-dd", person.GetCSNY());
      return value;
    default: {
      const IntfPtr<ICodeDict> dict = DictionaryOf(field.Kind);
      const QString caption = dict ? dict->GetCaption(value) : QString();
      // A code without a caption is shown itself, so the value does not vanish from view.
      return caption.isEmpty() ? value : caption;
    }
  }
}

// Accepted text returns from its branch and leaves reason alone. Unreadable text breaks out to the
// shared refusal at the end, with the person unchanged.
bool SetPersonFieldText(INsrItem& person, const TPersonField& field, const QString& given, QString& reason) {
  const QString text = given.trimmed();
  const QString prop = QString::fromLatin1(field.Prop);
  const QString caption = QString::fromUtf8(field.Caption);
  switch (field.Kind) {
    case pfText:
      // The number is stored in upper case, so a resident card typed with a final x is kept with
      // X.
      person.SetValue(prop, prop == QLatin1String("ZZHM") ? text.toUpper() : text);
      return true;
    case pfSex:
      // An empty sex is stored as -1, which CompletePerson treats as open and may fill from the
      // card.
      if (text.isEmpty())
        person.SetXB(-1);
      else if (text == QStringLiteral("男") || text == QLatin1String("1"))
        person.SetXB(1);
      else if (text == QStringLiteral("女") || text == QLatin1String("2"))
        person.SetXB(2);
      else
        break;
      return true;
    case pfFlag:
      if (text.isEmpty() || text == QStringLiteral("否") || text == QLatin1String("0"))
        SetFlag(person, QLatin1String(field.Prop), false);
      else if (text == QStringLiteral("是") || text == QLatin1String("1"))
        SetFlag(person, QLatin1String(field.Prop), true);
      else
        break;
      return true;
    case pfDate: {
      TDateTime day;
      if (text.isEmpty()) {
        if (prop == QLatin1String("CSNY"))
          person.SetCSNY(TDate());
        else
          person.SetValue(prop, QString());
        return true;
      }
      if (!ReadDate(text, day)) break;
      // The other dates are stored as text in one form, whatever was typed: 2024/3/5 becomes
      // 2024-03-05.
      if (prop == QLatin1String("CSNY"))
        person.SetCSNY(day);
      else
        person.SetValue(prop, FormatDateTime(u"yyyy-mm-dd", day));
      return true;
    }
    default: {
      const IntfPtr<ICodeDict> dict = DictionaryOf(field.Kind);
      if (text.isEmpty()) {
        // The employment type is read back as a number, so its empty value is "0" and not an empty
        // text.
        person.SetValue(prop, field.Kind == pfEmploymentType ? QStringLiteral("0") : QString());
        return true;
      }
      QString code = dict ? dict->GetCode(text) : QString();
      // The text is tried as a caption first and then as a code, so an entry of 201 is accepted as
      // well as its caption. Without a dictionary any non-empty text is refused.
      if (code.isEmpty() && dict && dict->IndexOfCode(text) >= 0) code = text;
      if (code.isEmpty()) break;
      person.SetValue(prop, code);
      return true;
    }
  }
  // For a birth date typed as abc this gives 出生日期[abc]不正确。
  reason = QStringLiteral("%1[%2]不正确。").arg(caption, text);
  return false;
}

// Where a dictionary is unavailable, the property that depends on it keeps its present value.
void CompletePerson(INsrItem& person) {
  const IntfPtr<IZZLXCodeDict> documents = GetZZLXCodeDict();
  if (documents) person.SetSFWJR(documents->GetForeignZZLXList().contains(person.GetZZLX()));
  const IntfPtr<IRZSGCYLXCodeDict> types = GetRZSGCYLXCodeDict();
  if (types) person.SetSFGY(QString::number(person.GetRZSGCYLX()) == types->GetMemberCode(rmGY) ? 1 : 0);
  person.SetSFCJLSGL(person.GetSFCJ() || person.GetSFGL() || person.GetSFLS());
  TResidentIdNumber card;
  QString ignored;
  if (person.GetZZLX() == QLatin1String("201") && ParseResidentIdNumber(person.GetZZHM(), card, ignored)) {
    // The card only fills gaps: a birth date or sex already given is kept, even if the number says
    // otherwise.
    if (static_cast<double>(person.GetCSNY()) == 0) person.SetCSNY(card.Birth);
    if (person.GetXB() != 1 && person.GetXB() != 2) person.SetXB(card.Sex);
  }
}

QString ReportStateText(INsrItem& person) {
  // Success needs both the state 1 and a non-empty ZZRDJXH. Otherwise a text in SBYY decides
  // between failed and still to be reported.
  if (person.GetSBZT() == QLatin1String("1") && !person.GetZZRDJXH().isEmpty()) return QStringLiteral("报送成功");
  return person.GetSBYY().isEmpty() ? QStringLiteral("待报送") : QStringLiteral("报送失败");
}

QString IdentityStateText(INsrItem& person) {
  if (person.GetRZZT() == QLatin1String("1")) return QStringLiteral("验证通过");
  if (person.GetRZZT() == QLatin1String("2")) return QStringLiteral("验证不通过");
  // Every state other than 1 and 2, an empty one included, counts as not yet verified.
  return QStringLiteral("待验证");
}
