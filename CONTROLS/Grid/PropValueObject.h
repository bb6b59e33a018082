#pragma once

// How a grid reaches the values of its row objects: a property-value object
// reads and writes a named property of a row as a variant. Two general ones
// live here: TPropValueObject over the published properties of any object,
// and TBusinessValueObject over a business object's own text access by name
// (which follows dotted names). Neither holds state; one serves any number of
// grids and rows.

#include "Platform/Interface.h"
#include "Platform/InterfacedObject.h"
#include "Platform/IntfPtr.h"
#include "Platform/Variant.h"

#include <QString>

class IPropValueObject : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{31ACC698-F3CB-48B9-8622-B92BE66523DE}")
  // Never raises: an unknown property or any failure gives null.
  virtual Variant GetPropValue(TObject* obj, const QString& propName) = 0;
  // Writes the property; conversion failures (a text that is no number for an
  // integer property) are raised to the caller. An unknown or read-only
  // property is left alone.
  virtual void SetPropValue(TObject* obj, const QString& propName, const Variant& value) = 0;

 protected:
  ~IPropValueObject() = default;
};

// Over the published properties. Reads by kind: ordinals (Boolean 0 or 1) as
// integers, 64-bit integers as such, floats as single, double or money by
// width, "TDateTime" properties as date-times and "TDate" ones as the bare
// date (a double), texts as strings, objects as their reference. Writes
// convert first: null, empty and "" are 0 for numbers, texts take the value's
// text.
class TPropValueObject final : public TInterfaced<TInterfacedObject, IPropValueObject> {
 public:
  Variant GetPropValue(TObject* obj, const QString& propName) override;
  void SetPropValue(TObject* obj, const QString& propName, const Variant& value) override;
};

// Over IBusinessObject's GetValue and SetValue: values cross as text, in the
// business object's own forms (dates, two-decimal amounts, "1"/"0"). A row
// object that is no business object reads null and is not written.
class TBusinessValueObject final : public TInterfaced<TInterfacedObject, IPropValueObject> {
 public:
  Variant GetPropValue(TObject* obj, const QString& propName) override;
  void SetPropValue(TObject* obj, const QString& propName, const Variant& value) override;
};
