/*
 * Checks how a manager is set up and how its columns turn stored values into shown text and back.
 * Init reads the kind's column file and the page size, and may be called again on the same manager
 * after either has changed. Tests that need their own column file switch to a bare install
 * directory and write the file there before Init; the others run on the shipped files. Items come
 * from NewTaxItem, which fills them from the current agent and month that the base fixture has
 * set.
 */
#include "ManagerTestSupport.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Platform/DateTime.h"
#include "Platform/Exceptions.h"

namespace {

// A column file of the royalties kind with one column of each way of display.
const char kRoyaltyColumns[] =
    "COLUMNS 1\n"
    "SDYF\t所得月份\t0\t90\t-1\tVisible\n"
    "KJYF\t扣缴月份\t0\t90\t-1\tVisible\n"
    "ZZLX\t证照类型\t0\t120\t-1\tVisible\n"
    "SDXM\t所得项目\t0\t140\t-1\tVisible\n"
    "SL\t税率\t10\t70\t-1\tVisible\n"
    "XDSL\t协定税率\t10\t90\t-1\tVisible\n"
    "BZ\t备注\t11\t90\t-1\tVisible\n"
    "QSRQ\t所得期间起\t6\t100\t-1\tVisible\n"
    "GXBZ\t更新标志\t0\t60\t-1\tVisible\n"
    "HJ\t合计\t2\t60\t-1\tVisible\n"
    "CS\t次数\t1\t60\t-1\tVisible\n";

class ManagerSetup : public ManagerTest {
 protected:
  IntfPtr<IKel_FJM_TaxItemManager> Royalties() {
    return Kel_FJM_TaxItemManagerTXQSYFSD().As<IKel_FJM_TaxItemManager>();
  }
  // The royalties manager set up on the column file above.
  IntfPtr<IKel_FJM_TaxItemManager> RoyaltiesOnOwnColumns() {
    // UseBareInstall returns a path that ends in a slash, so the file name is simply appended. The
    // file must be in place before Init, which fails without it.
    WriteFile(UseBareInstall() + QStringLiteral("Kel_FJM_TXQSYF.dat"), kRoyaltyColumns);
    const IntfPtr<IKel_FJM_TaxItemManager> manager = Royalties();
    EXPECT_EQ(manager->Init(), 0) << manager->GetErrorInfo()->GetText().toStdString();
    return manager;
  }
};

}  // namespace

// Takes one manager through three states of the file: absent, unreadable and good. The first two
// share code 1000003 and differ only in the text, so the text has to be compared as well.
TEST_F(ManagerSetup, InitNeedsAReadableColumnFile) {
  const QString config = UseBareInstall();
  const IntfPtr<IKel_FJM_TaxItemManager> manager = Royalties();
  ASSERT_TRUE(manager);
  EXPECT_EQ(manager->Init(), -1);
  EXPECT_FALSE(manager->IsInited());
  EXPECT_EQ(manager->GetErrorInfo()->GetCode(), 1000003);
  EXPECT_EQ(manager->GetErrorInfo()->GetText(),
            QStringLiteral("[特许权使用费所得]的列信息配置不存在，请检查系统环境是否完整。"));

  WriteFile(config + QStringLiteral("Kel_FJM_TXQSYF.dat"), "no column file\n");
  EXPECT_EQ(manager->Init(), -1);
  EXPECT_EQ(manager->GetErrorInfo()->GetCode(), 1000003);
  EXPECT_EQ(manager->GetErrorInfo()->GetText(), QStringLiteral("[特许权使用费所得]的列信息配置初始化出错。"));

  WriteFile(config + QStringLiteral("Kel_FJM_TXQSYF.dat"), kRoyaltyColumns);
  EXPECT_EQ(manager->Init(), 0);
  EXPECT_TRUE(manager->IsInited());
  // A successful Init also clears the errors left by the failed ones.
  EXPECT_EQ(manager->GetErrorInfo()->GetCount(), 0);
  // One column for each line of kRoyaltyColumns below its COLUMNS header.
  EXPECT_EQ(manager->GetColumnInfos()->GetCount(), 11);
}

// Runs without UseBareInstall, so the shipped files are read. The lower bound on the count leaves
// room for the files to gain or lose columns.
TEST_F(ManagerSetup, EveryKindFindsItsShippedColumnFile) {
  for (const TGUID& iid :
       {IKel_FJM_TaxItemManagerWJRZCGZXJ::IID, IKel_FJM_TaxItemManagerWJRYSYJJ::IID,
        IKel_FJM_TaxItemManagerJCLDHTYCXBC::IID, IKel_FJM_TaxItemManagerGPQQXQSR::IID, IKel_FJM_TaxItemManagerLWBC::IID,
        IKel_FJM_TaxItemManagerGCSD::IID, IKel_FJM_TaxItemManagerTXQSYFSD::IID, IKel_FJM_TaxItemManagerLGH::IID,
        IKel_FJM_TaxItemManagerQTCCZL::IID, IKel_FJM_TaxItemManagerPMSD::IID, IKel_FJM_TaxItemManagerGQZR::IID,
        IKel_FJM_TaxItemManagerCCZR::IID, IKel_FJM_TaxItemManagerORSD::IID, IKel_FJM_TaxItemManagerQNJ::IID}) {
    IntfPtr<IBusinessObject> object;
    GetTaxItemManagerByGUID(iid, object);
    const IntfPtr<IKel_FJM_TaxItemManager> manager = object.As<IKel_FJM_TaxItemManager>();
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->Init(), 0) << manager->GetErrorInfo()->GetText().toStdString();
    EXPECT_GT(manager->GetColumnInfos()->GetCount(), 5);
  }
}

// A page size that would turn paging off, or that is no number, leaves the
// default: the manager still starts and pages.
TEST_F(ManagerSetup, ThePageSizeComesFromTheUsersSettingWhenItIsValid) {
  const IntfPtr<IKel_FJM_TaxItemManager> manager = Royalties();
  const IntfPtr<ISubAppInfo> app = GetSubAppInfo();
  struct Case {
    const char* own;
    int pageSize;
  };
  // The order matters, since a written setting stays for the following rows: the case without a
  // setting must come first. The 0 after 250 shows that a refused value gives the default 1000 and
  // not the last valid size. The bounds are pinned from both sides, with 100000 taken and 100001
  // refused.
  for (const Case& c : {Case{nullptr, 1000}, Case{"250", 250}, Case{"0", 1000}, Case{"-5", 1000}, Case{"many", 1000},
                        Case{"100000", 100000}, Case{"100001", 1000}}) {
    if (c.own)
      app->WriteConfigText(QStringLiteral("SysConfig"), QStringLiteral("PageSize"), QString::fromLatin1(c.own));
    ASSERT_EQ(manager->Init(), 0) << manager->GetErrorInfo()->GetText().toStdString();
    EXPECT_EQ(manager->GetItemList()->GetPageSize(), c.pageSize) << (c.own ? c.own : "none");
  }
}

// The expected values come from the base fixture: agent 12 and income month 201902, whose first
// and last days become QSRQ and ZZRQ. An empty SDXM gives the kind's own 0600.
TEST_F(ManagerSetup, ANewItemStartsOnTheAgentAndTheMonth) {
  AddPerson(QStringLiteral("'P001', '007', 'John Smith', '208', 'E1', 'USA', 1, 0, 0, 0, 0, 1, '2018-01-01'"));
  const IntfPtr<IKel_FJM_TaxItemManager> manager = Royalties();
  IntfPtr<IKel_FJM_TaxItem> item;
  ASSERT_EQ(manager->NewTaxItem(item, QString()), 0) << manager->GetErrorInfo()->GetText().toStdString();
  ASSERT_TRUE(item);
  EXPECT_EQ(item->GetKJYWRID(), 12);
  EXPECT_EQ(item->GetSDXM(), QStringLiteral("0600"));
  EXPECT_EQ(item->GetSDYF(), QStringLiteral("201902"));
  // Compared with the current period rather than a literal, because the fixture fixes only the
  // income month.
  EXPECT_EQ(item->GetKJYF(), GetCurrentPeriod()->GetWithholdingMonth());
  EXPECT_EQ(item->GetQSRQ(), EncodeDate(2019, 2, 1));
  EXPECT_EQ(item->GetZZRQ(), EncodeDate(2019, 2, 28));
  EXPECT_EQ(item->GetTag(), QStringLiteral("STATE=1;EDITSTATE=0;"));
  // The manager's person loader finds the register's person of the item.
  item->SetNSRID(QStringLiteral("P001"));
  ASSERT_TRUE(item->GetNsr());
  EXPECT_EQ(item->GetNsr()->GetXM(), QStringLiteral("John Smith"));

  // Naming 0600 outright gives the same state as leaving it empty, but each call makes an item of
  // its own.
  IntfPtr<IKel_FJM_TaxItem> second;
  ASSERT_EQ(manager->NewTaxItem(second, QStringLiteral("0600")), 0);
  EXPECT_NE(second, item);
  EXPECT_EQ(second->GetTag(), item->GetTag());

  // 0700 does not belong to this kind, so the call fails and leaves the pointer null.
  IntfPtr<IKel_FJM_TaxItem> foreign;
  EXPECT_EQ(manager->NewTaxItem(foreign, QStringLiteral("0700")), -1);
  EXPECT_FALSE(foreign);
  EXPECT_EQ(manager->GetErrorInfo()->GetCode(), 1);
  EXPECT_EQ(manager->GetErrorInfo()->GetText(), QStringLiteral("不支持的所得项目类型[0700]！"));
}

namespace {

struct TDisplayCase {
  const char* field;
  const char* stored;  // set by name first; none: left as the new item has it
  const char* shown;
};

// The rows run in order on one item, so a later row for a field replaces the earlier value. A
// month that is not six digits, such as 2019031, is shown as it stands. An XDSL of -1 is shown as
// words instead of a percentage, and the flag BZ reads t and Y as yes but no as no.
const TDisplayCase kDisplayCases[] = {
    {"SDYF", "201902", "2019年02月"},
    {"KJYF", "2019031", "2019031"},
    {"ZZLX", "208", "外国护照"},
    {"SDXM", "0600", "特许权使用费所得"},
    {"SL", "20", "20%"},
    {"SL", "12.5", "12.5%"},
    {"XDSL", "-1", "不享受"},
    {"XDSL", "10", "10%"},
    {"BZ", "t", "是"},
    {"BZ", "Y", "是"},
    {"BZ", "no", "否"},
    {"GXBZ", nullptr, "1"},
    {"HJ", nullptr, "0.00"},
    {"CS", nullptr, "0"},
};

// Exactly one of stored and error is set in each row.
struct TEntryCase {
  const char* field;
  const char* entered;
  const char* stored;  // none: the entry raises this error
  const char* error;
};

// Entry does not mirror display everywhere: a lower-case t is shown as yes but entered as 0, and
// only T or 是 gives 1 here. Rates lose their percent sign and gain two decimals, so 7% becomes
// 7.00, and 不享受 goes back to -1.00.
const TEntryCase kEntryCases[] = {
    {"SDYF", "2019年01月", "201901", nullptr},
    {"SDYF", "2019-2", "2019-2", nullptr},
    {"SDYF", "2019-02", nullptr, "[2019-02]不是正确的月份数据格式。"},
    {"ZZLX", "外国护照", "208", nullptr},
    {"ZZLX", "驾驶证", nullptr, "[驾驶证]为不支持的证照类型。"},
    {"SDXM", "特许权使用费所得", "0600", nullptr},
    {"SDXM", "工资", nullptr, "[工资]为不支持的所得项目。"},
    {"SL", "20%", "20.00", nullptr},
    {"XDSL", "不享受", "-1.00", nullptr},
    {"XDSL", "7%", "7.00", nullptr},
    {"BZ", "t", "0", nullptr},
    {"BZ", "T", "1", nullptr},
    {"BZ", "是", "1", nullptr},
    {"QSRQ", "20190215", "2019-02-15", nullptr},
};

}  // namespace

TEST_F(ManagerSetup, ColumnValuesAreShownAndEnteredByTheirKind) {
  const IntfPtr<IKel_FJM_TaxItemManager> manager = RoyaltiesOnOwnColumns();
  IntfPtr<IKel_FJM_TaxItem> item;
  ASSERT_EQ(manager->NewTaxItem(item, QString()), 0);
  for (const TDisplayCase& c : kDisplayCases) {
    const QString field = QString::fromLatin1(c.field);
    if (c.stored) item->SetValue(field, QString::fromUtf8(c.stored));
    QString shown;
    manager->GetDisplayValueByName(item.get(), field, shown);
    EXPECT_EQ(shown, QString::fromUtf8(c.shown)) << c.field << " " << (c.stored ? c.stored : "");
  }
  // The text is filled beforehand to prove that an index out of range empties it and does not just
  // leave it alone. The two indexes tried, -1 and the column count, lie directly outside the valid
  // range.
  QString text = QStringLiteral("x");
  manager->GetDisplayValueByIndex(item.get(), -1, text);
  EXPECT_EQ(text, QString());
  text = QStringLiteral("x");
  manager->GetDisplayValueByIndex(item.get(), manager->GetColumnInfos()->GetCount(), text);
  EXPECT_EQ(text, QString());
  // SDYF still holds 201902 from the first display row, as the entries that change it come later.
  manager->GetDisplayValueByCaption(item.get(), QStringLiteral("所得月份"), text);
  EXPECT_EQ(text, QStringLiteral("2019年02月"));

  for (const TEntryCase& c : kEntryCases) {
    const QString field = QString::fromLatin1(c.field);
    SCOPED_TRACE(std::string(c.field) + " " + c.entered);
    if (!c.stored) {
      try {
        manager->SetColumnValueByName(item.get(), field, QString::fromUtf8(c.entered));
        // Reached only when the entry did not raise; without it a missing exception would pass
        // unnoticed.
        ADD_FAILURE() << "the entry raises";
      } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), QString::fromUtf8(c.error));
      }
      continue;
    }
    manager->SetColumnValueByName(item.get(), field, QString::fromUtf8(c.entered));
    // QSRQ is compared as a date, so the stored text in its row serves only to mark the entry as
    // valid.
    if (field == QLatin1String("QSRQ")) {
      EXPECT_EQ(item->GetQSRQ(), EncodeDate(2019, 2, 15));
      continue;
    }
    EXPECT_EQ(item->GetValue(field), QString::fromUtf8(c.stored));
  }
  // By caption, and nothing for a column the file does not name.
  manager->SetColumnValueByCaption(item.get(), QStringLiteral("税率"), QStringLiteral("3%"));
  EXPECT_EQ(item->GetValue(QStringLiteral("SL")), QStringLiteral("3.00"));
  // SRE is missing from the column file, so the entry of 99 is dropped without an error and the
  // amount stays 0.00.
  manager->SetColumnValueByName(item.get(), QStringLiteral("SRE"), QStringLiteral("99"));
  EXPECT_EQ(item->GetValue(QStringLiteral("SRE")), QStringLiteral("0.00"));
}
