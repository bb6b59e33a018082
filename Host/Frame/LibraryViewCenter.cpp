/*
 * Places callbacks on a main frame that reach the exports of the plug-in libraries a host has
 * loaded. The lookup happens when a callback runs, not when it is set: the deliverables are
 * searched by file name, then the export is asked for by name, and neither result is cached. A
 * missing library or export becomes 0, false or a null page procedure. The callbacks hold the host
 * by reference, so it has to outlive them.
 */
#include "LibraryViewCenter.h"

#include "SystemSettingsWindow.h"

#include "Host/Loader/PluginHost.h"
#include "Platform/Application.h"
#include "Platform/UI/UIApplication.h"

#include <QFileInfo>

#include <cstring>

namespace {

TPluginLibrary* ViewLibrary(const TPluginHost& host, const QString& viewCode) {
  // The prefix alone decides: "06-01-00-00" looks for Wendle and "09-01-00-00" for Tolvane. The
  // file name is compared case-sensitively, without folder or extension.
  const QString name =
      viewCode.startsWith(QStringLiteral("06-")) ? QStringLiteral("Wendle") : QStringLiteral("Tolvane");
  for (const auto& library : host.Deliverables())
    if (QFileInfo(library->Path()).completeBaseName() == name) return library.get();
  return nullptr;
}

TPluginLibrary* ShellLibrary(const TPluginHost& host) {
  for (const auto& library : host.Deliverables())
    if (QFileInfo(library->Path()).completeBaseName() == QLatin1String("Ostrel")) return library.get();
  return nullptr;
}

// The channel exports' buffer: the client reads and writes at most this many bytes with the closing zero.
constexpr int kChannelBufferSize = 4096;
using TChannelExport = void (*)(HWND, int32_t, char**);

}  // namespace

void SetLibraryViewCenter(Tfrm_MainFrame* frame, const TPluginHost& host) {
  frame->SetViewCenter([&host, frame](const QString& viewCode, const QString& params) -> HWND {
    TPluginLibrary* library = ViewLibrary(host, viewCode);
    const auto center =
        library ? reinterpret_cast<TInternalViewCenterProc>(library->Symbol("InternalViewCenter")) : nullptr;
    if (!center) return 0;
    const intptr_t view = center(static_cast<int32_t>(frame->Handle()), viewCode, params);
    // The export's -1 and a plain 0 both become 0, which the frame takes as no view.
    return view > 0 ? static_cast<HWND>(view) : 0;
  });
}

void SetLibraryExports(Tfrm_MainFrame* frame, const TPluginHost& host) {
  frame->SetChannelCall([&host](const QString& exportName, QString& text) {
    TPluginLibrary* library = ShellLibrary(host);
    const auto call =
        library ? reinterpret_cast<TChannelExport>(library->Symbol(exportName.toLatin1().constData())) : nullptr;
    if (!call) return false;
    QByteArray buffer(kChannelBufferSize, '\0');
    // At most 4095 bytes are copied, so the zero-filled buffer keeps a closing zero.
    const QByteArray bytes = text.toUtf8().left(kChannelBufferSize - 1);
    std::memcpy(buffer.data(), bytes.constData(), static_cast<size_t>(bytes.size()));
    char* pointers[] = {buffer.data()};
    call(Application().Handle(), 0, pointers);
    // The call may have overwritten every byte; strnlen then stops at the buffer's end instead of
    // reading past it.
    text =
        QString::fromUtf8(buffer.constData(), static_cast<qsizetype>(strnlen(buffer.constData(), kChannelBufferSize)));
    return true;
  });
  frame->OnSystemSettings = [&host](const QString& params) {
    THostSettingsWindow window(
        UIApplication().Owner(),
        [&host](const QString& exportName) -> TSettingsPageProc {
          TPluginLibrary* library = ShellLibrary(host);
          return library ? reinterpret_cast<TSettingsPageProc>(library->Symbol(exportName.toLatin1().constData()))
                         : nullptr;
        },
        params);
    window.ShowModal();
  };
}
