// The tax office's deduction of owed tax under a tripartite agreement: the
// checks of a payment order and its deduction, shared with the asynchronous
// payment (PaymentAsync.cpp), and the one exchange of "6044". The vouchers
// are deducted line by line from the balance of the agreement's account as
// its bank answers, each deduction with an e-ticket number; a line paid
// before is answered with its earlier deduction, never deducted twice.

#include "AgentRequest.h"
#include "FeedbackPackage.h"
#include "TaxOffice.h"
#include "XmlReading.h"

#include "Platform/XmlDocument.h"

#include <QDateTime>
#include <QStringList>

namespace {

const char* const kRequestFile = "kkqq.xml";

// Writes cents as yuan using integers only: 1234 gives "12.34", 5 gives "0.05". The sign is
// written separately because -5 / 100 is 0 and would lose it.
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
  // "0.03" becomes "3.00". Text that is not a number, such as an empty rate, gives an empty
  // string, and the answers then leave the field out.
  return ok ? QString::number(value * 100.0, 'f', 2) : QString();
}

}  // namespace

// The line details shared by the "6044" XML and the asynchronous JSON result. Both leave out
// fields with an empty value.
std::vector<std::pair<const char*, QString>> PaymentLineFields(const TLevyLine& line) {
  return {
      {"yzpzxh", line.yzpzxh},     {"yzpzmxxh", QString::number(line.yzpzmxxh)},
      {"ybtse", Yuan(line.ybtse)}, {"zspmDm", line.zspmDm},
      {"zspmMc", line.zspmMc},     {"sl", Percent(line.sl)},
      {"skssqq", line.skssqq},     {"skssqz", line.skssqz},
  };
}

QString PaymentYuan(qint64 cents) { return Yuan(cents); }

// Checks an order and loads the levy lines of its vouchers, in the order asked. The first failed
// check throws, before anything of this order is deducted. PayTax and PayTaxAsync call it with
// FLock held.
TTaxOffice::TPaymentOrder TTaxOffice::CheckPaymentOrder(const QString& agent, const QString& sfxyh,
                                                        const QStringList& vouchers) {
  const std::vector<TRegisteredCompany> companies = FRegistry.CompaniesByCode(agent);
  if (companies.empty()) throw ETaxOfficeRefusal(QStringLiteral("纳税人【%1】不存在。").arg(agent.left(64)));
  TPaymentOrder order;
  order.djxh = companies.front().djxh;
  order.sfxyh = sfxyh;
  // The agreement must be the company's and valid, every voucher the company's.
  bool valid = false;
  for (const TJsonValue& agreement : FPayments.Agreements(order.djxh))
    valid = valid || (agreement.TextAt(QStringLiteral("sfxyh")) == sfxyh &&
                      agreement.TextAt(QStringLiteral("sfxyztDm")) == QLatin1String("02"));
  if (!valid) throw ETaxOfficeRefusal(QStringLiteral("三方协议[%1]不存在或无效。").arg(sfxyh.left(64)));
  if (vouchers.isEmpty()) throw ETaxOfficeRefusal(QStringLiteral("扣款请求没有应征凭证序号。"));
  // Must come before the lines are loaded: settling changes their paid amounts and tickets, and a
  // voucher settled here no longer counts as being deducted below.
  SettleDuePayments();
  for (const QString& voucher : vouchers) {
    order.vouchers.push_back(FPayments.LeviesOfVoucher(voucher));
    // An unknown voucher has no lines, so emptiness is tested before front() is read.
    if (order.vouchers.back().empty() || order.vouchers.back().front().nsrsbh != agent)
      throw ETaxOfficeRefusal(QStringLiteral("应征凭证序号[%1]不存在或不属于该纳税人。").arg(voucher.left(64)));
    if (IsBeingDeducted(voucher)) throw ETaxOfficeRefusal(QStringLiteral("该应征凭证正在扣款中，请稍后获取缴款反馈。"));
  }
  return order;
}

// True while an unsettled payment names the voucher. This keeps a second order from taking up tax
// that is already promised to a waiting one.
bool TTaxOffice::IsBeingDeducted(const QString& voucher) {
  for (const TAsyncPayment& payment : FPayments.WaitingPayments())
    if (payment.vouchers.contains(voucher)) return true;
  return false;
}

// Pays each line of the order in full or not at all, in order, from one running balance. With
// 100.00 in the account and lines of 60.00, 50.00 and 30.00, the first leaves 40.00, the second is
// refused, and the third still passes and leaves 10.00. A bank that times out is not treated here;
// both callers test for that beforehand.
std::vector<TLineDeduction> TTaxOffice::Deduct(TPaymentOrder& order) {
  const TBankAnswer bank = FPayments.BankAnswer(order.djxh, order.sfxyh);
  qint64 balance = FPayments.Balance(order.djxh, order.sfxyh);
  std::vector<TLineDeduction> deductions;
  for (std::vector<TLevyLine>& voucher : order.vouchers) {
    for (TLevyLine& line : voucher) {
      TLineDeduction deduction{line, true, QStringLiteral("扣款成功"), 0};
      // An e-ticket number marks a line as paid. Such a line is reported as successful even if the
      // bank now refuses, and the balance is not touched.
      if (line.dzsphm.isEmpty()) {
        // Only the unpaid rest is taken: 80.00 owed with 30.00 already paid needs 50.00.
        const qint64 left = line.ybtse - line.yjse;
        if (bank.kind == TBankAnswer::baRefuse || left > balance) {
          deduction.deducted = false;
          // A refusal without a reason falls back to the text for insufficient funds.
          deduction.text = bank.kind == TBankAnswer::baRefuse && !bank.reason.isEmpty()
                               ? bank.reason
                               : QStringLiteral("账户余额不足");
        } else {
          balance -= left;
          deduction.amount = left;
          line.yjse = line.ybtse;
          // The millisecond clock is followed by a serial padded to six digits, so a serial of 7
          // ends in "000007". The serial tells apart tickets issued within the same millisecond.
          line.dzsphm = QStringLiteral("DZ%1%2")
                            .arg(QDateTime::currentMSecsSinceEpoch())
                            .arg(++FTicketSerial, 6, 10, QLatin1Char('0'));
          FPayments.MarkPaid(line);
        }
      } else {
        deduction.amount = line.yjse;  // the earlier deduction, told again
      }
      // deduction took its copy before the line was paid, so it is copied again to carry the new
      // paid amount and ticket.
      deduction.line = line;
      deductions.push_back(deduction);
    }
  }
  // The balance is written once after all lines, while each paid line was stored as it was
  // deducted.
  FPayments.SetBalance(order.djxh, order.sfxyh, balance);
  return deductions;
}

// The request package carries one zip with the order in kkqq.xml. The order is checked, then
// either left waiting, when the bank times out, or deducted at once and answered line by line in
// KKFK.xml.
TTaxAnswer TTaxOffice::PayTax(const TTaxRequest& request) {
  std::lock_guard guard(FLock);
  FPaymentRequests.push_back(request);
  const QString agent = RequestingAgent(request);
  if (request.files.size() != 1)
    throw ETaxOfficeRefusal(QStringLiteral("请求应附带一个扣款请求包，实际附带了%1个文件。").arg(request.files.size()));
  QByteArray kkqq;
  for (const TZipEntry& entry : ReadZip(request.files.front().data))
    if (entry.name == QLatin1String(kRequestFile)) kkqq = entry.data;
  if (kkqq.isEmpty()) throw ETaxOfficeRefusal(QStringLiteral("扣款请求包中缺少%1。").arg(QLatin1String(kRequestFile)));
  const TXmlDocument document = LoadUntrustedXml(kkqq, QLatin1String(kRequestFile));
  const TXmlNode root = RequireRoot(document, QStringLiteral("kkqq"), {}, QLatin1String(kRequestFile));
  QStringList vouchers;
  const TXmlNode grid = root.ChildNode(QStringLiteral("yzpzxhGrid"), Qt::CaseSensitive);
  // Without a yzpzxhGrid the list stays empty, which CheckPaymentOrder refuses.
  for (int i = 0; !grid.IsNull() && i < grid.ChildCount(); ++i) vouchers << ChildText(grid.Child(i), "yzpzxh");
  TPaymentOrder order = CheckPaymentOrder(agent, ChildText(root, "sfxyh"), vouchers);
  // Tested before Deduct, so nothing is taken from the balance while the bank is silent.
  if (FPayments.BankAnswer(order.djxh, order.sfxyh).kind == TBankAnswer::baTimeout) {
    // The bank keeps the office waiting: the deduction waits with it, and the
    // client hears nothing now.
    TAsyncPayment waiting{QStringLiteral("6044-%1-%2").arg(QDateTime::currentMSecsSinceEpoch()).arg(++FTicketSerial),
                          order.djxh,
                          order.sfxyh,
                          vouchers,
                          0,
                          false,
                          {}};
    FPayments.AddAsyncPayment(waiting);
    return {};
  }

  TXmlDocument answerDocument;
  TXmlNode records = answerDocument.CreateDocumentElement(QStringLiteral("taxML")).AddChild(QStringLiteral("yzxxGrid"));
  for (const TLineDeduction& deduction : Deduct(order)) {
    const TLevyLine& line = deduction.line;
    TXmlNode record = records.AddChild(QStringLiteral("yzxxGridlb"));
    record.AddChild(QStringLiteral("kkfhDm"))
        .SetText(deduction.deducted ? QStringLiteral("000") : QStringLiteral("002"));
    record.AddChild(QStringLiteral("kkfhmc")).SetText(deduction.text);
    // A refused line still lists its details below, but has neither ticket nor amount.
    if (deduction.deducted) {
      record.AddChild(QStringLiteral("dzsphm")).SetText(line.dzsphm);
      record.AddChild(QStringLiteral("sjse")).SetText(Yuan(deduction.amount));
    }
    TXmlNode detail = record.AddChild(QStringLiteral("szmxGrid")).AddChild(QStringLiteral("szmxGridlb"));
    for (const auto& [name, value] : PaymentLineFields(line))
      if (!value.isEmpty()) detail.AddChild(QLatin1String(name)).SetText(value);
  }
  TTaxAnswer answer;
  answer.files.push_back(FeedbackHeadFile(QString(), request.businessCode));
  answer.files.push_back({QStringLiteral("KKFK.xml"), answerDocument.SaveToBuffer()});
  return answer;
}

qint64 TTaxOffice::Balance(const QString& djxh, const QString& sfxyh) {
  std::lock_guard guard(FLock);
  return FPayments.Balance(djxh, sfxyh);
}

// The amount is in cents. An account without a stored balance reads as 0, so its lines with tax
// left are refused.
void TTaxOffice::SetBalance(const QString& djxh, const QString& sfxyh, qint64 cents) {
  std::lock_guard guard(FLock);
  FPayments.SetBalance(djxh, sfxyh, cents);
}
