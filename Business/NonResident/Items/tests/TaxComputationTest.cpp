// The tax of every income kind from its entered amounts: one row per case,
// each with every property the computation sets.

#include "ItemsTestSupport.h"

namespace {

// The properties every kind's computation sets; a row names those that are not 0.
const QStringList kComputed{QStringLiteral("SREHS"),    QStringLiteral("SQKCXMHJ"), QStringLiteral("ZYKCDJZE"),
                            QStringLiteral("MSXMHJ"),   QStringLiteral("YNSSDE"),   QStringLiteral("SL"),
                            QStringLiteral("SSKCS"),    QStringLiteral("YNSE"),     QStringLiteral("JMSE"),
                            QStringLiteral("YINGKJSE"), QStringLiteral("YBTSE"),    QStringLiteral("KCJJCXMHJ")};

struct TGoldenRow {
  const char* kind;
  const char* input;     // set in this order
  const char* params;    // CalcTax's parameter text
  const char* expected;  // the computed properties that are not 0, and kind-specific ones
};

const TGoldenRow kGolden[] = {
    // Regular wages of a person from abroad: the from-abroad deduction, tail A.
    {"WJRZCGZXJ", "SDXM=0102;SDYF=201903;SRE=30000", "",
     "SREHS=30000;MSXMHJ=5000;YNSSDE=25000;SL=20;SSKCS=1410;YNSE=3590;YINGKJSE=3590;YBTSE=3590;KCJJCXMHJ=5000;"
     "JCFY=5000"},
    {"WJRZCGZXJ", "SDXM=0102;SDYF=201903;SRE=30000;YKJSE=4000", "",
     "SREHS=30000;MSXMHJ=5000;YNSSDE=25000;SL=20;SSKCS=1410;YNSE=3590;YINGKJSE=3590;KCJJCXMHJ=5000"},
    {"WJRZCGZXJ", "SDXM=0102;SDYF=201903;SRE=30000;QT=1000;MSSD=500", "",
     "SREHS=30000;SQKCXMHJ=1000;MSXMHJ=6500;YNSSDE=23500;SL=20;SSKCS=1410;YNSE=3290;YINGKJSE=3290;YBTSE=3290;"
     "KCJJCXMHJ=6000"},
    // A failed look-up: the default rate of the income item, no tax.
    {"WJRZCGZXJ", "SDXM=0107;SDYF=201903;SRE=30000", "", "SREHS=30000;MSXMHJ=5000;YNSSDE=25000;SL=3;KCJJCXMHJ=5000"},
    // Several months' bonus: from 2019 six times the tax of a sixth, before on the whole; tail B.
    {"WJRYSYJJ", "SDXM=0104;SDYF=201905;SRE=60000", "",
     "SREHS=60000;YNSSDE=60000;SL=10;SSKCS=210;YNSE=4740;YINGKJSE=4740;YBTSE=4740"},
    // The quick deduction stored is the monthly table's, the one taken off each sixth.
    {"WJRYSYJJ", "SDXM=0104;SDYF=201905;SRE=600000", "",
     "SREHS=600000;YNSSDE=600000;SL=45;SSKCS=15160;YNSE=179040;YINGKJSE=179040;YBTSE=179040"},
    {"WJRYSYJJ", "SDXM=0104;SDYF=201812;SRE=60000;YKJSE=20000", "",
     "SREHS=60000;YNSSDE=60000;SL=35;SSKCS=7160;YNSE=13840;YINGKJSE=13840"},
    // Compensation for ending a labour contract: the part above the tax-free part is taxed.
    {"JCLDHTYCXBC", "SDXM=0107;SDYF=201903;SRE=300000;MSSD=271503", "",
     "SREHS=300000;MSXMHJ=271503;YNSSDE=28497;SL=25;SSKCS=2660;YNSE=4464.25;YINGKJSE=4464.25;YBTSE=4464.25;"
     "JCFY=5000"},
    // Stock options: the tax of a month's share times the months (1 to 12); tail C.
    {"GPQQXQSR", "SDXM=0108;SDYF=201903;SRE=120000;GDYFS=6", "",
     "SREHS=120000;YNSSDE=120000;SL=20;SSKCS=1410;YNSE=15540;YINGKJSE=15540;YBTSE=15540;BCYNSSDE=120000"},
    {"GPQQXQSR", "SDXM=0108;SDYF=201903;SRE=120000;GDYFS=0", "",
     "SREHS=120000;YNSSDE=120000;SL=45;SSKCS=15160;YNSE=38840;YINGKJSE=38840;YBTSE=38840;BCYNSSDE=120000"},
    {"GPQQXQSR", "SDXM=0108;SDYF=201903;SRE=120000;GDYFS=13", "",
     "SREHS=120000;YNSSDE=120000;SL=10;SSKCS=210;YNSE=9480;YINGKJSE=9480;YBTSE=9480;BCYNSSDE=120000"},
    {"GPQQXQSR", "SDXM=0108;SDYF=201903;SRE=100000;LJXQSR=20000;GDYFS=6;YKJSE=20000", "",
     "SREHS=100000;YNSSDE=120000;SL=20;SSKCS=1410;YNSE=15540;YINGKJSE=15540;YBTSE=-4460;BCYNSSDE=100000"},
    // Labour remuneration: 20 % expense; sub-items 2 and 3 also a quarter as business cost.
    {"LWBC", "SDXM=0401;SDYF=201903;SRE=10000", "",
     "SREHS=10000;YNSSDE=8000;SL=10;SSKCS=210;YNSE=590;YINGKJSE=590;YBTSE=590;FY=2000;ZYCB=0"},
    {"LWBC", "SDXM=0402;SDYF=201903;SRE=10000;YXKCSF=100", "",
     "SREHS=10000;SQKCXMHJ=2100;MSXMHJ=2100;YNSSDE=5900;SL=10;SSKCS=210;YNSE=380;YINGKJSE=380;YBTSE=380;"
     "KCJJCXMHJ=2100;FY=2000;ZYCB=2000;YXKCSF=100"},
    {"LWBC", "SDXM=0401;SDYF=201903;SRE=10000;YXKCSF=100;JZLX=1;SJJZE=5000", "",
     "SREHS=10000;ZYKCDJZE=2400;MSXMHJ=2400;YNSSDE=5600;SL=10;SSKCS=210;YNSE=350;YINGKJSE=350;YBTSE=350;"
     "KCJJCXMHJ=2400;FY=2000;YXKCSF=0"},
    {"LWBC", "SDXM=0401;SDYF=201812;SRE=30000", "",
     "SREHS=30000;YNSSDE=24000;SL=30;SSKCS=2000;YNSE=5200;YINGKJSE=5200;YBTSE=5200;FY=6000"},
    // Author's remuneration: at least 30 % of the income after expense is tax-free.
    {"GCSD", "SDXM=0500;SDYF=201903;SRE=10000;MSSD=5000", "COL_USERCHANGE=SRE;",
     "SREHS=10000;MSXMHJ=2400;YNSSDE=5600;SL=10;SSKCS=210;YNSE=350;YINGKJSE=350;YBTSE=350;MSSD=2400;FY=2000"},
    {"GCSD", "SDXM=0500;SDYF=201903;SRE=10000;MSSD=3000", "",
     "SREHS=10000;MSXMHJ=3000;YNSSDE=5000;SL=10;SSKCS=210;YNSE=290;YINGKJSE=290;YBTSE=290;MSSD=3000;FY=2000"},
    {"GCSD", "SDXM=0500;SDYF=201903;SRE=10000;MSSD=9000", "",
     "SREHS=10000;MSXMHJ=2400;YNSSDE=5600;SL=10;SSKCS=210;YNSE=350;YINGKJSE=350;YBTSE=350;MSSD=2400;FY=2000"},
    // Royalties: the treaty rate reduces the tax to its own; a row entered without
    // one claims no treaty.
    {"TXQSYFSD", "SDXM=0600;SDYF=201905;SRE=200000", "",
     "SREHS=200000;YNSSDE=160000;SL=45;SSKCS=15160;YNSE=56840;YINGKJSE=56840;YBTSE=56840;FY=40000;XDSL=-1"},
    {"TXQSYFSD", "SDXM=0600;SDYF=201905;SRE=200000;XDSL=10", "",
     "SREHS=200000;YNSSDE=160000;SL=45;SSKCS=15160;YNSE=56840;JMSE=40840;YINGKJSE=16000;YBTSE=16000;FY=40000"},
    {"TXQSYFSD", "SDXM=0600;SDYF=201903;SRE=100000;XDSL=-1", "",
     "SREHS=100000;YNSSDE=80000;SL=35;SSKCS=7160;YNSE=20840;YINGKJSE=20840;YBTSE=20840;FY=20000"},
    {"TXQSYFSD", "SDXM=0600;SDYF=201903;SRE=100000;XDSL=10", "",
     "SREHS=100000;YNSSDE=80000;SL=35;SSKCS=7160;YNSE=20840;JMSE=12840;YINGKJSE=8000;YBTSE=8000;FY=20000"},
    {"TXQSYFSD", "SDXM=0600;SDYF=201903;SRE=100000;XDSL=20", "",
     "SREHS=100000;YNSSDE=80000;SL=35;SSKCS=7160;YNSE=20840;JMSE=4840;YINGKJSE=16000;YBTSE=16000;FY=20000"},
    // Interest: 20 % of the part the reduction ratio keeps; tail C keeps a refund.
    {"LGH", "SDXM=0700;SDYF=201903;SRE=10000;XDSL=-1", "",
     "SREHS=10000;YNSSDE=10000;SL=20;YNSE=2000;YINGKJSE=2000;YBTSE=2000;JJBL=100"},
    {"LGH", "SDXM=0700;SDYF=201903;SRE=10000;XDSL=10", "",
     "SREHS=10000;YNSSDE=10000;SL=20;YNSE=2000;JMSE=1000;YINGKJSE=1000;YBTSE=1000;JJBL=100"},
    {"LGH", "SDXM=0700;SDYF=201903;SRE=10000;XDSL=20;YKJSE=3000", "",
     "SREHS=10000;YNSSDE=10000;SL=20;YNSE=2000;YINGKJSE=2000;YBTSE=-1000;JJBL=100"},
    {"LGH", "SDXM=0702;JJBL=50;SDYF=201903;SRE=10000", "",
     "SREHS=10000;YNSSDE=5000;SL=20;YNSE=1000;YINGKJSE=1000;YBTSE=1000;JJBL=50"},
    {"LGH", "SDXM=0799;JJBL=50;SDYF=201903;SRE=10000", "",
     "SREHS=10000;YNSSDE=10000;SL=20;YNSE=2000;YINGKJSE=2000;YBTSE=2000;JJBL=100"},
    // Lease: 800 up to 4,000 after the tax-free income, 20 % above.
    {"QTCCZL", "SDXM=0800;SDYF=201903;SRE=4000", "",
     "SREHS=4000;MSXMHJ=800;YNSSDE=3200;SL=20;YNSE=640;YINGKJSE=640;YBTSE=640;KCJJCXMHJ=800;JCFY=800"},
    {"QTCCZL", "SDXM=0800;SDYF=201903;SRE=4000.01", "",
     "SREHS=4000.01;MSXMHJ=800.002;YNSSDE=3200.008;SL=20;YNSE=640;YINGKJSE=640;YBTSE=640;KCJJCXMHJ=800.002;"
     "JCFY=800.002"},
    {"QTCCZL", "SDXM=0800;SDYF=201903;SRE=5000;MSSD=1000", "",
     "SREHS=5000;MSXMHJ=1800;YNSSDE=3200;SL=20;YNSE=640;YINGKJSE=640;YBTSE=640;KCJJCXMHJ=800;JCFY=800"},
    // Auctions at the chosen rate; transfers and incidental income by their table.
    {"PMSD", "SDXM=0903;SDYF=201903;SRE=100000;SL=3", "",
     "SREHS=100000;YNSSDE=100000;SL=3;YNSE=3000;YINGKJSE=3000;YBTSE=3000"},
    {"PMSD", "SDXM=0903;SDYF=201903;SRE=100000;SL=20;SFTGCCYZPZ=1;CCYZ=60000;YXKCSF=5000", "",
     "SREHS=100000;SQKCXMHJ=65000;MSXMHJ=65000;YNSSDE=35000;SL=20;YNSE=7000;YINGKJSE=7000;YBTSE=7000;"
     "KCJJCXMHJ=65000"},
    {"GQZR", "SDXM=0901;SDYF=201903;SRE=1000000;CCYZ=600000;YXKCSF=10000;TZDK=50000", "",
     "SREHS=1000000;SQKCXMHJ=660000;MSXMHJ=660000;YNSSDE=340000;SL=20;YNSE=68000;YINGKJSE=68000;YBTSE=68000;"
     "KCJJCXMHJ=660000;QTHJ=50000"},
    {"CCZR", "SDXM=0902;SDYF=201903;SRE=500000;CCYZ=300000;YXKCSF=20000;QT=10000", "",
     "SREHS=500000;SQKCXMHJ=330000;MSXMHJ=330000;YNSSDE=170000;SL=20;YNSE=34000;YINGKJSE=34000;YBTSE=34000;"
     "KCJJCXMHJ=330000"},
    {"CCZRBase", "SDXM=0902;SDYF=201903;SRE=500000;CCYZ=300000;YXKCSF=20000;QT=10000", "",
     "SREHS=500000;MSXMHJ=320000;YNSSDE=180000;SL=20;YNSE=36000;YINGKJSE=36000;YBTSE=36000;KCJJCXMHJ=320000"},
    {"ORSD", "SDXM=1001;SDYF=201903;SRE=10000;JZLX=2;SJJZE=1000", "",
     "SREHS=10000;ZYKCDJZE=1000;MSXMHJ=1000;YNSSDE=9000;SL=20;YNSE=1800;YINGKJSE=1800;YBTSE=1800;"
     "KCJJCXMHJ=1000"},
    // Annual bonus: the wage's shortfall below its deduction first, the rate of a twelfth; tail D.
    {"QNJ", "SDXM=0103;NSRID=P001;SDYF=201903;SRE=36000;YKJSE=1500", "",
     "SREHS=36000;MSXMHJ=2000;YNSSDE=34000;SL=3;YNSE=1020;YINGKJSE=1020;YBTSE=-480;KCJJCXMHJ=2000;"
     "JCFY=2000;DYGZ=3000;DYGZJCFY=5000;YGZXJSDYJCFYECE=2000;SRE=36000"},
};

}  // namespace

TEST_F(ItemsTest, GoldenTableOfTheTaxComputation) {
  IntfPtr<IKel_FJM_TaxItem> wage = NewItem(QStringLiteral("WJRZCGZXJ"));
  SetValues(wage.get(), QStringLiteral("SDXM=0102;SDYF=201903;SRE=3000;JCFY=5000"));
  UseWageManager().Rows.push_back(wage);

  for (const TGoldenRow& row : kGolden) {
    SCOPED_TRACE(std::string(row.kind) + " " + row.input + " " + row.params);
    const IntfPtr<IKel_FJM_TaxItem> item = NewItem(QString::fromLatin1(row.kind));
    SetValues(item.get(), QString::fromLatin1(row.input));
    ASSERT_EQ(item->CalcTax(QString::fromLatin1(row.params)), 0);

    QHash<QString, QString> expected;
    for (const QString& name : kComputed) expected.insert(name, QStringLiteral("0"));
    for (const QString& pair : QString::fromLatin1(row.expected).split(QLatin1Char(';')))
      expected.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    for (auto it = expected.constBegin(); it != expected.constEnd(); ++it)
      EXPECT_EQ(ExactValue(item.get(), it.key()), it.value()) << it.key().toStdString();
  }
}

TEST_F(ItemsTest, TheAnnualBonusAsksForThePersonsWageRowsOfTheMonth) {
  TFakeWageManager& wages = UseWageManager();
  const IntfPtr<IKel_FJM_TaxItem> bonus = NewItem(QStringLiteral("QNJ"));
  SetValues(bonus.get(), QStringLiteral("SDXM=0103;SDYF=201903;SRE=12000"));

  // No wage row: no shortfall, and the 3 % of a twelfth.
  ASSERT_EQ(bonus->CalcTax(QString()), 0);
  EXPECT_EQ(ExactValue(bonus.get(), QStringLiteral("YGZXJSDYJCFYECE")), QStringLiteral("0"));
  EXPECT_EQ(ExactValue(bonus.get(), QStringLiteral("YNSE")), QStringLiteral("360"));
  EXPECT_EQ(wages.Asked.last(), QStringLiteral("P001|1|")) << "the person's rows of any wage item";

  // The wage manager fails: the computation stops with its message on the item.
  wages.FailWith = QStringLiteral("数据库忙");
  EXPECT_EQ(bonus->CalcTax(QString()), -1);
  EXPECT_EQ(RecordsOf(bonus.get()), QStringList{QStringLiteral("YGZXJSDYJCFYECE:Error:数据库忙")});
}

TEST_F(ItemsTest, ComputationsThatStop) {
  // The compensation needs the person record.
  const IntfPtr<IKel_FJM_TaxItem> compensation = NewItem(QStringLiteral("JCLDHTYCXBC"), false);
  SetValues(compensation.get(), QStringLiteral("SDXM=0107;SDYF=201903;SRE=300000"));
  EXPECT_EQ(compensation->CalcTax(QString()), -1);
  EXPECT_EQ(ExactValue(compensation.get(), QStringLiteral("YNSE")), QStringLiteral("0"));

  // The annual bonus needs the regular-wage manager; without one it stops.
  const IntfPtr<IKel_FJM_TaxItem> bonus = NewItem(QStringLiteral("QNJ"));
  SetValues(bonus.get(), QStringLiteral("SDXM=0103;SDYF=201903;SRE=12000"));
  EXPECT_EQ(bonus->CalcTax(QString()), -1);
  EXPECT_EQ(RecordsOf(bonus.get()),
            QStringList{QStringLiteral("YGZXJSDYJCFYECE:Error:创建外籍人正常工资薪金管理接口失败！")});
}

namespace {

// The item's own steps, reached for the rounding case below.
struct TItemSteps : TKel_FJM_TaxItem {
  using TKel_FJM_TaxItem::ExpenseOf;
  using TKel_FJM_TaxItem::R2;
};

}  // namespace

// The labour expense is rounded to the fen in whole numbers up to an income
// of 50 million, above that by the host: both give what the host's rounding
// of the exact fifth gives, halves away from zero included.
TEST_F(ItemsTest, TheLabourExpenseIsRoundedAsTheHostRoundsIt) {
  for (const char* income : {"0", "0.0001", "0.0249", "0.025", "-0.025", "0.0251", "12.3425", "12.3424", "-12.3425",
                             "799.9975", "4000", "1234567.8925", "49999999.9975", "-49999999.9975", "49999999.9999",
                             "50000000", "50000000.0025", "123456789.0125"}) {
    SCOPED_TRACE(income);
    const Currency amount = Currency::Parse(QString::fromLatin1(income));
    EXPECT_EQ(TItemSteps::ExpenseOf(amount), TItemSteps::R2(TExactAmount(amount) * TExactAmount::Percent(20)));
  }
  EXPECT_EQ(TItemSteps::ExpenseOf(Currency::Parse(u"0.025")), Currency::Parse(u"0.01"));
  EXPECT_EQ(TItemSteps::ExpenseOf(Currency::Parse(u"-12.3425")), Currency::Parse(u"-2.47"));
}
