/*
 * Binds four exports of one loaded deliverable and calls them through plain function pointers. The
 * constructor looks them up once; each call then tests its own pointer, so a missing library or
 * export gives false, or no call at all. The pointers are usable only while the host keeps that
 * library loaded.
 */
#include "ClientEntry.h"

#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/ServiceAccessors.h"

#include <QByteArray>
#include <QFileInfo>
#include <QStringList>

#include <cstring>

TClientEntry::TClientEntry(const TPluginHost& host, const QString& name) {
  for (const auto& library : host.Deliverables()) {
    if (QFileInfo(library->Path()).completeBaseName() != name) continue;
    FInitSubApp = reinterpret_cast<TInitSubApp>(library->Symbol("InitSubApp"));
    FExtraInit = reinterpret_cast<TExtraInit>(library->Symbol("ExtraInit"));
    FShowFrmView = reinterpret_cast<TShowFrmView>(library->Symbol("ShowFrmView"));
    FFreeDLLProc = reinterpret_cast<TFreeDLL>(library->Symbol("FreeDLLProc"));
  }
}

bool TClientEntry::InitSubApp(HWND application) const { return FInitSubApp && FInitSubApp(application, 0); }

void TClientEntry::ExtraInitRaw(HWND window, char** buffer) const {
  if (FExtraInit) FExtraInit(window, 0, buffer);
}

bool TClientEntry::ExtraInit(HWND window, QString& params) const {
  if (!FExtraInit) return false;
  QByteArray buffer(kBufferSize, '\0');
  // One byte is held back, so a text cut at 4095 bytes still ends in a zero.
  const QByteArray text = params.toUtf8().left(kBufferSize - 1);
  std::memcpy(buffer.data(), text.constData(), static_cast<size_t>(text.size()));
  char* pointers[] = {buffer.data()};
  FExtraInit(window, 0, pointers);
  // strnlen stops at the buffer's end, so a reply that fills all 4096 bytes without a zero is
  // still read within bounds.
  params = QString::fromUtf8(buffer.constData(), static_cast<qsizetype>(strnlen(buffer.constData(), kBufferSize)));
  return BaseFuncs()->GetParamValue(params, QStringLiteral("ExecuteRet")) == QLatin1String("True");
}

bool TClientEntry::ShowFrmView(intptr_t value, const QString& params) const {
  if (!FShowFrmView) return false;
  QByteArray buffer(kBufferSize, '\0');
  const QByteArray text = params.toUtf8().left(kBufferSize - 1);
  std::memcpy(buffer.data(), text.constData(), static_cast<size_t>(text.size()));
  char* pointers[] = {buffer.data()};
  return FShowFrmView(0, value, pointers);
}

bool TClientEntry::FreeDLLProc() const { return FFreeDLLProc && FFreeDLLProc(0, 0); }
