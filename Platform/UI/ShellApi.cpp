#include "ShellApi.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

std::function<bool(const QString&)>& Opener() {
  static std::function<bool(const QString&)> opener;
  return opener;
}

}  // namespace

bool ShellOpenURL(HWND, const QString& url) {
  if (Opener()) return Opener()(url);
  const QUrl address(url, QUrl::StrictMode);
  // Only web addresses: the link is never a way to run a program or open a file.
  if (!address.isValid() || (address.scheme() != QLatin1String("http") && address.scheme() != QLatin1String("https")))
    return false;
  return QDesktopServices::openUrl(address);
}

void SetURLOpener(std::function<bool(const QString&)> opener) { Opener() = std::move(opener); }
