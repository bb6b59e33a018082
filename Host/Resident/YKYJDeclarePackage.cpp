// The resident declaration's main report and package.

#include "YKYJDeclarePackage.h"
#include "YKYJDeclareManager.h"
#include "YKYJManagerKind.h"

#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"

#include "Platform/Currency.h"
#include "Platform/Exceptions.h"
#include "Platform/XmlDocument.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace {

// The report's amounts: the column of the item tables each is read from.
struct TAmountColumn {
  // The attribute written on each ROW, and the key under which the amount is summed for the head.
  const char* Name;
  // The column in the item tables, which differs from the attribute for the two deduction amounts.
  const char* Column;
};
// The order fixes the field positions: RowsSql selects five descriptive columns first, so entry i
// is read from field 5 + i. ZXKC, for example, is entry 2 and is read from BQZXKCHJ in field 7.
constexpr TAmountColumn kAmounts[] = {
    {"SRE", "SRE"},   {"MSSD", "MSSD"},         {"ZXKC", "BQZXKCHJ"}, {"QTKC", "BQQTKCHJ"}, {"ZYKCDJZE", "ZYKCDJZE"},
    {"YNSE", "YNSE"}, {"YINGKJSE", "YINGKJSE"}, {"YKJSE", "YKJSE"},   {"YBTSE", "YBTSE"},
};
// The amounts the head sums.
constexpr const char* kHeadTotals[] = {"SRE", "YNSE", "YINGKJSE", "YKJSE", "YBTSE"};

// One SELECT per item table, joined by UNION ALL so that equal rows of two tables both stay. The
// LEFT JOIN keeps a row whose person is not found, with empty document and name. A union is sorted
// by column position: 4 is SDXM and 5 is NSRID.
QString RowsSql() {
  QStringList columns;
  for (const TAmountColumn& amount : kAmounts) columns << QStringLiteral("T.") + QLatin1String(amount.Column);
  QStringList parts;
  for (const QString& table : YKYJItemTables())
    parts << QStringLiteral(
                 "SELECT N.ZZLX, N.ZZHM, N.XM, T.SDXM, T.NSRID, %2 FROM %1 T LEFT JOIN NSRJCXXZB N ON "
                 "N.KJYWRID = T.KJYWRID AND N.NSRID = T.NSRID WHERE T.KJYWRID = :KJYWRID AND T.SDYF = :SDYF")
                 .arg(table, columns.join(QStringLiteral(", ")));
  return parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 4, 5");
}

}  // namespace

// Slashes and dots lie outside the class, so a name built from the number stays inside the folder.
// At least one character is required, so an empty number does not pass.
bool IsFileSafeWYSBH(const QString& wysbh) {
  static const QRegularExpression kForm(QStringLiteral("^[A-Za-z0-9_-]{1,128}$"));
  return kForm.match(wysbh).hasMatch();
}

QByteArray YKYJMainReport(IKel_DeclareInfo& info) {
  const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
  if (!agent) throw Exception(QStringLiteral("没有当前扣缴义务人，无法生成申报表。"));
  TXmlDocument document;
  TXmlNode root = document.CreateDocumentElement(QStringLiteral("YKYJSBB"));
  root.SetAttribute(QStringLiteral("WYSBH"), info.GetWYSBH());
  root.SetAttribute(QStringLiteral("BBLB"), QString::fromUtf16(kYKYJReportCode));
  TXmlNode head = root.AddChild(QStringLiteral("HEAD"));
  // An agent without a KJYWRBM is reported under its NSRSBH instead.
  head.SetAttribute(QStringLiteral("KJYWRBM"),
                    agent->GetKJYWRBM().isEmpty() ? agent->GetNSRSBH() : agent->GetKJYWRBM());
  head.SetAttribute(QStringLiteral("KJYWRMC"), agent->GetNSRMC());
  head.SetAttribute(QStringLiteral("DJXH"), agent->GetDJXH());
  head.SetAttribute(QStringLiteral("SDYF"), info.GetSDYF());
  head.SetAttribute(QStringLiteral("SBLX"), info.GetSBLX());

  const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
  query->SetSQL(RowsSql());
  query->GetParams()->SetParam(QStringLiteral("KJYWRID"), info.GetKJYWRID());
  query->GetParams()->SetTextParam(QStringLiteral("SDYF"), info.GetSDYF());
  if (!query->Open()) throw Exception(QStringLiteral("读取申报数据失败：%1").arg(query->GetLastError()));
  TXmlNode details = root.AddChild(QStringLiteral("MX"));
  QHash<QString, Currency> totals;
  QSet<QString> persons;
  // XH runs from 1 through the whole union and does not restart per table.
  int number = 0;
  for (; !query->Eof(); query->Next()) {
    TXmlNode row = details.AddChild(QStringLiteral("ROW"));
    row.SetAttribute(QStringLiteral("XH"), ++number);
    row.SetAttribute(QStringLiteral("ZZLX"), query->Fields(0)->AsString());
    row.SetAttribute(QStringLiteral("ZZHM"), query->Fields(1)->AsString());
    row.SetAttribute(QStringLiteral("XM"), query->Fields(2)->AsString());
    row.SetAttribute(QStringLiteral("SDXM"), query->Fields(3)->AsString());
    // Persons are counted by NSRID: three income items of one person give three rows and add 1 to
    // SBRS.
    persons.insert(query->Fields(4)->AsString());
    for (int i = 0; i < static_cast<int>(std::size(kAmounts)); ++i) {
      // Rounded to cents before it is both written and summed, so the head equals the sum of the
      // printed rows. Two amounts of 1.004 print as 1.00 each and total 2.00; summed unrounded
      // they would give 2.01.
      const Currency amount = Currency::Parse(query->Fields(5 + i)->AsCurrency().ToFixed(2));
      row.SetAttribute(QLatin1String(kAmounts[i].Name), amount.ToFixed(2));
      totals[QLatin1String(kAmounts[i].Name)] += amount;
    }
  }
  // The head is completed here because its count and totals are known only after the last row. In
  // a month without rows the lookups fall back to a zero amount.
  head.SetAttribute(QStringLiteral("SBRS"), static_cast<int>(persons.size()));
  for (const char* name : kHeadTotals)
    head.SetAttribute(QLatin1String(name), totals.value(QLatin1String(name)).ToFixed(2));
  return document.SaveToBuffer("UTF-8");
}

QString WriteYKYJPackage(IKel_DeclareInfo& info, const QString& folder) {
  if (!IsFileSafeWYSBH(info.GetWYSBH()))
    throw Exception(QStringLiteral("申报唯一识别号【%1】不正确，不能生成申报文件。").arg(info.GetWYSBH().left(128)));
  if (!QDir().mkpath(folder)) throw Exception(QStringLiteral("无法创建文件夹%1。").arg(folder));
  const QString reportPath = QDir(folder).filePath(QStringLiteral("YKYJSBB.xml"));
  QFile report(reportPath);
  if (!report.open(QIODevice::WriteOnly | QIODevice::Truncate) || report.write(YKYJMainReport(info)) < 0)
    throw Exception(QStringLiteral("写入申报表失败：%1").arg(reportPath));
  // Closing flushes the report to disk; CompressFile reads it by its path further down.
  report.close();
  QStringList files{reportPath};
  try {
    files << WriteYKYJSchedules(info, folder);
  } catch (...) {
    // When the schedules fail, the main report must not stay behind in the folder; the original
    // exception then goes on to the caller.
    for (const QString& file : files) QFile::remove(file);
    throw;
  }
  const QString zipPath = QDir(folder).filePath(info.GetWYSBH() + QStringLiteral(".zip"));
  // A package of the same number from an earlier run is removed first, so the new one starts from
  // nothing. A missing file does no harm here.
  QFile::remove(zipPath);
  const bool packed = GetBaseFuncs()->CompressFile(files.join(QLatin1Char('\n')), zipPath);
  // The loose reports go whether or not packing worked, which is why the result is kept and tested
  // afterwards.
  for (const QString& file : files) QFile::remove(file);
  if (!packed) throw Exception(QStringLiteral("压缩申报文件失败。"));
  return zipPath;
}
