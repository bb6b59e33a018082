/*
 * Shows the operator record for editing and writes changed fields back. The constructor builds the
 * rows from top to bottom and then has LoadOperator fill them from the operator manager.
 * btnSaveClick validates the input, passes differing values to the manager's setters, has the
 * record verified and saved, and finally updates the platform's user. The stored values are read
 * again at each save, so the comparison is made with the manager's values and not with those shown
 * at loading.
 */
#include "f_FrmTaxDeclarerInfo.h"

#include "CONTROLS/vxControls/KelComboBox.h"
#include "CONTROLS/vxControls/KelEdit.h"
#include "CONTROLS/vxControls/KelSpeedButton.h"

#include "Business/Senior/Dunmere/CZYManagerIntf.h"
#include "Common/Framework/ErrorInfo.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Platform/UI/KeyCodes.h"

namespace {

constexpr int kFirstRow = 24;
constexpr int kRowStep = 44;

// Digits, Backspace, Enter, Ctrl+C and Ctrl+V; the fixed line also "-".
bool PhoneKey(QChar key, bool fixedLine) {
  // Ctrl+C and Ctrl+V arrive as the characters 3 and 22; without them here the filter would
  // swallow copying and pasting.
  return key.isDigit() || key == QChar(VK_BACK) || key == QChar(VK_RETURN) || key == QChar(3) || key == QChar(22) ||
         (fixedLine && key == QLatin1Char('-'));
}

}  // namespace

Tfrm_TaxDeclarerInfoMgr::Tfrm_TaxDeclarerInfoMgr(TComponent* owner) : Tfrm_CustomEx(owner) {
  SetCaption(QStringLiteral("办税人员信息"));
  btnSave = SettingsToolButton(this, "btnSave", QStringLiteral("保存"), 10);
  btnSave->OnClick = [this](TObject* s) { btnSaveClick(s); };
  TTabSheet* sheet = SettingsSheet(this, QStringLiteral("办税人员信息"));
  int top = kFirstRow;
  // A required field's caption is marked with a red star before it.
  const auto mark = [&](TLabel* label) {
    auto* star = new TLabel(this);
    star->SetParent(sheet);
    SetHouseFont(star->Font(), -14, 0x0000FF);
    star->SetTransparent(true);
    star->SetCaption(QStringLiteral("*"));
    // The star is placed from the label's own position, so the label must have its bounds before
    // mark is called.
    star->SetBounds(label->Left() - 10, label->Top(), 0, 0);
  };
  // Captures top by reference: each call places its row at the current height and moves top on for
  // the next one.
  const auto field = [&](const QString& caption, bool required, const char* name, int maxLength) {
    TLabel* label = SettingsCaption(this, sheet, caption, top);
    if (required) mark(label);
    TKelEdit* edit = SettingsEdit(this, sheet, name, top, maxLength);
    top += kRowStep;
    return edit;
  };
  edtName = field(QStringLiteral("姓名："), true, "edtName", 20);
  edtMobilePhone = field(QStringLiteral("手机："), true, "edtMobilePhone", 11);
  edtMobilePhone->OnKeyPress = [](TObject*, QChar& key) {
    // A null character tells the control to drop the keystroke.
    if (!PhoneKey(key, false)) key = QChar();
  };
  edtTelePhone = field(QStringLiteral("固定电话："), false, "edtTelePhone", 30);
  edtTelePhone->OnKeyPress = [](TObject*, QChar& key) {
    if (!PhoneKey(key, true)) key = QChar();
  };
  mark(SettingsCaption(this, sheet, QStringLiteral("岗位："), top));
  cbbJob = new TKelComboBox(this);
  cbbJob->SetName(QStringLiteral("cbbJob"));
  cbbJob->SetParent(sheet);
  cbbJob->SetBounds(edtName->Left(), top, 360, 32);
  // The post uses a combo box and so bypasses field; its row has to advance top itself.
  top += kRowStep;
  edtAddress = field(QStringLiteral("联系地址："), false, "edtAddress", 200);
  // Comes last because it writes into the controls made above.
  LoadOperator();
}

void Tfrm_TaxDeclarerInfoMgr::LoadOperator() {
  // The trace carries the name FormCreate, so that is the name to search the log for when loading
  // fails.
  const TLogScope scope(QStringLiteral("Tfrm_TaxDeclarerInfoMgr.FormCreate"));
  Guarded(scope, nullptr, [&] {
    const IntfPtr<ICZYManager> operators = CZYManager();
    edtName->SetText(operators->GetXM());
    edtMobilePhone->SetText(operators->GetSJ());
    edtTelePhone->SetText(operators->GetGDDH());
    // The list holds one post per line. Empty lines are skipped, and trimming removes a carriage
    // return, so "A\r\nB" gives the items A and B.
    for (const QString& post : operators->GetGWNameList().split(QLatin1Char('\n'), Qt::SkipEmptyParts))
      cbbJob->Items()->Add(post.trimmed());
    const QString post = operators->GetGW();
    // A stored post that is not in the list leaves nothing selected, and the save then asks for a
    // choice. The loop does not stop at a match, so of several equal names the last is selected.
    cbbJob->SetItemIndex(-1);
    for (int i = 0; i < cbbJob->Items()->Count(); ++i)
      if (cbbJob->Items()->Strings(i).compare(post, Qt::CaseInsensitive) == 0) cbbJob->SetItemIndex(i);
    edtAddress->SetText(operators->GetLXDZ());
  });
}

// With "Li" stored, "LI" counts as equal and is not handed to the setter.
bool Tfrm_TaxDeclarerInfoMgr::DiffersFromStored(const QString& value, const QString& stored) {
  return value.compare(stored, Qt::CaseInsensitive) != 0;
}

void Tfrm_TaxDeclarerInfoMgr::btnSaveClick(TObject*) {
  const TLogScope scope(QStringLiteral("Tfrm_TaxDeclarerInfoMgr.btnSaveClick"));
  Guarded(scope, nullptr, [&] {
    const QString name = edtName->GetText().trimmed();
    const QString mobile = edtMobilePhone->GetText().trimmed();
    // The checks run before anything is set, and the first failure ends the save with the field to
    // correct passed along.
    if (name.isEmpty()) return ShowOperateInfo(QStringLiteral("姓名必须填写。"), edtName);
    if (mobile.isEmpty()) return ShowOperateInfo(QStringLiteral("手机号必须填写。"), edtMobilePhone);
    // Pasted text does not pass through the key filter character by character, so the digits are
    // checked again here, and strictly as 0 to 9.
    for (const QChar c : mobile)
      if (c < QLatin1Char('0') || c > QLatin1Char('9'))
        return ShowOperateInfo(QStringLiteral("手机号码包含非数值型字符。"), edtMobilePhone);
    if (cbbJob->ItemIndex() < 0) return ShowOperateInfo(QStringLiteral("请选择岗位。"), cbbJob);

    const IntfPtr<ICZYManager> operators = CZYManager();
    const QString fixedLine = edtTelePhone->GetText().trimmed();
    const QString post = cbbJob->GetText().trimmed();
    const QString address = edtAddress->GetText().trimmed();
    bool changed = false;
    // Calls the setter only for a differing value and remembers that one was found; a save with
    // just a new address therefore calls SetLXDZ alone.
    const auto take = [&](const QString& value, const QString& stored, auto set) {
      if (!DiffersFromStored(value, stored)) return;
      set(value);
      changed = true;
    };
    take(name, operators->GetXM(), [&](const QString& v) { operators->SetXM(v); });
    take(mobile, operators->GetSJ(), [&](const QString& v) { operators->SetSJ(v); });
    take(fixedLine, operators->GetGDDH(), [&](const QString& v) { operators->SetGDDH(v); });
    take(post, operators->GetGW(), [&](const QString& v) { operators->SetGW(v); });
    take(address, operators->GetLXDZ(), [&](const QString& v) { operators->SetLXDZ(v); });
    // Unchanged input ends here, before verification and also before the platform update below.
    if (!changed) return;

    QString field;
    // Any result but 0 is a refusal. The user sees the error text, while the field name goes to
    // the log only.
    if (operators->VerifyUserInfo(field) != 0) {
      const QString error = operators->GetLastError()->GetText();
      GetUIService()->ShowInfo(error, QString());
      LogMessage(QStringLiteral("Tfrm_TaxDeclarerInfoMgr.btnSaveClick:") + error + QStringLiteral(",字段名:") + field);
    } else {
      // Set after a passed verification and before SaveUserInfo, so a refused record does not get
      // it.
      operators->SetGXBZ(1);
      if (operators->SaveUserInfo() == -1) {
        GetUIService()->ShowInfo(QStringLiteral("信息保存失败。"), QString());
        LogMessage(QStringLiteral("Tfrm_TaxDeclarerInfoMgr.btnSaveClick:") + operators->GetLastError()->GetText());
      } else {
        GetUIService()->ShowInfo(QStringLiteral("保存成功。"), QString());
      }
    }
    // The platform keeps the tax officer too: it gets the change in every outcome.
    const IntfPtr<IPlatformManager> platform = PlatformManager();
    // GetBsyUser fills all five outputs, but only the user id is used, to address the update.
    // Name, mobile number and address are passed on; the fixed line and the post are not.
    QString userId, second, third, fourth, options;
    platform->GetBsyUser(userId, second, third, fourth, options);
    QString syncOptions = QStringLiteral("SyncType=2;VerifyMobile=2");
    platform->UpdateBsyUser(userId, mobile, 0, name, QStringLiteral("admin"), address, syncOptions);
  });
}

// The seven integers are part of the export's signature and are ignored.
void ShowTaxorInfo(HWND application, HWND parent, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
  EmbedSettingsPage<Tfrm_TaxDeclarerInfoMgr>("ShowTaxorInfo", application, parent);
}
