#include "PropValueObject.h"

#include "Common/Framework/BusinessObject.h"

#include "Platform/PropInfo.h"

#include <cmath>

// Reading never fails outward; writing converts by the property's kind and
// lets conversion errors through to the editor that asked.

namespace {

bool IsTypeName(const TPropInfo& prop, QStringView name) {
  return prop.PropType().Name.compare(name, Qt::CaseInsensitive) == 0;
}

Variant ReadFloat(const TPropInfo& prop, const TObject& obj) {
  if (IsTypeName(prop, u"TDateTime")) return Variant(TDateTime(prop.GetFloat(obj)));
  // A date drops its time of day as a number: no round trip through text,
  // which would lose the century under a two-digit-year format.
  if (IsTypeName(prop, u"TDate")) return Variant(double(DateOf(TDateTime(prop.GetFloat(obj)))));
  switch (prop.PropType().FloatType) {
    case ftSingle:
      return Variant(static_cast<float>(prop.GetFloat(obj)));
    case ftCurr:
      return Variant(prop.GetCurr(obj));
    default:
      return Variant(prop.GetFloat(obj));
  }
}

bool IsNumberBlank(const Variant& value) {
  return value.IsClear() || (value.Type() == varString && value.AsString().isEmpty());
}

void WriteFloat(const TPropInfo& prop, TObject& obj, const Variant& value) {
  if (IsNumberBlank(value)) {
    prop.SetFloat(obj, 0);
    return;
  }
  switch (prop.PropType().FloatType) {
    case ftCurr:
      prop.SetCurr(obj, value.AsCurrency());
      return;
    case ftComp:
      prop.SetFloat(obj, std::nearbyint(value.AsDouble()));
      return;
    case ftSingle:
      prop.SetFloat(obj, static_cast<float>(value.AsDouble()));
      return;
    default:
      // A date-time property written from text reads it as a date.
      prop.SetFloat(obj, value.Type() == varString ? double(value.AsDateTime()) : value.AsDouble());
  }
}

// The row's business interface without taking a reference: the view holds
// the row, and a counted query on an object nobody counts would free it.
IBusinessObject* AsBusinessObject(TObject* obj) { return dynamic_cast<IBusinessObject*>(obj); }

}  // namespace

// --- TPropValueObject

Variant TPropValueObject::GetPropValue(TObject* obj, const QString& propName) {
  if (!obj) return Variant::Null();
  try {
    const TPropInfo* prop = obj->ClassInfo().FindProperty(propName);
    if (!prop || !prop->IsReadable()) return Variant::Null();
    switch (prop->Kind()) {
      case tkInteger:
      case tkEnumeration:
      case tkSet:
        return Variant(static_cast<int32_t>(prop->GetOrd(*obj)));
      case tkInt64:
        return Variant(static_cast<int64_t>(prop->GetOrd(*obj)));
      case tkFloat:
        return ReadFloat(*prop, *obj);
      case tkChar:
      case tkWChar:
      case tkString:
      case tkLString:
      case tkWString:
        return Variant(prop->GetStr(*obj));
      case tkClass:
        return Variant(prop->GetObject(*obj));
      default:
        return Variant::Null();
    }
  } catch (...) {
    return Variant::Null();
  }
}

void TPropValueObject::SetPropValue(TObject* obj, const QString& propName, const Variant& value) {
  if (!obj) return;
  const TPropInfo* prop = obj->ClassInfo().FindProperty(propName);
  if (!prop || !prop->IsWritable()) return;
  switch (prop->Kind()) {
    case tkInteger:
    case tkEnumeration:
    case tkInt64:
    case tkSet:
      prop->SetOrd(*obj, IsNumberBlank(value) ? 0 : value.AsInt64());
      return;
    case tkFloat:
      WriteFloat(*prop, *obj, value);
      return;
    case tkChar:
    case tkWChar:
      prop->SetStr(*obj, value.AsString().left(1));
      return;
    case tkString:
    case tkLString:
    case tkWString:
      prop->SetStr(*obj, value.IsNull() ? QString() : value.AsString());
      return;
    case tkClass:
      prop->SetObject(*obj, value.AsObject());
      return;
    default:
      return;
  }
}

// --- TBusinessValueObject

Variant TBusinessValueObject::GetPropValue(TObject* obj, const QString& propName) {
  if (!obj) return Variant::Null();
  try {
    IBusinessObject* bo = AsBusinessObject(obj);
    return bo ? Variant(bo->GetValue(propName)) : Variant::Null();
  } catch (...) {
    return Variant::Null();
  }
}

void TBusinessValueObject::SetPropValue(TObject* obj, const QString& propName, const Variant& value) {
  if (!obj) return;
  IBusinessObject* bo = AsBusinessObject(obj);
  if (bo) bo->SetValue(propName, value.IsNull() ? QString() : value.AsString());
}
