// The error list of an income kind's rows: the grid of the faulty rows with
// their readable error texts, and clearing them all after a question.

#include "f_FrmFJMViewErrorTaxItemList.h"

#include "FJMButtons.h"
#include "f_FJMPublic.h"

#include "Business/NonResident/Categories/f_Kel_FJM_CategoryIntf.h"
#include "Business/NonResident/Declare/f_Kel_FJM_DeclareIntf.h"
#include "Business/NonResident/Schedules/f_Kel_FJM_GQZRFBIntf.h"
#include "Business/NonResident/Schedules/f_Kel_FJM_JMXXMgrIntf.h"
#include "CONTROLS/Grid/f_VSTPublic.h"
#include "CONTROLS/Grid/f_VstGridView.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Platform/UI/Panel.h"

namespace {

// One visible column: its header, the field it shows, its alignment and width, and whether its
// footer counts the rows.
struct TErrorColumn {
  const char16_t* Caption;
  const char* Field;
  uint8_t Alignment;  // 0 left, 1 right
  int Width;
  bool RowCount;
};
// clang-format off
constexpr TErrorColumn kColumns[] = {
    {u"工号", "GH", 0, 70, false},
    {u"姓名", "XM", 0, 88, true},
    {u"所得项目", "SDXM", 0, 235, false},
    {u"收入额", "SRE", 1, 100, false},
    {u"应补（退）税额", "YBTSE", 1, 115, false},
    {u"错误信息", "ERRORMSG", 0, 800, false},
};
// clang-format on

}  // namespace

std::function<TModalResult(TCustomForm*)>& Tfrm_ErrorTaxItemList::ModalRunner() {
  // The static lives as long as the program and is returned by reference, so a runner assigned to
  // it serves each later dialog until another is assigned.
  static std::function<TModalResult(TCustomForm*)> runner = [](TCustomForm* form) { return form->ShowModal(); };
  return runner;
}

Tfrm_ErrorTaxItemList::Tfrm_ErrorTaxItemList(TComponent* owner) : Tfrm_CustomedDlg(owner) {
  SetName(QStringLiteral("frm_ErrorTaxItemList"));
  SetClientWidth(806);
  SetClientHeight(454);
  lblSysTitle->SetCaption(QStringLiteral("纳税基础信息校验结果"));
  pnlDlgClient = new TPanel(this);
  pnlDlgClient->SetName(QStringLiteral("pnlDlgClient"));
  pnlDlgClient->SetParent(this);
  pnlDlgClient->SetAlign(alClient);
  pnlDlgClient->SetBevelOuter(bvNone);
  pnlDlgClient->SetColor(clWhite);
  // Each margin panel gets a width and a height, but its alignment uses just one of them: the top
  // strip is 12 high, the side strips are 16 wide. The grid takes the room that is left.
  for (TAlign side : {alTop, alLeft, alRight}) {
    auto* margin = new TPanel(this);
    margin->SetParent(pnlDlgClient);
    margin->SetBevelOuter(bvNone);
    margin->SetColor(clWhite);
    margin->SetAlign(side);
    margin->SetWidth(16);
    margin->SetHeight(12);
  }
  btnClear = MakeKelButton(this, pnl_Bottom, "btnClear", QStringLiteral("清除"), 60,
                           [this](TObject* sender) { btnClearClick(sender); });
  // In the 806 wide dialog this button runs from 654 to 714. The close button follows 12 pixels
  // later, from 726 to 786, which leaves 20 at the right edge.
  btnClear->SetBounds(806 - 152, 12, 60, 32);
  btn1 = MakeKelButton(this, pnl_Bottom, "btn1", QStringLiteral("关闭"), 60,
                       [this](TObject* sender) { btn1Click(sender); });
  btn1->SetBounds(806 - 80, 12, 60, 32);
  OnShow = [this](TObject* sender) { FormShow(sender); };
}

Tfrm_ErrorTaxItemList::~Tfrm_ErrorTaxItemList() = default;

void Tfrm_ErrorTaxItemList::BeforeDestruction() {
  // The grid was built on pnlDlgClient, so it is freed here while that panel still exists, ahead
  // of the base class's own teardown.
  Grid.reset();
  Tfrm_CustomedDlg::BeforeDestruction();
}

// Call this after Manager is set, because the value object is given the manager's pointer here,
// and before the dialog is shown, because FormShow uses Grid without testing it.
void Tfrm_ErrorTaxItemList::CreateGrid() {
  Grid = std::make_unique<TVSTGridViewer>(pnlDlgClient);
  TVstUtils::InitVst(Grid.get(), false, false);
  Grid->FuncOptions()->SetSortable(false);
  Grid->Colors()->SetSelectAllColor(15850698);
  Grid->SetPropValueObject(IntfPtr<IPropValueObject>(new TTaxItemBaseErrorValueObject(Manager.get())));
}

void Tfrm_ErrorTaxItemList::FormShow(TObject* sender) {
  Tfrm_CustomedDlg::FormShow(sender);
  InitColumns();
  LoadData();
}

void Tfrm_ErrorTaxItemList::InitColumns() {
  const TLogScope scope(QStringLiteral("Tfrm_ErrorTaxItemList.InitColumns"));
  Guarded(scope, nullptr, [&] {
    // FormShow runs this at each showing; clearing first keeps the columns from being added twice.
    Grid->Columns()->Clear();
    // A hidden fixed column takes index 0, so the visible ones start at 1: GH is column 1 and XM
    // column 2.
    TVSTColumn* lead = Grid->Columns()->Add();
    lead->SetVisible(false);
    lead->SetFixed(true);
    for (const TErrorColumn& c : kColumns) {
      TVSTColumn* column = Grid->Columns()->Add();
      column->SetCaption(QString::fromUtf16(c.Caption));
      column->SetFieldName(QLatin1String(c.Field));
      column->SetAlignment(c.Alignment);
      column->SetWidth(c.Width);
      column->SetVisible(true);
      column->SetReadOnly(true);
      if (c.RowCount) {
        column->FooterColumn()->SetSummaryKind(skCount);
        column->FooterColumn()->SetDisplayFormat(QStringLiteral("记录数：0"));
      }
    }
    Grid->InitColumns();
  });
}

void Tfrm_ErrorTaxItemList::LoadData() { ShowTaxItems(Grid.get(), Items.get()); }

void Tfrm_ErrorTaxItemList::btn1Click(TObject*) { SetModalResult(mrCancel); }

void Tfrm_ErrorTaxItemList::btnClearClick(TObject*) { ClearErrorItems(); }

void Tfrm_ErrorTaxItemList::ClearErrorItems() {
  if (!UIService()->Confirm(QStringLiteral("确定清除校验结果数据吗"), {})) return;
  const IntfPtr<IProgressView> progress = UIService()->NewProgressView();
  // The option text makes this call a deletion; the in-cell editor passes SAVETYPE=UPDATE to the
  // same method to store a row.
  QString option = QStringLiteral("SAVETYPE=DELETE;");
  const int32_t result = Manager->SaveObjects(Items.get(), option, progress.get());
  // The manager's error info is handed on before the result is tested, so this happens after a
  // success as well as after a failure.
  ShowErrorResult(QStringLiteral("删除结果"), Manager->GetErrorInfo().get(), QStringLiteral("关闭"));
  // After a failed deletion the dialog stays open and the managers below are left as they were.
  if (result != 0) return;
  // Setting the modal result only marks the dialog for closing. The lines below still run before
  // the modal loop ends, so the caller gets control back after the managers have been initialised
  // again.
  SetModalResult(mrOk);
  // The month's other data follow the deletion.
  const IntfPtr<IFJMDeclareManager> declare = Kel_FJM_CategoryManager()->GetDeclareManager();
  // The declare manager comes first, because the next line takes its GetSDYF value to initialise
  // the other manager.
  declare->Init();
  Kel_FJM_JMXXManager()->Init(declare->GetSDYF(), QStringLiteral("FORCEUPDATE"));
  FJM_GQZRFB_Manager()->Init(QString(), progress.get());
}

int ShowErrorTaxItemList(const QString& kindName, IKel_FJM_TaxItemManager* manager, IKel_FJM_TaxItems* items) {
  if (!items || items->GetCount() == 0) return 0;
  // The form has no owner component, so this pointer is what frees it, also when the modal run
  // throws.
  std::unique_ptr<Tfrm_ErrorTaxItemList, TFreeForm> dialog(CreateForm<Tfrm_ErrorTaxItemList>(nullptr));
  dialog->KindName = kindName;
  dialog->SetCaption(kindName + QStringLiteral("_纳税基础信息校验结果"));
  dialog->lblSysTitle->SetCaption(dialog->Caption());
  dialog->lblSysTitle->SetWidth(500);
  dialog->Items = items;
  dialog->Manager = manager;
  // The manager has to be assigned by now, and the runner below shows the form, so the grid is
  // created between the two.
  dialog->CreateGrid();
  // Clearing ends with mrOk, which is 1, and the close button with mrCancel, which is 2. The 0
  // returned above therefore stays distinct from both.
  const TModalResult result = Tfrm_ErrorTaxItemList::ModalRunner()(dialog.get());
  return static_cast<int>(result);
}
