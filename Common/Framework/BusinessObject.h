#pragma once

// The base of every business object, list item, query condition, record and
// manager: counted references with self-destruction, the published properties
// read and written as text by index or name, and copying by property name.

#include "Platform/InterfacedObject.h"
#include "Platform/IntfPtr.h"
#include "Platform/Published.h"

#include <QString>

#include <cstdint>

// The data-type codes of GetPropDataType.
enum TPropDataType : int32_t {
  pdtInteger = 0,
  pdtText = 1,
  pdtFloat = 2,
  pdtCurrency = 3,
  pdtDate = 4,
  pdtTime = 5,
  pdtDateTime = 6,
  pdtEnumeration = 8,
  pdtSet = 9,
  pdtObject = 10,
  pdtMethod = 11,
  pdtArray = 12,
  pdtVariant = 13,
  pdtRecord = 14,
  pdtInterface = 15,
  pdtInt64 = 16,
  pdtDynArray = 17,
  pdtUnknown = 255
};

// The data-type code of a property type.
TPropDataType PropDataTypeOf(const TTypeInfo& type);

// Every interface of a business object derives from this one, so these
// operations come first in each of them. Property names are compared without
// regard to case. A dotted name ("NSR.XM") reaches the property behind the
// first point on the business object held in the property before it.
class IBusinessObject : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{925E9B5F-73A0-40C5-BA2A-36DFC8282801}")
  virtual QString GetUserText() = 0;
  virtual int32_t GetRefCount() = 0;
  // Indexes run from 0 to GetPropCount() - 1; others raise EListError.
  virtual int32_t GetPropDataType(int32_t index) = 0;
  // -1 when there is no such property.
  virtual int32_t GetPropDataTypeByName(const QString& name) = 0;
  virtual int32_t GetPropCount() = 0;
  virtual QString GetPropName(int32_t index) = 0;
  virtual QString GetPropValue(int32_t index) = 0;
  // Empty when there is no such property.
  virtual QString GetValue(const QString& name) = 0;
  virtual void SetUserText(const QString& text) = 0;
  // Converts the text to the property's type; a text that does not convert
  // raises EConvertError, a value out of range ERangeError, and the property
  // keeps its value.
  virtual void SetPropValue(int32_t index, const QString& value) = 0;
  // As SetPropValue; an unknown name is ignored.
  virtual void SetValue(const QString& name, const QString& value) = 0;
  // The implementing object itself.
  virtual TObject* GetObject() = 0;
  // Copies the properties of the same names from the source.
  virtual void AssignFrom(IBusinessObject* source) = 0;
  // Resets every writable property.
  virtual void Clear() = 0;
  virtual bool HasProperty(const QString& name) = 0;
  // -1 when there is no such property; a dotted name is not split.
  virtual int32_t IndexOfProperty(const QString& name) = 0;
};

// Descendants declare their published properties with BREVIK_PUBLISHED and
// BREVIK_PROPERTIES (Platform/Published.h) and implement interfaces derived
// from IBusinessObject through TInterfaced<TBusinessObject, IFoo>.
//
// The reference count is 0 once construction has finished; the release that
// brings it back to 0 destroys the object. A constructor must therefore not
// take and drop references to its own object.
class TBusinessObject : public TInterfaced<TInterfacedObject, IBusinessObject> {
  BREVIK_PUBLISHED(TBusinessObject, TInterfacedObject)

 public:
  TBusinessObject() = default;

  // Destroys an object that nobody references; raises EInvalidPointer while
  // references are held.
  void Free();

  int32_t _AddRef() override;
  int32_t _Release() override;
  // When set, every change of the count is traced.
  bool LogRefCount() const { return FLogRefCount; }
  void SetLogRefCount(bool value) { FLogRefCount = value; }

  // The published properties of the object's class, shared by all of its objects.
  const TPropList& PropList() const { return ClassInfo().Properties(); }

  QString GetUserText() override;
  int32_t GetRefCount() override;
  int32_t GetPropDataType(int32_t index) override;
  int32_t GetPropDataTypeByName(const QString& name) override;
  int32_t GetPropCount() override;
  QString GetPropName(int32_t index) override;
  QString GetPropValue(int32_t index) override;
  QString GetValue(const QString& name) override;
  void SetUserText(const QString& text) override;
  void SetPropValue(int32_t index, const QString& value) override;
  void SetValue(const QString& name, const QString& value) override;
  TObject* GetObject() override;
  void AssignFrom(IBusinessObject* source) override;
  void Clear() override;
  bool HasProperty(const QString& name) override;
  int32_t IndexOfProperty(const QString& name) override;

 protected:
  ~TBusinessObject() override;

  // Writes one property from text; a property that cannot be written, or
  // whose type is not written from text, is left as it is.
  virtual void SetPropText(const TPropInfo& prop, const QString& text);

 private:
  enum class TNameTarget { Own, Held, Unknown };
  // Where a name leads: to a property of this object, to the rest of a
  // dotted name on the held business object, or nowhere.
  TNameTarget ResolveName(const QString& name, IntfPtr<IBusinessObject>& held, QString& rest) const;
  const TPropInfo& PropAt(int32_t index) const;
  void CopyProperty(const TPropInfo& prop, const TObject& source, const TPropInfo& sourceProp);

  bool FLogRefCount = false;
  QString FUserText;
};
