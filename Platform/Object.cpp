/*
 * Supplies the root defaults: class information built on first use, and no interfaces.
 */
#include "Object.h"

#include "PropInfo.h"
#include "TypeInfo.h"

#include <typeinfo>

TObject::~TObject() = default;

const TClassInfo& TObject::StaticClassInfo() {
  static const TClassInfo info(QStringLiteral("TObject"), nullptr, typeid(TObject));
  return info;
}

const TClassInfo& TObject::ClassInfo() const { return StaticClassInfo(); }

QString TObject::ClassName() const {
  const TClassInfo& info = ClassInfo();
  const std::type_info& own = typeid(*this);
  // A class without information of its own inherits its ancestor's; the type ids then differ, and
  // the runtime type supplies the name.
  return info.TypeId() == own ? info.ClassName() : TypeNameOf(own);
}

bool TObject::InheritsFrom(const TClassInfo& cls) const { return ClassInfo().InheritsFrom(cls); }

bool TObject::GetInterface(const TGUID&, void** obj) {
  if (obj) *obj = nullptr;
  return false;
}
