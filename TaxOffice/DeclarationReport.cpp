/*
 * Turns the unpacked business files of a declaration into one report with a list of rule
 * violations. The files are first sorted by name into the main report and its schedules, and only
 * then parsed. The head, the detail rows and the schedules all write to one capped message
 * collector, which is emptied into the report at the end. A wrong structure throws and ends the
 * reading, while wrong data adds a message and the reading goes on. Amounts are handled as whole
 * cents, so that sums and totals can be compared exactly.
 */
#include "DeclarationReport.h"

#include "Envelope.h"
#include "TaxOfficeError.h"
#include "XmlReading.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

namespace {

// At most this many messages go back; a note tells how many more there were.
constexpr int kMaxMessages = 200;

// The schedules, each a list of rows that name a person.
struct TScheduleSchema {
  // A file in the package is matched to its schema by this exact name.
  const char* file;
  const char* type;
  const char* list;
  const char* row;
  const char* nameField;
  const char* idField;
  // UTF-8 text that starts each message about a row of this schedule; the other members are plain
  // ASCII and are read as Latin-1.
  const char* caption;
};

// A file name that is neither listed here nor the main report's makes the whole package refused,
// so a new schedule needs an entry before it can be sent.
constexpr TScheduleSchema kSchedules[] = {
    {"TaxMLBd_A061001054.xml", "jmssxbgbYwbw", "jmsxxlb", "jmssxMx", "xm", "sfzjhm", "减免事项附表"},
    {"TaxMLBd_A061001055.xml", "ssxdbgbYwbw", "ssxdlb", "ssxdMx", "xm", "sfzjhm", "税收协定附表"},
    {"TaxMLBd_A061001056.xml", "grgdgqzrYwbw", "grgdgqzrmxlb", "grgdgqzrmx", "crfxm", "crfsfzjhm", "股权转让附表"},
};

// Person fields of a detail row that must be filled once the row names a person.
struct TRequiredField {
  const char* field;
  const char* message;
};

// ReadDetails walks this list twice, first to see whether any field is filled and then to report
// the empty ones.
constexpr TRequiredField kPersonFields[] = {
    {"nsrxm", "姓名不能为空。"},
    {"sfzjlxdm", "身份证件类型不能为空。"},
    {"sfzjhm", "身份证件号码不能为空。"},
    {"gjhdqszdm", "国家或地区不能为空。"},
};

// Amount columns of a detail row and the total that sums each (none for the
// expenses, whose total also counts rows that do not show them).
struct TAmountField {
  const char* field;
  // Null when the column is only checked to be a number and not compared with a total.
  const char* total;
  const char* caption;
};

// The position in this table is also the index into the sums of ReadDetails. The names ynse,
// yikjse and ybtse are looked up there again to fill the report, so renaming one here must be
// matched there.
constexpr TAmountField kAmounts[] = {
    {"sre", "hjSre", "收入额"},
    {"fy", nullptr, "费用"},
    {"mssr", "hjMssr", "免税收入"},
    {"ccyz", "hjCcyz", "财产原值"},
    {"yxkcdsf", "hjYxkcdsf", "允许扣除的税费"},
    {"qtje", "hjQtje", "其他"},
    {"sqkcxmhj", "hjSqkcxmhj", "税前扣除项目合计"},
    {"jcfy", "hjJcfy", "减除费用"},
    {"zykcdjze", "hjZykcdjze", "准予扣除的捐赠额"},
    {"ynssde", "hjYnssde", "应纳税所得额"},
    {"sskcs", nullptr, "速算扣除数"},
    {"ynse", "hjYnse", "应纳税额"},
    {"jmse", "hjJmse", "减免税额"},
    {"yikjse", "hjYikjse", "已扣缴税额"},
    {"ybtse", "hjYbtse", "应补（退）税额"},
};

// The amount of a text in cents; an empty text is 0; nothing when not a number.
std::optional<qint64> Cents(const QString& text) {
  // An absent amount counts as zero, both in a detail row and in a total.
  if (text.isEmpty()) return 0;
  bool ok = false;
  const double value = text.toDouble(&ok);
  if (!ok || !std::isfinite(value) || std::fabs(value) > 1e15) return std::nullopt;
  // Rounding is needed because a decimal fraction is seldom exact in binary: 19.99 * 100.0 comes
  // out just below 1999, and truncation would make it 1998.
  return std::llround(value * 100.0);
}

// Collects messages up to the cap and counts the rest. With 205 messages, 200 are kept and the
// closing note speaks of 5.
class TMessages {
 public:
  void Add(const QString& text) {
    if (FList.size() < kMaxMessages)
      FList << text;
    else
      ++FMore;
  }
  // All four texts go into one arg call, so a percent sign inside a name or message is not taken
  // for a placeholder. An empty name leaves out its brackets as well.
  void AddRow(const QString& where, const QString& xh, const QString& name, const QString& text) {
    Add(QStringLiteral("%1第%2行%3：%4")
            .arg(where, xh, name.isEmpty() ? QString() : QStringLiteral("【%1】").arg(name), text));
  }
  // To be called once, after the last Add, since each call with a surplus appends the note again.
  // The note comes on top of the cap, so the list can hold 201 entries.
  QStringList Take() {
    if (FMore) FList << QStringLiteral("……另有%1条错误未列出。").arg(FMore);
    return FList;
  }

 private:
  QStringList FList;
  int FMore = 0;
};

// A missing structural node ends the reading with a refusal, because nothing below it could be
// checked.
TXmlNode RequireChild(const TXmlNode& node, const QString& name, const QString& what) {
  const TXmlNode child = node.ChildNode(name, Qt::CaseSensitive);
  if (child.IsNull()) throw ETaxOfficeRefusal(QStringLiteral("%1缺少节点%2。").arg(what, name));
  return child;
}

void ReadHead(const TXmlNode& root, const TDeclarationRequest& request, const QString& expectedNsrsbh,
              TDeclarationReport& report, TMessages& messages) {
  const QString what = QString::fromLatin1(kMainReportFile);
  const TXmlNode head = RequireChild(root, QStringLiteral("head"), what);
  report.nsrsbh = ChildText(head, QStringLiteral("kjywrtyshxydm"));
  report.kjywrmc = ChildText(head, QStringLiteral("kjywrmc"));
  report.djxh = ChildText(head, QStringLiteral("kjywrdjxh"));
  report.skssqq = ChildText(head, QStringLiteral("skssqq"));
  report.skssqz = ChildText(head, QStringLiteral("skssqz"));
  bool ok = false;
  // An empty or non-numeric kind leaves 0 in sblx. The ok flag is kept for the comparison below,
  // so that such a 0 cannot agree with a request whose kind is 0.
  report.sblx = ChildText(head, QStringLiteral("sblxDm")).toInt(&ok);

  // An empty number gives only the first message; the comparison is made only when the envelope
  // named a number.
  if (report.nsrsbh.isEmpty())
    messages.Add(QStringLiteral("扣缴义务人纳税人识别号不能为空。"));
  else if (!expectedNsrsbh.isEmpty() && report.nsrsbh != expectedNsrsbh)
    messages.Add(QStringLiteral("报表中的扣缴义务人纳税人识别号【%1】与申报请求的【%2】不一致。")
                     .arg(report.nsrsbh, expectedNsrsbh));
  if (report.kjywrmc.isEmpty()) messages.Add(QStringLiteral("扣缴义务人名称不能为空。"));
  // The dates are compared as texts, so both sides must be written in the same format. One message
  // covers both ends of the period.
  if (report.skssqq != request.sssqq || report.skssqz != request.sssqz)
    messages.Add(QStringLiteral("报表的税款所属期【%1至%2】与申报请求的【%3至%4】不一致。")
                     .arg(report.skssqq, report.skssqz, request.sssqq, request.sssqz));
  if (!ok || report.sblx != request.sblx) messages.Add(QStringLiteral("报表的申报类型与申报请求不一致。"));
}

void ReadDetails(const TXmlNode& root, TDeclarationReport& report, TMessages& messages) {
  const QString what = QString::fromLatin1(kMainReportFile);
  const QString where = QStringLiteral("明细");
  const TXmlNode body = RequireChild(root, QStringLiteral("body"), what);
  const TXmlNode list = RequireChild(body, QStringLiteral("fjmdkdjbgbMxLb"), what);
  const TXmlNode totals = RequireChild(body, QStringLiteral("fjmdkdjbgbMxHj"), what);

  constexpr int kAmountCount = static_cast<int>(std::size(kAmounts));
  // Sums in cents, one for each entry of kAmounts, over all detail rows.
  qint64 sums[kAmountCount] = {};
  const QList<TXmlNode> rows = list.ChildNodes(QStringLiteral("fjmdkdjbgbMx"), Qt::CaseSensitive);
  report.rowCount = static_cast<int>(rows.size());
  for (int r = 0; r < rows.size(); ++r) {
    const TXmlNode& row = rows[r];
    QString xh = ChildText(row, QStringLiteral("xh"));
    // Messages fall back to the row's position, counted from 1, when it carries no number of its
    // own.
    if (xh.isEmpty()) xh = QString::number(r + 1);
    const QString name = ChildText(row, QStringLiteral("nsrxm"));

    // A row of a group of taxpayers names no person at all.
    bool namesPerson = false;
    for (const TRequiredField& f : kPersonFields)
      namesPerson = namesPerson || !ChildText(row, QLatin1String(f.field)).isEmpty();
    // One filled field makes all four compulsory: a row with only a name gets three messages.
    if (namesPerson)
      for (const TRequiredField& f : kPersonFields)
        if (ChildText(row, QLatin1String(f.field)).isEmpty())
          messages.AddRow(where, xh, name, QString::fromUtf8(f.message));
    if (ChildText(row, QStringLiteral("sdxmdm")).isEmpty())
      messages.AddRow(where, xh, name, QStringLiteral("所得项目不能为空。"));

    const QString rate = ChildText(row, QStringLiteral("sl1"));
    bool rateOk = false;
    const double rateValue = rate.toDouble(&rateOk);
    // The rate is a fraction, so 0.2 passes while 20 and 0 do not. The negated form also catches
    // "nan", for which every comparison is false.
    if (!rateOk || !(rateValue > 0.0 && rateValue <= 1.0))
      messages.AddRow(where, xh, name, QStringLiteral("税率【%1】不正确。").arg(rate));

    // Each row gives a line even when it broke a rule, which keeps lines and rowCount equal. An
    // unreadable tax amount is entered as 0 here and reported by the loop below.
    report.lines.push_back(
        {ChildText(row, QStringLiteral("sdxmdm")), rate, Cents(ChildText(row, QStringLiteral("ybtse"))).value_or(0)});
    for (int a = 0; a < kAmountCount; ++a) {
      const QString text = ChildText(row, QLatin1String(kAmounts[a].field));
      const std::optional<qint64> cents = Cents(text);
      // An unreadable amount is left out of the sum, so the column's total may be reported as
      // well.
      if (!cents)
        messages.AddRow(where, xh, name,
                        QStringLiteral("%1【%2】不是有效的金额。").arg(QString::fromUtf8(kAmounts[a].caption), text));
      else
        sums[a] += *cents;
    }
  }

  for (int a = 0; a < kAmountCount; ++a) {
    if (!kAmounts[a].total) continue;
    const QString text = ChildText(totals, QLatin1String(kAmounts[a].total));
    const std::optional<qint64> total = Cents(text);
    // Whole cents make this comparison exact: rows of 0.10 and 0.20 sum to 30 and match a total of
    // 0.30, which adding doubles would not ensure.
    if (!total || *total != sums[a])
      messages.Add(QStringLiteral("合计行的%1【%2】与明细之和【%3】不一致。")
                       .arg(QString::fromUtf8(kAmounts[a].caption), text, YuanText(sums[a])));
    // The report takes the sums of the rows and not the stated totals, also when the two disagree.
    const QLatin1String field(kAmounts[a].field);
    if (field == QLatin1String("ynse"))
      report.ynse = sums[a];
    else if (field == QLatin1String("yikjse"))
      report.ykjse = sums[a];
    else if (field == QLatin1String("ybtse"))
      report.ybtse = sums[a];
  }
}

void ReadSchedule(const TZipEntry& file, const TScheduleSchema& schema, TMessages& messages) {
  const TXmlDocument document = LoadUntrustedXml(file.data, file.name);
  const TXmlNode root = RequireRoot(document, QStringLiteral("taxML"), QLatin1String(schema.type), file.name);
  const TXmlNode list = RequireChild(root, QLatin1String(schema.list), file.name);
  const QString where = QString::fromUtf8(schema.caption);
  const QList<TXmlNode> rows = list.ChildNodes(QLatin1String(schema.row), Qt::CaseSensitive);
  // Rows are named by position, counted from 1. Name and document number are tested separately, so
  // one row can give two messages.
  for (int r = 0; r < rows.size(); ++r) {
    const QString name = ChildText(rows[r], QLatin1String(schema.nameField));
    if (name.isEmpty()) messages.AddRow(where, QString::number(r + 1), name, QStringLiteral("姓名不能为空。"));
    if (ChildText(rows[r], QLatin1String(schema.idField)).isEmpty())
      messages.AddRow(where, QString::number(r + 1), name, QStringLiteral("身份证件号码不能为空。"));
  }
}

}  // namespace

QString YuanText(qint64 cents) {
  // The sign is written apart from the digits because the whole part alone would lose it: -5 cents
  // gives 0 yuan and 05, written as -0.05.
  return QStringLiteral("%1%2.%3")
      .arg(cents < 0 ? QStringLiteral("-") : QString())
      .arg(std::llabs(cents) / 100)
      .arg(std::llabs(cents) % 100, 2, 10, QLatin1Char('0'));
}

TDeclarationReport ReadDeclarationReport(const std::vector<TZipEntry>& files, const TDeclarationRequest& request,
                                         const QString& expectedNsrsbh) {
  const TZipEntry* main = nullptr;
  // Points into the caller's files and into kSchedules, so nothing is copied; both outlive this
  // call.
  std::vector<std::pair<const TZipEntry*, const TScheduleSchema*>> schedules;
  QSet<QString> seen;
  for (const TZipEntry& file : files) {
    // Without this check a second main report would silently take the place of the first.
    if (seen.contains(file.name)) throw ETaxOfficeRefusal(QStringLiteral("业务报文中有重复的文件%1。").arg(file.name));
    seen.insert(file.name);
    if (file.name == QLatin1String(kMainReportFile)) {
      main = &file;
      continue;
    }
    const auto schema = std::find_if(std::begin(kSchedules), std::end(kSchedules),
                                     [&file](const TScheduleSchema& s) { return file.name == QLatin1String(s.file); });
    if (schema == std::end(kSchedules))
      throw ETaxOfficeRefusal(QStringLiteral("业务报文中有无法识别的文件%1。").arg(file.name));
    schedules.emplace_back(&file, schema);
  }
  if (!main) throw ETaxOfficeRefusal(QStringLiteral("业务报文中缺少主表%1。").arg(QLatin1String(kMainReportFile)));

  TDeclarationReport report;
  TMessages messages;
  const TXmlDocument document = LoadUntrustedXml(main->data, main->name);
  const TXmlNode root = RequireRoot(document, QStringLiteral("taxML"), QStringLiteral("fjmdkdjbgbYwbw"), main->name);
  ReadHead(root, request, expectedNsrsbh, report, messages);
  ReadDetails(root, report, messages);
  // The schedules come after the main report, in package order, so the main report's messages are
  // the first to use up the cap.
  for (const auto& [file, schema] : schedules) ReadSchedule(*file, *schema, messages);
  report.messages = messages.Take();
  return report;
}
