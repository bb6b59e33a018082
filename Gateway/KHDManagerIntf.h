#pragma once

// What a payroll program needs to drive the client through the gateway
// library, and nothing else: the client-manager interface, the entry-point
// pair that the library publishes through its window class, the class name
// and the library's two exports. It includes only the platform's headers.
//
//   auto init = reinterpret_cast<TPellardExportProc>(GetProcAddress(library, "InitServiceFactory"));
//   init();
//   TWndClass cls;
//   GetClassInfo(nullptr, QString::fromUtf16(kKHDManagerClassName), cls);
//   auto* entry = reinterpret_cast<const TKHDManagerEntry*>(cls.lpfnWndProc);
//   IKel_KHD_Manager* manager = nullptr;
//   entry->GetInstance(&manager);

#include "Platform/Interface.h"
#include "Platform/Windows.h"

// The client manager. Requests and answers are JSON texts as system strings:
// the manager frees the string the result holds and assigns a new one, which
// the caller frees.
class IKel_KHD_Manager : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{4C348862-775E-4DCD-AC3F-5E49F0D71786}")
  // Requests passed through to the tax office ("khdId" 20).
  virtual bool HttpEvent(BSTR request, BSTR* result) = 0;
  // Requests on the local database; the first one starts the client.
  virtual bool DKDJEvent(BSTR request, BSTR* result) = 0;
};

// The record that the window-procedure field of the class points to.
struct TKHDManagerEntry {
  // Stores a counted reference to the one manager in *manager, releasing what it held.
  void (*GetInstance)(IKel_KHD_Manager** manager);
  // Drops the library's own reference to the manager.
  void (*Release)();
};

inline constexpr const char16_t* kKHDManagerClassName = u"_com.trevasse.servcie.kel.pellard";

// InitServiceFactory and UnServiceFactory of the gateway library.
using TPellardExportProc = bool (*)();
