#pragma once

// Declaring the published properties of a class.
//
// In the class body, name the class and its published parent (the class
// whose properties come first); the macro leaves the access at private:
//
//   class TKel_FJM_TaxItem : public TInterfaced<TBusinessObject, IKel_FJM_TaxItem> {
//     BREVIK_PUBLISHED(TKel_FJM_TaxItem, TBusinessObject)
//    public:
//     QString GetSDYF() const;
//     void SetSDYF(const QString& value);
//    private:
//     Currency FSRE;
//     TDate FQSRQ;
//   };
//
// In one source file, at global scope, list the properties in declaration
// order, one line each (Self is the class):
//
//   BREVIK_PROPERTIES(TKel_FJM_TaxItem) {
//     Property("SDYF", &Self::GetSDYF, &Self::SetSDYF);
//     Field("SRE", &Self::FSRE);
//     Field("QSRQ", &Self::FQSRQ);
//   }
//
// Field reads and writes a member; Property takes a getter and a setter, each
// a member, a member function or a callable; ReadOnly and WriteOnly take
// one. Getters must be callable on a const object. The type of a property is
// that of its value (see TypeInfo.h). The class's property list is built once,
// on first use, and shared by every object of the class.

#include "PropInfo.h"
#include "TypeInfo.h"

#include <QString>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace published_detail {

template <class T>
struct IsSet : std::false_type {};
template <class E>
struct IsSet<TSet<E>> : std::true_type {};

template <class T>
struct ObjectTarget {
  using Type = void;
};
template <class U>
requires std::is_base_of_v<TObject, U>
struct ObjectTarget<U*> {
  using Type = U;
};
template <class U>
requires std::is_base_of_v<TObject, U>
struct ObjectTarget<IntfPtr<U>> {
  using Type = U;
};

template <class T>
struct InterfaceTarget {
  using Type = void;
};
template <class I>
requires(!std::is_base_of_v<TObject, I>) struct InterfaceTarget<IntfPtr<I>> {
  using Type = I;
};

template <class T>
constexpr bool kIsOrdinal =
    typeinfo_detail::PlainInteger<T> || std::is_same_v<T, bool> || std::is_enum_v<T> || IsSet<T>::value;
template <class T>
constexpr bool kIsFloat = std::is_floating_point_v<T> || std::is_base_of_v<TDateTime, T>;
template <class T>
constexpr bool kIsCurrency = std::is_same_v<T, Currency>;
template <class T>
constexpr bool kIsString = std::is_same_v<T, QString>;
template <class T>
constexpr bool kIsObject = !std::is_void_v<typename ObjectTarget<T>::Type>;
template <class T>
constexpr bool kIsInterface = !std::is_void_v<typename InterfaceTarget<T>::Type>;

template <class T>
int64_t ToOrd(const T& value) {
  if constexpr (IsSet<T>::value)
    return static_cast<int64_t>(value.Bits());
  else if constexpr (std::is_same_v<T, bool>)
    return value ? 1 : 0;
  else
    return static_cast<int64_t>(value);
}

template <class T>
T FromOrd(int64_t value) {
  if constexpr (IsSet<T>::value)
    return T::FromBits(static_cast<uint64_t>(value));
  else if constexpr (std::is_same_v<T, bool>)
    return value != 0;
  else if constexpr (std::is_enum_v<T>)
    return static_cast<T>(static_cast<std::underlying_type_t<T>>(value));
  else
    return static_cast<T>(value);
}

[[noreturn]] PLATFORM_API void RaiseInvalidPropertyValue();

// The accessor of a property of type T of class C, through a getter and a
// setter; either may be nullptr.
template <class C, class T, class Get, class Set>
class TPropAccessOf final : public TPropAccess {
  static constexpr bool kReadable = !std::is_null_pointer_v<Get>;
  static constexpr bool kWritable = !std::is_null_pointer_v<Set>;

 public:
  TPropAccessOf(Get get, Set set) : FGet(get), FSet(set) {}

  int64_t GetOrd(const TObject& obj) const override {
    if constexpr (kReadable && kIsOrdinal<T>) return ToOrd(Read(obj));
    return TPropAccess::GetOrd(obj);
  }
  void SetOrd(TObject& obj, int64_t value) const override {
    if constexpr (kWritable && kIsOrdinal<T>)
      Write(obj, FromOrd<T>(value));
    else
      TPropAccess::SetOrd(obj, value);
  }

  double GetFloat(const TObject& obj) const override {
    if constexpr (kReadable && kIsFloat<T>) return static_cast<double>(Read(obj));
    if constexpr (kReadable && kIsCurrency<T>) return Read(obj).ToDouble();
    return TPropAccess::GetFloat(obj);
  }
  void SetFloat(TObject& obj, double value) const override {
    if constexpr (kWritable && kIsFloat<T>)
      Write(obj, T(value));
    else if constexpr (kWritable && kIsCurrency<T>)
      Write(obj, Currency(value));
    else
      TPropAccess::SetFloat(obj, value);
  }

  Currency GetCurr(const TObject& obj) const override {
    if constexpr (kReadable && kIsCurrency<T>) return Read(obj);
    if constexpr (kReadable && kIsFloat<T>) return Currency(static_cast<double>(Read(obj)));
    return TPropAccess::GetCurr(obj);
  }
  void SetCurr(TObject& obj, Currency value) const override {
    if constexpr (kWritable && kIsCurrency<T>)
      Write(obj, value);
    else if constexpr (kWritable && kIsFloat<T>)
      Write(obj, T(value.ToDouble()));
    else
      TPropAccess::SetCurr(obj, value);
  }

  QString GetStr(const TObject& obj) const override {
    if constexpr (kReadable && kIsString<T>) return Read(obj);
    return TPropAccess::GetStr(obj);
  }
  void SetStr(TObject& obj, const QString& value) const override {
    if constexpr (kWritable && kIsString<T>)
      Write(obj, value);
    else
      TPropAccess::SetStr(obj, value);
  }

  TObject* GetObject(const TObject& obj) const override {
    if constexpr (kReadable && kIsObject<T>) {
      const T value = Read(obj);
      if constexpr (std::is_pointer_v<T>)
        return value;
      else
        return value.get();
    }
    return TPropAccess::GetObject(obj);
  }
  void SetObject(TObject& obj, TObject* value) const override {
    if constexpr (kWritable && kIsObject<T>) {
      using U = typename ObjectTarget<T>::Type;
      U* target = dynamic_cast<U*>(value);
      if (value && !target) RaiseInvalidPropertyValue();
      Write(obj, T(target));
    } else {
      TPropAccess::SetObject(obj, value);
    }
  }

  IntfPtr<IInterface> GetInterface(const TObject& obj) const override {
    if constexpr (kReadable && kIsInterface<T>) return IntfPtr<IInterface>(Read(obj));
    return TPropAccess::GetInterface(obj);
  }
  void SetInterface(TObject& obj, const IntfPtr<IInterface>& value) const override {
    if constexpr (kWritable && kIsInterface<T>) {
      T target = value.template As<typename InterfaceTarget<T>::Type>();
      if (value && !target) RaiseInvalidPropertyValue();
      Write(obj, std::move(target));
    } else {
      TPropAccess::SetInterface(obj, value);
    }
  }

 private:
  T Read(const TObject& obj) const { return std::invoke(FGet, static_cast<const C&>(obj)); }

  void Write(TObject& obj, T value) const {
    C& self = static_cast<C&>(obj);
    if constexpr (std::is_member_object_pointer_v<Set>)
      std::invoke(FSet, self) = std::move(value);
    else
      std::invoke(FSet, self, std::move(value));
  }

  Get FGet;
  Set FSet;
};

}  // namespace published_detail

// Builds the class information of C from the list in BREVIK_PROPERTIES.
template <class C>
class TPropertyDeclarer {
 public:
  static TClassInfo Describe(const char* className) {
    using Parent = typename C::TPublishedParent;
    static_assert(std::is_base_of_v<Parent, C>, "the published parent must be a base class");
    TClassInfo info(QString::fromLatin1(className), &Parent::StaticClassInfo(), typeid(C));
    TPropertyDeclarer(info).Declare();
    return info;
  }

 private:
  using Self = C;

  explicit TPropertyDeclarer(TClassInfo& info) : FInfo(info) {}

  // The body of BREVIK_PROPERTIES.
  void Declare();

  template <class M, class B>
  void Field(const char* name, M B::*field) {
    Add<M>(name, field, field);
  }

  template <class G, class S>
  void Property(const char* name, G get, S set) {
    Add<ValueOf<G>>(name, get, set);
  }

  template <class G>
  void ReadOnly(const char* name, G get) {
    Add<ValueOf<G>>(name, get, nullptr);
  }

  template <class B, class P>
  void WriteOnly(const char* name, void (B::*set)(P)) {
    Add<std::remove_cvref_t<P>>(name, nullptr, set);
  }

  template <class G>
  using ValueOf = std::remove_cvref_t<std::invoke_result_t<G, const C&>>;

  template <class T, class G, class S>
  void Add(const char* name, G get, S set) {
    if constexpr (!std::is_null_pointer_v<G>)
      static_assert(std::is_invocable_v<G, const C&>, "a getter must be callable on a const object");
    if constexpr (!std::is_null_pointer_v<S> && !std::is_member_object_pointer_v<S>)
      static_assert(std::is_invocable_v<S, C&, T>, "a setter must take the property's value");
    FInfo.AddProperty(std::make_unique<TPropInfo>(
        QString::fromLatin1(name), TypeInfoOf<T>(), !std::is_null_pointer_v<G>, !std::is_null_pointer_v<S>,
        std::make_unique<published_detail::TPropAccessOf<C, T, G, S>>(get, set)));
  }

  TClassInfo& FInfo;
};

// In the body of a class derived from TObject: declares its class information.
#define BREVIK_PUBLISHED(Class, ...)                                         \
 public:                                                                     \
  using TPublishedParent = __VA_ARGS__;                                      \
  static const TClassInfo& StaticClassInfo();                                \
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); } \
                                                                             \
 private:                                                                    \
  friend class TPropertyDeclarer<Class>;

// At global scope in a source file, followed by the list of properties in braces.
#define BREVIK_PROPERTIES(Class)                                               \
  template <>                                                                  \
  void TPropertyDeclarer<Class>::Declare();                                    \
  const TClassInfo& Class::StaticClassInfo() {                                 \
    static const TClassInfo info = TPropertyDeclarer<Class>::Describe(#Class); \
    return info;                                                               \
  }                                                                            \
  template <>                                                                  \
  void TPropertyDeclarer<Class>::Declare()
