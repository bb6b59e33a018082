// The person entry's rows, the three request kinds' orders over them, and the
// rules each kind follows for a member: showing it, applying it to a stored
// person, setting it on a new one.

#include "KHDPersonEntry.h"

#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Platform/Conversions.h"
#include "Platform/Currency.h"
#include "Platform/DateTimeText.h"
#include "Platform/Exceptions.h"

#include <QHash>

namespace {

// clang-format off
// One row per member. Output, Update and Set follow TPersonOutput,
// TPersonUpdate and TPersonSet; a row not in a kind's order is not read by it.
const TPersonMember kMembers[] = {
  {.Member = u"name", .Field = "XM", .Update = puName},
  {.Member = u"identificationType", .Field = "ZZLX", .Output = poCaption, .Update = puKey, .Set = psNone},
  {.Member = u"identificationNo", .Field = "ZZHM", .Update = puKey, .Set = psNone},
  {.Member = u"employStatus", .Field = "NSRZT", .Output = poState, .Update = puState, .Set = psState},
  {.Member = u"hired", .Field = "RZSGCYLX", .Update = puHired, .Set = psHired},
  {.Member = u"overseas", .Field = "SFWJR", .Update = puFlag, .Set = psNone},
  {.Member = u"shareholder", .Field = "SFGDTZZ", .Output = poHidden, .Update = puFlag, .Set = psFlag},
  {.Member = u"martyr", .Field = "SFLS", .Output = poHidden, .Set = psFlag},
  {.Member = u"sex", .Field = "XB", .Output = poSex, .Update = puSex, .Set = psSex},
  {.Member = u"employeeNo", .Field = "GH"},
  {.Member = u"dateOfBirth", .Field = "CSNY", .Output = poDate, .Set = psBirth},
  {.Member = u"nation", .Field = "GJ", .Update = puDifferent},
  {.Member = u"mobile", .Field = "LXDH"},
  {.Member = u"address", .Field = "LXDZ"},
  {.Member = u"entranceTime", .Field = "RZSGRQ", .Set = psEntrance},
  {.Member = u"departureTime", .Field = "LZRQ", .Set = psNone},
  {.Member = u"educationCode", .Field = "XLDM", .Update = puDifferent},
  {.Member = u"professionCode", .Field = "ZYDM", .Update = puDifferent},
  {.Member = u"disabilityNo", .Field = "CJZH"},
  {.Member = u"martyrNo", .Field = "LSZH"},
  {.Member = u"disabilityFlag", .Field = "SFCJ", .Update = puFlag, .Set = psFlag},
  {.Member = u"martyrFlag", .Field = "SFLS", .Update = puFlag, .Set = psFlag},
  {.Member = u"aloneFlag", .Field = "SFGL", .Update = puFlag, .Set = psFlag},
  {.Member = u"addressCode", .Field = nullptr, .Address = naResidence, .Output = poAddress, .Update = puRegion, .Set = psRegion},
  {.Member = u"addressCode1", .Field = nullptr, .Address = naResidence, .Level = 0, .Output = poHidden, .Update = puDifferent, .Set = psLevel},
  {.Member = u"addressCode2", .Field = nullptr, .Address = naResidence, .Level = 1, .Output = poHidden, .Update = puDifferent, .Set = psLevel},
  {.Member = u"addressCode3", .Field = nullptr, .Address = naResidence, .Level = 2, .Output = poHidden, .Update = puDifferent, .Set = psLevel},
  {.Member = u"addressCode4", .Field = nullptr, .Address = naResidence, .Level = 3, .Output = poHidden, .Update = puDifferent, .Set = psLevel},
  {.Member = u"householdAddressCode", .Field = nullptr, .Address = naHousehold, .Output = poAddress, .Update = puRegion, .Set = psRegion},
  {.Member = u"householdAddressCode1", .Field = nullptr, .Address = naHousehold, .Level = 0, .Output = poHidden, .Update = puDifferent, .Set = psLevel},
  {.Member = u"householdAddressCode2", .Field = nullptr, .Address = naHousehold, .Level = 1, .Output = poHidden, .Update = puDifferent, .Set = psLevel},
  {.Member = u"householdAddressCode3", .Field = nullptr, .Address = naHousehold, .Level = 2, .Output = poHidden, .Update = puDifferent, .Set = psLevel},
  {.Member = u"householdAddressCode4", .Field = nullptr, .Address = naHousehold, .Level = 3, .Output = poHidden, .Update = puDifferent, .Set = psLevel},
  {.Member = u"householdAddress", .Field = "HJSZD_XXDZ"},
  {.Member = u"connectAddressCode", .Field = nullptr, .Address = naContact, .Output = poAddress, .Update = puRegion, .Set = psRegion},
  {.Member = u"connectAddressCode1", .Field = nullptr, .Address = naContact, .Level = 0, .Output = poHidden, .Update = puDifferent, .Set = psLevel},
  {.Member = u"connectAddressCode2", .Field = nullptr, .Address = naContact, .Level = 1, .Output = poHidden, .Update = puDifferent, .Set = psLevel},
  {.Member = u"connectAddressCode3", .Field = nullptr, .Address = naContact, .Level = 2, .Output = poHidden, .Update = puDifferent, .Set = psLevel},
  {.Member = u"connectAddressCode4", .Field = nullptr, .Address = naContact, .Level = 3, .Output = poHidden, .Update = puDifferent, .Set = psLevel},
  {.Member = u"connectAddress", .Field = "NEWLXDZ_XXDZ"},
  {.Member = u"email", .Field = "DZYX"},
  {.Member = u"bankName", .Field = "KHYH", .Update = puDifferent},
  {.Member = u"salaryAccount", .Field = "YHZH"},
  {.Member = u"personalInvestment", .Field = "GRGBZE", .Update = puMasked, .Set = psMoney},
  {.Member = u"personalInvestmentRate", .Field = "GRTZBL", .Update = puMasked, .Set = psMoney},
  {.Member = u"deductDjxh", .Field = "KCYWRDJXH", .Update = puWhileEmpty},
  {.Member = u"deductRecordNum", .Field = "KCBAH", .Update = puWhileEmpty},
  {.Member = u"declareStatus", .Field = "SBZT", .Update = puInteger, .Set = psInteger},
  {.Member = u"remark", .Field = "NSRBZ", .Output = poHidden},
};

// Kind 1: the short entry, then the rest of the whole entry.
const char16_t* const kQueryShort[] = {
  u"name", u"identificationNo", u"identificationType", u"employStatus", u"hired", u"overseas"};
// These members follow the short list when the whole entry is built. Neither list names a poHidden
// member, so shareholder, remark and the single address levels do not appear in a query's answer.
const char16_t* const kQueryRest[] = {
  u"sex", u"employeeNo", u"dateOfBirth", u"nation", u"mobile", u"address", u"entranceTime", u"departureTime",
  u"educationCode", u"disabilityNo", u"martyrNo", u"disabilityFlag", u"martyrFlag", u"aloneFlag", u"addressCode",
  u"householdAddressCode", u"householdAddress", u"connectAddressCode", u"connectAddress", u"email", u"bankName",
  u"salaryAccount", u"personalInvestment", u"personalInvestmentRate", u"deductDjxh", u"deductRecordNum",
  u"declareStatus", u"professionCode"};
// Kind 2: codes and flags first, the levels of the addresses after their codes, the texts, the name last.
const char16_t* const kUpdate[] = {
  u"employStatus", u"hired", u"sex", u"disabilityFlag", u"martyrFlag", u"aloneFlag", u"shareholder", u"overseas",
  u"addressCode", u"householdAddressCode", u"connectAddressCode", u"nation", u"professionCode", u"educationCode",
  u"bankName", u"addressCode1", u"addressCode2", u"addressCode3", u"addressCode4", u"householdAddressCode1",
  u"householdAddressCode2", u"householdAddressCode3", u"householdAddressCode4", u"connectAddressCode1",
  u"connectAddressCode2", u"connectAddressCode3", u"connectAddressCode4", u"deductDjxh", u"deductRecordNum",
  u"declareStatus", u"salaryAccount", u"mobile", u"address", u"dateOfBirth", u"disabilityNo", u"martyrNo", u"remark",
  u"householdAddress", u"email", u"entranceTime", u"departureTime", u"employeeNo", u"personalInvestment",
  u"personalInvestmentRate", u"connectAddress", u"name"};
// Kinds 3 and 4: the identity first, the addresses each followed by its detail.
const char16_t* const kAdd[] = {
  u"name", u"nation", u"dateOfBirth", u"mobile", u"entranceTime", u"sex", u"employeeNo", u"employStatus", u"hired",
  u"shareholder", u"martyr", u"educationCode", u"disabilityNo", u"martyrNo", u"disabilityFlag", u"martyrFlag",
  u"aloneFlag", u"addressCode", u"addressCode1", u"addressCode2", u"addressCode3", u"addressCode4", u"address",
  u"householdAddressCode", u"householdAddressCode1", u"householdAddressCode2", u"householdAddressCode3",
  u"householdAddressCode4", u"householdAddress", u"connectAddressCode", u"connectAddressCode1",
  u"connectAddressCode2", u"connectAddressCode3", u"connectAddressCode4", u"connectAddress", u"email", u"bankName",
  u"salaryAccount", u"remark", u"personalInvestment", u"personalInvestmentRate", u"deductDjxh", u"deductRecordNum",
  u"declareStatus", u"professionCode"};
// clang-format on

const QString kMasked = QStringLiteral("**********");

// The index by name is built on the first call and points into kMembers, which lives as long as
// the program. A name in an order list that has no row throws here, when that order is first
// built, and not later while a person is being processed.
const TPersonMember& Row(const char16_t* member) {
  static const QHash<QString, const TPersonMember*> rows = [] {
    QHash<QString, const TPersonMember*> byName;
    for (const TPersonMember& row : kMembers) byName.insert(QString::fromUtf16(row.Member), &row);
    return byName;
  }();
  const TPersonMember* row = rows.value(QString::fromUtf16(member));
  if (!row) throw Exception(QStringLiteral("人员信息项[%1]未定义。").arg(QString::fromUtf16(member)));
  return *row;
}

template <size_t N>
void AppendRows(TPersonMembers& rows, const char16_t* const (&members)[N]) {
  for (const char16_t* member : members) rows.push_back(&Row(member));
}

// --- reading and writing a property as text

QString TextOf(const TPersonContext& context, const TPersonMember& row, INsrItem& person) {
  // A row without a field name is one level of an address, reached through the person itself. All
  // other rows go through the store by field name. SetText makes the same split, so a value is
  // read from where it was written.
  if (!row.Field) return person.GetAddressCode(row.Address, row.Level);
  return context.Store->GetNsrValue(&person, QString::fromLatin1(row.Field));
}

void SetText(const TPersonContext& context, const TPersonMember& row, INsrItem& person, const QString& text) {
  if (!row.Field)
    person.SetAddressCode(row.Address, row.Level, text);
  else
    context.Store->SetNsrValue(&person, QString::fromLatin1(row.Field), text);
}

// Sets the text when it differs; true when it did.
bool Change(const TPersonContext& context, const TPersonMember& row, INsrItem& person, const QString& text) {
  // The comparison is on text, so callers bring numbers and flags into their stored form first.
  // Otherwise an equal value in another spelling would count as a change.
  if (TextOf(context, row, person) == text) return false;
  SetText(context, row, person, text);
  return true;
}

// Rule A: the street, county, city or province code, the first that is present.
QString MostDetailedCode(INsrItem& person, TNsrAddress address) {
  // Level 0 is the province, 1 the city, 2 the county and 3 the street. If only the province
  // "330000" and the city "330100" are filled, the result is "330100"; with all four empty it is
  // an empty text.
  for (int32_t level = 3; level >= 0; --level)
    if (const QString code = person.GetAddressCode(address, level); !code.isEmpty()) return code;
  return {};
}

// Rule R, and the first half of it for new persons: the province, city and county of a six-digit code.
bool SetRegion(INsrItem& person, TNsrAddress address, const QString& code) {
  bool changed = false;
  // Writes a level only when it differs, so that the returned flag tells whether the person really
  // changed.
  const auto set = [&](int32_t level, const QString& value) {
    if (person.GetAddressCode(address, level) == value) return;
    person.SetAddressCode(address, level, value);
    changed = true;
  };
  // Expects at least six digits. For "330106003" on a person of another county it sets province
  // "330000", city "330100" and county "330106". If the county already matches, the province and
  // city are left as they are, whatever they hold.
  if (person.GetAddressCode(address, 2) != code.left(6)) {
    set(0, code.left(2) + QStringLiteral("0000"));
    set(1, code.left(4) + QStringLiteral("00"));
    set(2, code.left(6));
  }
  set(3, code.size() < 7 ? QString() : code);
  return changed;
}

// The employment type of a "hired" text other than "1" and "0": its integer, or 10.
int32_t HiredType(const QString& text) {
  // Surrounding blanks are ignored, so " 3 " gives 3. A text that is no integer gives 10, and so
  // does an empty one, which is why SetPersonMember catches the empty text before it comes here.
  int32_t type = 0;
  return TryStrToInt(text.trimmed(), type) ? type : 10;
}

}  // namespace

// Both orders are built once and returned by reference, so callers may keep the reference but
// share the same list.
const TPersonMembers& PersonQueryOrder(bool shortEntry) {
  static const TPersonMembers brief = [] {
    TPersonMembers rows;
    AppendRows(rows, kQueryShort);
    return rows;
  }();
  static const TPersonMembers whole = [] {
    // Starts as a copy of the short order, which must therefore be initialised first. A member
    // added to kQueryShort shows up in both entries.
    TPersonMembers rows = brief;
    AppendRows(rows, kQueryRest);
    return rows;
  }();
  return shortEntry ? brief : whole;
}

// The sequence matters to a caller that walks it: addressCode derives all four levels through
// SetRegion, and addressCode1 to addressCode4 come later, so an explicit level overrides the
// derived one.
const TPersonMembers& PersonUpdateOrder() {
  static const TPersonMembers rows = [] {
    TPersonMembers order;
    AppendRows(order, kUpdate);
    return order;
  }();
  return rows;
}

// Here too each address code stands before its levels. The members martyr and martyrFlag share the
// field SFLS, so in a walk of this order the later martyrFlag decides.
const TPersonMembers& PersonAddOrder() {
  static const TPersonMembers rows = [] {
    TPersonMembers order;
    AppendRows(order, kAdd);
    return order;
  }();
  return rows;
}

// --- the dictionaries

TPersonContext TPersonContext::Current() {
  TPersonContext context;
  context.Store = TaxNsrManager();
  // Only the store is required. The two dictionaries may be null, and the code that uses them
  // tests for that.
  if (!context.Store) throw Exception(QStringLiteral("创建纳税人管理接口失败！"));
  context.DocumentTypes = GetZZLXCodeDict();
  context.EmploymentTypes = GetRZSGCYLXCodeDict();
  context.Funcs = GetBaseFuncs();
  return context;
}

// Gives an empty text without a dictionary. EmployeeType and OtherType then turn that into 0, as
// they do with a code that is no integer.
QString TPersonContext::EmploymentCode(int32_t member) const {
  return EmploymentTypes ? EmploymentTypes->GetMemberCode(static_cast<TRZSGCYLXMember>(member)) : QString();
}

int32_t TPersonContext::EmployeeType() const { return StrToIntDef(EmploymentCode(rmGY), 0); }

int32_t TPersonContext::OtherType() const { return StrToIntDef(EmploymentCode(rmQT), 0); }

// A missing member and a JSON null both come out as an empty text, so the caller cannot tell them
// from a member sent empty. A number or other value is given as its text.
QString PersonMemberText(const TJsonValue& element, const char16_t* member) {
  const TJsonValue* value = element.Find(QString::fromUtf16(member));
  return value && !value->IsNull() ? value->Text() : QString();
}

// Accepts either a caption or a code. A caption is translated; a text that is no caption but is
// found among the codes is returned unchanged. A text that is neither gives an empty result, while
// without a dictionary the text passes through unverified.
QString PersonDocumentCode(const TPersonContext& context, const QString& caption) {
  if (!context.DocumentTypes) return caption;
  const QString code = context.DocumentTypes->GetCode(caption);
  return code.isEmpty() && context.DocumentTypes->IndexOfCode(caption) >= 0 ? caption : code;
}

// Echoes the three identifying members as the caller sent them, so that the caller can match the
// error to its own row. Those it did not send appear as empty texts.
TJsonValue RejectedPersonEntry(const TJsonValue& element, const QString& error) {
  TJsonValue entry = TJsonValue::Object();
  for (const char16_t* member : {u"name", u"identificationType", u"identificationNo"})
    entry.Set(QString::fromUtf16(member), PersonMemberText(element, member));
  entry.Set(QStringLiteral("error"), error);
  return entry;
}

// --- kind 1

TJsonValue PersonEntry(const TPersonContext& context, INsrItem& person, bool shortEntry) {
  TJsonValue entry = TJsonValue::Object();
  // The order decides which members are considered, and each row's Output decides how its value is
  // shown.
  for (const TPersonMember* row : PersonQueryOrder(shortEntry)) {
    const QString member = QString::fromUtf16(row->Member);
    switch (row->Output) {
      case poText:
        entry.Set(member, TextOf(context, *row, person));
        break;
      case poDate:
        // A zero date means that no birth date is stored, so it is shown as an empty text and not
        // as a calendar date.
        entry.Set(member, static_cast<double>(person.GetCSNY()) == 0 ? QString() : TextOf(context, *row, person));
        break;
      case poCaption:
        // Shows the caption of the document type, not its stored code. PersonDocumentCode is the
        // way back.
        entry.Set(member, context.DocumentTypes ? context.DocumentTypes->GetCaption(person.GetZZLX()) : QString());
        break;
      case poState:
        // The gateway counts from one and the store from zero: stored 0 is shown as "1", and any
        // other state as "2". The puState case of ApplyPersonMember reverses this.
        entry.Set(member, person.GetNSRZT() == 0 ? QStringLiteral("1") : QStringLiteral("2"));
        break;
      case poSex:
        // Stored 1 is shown as "1" but stored 2 as "0". Any other value, such as the -1 that
        // SetPersonMember stores for an unknown sex, is shown as an empty text.
        entry.Set(member, person.GetXB() == 1   ? QStringLiteral("1")
                          : person.GetXB() == 2 ? QStringLiteral("0")
                                                : QString());
        break;
      case poAddress:
        // An address with no level filled is left out of the entry altogether, whereas an empty
        // text member is still set.
        if (const QString code = MostDetailedCode(person, row->Address); !code.isEmpty()) entry.Set(member, code);
        break;
      case poHidden:
        break;
    }
  }
  return entry;
}

// --- kind 2

bool ApplyPersonMember(const TPersonContext& context, const TPersonMember& row, INsrItem& person, const QString& text) {
  // True means that the stored person was changed. False covers both a value that was already
  // equal and a text that the rule ignores, so it is not a sign of failure.
  switch (row.Update) {
    case puKey:
      // Document type and number are never changed by an update.
      return false;
    case puName:
    case puText:
    case puDifferent:
      return Change(context, row, person, text);
    case puMasked:
      return Change(context, row, person, text == kMasked ? QStringLiteral("0") : text);
    case puState:
      // Maps the gateway's "1" and "2" to the stored "0" and "1". Any other text leaves the state
      // alone, unlike for a new person, where it gives 0.
      if (text == QLatin1String("1")) return Change(context, row, person, QStringLiteral("0"));
      if (text == QLatin1String("2")) return Change(context, row, person, QStringLiteral("1"));
      return false;
    case puHired: {
      // "1" and "0" are not stored as such: they stand for the dictionary's codes of the rmGY and
      // rmQT types. Other texts are taken as the type number itself, and an empty one becomes 10.
      const int32_t type = text == QLatin1String("1")   ? context.EmployeeType()
                           : text == QLatin1String("0") ? context.OtherType()
                                                        : HiredType(text);
      return Change(context, row, person, QString::number(type));
    }
    case puFlag: {
      // Anything stored other than "1" counts as not set. If the field is empty and "0" arrives,
      // nothing is written and no change is reported; if "1" is stored, any text but "1" resets it
      // to "0".
      const bool set = TextOf(context, row, person) == QLatin1String("1");
      if (text == QLatin1String("1")) return !set && Change(context, row, person, QStringLiteral("1"));
      return set && Change(context, row, person, QStringLiteral("0"));
    }
    case puSex:
      // "0" is stored as "2", the reverse of what PersonEntry shows. Other texts, the empty one
      // included, keep the stored sex.
      if (text == QLatin1String("1")) return Change(context, row, person, QStringLiteral("1"));
      if (text == QLatin1String("0")) return Change(context, row, person, QStringLiteral("2"));
      return false;
    case puRegion:
      return SetRegion(person, row.Address, text);
    case puWhileEmpty:
      // Fills the field once: a value that is already there is not replaced by a different one.
      return TextOf(context, row, person).isEmpty() && Change(context, row, person, text);
    case puInteger: {
      int32_t value = 0;
      // A text that is no integer is ignored here, while SetPersonMember stores 0 for it. A valid
      // one is rewritten in plain form before the comparison, so "07" equals a stored "7".
      if (!TryStrToInt(text.trimmed(), value)) return false;
      return Change(context, row, person, QString::number(value));
    }
  }
  return false;
}

// --- kinds 3 and 4

bool SetPersonMember(const TPersonContext& context, const TPersonMember& row, INsrItem& person, const QString& text,
                     QString& error) {
  // Writes without comparing first, since the person is new. Only an entrance date that cannot be
  // converted returns false and fills the error; every other unusable text falls back to a default
  // or is skipped.
  switch (row.Set) {
    case psNone:
      break;
    case psText:
      SetText(context, row, person, text);
      break;
    case psBirth:
      // A text that is no date becomes the zero date without an error, and PersonEntry then shows
      // the birth date as empty.
      person.SetCSNY(text.isEmpty() ? TDate() : TDate(context.Funcs->StrToDateDef(text, TDateTime(0))));
      break;
    case psEntrance:
      if (text.isEmpty()) break;
      try {
        // Stored as text in one fixed format, whatever form ConvertToDate accepted. An empty text
        // was skipped above, so it is not reported as a bad date.
        person.SetRZSGRQ(FormatDateTime(u"yyyy-mm-dd", context.Funcs->ConvertToDate(text)));
      } catch (const Exception&) {
        error = QStringLiteral("任职受雇日期[%1]转为日期失败，当前日期格式为yyyy-mm-dd").arg(text);
        return false;
      }
      break;
    case psSex:
      // Unknown or empty texts give -1, which keeps them apart from the stored values 1 and 2.
      person.SetXB(text == QLatin1String("0") ? 2 : text == QLatin1String("1") ? 1 : -1);
      break;
    case psState:
      // Only "2" gives state 1; an empty or unknown text gives 0, which PersonEntry shows as "1".
      person.SetNSRZT(text == QLatin1String("2") ? 1 : 0);
      break;
    case psHired:
      // An empty text counts as "1" here, so a new person is an employee unless told otherwise. In
      // an update the same empty text would give 10.
      person.SetRZSGCYLX(text == QLatin1String("0")                     ? context.OtherType()
                         : text.isEmpty() || text == QLatin1String("1") ? context.EmployeeType()
                                                                        : HiredType(text));
      break;
    case psFlag:
      // Always writes a definite "0" or "1", so an empty text also stores "0".
      SetText(context, row, person, text == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0"));
      break;
    case psRegion:
      if (!text.isEmpty()) SetRegion(person, row.Address, text);
      break;
    case psLevel:
      // An empty level keeps what the region code derived. After addressCode "330106" the city is
      // "330100"; addressCode2 replaces that only if it carries a text.
      if (!text.isEmpty()) person.SetAddressCode(row.Address, row.Level, text);
      break;
    case psMoney: {
      Currency value;
      // Reset explicitly, so that the stored amount does not depend on what a failed parse left in
      // the variable.
      if (!Currency::TryParse(text.trimmed(), value)) value = Currency();
      SetText(context, row, person, value.ToString());
      break;
    }
    case psInteger: {
      int32_t value = 0;
      // Falls back to 0 for an empty or non-numeric text, so the field of a new person always
      // holds a number.
      if (!TryStrToInt(text.trimmed(), value)) value = 0;
      SetText(context, row, person, QString::number(value));
      break;
    }
  }
  return true;
}

// --- saving

bool SavePersons(const TPersonContext& context, INsrItems& persons) {
  // With nothing to save, no transaction is opened and the store is not reloaded.
  if (persons.GetCount() == 0) return true;
  const IntfPtr<IDBMechanism> db = GetDBMechanism();
  db->BeginTransaction();
  // The commit is tried only if the save returned 0. A failed save and a failed commit both end in
  // the rollback below.
  if (context.Store->SaveNsrItems(&persons, QStringLiteral("SAVETYPE=INSERT;"), 0, 0) == 0 && db->Commit()) {
    context.Store->Reset();
    QString ignored;
    // The list is read again after the commit, so the store then reflects the saved rows. The text
    // that Reload fills is dropped: the rows are already committed, and the result stays true.
    context.Store->Reload(ignored, nullptr);
    return true;
  }
  db->Rollback();
  // The store is reset on failure as well, but not reloaded here.
  context.Store->Reset();
  return false;
}
