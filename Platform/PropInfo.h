#pragma once

// Published properties and the classes that declare them.

#include "Currency.h"
#include "IntfPtr.h"
#include "Object.h"
#include "PlatformExport.h"
#include "TypeInfo.h"

#include <QHash>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <typeinfo>
#include <vector>

// How a property's value is reached, by the category of its type. Each
// implementation answers the category of its own type; the others raise
// EPropertyError.
class PLATFORM_API TPropAccess {
 public:
  virtual ~TPropAccess();
  // Integers, enumerations (Boolean: 0 or 1) and sets (the member bits).
  virtual int64_t GetOrd(const TObject& obj) const;
  virtual void SetOrd(TObject& obj, int64_t value) const;
  // Floating point of every width, money included (converted), and dates.
  virtual double GetFloat(const TObject& obj) const;
  virtual void SetFloat(TObject& obj, double value) const;
  // Money exactly; other floating point converted.
  virtual Currency GetCurr(const TObject& obj) const;
  virtual void SetCurr(TObject& obj, Currency value) const;
  virtual QString GetStr(const TObject& obj) const;
  virtual void SetStr(TObject& obj, const QString& value) const;
  // Object properties; an object of another class than the property's raises.
  virtual TObject* GetObject(const TObject& obj) const;
  virtual void SetObject(TObject& obj, TObject* value) const;
  // Interface properties; a value without the property's interface raises.
  virtual IntfPtr<IInterface> GetInterface(const TObject& obj) const;
  virtual void SetInterface(TObject& obj, const IntfPtr<IInterface>& value) const;
};

// One published property: name, type, whether it can be read and written,
// and its value on an object of the declaring class (or a descendant).
class PLATFORM_API TPropInfo {
 public:
  TPropInfo(QString name, const TTypeInfo& type, bool readable, bool writable, std::unique_ptr<TPropAccess> access);
  TPropInfo(const TPropInfo&) = delete;
  TPropInfo& operator=(const TPropInfo&) = delete;
  ~TPropInfo();

  const QString& Name() const { return FName; }
  const TTypeInfo& PropType() const { return *FType; }
  TTypeKind Kind() const { return FType->Kind; }
  bool IsReadable() const { return FReadable; }
  bool IsWritable() const { return FWritable; }

  // The accessors raise EPropertyError for a property that cannot be read or
  // written, or whose type is not of the accessor's category.
  int64_t GetOrd(const TObject& obj) const;
  void SetOrd(TObject& obj, int64_t value) const;
  double GetFloat(const TObject& obj) const;
  void SetFloat(TObject& obj, double value) const;
  Currency GetCurr(const TObject& obj) const;
  void SetCurr(TObject& obj, Currency value) const;
  QString GetStr(const TObject& obj) const;
  void SetStr(TObject& obj, const QString& value) const;
  TObject* GetObject(const TObject& obj) const;
  void SetObject(TObject& obj, TObject* value) const;
  IntfPtr<IInterface> GetInterface(const TObject& obj) const;
  void SetInterface(TObject& obj, const IntfPtr<IInterface>& value) const;

 private:
  void CheckReadable() const;
  void CheckWritable() const;

  QString FName;
  const TTypeInfo* FType;
  bool FReadable;
  bool FWritable;
  std::unique_ptr<TPropAccess> FAccess;
};

// The published properties of a class, in declaration order, those of the
// base classes first.
using TPropList = std::vector<const TPropInfo*>;

// A class as the run-time type information knows it. Built once per class on
// first use (see Published.h) and shared by all of its objects.
class PLATFORM_API TClassInfo {
 public:
  TClassInfo(QString className, const TClassInfo* parent, const std::type_info& type);
  TClassInfo(TClassInfo&&) noexcept;
  TClassInfo(const TClassInfo&) = delete;
  TClassInfo& operator=(const TClassInfo&) = delete;
  ~TClassInfo();

  const QString& ClassName() const { return FClassName; }
  const TClassInfo* Parent() const { return FParent; }
  const std::type_info& TypeId() const { return *FTypeId; }
  bool InheritsFrom(const TClassInfo& cls) const;

  const TPropList& Properties() const { return FProperties; }
  int PropCount() const { return static_cast<int>(FProperties.size()); }
  // The first property of that name, compared without regard to case; -1 or null when none.
  int IndexOfProperty(QStringView name) const;
  const TPropInfo* FindProperty(QStringView name) const;

  // Appends a property of this class behind those already declared.
  void AddProperty(std::unique_ptr<TPropInfo> prop);

 private:
  QString FClassName;
  const TClassInfo* FParent;
  const std::type_info* FTypeId;
  std::vector<std::unique_ptr<TPropInfo>> FOwnProperties;
  TPropList FProperties;
  QHash<QString, int> FIndexByName;  // case-folded name -> first index
};
