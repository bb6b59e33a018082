/*
 * Seeds the month that the calculation tests share. AddPerson writes register rows directly, Save
 * puts one income item through the manager of its kind, and Compute runs the tax calculation for a
 * month. Save and Compute both switch the current period to the month they are given and end by
 * putting it back to March, so callers work in March between calls. AddTenKinds depends on the
 * order: persons first, because NewItemFor looks them up, then January and February each saved and
 * computed before the next month is saved.
 */
#include "ResidentTenKinds.h"

#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"

#include <gtest/gtest.h>

namespace ResidentTenKinds {

void AddPerson(const QString& nsrid, const QString& name, int type) {
  const IntfPtr<IDBCommand> command = GetDBMechanism()->NewCommand();
  // The id doubles as employee number and as the tail of the identity number: W1 gives GH W1 and
  // ZZHM IDW1, so distinct ids keep all three distinct.
  ASSERT_TRUE(command->ExecuteSQL(
      QStringLiteral("INSERT INTO NSRJCXXZB (KJYWRID, NSRID, GH, XM, ZZLX, ZZHM, RZSGCYLX, RZSGRQ, NSRZT) "
                     "VALUES (12, '%1', '%1', '%2', '201', 'ID%1', %3, '2020-01-01', 0)")
          .arg(nsrid, name)
          .arg(type)))
      << command->GetLastError().toStdString();
  // The row went in by SQL, past the manager, so the manager is reset before NewItemFor asks it
  // for the person.
  TaxNsrManager()->Reset();
}

IntfPtr<IKel_YKYJ_TaxItem> NewItemFor(IKel_YKYJ_TaxItemManager& manager, const QString& nsrid, const QString& sdxm) {
  IntfPtr<IKel_YKYJ_TaxItem> item;
  // An error code and an empty item both count as failure. ADD_FAILURE with a null return is used
  // because ASSERT macros need a void function.
  if (manager.NewTaxItem(item, sdxm) != 0 || !item) {
    ADD_FAILURE() << manager.GetErrorInfo()->GetText().toStdString();
    return nullptr;
  }
  IntfPtr<INsrItem> person;
  TaxNsrManager()->FindNsrItem(nsrid, person);
  if (!person) {
    ADD_FAILURE() << "no person " << nsrid.toStdString();
    return nullptr;
  }
  item->SetNsr(person.get());
  return item;
}

void Save(TGetter getter, const QString& nsrid, const QString& month, const TValues& values, const QString& sdxm) {
  ASSERT_TRUE(GetCurrentPeriod()->ChangeIncomeMonth(month, 0, nullptr));
  const IntfPtr<IKel_YKYJ_TaxItemManager> manager = (Kel_YKYJ_CategoryManager().get()->*getter)();
  const IntfPtr<IKel_YKYJ_TaxItem> item = NewItemFor(*manager, nsrid, sdxm);
  // NewItemFor has already recorded the reason; this stops before the null item is used.
  ASSERT_TRUE(item);
  for (const auto& [path, value] : values) item->SetValue(QLatin1String(path), value);
  ASSERT_EQ(manager->SaveTaxItem(item.get(), QStringLiteral("SAVETYPE=INSERT;")), 0)
      << manager->GetErrorInfo()->GetText().toStdString();
  ASSERT_TRUE(GetCurrentPeriod()->ChangeIncomeMonth(QStringLiteral("202403"), 0, nullptr));
}

void Compute(const QString& month) {
  ASSERT_TRUE(GetCurrentPeriod()->ChangeIncomeMonth(month, 0, nullptr));
  const IntfPtr<IKel_YKYJ_CalcManager> calc = Kel_YKYJ_CalcManager();
  ASSERT_EQ(calc->CalcTax(nullptr), 0) << calc->GetErrorInfo()->GetText().toStdString();
  ASSERT_TRUE(GetCurrentPeriod()->ChangeIncomeMonth(QStringLiteral("202403"), 0, nullptr));
}

void AddTenKinds() {
  using Cat = IKel_YKYJ_CategoryManager;
  // clang-format off
  const struct {
    const char* Nsrid; const char* Name; int Type;
  } persons[] = {
      {"W1", "工资甲", 10}, {"L1", "劳务乙", 99}, {"G1", "稿酬丙", 99}, {"T1", "特许丁", 99}, {"B1", "奖金戊", 10},
      {"J1", "补偿己", 10}, {"N1", "年金庚", 99}, {"S1", "营销辛", 11}, {"R1", "退休壬", 10}, {"Q1", "股权癸", 10},
  };
  // clang-format on
  for (const auto& p : persons) AddPerson(QLatin1String(p.Nsrid), QString::fromUtf8(p.Name), p.Type);
  for (int m = 1; m <= 3; ++m) {
    const QString month = QStringLiteral("20240%1").arg(m);
    // ZNJYZC is a running total, so it grows with the month: 2000, 4000, 6000. SRE and
    // BQZXKC.JBYLAOBXF repeat the month's own amount.
    Save(&Cat::GetGZXJManager, QStringLiteral("W1"), month,
         {{"SRE", QStringLiteral("30000")},
          {"BQZXKC.JBYLAOBXF", QStringLiteral("4500")},
          {"LJZXFJKC.ZNJYZC", QString::number(2000 * m)}});
    Save(&Cat::GetLWBCAccumulateManager, QStringLiteral("S1"), month, {{"SRE", QStringLiteral("30000")}},
         QStringLiteral("0402"));
    // January and February are computed here; March is left for the test to compute.
    if (m < 3) Compute(month);
  }
  const QString march = QStringLiteral("202403");
  Save(&Cat::GetLWBCManager, QStringLiteral("L1"), march, {{"SRE", QStringLiteral("10000")}}, QStringLiteral("0401"));
  Save(&Cat::GetGCSDManager, QStringLiteral("G1"), march, {{"SRE", QStringLiteral("10000")}});
  Save(&Cat::GetTXQSDManager, QStringLiteral("T1"), march, {{"SRE", QStringLiteral("10000")}});
  Save(&Cat::GetQNJManager, QStringLiteral("B1"), march, {{"SRE", QStringLiteral("36000")}});
  Save(&Cat::GetJCHTManager, QStringLiteral("J1"), march, {{"SRE", QStringLiteral("300000")}});
  Save(&Cat::GetNJLQManager, QStringLiteral("N1"), march, {{"SRE", QStringLiteral("5000")}});
  Save(&Cat::GetTQTXManager, QStringLiteral("R1"), march,
       {{"SRE", QStringLiteral("300000")}, {"YEARNUM", QStringLiteral("3")}});
  Save(&Cat::GetGQJLManager, QStringLiteral("Q1"), march, {{"SRE", QStringLiteral("300000")}});
}

}  // namespace ResidentTenKinds
