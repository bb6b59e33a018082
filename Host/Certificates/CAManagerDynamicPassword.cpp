// The certificate manager's dynamic-password type ("0021"): declaration
// files are encrypted by the Vessick plug-in, loaded from the installation
// folder once per process, after the user proved the filing password with
// a one-time dynamic password. The access token and the dynamic password
// are kept in memory for the current company only and forgotten with it;
// they outlive the manager object, which the host makes anew when no one
// holds it.

#include "CAManager.h"

#include "Common/Framework/KjywrInfoIntf.h"
#include "Host/Services/BaseFuncs.h"
#include "Host/Services/GlobalVars.h"
#include "Host/Services/HostPaths.h"
#include "Host/Services/HostSingleton.h"
#include "Host/Services/SysConfig.h"

#include "Platform/DataRoot.h"
#include "Platform/TextCodec.h"
#include "Platform/Windows.h"

#include <array>
#include <cstring>

namespace {

const QString kDynamicPasswordType = QStringLiteral("0021");
// The parameter buffer handed to the plug-in, and its code page.
constexpr int kBufferSize = 4096;
const QByteArray kCodePage = QByteArrayLiteral("GBK");

using TCryptProc = bool (*)(char**);
using TInitCryptProc = bool (*)(int32_t, char**);

// The plug-in, loaded on first use and kept for the rest of the process.
struct TVessickLibrary {
  HMODULE Library = nullptr;
  TInitCryptProc InitCrypt = nullptr;
  TCryptProc Encrypt = nullptr;
  TCryptProc FinalCrypt = nullptr;
};

// The plug-in is never unloaded: its own state may be gone before this
// library's when the process ends.
TVessickLibrary& Vessick() {
  static TVessickLibrary library;
  return library;
}

void FinalCrypt();

// The company of the data root the token and the dynamic password were given for.
struct TDynamicPasswordSession {
  QString Company;
  QString AccessToken;
  QString DynamicPassword;
};

QString CompanyKey() {
  const IntfPtr<IKjywrInfo> agent = THostSingleton<TGlobalVars>::Instance()->GetCurrentKjywr();
  if (!agent) return {};
  return DataRoot() + QLatin1Char('|') + QString::number(agent->GetKJYWRID()) + QLatin1Char('/') + agent->GetDJXH();
}

// The session of the current company: what was kept for another is forgotten.
TDynamicPasswordSession& Session() {
  static TDynamicPasswordSession session;
  const QString company = CompanyKey();
  if (company != session.Company) {
    const bool had = !session.AccessToken.isEmpty() || !session.DynamicPassword.isEmpty();
    session = {company, {}, {}};
    // The plug-in's CA object belonged to the company before.
    if (had) FinalCrypt();
  }
  return session;
}

// Calls an export with a parameter text in a buffer of kBufferSize bytes;
// the text the buffer holds afterwards.
bool CallWithBuffer(TCryptProc proc, const QString& params, QString& after) {
  std::array<char, kBufferSize> buffer{};
  const QByteArray bytes = EncodeText(params, kCodePage);
  if (bytes.size() >= kBufferSize) {
    after.clear();
    return false;
  }
  std::memcpy(buffer.data(), bytes.constData(), static_cast<size_t>(bytes.size()));
  char* text = buffer.data();
  const bool ok = proc(&text);
  buffer.back() = '\0';
  after = DecodeText(QByteArray(buffer.data()), kCodePage);
  return ok;
}

void FinalCrypt() {
  TVessickLibrary& vessick = Vessick();
  if (!vessick.FinalCrypt) return;
  char empty[1] = {};
  char* text = empty;
  vessick.FinalCrypt(&text);
}

// Loads the plug-in and initialises it once; false with the reason.
bool EnsureVessick(QString& message) {
  TVessickLibrary& vessick = Vessick();
  if (vessick.Encrypt) return true;
  const QString path = HostInstallDir() + QStringLiteral("Vessick.so");
  if (!vessick.Library) vessick.Library = LoadLibrary(path);
  if (!vessick.Library) {
    message = QStringLiteral("动态密码加密组件%1加载失败。").arg(path);
    return false;
  }
  vessick.InitCrypt = reinterpret_cast<TInitCryptProc>(GetProcAddress(vessick.Library, "InitCrypt"));
  const auto encrypt = reinterpret_cast<TCryptProc>(GetProcAddress(vessick.Library, "Encrypt"));
  vessick.FinalCrypt = reinterpret_cast<TCryptProc>(GetProcAddress(vessick.Library, "FinalCrypt"));
  if (!vessick.InitCrypt || !encrypt || !vessick.FinalCrypt) {
    message = QStringLiteral("动态密码加密组件缺少加密接口。");
    return false;
  }
  std::array<char, kBufferSize> buffer{};
  std::strcpy(buffer.data(), "CAISMULTI=1;CAMode=0;");
  char* text = buffer.data();
  vessick.InitCrypt(0, &text);
  vessick.Encrypt = encrypt;
  return true;
}

}  // namespace

bool TCAManager::IsDynamicPasswordType() { return GetCAType() == kDynamicPasswordType; }

bool TCAManager::DynamicPasswordEncryptFile(const QString& source, const QString& target, QString& message) {
  message.clear();
  Session();
  if (!EnsureVessick(message)) return false;
  const IntfPtr<IBaseFuncs> funcs = THostSingleton<TBaseFuncs>::Instance();
  QString params;
  funcs->SetParamValue(params, QStringLiteral("SourceFile"), source);
  funcs->SetParamValue(params, QStringLiteral("TargetFile"), target);
  funcs->SetParamValue(params, QStringLiteral("BUFSIZE"), QString::number(kBufferSize));
  QString after;
  if (CallWithBuffer(Vessick().Encrypt, params, after)) return true;
  message = after.isEmpty() ? QStringLiteral("文件路径过长或含有无法转换的字符。")
                            : funcs->GetParamValue(after, QStringLiteral("ResultMsgStr"));
  return false;
}

int32_t TCAManager::IsReady() {
  const TDynamicPasswordSession& session = Session();
  return !session.Company.isEmpty() && !session.DynamicPassword.isEmpty() ? 1 : 0;
}

int32_t TCAManager::GetEncryptMode() {
  return TSysConfig().ReadString(QStringLiteral("CA"), QStringLiteral("EncryptMode"), QStringLiteral("0")).trimmed() ==
                 QLatin1String("1")
             ? 1
             : 0;
}

QString TCAManager::GetAccessToken() { return Session().AccessToken; }

bool TCAManager::UsesAccessToken() { return IsDynamicPasswordType() || !Session().AccessToken.isEmpty(); }

void TCAManager::SetAccessToken(const QString& token) { Session().AccessToken = token; }

void TCAManager::SetDynamicPassword(const QString& password) { Session().DynamicPassword = password; }
