// The tax office's deduction of owed tax under a tripartite agreement
// ("6044"): the request's vouchers deducted line by line from the balance of
// the agreement's account, each deduction with an e-ticket number; a line
// paid before is answered with its earlier deduction, never deducted twice.

#include "AgentRequest.h"
#include "FeedbackPackage.h"
#include "TaxOffice.h"
#include "XmlReading.h"

#include "Platform/XmlDocument.h"

#include <QDateTime>
#include <QStringList>

namespace {

const char* const kRequestFile = "kkqq.xml";

QString Yuan(qint64 cents) {
  return QStringLiteral("%1%2.%3")
      .arg(cents < 0 ? QStringLiteral("-") : QString())
      .arg(std::llabs(cents) / 100)
      .arg(std::llabs(cents) % 100, 2, 10, QLatin1Char('0'));
}

QString ChildText(const TXmlNode& node, const char* name) {
  const TXmlNode child = node.ChildNode(QLatin1String(name), Qt::CaseSensitive);
  return child.IsNull() ? QString() : child.Text();
}

// A rate written as a fraction, as the percentage the answer gives.
QString Percent(const QString& fraction) {
  bool ok = false;
  const double value = fraction.toDouble(&ok);
  return ok ? QString::number(value * 100.0, 'f', 2) : QString();
}

}  // namespace

TTaxAnswer TTaxOffice::PayTax(const TTaxRequest& request) {
  std::lock_guard guard(FLock);
  FPaymentRequests.push_back(request);
  const QString agent = RequestingAgent(request);
  const std::vector<TRegisteredCompany> companies = FRegistry.CompaniesByCode(agent);
  if (companies.empty()) throw ETaxOfficeRefusal(QStringLiteral("纳税人【%1】不存在。").arg(agent.left(64)));
  const QString djxh = companies.front().djxh;
  if (request.files.size() != 1)
    throw ETaxOfficeRefusal(QStringLiteral("请求应附带一个扣款请求包，实际附带了%1个文件。").arg(request.files.size()));
  QByteArray kkqq;
  for (const TZipEntry& entry : ReadZip(request.files.front().data))
    if (entry.name == QLatin1String(kRequestFile)) kkqq = entry.data;
  if (kkqq.isEmpty()) throw ETaxOfficeRefusal(QStringLiteral("扣款请求包中缺少%1。").arg(QLatin1String(kRequestFile)));
  const TXmlDocument document = LoadUntrustedXml(kkqq, QLatin1String(kRequestFile));
  const TXmlNode root = RequireRoot(document, QStringLiteral("kkqq"), {}, QLatin1String(kRequestFile));
  const QString sfxyh = ChildText(root, "sfxyh");

  // The agreement must be the company's and valid, every voucher the company's.
  bool valid = false;
  for (const TJsonValue& agreement : FPayments.Agreements(djxh))
    valid = valid || (agreement.TextAt(QStringLiteral("sfxyh")) == sfxyh &&
                      agreement.TextAt(QStringLiteral("sfxyztDm")) == QLatin1String("02"));
  if (!valid) throw ETaxOfficeRefusal(QStringLiteral("三方协议[%1]不存在或无效。").arg(sfxyh.left(64)));
  QStringList vouchers;
  const TXmlNode grid = root.ChildNode(QStringLiteral("yzpzxhGrid"), Qt::CaseSensitive);
  for (int i = 0; !grid.IsNull() && i < grid.ChildCount(); ++i) vouchers << ChildText(grid.Child(i), "yzpzxh");
  std::vector<std::vector<TLevyLine>> lines;
  for (const QString& voucher : vouchers) {
    lines.push_back(FPayments.LeviesOfVoucher(voucher));
    if (lines.back().empty() || lines.back().front().nsrsbh != agent)
      throw ETaxOfficeRefusal(QStringLiteral("应征凭证序号[%1]不存在或不属于该纳税人。").arg(voucher.left(64)));
  }

  qint64 balance = FPayments.Balance(djxh, sfxyh);
  TXmlDocument answerDocument;
  TXmlNode records = answerDocument.CreateDocumentElement(QStringLiteral("taxML")).AddChild(QStringLiteral("yzxxGrid"));
  for (std::vector<TLevyLine>& voucher : lines) {
    for (TLevyLine& line : voucher) {
      QString code = QStringLiteral("000");
      QString text = QStringLiteral("扣款成功");
      qint64 deducted = 0;
      if (line.dzsphm.isEmpty()) {
        const qint64 left = line.ybtse - line.yjse;
        if (left > balance) {
          code = QStringLiteral("002");
          text = QStringLiteral("账户余额不足");
        } else {
          balance -= left;
          deducted = left;
          line.yjse = line.ybtse;
          line.dzsphm = QStringLiteral("DZ%1%2")
                            .arg(QDateTime::currentMSecsSinceEpoch())
                            .arg(++FTicketSerial, 6, 10, QLatin1Char('0'));
          FPayments.MarkPaid(line);
        }
      } else {
        deducted = line.yjse;  // the earlier deduction, told again
      }
      TXmlNode record = records.AddChild(QStringLiteral("yzxxGridlb"));
      record.AddChild(QStringLiteral("kkfhDm")).SetText(code);
      record.AddChild(QStringLiteral("kkfhmc")).SetText(text);
      if (code == QLatin1String("000")) {
        record.AddChild(QStringLiteral("dzsphm")).SetText(line.dzsphm);
        record.AddChild(QStringLiteral("sjse")).SetText(Yuan(deducted));
      }
      TXmlNode detail = record.AddChild(QStringLiteral("szmxGrid")).AddChild(QStringLiteral("szmxGridlb"));
      const std::pair<const char*, QString> fields[] = {
          {"yzpzxh", line.yzpzxh},     {"yzpzmxxh", QString::number(line.yzpzmxxh)},
          {"ybtse", Yuan(line.ybtse)}, {"zspmDm", line.zspmDm},
          {"zspmMc", line.zspmMc},     {"sl", Percent(line.sl)},
          {"skssqq", line.skssqq},     {"skssqz", line.skssqz},
      };
      for (const auto& [name, value] : fields)
        if (!value.isEmpty()) detail.AddChild(QLatin1String(name)).SetText(value);
    }
  }
  FPayments.SetBalance(djxh, sfxyh, balance);
  TTaxAnswer answer;
  answer.files.push_back(FeedbackHeadFile(QString(), request.businessCode));
  answer.files.push_back({QStringLiteral("KKFK.xml"), answerDocument.SaveToBuffer()});
  return answer;
}

qint64 TTaxOffice::Balance(const QString& djxh, const QString& sfxyh) {
  std::lock_guard guard(FLock);
  return FPayments.Balance(djxh, sfxyh);
}

void TTaxOffice::SetBalance(const QString& djxh, const QString& sfxyh, qint64 cents) {
  std::lock_guard guard(FLock);
  FPayments.SetBalance(djxh, sfxyh, cents);
}
