/*
 * Builds the view's buttons from one table, stores each in its field and then connects the clicks
 * to the view's methods. CreateButtons takes two parents from btnFail and lblPageInfo and a third
 * from pnlOver, so those controls must exist and be placed before it runs.
 */
#include "f_FrmYKYJShowExcelContent.h"

#include "CONTROLS/vxControls/KelSpeedButton.h"

#include <tuple>

// The result view's buttons, apart from the view's unit, whose trees share
// the names of their glyph layouts with the speed button.

void TfrmYKYJShowExcelContent::CreateButtons() {
  TWinControl* tabs = btnFail->Parent();
  TWinControl* bar = lblPageInfo->Parent();
  // Each row ends with the parent, left edge and width. btnReLoad and btnSaveData both start at
  // 716 on the same parent, so they overlap if shown together.
  const std::tuple<TKelSpeedButton**, const char*, const char16_t*, TWinControl*, int, int> buttons[] = {
      {&btnExportExcel, "btnExportExcel", u"导出错误数据", tabs, 600, 104},
      {&btnReLoad, "btnReLoad", u"修改后重新校验", tabs, 716, 116},
      {&btnSaveData, "btnSaveData", u"提交数据", tabs, 716, 88},
      {&btnCancel, "btnCancel", u"取消", tabs, 844, 88},
      {&btnPagePre, "btnPagePre", u"<", bar, 16, 28},
      {&btnPageNext, "btnPageNext", u">", bar, 140, 28},
      {&btnPageNum, "btnPageNum", u"确定", bar, 480, 60},
      {&btnFinish, "btnFinish", u"完成", pnlOver, 0, 160},
  };
  for (const auto& [field, name, caption, parent, left, width] : buttons) {
    auto* button = new TKelSpeedButton(this);
    button->SetName(QString::fromLatin1(name));
    button->SetParent(parent);
    button->SetBounds(left, parent == bar ? 10 : 6, width, 30);
    button->SetCaption(QString::fromUtf16(caption));
    *field = button;
  }
  // The handlers are set after the loop because the fields used here are filled by it.
  btnExportExcel->OnClick = [this](TObject*) { ExportClick(); };
  btnReLoad->OnClick = [this](TObject*) { ReLoadClick(); };
  btnSaveData->OnClick = [this](TObject*) { SaveClick(); };
  btnCancel->OnClick = [this](TObject*) { Close(); };
  btnPagePre->OnClick = [this](TObject*) { PageStep(-1); };
  btnPageNext->OnClick = [this](TObject*) { PageStep(1); };
  btnPageNum->OnClick = [this](TObject*) { PageSizeClick(); };
  btnFinish->OnClick = [this](TObject*) { FinishClick(); };
}

// Matches the names given in CreateButtons, case included: "btnReload" does not find btnReLoad and
// gives null.
TControl* TfrmYKYJShowExcelContent::Button(const QString& name) const {
  for (TKelSpeedButton* button :
       {btnExportExcel, btnReLoad, btnSaveData, btnCancel, btnPagePre, btnPageNext, btnPageNum, btnFinish})
    if (button && button->Name() == name) return button;
  return nullptr;
}
