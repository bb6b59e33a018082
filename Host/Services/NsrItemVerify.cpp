// The person record's own check: what each document type allows, and the
// rules of the other fields, property by property in the order of the
// person dialog. The register's rules (one person per document) are the
// store's (TaxNsrManagerPersons.cpp).

#include "NsrItem.h"
#include "ParamText.h"

#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/IdentityNumber.h"

#include <QRegularExpression>

namespace {

// Any leaves the nationality open; the other two values are enforced in the GJ check.
enum class TNationality { Any, China, NotChina };

// What a document type allows; the resident identity card is checked by its own rules.
struct TDocumentRule {
  // UTF-16, so that RuleOf can compare it with a QString through a view, without converting.
  const char16_t* Code;
  const char* Pattern;  // empty for the resident identity card
  const char* Message;
  TNationality Nationality;
};

// clang-format off
constexpr TDocumentRule kDocumentRules[] = {
    {u"201", "", "", TNationality::China},
    {u"208", "^[A-Za-z0-9]{1,20}$", "外国护照号码只能由字母和数字组成，最长20位。", TNationality::NotChina},
    {u"210", "^[HMhm][0-9]{8}([0-9]{2})?$", "港澳居民来往内地通行证号码应为H或M开头，后接8位或10位数字。", TNationality::Any},
    {u"213", "^[0-9]{8}([0-9]{2})?$", "台湾居民来往大陆通行证号码应为8位或10位数字。", TNationality::Any},
    {u"227", "^[A-Za-z0-9]{5,20}$", "中国护照号码只能由字母和数字组成，5至20位。", TNationality::China},
    {u"233", "^([A-Za-z]{3}[0-9]{12}|9[0-9]{16}[0-9Xx])$",
     "外国人永久居留身份证号码应为3位字母加12位数字，或以9开头的18位号码。", TNationality::NotChina},
    {u"299", "^\\S{1,30}$", "证照号码不能含空格，最长30位。", TNationality::Any},
};
// clang-format on

const QString kChina = QStringLiteral("156");

// Gives null for a type not in the table, and callers have to allow for that. The pointer leads
// into a constant table, so it stays valid.
const TDocumentRule* RuleOf(const QString& zzlx) {
  for (const TDocumentRule& rule : kDocumentRules)
    if (zzlx == QStringView(rule.Code)) return &rule;
  return nullptr;
}

// The empty pattern is the mark, not the code "201", so another rule with an empty pattern would
// also be sent to the identity number parser.
bool IsResidentCard(const TDocumentRule* rule) { return rule && !*rule->Pattern; }

QString DocumentCaption(const QString& zzlx) {
  const IntfPtr<IZZLXCodeDict> dict = GetZZLXCodeDict();
  const QString caption = dict ? dict->GetCaption(zzlx) : QString();
  // Falls back to the code, so that a message still names the type when the dictionary or its
  // caption is missing.
  return caption.isEmpty() ? zzlx : caption;
}

// A date text "yyyy-MM-dd" of a real day.
bool IsDateText(const QString& text) {
  // The pattern fixes the form and TryEncodeDate the day: 2024-2-5 fails the first, 2023-02-30 the
  // second. The strict form matters because these texts are later compared as texts.
  static const QRegularExpression form(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
  const QRegularExpressionMatch m = form.match(text);
  TDateTime day;
  return m.hasMatch() && TryEncodeDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), day);
}

// The checks of one property; an empty text when it passes.
QString CheckProperty(TNsrItem& person, const QString& prop) {
  // Worked out before the property is chosen, because the number, the sex and the birth date all
  // depend on the card.
  const TDocumentRule* rule = RuleOf(person.GetZZLX());
  TResidentIdNumber card;
  QString cardReason;
  // For any other document type the parser is not called and card is not filled in, so it may be
  // read only where cardValid is true.
  const bool cardValid = IsResidentCard(rule) && ParseResidentIdNumber(person.GetZZHM(), card, cardReason);

  if (prop == QLatin1String("XM")) {
    // Blanks alone count as no name, whereas the length limit below includes surrounding blanks.
    if (person.GetXM().trimmed().isEmpty()) return QStringLiteral("姓名不能为空。");
    if (person.GetXM().size() > 100) return QStringLiteral("姓名不能超过100个字符。");
  } else if (prop == QLatin1String("ZZLX")) {
    if (person.GetZZLX().isEmpty()) return QStringLiteral("请选择证照类型。");
    if (!rule) return QStringLiteral("证照类型[%1]不能用于人员信息采集。").arg(person.GetZZLX());
  } else if (prop == QLatin1String("ZZHM")) {
    if (person.GetZZHM().isEmpty()) return QStringLiteral("证照号码不能为空。");
    // The parser's own reason is passed on as the message.
    if (IsResidentCard(rule) && !cardValid) return cardReason;
    // A type without a rule passes here, since the ZZLX check reports it.
    if (rule && !IsResidentCard(rule) &&
        !QRegularExpression(QString::fromLatin1(rule->Pattern)).match(person.GetZZHM()).hasMatch())
      return QString::fromUtf8(rule->Message);
  } else if (prop == QLatin1String("GJ")) {
    if (person.GetGJ().isEmpty()) return QStringLiteral("请选择国籍（地区）。");
    const IntfPtr<ICodeDict> countries = GetCodeDictByCode(QStringLiteral("GJ"));
    // The code is looked up only if the dictionary is there; without it the nationality rules
    // below still apply.
    if (countries && countries->IndexOfCode(person.GetGJ()) < 0)
      return QStringLiteral("国籍（地区）[%1]不正确。").arg(person.GetGJ());
    // Concerns types 201 and 227; the opposite rule below concerns 208 and 233. Types 210, 213 and
    // 299 are marked Any and pass both.
    if (rule && rule->Nationality == TNationality::China && person.GetGJ() != kChina)
      return QStringLiteral("证照类型为[%1]的人员，国籍（地区）应为中国。").arg(DocumentCaption(person.GetZZLX()));
    if (rule && rule->Nationality == TNationality::NotChina && person.GetGJ() == kChina)
      return QStringLiteral("证照类型为[%1]的人员，国籍（地区）不能为中国。").arg(DocumentCaption(person.GetZZLX()));
  } else if (prop == QLatin1String("XB")) {
    // Tested before the general check, so a sex not chosen is reported as a mismatch when the card
    // is valid. With an invalid card this line is skipped and the general check decides.
    if (cardValid && person.GetXB() != card.Sex) return QStringLiteral("性别与居民身份证号码不符。");
    if (person.GetXB() != 1 && person.GetXB() != 2) return QStringLiteral("请选择性别。");
  } else if (prop == QLatin1String("CSNY")) {
    const double birth = static_cast<double>(person.GetCSNY());
    // An empty birth date beside a valid card also ends here, as 0 differs from the card's date.
    if (cardValid && birth != static_cast<double>(card.Birth)) return QStringLiteral("出生日期与居民身份证号码不符。");
    if (birth == 0) return QStringLiteral("出生日期不能为空。");
    // Today's date itself is accepted.
    if (birth > static_cast<double>(Date())) return QStringLiteral("出生日期不能晚于当前日期。");
  } else if (prop == QLatin1String("RZSGCYLX")) {
    const IntfPtr<IRZSGCYLXCodeDict> types = GetRZSGCYLXCodeDict();
    // The dictionary is keyed by text, hence the conversion of the number. Without a dictionary
    // the type is not checked.
    if (types && types->IndexOfCode(QString::number(person.GetRZSGCYLX())) < 0)
      return QStringLiteral("请选择任职受雇从业类型。");
  } else if (prop == QLatin1String("RZSGRQ")) {
    if (!person.GetRZSGRQ().isEmpty() && !IsDateText(person.GetRZSGRQ()))
      return QStringLiteral("任职受雇从业日期[%1]不是yyyy-mm-dd格式的日期。").arg(person.GetRZSGRQ());
    const IntfPtr<IRZSGCYLXCodeDict> types = GetRZSGCYLXCodeDict();
    // The start date is optional except for the type the dictionary gives as rmGY. The form was
    // checked above, so only the missing date is left to test.
    if (person.GetRZSGRQ().isEmpty() && types && QString::number(person.GetRZSGCYLX()) == types->GetMemberCode(rmGY))
      return QStringLiteral("任职受雇从业类型为雇员时，任职受雇从业日期不能为空。");
  } else if (prop == QLatin1String("LZRQ")) {
    // No leaving date is a valid state and needs no further check.
    if (person.GetLZRQ().isEmpty()) return {};
    // The form has to be settled before the comparison below, which works on texts. Leaving on the
    // day of the start is allowed.
    if (!IsDateText(person.GetLZRQ()))
      return QStringLiteral("离职日期[%1]不是yyyy-mm-dd格式的日期。").arg(person.GetLZRQ());
    // ISO dates compare as texts.
    if (!person.GetRZSGRQ().isEmpty() && person.GetLZRQ() < person.GetRZSGRQ())
      return QStringLiteral("离职日期不能早于任职受雇从业日期。");
  } else if (prop == QLatin1String("LXDH")) {
    // The lower bound of 0 lets an empty number pass, so the phone is optional.
    static const QRegularExpression phone(QStringLiteral("^[0-9+\\-]{0,20}$"));
    if (!phone.match(person.GetLXDH()).hasMatch())
      return QStringLiteral("联系电话只能由数字、“+”和“-”组成，最长20位。");
  }
  // Reached when a check passes, and also for a property name that has no branch above.
  return {};
}

// The checked properties, in the order of the person dialog.
const QStringList& CheckedProperties() {
  // The order decides which failure a user sees first. A new property needs an entry here and a
  // branch in CheckProperty; with the entry alone it would pass unchecked.
  static const QStringList props = {QStringLiteral("XM"),       QStringLiteral("ZZLX"),   QStringLiteral("ZZHM"),
                                    QStringLiteral("GJ"),       QStringLiteral("XB"),     QStringLiteral("CSNY"),
                                    QStringLiteral("RZSGCYLX"), QStringLiteral("RZSGRQ"), QStringLiteral("LZRQ"),
                                    QStringLiteral("LXDH")};
  return props;
}

}  // namespace

int32_t TNsrItem::Verify(QString& message, const QString& options) {
  // Trimmed and put in upper case, so " xm " selects XM. An empty value means all properties, and
  // a name not in the list checks nothing and gives 0.
  const QString only = ReadParam(options, QStringLiteral("VERIFY_PROP")).trimmed().toUpper();
  // Cleared first, so that no text from an earlier call remains if the loop checks nothing.
  message.clear();
  for (const QString& prop : CheckedProperties()) {
    if (!only.isEmpty() && prop != only) continue;
    message = CheckProperty(*this, prop);
    // Stops at the first failure, so the message holds one reason and later properties stay
    // unchecked.
    if (!message.isEmpty()) return -1;
  }
  return 0;
}
