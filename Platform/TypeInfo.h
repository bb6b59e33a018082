#pragma once

// Run-time type information of published properties: the kind and name of a
// property's type, the elements of enumerations and sets, and the mapping of
// C++ types onto them.

#include "Currency.h"
#include "DateTime.h"
#include "IntfPtr.h"
#include "Object.h"
#include "PlatformExport.h"
#include "Set.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <typeinfo>

enum TTypeKind {
  tkUnknown,
  tkInteger,
  tkChar,
  tkEnumeration,
  tkFloat,
  tkString,
  tkSet,
  tkClass,
  tkMethod,
  tkWChar,
  tkLString,
  tkWString,
  tkVariant,
  tkArray,
  tkRecord,
  tkInterface,
  tkInt64,
  tkDynArray
};

enum TFloatType { ftSingle, ftDouble, ftExtended, ftComp, ftCurr };

// The type of a published property.
struct PLATFORM_API TTypeInfo {
  TTypeKind Kind = tkUnknown;
  QString Name;
  // Ordinal types (integers, enumerations): the range of values.
  int64_t MinValue = 0;
  int64_t MaxValue = 0;
  TFloatType FloatType = ftDouble;
  // Enumerations: the element names in ordinal order.
  QStringList EnumNames;
  // Sets: the enumeration of the elements.
  const TTypeInfo* CompType = nullptr;

  static TTypeInfo Ordinal(TTypeKind kind, QString name, int64_t minValue, int64_t maxValue);
  static TTypeInfo Float(QString name, TFloatType floatType);
  // The names as written in the enumeration's declaration: "a, b, c".
  static TTypeInfo Enumeration(QString name, QStringView declaredNames);
  static TTypeInfo Set(const TTypeInfo& element);
  static TTypeInfo Other(TTypeKind kind, QString name);

  // Enumerations: the element's name, empty outside the range; the ordinal of
  // a name compared without regard to case, -1 when there is none.
  QString EnumName(int64_t ordinal) const;
  int64_t EnumValue(QStringView name) const;

  // Sets: the member names separated by "," in ordinal order, and back;
  // StringToSet accepts blanks and brackets around the names and is false for
  // an unknown name.
  QString SetToString(uint64_t bits) const;
  bool StringToSet(QStringView text, uint64_t& bits) const;
};

// The unqualified name of a C++ type, as the class library would name it ("TFoo").
PLATFORM_API QString TypeNameOf(const std::type_info& type);

// --- C++ types of published properties

// TTypeInfoOf<T>::Get() is the type information of a property of type T.
// Supported: integers up to 64 bits, bool ("Boolean"), enumerations declared
// with BREVIK_ENUM, TSet of those, float, double, long double, Currency,
// TDateTime, TDate, TTime, QString, object pointers and counted references
// (T* or IntfPtr<T> of a TObject descendant) and interfaces (IntfPtr<I>).
template <class T>
struct TTypeInfoOf {
  static_assert(sizeof(T) == 0, "this type cannot be a published property");
};

template <class T>
const TTypeInfo& TypeInfoOf() {
  return TTypeInfoOf<T>::Get();
}

namespace typeinfo_detail {
template <class T>
concept PlainInteger =
    std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, wchar_t> &&
    !std::same_as<T, char8_t> && !std::same_as<T, char16_t> && !std::same_as<T, char32_t>;

template <class T>
QString IntegerName() {
  if constexpr (sizeof(T) == 1) return std::is_signed_v<T> ? QStringLiteral("ShortInt") : QStringLiteral("Byte");
  if constexpr (sizeof(T) == 2) return std::is_signed_v<T> ? QStringLiteral("SmallInt") : QStringLiteral("Word");
  if constexpr (sizeof(T) == 4) return std::is_signed_v<T> ? QStringLiteral("Integer") : QStringLiteral("Cardinal");
  return QStringLiteral("Int64");
}

template <class T>
struct IsIntfPtr : std::false_type {};
template <class T>
struct IsIntfPtr<IntfPtr<T>> : std::true_type {
  using Target = T;
};
}  // namespace typeinfo_detail

template <typeinfo_detail::PlainInteger T>
struct TTypeInfoOf<T> {
  static_assert(std::is_signed_v<T> || sizeof(T) < 8, "unsigned 64-bit integers cannot be published");
  static const TTypeInfo& Get() {
    static const TTypeInfo info =
        TTypeInfo::Ordinal(sizeof(T) == 8 ? tkInt64 : tkInteger, typeinfo_detail::IntegerName<T>(),
                           std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
    return info;
  }
};

// Types whose information the platform library holds.
#define BREVIK_PLATFORM_TYPE_INFO(Type)   \
  template <>                             \
  struct PLATFORM_API TTypeInfoOf<Type> { \
    static const TTypeInfo& Get();        \
  };

BREVIK_PLATFORM_TYPE_INFO(bool)
BREVIK_PLATFORM_TYPE_INFO(float)
BREVIK_PLATFORM_TYPE_INFO(double)
BREVIK_PLATFORM_TYPE_INFO(long double)
BREVIK_PLATFORM_TYPE_INFO(Currency)
BREVIK_PLATFORM_TYPE_INFO(TDateTime)
BREVIK_PLATFORM_TYPE_INFO(TDate)
BREVIK_PLATFORM_TYPE_INFO(TTime)
BREVIK_PLATFORM_TYPE_INFO(QString)

#undef BREVIK_PLATFORM_TYPE_INFO

// Enumerations find their information through BrevikEnumTypeInfo, which
// BREVIK_ENUM declares next to the enumeration.
template <class E>
requires std::is_enum_v<E>
struct TTypeInfoOf<E> {
  static const TTypeInfo& Get() { return BrevikEnumTypeInfo(static_cast<E*>(nullptr)); }
};

template <class E>
struct TTypeInfoOf<TSet<E>> {
  static const TTypeInfo& Get() {
    static const TTypeInfo info = TTypeInfo::Set(TypeInfoOf<E>());
    return info;
  }
};

template <class T>
requires std::is_base_of_v<TObject, T>
struct TTypeInfoOf<T*> {
  static const TTypeInfo& Get() {
    static const TTypeInfo info = TTypeInfo::Other(tkClass, TypeNameOf(typeid(T)));
    return info;
  }
};

template <class T>
struct TTypeInfoOf<IntfPtr<T>> {
  static const TTypeInfo& Get() {
    static const TTypeInfo info =
        TTypeInfo::Other(std::is_base_of_v<TObject, T> ? tkClass : tkInterface, TypeNameOf(typeid(T)));
    return info;
  }
};

// Declares an enumeration whose element names are known at run time. The
// elements are numbered from 0 as in the declaration; give no explicit values.
//   BREVIK_ENUM(TDeclareAction, daDeclare, daFeedback, daCancel)
#define BREVIK_ENUM(Name, ...)                                                                     \
  enum Name : uint8_t { __VA_ARGS__ };                                                             \
  [[maybe_unused]] inline const TTypeInfo& BrevikEnumTypeInfo(Name*) {                             \
    static const TTypeInfo info = TTypeInfo::Enumeration(QStringLiteral(#Name), u"" #__VA_ARGS__); \
    return info;                                                                                   \
  }
