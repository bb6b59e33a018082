/*
 * Builds the type descriptions that published properties refer to, and translates enumeration and
 * set values between ordinals or bits and names. Each factory function fills in the fields its
 * kind needs and leaves the others at their defaults. A set description points to that of its
 * element type and looks up names through it. The Get functions keep their descriptions in local
 * statics, built on the first call and returned by reference from then on.
 */
#include "TypeInfo.h"

#include "Exceptions.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

TTypeInfo TTypeInfo::Ordinal(TTypeKind kind, QString name, int64_t minValue, int64_t maxValue) {
  TTypeInfo info;
  info.Kind = kind;
  info.Name = std::move(name);
  info.MinValue = minValue;
  info.MaxValue = maxValue;
  return info;
}

TTypeInfo TTypeInfo::Float(QString name, TFloatType floatType) {
  TTypeInfo info;
  info.Kind = tkFloat;
  info.Name = std::move(name);
  info.FloatType = floatType;
  return info;
}

TTypeInfo TTypeInfo::Enumeration(QString name, QStringView declaredNames) {
  TTypeInfo info;
  info.Kind = tkEnumeration;
  info.Name = std::move(name);
  // An element's ordinal is its position in the list: "False, True" gives False 0, True 1 and a
  // MaxValue of 1.
  for (QStringView element : declaredNames.split(u',')) info.EnumNames.append(element.trimmed().toString());
  info.MaxValue = info.EnumNames.size() - 1;
  return info;
}

TTypeInfo TTypeInfo::Set(const TTypeInfo& element) {
  // Set values are held in 64 bits, so the highest usable ordinal is 63.
  if (element.Kind != tkEnumeration || element.MaxValue >= 64)
    throw EPropertyError(QStringLiteral("%1 cannot be the element type of a set").arg(element.Name));
  TTypeInfo info;
  info.Kind = tkSet;
  info.Name = QStringLiteral("set of %1").arg(element.Name);
  // Only the address is kept, so the element's description must outlive the set's.
  info.CompType = &element;
  return info;
}

TTypeInfo TTypeInfo::Other(TTypeKind kind, QString name) {
  TTypeInfo info;
  info.Kind = kind;
  info.Name = std::move(name);
  return info;
}

QString TTypeInfo::EnumName(int64_t ordinal) const {
  if (ordinal < 0 || ordinal >= EnumNames.size()) return {};
  return EnumNames[static_cast<qsizetype>(ordinal)];
}

// Ignores case and returns the first match, or -1 when no element has the name.
int64_t TTypeInfo::EnumValue(QStringView name) const {
  for (qsizetype i = 0; i < EnumNames.size(); ++i)
    if (name.compare(EnumNames[i], Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// Lists members in ordinal order without brackets: bits 5 over A, B, C gives "A,C". Bits beyond
// the last element are ignored.
QString TTypeInfo::SetToString(uint64_t bits) const {
  QStringList members;
  if (CompType) {
    for (qsizetype i = 0; i < CompType->EnumNames.size(); ++i)
      if (bits & (uint64_t{1} << i)) members.append(CompType->EnumNames[i]);
  }
  return members.join(QLatin1Char(','));
}

// Brackets and spaces around names are optional: "[A, C]" over A, B, C gives 5. Empty text or "[]"
// is a valid empty set. The result is stored only after every name is found, so on failure the
// caller's bits keep their value.
bool TTypeInfo::StringToSet(QStringView text, uint64_t& bits) const {
  if (!CompType) return false;
  QStringView names = text.trimmed();
  if (names.startsWith(u'[') && names.endsWith(u']')) names = names.mid(1, names.size() - 2).trimmed();
  uint64_t result = 0;
  if (!names.isEmpty()) {
    for (QStringView name : names.split(u',')) {
      const int64_t ordinal = CompType->EnumValue(name.trimmed());
      if (ordinal < 0) return false;
      result |= uint64_t{1} << ordinal;
    }
  }
  bits = result;
  return true;
}

QString TypeNameOf(const std::type_info& type) {
  int status = 0;
  // The demangler allocates its result with malloc, hence free as the deleter.
  const std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  const QString full = QString::fromLatin1(status == 0 && demangled ? demangled.get() : type.name());
  // Drop the namespaces and enclosing classes in front of the name itself.
  int depth = 0;
  qsizetype start = 0;
  // Only a "::" outside angle brackets and parentheses moves the start, so ns::TBox<a::b> becomes
  // TBox<a::b>. The loop ends one character early because it looks at the next one.
  for (qsizetype i = 0; i + 1 < full.size(); ++i) {
    const QChar c = full[i];
    if (c == u'<' || c == u'(') ++depth;
    if (c == u'>' || c == u')') --depth;
    if (depth == 0 && c == u':' && full[i + 1] == u':') start = i + 2;
  }
  return full.mid(start);
}

const TTypeInfo& TTypeInfoOf<bool>::Get() {
  static const TTypeInfo info = TTypeInfo::Enumeration(QStringLiteral("Boolean"), u"False, True");
  return info;
}

#define BREVIK_FLOAT_TYPE_INFO(Type, Name, FloatType)                                \
  const TTypeInfo& TTypeInfoOf<Type>::Get() {                                        \
    static const TTypeInfo info = TTypeInfo::Float(QStringLiteral(Name), FloatType); \
    return info;                                                                     \
  }

// The date types share ftDouble with double, so only the name tells them apart here.
BREVIK_FLOAT_TYPE_INFO(float, "Single", ftSingle)
BREVIK_FLOAT_TYPE_INFO(double, "Double", ftDouble)
BREVIK_FLOAT_TYPE_INFO(long double, "Extended", ftExtended)
BREVIK_FLOAT_TYPE_INFO(Currency, "Currency", ftCurr)
BREVIK_FLOAT_TYPE_INFO(TDateTime, "TDateTime", ftDouble)
BREVIK_FLOAT_TYPE_INFO(TDate, "TDate", ftDouble)
BREVIK_FLOAT_TYPE_INFO(TTime, "TTime", ftDouble)

#undef BREVIK_FLOAT_TYPE_INFO

const TTypeInfo& TTypeInfoOf<QString>::Get() {
  static const TTypeInfo info = TTypeInfo::Other(tkWString, QStringLiteral("WideString"));
  return info;
}
