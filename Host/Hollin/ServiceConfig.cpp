/*
 * Reads the service configuration and proves its libraries usable before the factory relies on
 * them. Load parses the text into sections, then resolves each library entry to a real path and
 * opens it once as a trial. The first problem stops the work with a reason in error.
 * OpenServiceLibrary is also what the factory calls for the real loading, so both apply the same
 * test.
 */
#include "ServiceConfig.h"

#include "Common/Framework/PluginEntryPoints.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

namespace {

// The factory calls looked-up entry points without a null check, relying on this list having been
// checked; keep the names in step with its dlsym calls.
const char* const kEntryPoints[] = {"GetServiceClass_50F165E61988", "SetAppHandle_50F165E61988",
                                    "SetServiceFactory_50F165E61988", "ServicesInit_50F165E61988",
                                    "ServicesFinal_50F165E61988"};

const QString kLibrariesKey = QStringLiteral("ServiceLibraries");
const QString kGatewayLibrariesKey = QStringLiteral("GatewayLibraries");

// A plain prefix test, so the folder must end in a slash: without it "/opt/app2/x" would pass as
// inside "/opt/app".
bool Inside(const QString& path, const QString& folder) { return path.startsWith(folder); }

}  // namespace

// On success the caller owns the handle and must dlclose it; on failure it is null.
bool OpenServiceLibrary(const QString& path, void*& handle, QString& error) {
  // A resolved path with a slash: the loader searches no folder for it.
  handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    error = QStringLiteral("服务库[%1]无法加载：%2").arg(path, QString::fromLocal8Bit(dlerror()));
    return false;
  }
  for (const char* name : kEntryPoints) {
    if (dlsym(handle, name)) continue;
    error = QStringLiteral("服务库[%1]缺少入口函数%2。").arg(path, QLatin1String(name));
    dlclose(handle);
    handle = nullptr;
    return false;
  }
  return true;
}

bool TServiceConfig::Load(const QString& file, QString& error) {
  // A failed load leaves the object partly filled, so use it only after true.
  FApps.clear();
  const QFileInfo info(file);
  FFile = info.absoluteFilePath();
  if (!info.isFile()) {
    error = QStringLiteral("服务配置文件[%1]不存在。").arg(FFile);
    return false;
  }
  // The canonical path matters because ResolveLibrary compares it with link-free library paths; a
  // folder reached through a link would otherwise not match.
  FFolder = info.canonicalPath() + QLatin1Char('/');
  QFile input(FFile);
  if (!input.open(QIODevice::ReadOnly)) {
    error = QStringLiteral("服务配置文件[%1]无法读取：%2").arg(FFile, input.errorString());
    return false;
  }
  if (!Parse(QString::fromUtf8(input.readAll()), error)) return false;
  for (TServiceApp& app : FApps) {
    if (app.Libraries.isEmpty()) {
      error = QStringLiteral("服务配置文件[%1]中应用[%2]没有列出服务库（%3）。").arg(FFile, app.Code, kLibrariesKey);
      return false;
    }
    QStringList all = app.Libraries + app.GatewayLibraries;
    for (QString& library : all) {
      QString resolved;
      if (!ResolveLibrary(library, resolved, error)) return false;
      void* handle = nullptr;
      if (!OpenServiceLibrary(resolved, handle, error)) {
        error = QStringLiteral("服务配置文件[%1]：%2").arg(FFile, error);
        return false;
      }
      // This was only a trial; the factory opens the library again when the application is
      // selected.
      dlclose(handle);
      library = resolved;
    }
    // Splits the joined list at the old boundary: with two service and one gateway library, mid(2)
    // gives the last and first(2) the others.
    app.GatewayLibraries = all.mid(app.Libraries.size());
    app.Libraries = all.first(app.Libraries.size());
  }
  return true;
}

bool TServiceConfig::Parse(const QString& text, QString& error) {
  const QStringList lines = text.split(QLatin1Char('\n'));
  TServiceApp* app = nullptr;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString line = lines[i].trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#'))) continue;
    if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')) && line.size() > 2) {
      FApps.push_back(TServiceApp{line.mid(1, line.size() - 2).trimmed(), {}, {}, {}});
      // Taken anew after each push_back, since growing the vector may move the earlier sections.
      app = &FApps.back();
      continue;
    }
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    // Refuses a setting before the first section, a line without "=", and one with an empty key
    // such as "=x"; "[]" also ends here.
    if (!app || equals <= 0) {
      error = QStringLiteral("服务配置文件[%1]第%2行无法识别：%3").arg(FFile).arg(i + 1).arg(line);
      return false;
    }
    const QString key = line.left(equals).trimmed();
    const QString value = line.mid(equals + 1).trimmed();
    const bool gateway = key.compare(kGatewayLibrariesKey, Qt::CaseInsensitive) == 0;
    if (!gateway && key.compare(kLibrariesKey, Qt::CaseInsensitive) != 0) {
      app->Variables.emplace_back(key, value);
      continue;
    }
    QStringList& libraries = gateway ? app->GatewayLibraries : app->Libraries;
    // A repeated key adds to the list, and blank parts vanish: "a.so, ,b.so" gives two entries.
    for (const QString& library : value.split(QLatin1Char(','), Qt::SkipEmptyParts))
      if (!library.trimmed().isEmpty()) libraries << library.trimmed();
  }
  return true;
}

bool TServiceConfig::ResolveLibrary(const QString& entry, QString& resolved, QString& error) const {
  // Only libraries of the installation: no absolute path, no ".." out of the
  // folder, no link that leads elsewhere.
  const QString cleaned = QDir::cleanPath(FFolder + entry);
  // With the folder "/opt/app/", the entry "../x.so" cleans to "/opt/x.so" and is refused.
  if (QDir::isAbsolutePath(entry) || !Inside(cleaned, FFolder)) {
    error = QStringLiteral("服务配置文件[%1]中的服务库[%2]不在安装目录[%3]内。").arg(FFile, entry, FFolder);
    return false;
  }
  const QFileInfo info(cleaned);
  if (!info.isFile()) {
    error = QStringLiteral("服务配置文件[%1]中的服务库[%2]不存在。").arg(FFile, entry);
    return false;
  }
  resolved = info.canonicalFilePath();
  if (!Inside(resolved, FFolder)) {
    error = QStringLiteral("服务配置文件[%1]中的服务库[%2]不在安装目录[%3]内。").arg(FFile, entry, FFolder);
    return false;
  }
  return true;
}

// The pointer leads into FApps, so another Load ends its validity; of two sections with the same
// code the first is found.
const TServiceApp* TServiceConfig::App(const QString& code) const {
  for (const TServiceApp& app : FApps)
    if (app.Code.compare(code, Qt::CaseInsensitive) == 0) return &app;
  return nullptr;
}
