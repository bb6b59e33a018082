// The report editor's opening: the base-data check, the kind of the given
// manager, the edited item, the tip line of the region's amounts, and the
// form's title, person lists, layout and modes.

#include "f_YJYKReportEdit.h"

#include "CONTROLS/vxControls/KelComboBox.h"
#include "CONTROLS/vxControls/KelEdit.h"
#include "CONTROLS/vxControls/KelSpeedButton.h"
#include "CONTROLS/vxControls/f_IntelligentSearch.h"
#include "CONTROLS/vxControls/f_VXDKDJHintMgr.h"
#include "CONTROLS/vxControls/vxXPDateEdit.h"
#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Platform/Exceptions.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/ScrollBox.h"

namespace Wendle {

namespace {

// Opens the editor for one tax item and shapes a common form to the item's kind and the mode.
// ShowYKYJReportEdit runs the steps in a fixed order: SetData stores the inputs and finds the
// kind, InitObj makes the item to edit, InitForm arranges and fills the form, and ModalRunner
// shows it. Each step relies on fields set by the one before. InitObj and InitForm report failure
// as false, which ends the opening with -1. The layout row of the kind supplies the groups,
// captions, combo entries and bindings.
const QString kCumulativeLabourCode = QStringLiteral("06-02-06-00");
const QString kGeneralLabourCode = QStringLiteral("06-02-02-00");

// The kind of a manager, by the interfaces it answers, in the order they are asked.
TYKYJViewKind KindOfManager(IKel_YKYJ_TaxItemManager* manager, const QString& funcCode) {
  IntfPtr<IKel_YKYJ_TaxItemManager> m(manager);
  if (m.As<IKel_YKYJ_TaxItemManagerGZXJ>()) return vkGZXJ;
  if (m.As<IKel_YKYJ_TaxItemManagerQNJ>()) return vkQNJ;
  if (m.As<IKel_YKYJ_TaxItemManagerNJLQ>()) return vkNJLQ;
  if (m.As<IKel_YKYJ_TaxItemManagerJCHT>()) return vkJCHT;
  // One manager interface serves both labour kinds, so only the function code can tell them apart:
  // "06-02-06-00" gives vkLWBCAccumulate and any other code gives vkLWBC.
  if (m.As<IKel_YKYJ_TaxItemManagerLWBC>()) return funcCode == kCumulativeLabourCode ? vkLWBCAccumulate : vkLWBC;
  if (m.As<IKel_YKYJ_TaxItemManagerTQTX>()) return vkTQTX;
  if (m.As<IKel_YKYJ_TaxItemManagerGQJL>()) return vkGQJL;
  // Royalties and any other kind take the author's-remuneration layout.
  return m.As<IKel_YKYJ_TaxItemManagerTXQSD>() ? vkTXQSD : vkGCSD;
}

bool CheckBaseData(IKel_YKYJ_TaxItemManager* manager, IKel_YKYJ_TaxItem* item, int mode) {
  bool passed = false;
  Guarded(TFailureSite(QStringLiteral("CheckBaseData")), nullptr, [&] {
    if (!manager) return;
    // Adding needs only the manager, as there is no item yet; item may be null in this mode.
    if (mode == 0) {
      passed = true;
      return;
    }
    // Other modes need an item whose income code is in the dictionary; -1 means the code was not
    // found.
    passed = item && GetSDXMCodeDict()->IndexOfCode(item->GetSDXM()) != -1;
  });
  return passed;
}

struct TFreeDialog {
  // The form is released through FreeObject and not through delete, on every way out of
  // ShowYKYJReportEdit.
  void operator()(TFrm_YJYKReportEdit* dialog) const { FreeObject(dialog); }
};

}  // namespace

int ShowYKYJReportEdit(IKel_YKYJ_TaxItemManager* manager, IKel_YKYJ_TaxItem* item, int mode, const QString& funcCode,
                       TYKYJAfterSaveEvent afterSave, TYKYJNavigateEvent navigate) {
  // Stays -1 unless the editor was opened and something was saved, so a refused opening and a
  // close without saving look the same to the caller.
  int result = -1;
  Guarded(TFailureSite(QStringLiteral("ShowYKYJReportEdit")), nullptr, [&] {
    if (!CheckBaseData(manager, item, mode)) {
      GetUIService()->ShowInfo(QStringLiteral("所得项目基础数据有问题：所得项目为空，请联系服务商！"), QString());
      return;
    }
    std::unique_ptr<TFrm_YJYKReportEdit, TFreeDialog> dialog(CreateForm<TFrm_YJYKReportEdit>(nullptr));
    dialog->SetData(manager, item, mode, funcCode);
    dialog->OnAfterSave = std::move(afterSave);
    dialog->OnNavigate = std::move(navigate);
    if (!dialog->InitObj()) {
      GetUIService()->ShowInfo(QStringLiteral("基础数据有问题，请联系服务商！"), QString());
      return;
    }
    // A failed InitForm skips the dialog without a message here; Saved() is then still false and
    // the result is -1.
    if (dialog->InitForm()) TFrm_YJYKReportEdit::ModalRunner()(dialog.get());
    result = dialog->Saved() ? 0 : -1;
  });
  return result;
}

std::function<TModalResult(TFrm_YJYKReportEdit*)>& TFrm_YJYKReportEdit::ModalRunner() {
  // The static lives for the whole program and is returned by reference, so assigning to it
  // changes how all later openings are shown.
  static std::function<TModalResult(TFrm_YJYKReportEdit*)> runner = [](TFrm_YJYKReportEdit* form) {
    return form->ShowModal();
  };
  return runner;
}

TFrm_YJYKReportEdit::TFrm_YJYKReportEdit(TComponent* owner) : Tfrm_CustomedDlg(owner) {
  SetName(QStringLiteral("Frm_YJYKReportEdit"));
  // The controls must exist before HookFieldRules and the Part lookups below can use them.
  BuildForm();
  HookFieldRules();
  FHintMgr = std::make_unique<TVXDKDJHintMgr>(true);
  // The tax-deferred pension insurance is entered only where the system allows it.
  const bool pension = GetSysConfig()->GetTaxDeferredPension();
  // The result of Part is used without a check, so these names must match controls that BuildForm
  // creates.
  for (const char* name : {"edtSYYLBX", "edtNJLQ_SYYLBX", "edtSYYLBX3"})
    Part(QString::fromLatin1(name))->SetEnabled(pension);
  OnCloseQuery = [this](TObject* sender, bool& canClose) { FormCloseQuery(sender, canClose); };
  // The hint manager goes when the form closes. InitForm uses it, so a closed form cannot be
  // initialised again.
  OnClose = [this](TObject*, TCloseAction&) { FHintMgr.reset(); };
}

// Defined here because the header only declares TVXDKDJHintMgr, and the unique_ptr needs the
// complete type to destroy it.
TFrm_YJYKReportEdit::~TFrm_YJYKReportEdit() = default;

void TFrm_YJYKReportEdit::Logged(const char* method, const std::function<void()>& body) {
  Guarded(TFailureSite(QStringLiteral("TFrm_YJYKReportEdit.%1").arg(QLatin1String(method))), nullptr, body);
}

// Gives null both for an unknown name and for a component that is not a control.
TControl* TFrm_YJYKReportEdit::Part(const QString& name) const { return dynamic_cast<TControl*>(FindComponent(name)); }

QString TFrm_YJYKReportEdit::IncomeMonth() const {
  const IntfPtr<IKel_DeclareManager> declare = Kel_YKYJ_CategoryManager()->GetDeclareManager();
  // The month is empty when there is no declare manager, and ShowTipLine passes it on to the
  // amount lookups in that form.
  return declare ? declare->GetSDYF() : QString();
}

void TFrm_YJYKReportEdit::SetData(IKel_YKYJ_TaxItemManager* manager, IKel_YKYJ_TaxItem* item, int mode,
                                  const QString& funcCode) {
  FManager = manager;
  FCallerItem = item;
  FMode = mode;
  FFuncCode = funcCode;
  // InitObj, FillIncomeItems and the layout steps all depend on the kind, so it is settled before
  // any of them runs.
  FKind = KindOfManager(manager, funcCode);
  FItemAvailable = mode != 0;
}

// --- the edited item

bool TFrm_YJYKReportEdit::InitObj() {
  bool ok = false;
  Logged("InitObj", [&] {
    if (FMode != 0) {
      FSDXM = FCallerItem->GetSDXM();
    } else {
      const IntfPtr<ISDXMCodeDict> items = GetSDXMCodeDict();
      // The labour kinds take their starting code from the dictionary because each covers two
      // income items. These are the members FillIncomeItems adds first to its labour lists, so the
      // new item agrees with entry 0, which ApplyLayout selects.
      if (FKind == vkLWBCAccumulate)
        FSDXM = items->GetMemberCode(smLWBC2);
      else if (FKind == vkLWBC)
        FSDXM = items->GetMemberCode(smLWBC1);
      else
        FSDXM = YKYJKindItemCode(FKind);
    }
    CreateEditTaxItem(FSDXM);
    if (FMode != 0) {
      // The values go into the item that CreateEditTaxItem has just made, so it must run first.
      FEditItem->AssignFrom(FCallerItem.get());
      FItemAvailable = true;
    }
    ShowTipLine();
    ok = true;
  });
  return ok;
}

void TFrm_YJYKReportEdit::CreateEditTaxItem(const QString& sdxm) {
  bool made = false;
  // FEditItem is replaced only once the manager has delivered, so a failed attempt keeps the
  // previous item. The flag carries the failure out of the guarded block, and the throw after it
  // tells the caller.
  Guarded(TFailureSite(QStringLiteral("TFrm_YJYKReportEdit.CreateEditTaxItem")), nullptr, [&] {
    IntfPtr<IKel_YKYJ_TaxItem> item;
    if (FManager->NewTaxItem(item, sdxm) != 0 || !item)
      throw Exception(QStringLiteral("创建TaxItemManager.NewTaxItem所得项目[%1]对象失败！").arg(sdxm));
    FEditItem = item;
    made = true;
  });
  if (!made) throw Exception(QStringLiteral("创建TaxItemManager.NewTaxItem所得项目[%1]对象失败！").arg(sdxm));
}

void TFrm_YJYKReportEdit::ShowTipLine() {
  const IntfPtr<IZHCSCodeDict> amounts = GetAmountCodeDict();
  const QString month = IncomeMonth();
  const Currency wage = amounts->GetMonthlyAverageWage(month);
  const Currency fund = amounts->GetHousingFundCap(month);
  const Currency annuity = amounts->GetAnnuityCap(month);
  // One amount other than zero is enough to show all three: a wage of 9000 with no caps reads
  // 9000.00, 0.00 and 0.00. The line is hidden only when all three are zero.
  const bool shown = !(wage == Currency() && fund == Currency() && annuity == Currency());
  lblTip->SetVisible(shown);
  if (!shown) return;
  lblTip->SetCaption(
      QString::asprintf("温馨提示：本地区月平均工资为：%.2f元，公积金可扣除上限为：%.2f元，年金可扣除上限为：%.2f元",
                        wage.ToDouble(), fund.ToDouble(), annuity.ToDouble()));
}

// --- the form

bool TFrm_YJYKReportEdit::InitForm() {
  bool ok = false;
  Logged("InitForm", [&] {
    FHintMgr->RegisterLabels(FManager->GetSDXM(), this, true);
    const QString name = FManager->GetSDXMName();
    // Modes 2 and -1 share the last suffix, as both only display the item.
    const QString suffix = FMode == 0   ? QStringLiteral(" 新增")
                           : FMode == 1 ? QStringLiteral(" 编辑")
                                        : QStringLiteral(" 浏览");
    SetCaption(name + suffix);
    lblSysTitle->SetCaption(name + suffix);
    lblSysTitle->SetWidth(std::max(lblSysTitle->Width(), 400));
    // The person lists are needed only when adding; ApplyMode locks the person boxes in the other
    // modes.
    if (FMode == 0) FillPersons();
    jspMain->VertScrollBar()->SetPosition(0);
    ApplyLayout();
    edtQSRQ->SetEnabled(false);
    edtZZRQ->SetEnabled(false);
    ApplyMode();
    // The bindings must exist before the item's values can be shown. Change events are switched on
    // after that first fill, so that it is not taken for typing, and the snapshot comes last to
    // record the form as it opens.
    BuildBindings();
    SetDataToView(nullptr);
    SetViewChangeEvent(true);
    TakeSnapshot();
    ok = true;
  });
  return ok;
}

void TFrm_YJYKReportEdit::FillPersons() {
  for (TIntelligentSearch* box : {edtGH, edtXM, edtZZHM}) {
    box->ClearItems();
    box->SetText(QString());
  }
  // The old list is dropped only after the boxes are cleared, since their entries carry plain
  // object pointers taken from its persons.
  FPersons = nullptr;
  if (FManager->GetPersons(QString(), FPersons) != 0 || !FPersons) return;
  for (int i = 0; i < FPersons->GetCount(); ++i) {
    const IntfPtr<INsrItem> person = FPersons->GetNsrItem(i);
    if (!person) continue;
    const QString gh = person->GetGH(), xm = person->GetXM(), zzhm = person->GetZZHM();
    // The key joins all three values and is the same in each box. For number 001, name Li and
    // document X1 it is "001 Li X1", with the captions "001[Li]", "Li[001]" and "X1[Li]". Without
    // a number, edtGH gets no entry and edtXM shows just "Li".
    const QString key = gh + QLatin1Char(' ') + xm + QLatin1Char(' ') + zzhm;
    TObject* object = person->GetObject();
    if (!gh.isEmpty()) edtGH->AddItemEx(QStringLiteral("%1[%2]").arg(gh, xm), key, object);
    if (!xm.isEmpty()) edtXM->AddItemEx(gh.isEmpty() ? xm : QStringLiteral("%1[%2]").arg(xm, gh), key, object);
    edtZZHM->AddItemEx(QStringLiteral("%1[%2]").arg(zzhm, xm), key, object);
  }
}

void TFrm_YJYKReportEdit::FillIncomeItems() {
  cbxSDXM->Items()->Clear();
  cbxSDXM->RelateItems()->Clear();
  const IntfPtr<ISDXMCodeDict> items = GetSDXMCodeDict();
  // Captions and codes are added in pairs, so the same index in Items and RelateItems means the
  // same income item.
  const auto add = [&](const QString& code) {
    cbxSDXM->Items()->Add(items->GetCaption(code));
    cbxSDXM->RelateItems()->Add(code);
  };
  switch (YKYJViewKind(FKind).Edit->IncomeItems) {
    case TYKYJEditItems::GeneralLabour:
      add(items->GetMemberCode(smLWBC1));
      add(items->GetMemberCode(smLWBC4));
      break;
    case TYKYJEditItems::CumulativeLabour:
      add(items->GetMemberCode(smLWBC2));
      add(items->GetMemberCode(smLWBC3));
      break;
    case TYKYJEditItems::Own:
      add(FSDXM);
      break;
  }
}

void TFrm_YJYKReportEdit::ApplyLayout() {
  const TYKYJEditLayout& layout = *YKYJViewKind(FKind).Edit;
  FillIncomeItems();
  // All groups are hidden first, so only those named by the layout remain. The Hidden list is
  // applied after the groups and can take single controls out of a shown one.
  for (const TGroup& group : FGroups) group.Panel->SetVisible(false);
  for (const char* name : layout.Groups) Part(QString::fromLatin1(name))->SetVisible(true);
  for (const char* name : layout.Hidden) Part(QString::fromLatin1(name))->SetVisible(false);
  for (const TYKYJEditCaption& c : layout.Captions)
    dynamic_cast<TLabel*>(Part(QString::fromLatin1(c.Label)))->SetCaption(QString::fromUtf16(c.Caption));
  for (const TYKYJEditCombo& c : layout.Combos) {
    auto* combo = dynamic_cast<TKelComboBox*>(Part(QString::fromLatin1(c.Control)));
    combo->Items()->Clear();
    for (const char16_t* entry : c.Entries) combo->Items()->Add(QString::fromUtf16(entry));
    combo->SetItemIndex(0);
  }
  cbxSDXM->SetItemIndex(0);
  // A height of 0 in the layout keeps the form's current height.
  if (layout.DialogHeight > 0) SetHeight(layout.DialogHeight);
  // Runs last because the arrangement depends on which groups and fields the steps above left
  // visible.
  ArrangeGroups(layout.GroupHeight);
}

void TFrm_YJYKReportEdit::ApplyMode() {
  const TYKYJEditLayout& layout = *YKYJViewKind(FKind).Edit;
  // Sets a common starting state for the buttons, from which the branches below show or take away.
  btnSave->SetVisible(true);
  btnSave->SetEnabled(true);
  btnBtnPrev->SetVisible(false);
  btnBtnNext->SetVisible(false);
  const auto lockPerson = [&] {
    for (TControl* c : {static_cast<TControl*>(edtGH), static_cast<TControl*>(edtXM), static_cast<TControl*>(edtZZHM)})
      c->SetEnabled(false);
    cbxSDXM->SetEnabled(false);
  };
  if (FMode == 0) cbxSDXM->SetEnabled(true);
  // Applies to every mode but add, for layouts that fix the income item; lockPerson disables the
  // same box regardless of the layout.
  if (FMode != 0 && layout.IncomeItemFixedOutsideAdd) cbxSDXM->SetEnabled(false);
  if (FMode == 1) {
    btnBtnPrev->SetVisible(true);
    btnBtnNext->SetVisible(true);
    lockPerson();
  } else if (FMode == 2) {
    btnSave->SetVisible(false);
    lockPerson();
  } else if (FMode == -1) {
    btnBtnPrev->SetVisible(true);
    btnBtnNext->SetVisible(true);
    lockPerson();
    // Walks all components of the form, so controls of these types added later are covered too.
    // Edits become read-only, while combo boxes and date fields are disabled.
    for (int i = 0; i < ComponentCount(); ++i) {
      TComponent* c = Components(i);
      if (auto* edit = dynamic_cast<TKelEdit*>(c))
        edit->SetReadOnly(true);
      else if (dynamic_cast<TKelComboBox*>(c) || dynamic_cast<TvxFennickDateEdit*>(c))
        dynamic_cast<TControl*>(c)->SetEnabled(false);
    }
    btnSave->SetEnabled(false);
  }
  // Follows the branches because they decide which buttons are visible.
  ArrangeButtons();
}

void TFrm_YJYKReportEdit::BuildBindings() {
  FBindings.clear();
  const TYKYJEditLayout& layout = *YKYJViewKind(FKind).Edit;
  // The common bindings come before the kind's own, and this order is kept in FBindings.
  for (const auto& list : {layout.CommonStart, layout.Bindings})
    for (const TYKYJEditBinding& b : list) {
      TControl* field = Part(QString::fromLatin1(b.Control));
      // Ends InitForm with false, so a layout naming a missing control keeps the editor from
      // opening.
      if (!field) throw Exception(QStringLiteral("绑定的控件[%1]不存在！").arg(QLatin1String(b.Control)));
      FBindings.emplace_back(QString::fromLatin1(b.Path).toUpper(), field);
    }
}

QString TFrm_YJYKReportEdit::FieldPath(TControl* field) const {
  // Returns the first path bound to the field, in binding order, or an empty string for an unbound
  // one.
  for (const auto& [path, c] : FBindings)
    if (c == field) return path;
  return {};
}

bool TFrm_YJYKReportEdit::FieldShown(TControl* field) const {
  // Looks at the field and its direct parent only, so a field in a hidden group counts as not
  // shown even if its own flag is still set.
  return field->Visible() && field->Parent() && field->Parent()->Visible();
}

}  // namespace Wendle
