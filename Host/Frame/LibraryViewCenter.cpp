#include "LibraryViewCenter.h"

#include "Host/Loader/PluginHost.h"

#include <QFileInfo>

namespace {

TPluginLibrary* ViewLibrary(const TPluginHost& host, const QString& viewCode) {
  const QString name =
      viewCode.startsWith(QStringLiteral("06-")) ? QStringLiteral("Wendle") : QStringLiteral("Tolvane");
  for (const auto& library : host.Deliverables())
    if (QFileInfo(library->Path()).completeBaseName() == name) return library.get();
  return nullptr;
}

}  // namespace

void SetLibraryViewCenter(Tfrm_MainFrame* frame, const TPluginHost& host) {
  frame->SetViewCenter([&host, frame](const QString& viewCode, const QString& params) -> HWND {
    TPluginLibrary* library = ViewLibrary(host, viewCode);
    const auto center =
        library ? reinterpret_cast<TInternalViewCenterProc>(library->Symbol("InternalViewCenter")) : nullptr;
    if (!center) return 0;
    const intptr_t view = center(static_cast<int32_t>(frame->Handle()), viewCode, params);
    return view > 0 ? static_cast<HWND>(view) : 0;
  });
}
