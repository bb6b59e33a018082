/*
 * Lets the user choose whether the earlier months' cumulative figures come from the tax bureau or
 * from local data. DoShow puts the manager's current source on the two radio buttons, and
 * btnConfirmClick hands a changed choice to TakeNewSource, which sets it and fetches the figures
 * if the month calls for them. The source is changed before anything can fail, so btnConfirmClick
 * remembers the former one and puts it back in the manager and on the buttons unless all went
 * well.
 */
#include "f_frmTaxBaseSource.h"

#include "ShellComponents.h"

#include "CONTROLS/vxControls/KelRadioButton.h"
#include "CONTROLS/vxControls/KelSpeedButton.h"

#include "Common/Framework/ErrorInfo.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostServiceIntfs.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Common/Framework/YKYJPreviousTaxManagerIntf.h"
#include "Common/Framework/YKYJTaxItemManagerIntf.h"
#include "Common/Framework/f_Kel_DeclareInfoIntf.h"

namespace {

void Info(const QString& text) { GetUIService()->ShowInfo(text, QString()); }

TLabel* Line(TComponent* owner, TWinControl* parent, const char* name, const QString& text, int left, int top,
             TColor color = 0x666666) {
  auto* label = ShellComponent<TLabel>(owner, parent, name);
  SetHouseFont(label->Font(), -13, color);
  label->SetTransparent(true);
  label->SetCaption(text);
  // Placed last with the size the label has by then, so only its position changes.
  label->SetBounds(left, top, label->Width(), label->Height());
  return label;
}

}  // namespace

Tfrm_TaxBaseSource::Tfrm_TaxBaseSource(TComponent* owner) : Tfrm_CustomEx(owner) {
  SetCaption(QStringLiteral("上期累计数据来源"));
  ModuleToolbar->SetVisible(false);
  TVandlePanel* body = ShellPanel(this, this, "pnlMain");
  body->SetAlign(alClient);
  lbl6 = Line(this, body, "lbl6", QStringLiteral("综合所得税款计算上期累计所得数据来源"), 40, 24, 0x333333);
  // Line sets the font to -13; the heading is made one step larger afterwards.
  SetHouseFont(lbl6->Font(), -14, 0x333333);
  rbNet = ShellComponent<TKelRadioButton>(this, body, "rbNet");
  rbNet->SetCaption(QStringLiteral("税务局端获取"));
  rbNet->SetBounds(60, 60, 160, 24);
  rbLocal = ShellComponent<TKelRadioButton>(this, body, "rbLocal");
  rbLocal->SetCaption(QStringLiteral("本地文件获取"));
  rbLocal->SetBounds(240, 60, 160, 24);
  lbl1 = Line(this, body, "lbl1", QStringLiteral("温馨提示"), 40, 104, 0x0000FF);
  lbl2 = Line(
      this, body, "lbl2",
      QStringLiteral("1、选择从本地文件中获取上期累计数据进行税款计算的，请务必确保本地数据的完整性与准确性，以免"), 40,
      130);
  // Continues the sentence of lbl2, which is broken by hand, just as lbl5 continues lbl4. A
  // changed text has to be divided again between the two labels.
  lbl3 = Line(this, body, "lbl3", QStringLiteral("影响您的算税。"), 64, 152);
  lbl4 = Line(
      this, body, "lbl4",
      QStringLiteral("2、选择从税务局端下载上期累计数据进行税款计算的，请务必确保网络的畅通。上期数据还没有申报的"), 40,
      178);
  lbl5 = Line(this, body, "lbl5", QStringLiteral("可以先申报再下载或是选择本地文件获取。"), 64, 200);
  btnConfirm = ShellComponent<TKelSpeedButton>(this, body, "btnConfirm");
  btnConfirm->SetButtonKind(TModalButtonKind::mbkOK);
  btnConfirm->SetCaption(QStringLiteral("确定"));
  btnConfirm->SetBounds(40, 240, 100, 32);
  btnConfirm->OnClick = [this](TObject* s) { btnConfirmClick(s); };
}

void Tfrm_TaxBaseSource::DoShow() {
  Tfrm_CustomEx::DoShow();
  const TLogScope scope(QStringLiteral("Tfrm_TaxBaseSource.FormShow"));
  Guarded(scope, nullptr, [&] { ShowSource(YKYJPreviousTaxManager()->IsFromTaxBureau()); });
}

// Sets both buttons outright, so exactly one is checked whatever they showed before.
void Tfrm_TaxBaseSource::ShowSource(bool fromTaxBureau) {
  rbNet->SetChecked(fromTaxBureau);
  rbLocal->SetChecked(!fromTaxBureau);
}

// True means the new source may stand, including the cases where nothing had to be fetched. False
// comes after the reason has been shown, and the manager is then still set to the new source:
// undoing that is the caller's part.
bool Tfrm_TaxBaseSource::TakeNewSource(bool fromTaxBureau) {
  const IntfPtr<IYKYJPreviousTaxManager> previous = YKYJPreviousTaxManager();
  // Must come before the download, whose arguments do not say which source was chosen.
  previous->SetFromTaxBureau(fromTaxBureau);
  const IntfPtr<IKel_DeclareManager> declarations = Kel_YKYJ_CategoryManager()->GetDeclareManager();
  // The last two of six characters are the month: "202403" gives "03" and goes on, while "202401"
  // gives "01" and ends here with success. So does a value of any other length.
  const QString month = declarations->GetSDYF();
  // January has no earlier month, and a declared month keeps what it was declared with.
  if (month.size() != 6 || month.mid(4, 2) == QLatin1String("01")) return true;
  // A month without a record counts as not declared and goes on to the fetch.
  const IntfPtr<IKel_DeclareInfo> record = declarations->GetDeclareInfo();
  if (record && record->GetSBBZ() == SBBZ_Declared) return true;
  // Only the bureau source needs this check; the local one goes straight to the call below.
  if (fromTaxBureau) {
    QString message;
    if (!GetCAManager()->Verify(GetUIService()->NewProgressView().get(), message)) {
      Info(message);
      return false;
    }
  }
  // Only receives the result, as the call requires; what counts here is the return code, where
  // anything but 0 is a failure.
  IntfPtr<IItems> list;
  if (previous->DownloadPreviousData(nullptr, list, GetUIService()->NewProgressView().get()) != 0) {
    Info(previous->GetErrorInfo()->GetText());
    return false;
  }
  return true;
}

void Tfrm_TaxBaseSource::btnConfirmClick(TObject*) {
  const TLogScope scope(QStringLiteral("Tfrm_TaxBaseSource.btnConfirmClick"));
  // Disabled until the end, so a second click cannot start another change while this one is
  // running.
  btnConfirm->SetEnabled(false);
  const IntfPtr<IYKYJPreviousTaxManager> previous = YKYJPreviousTaxManager();
  const bool before = previous->IsFromTaxBureau();
  const bool chosen = rbNet->Checked();
  bool done = false;
  // An unchanged choice counts as done without a fetch. If TakeNewSource throws, the assignment
  // never happens and done stays false, which leads to the same undoing as a refusal.
  Guarded(scope, nullptr, [&] { done = chosen == before || TakeNewSource(chosen); });
  if (done) {
    Info(QStringLiteral("设置成功。"));
  } else {
    // For example, with the bureau as the former source and a failed change to local, the manager
    // returns to the bureau and rbNet is checked again.
    Guarded(scope, nullptr, [&] { previous->SetFromTaxBureau(before); });
    ShowSource(before);
  }
  btnConfirm->SetEnabled(true);
}

void ShowTaxBaseSetting(HWND application, HWND parent, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
  // This page is kept by none: the host's window owns what it shows.
  EmbedSettingsPage<Tfrm_TaxBaseSource>("ShowTaxBaseSetting", application, parent);
}
