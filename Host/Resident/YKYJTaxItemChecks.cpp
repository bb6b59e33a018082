// The checks of a resident tax item: its person (in the register, in a
// normal state, under the same document, taken by the kind), its income
// item and its amounts. Each finding is a record of the item's verification
// text, an error or a hint.

#include "YKYJTaxItem.h"

#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/ErrorRecords.h"

#include "Platform/PropInfo.h"

namespace {

const QString kXM = QStringLiteral("XM");

// The employment type of a member of the employment-type dictionary.
QString TypeCode(TRZSGCYLXMember member) { return GetRZSGCYLXCodeDict()->GetMemberCode(member); }

bool EmployedInMonth(INsrItem& person, const QString& month) {
  const IntfPtr<INsrMonthInfo> info = person.GetMonthInfo(month);
  return info && QString::number(info->GetRZSGCYLX()) == TypeCode(rmGY);
}

QString ItemCaption(const QString& sdxm) { return GetSDXMCodeDict()->GetCaption(sdxm); }

// A labour sub-item's number: the last digit of its code ("0402" is 2).
int32_t SubItemOf(const QString& sdxm) { return sdxm.isEmpty() ? 0 : sdxm.right(1).toInt(); }

}  // namespace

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
  if (FSRE == Currency()) hint(QStringLiteral("SRE"), QStringLiteral("收入额为0。"));

  return FVerifyInfo.contains(QLatin1String("\"Error\"")) ? -1 : 0;
}
