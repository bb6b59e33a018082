/*
 * Shows a modal reminder that the filing for declaring by department has lapsed, so each form can
 * be declared once per tax period. The constructor lays out the dialog in code, btnSaveClick ends
 * the modal loop, and ShowCancelDepHint holds the form from creation to release.
 */
#include "f_Kel_CancelDepHint.h"

#include "ShellComponents.h"
#include "ShellFormThreads.h"

#include "Common/Framework/TraceHelpers.h"

#include "Platform/Exceptions.h"
#include "Platform/UI/UIApplication.h"

namespace {

constexpr TColor kTextColor = 0x333333;
constexpr TColor kMarkColor = 0x1E7CE8;

}  // namespace

Tfrm_CancelDepHint::Tfrm_CancelDepHint(TComponent* owner) : Tfrm_CustomDlgNew(owner) {
  SetClientSize(520, 300);
  SetPosition(poDesktopCenter);
  lblSysTitle->SetCaption(QStringLiteral("重要提醒"));
  SetCaption(lblSysTitle->Caption());

  pnl1 = ShellComponent<TVandlePanel>(this, pnl_client, "pnl1");
  pnl1->SetBounds(24, 18, 470, 170);
  pnl1->SetBorderColor(11065845);
  pnl1->SetColor(16120830);
  img1 = ShellComponent<TLabel>(this, pnl1, "img1");
  SetHouseFont(img1->Font(), -28, kMarkColor);
  img1->Font()->SetStyle({fsBold});
  img1->SetTransparent(true);
  img1->SetCaption(QStringLiteral("！"));
  img1->SetBounds(14, 12, 0, 0);

  // clang-format off
  ShellTextLines(this, pnl1, {
      {&lbl1, "lbl1", "尊敬的纳税人：", 56, 20},
      {&lbl2, "lbl2", "您单位的“分部门申报功能”备案已失效，每个税款属期每", 56, 56},
      {&lbl3, "lbl3", "张申报表仅允许进行一次申报，请合理安排个税扣缴申报。", 56, 84},
      {&lbl4, "lbl4", "若需要重新使用", 56, 112},
      {&lbl5, "lbl5", "“分部门申报”", 0, 112},
      {&lbl6, "lbl6", "，请至税局大厅重新备案。", 0, 112},
  }, 13, kTextColor);
  // clang-format on
  lbl5->Font()->SetColor(kMarkColor);
  // lbl5 is restyled down here because ShellTextLines first has to create the label and fill the
  // member pointer.
  lbl5->Font()->SetStyle({fsBold});

  btnSave = ShellComponent<TKelSpeedButton>(this, pnl_bottom, "btnSave");
  btnSave->SetButtonKind(TModalButtonKind::mbkOK);
  btnSave->SetCaption(QStringLiteral("确定"));
  // Centres the button across a width of 518: (518 - 100) / 2 gives a left edge of 209.
  btnSave->SetBounds((518 - 100) / 2, 6, 100, 34);
  btnSave->OnClick = [this](TObject* s) { btnSaveClick(s); };
}

void Tfrm_CancelDepHint::btnSaveClick(TObject*) { SetModalResult(mrOk); }

void ShowCancelDepHint() {
  try {
    auto* hint = CreateShellForm<Tfrm_CancelDepHint>(UIApplication().Owner());
    // Without a form the notice is skipped silently, and the caller carries on.
    if (!hint) return;
    hint->ShowModal();
    FreeShellForm(hint);
  } catch (const std::exception&) {
    // Failures end in the log, so a std::exception raised by this notice does not reach the
    // caller.
    LogMessage(QStringLiteral("[ShowCancelDepHint]") + ExceptionMessage(std::current_exception()));
  }
}
