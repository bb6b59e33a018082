// The checks of a resident tax item: its person (in the register, in a
// normal state, under the same document, taken by the kind), its income
// item, its amounts and its deductions against the published standards.
// Each finding is a record of the item's verification text, an error or a
// hint.

#include "YKYJTaxItem.h"

#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/ErrorRecords.h"

#include "Platform/PropInfo.h"

namespace {

const QString kXM = QStringLiteral("XM");

// The employment type of a member of the employment-type dictionary.
QString TypeCode(TRZSGCYLXMember member) { return GetRZSGCYLXCodeDict()->GetMemberCode(member); }

QString ItemCaption(const QString& sdxm) { return GetSDXMCodeDict()->GetCaption(sdxm); }

// A labour sub-item's number: the last digit of its code ("0402" is 2).
int32_t SubItemOf(const QString& sdxm) { return sdxm.isEmpty() ? 0 : sdxm.right(1).toInt(); }

// The cumulative special additional deductions and their captions.
struct TSpecialAdditionalColumn {
  const char* Column;
  const char* Caption;
  Currency TKel_YKYJ_LJZXFJKC::*Amount;
};
constexpr TSpecialAdditionalColumn kSpecialAdditional[] = {
    {"ZNJYZC", "子女教育", &TKel_YKYJ_LJZXFJKC::FZNJYZC},
    {"YYEZHZC", "3岁以下婴幼儿照护", &TKel_YKYJ_LJZXFJKC::FYYEZHZC},
    {"ZFDKLXZC", "住房贷款利息", &TKel_YKYJ_LJZXFJKC::FZFDKLXZC},
    {"ZFZJZC", "住房租金", &TKel_YKYJ_LJZXFJKC::FZFZJZC},
    {"JXJYZC", "继续教育", &TKel_YKYJ_LJZXFJKC::FJXJYZC},
    {"SYLRZC", "赡养老人", &TKel_YKYJ_LJZXFJKC::FSYLRZC},
};

}  // namespace

bool EmployedInMonth(INsrItem& person, const QString& month) {
  const IntfPtr<INsrMonthInfo> info = person.GetMonthInfo(month);
  return info && QString::number(info->GetRZSGCYLX()) == TypeCode(rmGY);
}

int32_t EmployedMonthsOfYear(INsrItem& person, const QString& month) {
  int32_t months = 0;
  for (int m = 1; m <= month.mid(4, 2).toInt(); ++m)
    months += EmployedInMonth(person, month.left(4) + QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'))) ? 1 : 0;
  return months;
}

QString PersonRefusal(const TYKYJManagerKind& kind, INsrItem& person, const QString& sdxm, const QString& month) {
  switch (kind.Persons) {
    case TYKYJPersonRule::Anyone:
      return {};
    case TYKYJPersonRule::EmployeesOfMonth:
      if (EmployedInMonth(person, month)) return {};
      return QStringLiteral("非本月雇员不允许填写%1").arg(ItemCaption(sdxm));
    case TYKYJPersonRule::Employees:
      if (QString::number(person.GetRZSGCYLX()) == TypeCode(rmGY)) return {};
      return QStringLiteral("非雇员不允许填写%1").arg(ItemCaption(sdxm));
    case TYKYJPersonRule::NotEmployees:
      if (!EmployedInMonth(person, month)) return {};
      return QStringLiteral("雇员不允许填写劳务报酬所得");
    case TYKYJPersonRule::LabourType: {
      const IntfPtr<IRZSGCYLXCodeDict> types = GetRZSGCYLXCodeDict();
      const QString required = types->GetLWBCRequiredType(SubItemOf(sdxm));
      const QString type = QString::number(person.GetRZSGCYLX());
      if (!required.isEmpty() && type == required) return {};
      return QStringLiteral("任职受雇从业类型为[%1]的人员不允许填写%2").arg(types->GetCaption(type), ItemCaption(sdxm));
    }
  }
  return {};
}

int32_t TKel_YKYJ_TaxItem::Verify(const QString& rowId) {
  FVerifyInfo.clear();
  const auto error = [&](const QString& prop, const QString& message) {
    AddErrorRecord(FVerifyInfo, prop, message, rowId, false);
  };
  const auto hint = [&](const QString& prop, const QString& message) {
    AddErrorRecord(FVerifyInfo, prop, message, rowId, true);
  };
  Recalculate(0);

  // The person.
  const IntfPtr<INsrItem> person = GetNsr();
  if (FNSRID.isEmpty()) {
    error(kXM, QStringLiteral("请选择纳税人。"));
  } else if (!person) {
    error(kXM, QStringLiteral("纳税人[%1]不在人员信息中，请先采集该人员。").arg(FXM.isEmpty() ? FNSRID : FXM));
  } else if (person->IsAbnormal()) {
    error(kXM, QStringLiteral("纳税人[%1]的人员状态为非正常，不能填写所得数据。").arg(person->GetXM()));
  } else if ((!FZZLX.isEmpty() && FZZLX != person->GetZZLX()) || (!FZZHM.isEmpty() && FZZHM != person->GetZZHM())) {
    error(QStringLiteral("ZZHM"), QStringLiteral("证照类型或证照号码与人员信息中的不一致。"));
  } else if (const QString refusal = PersonRefusal(FKind, *person, FSDXM, FSDYF); !refusal.isEmpty()) {
    error(kXM, refusal);
  }

  // The income item.
  bool covered = false;
  const IntfPtr<ISDXMCodeDict> codes = GetSDXMCodeDict();
  for (const TSDXMMember member : FKind.Codes) covered = covered || codes->GetMemberCode(member) == FSDXM;
  if (!covered) error(QStringLiteral("SDXM"), QStringLiteral("所得项目[%1]不属于%2。").arg(FSDXM, FKind.DisplayName));

  // The amounts: none below zero, the tax-free part within the income.
  for (const TPropInfo* prop : PropList())
    if (PropDataTypeOf(prop->PropType()) == pdtCurrency && prop->GetCurr(*this) < Currency())
      error(prop->Name(), QStringLiteral("金额不能小于0。"));
  if (FMSSD > FSRE) error(QStringLiteral("MSSD"), QStringLiteral("免税收入不能大于收入额。"));
  if (FQBJFE > Currency() && FYWSJFE > FQBJFE)
    error(QStringLiteral("YWSJFE"), QStringLiteral("已完税缴费额不能大于全部缴费额。"));
  if (FKind.SpreadOverYears && (FYEARNUM < 1 || FYEARNUM > 99))
    error(QStringLiteral("YEARNUM"), QStringLiteral("距法定退休年龄的年度数应在1到99之间。"));

  // The rules of the kinds taxed apart.
  if (FKind.TaxedApartUntil && FSDYF > QLatin1String(FKind.TaxedApartUntil))
    error(QStringLiteral("SDYF"), QString::fromUtf8(FKind.TaxedApartText));
  if (FKind.RefusesInsuranceDeductions)
    for (const auto& [path, amount] :
         {std::pair{"BQQTKC.NJ", FBQQTKC->FNJ}, std::pair{"BQQTKC.SYJKBX", FBQQTKC->FSYJKBX},
          std::pair{"BQQTKC.SYYLBX", FBQQTKC->FSYYLBX}})
      if (amount != Currency())
        error(QLatin1String(path),
              QStringLiteral("全年一次性奖金不允许扣除企业（职业）年金、商业健康保险和税延养老保险。"));
  if (FLJZXFJKC->FZFDKLXZC > Currency() && FLJZXFJKC->FZFZJZC > Currency())
    error(QStringLiteral("LJZXFJKC.ZFZJZC"), QStringLiteral("住房贷款利息和住房租金不能同时扣除。"));
  CheckDeductionCaps(person.get(), error, hint);
  if (FSRE == Currency()) hint(QStringLiteral("SRE"), QStringLiteral("收入额为0。"));

  return FVerifyInfo.contains(QLatin1String("\"Error\"")) ? -1 : 0;
}

// The year's special additional deductions within their monthly standards
// times the months the person was employed by the agent (per-child
// standards cannot be bounded without the number of children, so only
// their existence in the month is checked); the housing fund within its cap.
void TKel_YKYJ_TaxItem::CheckDeductionCaps(INsrItem* person, const TRecordAdder& error, const TRecordAdder& hint) {
  const IntfPtr<IZHCSCodeDict> amounts = GetAmountCodeDict();
  if (person) {
    const int32_t months = EmployedMonthsOfYear(*person, FSDYF);
    for (const TSpecialAdditionalColumn& column : kSpecialAdditional) {
      const Currency amount = (*FLJZXFJKC).*column.Amount;
      if (amount <= Currency()) continue;
      Currency monthly, once;
      bool perChild = false;
      const QString caption = QString::fromUtf8(column.Caption);
      const QString path = QStringLiteral("LJZXFJKC.") + QLatin1String(column.Column);
      if (!amounts->GetSpecialAdditionalStandard(FSDYF, QLatin1String(column.Column), monthly, once, perChild)) {
        error(path, QStringLiteral("%1年%2月尚无%3专项附加扣除。").arg(FSDYF.left(4), FSDYF.mid(4, 2), caption));
        continue;
      }
      if (perChild) continue;
      const Currency cap = monthly * months + once;
      if (amount > cap)
        error(path, QStringLiteral("累计%1支出%2元超过可扣除标准%3元（每月%4元，任职受雇%5个月）。")
                        .arg(caption, amount.ToFixed(2), cap.ToFixed(2), monthly.ToFixed(2))
                        .arg(months));
    }
  }
  const Currency housingCap = amounts->GetHousingFundCap(FSDYF);
  if (housingCap > Currency() && FBQZXKC->FZFGJJ > housingCap)
    hint(QStringLiteral("BQZXKC.ZFGJJ"),
         QStringLiteral("住房公积金%1元超过扣除限额%2元。").arg(FBQZXKC->FZFGJJ.ToFixed(2), housingCap.ToFixed(2)));
}
