// The checks of the tax items and the records they leave.

#include "ItemsTestSupport.h"

namespace {

// One check scenario. The texts are UTF-8 and are converted when the case runs, since they contain
// Chinese captions.
struct TVerifyCase {
  const char* kind;
  // Pairs of name=value, applied on top of the kind's presets. A field not named here keeps its
  // preset, which the checks also see.
  const char* input;
  int personType;  // the person's employment type; -1: no person
  // -1 as soon as a record is left, even if that record is just a hint; 0 goes with an empty list
  // of records.
  int result;
  // The records are compared in order, so moving a check within Verify changes the expected text
  // even if the messages stay the same.
  const char* records;  // "PropName:Type:ErrorMsg" joined by "\n"
};

// Many cases sit in pairs on both sides of a limit: tax-free income of 271503 passes and 271504
// fails. For 201801 two standard deductions exist, and the choice depends on the income item as
// well: a foreign person under 0107 must use 4800, while 0110 allows 3500. A deduction that is
// neither, such as 4000, gets the general message naming both. Some kinds replace a base caption
// with their own, as GCSD does for YKJSE, so a new case needs the wording of its kind.
const TVerifyCase kCases[] = {
    // No income: an error for every kind but the regular wages, with the kind's caption.
    {"GCSD", "SDXM=0500;SRE=0", 99, -1, "SRE:Error:收入不能小于等于零，请检查。"},
    {"GPQQXQSR", "SDXM=0108;SRE=0;GDYFS=6", 99, -1, "SRE:Error:本月行权收入不能小于等于零，请检查。"},
    {"WJRZCGZXJ", "SDXM=0102;SRE=0", 99, 0, ""},
    {"WJRZCGZXJ", "SDXM=0102;SRE=-1", 99, -1,
     "SRE:Error:收入不能小于零，请检查。\nMSSD:Error:免税收入不能大于收入，请检查。\nQT:Error:其他不能大于收入"},
    {"WJRZCGZXJ", "SDXM=0102;SRE=100", -1, -1, "XM:Error:纳税人信息不全，系统不能保存，请检查。"},
    // Every base check in one run; a repeated check leaves one record.
    {"ORSD",
     "SDXM=1000;SRE=100;MSSD=200;QT=300;YKJSE=-1;SJJZE=10;ZYKCDJZE=20;YNSE=-5;JMSE=1;YBTSE=-1;"
     "QSRQ=2019-03-31;ZZRQ=2019-03-01",
     99, -1,
     "QSRQ:Error:所得起始日期不能大于所得终止日期。\n"
     "MSSD:Error:免税收入不能大于收入，请检查。\n"
     "QT:Error:其他不能大于收入\n"
     "YKJSE:Error:项目[已扣缴税额]不能小于零！\n"
     "ZYKCDJZE:Error:准予扣除的捐赠额不能大于实际捐赠额\n"
     "YNSE:Error:项目[应纳税额]不能小于零！\n"
     "JMSE:Error:减免税额不能大于应纳税额。\n"
     "YBTSE:Error:项目[应补退税额]不能小于零！"},
    {"ORSD", "SDXM=1000;SRE=1000;QT=100", 99, -1,
     "BZ:Error:根据政策要求，填写【其他】项，需在备注中写明具体扣除项目名称。"},
    {"ORSD", "SDXM=1000;SRE=1000;QT=100;BZ=租赁税费", 99, 0, ""},
    {"ORSD", "SDXM=1000;SRE=10000000000000", 99, -1, "SRE:Error:项目[收入]数据超过了最大范围，请检查！"},
    // The standard deduction of the lump sums, in a month with one amount and in one with two.
    {"JCLDHTYCXBC", "SDXM=0107;SDYF=201903;JCFY=4000;SRE=1000", 99, -1, "JCFY:Error:减除费用不符合规定(5000)！"},
    {"JCLDHTYCXBC", "SDXM=0107;SDYF=201801;JCFY=4000;SRE=1000", 99, -1,
     "JCFY:Error:减除费用不符合规定(3500或者4800)！"},
    {"JCLDHTYCXBC", "SDXM=0107;SDYF=201801;JCFY=3500;SRE=1000", 99, -1,
     "JCFY:Error:姓名[John Smith] 证照类型[外国护照] 证照号码[E1234567] 为境外人员 减除费用只能为 [4800]元。"},
    {"JCLDHTYCXBC", "SDXM=0109;SDYF=201801;JCFY=4800;SRE=1000", 99, 0, ""},
    {"JCLDHTYCXBC", "SDXM=0110;SDYF=201801;JCFY=4800;SRE=1000", 99, -1,
     "JCFY:Error:姓名[John Smith] 证照类型[外国护照] 证照号码[E1234567] 减除费用只能为 [3500]元。"},
    // The kinds' own checks.
    {"WJRYSYJJ", "SDXM=0104;SRE=100;YXKCSF=-1;QT=-2", 99, -1,
     "QT:Error:项目[其他]不能小于零！\nYXKCSF:Error:项目[允许扣除的税费]不能小于零！"},
    {"JCLDHTYCXBC", "SDXM=0107;SDYF=201903;JCFY=5000;SRE=300000;MSSD=271503", 99, 0, ""},
    {"JCLDHTYCXBC", "SDXM=0107;SDYF=201903;JCFY=5000;SRE=300000;MSSD=271504", 99, -1, "MSSD:Error:超出免税所得上限！"},
    {"JCLDHTYCXBC", "SDXM=0107;SDYF=201903;JCFY=5000;SRE=1000;QT=600;MSSD=500;BZ=补充养老", 99, -1,
     "SRE:Hint:请注意：其他+免税所得不能大于一次性收入补偿额。"},
    {"GPQQXQSR", "SDXM=0108;SRE=100;GDYFS=0;YNSE=10;JMSE=20;YKJSE=5;LJXQSR=-1;ZYKCDJZE=5", 99, -1,
     "JMSE:Error:本年度累计减免税额不能大于应纳税额！\n"
     "GDYFS:Error:规定月份数不能小于等于零，请选择规定月份数！\n"
     "YKJSE:Error:本年度累计已纳税额不能大于应纳税额-本年度累计减免税额\n"
     "LJXQSR:Error:项目[本年度累计行权收入]不能小于零！"},
    {"LWBC", "SDXM=0401;SRE=100", 10, -1,
     "SDXM:Error:任职受雇从业类型非【其他】不可填写一般劳务报酬所得、其他非连续劳务报酬。"},
    {"LWBC", "SDXM=0402;SRE=100", 99, -1, "SDXM:Error:任职受雇从业类型非【保险营销员】不可填写保险营销员佣金收入。"},
    {"LWBC", "SDXM=0403;SRE=100", 12, 0, ""},
    {"LWBC", "SDXM=0404;SRE=100;MSSD=90", 99, -1, "MSSD:Error:免税收入不能大于（收入-费用），请检查。"},
    {"GCSD", "SDXM=0500;SRE=100;YKJSE=-1", 99, -1, "YKJSE:Error:项目[累计已纳税额]不能小于零！"},
    {"GCSD", "SDXM=0500;SRE=100;YKJSE=10", 99, -1, "YKJSE:Error:累计已纳税额不能大于应纳税额 - 减免税额"},
    {"TXQSYFSD", "SDXM=0600;SDYF=201903;SRE=100;XDSL=9", 99, -1, "XDSL:Error:【9】不是有效的协定税率。"},
    {"TXQSYFSD", "SDXM=0600;SDYF=201903;SRE=100;XDSL=7.5", 99, 0, ""},
    {"TXQSYFSD", "SDXM=0600;SDYF=201903;SRE=100;XDSL=-1", 99, 0, ""},
    {"LGH", "SDXM=0700;SDYF=201903;SRE=100;XDSL=11", 99, -1, "XDSL:Error:【11】不是有效的协定税率。"},
    {"LGH", "SDXM=0700;SDYF=201903;SRE=100;XDSL=10", 99, 0, ""},
    {"QTCCZL", "SDXM=0800;SRE=100;SL=10", 99, -1, "SL:Error:[其他财产租赁所得]税率只能为20%"},
    {"PMSD", "SDXM=0903;SRE=100;SREHS=100;SL=20;CCYZ=10;YXKCSF=5", 99, -1,
     "CCYZ:Error:不提供财产原值凭证时不允许填写[财产原值]\n"
     "YXKCSF:Error:不提供财产原值凭证时不允许填写[允许扣除的税费]\n"
     "SL:Error:不提供财产原值凭证时[税率]只能为2%或者3%"},
    {"PMSD", "SDXM=0903;SRE=100;SREHS=100;SL=3;SFTGCCYZPZ=1", 99, -1, "SL:Error:提供财产原值凭证时[税率]只能为20%"},
    {"PMSD", "SDXM=0903;SRE=100;SREHS=100;SL=2", 99, 0, ""},
    {"GQZR", "SDXM=0901;SRE=100;SREHS=100;TZDK=-1", 99, -1, "TZDK:Error:[投资抵扣]不能小于零"},
    {"CCZR", "SDXM=0902;SRE=100;SREHS=100;YXKCSF=200;CCYZ=-1", 99, -1,
     "YXKCSF:Error:允许扣除的税费不能大于含税收入额\nCCYZ:Error:项目[财产原值]不能小于零！"},
};

}  // namespace

TEST_F(ItemsTest, VerifyMessagesOfTheBaseAndTheKinds) {
  for (const TVerifyCase& c : kCases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.input);
    // The type is set before the item is built and checked. For -1 the person receives the value
    // too, but the item is made without a person, which leads to the XM record.
    person->SetRZSGCYLX(c.personType);
    const IntfPtr<IKel_FJM_TaxItem> item = NewItem(QString::fromLatin1(c.kind), c.personType >= 0);
    SetValues(item.get(), Utf8(c.input));
    // The 7 is the row number for the records. It is not part of the compared form, which consists
    // of property, type and message.
    EXPECT_EQ(item->Verify(QStringLiteral("7")), c.result);
    const QString expected = Utf8(c.records);
    // Splitting an empty text gives a list with one empty entry, not an empty list. Cases without
    // records would fail without this distinction.
    EXPECT_EQ(RecordsOf(item.get()), expected.isEmpty() ? QStringList() : expected.split(QLatin1Char('\n')));
  }
}

// The BZ record added beforehand must be gone after Verify, otherwise old messages would pile up
// with each run. An empty row number is written as -1.
TEST_F(ItemsTest, VerifyStartsAfreshAndNamesTheRow) {
  const IntfPtr<IKel_FJM_TaxItem> item = NewItem(QStringLiteral("ORSD"));
  SetValues(item.get(), QStringLiteral("SDXM=1000;SRE=0"));
  item->AddErrorInfo(QStringLiteral("BZ"), QStringLiteral("earlier"), QStringLiteral("1"), 0);
  EXPECT_EQ(item->Verify(QString()), -1);
  // The raw text is compared here, which also fixes the order of the fields within a record.
  EXPECT_EQ(item->GetErrorMsg(),
            Utf8(R"([{"PropName":"SRE","RowId":"-1","ErrorMsg":"收入不能小于等于零，请检查。","Type":"Error"}])"));
}

// The bonus looks for a wage row first. Without one, Verify ends before it clears old records and
// before the base checks, so the income of 0 is not reported yet.
TEST_F(ItemsTest, TheAnnualBonusWithoutAWageRowKeepsEarlierRecords) {
  // The reference stays in use: rows pushed into it later are found by the next Verify.
  TFakeWageManager& wages = UseWageManager();
  const IntfPtr<IKel_FJM_TaxItem> bonus = NewItem(QStringLiteral("QNJ"));
  SetValues(bonus.get(), QStringLiteral("SDXM=0103;SDYF=201903;SRE=0"));
  bonus->AddErrorInfo(QStringLiteral("SRE"), QStringLiteral("earlier"), QStringLiteral("4"), 0);

  // The new record has an empty property name, as it concerns the person and not one field. It is
  // added behind the earlier one.
  EXPECT_EQ(bonus->Verify(QStringLiteral("4")), -1);
  EXPECT_EQ(RecordsOf(bonus.get()), (QStringList{QStringLiteral("SRE:Error:earlier"),
                                                 Utf8(":Error:检测到该人员不存在工资薪金数据，请先填写。")}));
  // The bonus itself carries 0103, so the 0102 in the question cannot have been taken from it.
  EXPECT_EQ(wages.Asked.last(), QStringLiteral("P001|1|0102")) << "the wage manager's own income item";

  // With a wage row the base checks run.
  const IntfPtr<IKel_FJM_TaxItem> wage = NewItem(QStringLiteral("WJRZCGZXJ"));
  SetValues(wage.get(), QStringLiteral("SDXM=0102;SDYF=201903;SRE=3000"));
  // This row lets the same bonus get past the first check. The next Verify drops both old records
  // and reports the zero income.
  wages.Rows.push_back(wage);
  EXPECT_EQ(bonus->Verify(QStringLiteral("4")), -1);
  EXPECT_EQ(RecordsOf(bonus.get()), QStringList{Utf8("SRE:Error:收入不能小于等于零，请检查。")});
  QString message = QStringLiteral("stale");
  // The check answers 0 when a wage row exists and empties the message, so the old text must not
  // survive.
  EXPECT_EQ(static_cast<IKel_FJM_TaxItemQNJ*>(bonus.As<IKel_FJM_TaxItemQNJ>().get())->CheckGzxjExist(message), 0);
  EXPECT_EQ(message, QString());
}

// A property has at most one record. The last argument is 0 for an error and 1 for a hint.
TEST_F(ItemsTest, AnErrorOverwritesARecordAndAHintDoesNot) {
  const IntfPtr<IKel_FJM_TaxItem> item = NewItem(QStringLiteral("ORSD"));
  QString text;
  item->GetErrorText(text);
  EXPECT_EQ(text, QString());

  item->AddErrorInfo(QStringLiteral("SRE"), QStringLiteral("first"), QStringLiteral("1"), 0);
  // The message is replaced, but the record keeps the row number 1 of the first call. The hint
  // that follows for SRE changes nothing.
  item->AddErrorInfo(QStringLiteral("SRE"), QStringLiteral("second \"quoted\""), QStringLiteral("2"), 0);
  item->AddErrorInfo(QStringLiteral("SRE"), QStringLiteral("a hint"), QStringLiteral("3"), 1);
  item->AddErrorInfo(QStringLiteral("QT"), QStringLiteral("hint first"), QStringLiteral("4"), 1);
  // The error's message takes the place of the hint's, while type and row number stay as first
  // written: the record remains a Hint in row 4.
  item->AddErrorInfo(QStringLiteral("QT"), QStringLiteral("then an error"), QStringLiteral("5"), 0);
  EXPECT_EQ(item->GetErrorMsg(),
            QStringLiteral(R"([{"PropName":"SRE","RowId":"1","ErrorMsg":"second \"quoted\"","Type":"Error"},)"
                           R"({"PropName":"QT","RowId":"4","ErrorMsg":"then an error","Type":"Hint"}])"));
  // The QT record is typed as a hint and adds nothing here. The quotation marks come back without
  // the escapes of the stored text.
  item->GetErrorText(text);
  EXPECT_EQ(text, QStringLiteral("second \"quoted\""));

  // Text that is no array of records counts as none.
  item->SetErrorMsg(QStringLiteral("not json"));
  item->AddErrorInfo(QStringLiteral("SRE"), QStringLiteral("fresh"), QStringLiteral("1"), 0);
  EXPECT_EQ(RecordsOf(item.get()), QStringList{QStringLiteral("SRE:Error:fresh")});
}
