// The checks of edited reduction summaries and the saves of summaries and
// treaty matters.

#include "JMXXTestSupport.h"

#include <QDir>
#include <QFile>
#include "Common/Framework/GlobalVarsGetters.h"

namespace {

// Summaries are built by hand and passed to the manager's checks and saves, and the effect is
// looked for both in the tables and in the manager's lists. SetUp loads the fixture month, and no
// test loads it again, so what the lists show after a save was put there by the save itself. A
// failed batch must change neither the tables nor the lists. Checks on single summaries report
// through the error list, while the check of a whole list gathers its messages in a string.
IntfPtr<IKel_FJM_JMSummarys> Reductions(IKel_FJM_JMXXManager& m) {
  IntfPtr<IKel_FJM_JMSummarys> list;
  m.GetJMSESummarys(list);
  return list;
}

}  // namespace

// Each test starts with three stored matters: two of P1, whose wages are the only listed summary,
// and one of P4, which is invalid.
class JMXXSaveTest : public JMXXTest {
 protected:
  void SetUp() override {
    JMXXTest::SetUp();
    AddFixtureMonth();
    ASSERT_EQ(manager->Init(kMonth, QStringLiteral("FORCEUPDATE")), 0);
  }

  // The quota of the reduction for the disabled, the lonely elderly and martyrs' families.
  void UseQuota(const char* quota) {
    ASSERT_TRUE(QDir().mkpath(root.Path() + QStringLiteral("/config")));
    QFile file(root.Path() + QStringLiteral("/config/SysConfig.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is written out when it goes out of scope at the end of this method, so the settings
    // are on disk before a check can read them.
    file.write(QByteArray("[NonResident]\nCJLSGLCheck=1\nCJLSGLQuota=") + quota +
               "\nCJLSGLJMSX=SXCJ01\nCJLSGLJMXZ=XZCJ01\n");
  }
};

TEST_F(JMXXSaveTest, VerifyJMSummaryNamesTheFirstFailure) {
  // With this quota the pair SXCJ01 and XZCJ01 may reach 100.00 in one summary.
  UseQuota("100");
  struct Case {
    const char* Name;
    const char* SDXM;
    double JMJE;
    // An initializer_list only refers to its elements. Here they live as long as the cases array;
    // a Case built in and returned from a function would be left pointing at nothing.
    std::initializer_list<TMatter> Matters;
    const char* Message;  // none: passes
  };
  // Amounts are chosen to fail only where meant. In the negative case 250 - 50 gives the summary's
  // 200. In the quota case 60 + 60 equals the summary's 120, so the sum agrees and the quota is
  // what is exceeded. A fourth value of 1 marks a matter as tax-free income, which changes the
  // message for a zero.
  const Case cases[] = {
      {"equal matter and nature",
       "0102",
       200,
       {{"SX1", "XZ1", 100}, {"SX1", "XZ1", 100}},
       "第1行与第2行减免事项与性质均相同，请检查。"},
      {"empty nature", "0102", 200, {{"SX1", "", 200}}, "第1行减免事项、减免性质不能为空，请检查。"},
      {"zero tax-free income",
       "0102",
       200,
       {{"SX1", "XZ1", 200}, {"SX2", "XZ2", 0, 1}},
       "第2行免税所得不能为0，请检查。"},
      {"zero reduction", "0102", 200, {{"SX1", "XZ1", 0}}, "第1行减免税额不能为0，请检查。"},
      {"negative passes", "0102", 200, {{"SX1", "XZ1", 250}, {"SX2", "XZ2", -50}}, nullptr},
      {"sum differs",
       "0102",
       200,
       {{"SX1", "XZ1", 100}, {"SX2", "XZ2", 50}},
       "共填写了【2】条减免事项，但总减免税额[150.00]元与【外籍人员正常工资薪金所得】中的减免税额[200.00]元不一致，"
       "请修改。"},
      {"six matters",
       "0102",
       6,
       {{"S1", "X", 1}, {"S2", "X", 1}, {"S3", "X", 1}, {"S4", "X", 1}, {"S5", "X", 1}, {"S6", "X", 1}},
       "共填写了【6】条减免事项[行:1,2,3,4,5,6]，系统最多支持添加5条，请修改"},
      {"over the quota, codes in other case",
       "0102",
       120,
       {{"sxcj01", "xzcj01", 60}, {"SXCJ01", "XZCJ01", 60}},
       "【姓名:张一】的[残疾、孤老、烈属减征个人所得税]减免事项汇总减免税额超过每月定额[100.00]元"},
      {"no quota for stock incentives", "0108", 120, {{"SXCJ01", "XZCJ01", 60}, {"SX2", "XZCJ01", 60}}, nullptr},
      {"the quota itself passes", "0102", 100, {{"SXCJ01", "XZCJ01", 100}}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const IntfPtr<IKel_FJM_JMSummary> summary =
        NewSummary(*manager, QStringLiteral("P1"), QString::fromUtf8(c.SDXM), c.JMJE, c.Matters);
    if (!c.Message) {
      EXPECT_EQ(manager->VerifyJMSummary(summary.get()), 0) << errors->GetText().toStdString();
      EXPECT_EQ(errors->GetCount(), 0);
    } else {
      EXPECT_EQ(manager->VerifyJMSummary(summary.get()), -1);
      // The whole text is compared, so a check that fails gives one message and nothing is left
      // over from the case before.
      EXPECT_EQ(errors->GetText(), QString::fromUtf8(c.Message));
    }
  }
}

TEST_F(JMXXSaveTest, VerifyJMSummarysKeepsThePassingSummaries) {
  IntfPtr<IKel_FJM_JMSummarys> list;
  manager->NewJMSummarys(list);
  // P1 lacks a nature and P4 has a zero amount; P2 between them is the one that passes.
  list->Add(NewSummary(*manager, QStringLiteral("P1"), QStringLiteral("0102"), 200, {{"SX1", "", 200}}).get());
  list->Add(NewSummary(*manager, QStringLiteral("P2"), QStringLiteral("0102"), 10, {{"SX1", "XZ1", 10}}).get());
  list->Add(NewSummary(*manager, QStringLiteral("P4"), QStringLiteral("0102"), 10, {{"SX1", "XZ1", 0}}).get());
  QString message;
  // Failing summaries do not fail the call: they are taken out of the caller's own list, and the
  // reasons go into the message.
  ASSERT_EQ(manager->VerifyJMSummarys(list.get(), message), 0);
  ASSERT_EQ(list->GetCount(), 1);
  EXPECT_EQ(list->GetItem(0)->GetNSRID(), QStringLiteral("P2"));
  // The messages come in the reverse of the list's order, P4's before P1's. The row number is that
  // of the matter within its summary, not of the summary in the list.
  EXPECT_EQ(message, QStringLiteral("第1行减免税额不能为0，请检查。\r\n第1行减免事项、减免性质不能为空，请检查。"));
  EXPECT_EQ(manager->VerifyJMSummarys(nullptr, message), -1);
}

TEST_F(JMXXSaveTest, ASummaryWithoutMattersClearsItsRowsAndStaysListed) {
  // Holds the listed entry from before the save, so that its identity can be compared afterwards.
  const IntfPtr<IKel_FJM_JMSummary> wages = Reductions(*manager)->GetItem(0);
  const IntfPtr<IKel_FJM_JMSummary> edited =
      NewSummary(*manager, QStringLiteral("P1"), QStringLiteral("0102"), 200, {});
  ASSERT_EQ(manager->SaveObject(edited.get(), QString()), 0) << errors->GetText().toStdString();
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Kel_FJM_JMMXB WHERE NSRID = 'P1'")), 0);
  ASSERT_EQ(Reductions(*manager)->GetCount(), 1);
  // Saving a separate object updates the entry already listed for that person and income item; it
  // is neither replaced nor removed, and pointers to it stay current.
  EXPECT_EQ(Reductions(*manager)->GetItem(0).get(), wages.get());
  EXPECT_EQ(wages->GetState(), JMState_Empty);

  // A summary new to the month joins the list.
  const IntfPtr<IKel_FJM_JMSummary> other =
      NewSummary(*manager, QStringLiteral("P2"), QStringLiteral("0102"), 10, {{"SX1", "XZ1", 10}});
  ASSERT_EQ(manager->SaveObject(other.get(), QString()), 0);
  // P2 had no summary for wages in the month, so the saved one is added.
  EXPECT_EQ(Reductions(*manager)->GetCount(), 2);
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Kel_FJM_JMMXB WHERE NSRID = 'P2' AND JMJE = 10.0")), 1);

  // No person, no save.
  other->SetNsrItem(nullptr);
  EXPECT_EQ(manager->SaveObject(other.get(), QString()), -1);
  EXPECT_EQ(errors->GetErrorCode(0), kExceptionErrorCode);
}

TEST_F(JMXXSaveTest, DeletingTheInvalidSummariesAddsNothingToTheLists) {
  IntfPtr<IKel_FJM_JMSummarys> zero;
  // This is the manager's own list of invalid summaries, passed straight back to be deleted.
  manager->GetZeroJMSummarys(zero);
  ASSERT_EQ(manager->SaveObjects(zero.get(), QStringLiteral("SAVETYPE=DELETE;"), nullptr), 0);
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Kel_FJM_JMMXB WHERE NSRID = 'P4'")), 0);
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Kel_FJM_JMMXB")), 2);
  // A save of a summary unknown to the month would add it to the reductions; a delete must not do
  // so for P4.
  EXPECT_EQ(Reductions(*manager)->GetCount(), 1);
}

TEST_F(JMXXSaveTest, AFailingInsertLeavesTheTablesAndListsAsTheyWere) {
  // The trigger refuses just the one code, so the failure can be placed at a chosen point of the
  // batch.
  Execute(
      QStringLiteral("CREATE TRIGGER RefuseMatter BEFORE INSERT ON Kel_FJM_JMMXB WHEN NEW.JMSX = 'BAD' "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  IntfPtr<IKel_FJM_JMSummarys> batch;
  manager->NewJMSummarys(batch);
  batch->Add(NewSummary(*manager, QStringLiteral("P1"), QStringLiteral("0102"), 200, {{"SX9", "XZ9", 200}}).get());
  batch->Add(NewSummary(*manager, QStringLiteral("P2"), QStringLiteral("0102"), 10, {{"SX1", "XZ1", 10}}).get());
  // The refused entry comes last, so the ones before it have to be undone when it fails.
  batch->Add(NewSummary(*manager, QStringLiteral("P4"), QStringLiteral("0102"), 10, {{"BAD", "XZ1", 10}}).get());
  ASSERT_EQ(manager->SaveObjects(batch.get(), QString(), nullptr), -1);
  EXPECT_TRUE(errors->GetText().contains(QStringLiteral("新增减免事项明细失败。")));
  // The cause comes first and the message of the batch as a whole comes last.
  EXPECT_TRUE(errors->GetText().endsWith(QStringLiteral("批量修改减免事项保存时失败。")));
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Kel_FJM_JMMXB")), 3);
  // P1's new matter came before the failing one and must be gone from the table again.
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Kel_FJM_JMMXB WHERE JMSX = 'SX9'")), 0);
  ASSERT_EQ(Reductions(*manager)->GetCount(), 1);
  // The list still shows the matter loaded from the fixture, so entries are not taken over before
  // the whole batch is stored.
  EXPECT_EQ(Reductions(*manager)->GetItem(0)->GetJMItems()->GetItem(0)->GetJMSX(), QStringLiteral("SX1"));

  // Without the failing entry the batch is stored and listed.
  batch->Delete(2);
  ASSERT_EQ(manager->SaveObjects(batch.get(), QStringLiteral("SAVETYPE=UPDATE;"), nullptr), 0);
  // Three again, but other rows: P1's two matters were replaced by SX9, P2 gained one, and P4's
  // stored matter was not part of the batch.
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Kel_FJM_JMMXB")), 3);
  EXPECT_EQ(Reductions(*manager)->GetCount(), 2);
  EXPECT_EQ(Reductions(*manager)->GetItem(0)->GetJMItems()->GetItem(0)->GetJMSX(), QStringLiteral("SX9"));
}

TEST_F(JMXXSaveTest, SavedTreatyMattersKeepTheListAndTheRowsReducedTax) {
  IntfPtr<IKel_FJM_SSXDItems> treaties;
  manager->GetSSXDItems(treaties);
  ASSERT_EQ(treaties->Count(), 3);
  IntfPtr<IKel_FJM_SSXDItems> batch;
  manager->NewSSXDItems(batch);
  for (int i = 0; i < treaties->Count(); ++i) {
    IntfPtr<IKel_FJM_SSXDItem> copy;
    manager->NewSSXDItem(copy);
    // Editing copies leaves the manager's entries alone until the save, so what changes in the
    // list afterwards is the save's doing.
    copy->AssignFrom(treaties->GetItem(i).get());
    copy->SetXDNR(QStringLiteral("02"));
    copy->SetSSXDDM(QStringLiteral("840-10"));
    copy->SetSSXDTK(QStringLiteral("第十条"));
    copy->SetSSXDJMSXDM(QStringLiteral("JMSX2"));
    copy->SetSSXDJMXZDM(QStringLiteral("JMXZ1"));
    // A deliberately wrong amount. The list must keep the reduced tax of the income row, 40 for
    // the second entry, whatever a saved copy says.
    copy->SetJMSE(Currency(999));
    batch->Add(copy.get());
  }
  ASSERT_EQ(manager->SaveSSXDObjects(batch.get(), QString(), nullptr), 0) << errors->GetText().toStdString();
  // The copies were matched to the listed entries and not added beside them.
  EXPECT_EQ(treaties->Count(), 3);
  EXPECT_EQ(treaties->GetItem(1)->GetJMSE(), Currency(40));
  // Before the save only the second entry had a stored detail; now all three are filled, and so is
  // the list.
  EXPECT_EQ(treaties->GetState(), JMState_Filled);
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Kel_FJM_SSXDSXB WHERE SSXDJMSXDM = 'JMSX2'")), 3);
  // The treaty's name and article are stored with it.
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Kel_FJM_SSXDSXB WHERE SSXDJMSXDM = 'JMSX2' AND "
                                 "SSXDMCJTK LIKE '%美利坚合众国%第十条'")),
            3);
}
