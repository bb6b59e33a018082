// The payroll program's stand-in: it drives the client through the gateway
// library, as a payroll program would, without the host program.
//
//   payroll-driver INSTALL_DIR [--key-file FILE] request FILE...
//     sends each JSON file to the client manager ("khdId" 20 to HttpEvent,
//     every other to DKDJEvent) and prints each answer on a line.
//   payroll-driver INSTALL_DIR exports
//     calls the library's two exports in the order that shows their rules.
//   payroll-driver INSTALL_DIR [--key-file FILE] sync PAYROLL.json
//   payroll-driver INSTALL_DIR [--key-file FILE] status|refresh-djxh COMPANY MONTH
//   payroll-driver INSTALL_DIR [--key-file FILE] declaration-file|deductions COMPANY MONTH FILE
//     the payroll mode (PayrollMonth.cpp): what a payroll program does with
//     the client in a month.
//
// The access key, when a key file is given, goes into every request as
// "accessKey"; a key file that the group or others may read is refused. A
// command is a row of kCommands: a new mode adds its row and its routine.

#include "PayrollDriver.h"

#include "Gateway/KHDManagerIntf.h"

#include "Platform/Json.h"
#include "Platform/Windows.h"

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstring>

#include <sys/stat.h>

// --- the client

namespace {

IKel_KHD_Manager* TakeManager() {
  TWndClass cls;
  if (!GetClassInfo(nullptr, QString::fromUtf16(kKHDManagerClassName), cls) || !cls.lpfnWndProc) return nullptr;
  const auto* entry = reinterpret_cast<const TKHDManagerEntry*>(cls.lpfnWndProc);
  IKel_KHD_Manager* manager = nullptr;
  entry->GetInstance(&manager);
  return manager;
}

}  // namespace

void PrintLine(const QString& text) { std::printf("%s\n", text.toUtf8().constData()); }

int Fail(const QString& text) {
  std::fprintf(stderr, "payroll-driver: %s\n", text.toUtf8().constData());
  return 2;
}

bool StartClient(TDriver& driver) {
  if (!driver.Init()) {
    Fail(QStringLiteral("InitServiceFactory failed"));
    return false;
  }
  driver.Manager = TakeManager();
  if (!driver.Manager) Fail(QStringLiteral("the client manager cannot be found"));
  return driver.Manager != nullptr;
}

void StopClient(TDriver& driver) {
  if (driver.Manager) driver.Manager->_Release();
  driver.Manager = nullptr;
}

QString SendRequest(TDriver& driver, const QString& request) {
  TJsonValue json;
  QString error;
  bool http = false;
  QString text = request;
  if (TJsonValue::TryParse(request, json, error) && json.IsObject()) {
    const TJsonValue* id = json.Find(QStringLiteral("khdId"));
    http = id && id->Kind() == TJsonValue::jkNumber && id->ToInt() == 20;
    if (driver.HasKey) json.Set(QStringLiteral("accessKey"), driver.AccessKey);
    text = json.ToJson();
  }
  BSTR requestText = nullptr;
  SysAssignString(requestText, text);
  BSTR result = nullptr;
  if (http)
    driver.Manager->HttpEvent(requestText, &result);
  else
    driver.Manager->DKDJEvent(requestText, &result);
  const QString answer = SysStringToQString(result);
  SysFreeString(result);
  SysFreeString(requestText);
  return answer;
}

namespace {

const char16_t* const kServiceFactoryClass = u"_com.trevasse.servcie.kel.hollinclass";

bool ReadKey(const QString& file, QString& key, QString& error) {
  struct stat info {};
  const QByteArray name = QFile::encodeName(file);
  if (stat(name.constData(), &info) != 0) {
    error = QStringLiteral("key file %1 cannot be read").arg(file);
    return false;
  }
  if (info.st_mode & (S_IRGRP | S_IROTH | S_IWGRP | S_IWOTH)) {
    error = QStringLiteral("key file %1 may be read by others: allow its owner only (chmod 600)").arg(file);
    return false;
  }
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly)) {
    error = QStringLiteral("key file %1 cannot be read").arg(file);
    return false;
  }
  key = QString::fromUtf8(in.readAll()).trimmed();
  return true;
}

// --- commands

int RunRequests(TDriver& driver, const QStringList& files) {
  if (files.isEmpty()) return Fail(QStringLiteral("request: no file given"));
  if (!StartClient(driver)) return 2;
  int status = 0;
  for (const QString& file : files) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
      status = Fail(QStringLiteral("%1 cannot be read").arg(file));
      break;
    }
    PrintLine(SendRequest(driver, QString::fromUtf8(in.readAll())));
  }
  std::fflush(stdout);
  LONG_PTR factory = 0;
  std::fprintf(stderr, "service factory: %s\n",
               GetWindowClassInfo(QString::fromUtf16(kServiceFactoryClass), factory) ? "started" : "none");
  StopClient(driver);
  return status;
}

int RunExports(TDriver& driver, const QStringList&) {
  const auto line = [](const char* name, bool value) {
    PrintLine(
        QStringLiteral("%1 %2").arg(QLatin1String(name), value ? QStringLiteral("true") : QStringLiteral("false")));
  };
  line("UnServiceFactory", driver.Un());
  line("InitServiceFactory", driver.Init());
  line("InitServiceFactory", driver.Init());
  TWndClass cls;
  line("ClassRegistered", GetClassInfo(nullptr, QString::fromUtf16(kKHDManagerClassName), cls));
  IKel_KHD_Manager* first = TakeManager();
  IKel_KHD_Manager* second = TakeManager();
  line("OneManager", first && first == second);
  if (first) first->_Release();
  if (second) second->_Release();
  line("UnServiceFactory", driver.Un());
  line("UnServiceFactory", driver.Un());
  line("ClassRegistered", GetClassInfo(nullptr, QString::fromUtf16(kKHDManagerClassName), cls));
  return 0;
}

struct TCommand {
  const char* Name;
  int (*Run)(TDriver& driver, const QStringList& arguments);
};

// clang-format off
const TCommand kCommands[] = {
  {"request", &RunRequests},
  {"exports", &RunExports},
  {"sync", &RunSync},
  {"status", &RunStatus},
  {"declaration-file", &RunDeclarationFile},
  {"deductions", &RunDeductions},
  {"refresh-djxh", &RunRefreshDjxh},
};
// clang-format on

int Usage() {
  std::fprintf(stderr,
               "usage: payroll-driver INSTALL_DIR [--key-file FILE] request FILE...\n"
               "       payroll-driver INSTALL_DIR exports\n"
               "%s",
               PayrollUsage().toUtf8().constData());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  if (arguments.size() < 2) return Usage();
  TDriver driver;
  const QString folder = arguments.takeFirst();
  if (arguments.first() == QLatin1String("--key-file")) {
    if (arguments.size() < 3) return Usage();
    arguments.removeFirst();
    QString error;
    if (!ReadKey(arguments.takeFirst(), driver.AccessKey, error)) return Fail(error);
    driver.HasKey = true;
  }
  const QString command = arguments.takeFirst();
  const QString path = QFileInfo(folder + QStringLiteral("/Pellard.so")).absoluteFilePath();
  driver.Library = LoadLibrary(path);
  if (!driver.Library) return Fail(QStringLiteral("%1 cannot be loaded").arg(path));
  driver.Init = reinterpret_cast<TPellardExportProc>(GetProcAddress(driver.Library, "InitServiceFactory"));
  driver.Un = reinterpret_cast<TPellardExportProc>(GetProcAddress(driver.Library, "UnServiceFactory"));
  if (!driver.Init || !driver.Un) return Fail(QStringLiteral("%1 is not the gateway library").arg(path));
  for (const TCommand& row : kCommands) {
    if (command != QLatin1String(row.Name)) continue;
    const int status = row.Run(driver, arguments);
    // The library's unload releases the client manager, which stops the client.
    FreeLibrary(driver.Library);
    return status;
  }
  return Usage();
}
