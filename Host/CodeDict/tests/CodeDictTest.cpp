// The host's code dictionaries as the plug-ins reach them, and their data files.

#include "Host/CodeDict/CodeDictManager.h"
#include "Host/CodeDict/JMXXYHCodeDict.h"
#include "Host/CodeDict/RateTables.h"
#include "Host/Services/HostPaths.h"

#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/GlobalVarsGetters.h"

#include "Common/Framework/f_BusinessIntf.h"
#include "Host/Loader/PluginHost.h"

#include "Platform/Exceptions.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <ostream>

// Must stand in the global namespace beside QString, where the test library looks for it. Failed
// comparisons then print the text in quotes and not a list of its characters.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// For literals with Chinese text: fromLatin1, used here for plain codes, would turn each of their
// bytes into a character of its own.
QString Utf8(const char* text) { return QString::fromUtf8(text); }

// Runs each test against a host of its own, started on the staged installation, so the expected
// values are those of the shipped data files. A change to that data has to be carried into the
// tests that use this fixture.
class CodeDicts : public ::testing::Test {
 protected:
  void SetUp() override {
    // The service library comes first, since the getters reach their services through it. A fatal
    // failure here keeps the test body from running, while TearDown still runs.
    ASSERT_TRUE(host.StartServiceLibrary()) << host.LastError().toStdString();
    // Fixes the current month, so that the calls that take no month, such as GetStandardDeduction,
    // give the same answer whenever the tests are run.
    ASSERT_TRUE(GetCurrentPeriod()->ChangeIncomeMonth(QStringLiteral("201903"), 0, nullptr));
  }
  void TearDown() override { host.Shutdown(); }

  TPluginHost host{qEnvironmentVariable("BREVIK_STAGE_DIR")};
};

// A data file of its own for one test.
QString WriteDataFile(const char* name, const char* text) {
  // The folder is shared and stays after the run, and a file of the same name is overwritten.
  // Tests that may run at the same time therefore need different names.
  const QString folder = QDir::temp().filePath(QStringLiteral("brevik-codedict-test"));
  QDir().mkpath(folder);
  QFile file(folder + QLatin1Char('/') + QString::fromLatin1(name));
  // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be used in
  // a function that returns one.
  EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(text);
  // The name is taken before the local file object is destroyed. Its destruction closes the file
  // and writes out what is buffered, so the caller finds the whole text.
  return file.fileName();
}

}  // namespace

TEST_F(CodeDicts, TaxByTheTableOfAnIncomeItemKindAndMonth) {
  const IntfPtr<ISDXMParamCodeDict> tables = GetSDXMParamCodeDict();
  ASSERT_TRUE(tables);
  EXPECT_EQ(GetSDXMParamCodeDict(), tables) << "read once, kept for the process";
  struct Case {
    const char* sdxm;
    const char* kind;
    const char* month;
    const char* base;
    int result;
    const char* tax;  // tax, rate, quick deduction
  };
  // The first rows test both sides of a bound: 3000 still takes 3 %, while 3000.01 gives 3000.01 x
  // 0.1 - 210 = 90.001. For 0104 in 201905 the divisor is 6: a share of 12000 stays in the 10 %
  // row, so the tax is 72000 x 0.1 - 210 x 6 = 5940, and the quick deduction answered is still
  // 210. In 201812 the same item is taxed undivided: 60000 x 0.35 - 7160 = 13840. The last four
  // have no table for the kind, item or month, or give a text that is no month.
  const Case cases[] = {
      {"0102", "1", "201903", "3000", 0, "90|0.03|0"},
      {"0102", "1", "201903", "3000.01", 0, "90.001|0.1|210"},
      {"0102", "1", "201903", "25000", 0, "3590|0.2|1410"},
      {"0102", "1", "201903", "1000000", 0, "434840|0.45|15160"},
      {"0102", "1", "201809", "4500", 0, "345|0.1|105"},
      {"0102", "19", "201810", "4500", 0, "240|0.1|210"},
      {"0104", "1", "201905", "72000", 0, "5940|0.1|210"},
      {"0104", "1", "201905", "72000.06", 0, "5940.012|0.2|1410"},
      {"0104", "1", "201812", "60000", 0, "13840|0.35|7160"},
      {"0901", "1", "201903", "340000", 0, "68000|0.2|0"},
      {"0102", "2", "201903", "1000", -1, "-|-|-"},
      {"0107", "1", "201903", "1000", -1, "-|-|-"},
      {"0102", "1", "201108", "1000", -1, "-|-|-"},
      {"0102", "1", "2019", "1000", -1, "-|-|-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sdxm) + " " + c.kind + " " + c.month + " " + c.base);
    // A start value that no case expects. It shows whether a refused call wrote to its results,
    // which a start value of zero could hide.
    Currency tax = Currency::FromRaw(-1), rate = Currency::FromRaw(-1), quick = Currency::FromRaw(-1);
    EXPECT_EQ(tables->CalcTaxByTable(QString::fromLatin1(c.sdxm), tax, Currency::Parse(QString::fromLatin1(c.base)),
                                     rate, quick, QString::fromLatin1(c.month), QString::fromLatin1(c.kind), 0),
              c.result);
    // The three results are compared as one text, so a failure shows them together. A refused call
    // has no results to compare, hence the fixed dashes.
    const QString answer =
        c.result == 0 ? tax.ToString() + '|' + rate.ToString() + '|' + quick.ToString() : QStringLiteral("-|-|-");
    EXPECT_EQ(answer, QString::fromLatin1(c.tax));
    if (c.result != 0) {
      EXPECT_EQ(tax, Currency::FromRaw(-1)) << "left as it was";
    }
  }

  // The table of kind 3, the same for every income item: before 2019 that of labour remuneration.
  const std::tuple<const char*, double, const char*> labour[] = {{"201812", 20000, "20|0"},
                                                                 {"201812", 20000.01, "30|2000"},
                                                                 {"201812", 60000, "40|7000"},
                                                                 {"201901", 20000, "20|1410"},
                                                                 {"201901", 2000, "3|0"}};
  // Here the rate comes back as the percentage in the table (20), whereas CalcTaxByTable gives the
  // fraction (0.2). The bound belongs to the lower row: 20000 takes 20 %, and 20000.01 moves on to
  // 30 % with a quick deduction of 2000. From 201901 the same 20000 falls in a row with 1410.
  for (const auto& [month, base, answer] : labour) {
    Currency rate, quick;
    EXPECT_EQ(tables->GetRateByTable(3, QString::fromLatin1(month), base, rate, quick), 0);
    EXPECT_EQ(rate.ToString() + '|' + quick.ToString(), QString::fromLatin1(answer)) << month << " " << base;
  }
  // Both start at 1 to show that this call sets its results to zero when it finds no table.
  // CalcTaxByTable, in contrast, leaves them alone.
  Currency rate = 1, quick = 1;
  EXPECT_EQ(tables->GetRateByTable(4, QStringLiteral("201903"), 100, rate, quick), -1);
  EXPECT_EQ(rate, 0);
  EXPECT_EQ(quick, 0);

  // Raw units are ten-thousandths, so 300 is 0.03 and 2000 is 0.2. The default rate is that of the
  // table's first row, and zero when the item has no table.
  EXPECT_EQ(tables->GetDefaultRate(QStringLiteral("0102"), QStringLiteral("201903")), Currency::FromRaw(300));
  EXPECT_EQ(tables->GetDefaultRate(QStringLiteral("0902"), QStringLiteral("201903")), Currency::FromRaw(2000));
  EXPECT_EQ(tables->GetDefaultRate(QStringLiteral("9999"), QStringLiteral("201903")), 0);
  // The list gives the percentages in row order with a line break between them and none at the
  // end, so a table of one row, as for 1000 below, is just "20".
  EXPECT_EQ(tables->GetRateList(QStringLiteral("0101"), QStringLiteral("201903")),
            QStringLiteral("3\r\n10\r\n20\r\n25\r\n30\r\n35\r\n45"));
  EXPECT_EQ(tables->GetRateList(QStringLiteral("1000"), QStringLiteral("201903")), QStringLiteral("20"));
}

TEST_F(CodeDicts, DeductionsAmountsAndNamedCodes) {
  const IntfPtr<IZHCSCodeDict> amounts = GetAmountCodeDict();
  EXPECT_EQ(amounts->GetStandardDeduction(), 5000) << "of the current month, 2019-03";
  EXPECT_EQ(amounts->GetForeignDeductionOf(QStringLiteral("201809")), 4800);
  EXPECT_EQ(amounts->GetStandardDeductionOf(QStringLiteral("201809")), 3500);
  EXPECT_EQ(amounts->GetStandardDeductionOf(QStringLiteral("201001")), 0);
  EXPECT_EQ(amounts->GetCompensationBase(), 90501);
  // A twelfth of the base; the caps 12 % and 4 % of three times it; nothing before the base's first month.
  EXPECT_EQ(amounts->GetMonthlyAverageWage(QStringLiteral("202403")).ToFixed(2), QStringLiteral("7541.75"));
  // Three times 7541.75 is 22625.25; 12 % of it is 2715.03 and 4 % is 905.01. Comparing at two
  // decimals keeps digits beyond the cent out of the test.
  EXPECT_EQ(amounts->GetHousingFundCap(QStringLiteral("202403")).ToFixed(2), QStringLiteral("2715.03"));
  EXPECT_EQ(amounts->GetAnnuityCap(QStringLiteral("202403")).ToFixed(2), QStringLiteral("905.01"));
  EXPECT_EQ(amounts->GetHousingFundCap(QStringLiteral("201801")), 0);
  const IntfPtr<ISDXMParamCodeDict> tables = GetSDXMParamCodeDict();
  // In 201809 the general deduction is 3500 and the foreign one 4800, so they are not unified.
  // 201001 has no deductions at all and must answer false too, although its two amounts would both
  // read as zero.
  EXPECT_FALSE(tables->IsUnifiedDeductionMonth(QStringLiteral("201809")));
  EXPECT_TRUE(tables->IsUnifiedDeductionMonth(QStringLiteral("201810")));
  EXPECT_FALSE(tables->IsUnifiedDeductionMonth(QStringLiteral("201001")));

  const IntfPtr<ISDXMCodeDict> items = GetSDXMCodeDict();
  EXPECT_EQ(items->GetMemberCode(smWJRZCGZXJ), QStringLiteral("0102"));
  // Goes from the named member to its code and from there to the caption, so it fails if either
  // the member's code or the item's name is wrong in the data.
  EXPECT_EQ(items->GetCaption(items->GetMemberCode(smLWBC2)), Utf8("保险营销员佣金收入"));
  EXPECT_EQ(items->GetCode(Utf8("偶然所得")), QStringLiteral("1000"));
  EXPECT_EQ(items->GetCode(Utf8("无此项目")), QString());
  EXPECT_EQ(items->IndexOfCode(QStringLiteral("0101")), 0);

  EXPECT_EQ(GetZZLXCodeDict()->GetCaption(QStringLiteral("208")), Utf8("外国护照"));
  EXPECT_EQ(GetZZLXCodeDict()->GetNCXYSZZLX(), QStringLiteral("901"));
  const IntfPtr<IRZSGCYLXCodeDict> types = GetRZSGCYLXCodeDict();
  EXPECT_EQ(types->GetMemberCode(rmGY), QStringLiteral("10"));
  EXPECT_EQ(types->GetLWBCRequiredType(2), types->GetMemberCode(rmBXYXY));
  EXPECT_EQ(types->GetLWBCRequiredType(5), QString());
  const IntfPtr<IYXLZJZECodeDict> donations = GetCodeDictByCode(QStringLiteral("yxlzjze")).As<IYXLZJZECodeDict>();
  ASSERT_TRUE(donations);
  EXPECT_EQ(donations->GetProportionalKind(), 1);
  EXPECT_EQ(donations->GetFullKind(), 2);
  // An unknown dictionary code gives a null pointer and no exception, so callers have to test the
  // result before using it.
  EXPECT_EQ(GetCodeDictByCode(QStringLiteral("NONE")), nullptr);

  const IntfPtr<ISLCodeDict> rates = GetRateCodeDict();
  EXPECT_EQ(rates->GetSLList(QStringLiteral("0700"), QStringLiteral("201903")), QStringLiteral("20.00"));
  EXPECT_EQ(rates->IndexOfSL(QStringLiteral("20.00"), QStringLiteral("0700"), QStringLiteral("201903")), 0);
  EXPECT_TRUE(rates->GetXDSLList(QStringLiteral("0600"), QStringLiteral("201903")).contains(QStringLiteral("7.50")));
  // Without a month no rate can be chosen, and the list is empty rather than that of the current
  // month.
  EXPECT_EQ(rates->GetXDSLList(QStringLiteral("0600"), QString()), QString());
}

TEST_F(CodeDicts, CountriesTreatiesAndReductionMatters) {
  const IntfPtr<ICodeDict> countries = GetCodeDictByCode(QStringLiteral("gj"));
  ASSERT_TRUE(countries);
  EXPECT_EQ(countries->GetCaption(QStringLiteral("840")), Utf8("美国"));
  // Codes are texts and keep their leading zeros: "004" is not the same key as "4".
  EXPECT_EQ(countries->GetCaption(QStringLiteral("004")), Utf8("阿富汗"));
  EXPECT_EQ(countries->GetCode(Utf8("日本")), QStringLiteral("392"));

  const IntfPtr<IJMXXCodeDict> treaties = GetJMXXCodeDict();
  ASSERT_TRUE(treaties);
  // The key joins a country code and an article number: "840-10" gives the name of the treaty with
  // country 840 followed by its tenth article. An unknown country, as in "999-10", gives nothing
  // at all, not the article alone.
  EXPECT_EQ(treaties->GetSSXDMCJTK(QStringLiteral("840-10")),
            Utf8("中华人民共和国政府和美利坚合众国政府关于对所得避免双重征税和防止偷漏税的协定第十条"));
  EXPECT_EQ(treaties->GetSSXDMCJTK(QStringLiteral("999-10")), QString());
  EXPECT_EQ(treaties->GetCaption(QStringLiteral("11")), Utf8("利息"));
  EXPECT_EQ(treaties->GetXDNRCodes(), (QStringList{"10", "11", "12"})) << "the last is the default type";
  const QStringList names = treaties->GetSSXDNames();
  // The count must be checked before first() is called, which needs a list that is not empty. It
  // follows the shipped data.
  ASSERT_EQ(names.size(), 15);
  EXPECT_EQ(names.first(), treaties->GetSSXDMCJTK(QStringLiteral("840-09")));
  EXPECT_EQ(treaties->GetSSXDDM(names.first()), QStringLiteral("840-09"));
  EXPECT_EQ(treaties->GetSSXDDM(Utf8("中华人民共和国政府")), QString()) << "a part of a name is no name";
  QStringList matterNames, matterCodes;
  // The same two lists are passed to both calls. After the second, the codes hold only XD12 and no
  // longer SXA031999999, so a call replaces what the lists held and does not append to it.
  treaties->GetSSXDJMSXList(QStringLiteral("12"), matterNames, matterCodes);
  EXPECT_EQ(matterCodes, QStringList{"SXA031999999"});
  treaties->GetSSXDJMXZList(QStringLiteral("12"), QStringLiteral("SXA031999999"), matterNames, matterCodes);
  EXPECT_EQ(matterCodes, QStringList{"XD12"});
  const IntfPtr<ISDXMCodeDict> items = GetSDXMCodeDict();
  EXPECT_EQ(items->GetXDNRItems().value(items->GetXDNRItems().size() - 1), items->GetMemberCode(smTXQSYFSD))
      << "royalties, the last of the typed items";

  const IntfPtr<ITreeCodeDict> matters = GetTreeCodeDict();
  ASSERT_TRUE(matters);
  EXPECT_EQ(matters->GetCaption(QStringLiteral("SXA031999999")), Utf8("其他"));
  EXPECT_EQ(matters->GetCaption(QStringLiteral("02")), QString()) << "the treaty contents are not matters";
  EXPECT_EQ(matters->GetJMXZCaption(0, QStringLiteral("0500"), QStringLiteral("SXA031999999"), QStringLiteral("X")),
            QString());
}

// The shipped resident relief matters: a matter by kind and the income items
// it is allowed for, its natures under it and nowhere else.
TEST_F(CodeDicts, RegionsAreNamedByTheirNormalisedCode) {
  const IntfPtr<ICodeDict> regions = GetCodeDictByCode(QStringLiteral("xzqh"));
  ASSERT_TRUE(regions);
  const IntfPtr<IBaseFuncs> funcs = GetBaseFuncs();
  // Short codes are filled up with zeros and long ones cut: "31" becomes 3100 and then 310000, and
  // "310115" becomes 3101 and then 310100. Blanks around a code are dropped. "31A" is no number
  // and empties both results, while "99" is well formed and is normalised, but has no name.
  const struct {
    const char16_t* Installed;
    const char16_t* Code;        // the installation's code brought to four digits
    const char16_t* Normalised;  // the dictionary's key
    const char16_t* Name;
  } cases[] = {
      {u"31", u"3100", u"310000", u"上海市"},
      {u"310115", u"3101", u"310100", u"上海市"},
      {u"3302", u"3302", u"330200", u"宁波市"},
      {u"3300", u"3300", u"330000", u"浙江省"},
      {u" 4403 ", u"4403", u"440300", u"深圳市"},
      {u"65", u"6500", u"650000", u"新疆维吾尔自治区"},
      {u"99", u"9900", u"990000", u""},
      {u"31A", u"", u"", u""},
      {u"", u"", u"", u""},
  };
  for (const auto& row : cases) {
    // The code is changed in place by the call, so each case starts with fresh strings and nothing
    // carries over from the case before.
    QString code = QString::fromUtf16(row.Installed), normalised;
    funcs->NormaliseRegionCode(code, 4, normalised, 1);
    EXPECT_EQ(code, QString::fromUtf16(row.Code)) << QString::fromUtf16(row.Installed).toStdString();
    EXPECT_EQ(normalised, QString::fromUtf16(row.Normalised)) << QString::fromUtf16(row.Installed).toStdString();
    EXPECT_EQ(regions->GetCaption(normalised), QString::fromUtf16(row.Name))
        << QString::fromUtf16(row.Installed).toStdString();
  }
  // Six digits are again cut to four, 330212 to 3302, but kind 0 does not fill the result up to
  // the six digits that the region dictionary uses as its key.
  QString code = QStringLiteral("330212"), normalised;
  funcs->NormaliseRegionCode(code, 4, normalised, 0);
  EXPECT_EQ(normalised, QStringLiteral("3302")) << "kind 0 keeps the shortened code";
}

TEST_F(CodeDicts, ResidentReliefMattersByKindIncomeItemAndMatter) {
  const IntfPtr<IJMXXYHCodeDict> relief = GetJMXXYHCodeDict();
  ASSERT_TRUE(relief);
  const QString disabled = Utf8("残疾、孤老人员和烈属的所得");
  EXPECT_EQ(relief->GetJMSXCaption(QStringLiteral("JS05-01")), disabled);
  EXPECT_EQ(relief->GetJMSXCode(disabled), QStringLiteral("JS05-01"));
  EXPECT_EQ(relief->GetJMSXCaption(QStringLiteral("NONE")), QString());
  // The list is split here, so that a whole caption has to match. The two checks for absence below
  // search the undivided text, so that the words may not appear even inside another caption.
  EXPECT_TRUE(relief->GetJMSXList(0, QStringLiteral("0101")).split(QStringLiteral("\r\n")).contains(disabled));
  EXPECT_FALSE(relief->GetJMSXList(1, QStringLiteral("0101")).contains(disabled))
      << "a reduction is no tax-free matter";
  EXPECT_FALSE(relief->GetJMSXList(1, QStringLiteral("0101")).contains(Utf8("国债"))) << "interest only";
  // The natures come in file order, which callers may show as it stands.
  EXPECT_EQ(relief->GetJMXZList(0, QStringLiteral("0101"), QStringLiteral("JS05-01")),
            Utf8("残疾人员的所得\r\n孤老人员的所得\r\n烈属的所得"));
  EXPECT_EQ(relief->GetJMXZCaption(0, QStringLiteral("0101"), QStringLiteral("JS05-01"), QStringLiteral("JS05-01-3")),
            Utf8("烈属的所得"));
  EXPECT_EQ(relief->GetJMXZCode(0, QStringLiteral("0101"), QStringLiteral("JS05-01"), Utf8("烈属的所得")),
            QStringLiteral("JS05-01-3"));
  // A nature of another matter, a matter of the other kind, an item the matter does not allow.
  EXPECT_EQ(relief->GetJMXZCaption(0, QStringLiteral("0101"), QStringLiteral("JS05-01"), QStringLiteral("JS05-02-1")),
            QString());
  // JS05-01 is a matter of kind 0. Asked for under kind 1 it is turned down before its natures are
  // looked at, although JS05-01-1 does belong to it.
  EXPECT_EQ(relief->GetJMXZCaption(1, QStringLiteral("0101"), QStringLiteral("JS05-01"), QStringLiteral("JS05-01-1")),
            QString());
  EXPECT_EQ(relief->GetJMXZCaption(1, QStringLiteral("0101"), QStringLiteral("MS04-02"), QStringLiteral("MS04-02-1")),
            QString());
  // "*": any income item.
  EXPECT_EQ(relief->GetJMXZCaption(0, QStringLiteral("0111"), QStringLiteral("JS05-03"), QStringLiteral("JS05-03-1")),
            Utf8("国务院规定的其他减税情形"));
}

TEST(CodeDictFiles, ReductionNaturesHangUnderWayItemAndMatter) {
  // M1 stands under two income items, and N1 under both ways of item 0500 with different captions.
  // A lookup that left out the way or the item would therefore give a wrong answer below. No host
  // is needed, as the dictionaries are built straight from the file.
  const QString file = WriteDataFile("JMXX.txt",
                                     "[JMSX]\n0500 | M1 | matter one\n0400 | M1 | matter one\n"
                                     "[JMXZ]\n0 | 0500 | M1 | N1 | nature one\n1 | 0500 | M1 | N1 | tax-free one\n");
  const IntfPtr<ITreeCodeDict> dict(new TTreeCodeDict(TCodeDictFile::Load(file)));
  // The two rows of M1 give its caption once, not once for each income item.
  EXPECT_EQ(dict->GetCaptionList(), QStringLiteral("matter one"));
  EXPECT_EQ(dict->GetJMXZCaption(0, QStringLiteral("0500"), QStringLiteral("M1"), QStringLiteral("N1")),
            QStringLiteral("nature one"));
  EXPECT_EQ(dict->GetJMXZCaption(1, QStringLiteral("0500"), QStringLiteral("M1"), QStringLiteral("N1")),
            QStringLiteral("tax-free one"));
  // 0400 does have the matter M1, but the file gives it no nature there, and the one of 0500 must
  // not be used in its place.
  EXPECT_EQ(dict->GetJMXZCaption(0, QStringLiteral("0400"), QStringLiteral("M1"), QStringLiteral("N1")), QString());

  // The same rows as lists of an income item and way.
  const IntfPtr<IJMXXCodeDict> lists(new TJMXXCodeDict(TCodeDictFile::Load(file)));
  QStringList names, codes;
  // The matter rows carry no way, so M1 is listed under way 1 as well, even though 0400 has no
  // natures.
  lists->GetJMSXList(1, QStringLiteral("0400"), names, codes);
  EXPECT_EQ(codes, QStringList{"M1"});
  lists->GetJMXZList(1, QStringLiteral("0500"), QStringLiteral("M1"), names, codes);
  EXPECT_EQ(names, QStringList{"tax-free one"});
  // The codes still hold N1 from the call before, so an empty list shows that a search without a
  // result clears them.
  lists->GetJMXZList(0, QStringLiteral("0400"), QStringLiteral("M1"), names, codes);
  EXPECT_TRUE(codes.isEmpty());
}

TEST(CodeDictFiles, MalformedFilesAreRefusedWithTheirReason) {
  // Comment lines and blank lines are passed over, and the blanks around each field are cut off.
  const TCodeDictFile rows = TCodeDictFile::Load(WriteDataFile("rows.txt", "# comment\n[A]\n x | y \n\n[B]\n1|2|3\n"));
  EXPECT_EQ(rows.Rows(QStringLiteral("A")), (QList<QStringList>{{"x", "y"}}));
  // value(0) gives an empty list when there is no row, so a failure shows as a wrong size and not
  // as an access outside the list.
  EXPECT_EQ(rows.Rows(QStringLiteral("B")).value(0).size(), 3);
  EXPECT_TRUE(rows.Rows(QStringLiteral("C")).isEmpty());

  EXPECT_THROW(TCodeDictFile::Load(QStringLiteral("/nonexistent/SDXM.txt")), EInOutError);
  // A row before the first section heading belongs to no section and is refused while the file is
  // loaded, before any dictionary is built from it.
  EXPECT_THROW(TCodeDictFile::Load(WriteDataFile("outside.txt", "1 | 2\n[A]\n")), EConvertError);
  // Builds three dictionaries from the same file and gives the message of the first EConvertError,
  // or an empty text when all of them accept it. Each bad file needs only the section it is about.
  // Loading stands outside the try, so a fault in the file's layout is not taken for a refusal by
  // a dictionary.
  const auto refused = [](const char* name, const char* text) {
    const TCodeDictFile file = TCodeDictFile::Load(WriteDataFile(name, text));
    try {
      IntfPtr<ISDXMParamCodeDict> tables(new TSDXMParamCodeDict(file, IntfPtr<TZHCSCodeDict>(new TZHCSCodeDict(file))));
      IntfPtr<ISDXMCodeDict> items(new TSDXMCodeDict(file));
      return QString();
    } catch (const EConvertError& e) {
      return e.Message();
    }
  };
  // The only row has the bound 1000, so an income above it would find no rate. The last row of a
  // table has to be the open one, "*".
  EXPECT_TRUE(refused("open.txt", "[Table T]\n1000 | 3 | 0\n").contains(Utf8("须以“*”行结束")));
  EXPECT_TRUE(refused("table.txt", "[Uses]\n0101 | 1 | 201901 | Missing\n").contains(Utf8("没有税率表Missing")));
  EXPECT_TRUE(refused("month.txt", "[Deductions]\n2019 | 5000 | 5000\n").contains(Utf8("[2019]不是月份")));
  EXPECT_TRUE(refused("amount.txt", "[Deductions]\n201901 | five | 5000\n").contains(Utf8("[five]不是金额")));
  EXPECT_TRUE(refused("member.txt", "[Members]\nNOSUCH | 0101\n").contains(Utf8("没有成员NOSUCH")));
  // The counterpart to the refusals: a complete table and its use pass, and the absence of the
  // other sections is no error.
  EXPECT_EQ(refused("fine.txt", "[Table T]\n* | 20 | 0\n[Uses]\n0901 | 1 | 201901 | T\n"), QString());
}

TEST(CodeDictFiles, HelpTextsAreFoundByKeyAndCategory) {
  // The section is the category, and only the first separator of a row divides the key from its
  // text. The SRE row therefore keeps "收入 | 含税" as one text.
  const TCodeDictFile file =
      TCodeDictFile::Load(WriteDataFile("help.txt",
                                        "# help\n[0101]\nYLBX | 基本养老保险费的说明\n"
                                        "SRE | 收入 | 含税\n[NSGLRY]\nNSGLRY_XM | 姓名的说明\n"));
  const IntfPtr<IHelpTextCodeDict> help(new THelpTextCodeDict(file));
  struct Case {
    const char* key;
    const char* category;
    const char* text;
  };
  // XM finds nothing because the key in the file is NSGLRY_XM: the category is not put before the
  // key when searching.
  const Case cases[] = {
      {"YLBX", "0101", "基本养老保险费的说明"},
      {"SRE", "0101", "收入 | 含税"},  // the separator inside a text stays
      {"YLBX", "0400", ""},            // another category has its own texts
      {"XM", "NSGLRY", ""},
      {"NSGLRY_XM", "NSGLRY", "姓名的说明"},
      {"ylbx", "0101", ""},  // keys are exact
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(help->GetHelpText(QString::fromLatin1(c.key), QString::fromLatin1(c.category)), Utf8(c.text));
  }
}

TEST_F(CodeDicts, TheShippedHelpTextsExplainTheWageFields) {
  const IntfPtr<IHelpTextCodeDict> help = GetHelpTextCodeDict();
  ASSERT_TRUE(help);
  // Only the key phrase is looked for, so the wording around it may be edited in the shipped file
  // without breaking the test.
  EXPECT_TRUE(help->GetHelpText(QStringLiteral("YLBX"), QStringLiteral("0101")).contains(Utf8("基本养老保险费")));
  EXPECT_FALSE(help->GetHelpText(QStringLiteral("XM"), QStringLiteral("NSGLRY")).isEmpty());
  // The lookup by dictionary code and the getter must lead to the same object, not to two readings
  // of the file.
  EXPECT_EQ(GetCodeDictByCode(QStringLiteral("HelpText")), help);
}

// The home page's Prepare: a dictionary whose file changed since it was read
// is read again when next asked for; the others are kept as they are.
TEST(CodeDictPrepare, AChangedFileIsReadAgainAndAnUnchangedOneKept) {
  const QString install = QDir::temp().filePath(QStringLiteral("brevik-codedict-prepare"));
  // Clears away what an interrupted run may have left, since copying does not overwrite an
  // existing file and would then fail.
  QDir(install).removeRecursively();
  const QString folder = install + QStringLiteral("/Config/CodeDict/");
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString stage = qEnvironmentVariable("BREVIK_STAGE_DIR") + QStringLiteral("/Config/CodeDict/");
  for (const char* name : {"GJ.txt", "ZZLX.txt"})
    ASSERT_TRUE(QFile::copy(stage + QLatin1String(name), folder + QLatin1String(name))) << name;
  // Set before the first dictionary is asked for, so that the manager reads the copies and the row
  // added below does not touch the staged files. The setting outlives the manager, which is why it
  // is put back at the end.
  SetHostInstallDir(install);
  const IntfPtr<TCodeDictManager> manager(new TCodeDictManager());
  const IntfPtr<ICodeDict> countries = manager->GetGJCodeDict();
  const IntfPtr<ICodeDict> kinds = manager->GetZZLXCodeDict();
  ASSERT_TRUE(countries && kinds);
  EXPECT_EQ(countries->GetCaption(QStringLiteral("004")), Utf8("阿富汗"));
  const IntfPtr<IHomePageCodeDict> home = manager->GetHomePageCodeDict();
  ASSERT_TRUE(home);
  home->Prepare();
  // Compares the objects, not their contents: a second reading of the same file would answer alike
  // but be another object.
  EXPECT_EQ(manager->GetGJCodeDict(), countries) << "nothing changed";

  QFile file(folder + QStringLiteral("GJ.txt"));
  ASSERT_TRUE(file.open(QIODevice::Append));
  file.write("999 | 测试地区\n");
  // Closing writes the row to disk; until then Prepare could still find the file unchanged.
  file.close();
  home->Prepare();
  const IntfPtr<ICodeDict> again = manager->GetGJCodeDict();
  ASSERT_TRUE(again);
  // The old dictionary is still held by countries, so the new one cannot have been given its
  // address and the comparison is reliable. Callers that keep a pointer go on using the old
  // contents until they ask again.
  EXPECT_NE(again, countries);
  EXPECT_EQ(again->GetCaption(QStringLiteral("999")), Utf8("测试地区"));
  EXPECT_EQ(manager->GetZZLXCodeDict(), kinds) << "its file did not change";
  SetHostInstallDir(QString());
  QDir(install).removeRecursively();
}
