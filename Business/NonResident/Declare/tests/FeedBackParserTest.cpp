/*
 * Runs the feedback parser over zip packages built on the spot and checks what becomes of the
 * declaration. The fixture stores one declared record that awaits its feedback; a test then writes
 * a package, parses it against that record and looks both at the record in memory and at the one
 * loaded again from the store. Accepted, refused, deducted and voided outcomes move the record on,
 * while a package that is turned down must leave it as it was. The last test covers the rewording
 * of server messages by itself, without a host or a record.
 */
#include "Business/NonResident/Declare/f_Kel_FJM_DeclareImpl.h"
#include "Business/NonResident/Declare/f_Kel_FJM_FeedBackParser.h"
#include "DeclareFixture.h"
#include "FeedbackPackages.h"

#include "Common/Framework/GlobalVarsGetters.h"

#include <QDir>
#include <QFile>

namespace {

// Package names and the business files inside both carry this number, and the parser compares them
// with the record's.
const QString kWYSBH = QStringLiteral("SB0703_91310000MA1FL1234X_20190215103045123_0_01");

class FeedBackParser : public DeclareFixture {
 protected:
  void SetUp() override {
    DeclareFixture::SetUp();
    manager = new TFJMDeclareManager();
    // The record's own number would hold the running clock, so it is replaced by the fixed one
    // that the packages name.
    info = new TFJMDeclareInfo(CurrentDeclareInfoDefaults(QString::fromUtf16(kMonth)));
    info->SetWYSBH(kWYSBH);
    // Declared and waiting for an answer, with 300 to withhold: the starting point from which the
    // parser's changes are read.
    info->SetSBBZ(SBBZ_Declared);
    info->SetSBFKBZ(SBFKBZ_Processing);
    info->SetYINGKJSE(Currency(300));
    // Stored before parsing, so that Stored() has a row whose change, or lack of change, can be
    // seen.
    ASSERT_EQ(manager->SaveDeclareInfo(info.get()), 0);
  }
  void TearDown() override {
    // Released before the base tears down, in the reverse order of SetUp.
    info = nullptr;
    manager = nullptr;
    DeclareFixture::TearDown();
  }

  QString Package(const QList<TPackageEntry>& entries,
                  const QString& name = QStringLiteral("D1GEST_") + kWYSBH + QStringLiteral(".zip")) {
    return WritePackage(GetSubAppInfo()->GetTempPath() + QStringLiteral("packages"), name, entries);
  }
  // Takes a new parser for each package, so messages of an earlier one cannot show up in the next.
  // The errors are handed out whether or not parsing succeeded, because a parsed package can carry
  // a message too.
  bool Parse(const QString& package, IntfPtr<IErrorInfo>* errors = nullptr) {
    TFJMFeedbackParser parser(*manager, TFeedbackOptions{});
    const bool parsed = parser.Parse(info.get(), package, nullptr);
    if (errors) *errors = parser.GetErrorInfo();
    return parsed;
  }
  // The stored record of the month.
  IntfPtr<IKel_DeclareInfo> Stored() {
    // Loads the month afresh instead of returning info, so a change that was made in memory but
    // not saved is noticed.
    IntfPtr<IKel_DeclareInfo> stored;
    manager->LoadData(QString::fromUtf16(kMonth), stored);
    return stored;
  }

  IntfPtr<TFJMDeclareManager> manager;
  IntfPtr<IFJMDeclareInfo> info;
};

}  // namespace

// The digest is the part of the file name before the first underscore; the number after it has
// underscores of its own. D1GEST_sb0703_... therefore yields D1GEST, and the lower-case number
// still matches.
TEST_F(FeedBackParser, AnAcceptedDeclarationIsStoredWithTheDigestOfThePackage) {
  // The number in the name may differ in letter case.
  const QString package = Package({{"SB_FK.xml", DeclarationResult(kWYSBH, 1, QStringLiteral("申报成功"))}},
                                  QStringLiteral("D1GEST_") + kWYSBH.toLower() + QStringLiteral(".zip"));
  IntfPtr<IErrorInfo> errors;
  ASSERT_TRUE(Parse(package, &errors)) << errors->GetText().toStdString();
  EXPECT_EQ(info->GetSBFKBZ(), SBFKBZ_Accepted);
  EXPECT_EQ(info->GetMD5BM(), QStringLiteral("D1GEST"));
  EXPECT_EQ(info->GetSBFKXX(), QStringLiteral("申报成功"));
  EXPECT_EQ(info->GetSBZTText(), QStringLiteral("申报成功,未扣款"));
  EXPECT_EQ(Stored()->GetSBZTText(), QStringLiteral("申报成功,未扣款"));
}

TEST_F(FeedBackParser, ARefusedDeclarationKeepsTheMessageAndGetsANewNumber) {
  const QString rows = QStringLiteral("第1行：身份证件号码不能为空");
  // Parsing succeeds here: a refusal is a valid answer, not an unreadable package.
  ASSERT_TRUE(Parse(Package({{"SB_FK.xml", DeclarationResult(kWYSBH, 0, rows)}})));
  EXPECT_EQ(info->GetSBBZ(), SBBZ_NotDeclared);
  EXPECT_EQ(info->GetSBFKBZ(), SBFKBZ_Failed);
  EXPECT_EQ(info->GetSBFKXX(), rows);
  // The refused number is used up, so the record gets another with a later time. Taxpayer number,
  // kind 0 and count 01 stay, and declaring is possible again.
  EXPECT_NE(info->GetWYSBH(), kWYSBH);
  EXPECT_TRUE(info->GetWYSBH().startsWith(QStringLiteral("SB0703_91310000MA1FL1234X_")));
  EXPECT_TRUE(info->GetWYSBH().endsWith(QStringLiteral("_0_01")));
  EXPECT_TRUE(info->GetOperations().Contains(daDeclare));
}

TEST_F(FeedBackParser, DeductionResultsSetTheFlagsAndAmounts) {
  struct Case {
    const char* ykkhj;
    const char* ykje;
    int32_t kkfkbz;
    Currency ykjse;
  };
  // The first amount decides the flag: 0 means no deduction was needed and takes the second
  // amount, 300, while a value above 0 means deducted and leaves YKJSE at zero. The cases share
  // one record, so the second also shows that the 300 of the first is cleared. A third decimal and
  // an empty second amount are accepted.
  for (const Case& c :
       {Case{"0", "300.00", KKFKBZ_NotNeeded, Currency(300)}, Case{"300.00", "0.50", KKFKBZ_Deducted, Currency()},
        Case{"12.345", "", KKFKBZ_Deducted, Currency()}}) {
    ASSERT_TRUE(
        Parse(Package({{"KK_FK.xml", DeductionResult(kWYSBH, 1, QLatin1String(c.ykkhj), QLatin1String(c.ykje))}})))
        << c.ykkhj;
    EXPECT_EQ(info->GetKKFKBZ(), c.kkfkbz) << c.ykkhj;
    EXPECT_EQ(info->GetYKJSE(), c.ykjse) << c.ykkhj;
    EXPECT_EQ(info->GetKKFKXX(), QStringLiteral("扣款完成"));
  }
}

TEST_F(FeedBackParser, AnAcceptedVoidStartsTheMonthOverAndAMissingVoidFileAllowsVoidingAgain) {
  // An accepted declaration whose void, batch ZF0001, is still waiting for its answer.
  info->SetSBFKBZ(SBFKBZ_Accepted);
  info->SetZFBZ(ZFBZ_Processing);
  info->SetZFPCH(QStringLiteral("ZF0001"));
  IntfPtr<IErrorInfo> errors;
  // A feedback without the void file: the authority never got the void.
  ASSERT_TRUE(
      Parse(Package({{"KK_FK.xml", DeductionResult(kWYSBH, 0, QStringLiteral("300"), QStringLiteral("0"))}}), &errors));
  EXPECT_EQ(info->GetZFBZ(), ZFBZ_NoFeedback);
  EXPECT_TRUE(info->GetOperations().Contains(daCancel));
  EXPECT_EQ(Stored()->GetZFBZ(), ZFBZ_NoFeedback);
  // The message is there although parsing succeeded, so a caller has to read the errors in that
  // case as well.
  EXPECT_TRUE(errors->GetText().contains(QStringLiteral("由于网络原因，税局尚未收到您的作废请求，本次作废失败。")));

  // The feedback before has moved the void out of processing, so it is put back to wait for the
  // second answer.
  info->SetZFBZ(ZFBZ_Processing);
  ASSERT_TRUE(Parse(
      Package({{"ZF_FK.xml", VoidResult(kWYSBH, QStringLiteral("ZF0001"), 1, QStringLiteral("作废成功"))}}), &errors))
      << errors->GetText().toStdString();
  // The accepted void turns the record into a fresh first declaration with a new number, and just
  // the void's message remains to be read.
  EXPECT_EQ(info->GetSBBZ(), SBBZ_New);
  EXPECT_EQ(info->GetSBLX(), SBLX_First);
  EXPECT_EQ(info->GetZFBZ(), ZFBZ_NotVoided);
  EXPECT_EQ(info->GetSBFKXX(), QStringLiteral("作废成功"));
  EXPECT_NE(info->GetWYSBH(), kWYSBH);
  EXPECT_TRUE(info->GetOperations().Contains(daDeclare));
}

TEST_F(FeedBackParser, PackagesThatDoNotBelongOrCannotBeReadAreRefused) {
  // Would be accepted under the right name, so a case built on it fails for the one thing it
  // changes.
  const QByteArray accepted = DeclarationResult(kWYSBH, 1, QStringLiteral("申报成功"));
  // A file outside the package that a crafted entry name would point the parser to.
  const QString planted = GetSubAppInfo()->GetTempPath() + QStringLiteral("planted.xml");
  {
    QFile file(planted);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(accepted);
  }
  // Replaces the text between the first opening and closing tag of the field. It works on its own
  // copy of the XML, and the field must be present in the exact letter case, sfcg or SFCG, since a
  // tag that is not found gives no usable position.
  const auto withField = [](QByteArray xml, const char* field, const char* value) {
    const QByteArray open = QByteArray("<") + field + ">";
    const QByteArray close = QByteArray("</") + field + ">";
    const qsizetype from = xml.indexOf(open) + open.size();
    return xml.replace(from, xml.indexOf(close) - from, value);
  };
  const QByteArray deducted = DeductionResult(kWYSBH, 1, QStringLiteral("300"), QStringLiteral("300"));
  const QByteArray voided = VoidResult(kWYSBH, QString(), 1, QStringLiteral("作废成功"));
  const QString ownName = QStringLiteral("D1GEST_") + kWYSBH + QStringLiteral(".zip");
  struct Case {
    const char* name;
    QList<TPackageEntry> entries;
    QString packageName;
    const char16_t* message;
  };
  // The cases run from the outside in: file name, unpacking, XML structure, number in the row, and
  // values. 4294967296 is 2 to the power of 32, which becomes 0 when cut to 32 bits and would then
  // pass for a refusal; it has to be reported as unreadable instead.
  const Case cases[] = {
      {"no underscore",
       {{"a.xml", accepted}},
       QStringLiteral("package.zip"),
       u"\r\n非居民代扣代缴报表申报\r\n本地校验信息：局端反馈信息异常，请联系服务商！"},
      {"another number",
       {{"a.xml", accepted}},
       QStringLiteral("D_SB0703_X_1_0_01.zip"),
       u"\r\n非居民代扣代缴报表申报\r\n本地校验信息：局端反馈信息与本次申报信息不符，请联系服务商！"},
      {"path escape", {{"../escape.xml", accepted}}, ownName, u"解析反馈文件失败。原因：解压缩失败。"},
      {"document type",
       {{"a.xml",
         "<?xml version=\"1.0\"?><!DOCTYPE t [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
         "<taxML><sbfkbody><fk><jywysbh>&x;</jywysbh></fk></sbfkbody></taxML>"}},
       ownName,
       u"处理反馈信息出错！具体信息：申报反馈文件非法！"},
      {"unknown nodes only",
       {{"a.xml", "<taxML><!-- x --><other/></taxML>"}},
       ownName,
       u"处理反馈信息出错！具体信息：申报反馈文件非法！"},
      {"row of another declaration",
       {{"a.xml", DeclarationResult(QStringLiteral("SB0703_OTHER"), 1, QStringLiteral("x"))}},
       ownName,
       u"校验出错，反馈和本地WYSBH不匹配。"},
      // The list of unpacked files is split at line breaks: a name holding one
      // must not smuggle another path into it.
      {"line break in an entry name",
       {{"SB_FK.xml\n" + QFile::encodeName(planted), accepted}},
       ownName,
       u"解析反馈文件失败。原因：解压缩失败。"},
      {"colon in an entry name", {{"SB:FK.xml", accepted}}, ownName, u"解析反馈文件失败。原因：解压缩失败。"},
      // Unreadable or out-of-range results make the file illegal instead of
      // reading as a refusal (0) or as nothing deducted.
      {"sfcg not a number", {{"a.xml", withField(accepted, "sfcg", "abc")}}, ownName, u"反馈项sfcg的值“abc”无法识别"},
      {"sfcg empty", {{"a.xml", withField(accepted, "sfcg", "")}}, ownName, u"反馈项sfcg的值“”无法识别"},
      {"sfcg out of range",
       {{"a.xml", withField(accepted, "sfcg", "4294967296")}},
       ownName,
       u"反馈项sfcg的值“4294967296”无法识别"},
      {"deduction code not a number",
       {{"a.xml", withField(deducted, "sfcg", "1.5")}},
       ownName,
       u"反馈项sfcg的值“1.5”无法识别"},
      {"amount not a number", {{"a.xml", withField(deducted, "ykje", "x")}}, ownName, u"反馈项ykje的值“x”无法识别"},
      {"amount below zero", {{"a.xml", withField(deducted, "ykkhj", "-5")}}, ownName, u"反馈项ykkhj的值“-5”无法识别"},
      {"void result not a number", {{"a.xml", withField(voided, "SFCG", "y")}}, ownName, u"反馈项SFCG的值“y”无法识别"},
  };
  const QDir work(GetSubAppInfo()->GetWorkPath());
  // Hidden entries are listed too, so an unpack folder left behind in whatever form shows in the
  // comparison after each case.
  const QStringList before = work.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  for (const Case& c : cases) {
    IntfPtr<IErrorInfo> errors;
    EXPECT_FALSE(Parse(Package(c.entries, c.packageName), &errors)) << c.name;
    EXPECT_TRUE(errors->GetText().contains(QString::fromUtf16(c.message)))
        << c.name << ": " << errors->GetText().toStdString();
    // Neither the record nor its stored row may move. The next case relies on this too, as the
    // cases share both.
    EXPECT_EQ(info->GetSBFKBZ(), SBFKBZ_Processing) << c.name;
    const IntfPtr<IKel_DeclareInfo> stored = Stored();
    EXPECT_EQ(stored->GetSBFKBZ(), SBFKBZ_Processing) << c.name;
    EXPECT_EQ(stored->GetKKFKBZ(), info->GetKKFKBZ()) << c.name;
    EXPECT_EQ(stored->GetWYSBH(), kWYSBH) << c.name;
    EXPECT_EQ(work.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before)
        << c.name << ": the unpack folder is removed";
  }
  // An entry named ../escape.xml would land here, one level above an unpack folder in the work
  // path.
  EXPECT_FALSE(QFile::exists(GetSubAppInfo()->GetWorkPath() + QStringLiteral("escape.xml")));
}

TEST(FeedbackMessages, TheAuthoritysCodesAreWrittenInTheUsersWords) {
  struct Case {
    const char* fkxx;
    const char* region;
    const char16_t* expected;
  };
  // The code in the text picks the sentence, the bracketed values are carried over in their order,
  // and the region picks the advice at the end. With allowed 5 and done 2, region 510000 gets both
  // numbers and the hint to export the file first, while 310000 is sent to the tax office
  // directly. 36661014 needs no region, and a text without a known code comes back unchanged.
  const Case cases[] = {
      {"错误3666821：只能更正【201801】之后", "310000",
       u"只允许更正【201801】属期之后的申报数据，如需更正早期数据，请到税务大厅办理"},
      {"错误3666821：只能更正【201801】之后", "510000",
       u"只允许更正【201801】属期之后的申报数据，如需更正早期数据，请导出介质申报文件到税务大厅办理"},
      {"错误3666821：只能更正【201801】之后", "350200",
       u"只允许更正【201801】属期之后的申报数据，如需更正早期数据，请与税管员联系"},
      {"3666822 允许【3】次，已【3】次", "310000",
       u"当前属期只允许更正【3】次，已经更正过【3】次。如需再次更正，请到税务大厅办理"},
      {"3666822 允许【5】次，已【2】次", "510000",
       u"当前属期只允许更正【5】次，已经更正过【2】次，如需再次更正，请导出介质申报文件到税务大厅办理"},
      {"36661014", "", u"该税款所属期已申报，请不要重复申报"},
      {"申报成功", "510000", u"申报成功"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RewriteServerMessage(QString::fromUtf8(c.fkxx), QString::fromUtf8(c.region)),
              QString::fromUtf16(c.expected))
        << c.fkxx << " " << c.region;
}
