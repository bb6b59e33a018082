/*
 * Answers the requests clients send to the tax office, choosing a handler by business code. A
 * handler checks the request head against the attached files, then works on the stores and returns
 * a TTaxAnswer. Declaring and voiding only acknowledge receipt: the outcome is stored, and a later
 * feedback request fetches it as a package. Requests that cannot be processed are refused by
 * exception, which Handle turns into an answer code. FLock guards the stores and the list of
 * injected failures, so code that already holds it goes to FStore directly and not through the
 * locking accessors.
 */
#include "TaxOffice.h"

#include "DeclarationReport.h"
#include "Envelope.h"
#include "FeedbackPackage.h"
#include "TaxOfficeError.h"
#include "TaxOfficeProtocol.h"
#include "XmlReading.h"

#include <QDateTime>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSettings>

namespace {

// Ends the request from any depth; Handle catches the exception and answers kTaxOfficeRefused with
// the reason. Being noreturn, it lets callers use a checked optional right after the test without
// an else.
[[noreturn]] void Refuse(const QString& reason) { throw ETaxOfficeRefusal(reason); }

// Local time with milliseconds and no zone offset, in the form 2024-03-15T09:30:00.123.
QString Now() { return QDateTime::currentDateTime().toString(Qt::ISODateWithMs); }

QString Json(const QJsonObject& object) {
  return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// The declaration number also names the feedback package, so it is held to
// the characters such numbers are made of.
QString RequireWysbh(const TTaxRequest& request) {
  // Allows no dot, slash or space inside the number, as it becomes part of a file name. Blanks
  // around it are dropped first: " AB-12 " is taken as "AB-12", while "AB/12" is refused.
  static const QRegularExpression kForm(QStringLiteral("^[A-Za-z0-9_-]{1,128}$"));
  const QString wysbh = request.head.value(QLatin1String(kHeadWYSBH)).trimmed();
  if (wysbh.isEmpty()) Refuse(QStringLiteral("请求头缺少唯一识别号WYSBH。"));
  if (!kForm.match(wysbh).hasMatch())
    Refuse(QStringLiteral("请求头的唯一识别号WYSBH【%1】格式不正确。").arg(wysbh.left(128)));
  return wysbh;
}

QString RequireZfpch(const TTaxRequest& request) {
  // Printable ASCII without the space, 1 to 64 characters. An absent value arrives as an empty
  // string and fails the same pattern, so it needs no test of its own.
  static const QRegularExpression kForm(QStringLiteral("^[\\x21-\\x7E]{1,64}$"));
  const QString zfpch = request.head.value(QLatin1String(kHeadZFPCH)).trimmed();
  if (!kForm.match(zfpch).hasMatch()) Refuse(QStringLiteral("请求头的作废批次号ZFPCH缺失或格式不正确。"));
  return zfpch;
}

// The one file a request carries.
const TZipEntry& RequireOneFile(const TTaxRequest& request, const QString& what) {
  // The result refers into request.files, so it is valid only as long as the request is.
  if (request.files.size() != 1)
    Refuse(QStringLiteral("请求应附带一个%1，实际附带了%2个文件。").arg(what).arg(request.files.size()));
  return request.files.front();
}

// A head value that, when given, must agree with what the files say.
void CheckHeadValue(const TTaxRequest& request, const char* name, const QString& expected) {
  // A missing head value passes, but one that is present and blank counts as given and is compared
  // like any other.
  const auto it = request.head.constFind(QLatin1String(name));
  if (it != request.head.cend() && it.value().trimmed() != expected)
    Refuse(QStringLiteral("请求头的%1【%2】与报文内容【%3】不一致。").arg(QLatin1String(name), it.value(), expected));
}

// The database file in the data folder, which is created when missing.
QString DatabasePath(const QString& dataFolder) {
  // mkpath also succeeds when the folder exists, so the constructor can call this once per store,
  // whichever member is initialized first.
  if (!QDir().mkpath(dataFolder)) throw Exception(QStringLiteral("无法创建税务机关数据文件夹%1。").arg(dataFolder));
  return QDir(dataFolder).filePath(QStringLiteral("taxoffice.db"));
}

// Takes a copy because remove works in place: "2024-03-01" becomes "20240301".
QString Compact(QString date) { return date.remove(QLatin1Char('-')); }

void CheckDeclarationHead(const TTaxRequest& request, const QString& wysbh, const TEnvelope& envelope,
                          const TDeclarationRequest& declaration) {
  // The number comes in up to three places: the request message, the head and the envelope's
  // expand values. The first two must be there and agree.
  if (declaration.jywysbh != wysbh)
    Refuse(QStringLiteral("申报请求报文的唯一识别号【%1】与请求头的【%2】不一致。").arg(declaration.jywysbh, wysbh));
  // The envelope may leave the number out, but one it does give has to match.
  const auto expand = envelope.expand.constFind(QStringLiteral("jywysbh"));
  if (expand != envelope.expand.cend() && expand.value() != wysbh)
    Refuse(QStringLiteral("信封文件的唯一识别号【%1】与请求头的【%2】不一致。").arg(expand.value(), wysbh));
  CheckHeadValue(request, kHeadBWMC, wysbh + QStringLiteral(".zip"));
  CheckHeadValue(request, kHeadBBLB, QStringLiteral("SB0703"));
  CheckHeadValue(request, kHeadSblxDm, QString::number(declaration.sblx));
  // The head writes dates without dashes, the declaration with them, hence Compact on the expected
  // side.
  CheckHeadValue(request, kHeadQSRQ, Compact(declaration.sssqq));
  CheckHeadValue(request, kHeadZZRQ, Compact(declaration.sssqz));
}

// The feedback request ("Request_6022_....xml", GBK) must be about the declaration asked for.
void CheckFeedbackRequest(const TTaxRequest& request, const TStoredDeclaration& declaration) {
  // The file is optional; without it the number in the head alone selects the declaration.
  if (request.files.empty()) return;
  const TZipEntry& file = RequireOneFile(request, QStringLiteral("反馈请求文件"));
  const TXmlDocument document = LoadUntrustedXml(file.data, QStringLiteral("反馈请求文件"));
  const TXmlNode root = RequireRoot(document, QStringLiteral("DZSBB"), {}, QStringLiteral("反馈请求文件"));
  const TXmlNode btxx =
      root.ChildNode(QStringLiteral("QQIDFK"), Qt::CaseSensitive).ChildNode(QStringLiteral("BTXX"), Qt::CaseSensitive);
  if (btxx.IsNull()) Refuse(QStringLiteral("反馈请求文件缺少节点BTXX。"));
  // The period's first day gives the month: "2024-03-01" becomes "20240301" and then "202403". The
  // attribute is compared only when present.
  const QString month = Compact(declaration.ssqq).left(6);
  if (btxx.HasAttribute(QStringLiteral("FFYF")) && btxx.Attribute(QStringLiteral("FFYF")) != month)
    Refuse(QStringLiteral("反馈请求的所得月份【%1】与申报的【%2】不一致。")
               .arg(btxx.Attribute(QStringLiteral("FFYF")), month));
  // Compared only when both sides name an agent, as a stored declaration may have none.
  const QString agent = btxx.Attribute(QStringLiteral("KJYWRBM"));
  if (!agent.isEmpty() && !declaration.nsrsbh.isEmpty() && agent != declaration.nsrsbh)
    Refuse(QStringLiteral("反馈请求的扣缴义务人【%1】与申报的【%2】不一致。").arg(agent, declaration.nsrsbh));
}

}  // namespace

// All the stores are given the same database file, so their table names must not collide: CREATE
// TABLE IF NOT EXISTS would silently keep the table that came first.
TTaxOffice::TTaxOffice(const QString& dataFolder)
    : FStore(DatabasePath(dataFolder)),
      FResidentStore(DatabasePath(dataFolder)),
      FPayments(DatabasePath(dataFolder)),
      FRegistry(DatabasePath(dataFolder)),
      FPersons(DatabasePath(dataFolder)),
      FDynamicPasswords(DatabasePath(dataFolder)) {
  // A missing file or key leaves the delay at 3, and a value that is not a number becomes 0
  // through toInt.
  const QSettings settings(QDir(dataFolder).filePath(QStringLiteral("taxoffice.ini")), QSettings::IniFormat);
  SetBankAnswerDelay(settings.value(QStringLiteral("Bank/AnswerDelay"), 3).toInt());
}

TTaxAnswer TTaxOffice::Handle(const TTaxRequest& request) {
  {
    // The block releases the lock before the dispatch, since the handlers take FLock themselves.
    // An injected failure answers before any handler runs, so the request leaves no trace in the
    // stores.
    std::lock_guard guard(FLock);
    if (std::optional<TTaxAnswer> failure = InjectedFailure(request.businessCode)) return *failure;
  }
  // The declaration handlers read what they were sent outside the lock, so
  // that a large envelope keeps no other request waiting, and take it around
  // the store; the company services are small and run whole under it.
  try {
    if (request.businessCode == QLatin1String(kCodeDeclare)) return Declare(request);
    if (request.businessCode == QLatin1String(kCodeFeedback)) return Feedback(request);
    if (request.businessCode == QLatin1String(kCodeVoid)) return Void(request);
    if (request.businessCode == QLatin1String(kCodeResidentDeclare)) return ResidentDeclare(request);
    if (request.businessCode == QLatin1String(kCodeResidentFeedback)) return ResidentFeedback(request);
    if (request.businessCode == QLatin1String(kCodeResidentVoid)) return ResidentVoid(request);
    if (request.businessCode == QLatin1String(kCodePreviousMonths)) return PreviousMonths(request);
    if (request.businessCode == QLatin1String(kCodeDeductions)) return Deductions(request);
    if (request.businessCode == QLatin1String(kCodeInsurance)) return InsuranceRecords(request);
    if (request.businessCode == QLatin1String(kCodeAgreements)) return AgreementsOf(request);
    if (request.businessCode == QLatin1String(kCodeOwedTax)) return OwedTax(request);
    if (request.businessCode == QLatin1String(kCodePayTax)) return PayTax(request);
    if (request.businessCode == QLatin1String(kCodePayTaxAsync) ||
        request.businessCode == QLatin1String(kCodePayTaxSigned))
      return PayTaxAsync(request);
    if (request.businessCode == QLatin1String(kCodePaymentResult)) return PaymentResult(request);
    // Here and in the next two branches the lock is held for the whole call, so these handlers
    // must not use accessors such as Declaration, which lock again.
    if (request.businessCode == QLatin1String(kCodeChangeDeclarePassword)) {
      std::lock_guard guard(FLock);
      return ChangeDeclarePassword(request);
    }
    if (IsDynamicPasswordCode(request.businessCode)) {
      std::lock_guard guard(FLock);
      return DynamicPasswordService(request);
    }
    // The prefix test stays behind the exact comparisons; placed earlier it would take over any
    // code starting with J that has a branch of its own.
    if (request.businessCode.startsWith(QLatin1Char('J'))) {
      std::lock_guard guard(FLock);
      return CompanyService(request);
    }
    // Thrown inside the try, so an unknown code ends in the refusal handler just below. Only 32
    // characters of it are echoed.
    Refuse(QStringLiteral("税务机关不受理业务代码【%1】。").arg(request.businessCode.left(32)));
  } catch (const ETaxOfficeRefusal& refusal) {
    // Must stand before the catch-all, which would otherwise report refusals as internal error
    // 9999.
    return {kTaxOfficeRefused, refusal.Message(), {}, {}};
  } catch (...) {
    return {9999, QStringLiteral("税务机关服务器内部错误：%1").arg(ExceptionMessage(std::current_exception())), {}, {}};
  }
}

// Tells two kinds of failure apart. A request that contradicts itself or cannot be read is refused
// by exception and nothing is stored. Faults in the declared content gather in report.messages;
// such a declaration is stored as refused and still answered with code 0.
TTaxAnswer TTaxOffice::Declare(const TTaxRequest& request) {
  const QString wysbh = RequireWysbh(request);
  const TZipEntry& envelopeFile = RequireOneFile(request, QStringLiteral("信封文件"));
  const TEnvelope envelope = ParseEnvelope(envelopeFile.data);
  const TDeclarationRequest declaration = ParseDeclarationRequest(envelope);
  CheckDeclarationHead(request, wysbh, envelope, declaration);
  const std::vector<TZipEntry> files = ReadZip(declaration.package);
  const QString agent = envelope.expand.value(QStringLiteral("nsrsbh"));
  TDeclarationReport report = ReadDeclarationReport(files, declaration, agent);

  // Held to the end, so that the look at the period and the save are one step. Otherwise two first
  // declarations of a period could each find it free and both be accepted.
  std::lock_guard guard(FLock);
  const std::optional<TStoredDeclaration> earlier = FStore.Declaration(wysbh);
  // A voided number stays used up; an earlier declaration that is not voided does not stop the
  // request here.
  if (earlier && earlier->voided) Refuse(QStringLiteral("唯一识别号为【%1】的申报已作废，请重新申报。").arg(wysbh));

  TStoredDeclaration stored;
  stored.wysbh = wysbh;
  // The envelope's agent goes before the report's, which only fills a gap; djxh below follows the
  // same rule with the request's value first.
  stored.nsrsbh = agent.isEmpty() ? report.nsrsbh : agent;
  stored.kjywrmc = report.kjywrmc;
  stored.djxh = declaration.djxh.isEmpty() ? report.djxh : declaration.djxh;
  stored.ssqq = declaration.sssqq;
  stored.ssqz = declaration.sssqz;
  stored.sblx = declaration.sblx;
  stored.received = Now();
  stored.rowCount = report.rowCount;
  stored.ynse = report.ynse;
  stored.ykjse = report.ykjse;
  stored.ybtse = report.ybtse;

  // A period is declared once; later changes are corrections of an accepted declaration.
  const bool periodAccepted = FStore.AcceptedDeclaration(stored.nsrsbh, stored.ssqq, wysbh).has_value();
  // An sblx of 0 needs a period without an accepted declaration and 1 needs a period with one;
  // other values pass both tests. The message goes in front of those found in the report.
  if (declaration.sblx == 0 && periodAccepted)
    report.messages.prepend(QStringLiteral("36661014：该税款所属期已申报，请不要重复申报。"));
  if (declaration.sblx == 1 && !periodAccepted)
    report.messages.prepend(QStringLiteral("该税款所属期没有申报成功的申报，不能更正。"));

  if (report.messages.isEmpty()) {
    // Any difference other than zero gives kResultAccepted, a negative one included, and only that
    // result leads to an assessment below.
    stored.sfcg = report.ybtse == 0 ? kResultAcceptedNothingToPay : kResultAccepted;
    stored.fkxx = QStringLiteral("申报成功。本次申报明细%1条，应纳税额%2元，已扣缴税额%3元，应补（退）税额%4元。")
                      .arg(report.rowCount)
                      .arg(YuanText(report.ynse), YuanText(report.ykjse), YuanText(report.ybtse));
  } else {
    stored.sfcg = kResultRefused;
    stored.fkxx = QStringLiteral("申报失败，原因如下：\r\n") + report.messages.join(QStringLiteral("\r\n"));
  }

  // The envelope is kept as received together with the files unpacked from it, for refused
  // declarations too.
  std::vector<TStoredFile> kept{{envelopeFile.name, envelopeFile.data}};
  for (const TZipEntry& file : files) kept.push_back({file.name, file.data});
  FStore.SaveDeclaration(stored, kept);
  if (stored.sfcg == kResultAccepted) {
    std::vector<TAssessedRow> rows;
    for (const TDeclarationReport::TLine& line : report.lines) rows.push_back({line.sdxm, line.rate, line.ybtse});
    // Runs under the lock taken above, after the declaration has been saved.
    Assess(wysbh, stored.nsrsbh, stored.ssqq, stored.ssqz, rows);
  }
  // Confirms receipt only: the text is the same for accepted and refused declarations.
  return {0, {}, Json({{QStringLiteral("jywysbh"), wysbh}, {QStringLiteral("slzt"), QStringLiteral("已接收")}}), {}};
}

TTaxAnswer TTaxOffice::Feedback(const TTaxRequest& request) {
  const QString wysbh = RequireWysbh(request);
  // Declaration locks just for the lookup and hands back a copy, so the packages below are built
  // without holding up other requests.
  const std::optional<TStoredDeclaration> declaration = Declaration(wysbh);
  if (!declaration) Refuse(QStringLiteral("税务机关没有唯一识别号为【%1】的申报。").arg(wysbh));
  CheckFeedbackRequest(request, *declaration);

  TTaxAnswer answer;
  answer.files.push_back(FeedbackHeadFile(wysbh, QLatin1String(kCodeFeedback)));
  const QString zfpch = request.head.value(QLatin1String(kHeadZFPCH)).trimmed();
  // A blank number or "N" asks about the declaration itself. So does a number with no stored void,
  // because the lookup then gives nothing and the later branches decide.
  const std::optional<TStoredVoid> voidRequest =
      zfpch.isEmpty() || zfpch == QLatin1String("N") ? std::nullopt : VoidRequest(wysbh, zfpch);
  // The order sets the priority: the void that was asked about, then the fact that the declaration
  // is voided, then its original result. A refused void is therefore reported as such even if
  // another one has succeeded.
  if (voidRequest)
    answer.files.push_back(VoidResultPackage({wysbh, voidRequest->zfpch, voidRequest->sfcg, voidRequest->fkxx}));
  else if (declaration->voided)
    answer.files.push_back(DeclarationResultPackage({wysbh, kResultVoided, QStringLiteral("该申报已作废。")}));
  else {
    std::optional<TPaymentResult> payment;
    // Only this result has something to pay; for the others the package gets no payment.
    if (declaration->sfcg == kResultAccepted) {
      std::lock_guard guard(FLock);
      payment = PaymentOf(wysbh);
    }
    answer.files.push_back(DeclarationResultPackage({wysbh, declaration->sfcg, declaration->fkxx}, payment));
  }
  answer.response = Json({{QStringLiteral("jywysbh"), wysbh}});
  return answer;
}

TTaxAnswer TTaxOffice::Void(const TTaxRequest& request) {
  const QString wysbh = RequireWysbh(request);
  const QString zfpch = RequireZfpch(request);
  const TEnvelope envelope = ParseEnvelope(RequireOneFile(request, QStringLiteral("信封文件")).data);
  const TVoidRequest voidRequest = ParseVoidRequest(envelope);
  if (voidRequest.jywysbh != wysbh)
    Refuse(QStringLiteral("作废请求报文的唯一识别号【%1】与请求头的【%2】不一致。").arg(voidRequest.jywysbh, wysbh));
  // Covers both check and save, so that of two simultaneous voids of one declaration the second
  // sees the first.
  std::lock_guard guard(FLock);
  const std::optional<TStoredDeclaration> declaration = FStore.Declaration(wysbh);
  if (!declaration) Refuse(QStringLiteral("税务机关没有唯一识别号为【%1】的申报。").arg(wysbh));

  // Starts out refused, and only the last branch grants the void. A refused one is also stored and
  // answered with code 0, so its reason reaches the client through Feedback.
  TStoredVoid stored{wysbh, zfpch, Now(), kVoidRefused, {}};
  if (declaration->voided)
    stored.fkxx = QStringLiteral("该申报已作废，不能重复作废。");
  else if (declaration->sfcg == kResultRefused)
    stored.fkxx = QStringLiteral("申报未成功，不需要作废。");
  else {
    stored.sfcg = kVoidSucceeded;
    stored.fkxx = QStringLiteral("作废成功。");
  }
  FStore.SaveVoid(stored);
  return {0, {}, Json({{QStringLiteral("jywysbh"), wysbh}, {QStringLiteral("zfpch"), zfpch}}), {}};
}

// The caller must hold FLock. Entries are tried in the order they were added and the first match
// answers; an entry without a business code matches every request.
std::optional<TTaxAnswer> TTaxOffice::InjectedFailure(const QString& businessCode) {
  for (auto it = FFailures.begin(); it != FFailures.end(); ++it) {
    if (!it->businessCode.isEmpty() && it->businessCode != businessCode) continue;
    TTaxAnswer answer{it->code, it->message, {}, {}};
    if (answer.message.isEmpty()) answer.message = QStringLiteral("税务机关服务器模拟故障，失败代码%1。").arg(it->code);
    // With times at 2, the first match leaves 1, the second leaves 0 and removes the entry, and
    // the third request goes through. Erasing invalidates the iterator, which is harmless only
    // because the answer is already built and the loop is left at once.
    if (--it->times <= 0) FFailures.erase(it);
    return answer;
  }
  return std::nullopt;
}

void TTaxOffice::InjectFailure(const QString& businessCode, int code, const QString& message, int times) {
  std::lock_guard guard(FLock);
  // Zero or less is dropped here, since InjectedFailure counts down only after answering and would
  // let such an entry fail one request.
  if (times > 0) FFailures.push_back({businessCode, code, message, times});
}

void TTaxOffice::ClearFailures() {
  std::lock_guard guard(FLock);
  FFailures.clear();
}

// Locks for itself, as do the accessors below, so it is for callers that do not hold FLock;
// Declare and Void ask FStore instead.
std::optional<TStoredDeclaration> TTaxOffice::Declaration(const QString& wysbh) {
  std::lock_guard guard(FLock);
  return FStore.Declaration(wysbh);
}

QStringList TTaxOffice::DeclarationFiles(const QString& wysbh) {
  std::lock_guard guard(FLock);
  return FStore.FileNames(wysbh);
}

QByteArray TTaxOffice::DeclarationFile(const QString& wysbh, const QString& name) {
  std::lock_guard guard(FLock);
  return FStore.File(wysbh, name);
}

// Gives nothing when this declaration has no void request with that zfpch, which Feedback relies
// on to fall back to the declaration's own result.
std::optional<TStoredVoid> TTaxOffice::VoidRequest(const QString& wysbh, const QString& zfpch) {
  std::lock_guard guard(FLock);
  return FStore.Void(wysbh, zfpch);
}
