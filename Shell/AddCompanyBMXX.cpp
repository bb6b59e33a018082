/*
 * Builds the department dialog and runs it in one of two ways, told apart by FByBranchSet.
 * BranchSet keeps the company, raises the flag and waits in ShowModal; DoShow then fills the edits
 * from the company, and btnSaveClick checks them, saves and ends the dialog with mrOk. Shown
 * without the flag, the form stays on top and a timer hides it while a browser window exists and
 * brings it back afterwards. The check box governs both edits and the save button throughout.
 */
#include "AddCompanyBMXX.h"

#include "ShellComponents.h"
#include "f_Kel_AppEntry.h"

#include "Common/Framework/ErrorInfo.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"

#include "Platform/UI/WinUser.h"

#include <QRegularExpression>

namespace {

constexpr TColor kTextColor = 6710886;
constexpr TColor kPlaceholderColor = 13553358;
const QString kBrowserWindowClass = QStringLiteral("sitong Web Browser Window");

TLabel* Text(TComponent* owner, TWinControl* parent, const QString& caption, int left, int top, TColor color) {
  auto* label = ShellComponent<TLabel>(owner, parent, "");
  SetHouseFont(label->Font(), -14, color);
  label->SetTransparent(true);
  label->SetCaption(caption);
  label->SetBounds(left, top, 0, 0);
  return label;
}

}  // namespace

TFrmAddCompanyBMXX::TFrmAddCompanyBMXX(TComponent* owner) : TOwnerHeldForm(owner) {
  SetClientSize(493, 358);
  SetPosition(poMainFormCenter);
  lblSysTitle->SetCaption(QStringLiteral("分部门申报设置"));
  // The timer is stopped first so that no later tick hides or shows a form that is being closed.
  sbtn_Close->OnClick = [this](TObject*) {
    tmrShow->SetEnabled(false);
    SetModalResult(mrCancel);
  };
  // One sentence in three labels, since only the middle part is orange. The left edges assume 14
  // pixels a character: six characters from 30 end at 114, and seven more end at 212. A changed
  // caption or font size needs new positions.
  Text(this, pnl_client, QStringLiteral("本企业已进行"), 30, 16, kTextColor);
  Text(this, pnl_client, QStringLiteral("分部门申报功能"), 114, 16, RGB(255, 132, 0));
  Text(this, pnl_client, QStringLiteral("备案，请根据需要进行启用："), 212, 16, kTextColor);
  chkSFQYFBM = ShellComponent<TKelCheckBox>(this, pnl_client, "chkSFQYFBM");
  chkSFQYFBM->SetCaption(QStringLiteral("启用分部门申报"));
  SetHouseFont(chkSFQYFBM->Font(), -14, kTextColor);
  chkSFQYFBM->SetBounds(30, 46, 200, 22);
  // Ticked before the handler is attached, so the handler cannot run while the edits and the save
  // button it uses are not yet made.
  chkSFQYFBM->SetChecked(true);
  chkSFQYFBM->OnClick = [this](TObject* s) { chkSFQYFBMClick(s); };
  // Edit points at the member to fill, so the loop below can create both edits and store each in
  // its own field. The rows land at 82 and 126.
  const struct {
    TShellEdit** Edit;
    const char* Name;
    const char16_t* Caption;
    const char16_t* Placeholder;
    int MaxLength;
  } rows[] = {{&edtBMBH, "edtBMBH", u"部门编号：", u"请输入3位以内数字，如: 1，101", 3},
              {&edtBMMC, "edtBMMC", u"部门名称：", u"请输入10位以内汉字、数字、字母", 10}};
  int top = 82;
  for (const auto& row : rows) {
    Text(this, pnl_client, QString::fromUtf16(row.Caption), 30, top + 7, kTextColor);
    auto* edit = ShellComponent<TShellEdit>(this, pnl_client, row.Name);
    SetHouseFont(edit->Font(), -14, kTextColor);
    edit->SetBounds(110, top, 340, 32);
    edit->SetMaxLength(row.MaxLength);
    edit->SetPlaceholder(QString::fromUtf16(row.Placeholder), kTextColor, kPlaceholderColor);
    *row.Edit = edit;
    top += 44;
  }
  const char16_t* const hints[] = {u"温馨提示：", u"1、适用于每月需分部门（批次）进行多次申报的企业。",
                                   u"2、启用分部门申报功能进行申报后，【部门编号】将禁止修改。",
                                   u"3、同一自然人（人员）请勿在同税号的不同部门中进行重复添加或申报。"};
  top = 178;
  for (const char16_t* hint : hints) {
    auto* label = Text(this, pnl_client, QString::fromUtf16(hint), 30, top, 0x999999);
    // Text has already set the larger font of the other labels, so the hint's size is put in
    // afterwards.
    SetHouseFont(label->Font(), -12, 0x999999);
    top += 22;
  }
  btnSave = ShellComponent<TKelSpeedButton>(this, pnl_bottom, "btnSave");
  btnSave->SetButtonKind(TModalButtonKind::mbkOK);
  btnSave->SetCaption(QStringLiteral("保存"));
  btnSave->SetBounds(150, 10, 96, 32);
  btnSave->OnClick = [this](TObject* s) { btnSaveClick(s); };
  btnCancel = ShellComponent<TKelSpeedButton>(this, pnl_bottom, "btnCancel");
  btnCancel->SetButtonKind(TModalButtonKind::mbkCancel);
  btnCancel->SetCaption(QStringLiteral("关闭"));
  btnCancel->SetBounds(256, 10, 96, 32);
  btnCancel->OnClick = [this](TObject*) {
    tmrShow->SetEnabled(false);
    SetModalResult(mrCancel);
  };
  tmrShow = new TTimer(this);
  tmrShow->SetEnabled(false);
  tmrShow->SetInterval(500);
  tmrShow->OnTimer = [this](TObject* s) { tmrShowTimer(s); };
}

TFrmAddCompanyBMXX::~TFrmAddCompanyBMXX() { ForgetLoginView(this); }

bool TFrmAddCompanyBMXX::BranchSet(IKjywrInfo* company) {
  const TLogScope scope(QStringLiteral("TFrmAddCompanyBMXX.BranchSet"));
  return Guarded(scope, nullptr, false, [&] {
    FCompany = company;
    // Must be set before ShowModal, because DoShow reads it while the form is being shown, and
    // cleared afterwards so that a plain show takes the timer's way again.
    FByBranchSet = true;
    SetPosition(poMainFormCenter);
    // Only btnSaveClick sets mrOk, after the company manager has accepted the changes; both ways
    // of closing give mrCancel.
    const bool saved = ShowModal() == mrOk;
    FByBranchSet = false;
    return saved;
  });
}

void TFrmAddCompanyBMXX::DoShow() {
  Tfrm_CustomDlgNew::DoShow();
  if (!FByBranchSet) {
    // Shown otherwise, the dialog keeps out of the way of the portal's browser.
    SetFormStyle(TFormStyle::fsStayOnTop);
    tmrShow->SetEnabled(true);
    return;
  }
  tmrShow->SetEnabled(false);
  // Read again at each showing, so text left from a cancelled run is replaced. Without a company
  // both edits start empty, and btnSaveClick then does nothing.
  edtBMBH->SetTypedText(FCompany ? FCompany->GetValue(QStringLiteral("BMBH")).trimmed() : QString());
  edtBMMC->SetTypedText(FCompany ? FCompany->GetValue(QStringLiteral("BMMC")).trimmed() : QString());
  chkSFQYFBM->SetChecked(true);
  // Called directly so that the edits and the button match the box even if setting it raises no
  // click.
  chkSFQYFBMClick(chkSFQYFBM);
}

// FHidden records that this timer hid the form, so a form closed by the user is not brought back.
// When a browser appears the form hides and FHidden becomes true; the ticks while it stays open do
// nothing; the first tick without it clears FHidden and shows the form.
void TFrmAddCompanyBMXX::tmrShowTimer(TObject*) {
  const bool browser = FindWindow(kBrowserWindowClass, QString()) != 0;
  if (browser && Visible()) {
    FHidden = true;
    Hide();
  } else if (!browser && FHidden) {
    FHidden = false;
    Show();
  }
}

// Ticking the box again does not bring the company's values back after they were reset, as only
// DoShow reads them.
void TFrmAddCompanyBMXX::chkSFQYFBMClick(TObject*) {
  const bool on = chkSFQYFBM->Checked();
  for (TShellEdit* edit : {edtBMBH, edtBMMC}) {
    edit->SetEnabled(on);
    if (!on) edit->Reset();
  }
  btnSave->SetEnabled(on);
}

// The number is checked before the name, so with both wrong the user is told of the number first;
// the focus goes to the field that was refused.
bool TFrmAddCompanyBMXX::CheckDepartment(const QString& number, const QString& name) {
  const IntfPtr<IUIService> ui = GetUIService();
  if (!GetBaseFuncs()->IsDepartmentCode(number)) {
    ui->ShowInfo(QStringLiteral("部门编号只能为三位以内的数字"), QString());
    edtBMBH->SetFocus();
    return false;
  }
  // From one to ten characters, each a Chinese character of the given range, a digit or a Latin
  // letter: "财务1部" passes, while an empty name, a space or "A-1" is refused.
  static const QRegularExpression kName(QStringLiteral("^[\\x{4E00}-\\x{9FA5}0-9A-Za-z]{1,10}$"));
  if (!kName.match(name).hasMatch()) {
    ui->ShowInfo(QStringLiteral("部门名称只能为10位以内的汉字、数字或字母"), QString());
    edtBMMC->SetFocus();
    return false;
  }
  return true;
}

void TFrmAddCompanyBMXX::btnSaveClick(TObject*) {
  const TLogScope scope(QStringLiteral("TFrmAddCompanyBMXX.btnSaveClick"));
  Guarded(scope, nullptr, [&] {
    const QString number = edtBMBH->Typed(), name = edtBMMC->Typed();
    const bool enabled = chkSFQYFBM->Checked();
    // Leaving here keeps the dialog open, since no modal result has been set.
    if (!FCompany || !CheckDepartment(number, name)) return;
    const IntfPtr<IDKDJCompanyManager> manager = DKDJCompanyManager();
    // The other companies are searched only when this company's stored flag is already "1"; the
    // box's new state plays no part in that.
    if (FCompany->GetValue(QStringLiteral("FBMSBSFQY")) == QLatin1String("1")) {
      IntfPtr<IKjywrInfos> valid;
      manager->GetValidCompanies(valid);
      for (int32_t i = 0; valid && i < valid->GetCount(); ++i) {
        const IntfPtr<IKjywrInfo> other = valid->GetKjywrInfo(i);
        // The company itself is in the list too, and its own number would otherwise count as taken
        // when only the name changes.
        if (other->GetKJYWRID() == FCompany->GetKJYWRID()) continue;
        const bool sameCompany = other->GetKJYWRBM().compare(FCompany->GetKJYWRBM(), Qt::CaseInsensitive) == 0;
        const bool filed = other->GetValue(QStringLiteral("FBMSBBABZ")) == QLatin1String("1");
        // Any stored value but "1" counts as not enabled, an empty one included, and the result is
        // compared with the box.
        const bool sameState = (other->GetValue(QStringLiteral("FBMSBSFQY")) == QLatin1String("1")) == enabled;
        // Compared as text after trimming, so " 12" equals "12" but "01" differs from "1".
        const bool sameNumber =
            other->GetValue(QStringLiteral("BMBH")).trimmed().compare(number, Qt::CaseInsensitive) == 0;
        if (sameCompany && filed && sameState && sameNumber) {
          GetUIService()->ShowInfo(QStringLiteral("当前部门编号已被本企业使用，请输入其他部门编号。"), QString());
          edtBMBH->SetFocus();
          return;
        }
      }
    }
    const IntfPtr<IBaseFuncs> funcs = GetBaseFuncs();
    // The three values are gathered in one string, so they reach the manager in a single
    // SaveCompany call.
    QString changes;
    funcs->SetParamValue(changes, QStringLiteral("BMBH"), number);
    funcs->SetParamValue(changes, QStringLiteral("BMMC"), name);
    // The flag is stored as a number, which the other readers of it compare with "1".
    funcs->SetParamValue(changes, QStringLiteral("FBMSBSFQY"), enabled ? QStringLiteral("1") : QStringLiteral("0"));
    // Anything but 0 is a failure; the manager's text is shown and the dialog stays open for
    // another try.
    if (manager->SaveCompany(FCompany.get(), changes) != 0) {
      GetUIService()->ShowInfo(manager->GetLastError()->GetText(), QString());
      return;
    }
    GetUIService()->ShowInfo(QStringLiteral("部门设置成功。"), QString());
    manager->RefreshCustomedFrameInfo(FCompany.get());
    SetModalResult(mrOk);
  });
}
