// The tax office's bank-side payment vouchers: "6060" issues the vouchers of
// an accepted declaration with tax left (at most LinesPerVoucher levy lines
// each) and answers them again, unchanged, until they are cancelled; "J015"
// cancels unpaid vouchers of the company; the bank counter pays a voucher,
// which the declaration's feedback then reports as any payment.

#include "AgentRequest.h"
#include "FeedbackPackage.h"
#include "QRCodePicture.h"
#include "TaxOffice.h"
#include "XmlReading.h"
#include "ZipPackage.h"

#include "Common/Framework/f_Base64.h"
#include "Platform/XmlDocument.h"

#include <algorithm>

namespace {

const char* const kRequestFile = "SKCX.xml";

QString Yuan(qint64 cents) { return PaymentYuan(cents); }

}  // namespace

// Writes an amount in the capital numerals of Chinese financial papers. The whole yuan are walked
// as a decimal string from the left, while position counts places from the right: position % 4
// picks the unit within a group of four digits, position / 4 the group's own unit. The sign is
// dropped. 10050005 cents split into 100500 yuan, 0 jiao and 5 fen and read 壹拾万零伍佰元零伍分.
QString CapitalAmountText(qint64 cents) {
  static const QString digits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
  static const QString units[] = {QString(), QStringLiteral("拾"), QStringLiteral("佰"), QStringLiteral("仟")};
  static const QString groups[] = {QString(), QStringLiteral("万"), QStringLiteral("亿"), QStringLiteral("万")};
  const qint64 yuan = std::llabs(cents) / 100;
  const int jiao = static_cast<int>(std::llabs(cents) / 10 % 10);
  const int fen = static_cast<int>(std::llabs(cents) % 10);
  const QString figures = QString::number(yuan);
  QString text;
  // Zeros read as one 零 before the next digit that is not zero.
  bool zero = false;
  bool groupHasDigit = false;
  for (qsizetype i = 0; yuan > 0 && i < figures.size(); ++i) {
    const qsizetype position = figures.size() - 1 - i;
    const int digit = figures[i].digitValue();
    if (digit == 0) {
      // This just sets the flag: zeros at the end of the figures meet no later digit and write
      // nothing, so 100500 ends in 伍佰.
      zero = !text.isEmpty();
    } else {
      if (zero) text += digits[0];
      text += digits[digit] + units[position % 4];
      zero = false;
      groupHasDigit = true;
    }
    if (position % 4 == 0) {
      // A group of four zeros writes no unit, so 100000000 reads 壹亿元 and not 壹亿万元.
      if (groupHasDigit && position > 0) text += groups[(position / 4) % 4];
      groupHasDigit = false;
    }
  }
  if (yuan > 0) text += QStringLiteral("元");
  // 整 closes an amount without fen: 0 cents give 零元整 and 150 give 壹元伍角整. With fen but no jiao, 零
  // bridges the gap when yuan come before it, so 105 cents give 壹元零伍分 but 5 cents just 伍分.
  if (jiao == 0 && fen == 0) return (yuan > 0 ? text : QStringLiteral("零元")) + QStringLiteral("整");
  if (jiao > 0)
    text += digits[jiao] + QStringLiteral("角");
  else if (yuan > 0)
    text += digits[0];
  if (fen > 0) return text + digits[fen] + QStringLiteral("分");
  return text + QStringLiteral("整");
}

// Checks the declaration, then takes its issued vouchers from the store or, when there are none,
// makes them from the levy lines with tax left; both cases share the code that builds the answer.
// FLock is held from the lookup to the issue, so two requests at the same time cannot issue two
// sets.
TTaxAnswer TTaxOffice::BankVouchers(const TTaxRequest& request) {
  std::lock_guard guard(FLock);
  // Recorded before the checks, so a refused request is in the list too.
  FPaymentRequests.push_back(request);
  const QString agent = RequestingAgent(request);
  if (request.files.size() != 1)
    throw ETaxOfficeRefusal(QStringLiteral("请求应附带一个查询请求包，实际附带了%1个文件。").arg(request.files.size()));
  // A later entry of the same name replaces an earlier one, and an empty file is refused like a
  // missing one.
  QByteArray skcx;
  for (const TZipEntry& entry : ReadZip(request.files.front().data))
    if (entry.name == QLatin1String(kRequestFile)) skcx = entry.data;
  if (skcx.isEmpty()) throw ETaxOfficeRefusal(QStringLiteral("查询请求包中缺少%1。").arg(QLatin1String(kRequestFile)));
  const TXmlDocument document = LoadUntrustedXml(skcx, QLatin1String(kRequestFile));
  const TXmlNode root = RequireRoot(document, QStringLiteral("taxML"), {}, QLatin1String(kRequestFile));
  const QString wysbh = root.ChildNode(QStringLiteral("wysbh"), Qt::CaseSensitive).Text();
  const QString nsrsbh = root.ChildNode(QStringLiteral("nsrsbh"), Qt::CaseSensitive).Text();
  // The resident store is asked when the first store does not know the number, not when the
  // declaration found there fails its checks.
  bool counts = false;
  if (const std::optional<TStoredDeclaration> declaration = FStore.Declaration(wysbh))
    counts = declaration->nsrsbh == agent && declaration->sfcg == kResultAccepted && !declaration->voided;
  else if (const std::optional<TResidentDeclaration> resident = FResidentStore.Declaration(wysbh))
    counts = resident->nsrsbh == agent && resident->accepted && !resident->voided;
  // The file's own nsrsbh must be the agent as well, not just the declaration's. The number is
  // still the sender's text here, so the message quotes at most 64 characters of it.
  if (!counts || nsrsbh != agent)
    throw ETaxOfficeRefusal(QStringLiteral("申报[%1]不存在、未申报成功或不属于该纳税人。").arg(wysbh.left(64)));

  // Paid and cancelled vouchers do not count: once J015 has cancelled the whole set, this list is
  // empty and the next 6060 issues new numbers.
  std::vector<TBankVoucher> vouchers = FVouchers.VouchersOf(wysbh, TBankVoucher::vsIssued);
  const std::vector<TLevyLine> levies = FPayments.Levies(wysbh);
  if (vouchers.empty()) {
    // ybtse - yjse is the tax still open on a line; lines paid in full get no voucher.
    std::vector<TLevyLine> left;
    for (const TLevyLine& line : levies)
      if (line.ybtse - line.yjse > 0) left.push_back(line);
    if (left.empty()) throw ETaxOfficeRefusal(QStringLiteral("申报[%1]已缴款或无欠税，无需开具缴税凭证。").arg(wysbh));
    // Cuts the open lines into runs, keeping their order: with FLinesPerVoucher at 3, seven lines
    // give vouchers of 3, 3 and 1. The step must be above zero, or i would not advance. A voucher
    // takes the jkqx of the first line in its run.
    for (size_t i = 0; i < left.size(); i += static_cast<size_t>(FLinesPerVoucher)) {
      TBankVoucher& voucher = vouchers.emplace_back();
      voucher.wysbh = wysbh;
      voucher.nsrsbh = agent;
      voucher.jkqx = left[i].jkqx;
      for (size_t j = i; j < std::min(left.size(), i + static_cast<size_t>(FLinesPerVoucher)); ++j) {
        voucher.lines << left[j].yzpzmxxh;
        // Adds up the open part in cents: a line of 12000 with 2000 paid and one of 5000 with
        // nothing paid give 15000.
        voucher.yjse += left[j].ybtse - left[j].yjse;
      }
    }
    // Must come before the answer is built, as Issue writes the dzsphm into these same objects.
    FVouchers.Issue(vouchers);
  }

  TXmlDocument answerDocument;
  TXmlNode grid = answerDocument.CreateDocumentElement(QStringLiteral("taxML")).AddChild(QStringLiteral("jkxxGrid"));
  for (const TBankVoucher& voucher : vouchers) {
    TXmlNode row = grid.AddChild(QStringLiteral("jkxxGridlb"));
    row.AddChild(QStringLiteral("dzsphm")).SetText(voucher.dzsphm);
    row.AddChild(QStringLiteral("jkqx")).SetText(voucher.jkqx);
    row.AddChild(QStringLiteral("cnyjse")).SetText(CapitalAmountText(voucher.yjse));
    row.AddChild(QStringLiteral("yjse")).SetText(Yuan(voucher.yjse));
    const QString qrText = voucher.dzsphm + QLatin1Char('|') + Yuan(voucher.yjse) + QLatin1Char('|') + voucher.jkqx;
    row.AddChild(QStringLiteral("qrCode")).SetText(Base64EncodeStr(QRCodePicture(qrText, "BMP")));
    TXmlNode lines = row.AddChild(QStringLiteral("szxxGrid"));
    // Walking the levies and not voucher.lines gives the rows the order of the levies. Their
    // amounts are worked out from the levies as they stand now, while the voucher's total is the
    // one stored at issue.
    for (const TLevyLine& levy : levies) {
      if (!voucher.lines.contains(levy.yzpzmxxh)) continue;
      TXmlNode line = lines.AddChild(QStringLiteral("szxxGridlb"));
      line.AddChild(QStringLiteral("zsxmMc")).SetText(QStringLiteral("个人所得税"));
      line.AddChild(QStringLiteral("zspmMc")).SetText(levy.zspmMc);
      line.AddChild(QStringLiteral("sjje")).SetText(Yuan(levy.ybtse - levy.yjse));
    }
  }
  TTaxAnswer answer;
  answer.files.push_back(FeedbackHeadFile(wysbh, request.businessCode));
  answer.files.push_back({QStringLiteral("YHDJKPZ.xml"), answerDocument.SaveToBuffer()});
  return answer;
}

// Answers the entries one by one in the order of the request: 000 for a voucher cancelled now, 001
// with the reason for one that is not. A refused entry does not stop the others or undo earlier
// cancellations.
TTaxAnswer TTaxOffice::CancelVouchers(const TTaxRequest& request) {
  std::lock_guard guard(FLock);
  FJsonRequests.push_back(request);
  const QString agent = RequestingAgent(request);
  const TJsonValue question = RequestObject(request);
  const TJsonValue* entries = question.Find(QStringLiteral("pzzfxxGrid"));
  if (!entries || !entries->IsArray()) throw ETaxOfficeRefusal(QStringLiteral("请求缺少pzzfxxGrid。"));
  TJsonValue results = TJsonValue::Array();
  for (int32_t i = 0; i < entries->Count(); ++i) {
    const QString number = entries->At(i).TextAt(QStringLiteral("dzsphm"));
    // Read afresh for each entry, so a number listed twice is cancelled the first time and
    // reported as already cancelled the second.
    const std::optional<TBankVoucher> voucher = FVouchers.Voucher(number);
    QString code = QStringLiteral("001");
    QString text;
    if (!voucher || voucher->nsrsbh != agent)
      text = QStringLiteral("电子税票号码[%1]不存在或不属于该纳税人。").arg(number.left(64));
    else if (voucher->state == TBankVoucher::vsPaid)
      text = QStringLiteral("电子税票号码[%1]已缴款，不能作废。").arg(number);
    else if (voucher->state == TBankVoucher::vsCancelled)
      text = QStringLiteral("电子税票号码[%1]已作废。").arg(number);
    else {
      FVouchers.SetState(number, TBankVoucher::vsCancelled);
      code = QStringLiteral("000");
      text = QStringLiteral("作废成功");
    }
    TJsonValue result = TJsonValue::Object();
    result.Set(QStringLiteral("dzsphm"), number);
    result.Set(QStringLiteral("kkfhDm"), code);
    result.Set(QStringLiteral("kkfhmc"), text);
    results.Append(std::move(result));
  }
  TJsonValue answer = TJsonValue::Object();
  answer.Set(QStringLiteral("data"), std::move(results));
  return {0, {}, answer.ToJson(), {}};
}

// Pays the voucher's levy lines in full and then closes the voucher. Gives false, with nothing
// changed, for a number that is unknown, paid or cancelled.
bool TTaxOffice::PayVoucherAtCounter(const QString& dzsphm) {
  std::lock_guard guard(FLock);
  const std::optional<TBankVoucher> voucher = FVouchers.Voucher(dzsphm);
  if (!voucher || voucher->state != TBankVoucher::vsIssued) return false;
  // line is a copy, so the new values count for nothing until MarkPaid receives them.
  for (TLevyLine line : FPayments.Levies(voucher->wysbh)) {
    if (!voucher->lines.contains(line.yzpzmxxh)) continue;
    line.yjse = line.ybtse;
    line.dzsphm = dzsphm;
    FPayments.MarkPaid(line);
  }
  // Ends the issued state, so a second payment gives false and J015 no longer cancels the voucher.
  FVouchers.SetState(dzsphm, TBankVoucher::vsPaid);
  return true;
}

// Takes FLock like the services, so the list is not read halfway through a payment.
std::vector<TBankVoucher> TTaxOffice::BankVouchersOf(const QString& wysbh, TBankVoucher::TState state) {
  std::lock_guard guard(FLock);
  return FVouchers.VouchersOf(wysbh, state);
}
