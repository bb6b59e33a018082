/*
 * Turns an inherited import-result view into a smaller one: the constructor hides the controls it
 * does not use, adds one tip label and moves three buttons onto the panel that holds lblPageInfo.
 * LayoutBar places those buttons again whenever that panel is resized. Enter in the page-size
 * edit, or leaving it, runs ApplyPageSize, which goes on to PageSizeClick unless the failed rows'
 * pager already has that size. ShowImportExcelResult creates the view without an owner, has it
 * filled and hands it back.
 */
#include "f_FrmFJMShowExcelContent.h"

#include "CONTROLS/vxControls/KelSpeedButton.h"
#include "Common/Framework/TraceHelpers.h"
#include "Platform/Conversions.h"

namespace {

constexpr int kDefaultPageSize = 1000;

}  // namespace

TfrmFJMShowExcelContent::TfrmFJMShowExcelContent(TComponent* owner) : TfrmYKYJShowExcelContent(owner) {
  SetName(QStringLiteral("frmFJMShowExcelContent"));
  // One tip line under the title.
  pnlTip->SetHeight(66);
  for (const char* name : {"lblTipSucc", "lblTipFail"})
    if (auto* label = dynamic_cast<TLabel*>(FindComponent(QLatin1String(name)))) label->SetVisible(false);
  auto* tip = new TLabel(this);
  tip->SetName(QStringLiteral("lblTip"));
  tip->SetParent(pnlTip);
  tip->SetBounds(16, 38, 960, 20);
  tip->SetCaption(
      QStringLiteral("正确数据您可点击【提交数据】按钮直接导入，错误数据您可在导入文件中修改后，点击【修改后重新校验】"
                     "按钮，对错误数据重新检查。"));
  for (TKelSpeedButton* button : {btnCancel, btnPageNum, btnFinish}) button->SetVisible(false);
  TWinControl* bar = lblPageInfo->Parent();
  for (TKelSpeedButton* button : {btnExportExcel, btnReLoad, btnSaveData}) {
    button->SetParent(bar);
    button->SetTop(10);
  }
  bar->OnResize = [this](TObject*) { LayoutBar(); };
  edtPageNum->OnKeyPress = [this](TObject*, QChar& key) {
    if (key == QChar(13)) ApplyPageSize();
  };
  edtPageNum->OnExit = [this](TObject*) { ApplyPageSize(); };
  LayoutBar();
}

void TfrmFJMShowExcelContent::LayoutBar() {
  // Re-check and submit share the right end; export stands left of them.
  TWinControl* bar = lblPageInfo->Parent();
  // With a bar 1000 wide, right is 984. A re-check button 120 wide then starts at 864, and an
  // export button 80 wide at 864 - 12 - 80 = 772.
  const int right = bar->Width() - 16;
  btnReLoad->SetLeft(right - btnReLoad->Width());
  btnSaveData->SetLeft(right - btnSaveData->Width());
  btnExportExcel->SetLeft(btnReLoad->Left() - 12 - btnExportExcel->Width());
}

void TfrmFJMShowExcelContent::ApplyPageSize() {
  Guarded(QStringLiteral("TfrmFJMShowExcelContent.ApplyPageSize"), nullptr, [&] {
    int size = 0;
    // Text that is not a number, zero and negative sizes all fall back to 1000.
    if (!TryStrToInt(edtPageNum->GetText().trimmed(), size) || size <= 0) size = kDefaultPageSize;
    const IntfPtr<IPageInfo> pager = PagerOf(FailMgr.get());
    // Enter followed by leaving the edit calls this twice; once the pager has the size, the second
    // call ends here. Without a pager the click is always passed on.
    if (pager && pager->GetPageSize() == size) return;
    PageSizeClick();
  });
}

namespace f_FrmFJMShowExcelContent {

TfrmFJMShowExcelContent* ShowImportExcelResult(TWinControl* callingForm, const QString& fileName, IBaseVSTMgr* succMgr,
                                               IBaseVSTMgr* failMgr, TExcelColumnInfoRecs* list,
                                               TExportErrorsEvent onExportErrors, TReCheckEvent onReCheck,
                                               TSaveDataEvent onSaveData) {
  const TLogScope scope(QStringLiteral("ShowImportExcelResult"));
  auto* view = CreateForm<TfrmFJMShowExcelContent>(nullptr);
  FillImportExcelResult(view, callingForm, fileName, succMgr, failMgr, list, std::move(onExportErrors),
                        std::move(onReCheck), std::move(onSaveData));
  return view;
}

}  // namespace f_FrmFJMShowExcelContent
