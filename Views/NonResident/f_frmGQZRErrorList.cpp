// The dialog of invalid equity-transfer schedules.

#include "f_frmGQZRErrorList.h"

#include "f_FJMPublic.h"
#include "f_frmGQZRFBMain.h"

#include "Business/NonResident/Categories/f_Kel_FJM_CategoryIntf.h"
#include "CONTROLS/Grid/PropValueObject.h"
#include "CONTROLS/Grid/f_VSTPublic.h"
#include "CONTROLS/Grid/f_VstGridView.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Panel.h"

namespace {

// The order matters: CWXX stands at index 5, the number the grid's text handler tests for. A
// column inserted before it needs that test changed too.
const TGQZRGridColumn kColumns[] = {{u"工号", "GH", 80},
                                    {u"姓名", "XM", 140},
                                    {u"证照类型", "ZZLX", 140},
                                    {u"证照号码", "ZZHM", 160},
                                    {u"被投资企业名称", "BTZQYMC", 160},
                                    {u"错误信息", "CWXX", 340}};

}  // namespace

void ShowGQZRErrorList(TComponent* owner) {
  const TLogScope scope(QStringLiteral("ShowGQZRErrorList"));
  Guarded(scope, nullptr, [&] {
    auto* dialog = CreateForm<Tfrm_GQZRErrorList>(owner);
    // Frees the dialog on each way out of the block, also when ShowModal throws. Without it the
    // dialog would live on until its owner is destroyed.
    const std::unique_ptr<TObject, void (*)(TObject*)> owned(dialog, FreeObject);
    dialog->SetPosition(poOwnerFormCenter);
    dialog->ShowModal();
  });
}

Tfrm_GQZRErrorList::Tfrm_GQZRErrorList(TComponent* owner) : Tfrm_CustomedDlg(owner) {
  SetName(QStringLiteral("frm_GQZRErrorList"));
  SetCaption(QStringLiteral("错误提示"));
  lblSysTitle->SetCaption(QStringLiteral("错误提示"));
  lblSysTitle->SetWidth(300);
  SetClientWidth(1071);
  SetClientHeight(460);
  auto* client = MakeChild<TPanel>(this, this, "pnlClient", 0, 0, 100, 100);
  client->SetAlign(alClient);
  client->SetBevelOuter(bvNone);
  client->SetColor(clWhite);
  // The grid between margins of 20 pixels.
  auto* host = MakeChild<TPanel>(this, client, "pnlGrid", 20, 12, 1031, 340);
  host->SetBevelOuter(bvNone);
  // The grid is not a component of the dialog but is held by this pointer, with the panel as its
  // host; BeforeDestruction relies on that to free it early.
  Grid = std::make_unique<TVSTGridViewer>(host);
  TVstUtils::InitVst(Grid.get(), false, false);
  Grid->FuncOptions()->SetSortable(false);
  Grid->Colors()->SetSelectAllColor(0xF1DCCA);
  Grid->SetPropValueObject(IntfPtr<IPropValueObject>(new TBusinessValueObject()));
  AddGQZRColumns(Grid.get(), kColumns);
  Grid->Events()->SetOnGetText([](TObject*, TObject* data, QString& text, int column, int) {
    auto* item = dynamic_cast<IFJM_GQZR_Item*>(data);
    // A row whose object is not a schedule item keeps the text it came with.
    if (!item) return;
    if (column != 5) {
      text = GQZRItemColumnText(item, column);
      return;
    }
    // The reason is worked out each time the cell is drawn, and the first match wins: no person,
    // then a person whose status is abnormal. The third text is what remains for a person who
    // passes both tests; the income itself is not looked up here.
    const IntfPtr<INsrItem> person = item->GetNsrItem();
    text = !person                ? QStringLiteral("无对应的人员信息。")
           : person->IsAbnormal() ? QStringLiteral("人员状态为非正常。")
                                  : QStringLiteral("未填写股权转让所得，无需填写股权转让信息表。");
  });
  btnClear = MakeKelButton(this, pnl_Bottom, "btnClear", QStringLiteral("立即清除"), 893, 10, 78, 32);
  btnClear->OnClick = [this](TObject* sender) { btnClearClick(sender); };
  btnClose = MakeKelButton(this, pnl_Bottom, "btnClose", QStringLiteral("关闭"), 981, 10, 60, 32);
  btnClose->OnClick = [this](TObject*) { SetModalResult(mrCancel); };
  // The base class's FormShow is called here and not inside this class's own, so a direct call of
  // FormShow fills the grid but skips the base part.
  OnShow = [this](TObject* sender) {
    Tfrm_CustomedDlg::FormShow(sender);
    FormShow(sender);
  };
}

Tfrm_GQZRErrorList::~Tfrm_GQZRErrorList() = default;

void Tfrm_GQZRErrorList::BeforeDestruction() {
  // Freed while its host panel still exists, since the base class's teardown follows.
  Grid.reset();
  Tfrm_CustomedDlg::BeforeDestruction();
}

void Tfrm_GQZRErrorList::FormShow(TObject*) {
  // The constructor has already added the columns, so they are set up here once, before LoadData
  // brings in the rows.
  Grid->InitColumns();
  LoadData();
}

void Tfrm_GQZRErrorList::LoadData() {
  IntfPtr<IFJM_GQZR_Items> invalid;
  // The manager decides which schedules are invalid; the dialog shows its answer without filtering
  // it.
  FJM_GQZRFB_Manager()->GetInvalidItems(invalid);
  ShowGQZRItems(Grid.get(), invalid.get());
}

void Tfrm_GQZRErrorList::btnClearClick(TObject*) {
  const TLogScope scope(QStringLiteral("Tfrm_GQZRErrorList.btnClearClick"));
  Guarded(scope, nullptr, [&] {
    const IntfPtr<IUIService> ui = GetUIService();
    // A declared month keeps its schedules.
    if (const IntfPtr<IFJMDeclareManager> declare = FJMDeclareManager(); declare && declare->IsDeclared()) {
      ui->ShowInfo(QStringLiteral("您本月[%1]数据已经申报，不能删除数据！").arg(declare->GetSDYF()), QString());
      return;
    }
    const IntfPtr<IFJM_GQZRFB_Manager> manager = FJM_GQZRFB_Manager();
    IntfPtr<IFJM_GQZR_Items> invalid;
    // Asked for again at the click and not taken from the grid, so the list that is saved reflects
    // what the manager holds invalid now.
    manager->GetInvalidItems(invalid);
    // A result other than 0 counts as failure: the manager's error text is shown, or an empty one
    // when it has no error object, and the dialog stays open with its rows.
    if (manager->SaveObjects(invalid.get(), true, ui->NewProgressView().get()) != 0) {
      IntfPtr<IErrorInfo> errors;
      manager->GetErrorInfo(errors);
      ui->ShowInfo(errors ? errors->GetText() : QString(), QString());
      return;
    }
    // The grid shows the list's items: it lets go of them before they go.
    ShowGQZRItems(Grid.get(), nullptr);
    invalid->Clear();
    ui->ShowInfo(QStringLiteral("已成功清除无效数据。"), QString());
    // Set last, so the dialog closes only after the success message. ShowGQZRErrorList does not
    // pass this result on to its caller.
    SetModalResult(mrOk);
  });
}
