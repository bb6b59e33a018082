// The pass-through's post: the checks of the request and its caller, the
// host's HTTP client set up from the regional configuration, the identity
// headers, the post, and the answer packed as the request's header asks.

#include "KHDMessages.h"
#include "OptionWithDataBase.h"
#include "OptionWithNoDataBase.h"
#include "OptionWithNoDataBaseConfig.h"
#include "f_CompressUnit.h"

#include "Common/Framework/CipherKeys.h"
#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/FactoryVariables.h"
#include "Common/Framework/GatewayAccessIntf.h"
#include "Common/Framework/GlobalVarsIntf.h"
#include "Common/Framework/HostServiceIntfs.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/f_ServiceIntf.h"
#include "Common/Framework/f_VandleDESCryptFile.h"
#include "Platform/DataRoot.h"
#include "Platform/TextCodec.h"

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QFile>

namespace {

const QString kPostTag = QStringLiteral("[TOptionWithNoDataBase.DoHttpPost]");
const QString kRequestSource = QStringLiteral("GT3.Tavolin.KJXT.TIVRA2");
const QString kTaxId = QStringLiteral("06");
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

void SetVariable(IVariables& variables, const QString& name, const QString& value) {
  // The old entry is removed first, so the new value does not depend on how SetValue treats a name
  // that already exists.
  if (variables.IndexOf(name) >= 0) variables.Remove(name);
  variables.SetValue(name, value);
}

// A character the narrow code page cannot hold, as its JSON escape (a
// surrogate pair above U+FFFF): the file then holds the same JSON value.
QByteArray JsonEscape(char32_t c) {
  const auto unit = [](uint32_t u) { return QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0')).toLatin1(); };
  if (c <= 0xFFFF) return unit(c);
  const uint32_t v = c - 0x10000;
  return unit(0xD800 + (v >> 10)) + unit(0xDC00 + (v & 0x3FF));
}

bool WriteOwnerOnly(const QString& path, const QByteArray& bytes) {
  // An existing file is removed so that the bytes go into a new one, and the permissions are
  // narrowed before the first byte is written.
  QFile::remove(path);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.setPermissions(kOwnerOnly);
  return file.write(bytes) == bytes.size() && file.flush();
}

// The company's registration number as the register keeps it; empty when
// the register does not hold the taxpayer number.
QString RegisteredDjxh(const QString& nsrsbh) {
  const IntfPtr<IDBMechanism> db = GlobalVars()->GetDBMechanism();
  const IntfPtr<IDBQuery> query = db->NewQuery();
  query->SetSQL(QStringLiteral("SELECT DJXH FROM KJYWRXXB WHERE NSRSBH = :NSRSBH"));
  // The number comes from the request, so it is bound as a parameter and never becomes part of the
  // SQL text.
  query->GetParams()->SetTextParam(QStringLiteral("NSRSBH"), nsrsbh);
  QString djxh;
  if (query->Open() && !query->Eof()) djxh = query->Fields(0)->AsString();
  query->Close();
  return djxh;
}

}  // namespace

// --- the request and its caller

bool TOptionWithNoDataBase::CheckRequest(TJsonValue& answer) {
  // The tests form one chain, so the first that fails names the reason. Presence is tested before
  // form. DoHttpPost runs this before CheckCaller and before any folder or file is named after
  // these fields.
  const QString url = FRequest.TextAt(QStringLiteral("url"));
  QString missing;
  if (url.isEmpty())
    missing = QStringLiteral("url参数不存在");
  else if (!FRequest.Find(QStringLiteral("header")))
    missing = QStringLiteral("header参数不存在");
  else if (AnalysisRequestParam(QStringLiteral("body")).isEmpty())
    missing = QStringLiteral("body参数不存在");
  // "url" is a path on the configured server; the month and the numbers name folders.
  else if (!IsPassThroughPath(url) || NetworkLogFolder().isEmpty())
    missing = QStringLiteral("url参数异常");
  else if (!IsIncomeMonthText(FRequest.TextAt(QStringLiteral("sdyf"))))
    missing = QStringLiteral("sdyf参数异常");
  else if (!IsDigitsText(FRequest.TextAt(QStringLiteral("djxh"))))
    missing = QStringLiteral("djxh参数异常");
  else if (const QString code = FRequest.TextAt(QStringLiteral("locationCode")); !code.isEmpty() && !IsDigitsText(code))
    missing = QStringLiteral("locationCode参数异常");
  if (missing.isEmpty()) return true;
  // The exact reason goes to the log only; the caller gets the general kmParameter failure.
  LogMessage(missing);
  SetKHDFailure(answer, kmParameter);
  return false;
}

bool TOptionWithNoDataBase::CheckCaller(TJsonValue& answer) {
  // The request names the company; the pairing key proves the caller may act for it.
  const QString nsrsbh = FRequest.TextAt(QStringLiteral("nsrsbh"));
  const QString key = FRequest.TextAt(QStringLiteral("accessKey"));
  bool allowed = false;
  if (!nsrsbh.isEmpty() && !key.isEmpty()) {
    const IntfPtr<IGatewayAccess> access = GatewayAccess();
    // The order matters: the register is queried only after the key was accepted for this company.
    // The registered number must then equal "djxh". A taxpayer number missing from the register
    // gives an empty text, which cannot match because CheckRequest already demanded digits.
    allowed =
        access && access->CheckKey(nsrsbh, key) && RegisteredDjxh(nsrsbh) == FRequest.TextAt(QStringLiteral("djxh"));
    // Follows the check whether it allowed or refused the caller, so the post that comes next does
    // not hold the register's connection.
    TOptionWithDataBase::DisconnectDatabase();
  }
  if (allowed) return true;
  LogMessage(QStringLiteral("外部程序未获授权：企业[%1]").arg(nsrsbh));
  SetKHDFailure(answer, kmNotAuthorised);
  return false;
}

QString TOptionWithNoDataBase::NetworkLogFolder() const {
  const QString parent = QDir::cleanPath(DataFolder(QStringLiteral("logs")) + QStringLiteral("NetworkInteraction/") +
                                         FRequest.TextAt(QStringLiteral("sdyf")));
  // Removing the slashes turns the path into one folder name: "/a/b" logs under "ab" inside the
  // month's folder. For "/" alone the name is empty and the month's folder itself is used.
  const QString name = FRequest.TextAt(QStringLiteral("url")).remove(QLatin1Char('/'));
  // Dots alone would name the parent or its own parent.
  if (!name.isEmpty() && name.count(QLatin1Char('.')) == name.size()) return {};
  const QString folder = QDir::cleanPath(parent + QLatin1Char('/') + name);
  // The cleaned path must still begin with the parent; otherwise the result is empty, which
  // CheckRequest reports as a bad "url".
  return folder.startsWith(parent) ? folder + QLatin1Char('/') : QString();
}

// --- the client

bool TOptionWithNoDataBase::InitHttpClient(IHttpClient& client) {
  const TPassThroughConfigFiles files = FindConfigFiles(FModulePath + QStringLiteral("AppComs/Difference/"),
                                                        FRequest.TextAt(QStringLiteral("locationCode")));
  // Read before the server is known, so a TLS version that is no number fails the request even
  // when the address does not begin with "https".
  const int32_t version = ReadSSLVersion(files.SysConfig);
  TPassThroughServer server;
  ReadServerConfig(files.Communication, server);
  // Set either way: the client of a factory kept running remembers an earlier request's server.
  const bool ssl = server.Address.left(5) == QLatin1String("https");
  client.SetUseSSL(ssl);
  if (ssl) client.SetSSLVersion(version);
  // The port is passed twice, once appended to the address text and once as a number, so both must
  // come from the same server record.
  client.SetServer(0, server.Address + QLatin1Char(':') + QString::number(server.Port), server.Port, server.Timeout, 0,
                   0);
  const IntfPtr<IVariables> variables = FactoryVariables();
  // Only the exact text "FALSE" keeps the net files. A missing variable, another value or no
  // variables at all turns deletion on.
  client.SetDeleteNetFile(!variables || variables->GetValue(QStringLiteral("DeleteNetFile")) != u"FALSE");
  client.SetCustomHeaders(QStringLiteral("TaxId=%1\r\nVersion=").arg(kTaxId));
  client.SetLogPath(NetworkLogFolder());
  if (!QDir(client.GetLogPath()).exists()) {
    QDir().mkpath(client.GetLogPath());
    // The execute right is added because a folder cannot be entered without it. It is set only on
    // a folder created here; an existing one keeps its rights.
    QFile::setPermissions(client.GetLogPath(), kOwnerOnly | QFileDevice::ExeOwner);
  }
  return true;
}

// The variables belong to the factory, not to this object, so they outlast the request. Setting
// all four each time replaces what a request for another company left. Without variables the
// method returns and the post goes on.
void TOptionWithNoDataBase::InitServiceFactoryParams() {
  const TLogScope scope(QStringLiteral("TOptionWithNoDataBase.InitServiceFactoryParams"));
  const IntfPtr<IVariables> variables = FactoryVariables();
  if (!variables) return;
  SetVariable(*variables, QStringLiteral("DJXH"), FRequest.TextAt(QStringLiteral("djxh")));
  SetVariable(*variables, QStringLiteral("NSRSBH"), FRequest.TextAt(QStringLiteral("nsrsbh")));
  SetVariable(*variables, QStringLiteral("VERSION"), PlatformManager()->GetSubAppVersion());
  SetVariable(*variables, QStringLiteral("REQSOURCE"), kRequestSource);
  if (!FRequest.TextAt(QStringLiteral("token")).isEmpty())
    SetVariable(*variables, QStringLiteral("token"), AnalysisRequestParam(QStringLiteral("token")));
}

// --- the post

bool TOptionWithNoDataBase::DoHttpPost(QString& result) {
  // Checks, client set-up, identity, post and packing run in this order inside one guarded block.
  // Each early return leaves its failure on the answer, which is turned into text at the end on
  // every path.
  const TLogScope scope(QStringLiteral("TOptionWithNoDataBase.DoHttpPost"));
  TJsonValue answer = TJsonValue::Object();
  answer.Set(QStringLiteral("data"), TJsonValue::Object());
  answer.Set(QStringLiteral("success"), false);
  bool posted = false;
  Guarded(
      scope, nullptr,
      [&] {
        // The answer is rebuilt from nothing because the work may have been cut off after part of
        // it was filled in.
        answer = TJsonValue::Object();
        answer.Set(QStringLiteral("data"), TJsonValue::Object());
        answer.Set(QStringLiteral("success"), false);
      },
      [&] {
        if (!CheckRequest(answer) || !CheckCaller(answer)) return;
        const IntfPtr<IHttpClient> client = HttpClient();
        InitHttpClient(*client);
        InitServiceFactoryParams();
        QBuffer body;
        // The buffer's data has to be set before it is opened; QBuffer does not accept setData on
        // an open buffer.
        body.setData(AnalysisRequestParam(QStringLiteral("body")).toUtf8());
        body.open(QIODevice::ReadOnly);
        QBuffer received;
        received.open(QIODevice::ReadWrite);
        if (!client->Post(client->GetBaseUrl() + FRequest.TextAt(QStringLiteral("url")), &body, &received, 0)) {
          LogMessage(kPostTag + client->GetLastError());
          SetKHDFailure(answer, kmHttpSend);
          return;
        }
        // "success" is set only after packing worked, so an answer that arrived but could not be
        // packed is still reported as a failure.
        if (!PackAnswer(QString::fromUtf8(received.data()), answer)) return;
        answer.Set(QStringLiteral("success"), true);
        posted = true;
      });
  // The token is this request's: a later request of another company must not send it.
  Guarded(scope, nullptr, [&] {
    // This has its own guarded block after the first, so the token is removed after a refused or
    // failed post too, and an error here does not lose the answer already built.
    if (const IntfPtr<IVariables> variables = FactoryVariables())
      if (variables->IndexOf(QStringLiteral("token")) >= 0) variables->Remove(QStringLiteral("token"));
  });
  result = answer.ToAsciiJson();
  return posted;
}

// --- the answer

bool TOptionWithNoDataBase::PackAnswer(const QString& answerText, TJsonValue& answer) {
  // "djxh" may stand in a file name because CheckRequest limited it to digits. The name repeats
  // for the same number within a day, so leftovers are removed before the files are written again.
  const QString base = FTempPath + FRequest.TextAt(QStringLiteral("djxh")) + QLatin1Char('_') +
                       QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
  const QString jsonFile = base + QStringLiteral(".json");
  bool packed = false;
  // The file is GBK, as the payroll program reads it.
  if (!WriteOwnerOnly(jsonFile, EncodeText(answerText, "GBK", JsonEscape))) {
    LogMessage(kPostTag + QStringLiteral("返回报文[%1]写入失败。").arg(jsonFile));
    SetKHDFailure(answer, kmHttpSend);
  } else {
    TJsonValue header;
    QString error;
    TJsonValue::TryParse(AnalysisRequestParam(QStringLiteral("header")), header, error);
    const TJsonValue* encryption = header.Find(QStringLiteral("encryption"));
    if (encryption && encryption->ToBool()) {
      // "encoding" has an effect only together with "encryption", where it adds compression before
      // the enciphering. On its own it changes nothing.
      const TJsonValue* encoding = header.Find(QStringLiteral("encoding"));
      packed = PackEncrypted(jsonFile, encoding && encoding->ToBool(), answer);
    } else {
      TJsonValue data;
      // The unencrypted branch parses the received text itself, not the GBK file, so the code page
      // has no influence on "data".
      if (TJsonValue::TryParse(answerText, data, error)) {
        answer.Set(QStringLiteral("data"), std::move(data));
        packed = true;
      } else {
        LogMessage(kPostTag + error);
        SetKHDFailure(answer, kmHttpAnswer);
      }
    }
  }
  // The answer is in the caller's hands now: nothing of it stays behind.
  for (const char* extension : {".json", ".zip", ".dat"}) QFile::remove(base + QLatin1String(extension));
  return packed;
}

// Builds "data" from the JSON file in up to three steps: an optional zip, the enciphered file, and
// its Base64 text. Each step reads the file of the one before. The caller removes all three files
// afterwards, whether this succeeds or not.
bool TOptionWithNoDataBase::PackEncrypted(const QString& jsonFile, bool encoding, TJsonValue& answer) {
  QString base = jsonFile;
  // Cuts the five characters of ".json", so the path passed in must end with that extension.
  base.chop(5);
  const QString zipFile = base + QStringLiteral(".zip");
  const QString datFile = base + QStringLiteral(".dat");
  QFile::remove(zipFile);
  QFile::remove(datFile);
  const auto fail = [&](const QString& text) {
    LogMessage(kPostTag + text);
    SetKHDFailure(answer, kmHttpSend, text);
    // Set after SetKHDFailure so that "message" ends up as exactly this text.
    answer.Set(QStringLiteral("message"), text);
    return false;
  };
  if (encoding && !ZipFile(jsonFile, zipFile)) return fail(QStringLiteral("压缩请求报文失败。"));
  if (!EncryptFileDES(encoding ? zipFile : jsonFile, datFile, GatewayCipherKey()))
    return fail(QStringLiteral("请求报文加密失败。"));
  QFile::setPermissions(datFile, kOwnerOnly);
  QFile dat(datFile);
  if (!dat.open(QIODevice::ReadOnly)) return fail(QStringLiteral("请求报文加密失败。"));
  TJsonValue data = TJsonValue::Object();
  // Enciphered bytes are not valid JSON text, so they travel as Base64, which is about a third
  // longer: 10 bytes become 16 characters.
  data.Set(QStringLiteral("text"), QString::fromLatin1(dat.readAll().toBase64()));
  answer.Set(QStringLiteral("data"), std::move(data));
  return true;
}
