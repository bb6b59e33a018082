#pragma once

// The module's service registry: registration and unregistration procedures of
// the units, and the named class list through which the factory finds the
// module's service classes.

#include "f_ServiceIntf.h"

#include <QString>

using TServiceProc = void (*)();

// Appends a procedure to the module's lists; a null or repeated one is ignored.
void RegisterInit(TServiceProc proc);
void RegisterFinal(TServiceProc proc);

// The module's named class list, or none when no factory was ever found.
void GetNamedClassList(IntfPtr<INamedClassList>& list);

void RegisterServiceClassByName(const QString& name, const TClassRef* cls);
void RegisterServiceClass(const TGUID& iid, const TClassRef* cls);
void UnregisterServiceClassByName(const QString& name);
void UnregisterServiceClass(const TGUID& iid);

// The value of one key in a parameter text "KEY=value;KEY2=value2;".
QString GetParamValue(const QString& text, const QString& key);

// Registers a unit's service procedures while the module loads.
struct TUnitRegistration {
  TUnitRegistration(TServiceProc init, TServiceProc final) {
    RegisterInit(init);
    RegisterFinal(final);
  }
};

namespace framework_detail {
// State read by the entry points; one set per module.
void RunInitProcs();
void RunFinalProcs();
void SetServiceLibraryPath(const QString& path);
void FinalizeRegistry();
}  // namespace framework_detail

// The service library path and folder handed to ServicesInit.
QString ServiceLibraryPath();
QString ServiceLibraryFolder();
