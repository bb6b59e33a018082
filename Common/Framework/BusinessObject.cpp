/*
 * Lets callers read, write, clear and copy an object's properties as text, found by index or by
 * name, and counts the references to the object. A name goes through ResolveName, which leaves it
 * to this object or hands the part after the first point to the object held by a property.
 * TextKindOf then sorts the property's type into a kind: PropTextOf turns the value of that kind
 * into text, and SetPropText turns text back into a value. Writes from text and copies run inside
 * WriteGuarded, so that a failure names the property.
 */
#include "BusinessObject.h"

#include "DateParsing.h"
#include "TraceHelpers.h"

#include "Platform/DateTimeText.h"
#include "Platform/DecimalText.h"
#include "Platform/Exceptions.h"
#include "Platform/FloatText.h"

#include <optional>

BREVIK_PROPERTIES(TBusinessObject) {}

namespace {

// How a property is read and written as text.
enum class TTextKind { Integer, Text, Boolean, Enumeration, DateTime, Date, Time, Float, Set, Other };

bool IsTypeNamed(const TTypeInfo& type, QStringView name) { return type.Name.compare(name, Qt::CaseInsensitive) == 0; }

// Reading, writing, clearing and copying all branch on this kind, so a type moved to another kind
// changes in all four. Single-character types fall to Other: they read as empty text and are not
// written.
TTextKind TextKindOf(const TTypeInfo& type) {
  switch (type.Kind) {
    case tkInteger:
    case tkInt64:
      return TTextKind::Integer;
    case tkString:
    case tkLString:
    case tkWString:
      return TTextKind::Text;
    case tkEnumeration:
      // A Boolean is an enumeration to the type information, and only its name tells it apart. It
      // is written as "1" or "0", where other enumerations are written by element name.
      return IsTypeNamed(type, u"Boolean") ? TTextKind::Boolean : TTextKind::Enumeration;
    case tkFloat:
      // Every date and time type's name begins with a "T": amounts are told
      // apart without comparing names.
      if (type.Name.isEmpty() || (type.Name[0] != u'T' && type.Name[0] != u't')) return TTextKind::Float;
      if (IsTypeNamed(type, u"TDateTime")) return TTextKind::DateTime;
      if (IsTypeNamed(type, u"TDate")) return TTextKind::Date;
      if (IsTypeNamed(type, u"TTime")) return TTextKind::Time;
      // A type whose name begins with "T" but is none of the three above is still an amount.
      return TTextKind::Float;
    case tkSet:
      return TTextKind::Set;
    default:
      return TTextKind::Other;
  }
}

// The name of the kind of data in the error text; empty where text is not written.
QString KindNameOf(TTextKind kind) {
  switch (kind) {
    case TTextKind::Integer:
      return QStringLiteral("整型");
    case TTextKind::Text:
      return QStringLiteral("文本");
    case TTextKind::Boolean:
      return QStringLiteral("布尔");
    case TTextKind::Enumeration:
      return QStringLiteral("枚举");
    case TTextKind::DateTime:
      return QStringLiteral("日期/时间");
    case TTextKind::Date:
      return QStringLiteral("日期");
    case TTextKind::Time:
      return QStringLiteral("时间");
    case TTextKind::Float:
      return QStringLiteral("金额");
    default:
      return {};
  }
}

// Returns a reference to texts that live as long as the program, so reading many dates builds no
// new format. Kinds other than Date and Time get the full form.
const QString& DateTimeFormatOf(TTextKind kind) {
  static const QString dateTime = QStringLiteral("yyyy-MM-dd hh:mm:ss");
  static const QString date = QStringLiteral("yyyy-MM-dd");
  static const QString time = QStringLiteral("hh:mm:ss");
  return kind == TTextKind::Date ? date : kind == TTextKind::Time ? time : dateTime;
}

// The text of a property of any object.
QString PropTextOf(const TObject& obj, const TPropInfo& prop) {
  // An unreadable property gives the same empty text as an empty one, so callers cannot tell the
  // two apart.
  if (!prop.IsReadable()) return {};
  const TTypeInfo& type = prop.PropType();
  switch (const TTextKind kind = TextKindOf(type)) {
    case TTextKind::Integer:
      return QString::number(prop.GetOrd(obj));
    case TTextKind::Text:
      return prop.GetStr(obj);
    case TTextKind::Boolean:
      return prop.GetOrd(obj) != 0 ? QStringLiteral("1") : QStringLiteral("0");
    case TTextKind::Enumeration:
      return type.EnumName(prop.GetOrd(obj));
    case TTextKind::Set:
      return type.SetToString(static_cast<uint64_t>(prop.GetOrd(obj)));
    case TTextKind::DateTime:
    case TTextKind::Date:
    case TTextKind::Time:
      return FormatDateTime(DateTimeFormatOf(kind), prop.GetFloat(obj));
    case TTextKind::Float:
      // Both forms have two decimals, although a Currency keeps four: 1.2345 reads as "1.23".
      // Writing this text back would lose digits, which is why CopyProperty moves amounts as
      // numbers.
      return type.FloatType == ftCurr ? prop.GetCurr(obj).ToFixed(2) : FormatFloatFixed(prop.GetFloat(obj), 2);
    case TTextKind::Other:
      break;
  }
  return {};
}

// The wording of these two does not reach the caller, as WriteGuarded replaces it. What counts is
// the exception class, which picks between the "wrong format" and the "too large or too small"
// text.
[[noreturn]] void RaiseNoNumber() { throw EConvertError(QStringLiteral("not a number")); }
[[noreturn]] void RaiseOutOfRange() { throw ERangeError(QStringLiteral("out of range")); }

// A number rounded to an integer of the type's range; halves go to the even neighbour.
int64_t OrdinalFromText(const QString& text, const TTypeInfo& type) {
  const std::optional<TDecimalText> number = TDecimalText::Parse(text);
  if (!number) RaiseNoNumber();
  const std::optional<int64_t> value = number->Scaled(0);
  // The range is checked after rounding: with a range of 0 to 255, "255.4" gives 255, while
  // "255.6" becomes 256 and is refused.
  if (!value || *value < type.MinValue || *value > type.MaxValue) RaiseOutOfRange();
  return *value;
}

// Thousands separators stand only inside the integer digits, each followed by
// exactly three digits; anything else ("12,5") is no amount.
bool HasValidGrouping(const QString& text) {
  // Positions outside the text count as no digit, so the checks below can look before the first
  // and past the last character.
  const auto isDigit = [&](qsizetype i) { return i >= 0 && i < text.size() && text[i] >= u'0' && text[i] <= u'9'; };
  const qsizetype point = text.indexOf(u'.');
  for (qsizetype p = text.indexOf(u','); p >= 0; p = text.indexOf(u',', p + 1)) {
    if (point >= 0 && p > point) return false;
    // "1,234,567" passes, and so does "1234,567", because the digits before the first separator
    // are not counted. "1,2345" fails on its fourth digit and ",123" on the missing digit in
    // front.
    if (!isDigit(p - 1) || !isDigit(p + 1) || !isDigit(p + 2) || !isDigit(p + 3) || isDigit(p + 4)) return false;
  }
  return true;
}

// An amount written plainly ("-1234.5": digits, at most one sign and four
// decimals, nothing around), as nearly every imported or stored amount is;
// empty for anything else, which the general reading takes.
std::optional<Currency> PlainAmount(QStringView text) {
  constexpr qsizetype kMaxWholeDigits = 14;  // within Currency's range with four decimals
  qsizetype pos = 0;
  const bool negative = !text.isEmpty() && text[0] == u'-';
  if (negative) ++pos;
  int64_t raw = 0;
  const qsizetype wholeStart = pos;
  while (pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9') raw = raw * 10 + (text[pos++].unicode() - u'0');
  const qsizetype wholeDigits = pos - wholeStart;
  // A text without whole digits, such as "-" or ".5", and one with more than 14 of them are left
  // to the general reading.
  if (wholeDigits == 0 || wholeDigits > kMaxWholeDigits) return std::nullopt;
  int decimals = 0;
  if (pos < text.size() && text[pos] == u'.') {
    ++pos;
    // Stops after four decimals, so a fifth digit stays unread and the end check below rejects the
    // text: "1.23456" is then rounded by the general reading instead of being cut here.
    while (pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9' && decimals < 4) {
      raw = raw * 10 + (text[pos++].unicode() - u'0');
      ++decimals;
    }
    if (decimals == 0) return std::nullopt;
  }
  if (pos != text.size()) return std::nullopt;
  // Brings the digits to Currency's unit of a ten-thousandth: "-1234.5" has collected 12345 with
  // one decimal, is multiplied by ten three times to 12345000, and then gets its sign.
  for (int i = decimals; i < 4; ++i) raw *= 10;
  return Currency::FromRaw(negative ? -raw : raw);
}

// An amount as users write it: "￥" and thousands separators allowed, empty
// meaning 0, "." as the decimal point; rounded to four decimals.
Currency AmountFromText(const QString& text) {
  if (const std::optional<Currency> plain = PlainAmount(text)) return *plain;
  QString s = text;
  // The sign goes before the trimming, so that the blank in "￥ 12" is then at the edge and is
  // trimmed too. A lone "￥" becomes empty and counts as 0.
  s.remove(u'￥');
  s = s.trimmed();
  if (s.isEmpty()) return Currency(0);
  // Must come before the separators are removed: afterwards "12,5" would read as 125.
  if (!HasValidGrouping(s)) RaiseNoNumber();
  s.remove(u',');
  return Currency::Parse(s);
}

TDateTime DateTimeFromText(TTextKind kind, const QString& text) {
  switch (kind) {
    case TTextKind::Date:
      return StrToDateEx(text);
    case TTextKind::Time:
      return StrToTimeEx(text);
    default:
      return StrToDateTimeEx(text);
  }
}

// Accepts what PropTextOf writes for a Boolean, and the two words in any case. Other text must be
// a number in the range of bool, so a word such as "是" is refused.
int64_t BooleanFromText(const QString& text) {
  if (text == u"1" || text.compare(u"TRUE", Qt::CaseInsensitive) == 0) return 1;
  if (text == u"0" || text.compare(u"FALSE", Qt::CaseInsensitive) == 0) return 0;
  return OrdinalFromText(text, TypeInfoOf<bool>());
}

int64_t EnumerationFromText(const QString& text, const TTypeInfo& type) {
  // A number is taken as the ordinal and checked against the type's range; other text must be the
  // name of an element, the form PropTextOf writes.
  if (TDecimalText::Parse(text)) return OrdinalFromText(text, type);
  const int64_t ordinal = type.EnumValue(text);
  if (ordinal < 0) RaiseNoNumber();
  return ordinal;
}

// Runs a write of the property; its failure becomes the error text that names
// the class, the property and the text given (made only then).
template <class Write, class Text>
void WriteGuarded(const TObject& obj, const TPropInfo& prop, TTextKind kind, Text text, Write write) {
  // The range failure has its own handler ahead of the general one, so that it keeps its own class
  // and wording. Other standard exceptions, including those thrown by the property's setter, leave
  // as EConvertError.
  try {
    write();
  } catch (const ERangeError&) {
    throw ERangeError(
        QStringLiteral("给[%1]属性赋值异常，[%2]数据过大或者过小。").arg(obj.ClassName() + u'.' + prop.Name(), text()));
  } catch (const std::exception&) {
    throw EConvertError(QStringLiteral("给[%1]属性赋值异常，[%2]不是正确的%3数据格式。")
                            .arg(obj.ClassName() + u'.' + prop.Name(), text(), KindNameOf(kind)));
  }
}

}  // namespace

// The type code reported to callers, finer than TextKindOf in some places and coarser in others:
// Currency and 64-bit integers have their own codes, while a Boolean is reported as an
// enumeration.
TPropDataType PropDataTypeOf(const TTypeInfo& type) {
  switch (type.Kind) {
    case tkInteger:
      return pdtInteger;
    case tkChar:
    case tkString:
    case tkWChar:
    case tkLString:
    case tkWString:
      return pdtText;
    case tkFloat:
      if (IsTypeNamed(type, u"Currency")) return pdtCurrency;
      if (IsTypeNamed(type, u"TDate")) return pdtDate;
      if (IsTypeNamed(type, u"TTime")) return pdtTime;
      if (IsTypeNamed(type, u"TDateTime")) return pdtDateTime;
      return pdtFloat;
    case tkEnumeration:
      return pdtEnumeration;
    case tkSet:
      return pdtSet;
    case tkClass:
      return pdtObject;
    case tkMethod:
      return pdtMethod;
    case tkArray:
      return pdtArray;
    case tkVariant:
      return pdtVariant;
    case tkRecord:
      return pdtRecord;
    case tkInterface:
      return pdtInterface;
    case tkInt64:
      return pdtInt64;
    case tkDynArray:
      return pdtDynArray;
    case tkUnknown:
      break;
  }
  return pdtUnknown;
}

// --- Counting

TBusinessObject::~TBusinessObject() = default;

// Direct deletion is allowed only while no reference is counted. With holders left it raises
// instead, since their pointers would dangle; such an object goes with its last _Release.
void TBusinessObject::Free() {
  if (FRefCount != 0) throw EInvalidPointer(QStringLiteral("Invalid pointer operation"));
  delete this;
}

int32_t TBusinessObject::_AddRef() {
  const int32_t count = ++FRefCount;
  if (FLogRefCount)
    TraceMsg(QStringLiteral("对象[%1]的引用计数[%2]加1，现在为[%3]").arg(ClassName()).arg(count - 1).arg(count));
  return count;
}

// The count is kept in a local because the member is gone once the object deletes itself, and the
// trace comes before the deletion because it still needs ClassName.
int32_t TBusinessObject::_Release() {
  const int32_t count = --FRefCount;
  if (FLogRefCount)
    TraceMsg(QStringLiteral("对象[%1]的引用计数[%2]减1，现在为[%3]").arg(ClassName()).arg(count + 1).arg(count));
  if (count == 0) delete this;
  return count;
}

int32_t TBusinessObject::GetRefCount() { return FRefCount; }

// --- Properties

const TPropInfo& TBusinessObject::PropAt(int32_t index) const {
  // The methods that take an index come through here, so a bad index raises an error, whereas an
  // unknown name is answered with an empty text, -1 or no action.
  const TPropList& list = PropList();
  if (index < 0 || static_cast<std::size_t>(index) >= list.size())
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
  return *list[static_cast<std::size_t>(index)];
}

// Splits a name at its first point. Without one the answer is Own, and the caller looks the name
// up in this class. For "A.B.C", `held` receives the object in property A and `rest` becomes
// "B.C", which that object resolves in the same way, so paths may be of any depth.
TBusinessObject::TNameTarget TBusinessObject::ResolveName(const QString& name, IntfPtr<IBusinessObject>& held,
                                                          QString& rest) const {
  const qsizetype point = name.indexOf(u'.');
  if (point < 0) return TNameTarget::Own;
  const TPropInfo* prop = ClassInfo().FindProperty(QStringView(name).left(point));
  if (!prop || !prop->IsReadable()) return TNameTarget::Unknown;
  if (prop->Kind() == tkClass) {
    if (TObject* obj = prop->GetObject(*this)) obj->GetInterface(IBusinessObject::IID, held.put_void());
  } else if (prop->Kind() == tkInterface) {
    held = prop->GetInterface(*this).As<IBusinessObject>();
  }
  // One test covers three cases: the property holds no object, its object does not offer
  // IBusinessObject, or it is of a kind that holds none.
  if (!held) return TNameTarget::Unknown;
  rest = name.mid(point + 1);
  return TNameTarget::Held;
}

QString TBusinessObject::GetUserText() { return FUserText; }

void TBusinessObject::SetUserText(const QString& text) { FUserText = text; }

int32_t TBusinessObject::GetPropCount() { return static_cast<int32_t>(PropList().size()); }

QString TBusinessObject::GetPropName(int32_t index) { return PropAt(index).Name(); }

int32_t TBusinessObject::GetPropDataType(int32_t index) { return PropDataTypeOf(PropAt(index).PropType()); }

// Answers -1 for a name that leads nowhere, which is different from pdtUnknown for a property
// whose type has no code.
int32_t TBusinessObject::GetPropDataTypeByName(const QString& name) {
  IntfPtr<IBusinessObject> held;
  QString rest;
  switch (ResolveName(name, held, rest)) {
    case TNameTarget::Own:
      if (const TPropInfo* prop = ClassInfo().FindProperty(name)) return PropDataTypeOf(prop->PropType());
      return -1;
    case TNameTarget::Held:
      return held->GetPropDataTypeByName(rest);
    case TNameTarget::Unknown:
      break;
  }
  return -1;
}

QString TBusinessObject::GetPropValue(int32_t index) { return PropTextOf(*this, PropAt(index)); }

// An unknown name, a broken path and an unreadable property all give empty text without an error;
// HasProperty tells whether the name exists.
QString TBusinessObject::GetValue(const QString& name) {
  IntfPtr<IBusinessObject> held;
  QString rest;
  switch (ResolveName(name, held, rest)) {
    case TNameTarget::Own:
      if (const TPropInfo* prop = ClassInfo().FindProperty(name)) return PropTextOf(*this, *prop);
      return {};
    case TNameTarget::Held:
      return held->GetValue(rest);
    case TNameTarget::Unknown:
      break;
  }
  return {};
}

void TBusinessObject::SetPropValue(int32_t index, const QString& value) { SetPropText(PropAt(index), value); }

// A name that is not found is ignored without an error, but text that does not fit an existing
// property raises one.
void TBusinessObject::SetValue(const QString& name, const QString& value) {
  IntfPtr<IBusinessObject> held;
  QString rest;
  switch (ResolveName(name, held, rest)) {
    case TNameTarget::Own:
      if (const TPropInfo* prop = ClassInfo().FindProperty(name)) SetPropText(*prop, value);
      break;
    case TNameTarget::Held:
      held->SetValue(rest, value);
      break;
    case TNameTarget::Unknown:
      break;
  }
}

// Says only that the property exists, not that it can be read or written.
bool TBusinessObject::HasProperty(const QString& name) {
  if (name.isEmpty()) return false;
  IntfPtr<IBusinessObject> held;
  QString rest;
  switch (ResolveName(name, held, rest)) {
    case TNameTarget::Own:
      return ClassInfo().FindProperty(name) != nullptr;
    case TNameTarget::Held:
      return held->HasProperty(rest);
    case TNameTarget::Unknown:
      break;
  }
  return false;
}

// Looks in this class only: a path with a point is not followed, unlike in HasProperty.
int32_t TBusinessObject::IndexOfProperty(const QString& name) { return ClassInfo().IndexOfProperty(name); }

// Leads from the interface back to the object, which AssignFrom needs to reach the class
// information of its source.
TObject* TBusinessObject::GetObject() { return this; }

// Read-only properties are skipped silently. The text is converted before the setter is called, so
// text that cannot be read leaves the old value in place.
void TBusinessObject::SetPropText(const TPropInfo& prop, const QString& text) {
  if (!prop.IsWritable()) return;
  const TTypeInfo& type = prop.PropType();
  const TTextKind kind = TextKindOf(type);
  if (KindNameOf(kind).isEmpty()) return;  // sets, objects and the like are not written from text
  WriteGuarded(
      *this, prop, kind, [&] { return text; },
      [&] {
        switch (kind) {
          case TTextKind::Integer:
            prop.SetOrd(*this, OrdinalFromText(text, type));
            break;
          case TTextKind::Text:
            prop.SetStr(*this, text);
            break;
          case TTextKind::Boolean:
            prop.SetOrd(*this, BooleanFromText(text));
            break;
          case TTextKind::Enumeration:
            prop.SetOrd(*this, EnumerationFromText(text, type));
            break;
          case TTextKind::DateTime:
          case TTextKind::Date:
          case TTextKind::Time:
            prop.SetFloat(*this, DateTimeFromText(kind, text));
            break;
          case TTextKind::Float:
            // Also used for floating-point properties that are not Currency, so they too receive
            // at most four decimals: "0.123456" is stored as 0.1235.
            prop.SetCurr(*this, AmountFromText(text));
            break;
          case TTextKind::Set:
          case TTextKind::Other:
            break;
        }
      });
}

// Sets the writable properties to zero, empty text or the empty set through their setters.
// Enumerations and held objects keep their values, so a cleared object is not necessarily equal to
// a new one.
void TBusinessObject::Clear() {
  for (const TPropInfo* prop : PropList()) {
    if (!prop->IsWritable()) continue;
    switch (TextKindOf(prop->PropType())) {
      case TTextKind::Integer:
      case TTextKind::Boolean:
      case TTextKind::Set:
        prop->SetOrd(*this, 0);
        break;
      case TTextKind::Text:
        prop->SetStr(*this, QString());
        break;
      case TTextKind::DateTime:
      case TTextKind::Date:
      case TTextKind::Time:
        // A cleared date holds MinDateTime, not 0, so a test for 0 does not recognise it.
        prop->SetFloat(*this, MinDateTime);
        break;
      case TTextKind::Float:
        prop->SetCurr(*this, Currency(0));
        break;
      case TTextKind::Enumeration:
      case TTextKind::Other:
        break;
    }
  }
}

// --- Copying

void TBusinessObject::AssignFrom(IBusinessObject* source) {
  // Without a source, or with the object itself as source, nothing changes.
  if (!source) return;
  const TObject* from = source->GetObject();
  if (!from || from == this) return;
  const TClassInfo& sourceClass = from->ClassInfo();
  // This object's own list leads and partners are found by name, so the classes may differ:
  // properties missing in the source keep their values here. A failing copy ends the loop, and the
  // properties copied before it stay changed.
  for (const TPropInfo* prop : PropList()) {
    if (!prop->IsWritable()) continue;
    const TPropInfo* sourceProp = sourceClass.FindProperty(prop->Name());
    if (!sourceProp || !sourceProp->IsReadable()) continue;
    // Held objects are left out, so the two objects do not come to share them.
    if (sourceProp->Kind() == tkClass || sourceProp->Kind() == tkInterface) continue;
    CopyProperty(*prop, *from, *sourceProp);
  }
}

// Same kinds copy by value (enumerations and sets by element names); other
// pairs go through the text of the source's value.
void TBusinessObject::CopyProperty(const TPropInfo& prop, const TObject& source, const TPropInfo& sourceProp) {
  const TTypeInfo& type = prop.PropType();
  const TTextKind kind = TextKindOf(type);
  const TTextKind sourceKind = TextKindOf(sourceProp.PropType());
  // Amounts, dates and times are all floats underneath and are copied as numbers even when their
  // kinds differ. Through text, a date with time copied to a TDateTime or an amount with four
  // decimals would depend on the written format.
  const bool bothFloat = type.Kind == tkFloat && sourceProp.Kind() == tkFloat;
  const bool bothEnumerations = type.Kind == tkEnumeration && sourceProp.Kind() == tkEnumeration;
  // For example, the integer 5 goes into a text property as "5", and the text "1,234.50" goes into
  // an amount through AmountFromText.
  if (!bothFloat && !bothEnumerations && kind != sourceKind) {
    SetPropText(prop, PropTextOf(source, sourceProp));
    return;
  }
  if (kind == TTextKind::Other) return;
  WriteGuarded(
      *this, prop, kind, [&] { return PropTextOf(source, sourceProp); },
      [&] {
        if (bothFloat) {
          // Currency is moved as Currency, so its four decimals do not pass through a binary
          // floating-point number.
          if (type.FloatType == ftCurr)
            prop.SetCurr(*this, sourceProp.GetCurr(source));
          else
            prop.SetFloat(*this, sourceProp.GetFloat(source));
        } else if (bothEnumerations) {
          // The element's name is looked up in the target type, because the same name may have
          // another ordinal there. A name the target lacks is an error, not a silent change to
          // another element.
          const int64_t ordinal = type.EnumValue(sourceProp.PropType().EnumName(sourceProp.GetOrd(source)));
          if (ordinal < 0) RaiseNoNumber();
          prop.SetOrd(*this, ordinal);
        } else if (kind == TTextKind::Set) {
          uint64_t bits = 0;
          // As with enumerations, the names are carried over and not the bits, whose positions
          // depend on each type's order of elements.
          if (!type.StringToSet(sourceProp.PropType().SetToString(static_cast<uint64_t>(sourceProp.GetOrd(source))),
                                bits))
            RaiseNoNumber();
          prop.SetOrd(*this, static_cast<int64_t>(bits));
        } else if (kind == TTextKind::Integer) {
          const int64_t value = sourceProp.GetOrd(source);
          // Refuses a value the target cannot hold, such as 300 for a range of 0 to 255, instead
          // of letting it be cut.
          if (value < type.MinValue || value > type.MaxValue) RaiseOutOfRange();
          prop.SetOrd(*this, value);
        } else {
          // Only texts arrive here: dates and amounts were taken as floats, and Booleans as
          // enumerations.
          prop.SetStr(*this, sourceProp.GetStr(source));
        }
      });
}
