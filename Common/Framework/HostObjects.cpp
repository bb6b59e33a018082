/*
 * Has the host's service factory build shared objects, so callers need only their interfaces:
 * error lists come from a routine fetched by name, the rest from CreateObject by class GUID.
 */
#include "HostObjects.h"

#include "f_ServiceIntf.h"

namespace {

template <class I>
void CreateHostObject(const TGUID& className, IntfPtr<I>& object) {
  object = nullptr;
  IntfPtr<IServiceFactory> factory;
  GetServiceFactory(factory);
  if (!factory) return;
  // Received apart from the output, so object stays empty unless CreateObject reports success.
  IntfPtr<I> created;
  if (factory->CreateObject(GUIDToString(className), I::IID, created.put_void())) object = std::move(created);
}

}  // namespace

// The routine is asked for on every call: the service library may be
// unloaded and loaded again while this module stays.
void CreateErrorInfo(IntfPtr<IErrorInfo>& errorInfo) {
  errorInfo = nullptr;
  IntfPtr<IServiceFactory> factory;
  GetServiceFactory(factory);
  if (!factory) return;
  // The cast must match the routine's real signature, which the compiler cannot check.
  if (const auto newErrorInfo =
          reinterpret_cast<TNewErrorInfoProc>(factory->GetProc(QString::fromUtf16(kNewErrorInfoProcName))))
    newErrorInfo(errorInfo);
}

// The class name here is the IID of IItems.
void NewColumnInfos(IntfPtr<IColumnInfos>& columns) { CreateHostObject(kColumnInfosClass, columns); }
void NewColumnInfo(IntfPtr<IColumnInfo>& column) { CreateHostObject(kColumnInfoClass, column); }
void NewExportInfo(IntfPtr<IExportInfo>& exportInfo) { CreateHostObject(kExportInfoClass, exportInfo); }
void NewPageInfo(IntfPtr<IPageInfo>& pageInfo) { CreateHostObject(kPageInfoClass, pageInfo); }
void NewPagedItems(IntfPtr<IPagedItems>& pagedItems) { CreateHostObject(kPagedItemsClass, pagedItems); }
