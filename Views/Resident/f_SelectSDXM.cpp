// The income-item selection view: its rows from the kind table and the
// kinds' managers, and the parameter text a click hands to the dispatcher.

#include "f_SelectSDXM.h"

#include "YKYJViewKinds.h"
#include "f_YKYJViewManager.h"

#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Platform/Exceptions.h"

namespace Wendle {

namespace {

// clang-format off
const TSelectColumn kColumns[] = {
    {u"所得项目名称", 300, false}, {u"填写人数", 160, true}, {u"收入额合计", 200, true}, {u"状态", 150, false},
    {u"操作", 150, false}};
// clang-format on

const TYKYJFunctionRow kSelectRow("06-02-00-00", [](int32_t hostArgument, TWinControl* parent, const QString&) {
  return ShowSelectReport(SelectSDXMInstance(), parent, [hostArgument](TWinControl* owner) -> TCustomForm* {
    auto* view = new Tfrm_SelectSDXM(owner);
    view->SetHostArgument(hostArgument);
    return view;
  });
});

}  // namespace

Tfrm_SelectSDXM::Tfrm_SelectSDXM(TComponent* owner)
    : TYKYJSelectView(owner, "Tfrm_SelectSDXM", QStringLiteral("综合所得预扣预缴表"), kColumns, 5,
                      SelectSDXMInstance()) {}

void Tfrm_SelectSDXM::BuildItems() {
  const IntfPtr<IKel_YKYJ_CategoryManager> categories = Kel_YKYJ_CategoryManager();
  IntfPtr<IKel_YKYJ_TaxItemManager> managers[vkCount];
  for (int i = 0; i < vkCount; ++i) {
    const TYKYJViewKind kind = YKYJCheckOrder()[i];
    managers[kind] = YKYJKindManager(categories.get(), kind);
    if (!managers[kind])
      throw Exception(QStringLiteral("所得项目管理接口不存在：%1").arg(YKYJViewKind(kind).FunctionCode));
    // The check that leaves the kind's loaded lists alone: a fill view open
    // in front of the workspace shows them.
    if (managers[kind]->GetDataState() < 0) {
      // The first kind that cannot be read says why, and nothing is listed.
      GetUIService()->ShowInfo(managers[kind]->GetErrorInfo()->GetText(), QString());
      return;
    }
  }
  for (int k = 0; k < vkCount; ++k) {
    const auto kind = static_cast<TYKYJViewKind>(k);
    TShowItem item;
    item.Code = YKYJKindItemCode(kind);
    item.Name = YKYJKindRowName(kind, managers[vkGZXJ].get());
    item.FunctionCode = QString::fromLatin1(YKYJViewKind(kind).FunctionCode);
    managers[kind]->GetMonthTotals(item.Persons, item.Amount);
    item.State = item.Persons == 0 ? QStringLiteral("未填写") : QStringLiteral("已填写");
    AddItem(std::move(item));
  }
}

bool Tfrm_SelectSDXM::HasChildRow(const TShowItem& item) const { return item.Code == YKYJKindItemCode(vkGZXJ); }

QString Tfrm_SelectSDXM::ClickParams(const TShowItem& item) {
  const IntfPtr<IBaseFuncs> funcs = GetBaseFuncs();
  QString params;
  funcs->SetParamValue(params, QStringLiteral("SDXM"), item.Code);
  funcs->SetParamValue(params, QStringLiteral("Code"), QStringLiteral("06-02-01-00"));
  funcs->SetParamValue(params, QStringLiteral("NbFuncCode"), item.FunctionCode);
  funcs->SetParamValue(params, QStringLiteral("FYKYJMainForm"), QString::number(MainViewHandle()));
  funcs->SetParamValue(params, QStringLiteral("PrevFuncCode"), QStringLiteral("M9300-06-01-00-00"));
  return params;
}

}  // namespace Wendle
