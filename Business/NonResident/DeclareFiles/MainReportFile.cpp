// The main report of the declaration: head, one detail row per income row
// of the two tax tables, totals.

#include "f_Kel_FJM_GenerateDeclareFile.h"

#include "DeclareFileText.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/SqlFormat.h"
#include "Common/Framework/TraceHelpers.h"
#include "Platform/DateTimeText.h"

namespace {

// Serves both as the LIMIT of the statements and as the test for the last page in DetailPass; the
// two must stay equal, or a pass would end early or read on needlessly.
constexpr int kPageSize = 1000;

// The columns of both statements, by position.
enum TDetailColumn {
  // Counted from 0 and used as the field index, so both SELECT lists must give the same 21 columns
  // in this order. Where a statement reads no such column it selects 0.0 under that name, which
  // keeps the later positions in place.
  cNSRID,
  cSDXM,
  cSRE,
  cMSSD,
  cCCYZ,
  cYXKCSF,
  cQT,
  cSQKCXMHJ,
  cJCFY,
  cZYKCDJZE,
  cYNSSDE,
  cSL,
  cSSKCS,
  cYNSE,
  cJMSE,
  cYKJSE,
  cYBTSE,
  cBZ,
  cFY,
  cXDSL,
  cJJBL
};

// The rows are read in the order of each table's key, so that pages never
// overlap or miss a row.
const char* const kLabourSQL =
    "SELECT NSRID, SDXM, (SRE + ifnull(LJXQSR, 0.0) + 0.0) AS SRE, MSSD, 0.0 AS CCYZ, YXKCSF, (QT + ZYCB + 0.0) AS QT, "
    "SQKCXMHJ, JCFY, ZYKCDJZE, YNSSDE, SL, SSKCS, YNSE, JMSE, YKJSE, YBTSE, BZ, FY, XDSL, 0.0 AS JJBL FROM %s "
    "WHERE KJYWRID = %d AND SDYF = %q ORDER BY NSRID, QSRQ, ZZRQ, SDXM LIMIT %d OFFSET %d";
// Reads SRE and QT as stored, whereas the labour statement adds LJXQSR to the one and ZYCB to the
// other. A single key column is enough for a stable order here.
const char* const kPropertySQL =
    "SELECT NSRID, SDXM, SRE, MSSD, CCYZ, YXKCSF, QT, SQKCXMHJ, JCFY, ZYKCDJZE, YNSSDE, SL, 0.0 AS SSKCS, YNSE, JMSE, "
    "YKJSE, YBTSE, BZ, 0.0 AS FY, XDSL, JJBL FROM %s WHERE KJYWRID = %d AND SDYF = %q ORDER BY WYID LIMIT %d OFFSET %d";

// The columns the totals add, in the totals' order, and their element names.
constexpr std::array<TDetailColumn, 14> kTotalColumns{cSRE,  cFY,       cMSSD,   cCCYZ, cYXKCSF, cQT,    cSQKCXMHJ,
                                                      cJCFY, cZYKCDJZE, cYNSSDE, cYNSE, cJMSE,   cYKJSE, cYBTSE};
// Matched with kTotalColumns by index: entry 5, hjQtje, names the sum of cQT. A change to one
// array needs the same change at the same place in the other.
constexpr std::array<const char*, 14> kTotalElements{"hjSre",  "hjFy",       "hjMssr",   "hjCcyz",     "hjYxkcdsf",
                                                     "hjQtje", "hjSqkcxmhj", "hjJcfy",   "hjZykcdjze", "hjYnssde",
                                                     "hjYnse", "hjJmse",     "hjYikjse", "hjYbtse"};

// The amounts of a detail row after sdxmmc, in element order; fy and sl1 are
// computed, the others are the columns' database texts.
enum TDetailValue { vColumn, vFY, vRate };
// The column is read for vColumn only; the other two kinds take their text from elsewhere in
// DetailPass.
struct TDetailAmount {
  const char* element;
  TDetailValue kind;
  TDetailColumn column;
};
constexpr TDetailAmount kDetailAmounts[] = {
    {"sre", vColumn, cSRE},
    {"fy", vFY, cFY},
    {"mssr", vColumn, cMSSD},
    {"ccyz", vColumn, cCCYZ},
    {"yxkcdsf", vColumn, cYXKCSF},
    {"qtje", vColumn, cQT},
    {"sqkcxmhj", vColumn, cSQKCXMHJ},
    {"jcfy", vColumn, cJCFY},
    {"zykcdjze", vColumn, cZYKCDJZE},
    {"ynssde", vColumn, cYNSSDE},
    {"sl1", vRate, cSL},
    {"sskcs", vColumn, cSSKCS},
    {"ynse", vColumn, cYNSE},
    {"jmse", vColumn, cJMSE},
    {"yikjse", vColumn, cYKJSE},
    {"ybtse", vColumn, cYBTSE},
};

QString DateText(TDateTime value) { return FormatDateTime(u"yyyy-mm-dd", value); }

QString Today() { return DateText(Date()); }

QLatin1String L(const char* text) { return QLatin1String(text); }

}  // namespace

// Writes the main report from top to bottom. Each part goes to the file at once, so the order of
// the calls is the order of the document. If a part fails, the file stays without its closing tag
// and is not listed for packing.
bool TReportFileGenerator::DoGenerateFJM(bool listFile) {
  return Step("DoGenerateFJM", [&] {
    // The totals are a member and would otherwise still hold the sums of an earlier run on the
    // same generator.
    FTotals.fill(Currency());
    TTaxMLFileWriter file(WorkFile(MainReportFileName()));
    FIntermediates << file.Path();
    file.Write(TaxMLRootText(L("fjmdkdjbgbYwbw"), L("TaxMLBd_A061005020_v1.1.xsd"), 2));
    if (!DoGenerateFJMHead(file) || !DoGenerateBody(file) || !DoGenerateAffix(file)) return false;
    file.Write(QByteArrayLiteral("</taxML>"));
    // The query file passes false because it compresses the report by its path and does not go
    // through the list.
    if (listFile) FFileList << file.Path();
    return true;
  });
}

bool TReportFileGenerator::DoGenerateFJMHead(TTaxMLFileWriter& file) {
  return Step("DoGenerateFJMHead", [&] {
    const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
    // Reads the agent's fields by name, for values fetched without a getter of their own.
    const auto value = [&agent](const char* name) { return agent->GetValue(QLatin1String(name)); };
    const QString handler = value("BSRXM");
    // Taken once, so tbrq1, dlsbrq and slrq carry the same day even if the run passes midnight.
    const QString today = Today();
    QString head = QStringLiteral("<head>");
    AddElement(head, L("sblxDm"), FDeclareInfo.SBLX);
    AddElement(head, L("kjywrlx"), 2);
    AddElement(head, L("kjywrtyshxydm"), agent->GetNSRSBH());
    AddElement(head, L("kjywrmc"), agent->GetNSRMC());
    AddElement(head, L("kjywrdjxh"), agent->GetDJXH());
    AddElement(head, L("skssqq"), DateText(FBaseFuncs->PeriodStart(FDeclareInfo.SDYF)));
    AddElement(head, L("skssqz"), DateText(FBaseFuncs->PeriodEnd(FDeclareInfo.SDYF)));
    AddElement(head, L("tbrq1"), today);
    AddElement(head, L("sffbmsb"),
               FBaseFuncs->TextToBool(value("FBMSBSFQY")) ? QStringLiteral("Y") : QStringLiteral("N"));
    AddElement(head, L("bmbh"), value("BMBH"));
    AddElement(head, L("bmmc"), value("BMMC"));
    AddElement(head, L("fddbrfzrxm"), value("FRDB"));
    // An empty handler name is replaced by a fixed text, so this element is not left blank.
    AddElement(head, L("jbrxm"), handler.isEmpty() ? QStringLiteral("未实名") : handler);
    // These elements are written without a value rather than left out.
    for (const char* empty : {"dljgr", "dljgjbrxm", "dljgjbrzyzjhm"}) AddElement(head, L(empty), QString());
    AddElement(head, L("dlsbrq"), today);
    AddElement(head, L("slswjgDm"), agent->GetZGSWJG());
    AddElement(head, L("slswjgMc"), value("ZGSWJGMC"));
    AddElement(head, L("slrDm"), QStringLiteral("99999999999"));
    AddElement(head, L("slrxm"), QStringLiteral("受理人"));
    AddElement(head, L("slrq"), today);
    AddElement(head, L("jdxzDm"), value("JDXZDM"));
    head += QStringLiteral("</head>");
    file.Write(head);
    return true;
  });
}

// The details must come before the summary: reading the rows is what fills the totals.
bool TReportFileGenerator::DoGenerateBody(TTaxMLFileWriter& file) {
  return Step("DoGenerateBody", [&] {
    file.Write(QByteArrayLiteral("<body>"));
    if (!DoGenerateFJMSDXMDetail(file) || !DoGenerateSummary(file)) return false;
    file.Write(QByteArrayLiteral("</body>"));
    return true;
  });
}

bool TReportFileGenerator::DoGenerateFJMSDXMDetail(TTaxMLFileWriter& file) {
  return Step("DoGenerateFJMSDXMDetail", [&] {
    file.Write(QByteArrayLiteral("<fjmdkdjbgbMxLb>"));
    // One counter runs through both passes: after 3 labour rows the first row of the other table
    // gets number 4.
    int32_t xh = 0;
    if (!DetailPass(file, true, xh) || !DetailPass(file, false, xh)) return false;
    file.Write(QByteArrayLiteral("</fjmdkdjbgbMxLb>"));
    return true;
  });
}

// Reads one table page by page, writes a detail element per row and adds the row to the totals. A
// failed statement, a row without its person or a rate of zero adds an error and ends the pass
// with false, which stops the whole report.
bool TReportFileGenerator::DetailPass(TTaxMLFileWriter& file, bool labour, int32_t& xh) {
  const QString method = QStringLiteral("TReportFileGenerator.DoGenerateFJMSDXMDetail");
  const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
  const IntfPtr<IDBMechanism> db = GetDBMechanism();
  const TIncomeItemCodes codes = FSource.IncomeItemCodes();
  const QStringList groupIds = FSource.GroupTaxpayerIds();
  // The first two characters stand for the whole labour group when the fee is decided below.
  const QString labourPrefix = codes.LabourRemuneration.left(2);
  const QString table = labour ? QStringLiteral("Kel_FJM_LDSDB") : QStringLiteral("Kel_FJM_FLDSDB");
  int32_t offset = 0;
  for (;;) {
    const QString sql = FormatSQL(QLatin1String(labour ? kLabourSQL : kPropertySQL),
                                  {table, agent->GetKJYWRID(), FDeclareInfo.SDYF, kPageSize, offset});
    TraceSQL(sql);
    const IntfPtr<IDBQuery> query = db->NewQuery();
    if (!query->OpenSQL(sql)) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("执行数据库操作失败，请联系服务商。"));
      LogMessage(QStringLiteral("%1 执行SQL【%2】异常，原因：%3。").arg(method, sql, query->GetLastError()));
      return false;
    }
    // Collected for one page and written once after its last row; when a row fails, nothing of its
    // page reaches the file.
    QString rows;
    for (; !query->Eof(); query->Next()) {
      const auto column = [&query](TDetailColumn c) { return query->Fields(c); };
      const QString nsrid = column(cNSRID)->AsString();
      const QString sdxm = column(cSDXM)->AsString();
      TDeclarePerson person;
      // Only rows of the property table can belong to a group. Such a row needs no personal
      // record, so the person stays empty and its elements are written from that empty record.
      const bool group = !labour && std::any_of(groupIds.begin(), groupIds.end(), [&nsrid](const QString& id) {
        return id.compare(nsrid, Qt::CaseInsensitive) == 0;
      });
      if (!group && !FSource.FindPerson(nsrid, person)) {
        FErrorInfo->Add(kMessageErrorCode, QStringLiteral("组织申报文件失败，明细数据中查询不到对应的人员信息。"));
        LogMessage(QStringLiteral("%1 纳税人ID【%2】无对应的人员信息。").arg(method, nsrid));
        return false;
      }
      ++xh;
      // The column holds percent and the file wants a fraction: 20 becomes 0.2. The check below
      // compares the text, so whatever MoneyText shows as 0 is refused.
      const QString rate = MoneyText(column(cSL)->AsCurrency() / 100);
      if (rate == QLatin1String("0")) {
        FErrorInfo->Add(kMessageErrorCode,
                        QStringLiteral("系统检测到您本次申报数据中存在税率非法的异常数据，无法完成申报。"
                                       "请联系服务商或主管税务机关处理。"));
        LogMessage(QStringLiteral("姓名：%1，证照类型：%2，证照号码：%3人员存在税率为：%4的异常数据。")
                       .arg(person.XM, person.ZZLXMC, person.ZZHM, rate));
        return false;
      }
      // Decides whether the fy element gets a value. With a labour code of 0400, for example,
      // every code starting with 04 qualifies. The test for an empty code keeps a row without one
      // from matching an empty prefix.
      const bool withFee = labour && ((!sdxm.isEmpty() && sdxm.left(2) == labourPrefix) ||
                                      sdxm == codes.AuthorRemuneration || sdxm == codes.Royalties);
      const bool withBonusShare = sdxm.compare(codes.InterestDividends, Qt::CaseInsensitive) == 0 ||
                                  sdxm.compare(codes.InterestDividendsSecond, Qt::CaseInsensitive) == 0;
      const IntfPtr<IDBValue> treatyRate = column(cXDSL);
      // NULL and -1 both mean that no treaty rate applies and leave xdsl empty; a rate of 0 is a
      // real value and is written.
      const bool withTreatyRate = !treatyRate->IsNull() && treatyRate->AsFloat() != -1;

      QString row = QStringLiteral("<fjmdkdjbgbMx>");
      AddElement(row, L("xh"), xh);
      AddElement(row, L("nsrxm"), person.XM.trimmed());
      AddPersonElements(row, person);
      // A labour row stored as 0400 is reported under 0401, while the caption that follows is
      // still looked up with the stored code.
      AddElement(row, L("sdxmdm"),
                 labour && sdxm == QLatin1String("0400") ? QStringLiteral("0401") : FSource.IncomeItemCode(sdxm));
      AddElement(row, L("sdxmmc"), FSource.IncomeItemCaption(sdxm));
      for (const TDetailAmount& amount : kDetailAmounts) {
        QString text;
        switch (amount.kind) {
          case vColumn:
            // The divisor 1 leaves the value undivided, and a NULL appears as 0.
            text = FormatDBValue(*column(amount.column), true, 1, *FBaseFuncs);
            break;
          case vFY:
            // Without a fee the element stays empty, which differs from a fee of 0.
            if (withFee) text = FormatDBValue(*column(cFY), true, 1, *FBaseFuncs);
            break;
          case vRate:
            text = rate;
            break;
        }
        AddElement(row, L(amount.element), text);
      }
      AddElement(row, L("bz"), column(cBZ)->AsString());
      // Stored in percent and written as a fraction: 10 gives 0.1. The share in jjbl is converted
      // the same way.
      AddElement(row, L("xdsl"), withTreatyRate ? FormatDBValue(*treatyRate, true, 100, *FBaseFuncs) : QString());
      AddElement(row, L("jjbl"), withBonusShare ? FormatDBValue(*column(cJJBL), true, 100, *FBaseFuncs) : QString());
      row += QStringLiteral("</fjmdkdjbgbMx>");
      rows += row;

      std::array<Currency, 14> values;
      // Adds the column values themselves rather than the texts written above, so formatting has
      // no effect on the sums.
      for (std::size_t i = 0; i < kTotalColumns.size(); ++i) values[i] = column(kTotalColumns[i])->AsCurrency();
      AddToTotals(values);
    }
    const int32_t count = query->RecordCount();
    offset += count;
    file.Write(rows);
    // A page that is not full is the last. With 2300 rows the offsets are 0, 1000 and 2000, and
    // the third page brings 300; with exactly 2000 rows the third page is empty and ends the pass.
    if (count < kPageSize) return true;
  }
}

// The values must come in the order of kTotalColumns, since they are added by index.
void TReportFileGenerator::AddToTotals(const std::array<Currency, 14>& values) {
  for (std::size_t i = 0; i < FTotals.size(); ++i) FTotals[i] += values[i];
}

// Correct only after both detail passes have ended. Without rows each total is still written, as
// 0.00.
bool TReportFileGenerator::DoGenerateSummary(TTaxMLFileWriter& file) {
  return Step("DoGenerateSummary", [&] {
    QString totals = QStringLiteral("<fjmdkdjbgbMxHj>");
    for (std::size_t i = 0; i < FTotals.size(); ++i) AddElement(totals, L(kTotalElements[i]), TotalText(FTotals[i]));
    totals += QStringLiteral("</fjmdkdjbgbMxHj>");
    file.Write(totals);
    return true;
  });
}

bool TReportFileGenerator::DoGenerateAffix(TTaxMLFileWriter& file) {
  return Step("DoGenerateAffix", [&] {
    // The affix is a constant; no data of the declaration enters it.
    file.Write(QByteArrayLiteral("<bodyAffix>text</bodyAffix>"));
    return true;
  });
}
