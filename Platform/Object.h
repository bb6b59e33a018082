#pragma once

#include "Guid.h"
#include "PlatformExport.h"

#include <QString>

class TClassInfo;

// The class library's root class: every object knows its class, and with it
// the published properties of the class (see Published.h).
class PLATFORM_API TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = default;
  TObject& operator=(const TObject&) = default;
  virtual ~TObject();

  // The root's class: named "TObject", no properties.
  static const TClassInfo& StaticClassInfo();
  // The class of this object: that of the nearest class that declares itself published.
  virtual const TClassInfo& ClassInfo() const;

  // The name of this object's own class, also when it is not published.
  QString ClassName() const;
  bool InheritsFrom(const TClassInfo& cls) const;

  // The interface iid of this object as a counted reference; false (and a
  // null obj) when the object does not implement it.
  virtual bool GetInterface(const TGUID& iid, void** obj);
};
