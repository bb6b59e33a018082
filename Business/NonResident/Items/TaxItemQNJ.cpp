// The annual one-off bonus: taxed by the monthly wage table on a twelfth,
// after the part of this month's wage that falls short of its deduction.

#include "Business/NonResident/Items/TaxItemManagerIntf.h"
#include "CodeDicts.h"
#include "TaxItemChecks.h"
#include "TaxItemKinds.h"

#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"

// Computes the bonus tax with the help of the same person's wage row, which is read through the
// regular-wage manager. CalcTax_HS first calls CalcJCFY, which copies the wage figures into this
// row and leaves the unused deduction in FYGZXJSDYJCFYECE for the deduction sum. Verify takes a
// separate path: it asks CheckGzxjExist whether a wage row exists before the general checks run.
// Both paths load through LoadWageRows, so a result depends on the wage data at the time of the
// call.
BREVIK_PROPERTIES(TKel_FJM_TaxItemQNJ) {
  Field("YXKCSF", &Self::FYXKCSF);
  Field("DYGZ", &Self::FDYGZ);
  Field("DYGZJCFY", &Self::FDYGZJCFY);
  Field("YGZXJSDYJCFYECE", &Self::FYGZXJSDYJCFYECE);
}

namespace {

const QString kNoWageRow = QStringLiteral("检测到该人员不存在工资薪金数据，请先填写。");

// The person's rows of the regular-wage kind in the current month (of its own
// income item only when asked); 0, or -1 with the reason.
int32_t LoadWageRows(const QString& nsrId, bool ownItemOnly, IntfPtr<IKel_FJM_TaxItems>& rows, QString& error) {
  const IntfPtr<IKel_FJM_TaxItemManager> manager = Kel_FJM_TaxItemManagerWJRZCGZXJ().As<IKel_FJM_TaxItemManager>();
  if (!manager) {
    error = QStringLiteral("创建外籍人正常工资薪金管理接口失败！");
    return -1;
  }
  IntfPtr<IKel_FJM_TaxQueryCondition> condition;
  manager->NewQueryCondition(condition);
  condition->SetNSRID(nsrId);
  condition->SetPreciseQuery(true);
  if (ownItemOnly) condition->SetSDXM(manager->GetSDXM());
  manager->NewTaxItems(rows);
  if (manager->LoadObjects(rows, true, false, condition.get(), nullptr, nullptr) != 0) {
    const IntfPtr<IErrorInfo> errors = manager->GetErrorInfo();
    error = errors ? errors->GetText() : QString();
    return -1;
  }
  return 0;
}

}  // namespace

int32_t TKel_FJM_TaxItemQNJ::CalcJCFY() {
  const TLogScope scope(ClassName() + QStringLiteral(".CalcJCFY"));
  return Guarded(scope, nullptr, -1, [&] {
    IntfPtr<IKel_FJM_TaxItems> rows;
    QString error;
    if (LoadWageRows(GetNSRID(), false, rows, error) != 0) {
      AddErrorInfo(QStringLiteral("YGZXJSDYJCFYECE"), error, QString(), 0);
      return -1;
    }
    IntfPtr<IKel_FJM_TaxItem> wage;
    if (rows) rows->GetTaxItem(0, wage);
    // A missing wage row is no failure here: the figures are zeroed so that none remain from an
    // earlier calculation, and the bonus is taxed without a shortfall. Verify is what refuses such
    // a row.
    if (!wage) {
      FDYGZ = 0;
      FDYGZJCFY = 0;
      FJCFY = 0;
      FYGZXJSDYJCFYECE = 0;
      return 0;
    }
    FDYGZ = wage->GetSRE();
    FDYGZJCFY = wage->GetJCFY();
    // A wage of 3000 with a deduction of 5000 and nothing else leaves 2000 to set against the
    // bonus; a wage that covers its deductions leaves 0.
    FYGZXJSDYJCFYECE = Max0(wage->GetSQKCXMHJ() + wage->GetJCFY() - wage->GetSRE() + wage->GetMSSD());
    FJCFY = FYGZXJSDYJCFYECE;
    return 0;
  });
}

int32_t TKel_FJM_TaxItemQNJ::CheckGzxjExist(QString& message) {
  const TLogScope scope(ClassName() + QStringLiteral(".CheckGzxjExist"));
  const auto tell = [&](const QString& failure) { message = failure; };
  return Guarded(scope, nullptr, -1, tell, [&] {
    IntfPtr<IKel_FJM_TaxItems> rows;
    message.clear();
    if (LoadWageRows(GetNSRID(), true, rows, message) != 0) return -1;
    if (!rows || rows->GetCount() == 0) {
      message = kNoWageRow;
      return -1;
    }
    return 0;
  });
}

// The wage test comes first, and when it fails the general checks are not run. An empty row id is
// reported as -1.
int32_t TKel_FJM_TaxItemQNJ::Verify(const QString& rowId) {
  QString message;
  if (CheckGzxjExist(message) == -1) {
    AddErrorInfo(QString(), kNoWageRow, rowId.isEmpty() ? QStringLiteral("-1") : rowId, 0);
    return -1;
  }
  return TKel_FJM_TaxItem::Verify(rowId);
}

int32_t TKel_FJM_TaxItemQNJ::CalcTax_HS(const QString& /*params*/) {
  FSREHS = FSRE;
  if (CalcJCFY() != 0) return -1;
  FSQKCXMHJ = FQT + FYXKCSF;
  CalcZYKCJZE();
  FMSXMHJ = FSQKCXMHJ + FMSSD + FZYKCDJZE + FYGZXJSDYJCFYECE;
  FYNSSDE = Max0(FSREHS - FMSXMHJ);
  const QString wageItem = MemberCode(smQNJGZ);
  Currency tax, rate, quick;
  // The twelfth only selects the rate and the quick deduction; the tax it yields is replaced
  // below.
  if (SDXMParamDict()->CalcTaxByTable(wageItem, tax, FYNSSDE / 12, rate, quick, FSDYF, QStringLiteral("1"), 0) == 0) {
    FSL = rate * 100;
    FSSKCS = quick;
    FYNSE = tax;
  } else {
    TakeDefaultRate(wageItem, FYNSE);
  }
  // The rate applies to the whole taxable bonus and the quick deduction comes off once. With 24000
  // taxable, a rate of 10 and a quick deduction of 100, the tax is 2300.
  FYNSE = Max0((TExactAmount(FYNSSDE) * TExactAmount(FSL).Hundredth() - FSSKCS).Stored());
  FYNSE = R2(FYNSE);
  FinishTax();
  FSRE = FSREHS;
  return 0;
}
