// The relief check-result dialog: the invalid summaries of the month with
// the reason of each, and "清除", which deletes them through the manager.

#include "YKYJFuBFillJMSE.h"

#include "f_YKYJViewPublic.h"

#include "CONTROLS/Grid/f_VSTPublic.h"
#include "CONTROLS/Grid/f_VstGridView.h"
#include "CONTROLS/vxControls/f_DKDJPublics.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"

#include "Platform/UI/Panel.h"

namespace Wendle {

namespace {

// clang-format off
const struct { const char16_t* Caption; const char* Field; int Width; } kColumns[] = {
    {u"工号", "GH", 100}, {u"姓名", "XM", 120}, {u"证照类型", "ZZLX", 100}, {u"证照号码", "ZZHM", 160},
    {u"错误信息", "ERRORMSG", 500},
};
// clang-format on

}  // namespace

// Does all its work at once: the frame, the grid with its columns, the rows and the buttons are
// ready before the dialog is shown. The rows are bare pointers to the objects of the summaries, so
// FInvalid has to keep its items for as long as the grid shows them.
Tfrm_ErrorJMSXItemList::Tfrm_ErrorJMSXItemList(TComponent* owner, IKel_YKYJ_JMXXManager* manager,
                                               IKel_YKYJ_JMSummarys* invalid, const QString& title)
    : Tfrm_CustomedDlg(owner), FManager(manager), FInvalid(invalid) {
  SetName(QStringLiteral("frm_ErrorJMSXItemList"));
  SetCaption(title + QStringLiteral("_错误提示"));
  lblSysTitle->SetCaption(QStringLiteral("减免事项基础信息校验结果"));
  lblSysTitle->SetWidth(400);
  SetClientWidth(1020);
  SetClientHeight(480);
  auto* client = new TPanel(this);
  client->SetParent(this);
  client->SetAlign(alClient);
  client->SetBevelOuter(bvNone);
  client->SetColor(clWhite);
  client->SetBorderWidth(10);
  // A raw pointer that BeforeDestruction deletes ahead of the panels, although the client panel is
  // passed to it.
  FGrid = new TVSTGridViewer(client);
  TVstUtils::InitVst(FGrid, false, false);
  FGrid->SetPropValueObject(IntfPtr<IPropValueObject>(new TJMSXItemBaseErrorValueObject()));
  FGrid->SetEditable(false);
  for (const auto& c : kColumns) {
    TVSTColumn* column = FGrid->Columns()->Add();
    column->SetCaption(QString::fromUtf16(c.Caption));
    column->SetFieldName(QLatin1String(c.Field));
    column->SetWidth(c.Width);
    // The order of the list is kept, as no column can be sorted.
    column->SetSortType(stNone);
  }
  // The columns are complete before the first row is added.
  FGrid->InitColumns();
  FGrid->BeginUpdate();
  // A null list simply leaves the grid empty, and a missing summary is skipped. The test stands in
  // the loop condition, so GetCount is not reached on null.
  for (int i = 0; FInvalid && i < FInvalid->GetCount(); ++i)
    if (const IntfPtr<IKel_YKYJ_JMSummary> summary = FInvalid->GetSummary(i))
      FGrid->DataList()->Add(summary->GetObject());
  FGrid->ShowData();
  FGrid->EndUpdate();

  btnClear = MakeScheduleButton(this, pnl_Bottom, "btnClear", QStringLiteral("清除"), TRect(820, 12, 908, 42), sbOK);
  btnClear->OnClick = [this](TObject* sender) { btnClearClick(sender); };
  btnClose = MakeScheduleButton(this, pnl_Bottom, "btnClose", QStringLiteral("关闭"), TRect(918, 12, 1006, 42));
  btnClose->OnClick = [this](TObject* sender) { btnCloseClick(sender); };
}

// After BeforeDestruction the pointer is null and this delete does nothing.
Tfrm_ErrorJMSXItemList::~Tfrm_ErrorJMSXItemList() { delete FGrid; }

void Tfrm_ErrorJMSXItemList::BeforeDestruction() {
  // The grid lets go of its rows before the list goes, and the viewer goes
  // before the panels free its frame with the other child controls.
  if (FGrid) {
    // Empties the row list and then shows the empty state, so the grid is not left drawing from
    // pointers to the summaries.
    FGrid->DataList()->Clear();
    FGrid->ShowData();
  }
  delete FGrid;
  // Without this the destructor would delete the viewer a second time.
  FGrid = nullptr;
  // Comes last, so that the viewer is gone before the base class starts its own teardown.
  Tfrm_CustomedDlg::BeforeDestruction();
}

void Tfrm_ErrorJMSXItemList::btnClearClick(TObject*) {
  Guarded(TFailureSite(QStringLiteral("Tfrm_ErrorJMSXItemList.btnClearClick")), nullptr, [&] {
    // Declining leaves both the data and the dialog as they are.
    if (!GetUIService()->Confirm(QStringLiteral("确定清除校验结果数据吗"), QString())) return;
    const int32_t result = FManager->ClearInvalidSummarys();
    // Shown for success and failure alike, with the error information the manager holds after the
    // call, so it must be fetched after ClearInvalidSummarys.
    ShowResultInfo(QStringLiteral("删除结果"), FManager->GetErrorInfo().get(), QStringLiteral("关闭"));
    // Only a result of 0 closes the dialog. After a failure it stays open with its rows, and mrOk
    // tells the caller that the deletion went through, as against mrCancel from the close button.
    if (result == 0) SetModalResult(mrOk);
  });
}

void Tfrm_ErrorJMSXItemList::btnCloseClick(TObject*) { SetModalResult(mrCancel); }

}  // namespace Wendle
