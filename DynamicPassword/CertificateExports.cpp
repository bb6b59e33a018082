/*
 * Answers the host's certificate calls by reading "Key=Value;" text from the caller's buffer and
 * running the matching file operation. InitCrypt stores the mode settings, which Encrypt later
 * hands to a new CA object; FinalCrypt frees that object. Encrypt and Decrypt run inside Export,
 * which logs exceptions and writes a failure's message back into the same buffer. The settings and
 * the object live in one static state that the calls share.
 */
#include "CertificateExports.h"

#include "SetDTMMNew.h"
#include "VessickCa.h"

#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostServiceIntfs.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"

#include "Platform/Conversions.h"
#include "Platform/TextCodec.h"

#include <QFileInfo>

#include <cstring>

namespace {

const QByteArray kCodePage = QByteArrayLiteral("GBK");
const QString kResultKey = QStringLiteral("ResultMsgStr");
const QString kBufferSizeKey = QStringLiteral("BUFSIZE");
const QString kEmptyPaths = QStringLiteral("原文件或者目标文件不能为空！");
const QString kNoSource = QStringLiteral("原文件不存在！");

// One set per loaded plug-in.
struct TModuleState {
  int32_t CAMode = 0;
  int32_t CAIsMulti = 0;
  TBaseCaPtr CaObject;
};

// The state is created on first use, so it needs no order among the library's static objects.
TModuleState& State() {
  static TModuleState state;
  return state;
}

// A null pointer at either level reads as an empty text, so the keys are simply absent.
QString ReadBuffer(char** params) {
  if (!params || !*params) return {};
  return DecodeText(QByteArray(*params), kCodePage);
}

// Reads an integer key: the default when absent or empty, 0 for a text that
// is not a decimal number.
int32_t IntegerKey(const QString& params, const QString& key, int32_t defaultValue) {
  const QString text = GetBaseFuncs()->GetParamValue(params, key).trimmed();
  if (text.isEmpty()) return defaultValue;
  int32_t value = 0;
  return TryStrToInt(text, value) ? value : 0;
}

// Writes "ResultMsgStr" alone back into the caller's buffer, never past its
// capacity, cut at a character boundary and always zero-terminated.
bool FailWith(char** params, const QString& text, const QString& message) {
  if (!params || !*params) return false;
  char* buffer = *params;
  // Measured before anything is written: it is the fallback for the capacity and tells how many
  // old bytes to clear.
  const size_t held = std::strlen(buffer);
  int32_t capacity = 0;
  // Without a usable "BUFSIZE", a buffer that holds 40 bytes counts as 41 with its terminator,
  // which leaves 40 bytes for the result.
  if (!TryStrToInt(GetBaseFuncs()->GetParamValue(text, kBufferSizeKey).trimmed(), capacity) || capacity <= 0)
    capacity = static_cast<int32_t>(held + 1);
  QString result;
  GetBaseFuncs()->SetParamValue(result, kResultKey, message);
  // GbkLeft cuts by GBK bytes, keeping one free for the terminator. A character that GBK lacks
  // becomes "?".
  const QByteArray bytes =
      EncodeText(GbkLeft(result, capacity - 1), kCodePage, [](char32_t) { return QByteArrayLiteral("?"); });
  const size_t length = std::min(static_cast<size_t>(bytes.size()), static_cast<size_t>(capacity - 1));
  std::memset(buffer, 0, std::min(held, static_cast<size_t>(capacity)));
  std::memcpy(buffer, bytes.constData(), length);
  buffer[length] = '\0';
  return false;
}

// Runs one export's body on the decoded buffer. The body returns its success and may set a
// message; a failure goes through FailWith, so the buffer is changed only then.
template <class Body>
bool Export(const char* name, char** params, Body&& body) {
  const TLogScope scope{QLatin1String(name)};
  const QString text = ReadBuffer(params);
  QString message;
  bool ok = false;
  try {
    ok = body(text, message);
  } catch (...) {
    LogMessage(FailureText(QLatin1String(name), std::current_exception()));
    // Drops a message set before the exception: the caller gets an empty "ResultMsgStr" and the
    // details go to the log.
    message.clear();
    ok = false;
  }
  return ok ? true : FailWith(params, text, message);
}

// Both paths of the request, or the message why not.
bool SourceAndTarget(const QString& text, QString& source, QString& target, QString& message) {
  // Fills both paths and checks them in order, so an empty target is reported before a source that
  // does not exist.
  const IntfPtr<IBaseFuncs> funcs = GetBaseFuncs();
  source = funcs->GetParamValue(text, QStringLiteral("SourceFile"));
  target = funcs->GetParamValue(text, QStringLiteral("TargetFile"));
  if (source.isEmpty() || target.isEmpty()) {
    message = kEmptyPaths;
    return false;
  }
  if (!QFileInfo(source).isFile()) {
    message = kNoSource;
    return false;
  }
  return true;
}

}  // namespace

namespace vessick {

bool InitCrypt(int32_t, char** params) {
  const TLogScope scope(QStringLiteral("InitCrypt"));
  try {
    const QString text = ReadBuffer(params);
    // Multi mode is on by default, while the CA mode defaults to 0. An exception here is logged
    // and the call still returns true, with the values not yet read left unchanged.
    State().CAIsMulti = IntegerKey(text, QStringLiteral("CAISMULTI"), 1);
    State().CAMode = IntegerKey(text, QStringLiteral("CAMode"), 0);
  } catch (...) {
    LogMessage(FailureText(QStringLiteral("InitCrypt"), std::current_exception()));
  }
  return true;
}

bool Encrypt(char** params) {
  return Export("Encrypt", params, [](const QString& text, QString& message) {
    QString source;
    QString target;
    if (!SourceAndTarget(text, source, target, message)) return false;
    const IntfPtr<ICAManager> manager = GetCAManager();
    // In mode 1 the host's own file encryption does the work, with no dialog and no CA object.
    if (manager->GetEncryptMode() == 1) {
      if (GetBaseFuncs()->EncryptFile(source, target, 1, GlobalVars()->GetFileCryptKey())) return true;
      message = QStringLiteral("总局加密失败。");
      return false;
    }
    TModuleState& state = State();
    // The old object is freed first, so its logout ends before the new one is constructed; a
    // single reset would construct the new one first.
    state.CaObject.reset();
    // Each setting is narrowed to one byte, so 257 would arrive as 1.
    state.CaObject.reset(
        new TVessick(static_cast<uint8_t>(state.CAMode), static_cast<uint8_t>(state.CAIsMulti & 0xFF)));
    // The dialog and the CA object report their own failures: the message stays empty.
    if (manager->IsReady() == 0 && !LogCert()) return false;
    // The object is new and holds no identity, so this fixed one makes SetIdentity log in.
    return state.CaObject->EncryptAndPack(QStringLiteral("123"), source, target);
  });
}

bool Decrypt(char** params) {
  return Export("Decrypt", params, [](const QString& text, QString& message) {
    QString source;
    QString target;
    if (!SourceAndTarget(text, source, target, message)) return false;
    // The key Encrypt enciphers with, so that what it wrote can be read back.
    if (GetBaseFuncs()->DecryptFile(source, target, 1, GlobalVars()->GetFileCryptKey())) return true;
    message = QStringLiteral("文件解密失败！");
    return false;
  });
}

bool CreateCAFile(char**) { return true; }

int32_t GetUSBCertFile(char**) { return 0; }

int32_t ChangeCAPassword(char**) { return 0; }

bool ValidateCert(char**) { return true; }

bool FinalCrypt(char**) {
  // The pointer's deleter calls Destroy, so the logout runs here too.
  State().CaObject.reset();
  return true;
}

int32_t CAMode() { return State().CAMode; }

int32_t CAIsMulti() { return State().CAIsMulti; }

bool CaObjectState(int32_t& caMode, int32_t& isMulti) {
  const TBaseCaPtr& ca = State().CaObject;
  // Both outputs keep the caller's values when there is no object.
  if (!ca) return false;
  caMode = ca->CAMode();
  isMulti = ca->IsMulti();
  return true;
}

}  // namespace vessick
