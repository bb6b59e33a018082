// The tax office's company services: the company downloads by code, ticket
// or online-tax account, the assessed information with the rule sets, and
// the media file that carries the same information.

#include "TaxOffice.h"

#include "TaxOfficeError.h"
#include "TaxOfficeProtocol.h"
#include "ZipPackage.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Being noreturn, it lets callers dereference an optional right after the check that refuses an
// empty one, and lets CompanyService end without a return.
[[noreturn]] void Refuse(const QString& reason) { throw ETaxOfficeRefusal(reason); }

// Text that parses but is an array or a plain value is refused too, so callers can look up members
// straight away.
TJsonValue RequestJson(const TTaxRequest& request) {
  TJsonValue json;
  QString error;
  if (!TJsonValue::TryParse(request.requestText, json, error) || !json.IsObject())
    Refuse(QStringLiteral("请求报文不是JSON对象：%1").arg(error));
  return json;
}

QString HeadJson(const TTaxRequest& request) {
  QJsonObject head;
  for (auto it = request.head.cbegin(); it != request.head.cend(); ++it) head.insert(it.key(), it.value());
  return QString::fromUtf8(QJsonDocument(head).toJson(QJsonDocument::Compact));
}

// Wraps the payload as the data member of an object and answers with status 0, the form shared by
// the successful branches that build their answer here.
TTaxAnswer DataAnswer(TJsonValue data) {
  TJsonValue answer = TJsonValue::Object();
  answer.Set(QStringLiteral("data"), std::move(data));
  return {0, {}, answer.ToJson(), {}};
}

}  // namespace

// No companies still make a successful answer, with an empty qylist. Each call draws a new token
// of 32 hexadecimal digits.
TTaxAnswer TTaxOffice::CompaniesAnswer(const std::vector<TRegisteredCompany>& companies, bool withKzxx) {
  TJsonValue list = TJsonValue::Array();
  for (const TRegisteredCompany& company : companies) {
    TJsonValue entry = TJsonValue::Object();
    entry.Set(QStringLiteral("jcxx"), company.jcxx);
    if (withKzxx) entry.Set(QStringLiteral("kzxx"), company.kzxx);
    list.Append(std::move(entry));
  }
  TJsonValue data = TJsonValue::Object();
  data.Set(QStringLiteral("qylist"), std::move(list));
  data.Set(QStringLiteral("token"), RandomHex(16));
  return DataAnswer(std::move(data));
}

// Builds the assessed information for both the online answer and the media file, so a change here
// alters both.
TJsonValue TTaxOffice::HdxxData(const TRegisteredCompany& company) {
  TJsonValue qyxx = TJsonValue::Object();
  qyxx.Set(QStringLiteral("jcxx"), company.jcxx);
  qyxx.Set(QStringLiteral("kzxx"), company.kzxx);
  TJsonValue gzwj = TJsonValue::Object();
  for (const auto& [name, text] : FRegistry.RuleSets(company.djxh)) {
    TJsonValue set = TJsonValue::Parse(text);
    // The digest covers the stored text exactly as kept, before the md5 member is added. Hashing
    // the finished set instead would include the digest itself and any change made by parsing and
    // writing it again.
    set.Set(QStringLiteral("md5"),
            QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex()));
    gzwj.Set(name, std::move(set));
  }
  TJsonValue data = TJsonValue::Object();
  data.Set(QStringLiteral("qyxx"), std::move(qyxx));
  data.Set(QStringLiteral("gzwj"), std::move(gzwj));
  return data;
}

// Records the request first, then answers according to its business code. Failed checks leave by
// an ETaxOfficeRefusal, while maintenance is reported as an ordinary answer.
TTaxAnswer TTaxOffice::CompanyService(const TTaxRequest& request) {
  // What was asked is kept for the tests, a password or its digest only masked.
  TTaxRequest kept = request;
  // Only the copy is masked. The checks further down must go on reading request, because the copy
  // no longer holds the password or digest they compare.
  TJsonValue keptText;
  QString error;
  if (TJsonValue::TryParse(request.requestText, keptText, error) && keptText.IsObject()) {
    for (const QString& secret : {QStringLiteral("password"), QStringLiteral("mm")})
      if (keptText.Find(secret)) keptText.Set(secret, QStringLiteral("******"));
    kept.requestText = keptText.ToJson();
  }
  if (kept.head.contains(QLatin1String(kHeadPasswordDigest)))
    kept.head.insert(QLatin1String(kHeadPasswordDigest), QStringLiteral("******"));
  // Recording comes before the maintenance test and before the text is required to be JSON, so
  // requests that are then turned away are kept as well.
  FJsonRequests.push_back(kept);
  FRegistry.KeepRequest(kept.businessCode, HeadJson(kept), kept.requestText);
  if (FMaintenance)
    return {kTaxOfficeRefused,
            QStringLiteral("税务局端系统正在升级维护。"),
            QStringLiteral(R"({"errorCode":"19007"})"),
            {}};

  const TJsonValue json = RequestJson(request);
  const QString& code = request.businessCode;
  // Extended information is sent only when hqkzxx is exactly Y. A code nobody has gives an empty
  // list here, not a refusal.
  if (code == QLatin1String(kCodeCompanyDownload))
    return CompaniesAnswer(FRegistry.CompaniesByCode(json.TextAt(QStringLiteral("nsrsbh"))),
                           json.TextAt(QStringLiteral("hqkzxx")) == QLatin1String("Y"));
  if (code == QLatin1String(kCodeTicketDownload)) {
    const std::optional<TRegisteredCompany> company = FRegistry.CompanyByTicket(json.TextAt(QStringLiteral("ticket")));
    if (!company) Refuse(QStringLiteral("票据无效或已过期。"));
    return CompaniesAnswer({*company}, true);
  }
  if (code == QLatin1String(kCodeAccountDownload)) {
    const auto companies =
        FRegistry.UserCompanies(json.TextAt(QStringLiteral("name")), json.TextAt(QStringLiteral("password")));
    // Only a failed login is refused; a valid account without companies passes on an empty list.
    if (!companies) Refuse(QStringLiteral("网税系统用户名或密码错误。"));
    return CompaniesAnswer(*companies, true);
  }
  if (code == QLatin1String(kCodeAssessedInfo)) {
    const QString djxh = json.TextAt(QStringLiteral("djxh"));
    const std::optional<TRegisteredCompany> company = FRegistry.CompanyByDjxh(djxh);
    if (!company) Refuse(QStringLiteral("税务机关没有登记序号为【%1】的企业。").arg(djxh.left(64)));
    // The taxpayer number in the head must be one the company is or was known by, so a request
    // made under an earlier code is still accepted. The person report and the declaration password
    // apply the same test.
    if (!FRegistry.IsCodeOf(djxh, request.head.value(QLatin1String(kHeadNsrsbh)).trimmed()))
      Refuse(QStringLiteral("请求企业与登记序号不符。"));
    return DataAnswer(HdxxData(*company));
  }
  if (code == QLatin1String(kCodeCurrentDjxh)) {
    const QString djxh = json.TextAt(QStringLiteral("djxh"));
    const std::optional<QString> current = FRegistry.CurrentDjxh(djxh);
    if (!current) Refuse(QStringLiteral("登记序号【%1】不存在。").arg(djxh.left(64)));
    // A number that is still current is answered with the text null, and only a merged one with
    // its replacement. If B was merged into A, asking for B returns A, and asking for A returns
    // null.
    return DataAnswer(*current == djxh ? QStringLiteral("null") : *current);
  }
  if (code == QLatin1String(kCodePersonReport)) {
    const QString djxh = json.TextAt(QStringLiteral("djxh"));
    if (!FRegistry.CompanyByDjxh(djxh))
      Refuse(QStringLiteral("税务机关没有登记序号为【%1】的企业。").arg(djxh.left(64)));
    if (!FRegistry.IsCodeOf(djxh, request.head.value(QLatin1String(kHeadNsrsbh)).trimmed()))
      Refuse(QStringLiteral("请求企业与登记序号不符。"));
    // The list must be present and an array before it is handed to FPersons; an empty array passes
    // this check.
    const TJsonValue* persons = json.Find(QStringLiteral("rylist"));
    if (!persons || !persons->IsArray()) Refuse(QStringLiteral("请求报文缺少人员清单rylist。"));
    TJsonValue data = TJsonValue::Object();
    data.Set(QStringLiteral("rylist"), FPersons.Report(djxh, *persons));
    return DataAnswer(std::move(data));
  }
  if (code == QLatin1String(kCodeDeclarePassword)) {
    const QString djxh = json.TextAt(QStringLiteral("djxh"));
    if (!FRegistry.CompanyByDjxh(djxh))
      Refuse(QStringLiteral("税务机关没有登记序号为【%1】的企业。").arg(djxh.left(64)));
    if (!FRegistry.IsCodeOf(djxh, request.head.value(QLatin1String(kHeadNsrsbh)).trimmed()))
      Refuse(QStringLiteral("请求企业与登记序号不符。"));
    // The digest comes from the request head, not from the JSON body. A company with no
    // declaration password set fails here just as a wrong digest does.
    if (!FRegistry.CheckDeclarePassword(djxh, request.head.value(QLatin1String(kHeadPasswordDigest))))
      Refuse(QStringLiteral("申报密码不正确。"));
    TJsonValue data = TJsonValue::Object();
    data.Set(QStringLiteral("token"), RandomHex(16));
    return DataAnswer(std::move(data));
  }
  if (code == QLatin1String(kCodeStaticIdentity) || code == QLatin1String(kCodeAcquireQRCode) ||
      code == QLatin1String(kCodeQueryQRCode))
    return IdentityService(code, json);
  // Reached only by a code that none of the branches above took. The echoed code is cut to 32
  // characters to bound the message.
  Refuse(QStringLiteral("税务机关不受理业务代码【%1】。").arg(code.left(32)));
}

// Like the other methods below, takes FLock before touching the registry, so calls from different
// threads do not interleave.
QString TTaxOffice::IssueTicket(const QString& nsrsbh, int minutes) {
  std::lock_guard guard(FLock);
  return FRegistry.IssueTicket(nsrsbh, minutes);
}

void TTaxOffice::AddOnlineUser(const QString& name, const QString& password, const QStringList& codes) {
  std::lock_guard guard(FLock);
  FRegistry.AddUser(name, password, codes);
}

void TTaxOffice::SetRuleSet(const QString& djxh, const QString& name, const QString& text) {
  std::lock_guard guard(FLock);
  FRegistry.SetRuleSet(djxh, name, text);
}

// The empty kzxx object is needed because the registry refuses an entry without that member. Rule
// sets are not assigned here: a new djxh has none until SetRuleSet is called, and its gzwj is
// empty until then.
void TTaxOffice::AddCompany(const QString& nsrsbh, const QString& djxh, const QString& nsrmc) {
  TJsonValue jcxx = TJsonValue::Object();
  jcxx.Set(QStringLiteral("nsrsbh"), nsrsbh);
  jcxx.Set(QStringLiteral("djxh"), djxh);
  jcxx.Set(QStringLiteral("nsrmc"), nsrmc);
  TJsonValue entry = TJsonValue::Object();
  entry.Set(QStringLiteral("jcxx"), std::move(jcxx));
  entry.Set(QStringLiteral("kzxx"), TJsonValue::Object());
  std::lock_guard guard(FLock);
  FRegistry.AddCompany(entry);
}

// Takes the plain password and reduces it to the MD5 text that the registry expects, the same form
// CompanyService receives in the request head.
void TTaxOffice::SetDeclarePassword(const QString& djxh, const QString& password) {
  std::lock_guard guard(FLock);
  FRegistry.SetDeclarePassword(
      djxh, QString::fromLatin1(QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Md5).toHex()));
}

// Packs the information of the first company by djxh into a ZIP with a single entry. The JSON is
// the bare HdxxData object, without the data wrapper that the online answer has.
QByteArray TTaxOffice::MediaFile(const QString& nsrsbh) {
  std::lock_guard guard(FLock);
  const std::vector<TRegisteredCompany> companies = FRegistry.CompaniesByCode(nsrsbh);
  if (companies.empty()) throw Exception(QStringLiteral("税务机关没有纳税人识别号为【%1】的企业。").arg(nsrsbh));
  return WriteZip({{QLatin1String(kMediaHdxxFile), HdxxData(companies.front()).ToJson().toUtf8()}});
}

QString TTaxOffice::PersonRegistrationNumber(const QString& zzlx, const QString& zzhm) {
  std::lock_guard guard(FLock);
  return FPersons.RegistrationNumber(zzlx, zzhm);
}

// Returns a copy made while the lock is held, so the caller can read it while further requests are
// being recorded.
std::vector<TTaxRequest> TTaxOffice::JsonRequests() {
  std::lock_guard guard(FLock);
  return FJsonRequests;
}
