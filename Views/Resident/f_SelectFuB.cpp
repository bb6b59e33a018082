// The schedule selection view: its three rows from the month's schedules,
// and the parameter text a click hands to the dispatcher.

#include "f_SelectFuB.h"

#include "YKYJSchedules.h"
#include "YKYJViewParts.h"
#include "f_YKYJViewManager.h"

#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/FillStatus.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Panel.h"

namespace Wendle {

namespace {

// clang-format off
const TSelectColumn kColumns[] = {
    {u"附表名称", 329, false}, {u"填写人数", 130, true}, {u"金额合计", 130, true}, {u"填写状态", 130, false},
    {u"操作", 130, false}};
// clang-format on

const TYKYJFunctionRow kSelectRow("06-03-00-00", [](int32_t hostArgument, TWinControl* parent, const QString&) {
  // The same SelectFuBInstance() goes to the base class in the constructor, so both sides refer to
  // one shared view. The host argument is captured by value and set before the new view is handed
  // back.
  return ShowSelectReport(SelectFuBInstance(), parent, [hostArgument](TWinControl* owner) -> TCustomForm* {
    auto* view = new Tfrm_SelectFuB(owner);
    view->SetHostArgument(hostArgument);
    return view;
  });
});

// State 4 means that nothing has to be filled in, so it must not hold back a combined row that is
// otherwise filled.
bool FilledOrNotNeeded(int state) { return state == 2 || state == 4; }

// An insurance schedule's row: not needed when empty, filled when its list is.
TShowItem InsuranceRow(const char* code, const QString& name, const TYKYJScheduleList& list) {
  TShowItem item;
  item.Code = QString::fromLatin1(code);
  item.Name = name;
  item.Persons = list.PersonCount;
  item.Amount = list.Total;
  // Empty is tested first and wins over FillState: an empty list gives 4 even if its FillState is
  // 2. A list with entries gives 2 only for FillState 2, and any other value, such as 1, becomes
  // 3.
  item.State = FillStatusName(list.Empty ? 4 : list.FillState == 2 ? 2 : 3);
  return item;
}

}  // namespace

// The 5 passed to the base class is the number of entries in kColumns and has to change together
// with that table.
Tfrm_SelectFuB::Tfrm_SelectFuB(TComponent* owner)
    : TYKYJSelectView(owner, "Tfrm_SelectFuB", QStringLiteral("其他附表"), kColumns, 5, SelectFuBInstance()) {
  // The title panel has to be tall enough for both note lines, which start at 50 and 72.
  pnlTitle->SetHeight(100);
  const bool pension = GetSysConfig()->GetTaxDeferredPension();
  lblNote1 = MakeLabel(this, pnlTitle, "lblNote1", 12, 0x8C8C8C);
  lblNote1->SetBounds(12, 50, 0, 0);
  lblNote2 = MakeLabel(this, pnlTitle, "lblNote2", 12, 0x8C8C8C);
  lblNote2->SetBounds(12, 72, 0, 0);
  lblNote1->SetCaption(QStringLiteral("1、综合所得申报表中填写了“减免税额“的需填写减免事项附表。"));
  lblNote2->SetCaption(pension ? QStringLiteral("2、在本期其他扣除中填写了“商业健康保险”和“税延养老保险”的需分别填写商"
                                                "业健康保险附表和税延养老保险附表。")
                               : QStringLiteral("2、在本期其他扣除中填写了“商业健康保险”的需填写商业健康保险附表。"));
}

void Tfrm_SelectFuB::BuildItems() {
  const TYKYJSchedules schedules = LoadYKYJSchedules(SDYF());
  // A load error is shown to the user and ends the build before the first AddItem, so no row is
  // made from incomplete schedules.
  if (!schedules.Error.isEmpty()) {
    GetUIService()->ShowInfo(schedules.Error, QString());
    return;
  }
  TShowItem relief;
  relief.Code = QStringLiteral("06-03-01-00");
  relief.Name = QStringLiteral("减免事项附表");
  // A person in both lists counts once.
  relief.Persons = static_cast<int32_t>((schedules.Reduction.Persons + schedules.TaxFree.Persons).size());
  // Amounts are added from both lists, unlike persons: someone with 100 in one list and 50 in the
  // other adds one person and 150.
  relief.Amount = schedules.Reduction.Total + schedules.TaxFree.Total;
  const int reduction = schedules.Reduction.FillState, taxFree = schedules.TaxFree.FillState;
  // Both lists share one row, so their states are merged. States 4 and 4 give 4, 2 and 4 give 2,
  // and 2 and 3 give 3, since one unfinished list keeps the whole row unfinished.
  relief.State = FillStatusName(reduction == 4 && taxFree == 4                               ? 4
                                : FilledOrNotNeeded(reduction) && FilledOrNotNeeded(taxFree) ? 2
                                                                                             : 3);
  AddItem(std::move(relief));
  AddItem(InsuranceRow("06-03-02-00", QStringLiteral("商业健康保险附表"), schedules.Health));
  AddItem(InsuranceRow("06-03-03-00", QStringLiteral("税延养老保险附表"), schedules.Pension));
}

// Compares the displayed text and not the state number, so these two literals must match the names
// FillStatusName returns.
bool Tfrm_SelectFuB::IsWarningState(const QString& state) const {
  return state == QStringLiteral("未填写") || state == QStringLiteral("待完善");
}

QString Tfrm_SelectFuB::ClickParams(const TShowItem& item) {
  const IntfPtr<IBaseFuncs> funcs = GetBaseFuncs();
  // Starts empty and is passed to each SetParamValue call in turn, which leaves the format of the
  // text to IBaseFuncs.
  QString params;
  funcs->SetParamValue(params, QStringLiteral("Code"), item.Code);
  funcs->SetParamValue(params, QStringLiteral("FYKYJMainForm"), QString::number(MainViewHandle()));
  funcs->SetParamValue(params, QStringLiteral("PrevFuncCode"), QStringLiteral("M9300-06-01-00-00"));
  return params;
}

}  // namespace Wendle
