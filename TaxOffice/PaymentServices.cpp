// The tax office's payment services: the company's tripartite agreements
// ("6042") and the owed tax of its accepted declarations ("6043"), and the
// assessment that gives an accepted declaration with tax to pay its voucher
// number and levy lines.

#include "AgentRequest.h"
#include "FeedbackPackage.h"
#include "TaxOffice.h"

#include "Platform/XmlDocument.h"

#include <QDate>
#include <QStringList>

#include <map>

namespace {

// The levy sub-item of each income item: codes of this stand-in, the
// captions of the income items.
struct TLevySubItem {
  const char* Sdxm;
  const char* ZspmDm;
  const char* ZspmMc;
};
// clang-format off
const TLevySubItem kLevySubItems[] = {
    {"0101", "101060101", "工资薪金所得"},
    {"0102", "101060102", "外籍人员正常工资薪金所得"},
    {"0103", "101060103", "全年一次性奖金收入"},
    {"0104", "101060104", "外籍人员数月奖金"},
    {"0107", "101060107", "解除劳动合同一次性补偿金"},
    {"0108", "101060108", "个人股票期权行权收入"},
    {"0400", "101060400", "劳务报酬所得"},
    {"0401", "101060401", "一般劳务报酬所得"},
    {"0402", "101060402", "保险营销员佣金收入"},
    {"0403", "101060403", "证券经纪人佣金收入"},
    {"0404", "101060404", "其他非连续劳务报酬"},
    {"0500", "101060500", "稿酬所得"},
    {"0600", "101060600", "特许权使用费所得"},
    {"0700", "101060700", "利息、股息、红利所得"},
    {"0800", "101060800", "财产租赁所得"},
    {"0901", "101060901", "股权转让所得"},
    {"0902", "101060902", "其他财产转让所得"},
    {"0903", "101060903", "财产拍卖所得及回流文物拍卖所得"},
    {"1000", "101061000", "偶然所得"},
};
// clang-format on
const TLevySubItem kOtherSubItem{"", "101069900", "其他所得"};

// An income item outside the table gets the general "other income" entry, so the caller needs no
// check. The returned reference points to static data and stays valid.
const TLevySubItem& SubItemOf(const QString& sdxm) {
  for (const TLevySubItem& item : kLevySubItems)
    if (sdxm == QLatin1String(item.Sdxm)) return item;
  return kOtherSubItem;
}

// The fields of an agreement in the "6042" answer, in their order.
const char* const kAgreementFields[] = {
    "sfxydjuuid", "djxh", "skssswjgDm", "sfxyh",    "yhhbDm",   "yhhbMc",     "yhyywdDm", "xzqhszDm", "qsyhhh",
    "khyhhh",     "jkzh", "jkzhmc",     "sfxyztDm", "sfxyyzxx", "sfxyyztgRq", "pkbz",     "sjtbSj",   "skssswjgMc",
};

// Works on the absolute value and adds the sign itself, so -5 cents reads "-0.05".
QString Yuan(qint64 cents) {
  return QStringLiteral("%1%2.%3")
      .arg(cents < 0 ? QStringLiteral("-") : QString())
      .arg(std::llabs(cents) / 100)
      .arg(std::llabs(cents) % 100, 2, 10, QLatin1Char('0'));
}

TZipEntry BusinessFile(const QString& name, const TXmlDocument& document) { return {name, document.SaveToBuffer()}; }

}  // namespace

// Adds up the rows of an accepted declaration into levy lines and stores them under wysbh. Rows of
// the same income item and rate form one line: 0101 at 0.03 with 1000 and 500 cents gives one line
// of 1500. It takes no lock itself.
void TTaxOffice::Assess(const QString& wysbh, const QString& nsrsbh, const QString& ssqq, const QString& ssqz,
                        const std::vector<TAssessedRow>& rows) {
  // One line per income item and rate, in the order they first appear.
  std::vector<TLevyLine> lines;
  // Holds positions in lines, not pointers, because push_back may move the elements.
  std::map<std::pair<QString, QString>, size_t> index;
  const QDate end = QDate::fromString(ssqz, Qt::ISODate);
  // The deadline is the 15th of the month after the period ends: 2024-01-31 goes to 1 January,
  // then 1 February, then 2024-02-15. Going to the first of the month before adding one avoids
  // trouble with months of different length.
  const QString deadline = QDate(end.year(), end.month(), 1).addMonths(1).addDays(14).toString(Qt::ISODate);
  for (const TAssessedRow& row : rows) {
    const auto key = std::pair{row.sdxm, row.rate};
    auto it = index.find(key);
    if (it == index.end()) {
      const TLevySubItem& item = SubItemOf(row.sdxm);
      TLevyLine line;
      line.wysbh = wysbh;
      line.nsrsbh = nsrsbh;
      // Every line of the declaration gets the same voucher number, "YZ" and the last 24
      // characters of wysbh. PaymentOf relies on this when it looks only at the first line.
      line.yzpzxh = QStringLiteral("YZ") + wysbh.right(24);
      // Numbered from 1 before empty lines are removed, so gaps can occur: if the second of three
      // lines comes to nothing, 1 and 3 remain. The number is part of the key by which MarkPaid
      // finds a line.
      line.yzpzmxxh = static_cast<int>(lines.size()) + 1;
      line.zspmDm = QLatin1String(item.ZspmDm);
      line.zspmMc = QString::fromUtf8(item.ZspmMc);
      line.sl = row.rate;
      line.skssqq = ssqq;
      line.skssqz = ssqz;
      line.jkqx = deadline;
      lines.push_back(line);
      it = index.emplace(key, lines.size() - 1).first;
    }
    lines[it->second].ybtse += row.ybtse;
  }
  // Done after the summing, so rows can offset each other within a line before it is judged. Lines
  // of zero or below owe nothing and are dropped; if none is left, nothing is saved.
  std::erase_if(lines, [](const TLevyLine& line) { return line.ybtse <= 0; });
  if (!lines.empty()) FPayments.SaveLevies(wysbh, lines);
}

// Answers with the head file and, when the company has agreements, one XML file listing them.
TTaxAnswer TTaxOffice::AgreementsOf(const TTaxRequest& request) {
  std::lock_guard guard(FLock);
  FPaymentRequests.push_back(request);
  const QString agent = RequestingAgent(request);
  const std::vector<TRegisteredCompany> companies = FRegistry.CompaniesByCode(agent);
  if (companies.empty()) throw ETaxOfficeRefusal(QStringLiteral("纳税人【%1】不存在。").arg(agent.left(64)));
  TTaxAnswer answer;
  answer.files.push_back(FeedbackHeadFile(QString(), request.businessCode));
  const std::vector<TJsonValue> agreements = FPayments.Agreements(companies.front().djxh);
  // A company without agreements is not refused; it gets the head file alone.
  if (agreements.empty()) return answer;
  TXmlDocument document;
  TXmlNode grid = document.CreateDocumentElement(QStringLiteral("taxML")).AddChild(QStringLiteral("sfxyxxGrid"));
  for (const TJsonValue& agreement : agreements) {
    TXmlNode row = grid.AddChild(QStringLiteral("sfxyxxGridlb"));
    // Only listed fields are told, in list order. Others kept in the stored agreement, such as
    // "balance" and "bankAnswer", stay out of the answer, and a field the agreement lacks is left
    // out.
    for (const char* field : kAgreementFields)
      if (const TJsonValue* value = agreement.Find(QLatin1String(field)))
        row.AddChild(QLatin1String(field)).SetText(value->Text());
  }
  answer.files.push_back(BusinessFile(QStringLiteral("SFXY_%1.xml").arg(companies.front().djxh), document));
  return answer;
}

// Lists the unpaid levy lines of the declarations named in the request head. Declarations that do
// not qualify are passed over without an error; the request is refused only when no line at all is
// found.
TTaxAnswer TTaxOffice::OwedTax(const TTaxRequest& request) {
  std::lock_guard guard(FLock);
  FPaymentRequests.push_back(request);
  const QString agent = RequestingAgent(request);
  // The head holds the numbers separated by commas. Empty parts are skipped and blanks trimmed, so
  // "A, ,B" asks for A, an empty number that matches by value only, and B.
  const QStringList asked = request.head.value(QLatin1String(kHeadWYSBH)).split(u',', Qt::SkipEmptyParts);
  TXmlDocument document;
  TXmlNode grid = document.CreateDocumentElement(QStringLiteral("taxML")).AddChild(QStringLiteral("yzxxGrid"));
  int count = 0;
  for (const QString& number : asked) {
    const QString wysbh = number.trimmed();
    // Only the company's own accepted declarations that are not voided.
    bool counts = false;
    // The resident store is asked only when FStore does not know the number. One found there that
    // is voided or belongs to another company is not looked up again.
    if (const std::optional<TStoredDeclaration> declaration = FStore.Declaration(wysbh))
      counts = declaration->nsrsbh == agent && declaration->sfcg == kResultAccepted && !declaration->voided;
    else if (const std::optional<TResidentDeclaration> resident = FResidentStore.Declaration(wysbh))
      counts = resident->nsrsbh == agent && resident->accepted && !resident->voided;
    if (!counts) continue;
    for (const TLevyLine& line : FPayments.Levies(wysbh)) {
      // A partly paid line stays in the list, with the full tax in ybtse and the paid part in
      // yjse; the client has to subtract.
      if (line.ybtse - line.yjse <= 0) continue;
      TXmlNode row = grid.AddChild(QStringLiteral("yzxxGridlb"));
      const std::pair<const char*, QString> fields[] = {
          {"wysbh", line.wysbh},
          {"yzpzxh", line.yzpzxh},
          {"yzpzmxxh", QString::number(line.yzpzmxxh)},
          {"ybtse", Yuan(line.ybtse)},
          {"zsswjgDm", QStringLiteral("13101000000")},
          {"zsxmDm", QStringLiteral("10106")},
          {"zsxmMc", QStringLiteral("个人所得税")},
          {"zspmDm", line.zspmDm},
          {"zspmMc", line.zspmMc},
          {"sl1", line.sl},
          {"skssqq", line.skssqq},
          {"skssqz", line.skssqz},
          {"jkqx", line.jkqx},
          {"yjse", Yuan(line.yjse)},
          {"skssswjgDm", QStringLiteral("13101000000")},
          {"skssswjgMc", QStringLiteral("国家税务总局上海市税务局")},
      };
      // Fields without a value get no element, for example sl1 when the line has no rate.
      for (const auto& [name, value] : fields)
        if (!value.isEmpty()) row.AddChild(QLatin1String(name)).SetText(value);
      ++count;
    }
  }
  if (count == 0) throw ETaxOfficeRefusal(QStringLiteral("所查询的申报均无欠税信息。"));
  TTaxAnswer answer;
  answer.files.push_back(FeedbackHeadFile(QString(), request.businessCode));
  answer.files.push_back(BusinessFile(QStringLiteral("QSXX.xml"), document));
  return answer;
}

void TTaxOffice::AddAgreement(const QString& djxh, const TJsonValue& agreement) {
  std::lock_guard guard(FLock);
  FPayments.AddAgreement(djxh, agreement);
}

std::vector<TLevyLine> TTaxOffice::Levies(const QString& wysbh) {
  std::lock_guard guard(FLock);
  return FPayments.Levies(wysbh);
}

// Replaces the declaration's levy lines with the given ones, paid lines included.
void TTaxOffice::SetLevies(const QString& wysbh, const std::vector<TLevyLine>& lines) {
  std::lock_guard guard(FLock);
  FPayments.SaveLevies(wysbh, lines);
  // SaveLevies does not write ticket numbers, so paid lines need this second step; without it
  // Deduct would take them as unpaid. MarkPaid searches by line.wysbh, which therefore has to
  // equal the wysbh argument.
  for (const TLevyLine& line : lines)
    if (!line.dzsphm.isEmpty()) FPayments.MarkPaid(line);
}

// Returns a copy of the payment requests received so far, including refused ones, in order of
// arrival.
std::vector<TTaxRequest> TTaxOffice::PaymentRequests() {
  std::lock_guard guard(FLock);
  return FPaymentRequests;
}
