// Reading and checking the main report of a resident declaration.

#include "ResidentReport.h"

#include "DeclarationReport.h"
#include "TaxOfficeError.h"
#include "XmlReading.h"

#include <QRegularExpression>

namespace {

[[noreturn]] void Refuse(const QString& reason) { throw ETaxOfficeRefusal(reason); }

const QString kWhat = QStringLiteral("综合所得预扣预缴申报表");

// "1234.56", "-3", "0.5" in cents; anything else is refused.
qint64 Cents(const TXmlNode& node, const QString& name) {
  // Thirteen whole digits at most keep the amount below 10^15 cents, well within qint64. An empty
  // text does not match and is refused too.
  static const QRegularExpression kForm(QStringLiteral("^(-?)(\\d{1,13})(?:\\.(\\d{1,2}))?$"));
  const QString text = node.Attribute(name).trimmed();
  const QRegularExpressionMatch match = kForm.match(text);
  if (!match.hasMatch()) Refuse(QStringLiteral("%1的%2【%3】不是金额。").arg(kWhat, name, text.left(32)));
  // The fraction is padded on the right, so "0.5" gives "50" and thus 50 cents, and a whole number
  // gives "00". The sign is applied last, because "-0.50" would lose it if it were read with the
  // whole part.
  const qint64 cents = match.captured(2).toLongLong() * 100 + match.captured(3).leftJustified(2, u'0').toLongLong();
  return match.captured(1).isEmpty() ? cents : -cents;
}

// The order must match the pointers in Amounts, since both are used with the same index.
const char* const kAmountNames[] = {"SRE", "MSSD", "ZXKC", "QTKC", "ZYKCDJZE", "YNSE", "YINGKJSE", "YKJSE", "YBTSE"};

// Gives a pointer into the row, so that one loop can read, add up or check the amounts by name.
// The index must be a valid one of kAmountNames.
qint64* Amounts(TResidentRow& row, int index) {
  qint64* amounts[] = {&row.sre,  &row.mssd,     &row.zxkc,  &row.qtkc, &row.zykcdjze,
                       &row.ynse, &row.yingkjse, &row.ykjse, &row.ybtse};
  return amounts[index];
}

// Breaches are collected rather than thrown, so the declarer gets all of a row's faults at once.
// The number counts rows from 1.
void CheckRow(const TResidentRow& row, int number, QStringList& messages) {
  const QString at = QStringLiteral("第%1行").arg(number);
  if (row.zzhm.isEmpty()) messages << at + QStringLiteral("：证件号码不能为空。");
  if (row.zzlx == QLatin1String("201") && !row.zzhm.isEmpty() && !IsValidResidentIdNumber(row.zzhm))
    messages << at + QStringLiteral("：居民身份证号码【%1】不正确（长度或校验位有误）。").arg(row.zzhm);
  // Amounts takes a row it may change, so the constant row is copied for the loop.
  TResidentRow copy = row;
  for (int i = 0; i < static_cast<int>(std::size(kAmountNames)); ++i)
    if (*Amounts(copy, i) < 0) messages << at + QStringLiteral("：%1不能为负数。").arg(QLatin1String(kAmountNames[i]));
  // With 300.00 due and 120.00 already withheld the row must state 180.00; with 350.00 withheld it
  // must state 0, not -50.00.
  if (row.ybtse != std::max<qint64>(0, row.yingkjse - row.ykjse))
    messages << at + QStringLiteral("：应补(退)税额应为应扣缴税额减已扣缴税额（不小于0）。");
}

}  // namespace

// Checks the form and the check character; the region and birth date inside the number are not
// looked at.
bool IsValidResidentIdNumber(const QString& number) {
  static const QRegularExpression kForm(QStringLiteral("^\\d{17}[\\dXx]$"));
  if (!kForm.match(number).hasMatch()) return false;
  static const int kWeights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
  int sum = 0;
  // Each of the first 17 digits is multiplied by its weight, and the sum modulo 11 picks the check
  // character. A sum of 167 leaves 2, which is 'X' in kCheck; a lower-case x is accepted as well.
  for (int i = 0; i < 17; ++i) sum += (number[i].unicode() - u'0') * kWeights[i];
  static const char kCheck[] = "10X98765432";
  return number[17].toUpper() == QLatin1Char(kCheck[sum % 11]);
}

// Structural faults throw at once through Refuse, while broken rules gather in messages and
// reading goes on. The rows are added up as they are read, so the stated totals can be compared at
// the end.
TResidentReport ReadResidentReport(const std::vector<TZipEntry>& files) {
  const TZipEntry* main = nullptr;
  // If the package holds several entries of this name, the last one is used.
  for (const TZipEntry& file : files)
    if (file.name == QLatin1String(kResidentReportFile)) main = &file;
  if (!main) Refuse(QStringLiteral("申报包中没有%1。").arg(QLatin1String(kResidentReportFile)));

  TResidentReport report;
  report.bytes = main->data;
  const TXmlDocument document = LoadUntrustedXml(main->data, kWhat);
  const TXmlNode root = RequireRoot(document, QStringLiteral("YKYJSBB"), {}, kWhat);
  if (root.Attribute(QStringLiteral("BBLB")) != QLatin1String("SB0701"))
    Refuse(QStringLiteral("%1的报表类别不是SB0701。").arg(kWhat));
  report.wysbh = root.Attribute(QStringLiteral("WYSBH"));
  const TXmlNode head = root.ChildNode(QStringLiteral("HEAD"), Qt::CaseSensitive);
  if (head.IsNull()) Refuse(QStringLiteral("%1缺少节点HEAD。").arg(kWhat));
  report.kjywrbm = head.Attribute(QStringLiteral("KJYWRBM")).trimmed();
  report.sdyf = head.Attribute(QStringLiteral("SDYF")).trimmed();
  if (!QRegularExpression(QStringLiteral("^\\d{6}$")).match(report.sdyf).hasMatch())
    Refuse(QStringLiteral("%1的所得月份【%2】不正确。").arg(kWhat, report.sdyf.left(16)));
  // Any value other than "1" counts as 0.
  report.sblx = head.Attribute(QStringLiteral("SBLX")) == QLatin1String("1") ? 1 : 0;
  if (report.kjywrbm.isEmpty()) Refuse(QStringLiteral("%1缺少扣缴义务人编码。").arg(kWhat));

  TResidentRow totals;
  const TXmlNode details = root.ChildNode(QStringLiteral("MX"), Qt::CaseSensitive);
  // A report without MX has no rows, and its stated totals must then all be zero.
  const QList<TXmlNode> rows =
      details.IsNull() ? QList<TXmlNode>() : details.ChildNodes(QStringLiteral("ROW"), Qt::CaseSensitive);
  int number = 0;
  for (const TXmlNode& node : rows) {
    TResidentRow row;
    row.zzlx = node.Attribute(QStringLiteral("ZZLX")).trimmed();
    row.zzhm = node.Attribute(QStringLiteral("ZZHM")).trimmed();
    row.xm = node.Attribute(QStringLiteral("XM")).trimmed();
    row.sdxm = node.Attribute(QStringLiteral("SDXM")).trimmed();
    for (int i = 0; i < static_cast<int>(std::size(kAmountNames)); ++i) {
      *Amounts(row, i) = Cents(node, QLatin1String(kAmountNames[i]));
      *Amounts(totals, i) += *Amounts(row, i);
    }
    CheckRow(row, ++number, report.messages);
    report.rows.push_back(row);
  }
  // The head's totals are checked for these five amounts alone. They are not neighbours in
  // kAmountNames, so each index is looked up by name, comparing the characters rather than the
  // pointers.
  for (const char* name : {"SRE", "YNSE", "YINGKJSE", "YKJSE", "YBTSE"}) {
    const int index = static_cast<int>(std::find_if(std::begin(kAmountNames), std::end(kAmountNames),
                                                    [&](const char* n) { return qstrcmp(n, name) == 0; }) -
                                       std::begin(kAmountNames));
    const qint64 stated = Cents(head, QLatin1String(name));
    // Both sides are whole cents, so the comparison is exact and needs no tolerance.
    if (stated != *Amounts(totals, index))
      report.messages << QStringLiteral("申报表合计%1【%2】与明细合计【%3】不一致。")
                             .arg(QLatin1String(name), YuanText(stated), YuanText(*Amounts(totals, index)));
  }
  return report;
}
