/*
 * Shows the current company's data in disabled fields and lets one value, the department code, be
 * edited and saved. The constructor lays out the rows and ends with FillFields, which copies the
 * company's values in and decides whether the department row is visible. btnSaveClick checks the
 * code, packs it into a string of changes and hands that to the company manager, reporting the
 * manager's error text if the save fails.
 */
#include "f_FrmCompanyInfo.h"

#include "CONTROLS/vxControls/KelComboBox.h"
#include "CONTROLS/vxControls/KelEdit.h"
#include "CONTROLS/vxControls/KelSpeedButton.h"

#include "Business/Senior/Dunmere/f_DKDJCompanyMgrIntf.h"
#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/ErrorInfo.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Platform/UI/KeyCodes.h"

namespace {

constexpr int kFirstRow = 24;
constexpr int kRowStep = 44;

}  // namespace

Tfrm_CompanyInfo::Tfrm_CompanyInfo(TComponent* owner) : Tfrm_CustomEx(owner) {
  SetCaption(QStringLiteral("单位信息"));
  btnSave = SettingsToolButton(this, "btnSave", QStringLiteral("保存"), 10);
  btnSave->OnClick = [this](TObject* s) { btnSaveClick(s); };
  TTabSheet* sheet = SettingsSheet(this, QStringLiteral("基本信息"));

  int top = kFirstRow;
  // Adds one read-only row and moves top down for the next, so the order of the calls is the order
  // on the page: 24, 68, 112 and so on. After the nine rows top is 420.
  const auto field = [&](const QString& caption, const char* name) {
    SettingsCaption(this, sheet, caption, top);
    TKelEdit* edit = SettingsEdit(this, sheet, name, top);
    edit->SetReadOnly(true);
    edit->SetEnabled(false);
    top += kRowStep;
    return edit;
  };
  edtKJYWRBM = field(QStringLiteral("纳税人识别号："), "edtKJYWRBM");
  edtKJYWRMC = field(QStringLiteral("单位名称："), "edtKJYWRMC");
  edtZGSWJG = field(QStringLiteral("主管税务机关："), "edtZGSWJG");
  edtCWFZR = field(QStringLiteral("财务负责人："), "edtCWFZR");
  edtFDDBR = field(QStringLiteral("法定代表人："), "edtFDDBR");
  auto* headNote = new TLabel(this);
  headNote->SetParent(sheet);
  SetHouseFont(headNote->Font(), -12, 0x999999);
  headNote->SetTransparent(true);
  headNote->SetCaption(QStringLiteral("（或单位负责人）"));
  // The note is placed from the edit's own bounds, so it has to be made after that edit.
  headNote->SetBounds(edtFDDBR->Left() + edtFDDBR->Width() + 8, edtFDDBR->Top() + 8, 0, 0);
  edtTrade = field(QStringLiteral("行业："), "edtTrade");
  edtForm = field(QStringLiteral("企业类型："), "edtForm");
  edtAddr = field(QStringLiteral("地址："), "edtAddr");
  edtPostCode = field(QStringLiteral("邮政编码："), "edtPostCode");

  // Kept on the page for the record, not shown.
  edtTelphone = SettingsEdit(this, sheet, "edtTelphone", top);
  edtEmail = SettingsEdit(this, sheet, "edtEmail", top);
  cbbIsListed = new TKelComboBox(this);
  cbbIsListed->SetName(QStringLiteral("cbbIsListed"));
  cbbIsListed->SetParent(sheet);
  cbbIsListed->Items()->Add(QStringLiteral("是"));
  cbbIsListed->Items()->Add(QStringLiteral("否"));
  edtTotalCapitalStock = SettingsEdit(this, sheet, "edtTotalCapitalStock", top);
  for (TControl* hidden : std::initializer_list<TControl*>{edtTelphone, edtEmail, cbbIsListed, edtTotalCapitalStock})
    hidden->SetVisible(false);

  lblBMBH = SettingsCaption(this, sheet, QStringLiteral("部门编号："), top);
  edtBMBH = SettingsEdit(this, sheet, "edtBMBH", top, 3);
  edtBMBH->SetWidth(120);
  // Clearing the key swallows it. This filters keys as they are typed; the complete check of the
  // code is made on saving.
  edtBMBH->OnKeyPress = [](TObject*, QChar& key) {
    if (!key.isDigit() && key != QChar(VK_BACK)) key = QChar();
  };
  // Comes last because it writes to all the edits and the list made above.
  FillFields();
}

void Tfrm_CompanyInfo::FillFields() {
  const IntfPtr<IKjywrInfo> company = GetCurrentKjywr();
  // Without a current company the controls keep the state the constructor gave them.
  if (!company) return;
  const auto value = [&](const char* name) { return company->GetValue(QString::fromLatin1(name)); };
  edtKJYWRBM->SetText(company->GetNSRSBH());
  edtKJYWRMC->SetText(company->GetNSRMC());
  edtZGSWJG->SetText(value("ZGSWJGMC"));
  edtCWFZR->SetText(value("CWFZR"));
  edtFDDBR->SetText(value("FRDB"));
  edtTrade->SetText(value("HYMC"));
  edtForm->SetText(value("JJLXMC"));
  edtAddr->SetText(value("LXDZ"));
  edtPostCode->SetText(value("YZBM"));
  edtTelphone->SetText(value("LXDH"));
  edtEmail->SetText(value("DZXX"));
  // The indexes follow the order in which the constructor added the items: 0 is yes, 1 is no.
  cbbIsListed->SetItemIndex(company->IsGroupAgent() ? 0 : 1);
  // Shown with two decimals, so 1234.5 becomes 1234.50; a value that is not a number becomes 0.00.
  edtTotalCapitalStock->SetText(QString::asprintf("%.2f", value("GSGBZE").toDouble()));
  edtBMBH->SetText(value("BMBH"));
  // The department row is shown for the exact value 1; an empty or different value hides both the
  // label and the edit.
  const bool filed = value("FBMSBBABZ") == QLatin1String("1");
  lblBMBH->SetVisible(filed);
  edtBMBH->SetVisible(filed);
}

void Tfrm_CompanyInfo::btnSaveClick(TObject*) {
  const TLogScope scope(QStringLiteral("Tfrm_CompanyInfo.btnSaveClick"));
  Guarded(scope, nullptr, [&] {
    // The trimmed text is what is checked and saved, so blanks around the code are dropped and a
    // code of blanks counts as empty.
    const QString code = edtBMBH->GetText().trimmed();
    if (code.isEmpty()) {
      // The edit is passed along only while it is visible, since FillFields may have hidden the
      // row.
      ShowOperateInfo(QStringLiteral("请输入部门编号。"), edtBMBH->Visible() ? edtBMBH : nullptr);
      return;
    }
    const IntfPtr<IBaseFuncs> funcs = GetBaseFuncs();
    if (!funcs->IsDepartmentCode(code)) {
      ShowOperateInfo(QStringLiteral("部门编号只能为三位以内的数字"), edtBMBH->Visible() ? edtBMBH : nullptr);
      return;
    }
    // The three calls build up one string. The code goes in under both BMBH and BMMC, so the two
    // values are saved equal, and FBMSBSFQY is set to 1 along with them.
    QString changes;
    funcs->SetParamValue(changes, QStringLiteral("BMBH"), code);
    funcs->SetParamValue(changes, QStringLiteral("BMMC"), code);
    funcs->SetParamValue(changes, QStringLiteral("FBMSBSFQY"), QStringLiteral("1"));
    const IntfPtr<IDKDJCompanyManager> manager = DKDJCompanyManager();
    // A result other than 0 means failure: the manager's last error is shown and the success
    // message is skipped.
    if (manager->SaveCompany(GetCurrentKjywr().get(), changes) != 0) {
      GetUIService()->ShowInfo(manager->GetLastError()->GetText(), QString());
      return;
    }
    GetUIService()->ShowInfo(QStringLiteral("保存成功。"), QString());
  });
}

// The seven unnamed numbers are ignored; they are there to keep the signature that the settings
// pages' exports share.
void ShowCompanyInfo(HWND application, HWND parent, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
  EmbedSettingsPage<Tfrm_CompanyInfo>("ShowCompanyInfo", application, parent);
}
