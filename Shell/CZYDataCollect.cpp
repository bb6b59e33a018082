/*
 * Collects the tax operator's details in a modal dialog built from a table of rows. CheckInput is
 * the entry that reports an outcome: it calls Collect, which opens the dialog only while
 * CZYManager() has no name for the operator, and FResult carries the modal result between the two.
 * Saving goes through SaveOperatorFields, and only its success closes the dialog with mrOk.
 */
#include "CZYDataCollect.h"

#include "BalloonPopup.h"
#include "OperatorFields.h"
#include "ShellComponents.h"
#include "f_Kel_AppEntry.h"

#include "Business/Senior/Dunmere/CZYManagerIntf.h"
#include "Common/Framework/ErrorInfo.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"

namespace {

constexpr TColor kTextColor = 0x333333;

// MaxLength 0 marks the row that becomes the combo box instead of an edit. Required only draws the
// red star here.
struct TFieldRow {
  const char* Name;
  const char16_t* Caption;
  int MaxLength;
  bool Required;
};

// clang-format off
const TFieldRow kRows[] = {
    {"edt_XM",   u"姓名：",     20,  true},
    {"edt_SJ",   u"手机：",     11,  true},
    {"edt_GDDH", u"固定电话：", 30,  false},
    {"cbb_GW",   u"岗位：",     0,   true},
    {"edt_LXDZ", u"联系地址：", 200, false},
};
// clang-format on

}  // namespace

Tfrm_CZYDataCollect::Tfrm_CZYDataCollect(TComponent* owner) : TOwnerHeldForm(owner) {
  SetClientSize(769, 385);
  SetPosition(poScreenCenter);
  lblSysTitle->SetCaption(QStringLiteral("办税人员信息采集"));
  sbtn_Close->OnClick = [this](TObject*) { SetModalResult(mrCancel); };
  auto* intro = ShellComponent<TLabel>(this, pnl_client, "lblIntro");
  SetHouseFont(intro->Font(), -14, kTextColor);
  intro->SetTransparent(true);
  intro->SetWordWrap(true);
  intro->SetCaption(
      QStringLiteral("为厘清征纳双方责任，降低纳税人及办税人员在办税过程中涉及的税务风险，保障纳税人合法权益，请您如实"
                     "填写以下基本信息："));
  intro->SetBounds(30, 16, 709, 44);
  auto* group = ShellComponent<TLabel>(this, pnl_client, "lblGroup");
  SetHouseFont(group->Font(), -14, RGB(255, 132, 0));
  group->SetTransparent(true);
  group->SetCaption(QStringLiteral("办税人员基本信息"));
  group->SetBounds(30, 64, 0, 0);
  TWinControl* fields[5] = {};
  for (int i = 0; i < 5; ++i) {
    const TFieldRow& row = kRows[i];
    // The tops run 92, 129, 166, 203 and 240; with controls 32 high that leaves a gap of 5.
    const int top = 92 + i * 37;
    if (row.Required) {
      auto* mark = ShellComponent<TLabel>(this, pnl_client, "");
      SetHouseFont(mark->Font(), -14, RGB(255, 0, 0));
      mark->SetTransparent(true);
      mark->SetCaption(QStringLiteral("*"));
      mark->SetBounds(130, top + 7, 0, 0);
    }
    auto* label = ShellComponent<TLabel>(this, pnl_client, "");
    SetHouseFont(label->Font(), -14, kTextColor);
    label->SetTransparent(true);
    label->SetCaption(QString::fromUtf16(row.Caption));
    label->SetBounds(142, top + 7, 0, 0);
    if (row.MaxLength == 0) {
      cbb_GW = ShellComponent<TKelComboBox>(this, pnl_client, row.Name);
      cbb_GW->SetStyle(TComboBoxStyle::csDropDownList);
      fields[i] = cbb_GW;
    } else {
      auto* edit = ShellComponent<TShellEdit>(this, pnl_client, row.Name);
      SetHouseFont(edit->Font(), -14, kTextColor);
      edit->SetMaxLength(row.MaxLength);
      fields[i] = edit;
    }
    fields[i]->SetBounds(220, top, 420, 32);
  }
  // The indexes follow the order of kRows and the casts are not checked at run time, so moving a
  // row there means changing these lines. Index 3 is the combo box, already stored in cbb_GW by
  // the loop.
  edt_XM = static_cast<TShellEdit*>(fields[0]);
  edt_SJ = static_cast<TShellEdit*>(fields[1]);
  edt_GDDH = static_cast<TShellEdit*>(fields[2]);
  edt_LXDZ = static_cast<TShellEdit*>(fields[4]);
  edt_SJ->SetDigitsOnly();
  // Landline numbers may also hold a hyphen between area code and number.
  edt_GDDH->SetDigitsOnly(QStringLiteral("-"));
  btnSave1 = ShellComponent<TKelSpeedButton>(this, pnl_bottom, "btnSave1");
  btnSave1->SetButtonKind(TModalButtonKind::mbkOK);
  btnSave1->SetCaption(QStringLiteral("保存"));
  btnSave1->SetBounds(336, 10, 96, 32);
  btnSave1->OnClick = [this](TObject* s) { btnSave1Click(s); };
  // A failure to fetch the list of posts is logged and leaves the box empty; uncaught, it would
  // leave the constructor and there would be no dialog at all.
  try {
    cbb_GW->Items()->SetText(CZYManager()->GetGWNameList());
    if (cbb_GW->Items()->Count() > 0) cbb_GW->SetItemIndex(0);
  } catch (...) {
    LogMessage(FailureText(QStringLiteral("Tfrm_CZYDataCollect.Create"), std::current_exception()));
  }
}

Tfrm_CZYDataCollect::~Tfrm_CZYDataCollect() { ForgetLoginView(this); }

void Tfrm_CZYDataCollect::DoShow() {
  Tfrm_CustomDlgNew::DoShow();
  ForceForeground(this);
}

bool Tfrm_CZYDataCollect::Collect() {
  const TLogScope scope(QStringLiteral("Tfrm_CZYDataCollect.Collect"));
  // Cleared first, so the result of an earlier run does not linger when no dialog is shown.
  FResult = mrNone;
  // False means that nothing was asked because a name is already known; it does not mean that the
  // user cancelled.
  if (!CZYManager()->GetXM().isEmpty()) return false;
  SetPosition(poScreenCenter);
  FResult = ShowModal();
  return true;
}

// Gives 0 when no dialog was needed, 1 when the details were saved and -1 when the dialog was
// closed without saving. The -1 passed to Guarded is the same value, so callers see a failure as a
// refusal.
int32_t Tfrm_CZYDataCollect::CheckInput() {
  const TLogScope scope(QStringLiteral("Tfrm_CZYDataCollect.CheckInput"));
  return Guarded(scope, nullptr, -1, [&] {
    if (!Collect()) return 0;
    return FResult == mrOk ? 1 : -1;
  });
}

void Tfrm_CZYDataCollect::btnSave1Click(TObject*) {
  try {
    // The controls are passed in the order of kRows. If saving returns false or throws, no modal
    // result is set and the dialog stays open with what was typed.
    if (SaveOperatorFields({edt_XM, edt_SJ, edt_GDDH, cbb_GW, edt_LXDZ})) SetModalResult(mrOk);
  } catch (...) {
    LogMessage(QStringLiteral("[TFrmAddNewCompany.Step3To4]") + ExceptionMessage(std::current_exception()));
  }
}
