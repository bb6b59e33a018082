// The host's declaration services of the two reports the client does not
// fill: records stored and listed as the other managers keep theirs, every
// action refused with the report's name.

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Host/Services/tests/HostTestSupport.h"

namespace {

class DeclarationServices : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    const IntfPtr<IKjywrInfo> agent = GlobalVars()->NewKjywrInfo();
    agent->SetKJYWRID(5);
    GlobalVars()->SetCurrentKjywr(agent.get());
    ASSERT_TRUE(GetCurrentPeriod()->ChangeIncomeMonth(QStringLiteral("202403"), 0, nullptr));
  }

  struct TReport {
    const char* name;
    IntfPtr<IKel_DeclareManager> (*manager)();
    QString code;
    QString refusal;
  };
  static std::vector<TReport> Reports() {
    return {
        {"classified income", [] { return Kel_FLSD_CategoryManager()->GetDeclareManager(); }, QStringLiteral("SB0702"),
         QStringLiteral("本客户端不办理分类所得代扣代缴表的申报。")},
        {"restricted shares", [] { return IntfPtr<IKel_DeclareManager>(Kel_XSGZR_DeclareManager().get()); },
         QStringLiteral("SB0636"), QStringLiteral("本客户端不办理限售股转让所得扣缴表的申报。")},
    };
  }
};

TEST_F(DeclarationServices, RecordsAreSavedListedAndReadBackPerMonth) {
  for (const TReport& report : Reports()) {
    SCOPED_TRACE(report.name);
    const IntfPtr<IKel_DeclareManager> manager = report.manager();
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager, report.manager()) << "one manager";
    EXPECT_EQ(manager->GetDeclareInfo(), nullptr) << "no record of the month yet";
    for (const auto& [month, count, wysbh] :
         {std::tuple{"202402", 1, "A1"}, {"202403", 1, "B1"}, {"202403", 2, "B2"}}) {
      const IntfPtr<IKel_DeclareInfo> info = manager->NewDeclareInfo();
      EXPECT_EQ(info->GetBBLB(), report.code);
      info->SetKJYWRID(5);
      info->SetSDYF(QString::fromLatin1(month));
      info->SetSBCS(count);
      info->SetWYSBH(QString::fromLatin1(wysbh));
      info->SetSBBZ(SBBZ_Declared);
      info->SetSBFKBZ(SBFKBZ_Accepted);
      info->SetYBTSE(Currency(12.5));
      ASSERT_EQ(manager->SaveDeclareInfo(info.get()), 0) << manager->GetErrorInfo()->GetText().toStdString();
    }
    IntfPtr<IKel_DeclareInfos> infos;
    ASSERT_EQ(manager->LoadDataList(0, infos), 0);
    ASSERT_EQ(infos->GetCount(), 2) << "the current record of each month";
    IntfPtr<IKel_DeclareInfo> first;
    infos->GetItem(0, first);
    EXPECT_EQ(first->GetWYSBH(), QStringLiteral("B2")) << "newest month first, its largest count";
    EXPECT_EQ(first->GetBBLB(), report.code);
    EXPECT_EQ(first->GetYBTSE(), Currency(12.5));
    EXPECT_EQ(first->GetSBFKBZ(), SBFKBZ_Accepted);

    manager->ReSet();
    ASSERT_TRUE(manager->GetDeclareInfo());
    EXPECT_EQ(manager->GetDeclareInfo()->GetWYSBH(), QStringLiteral("B2"));
    EXPECT_TRUE(manager->IsDeclared());
    EXPECT_FALSE(manager->IsAmendment());
  }
}

TEST_F(DeclarationServices, EveryActionWithTheTaxOfficeIsRefusedWithTheReportsName) {
  for (const TReport& report : Reports()) {
    SCOPED_TRACE(report.name);
    const IntfPtr<IKel_DeclareManager> manager = report.manager();
    const IntfPtr<IKel_DeclareInfo> info = manager->NewDeclareInfo();
    for (auto action :
         {&IKel_DeclareManager::Declare, &IKel_DeclareManager::FeedBack, &IKel_DeclareManager::InvalidDeclare,
          &IKel_DeclareManager::StartAmend, &IKel_DeclareManager::RevokeAmend}) {
      EXPECT_EQ((manager.get()->*action)(info.get(), nullptr), -1);
      ASSERT_EQ(manager->GetErrorInfo()->GetCount(), 1);
      EXPECT_EQ(manager->GetErrorInfo()->GetText(), report.refusal);
    }
    EXPECT_FALSE(manager->CanDeclare());
  }
}

TEST_F(DeclarationServices, ARecordOfAnotherReportIsNotSaved) {
  const IntfPtr<IKel_DeclareManager> manager = Kel_FLSD_CategoryManager()->GetDeclareManager();
  const IntfPtr<IKel_DeclareManager> other(Kel_XSGZR_DeclareManager().get());
  EXPECT_EQ(manager->SaveDeclareInfo(other->NewDeclareInfo().get()), -1);
  EXPECT_EQ(manager->GetErrorInfo()->GetText(), QStringLiteral("参数异常，非分类所得代扣代缴表不可保存。"));
}

}  // namespace
