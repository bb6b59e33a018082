// The tax office's resident report services: the declaration ("6013"), its
// feedback ("6023") and void ("6048"), and the earlier months' cumulative
// values of an agent's persons ("J101") from the declarations it accepted.

#include "TaxOffice.h"

#include "AgentRequest.h"

#include "DeclarationReport.h"
#include "ResidentReport.h"
#include "TaxOfficeError.h"
#include "TaxOfficeProtocol.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>

namespace {

[[noreturn]] void Refuse(const QString& reason) { throw ETaxOfficeRefusal(reason); }

qint64 NowMs() { return QDateTime::currentMSecsSinceEpoch(); }

// The declaration number names files on both sides, so it is held to the
// characters such numbers are made of.
QString RequireResidentWysbh(const TTaxRequest& request) {
  static const QRegularExpression kForm(QStringLiteral("^[A-Za-z0-9_-]{1,128}$"));
  const QString wysbh = request.head.value(QLatin1String(kHeadWYSBH)).trimmed();
  if (!kForm.match(wysbh).hasMatch()) Refuse(QStringLiteral("请求头的唯一识别号WYSBH缺失或格式不正确。"));
  return wysbh;
}

// A header that was not sent passes; one that was sent must agree with what the package itself
// says.
void CheckHead(const TTaxRequest& request, const char* name, const QString& expected) {
  const auto it = request.head.constFind(QLatin1String(name));
  if (it != request.head.cend() && it.value().trimmed() != expected)
    Refuse(QStringLiteral("请求头的%1【%2】与报文内容【%3】不一致。")
               .arg(QLatin1String(name), it.value().left(64), expected));
}

TJsonValue ResultJson(const QString& result, const QString& message) {
  TJsonValue json = TJsonValue::Object();
  json.Set(QStringLiteral("result"), result);
  json.Set(QStringLiteral("message"), message);
  return json;
}

QString Yuan(qint64 cents) { return YuanText(cents); }

}  // namespace

void TTaxOffice::SetResidentProcessingSeconds(int seconds) {
  std::lock_guard guard(FLock);
  // A negative time becomes 0, which makes verdicts available at once. The long long factor keeps
  // the product from overflowing int.
  FResidentProcessingMs = std::max(0, seconds) * 1000LL;
}

// Refusals thrown here leave nothing stored, so the same number can be sent again. Once these
// checks pass, the declaration is stored even if it breaks rules, and the answer merely says that
// it was received; the verdict is fetched through ResidentFeedback.
TTaxAnswer TTaxOffice::ResidentDeclare(const TTaxRequest& request) {
  const QString wysbh = RequireResidentWysbh(request);
  if (request.files.size() != 1)
    Refuse(QStringLiteral("请求应附带一个申报包，实际附带了%1个文件。").arg(request.files.size()));
  CheckHead(request, kHeadBWMC, wysbh + QStringLiteral(".zip"));
  CheckHead(request, kHeadBBLB, QStringLiteral("SB0701"));
  const std::vector<TZipEntry> package = ReadZip(request.files.front().data);
  const TResidentReport report = ReadResidentReport(package);
  if (report.wysbh != wysbh)
    Refuse(QStringLiteral("申报表的唯一识别号【%1】与请求头的【%2】不一致。").arg(report.wysbh.left(128), wysbh));
  CheckHead(request, kHeadSblxDm, QString::number(report.sblx));
  // For the month "202503" the header must read "20250301".
  CheckHead(request, kHeadQSRQ, report.sdyf + QStringLiteral("01"));

  // The lock is held from the lookup of the number to the last save, so two requests with the same
  // number, or for the same month, cannot both pass the checks below. Assess is also called with
  // it held.
  std::lock_guard guard(FLock);
  const std::optional<TResidentDeclaration> earlier = FResidentStore.Declaration(wysbh);
  // A declaration that failed the rules occupies its number too; the next attempt needs a new one.
  if (earlier) Refuse(QStringLiteral("唯一识别号为【%1】的申报已接收，请不要重复发送。").arg(wysbh));
  TResidentDeclaration stored;
  stored.wysbh = wysbh;
  stored.nsrsbh = report.kjywrbm;
  stored.sdyf = report.sdyf;
  stored.sblx = report.sblx;
  stored.receivedMs = NowMs();
  stored.rowMessages = report.messages;
  // A month is declared once; later changes are corrections of an accepted declaration.
  const bool monthAccepted = FResidentStore.AcceptedDeclaration(report.kjywrbm, report.sdyf).has_value();
  if (report.sblx == 0 && monthAccepted)
    stored.rowMessages.prepend(QStringLiteral("该税款所属期已申报，请不要重复申报。"));
  if (report.sblx == 1 && !monthAccepted)
    stored.rowMessages.prepend(QStringLiteral("该税款所属期没有申报成功的申报，不能更正。"));
  // The month's own reasons were put in front of the row messages, so they come first in the
  // failure text. Acceptance means that neither kind is present.
  stored.accepted = stored.rowMessages.isEmpty();
  if (stored.accepted) {
    // An accepted report had its stated totals checked against its rows, so these sums equal the
    // ones in its head.
    qint64 yingkjse = 0, ybtse = 0;
    for (const TResidentRow& row : report.rows) {
      yingkjse += row.yingkjse;
      ybtse += row.ybtse;
    }
    stored.message = QStringLiteral("申报成功。本次申报明细%1条，应扣缴税额%2元，应补（退）税额%3元。")
                         .arg(report.rows.size())
                         .arg(Yuan(yingkjse), Yuan(ybtse));
  } else {
    stored.message = QStringLiteral("申报失败，原因如下：") + stored.rowMessages.join(QStringLiteral("；"));
  }
  // A correction accepted replaces the month: the declaration it corrects no longer counts.
  FResidentStore.SaveDeclaration(stored, report.rows, report.bytes);
  std::vector<TZipEntry> schedules;
  // The main report was saved above as received bytes, so only the other entries are stored as
  // schedules. This happens for failed declarations too.
  for (const TZipEntry& file : package)
    if (file.name != QLatin1String(kResidentReportFile)) schedules.push_back(file);
  FResidentStore.SaveSchedules(wysbh, schedules);
  if (stored.accepted) {
    // The resident report gives no rate of its rows.
    std::vector<TAssessedRow> rows;
    for (const TResidentRow& row : report.rows) rows.push_back({row.sdxm, QString(), row.ybtse});
    // The period runs over the whole month: "202502" gives 2025-02-01, and one month on less one
    // day gives 2025-02-28, so month lengths and leap years need no table.
    const QDate first = QDate::fromString(report.sdyf + QStringLiteral("01"), QStringLiteral("yyyyMMdd"));
    Assess(wysbh, stored.nsrsbh, first.toString(Qt::ISODate), first.addMonths(1).addDays(-1).toString(Qt::ISODate),
           rows);
  }
  TJsonValue answer = TJsonValue::Object();
  answer.Set(QStringLiteral("jywysbh"), wysbh);
  answer.Set(QStringLiteral("slzt"), QStringLiteral("已接收"));
  return {0, {}, answer.ToJson(), {}};
}

// Changes nothing in the stores by its own steps: the verdict was fixed when the declaration
// arrived, and the processing time merely holds it back. The answer has a "declaration" part, to
// which "kkfkbody" and "void" are added when they apply.
TTaxAnswer TTaxOffice::ResidentFeedback(const TTaxRequest& request) {
  const QString wysbh = RequireResidentWysbh(request);
  std::lock_guard guard(FLock);
  const std::optional<TResidentDeclaration> declaration = FResidentStore.Declaration(wysbh);
  const qint64 now = NowMs();
  TJsonValue answer = TJsonValue::Object();
  answer.Set(QStringLiteral("jywysbh"), wysbh);
  // A package that never arrived is told apart from a refusal, so that the
  // client may send it again.
  if (!declaration) {
    answer.Set(
        QStringLiteral("declaration"),
        ResultJson(QStringLiteral("unknown"), QStringLiteral("税务机关没有唯一识别号为【%1】的申报。").arg(wysbh)));
  } else if (now - declaration->receivedMs < FResidentProcessingMs) {
    // With 30 seconds set, a declaration received 12 seconds ago gives 12000 < 30000 and is still
    // processing; from exactly 30000 ms on the verdict is shown.
    answer.Set(QStringLiteral("declaration"), ResultJson(QStringLiteral("processing"), QStringLiteral("申报处理中。")));
  } else {
    TJsonValue result = ResultJson(declaration->accepted ? QStringLiteral("accepted") : QStringLiteral("refused"),
                                   declaration->message);
    TJsonValue rows = TJsonValue::Array();
    for (const QString& line : declaration->rowMessages) rows.Append(line);
    result.Set(QStringLiteral("rows"), std::move(rows));
    answer.Set(QStringLiteral("declaration"), std::move(result));
    // The payment is looked up for accepted declarations alone, and the part is left out when
    // there is none.
    if (const std::optional<TPaymentResult> payment = declaration->accepted ? PaymentOf(wysbh) : std::nullopt) {
      TJsonValue paid = TJsonValue::Object();
      paid.Set(QStringLiteral("jywysbh"), wysbh);
      paid.Set(QStringLiteral("sfcg"), QString::number(payment->sfcg));
      paid.Set(QStringLiteral("fkxx"), payment->fkxx);
      paid.Set(QStringLiteral("ykkhj"), PaymentYuan(payment->ykkhj));
      paid.Set(QStringLiteral("ykje"), PaymentYuan(payment->ykje));
      answer.Set(QStringLiteral("kkfkbody"), std::move(paid));
    }
  }
  const QString zfpch = request.head.value(QLatin1String(kHeadZFPCH)).trimmed();
  // The void part is added only for a known declaration and a batch number other than empty or
  // "N". It has its own waiting time, counted from the arrival of the void request, so it can be
  // processing while the declaration is long decided.
  if (declaration && !zfpch.isEmpty() && zfpch != QLatin1String("N")) {
    const std::optional<TResidentVoid> voided = FResidentStore.Void(wysbh, zfpch);
    if (!voided)
      answer.Set(QStringLiteral("void"),
                 ResultJson(QStringLiteral("unknown"), QStringLiteral("税务机关没有该作废请求。")));
    else if (now - voided->receivedMs < FResidentProcessingMs)
      answer.Set(QStringLiteral("void"), ResultJson(QStringLiteral("processing"), QStringLiteral("作废处理中。")));
    else
      answer.Set(
          QStringLiteral("void"),
          ResultJson(voided->accepted ? QStringLiteral("accepted") : QStringLiteral("refused"), voided->message));
  }
  return {0, {}, answer.ToJson(), {}};
}

// A void that passes the checks is stored as successful at once, yet the answer does not say so;
// the client learns it from ResidentFeedback with the same batch number after the processing time.
TTaxAnswer TTaxOffice::ResidentVoid(const TTaxRequest& request) {
  const QString wysbh = RequireResidentWysbh(request);
  static const QRegularExpression kBatch(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
  const QString zfpch = request.head.value(QLatin1String(kHeadZFPCH)).trimmed();
  if (!kBatch.match(zfpch).hasMatch()) Refuse(QStringLiteral("请求头的作废批次号ZFPCH缺失或格式不正确。"));
  std::lock_guard guard(FLock);
  const std::optional<TResidentDeclaration> declaration = FResidentStore.Declaration(wysbh);
  if (!declaration) Refuse(QStringLiteral("税务机关没有唯一识别号为【%1】的申报。").arg(wysbh));
  // A declaration already marked as voided is refused again, even under the same batch number.
  if (!declaration->accepted || declaration->voided)
    Refuse(QStringLiteral("唯一识别号为【%1】的申报未申报成功或已作废，不能作废。").arg(wysbh));
  FResidentStore.SaveVoid({wysbh, zfpch, NowMs(), true, QStringLiteral("作废成功。")});
  TJsonValue answer = TJsonValue::Object();
  answer.Set(QStringLiteral("jywysbh"), wysbh);
  answer.Set(QStringLiteral("zfpch"), zfpch);
  return {0, {}, answer.ToJson(), {}};
}

// Returned by value from under the lock, so the caller holds nothing that a later request could
// change.
QByteArray TTaxOffice::ResidentReport(const QString& wysbh) {
  std::lock_guard guard(FLock);
  return FResidentStore.Report(wysbh);
}

std::vector<TZipEntry> TTaxOffice::ResidentSchedules(const QString& wysbh) {
  std::lock_guard guard(FLock);
  return FResidentStore.Schedules(wysbh);
}

// --- J101

namespace {

// One person's running sums in cents, with the different months they come from.
struct TCumulative {
  QString zzlx, zzhm, xm;
  qint64 sre = 0, mssd = 0, zxkc = 0, qtkc = 0, zykcdjze = 0, ykjse = 0;
  QStringList months;
};

// Rows of other income items are skipped in both years below.
const QString kWageItem = QStringLiteral("0101");

}  // namespace

// Goes through the agent's rows twice: this year's months build the persons and their sums, and
// the previous year's tell whether each of them gets the qnbz mark. A person with rows in the
// previous year alone does not appear in the answer.
TTaxAnswer TTaxOffice::PreviousMonths(const TTaxRequest& request) {
  const TJsonValue json = RequestObject(request);
  const QString month = json.TextAt(QStringLiteral("sdyf"));
  if (!QRegularExpression(QStringLiteral("^\\d{4}(0[1-9]|1[0-2])$")).match(month).hasMatch())
    Refuse(QStringLiteral("所得月份【%1】不正确。").arg(month.left(16)));
  const QString agent = RequestingAgent(request);
  const QString year = month.left(4);
  const QString previousYear = QString::number(year.toInt() - 1);

  // This year's months before the month, per person.
  QHash<QString, TCumulative> persons;
  // QHash has no stable order, so this list keeps the persons as they first turned up and fixes
  // the order of the answer.
  QStringList order;
  // The bar keeps the two parts apart; without it, type "20" with number "1123" and type "201"
  // with number "123" would share a key.
  const auto key = [](const TResidentRow& row) { return row.zzlx + QLatin1Char('|') + row.zzhm; };
  std::lock_guard guard(FLock);
  for (const auto& [sdyf, row] : FResidentStore.CountingRows(agent, year + QStringLiteral("01"), month)) {
    // Months are texts of six digits, so comparing them as text follows the calendar. The month
    // asked for is itself left out, and asking for January therefore gives an empty list.
    if (sdyf >= month || row.sdxm != kWageItem) continue;
    const QString k = key(row);
    if (!persons.contains(k)) order << k;
    // Creates an empty entry at the first row of a person. The reference is used within this pass
    // alone, as a later insertion may move the entries.
    TCumulative& c = persons[k];
    c.zzlx = row.zzlx;
    c.zzhm = row.zzhm;
    // If the name differs between rows, the last row read decides.
    c.xm = row.xm;
    c.sre += row.sre;
    c.mssd += row.mssd;
    c.zxkc += row.zxkc;
    c.qtkc += row.qtkc;
    c.zykcdjze += row.zykcdjze;
    // What each month withheld is what it had to pay after the months before it.
    c.ykjse += row.ybtse;
    // A month with several rows of one person counts once, though all their amounts are added.
    if (!c.months.contains(sdyf)) c.months << sdyf;
  }
  // The previous year: wages in all twelve months, 60,000 at most in all.
  QHash<QString, std::pair<QStringList, qint64>> lastYear;
  for (const auto& [sdyf, row] :
       FResidentStore.CountingRows(agent, previousYear + QStringLiteral("01"), previousYear + QStringLiteral("12"))) {
    if (row.sdxm != kWageItem) continue;
    // The names bind to the entry in the hash, so the changes below are kept there.
    auto& [months, total] = lastYear[key(row)];
    if (!months.contains(sdyf)) months << sdyf;
    total += row.sre;
  }
  TJsonValue list = TJsonValue::Array();
  for (const QString& k : order) {
    const TCumulative& c = persons[k];
    // A person without rows last year gets an empty list and 0 here; the month count of 0 then
    // keeps the mark off.
    const auto last = lastYear.value(k);
    TJsonValue entry = TJsonValue::Object();
    entry.Set(QStringLiteral("zzlx"), c.zzlx);
    entry.Set(QStringLiteral("zzhm"), c.zzhm);
    entry.Set(QStringLiteral("xm"), c.xm);
    entry.Set(QStringLiteral("ljsre"), Yuan(c.sre));
    entry.Set(QStringLiteral("ljmssd"), Yuan(c.mssd));
    entry.Set(QStringLiteral("ljzxkc"), Yuan(c.zxkc));
    entry.Set(QStringLiteral("ljqtkc"), Yuan(c.qtkc));
    entry.Set(QStringLiteral("ljzykcdjze"), Yuan(c.zykcdjze));
    entry.Set(QStringLiteral("ljykjse"), Yuan(c.ykjse));
    entry.Set(QStringLiteral("ljys"), static_cast<int32_t>(c.months.size()));
    // The limit is in cents: twelve months of 5,000.00 make exactly 6000000 and give 1, while one
    // cent more, or only eleven months, gives 0.
    entry.Set(QStringLiteral("qnbz"), last.first.size() == 12 && last.second <= 6000000 ? 1 : 0);
    list.Append(std::move(entry));
  }
  TJsonValue data = TJsonValue::Object();
  data.Set(QStringLiteral("ljsj"), std::move(list));
  TJsonValue answer = TJsonValue::Object();
  answer.Set(QStringLiteral("data"), std::move(data));
  return {0, {}, answer.ToJson(), {}};
}
