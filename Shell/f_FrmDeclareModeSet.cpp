/*
 * Lets the user switch the current company between network and media declaration and stores the
 * choice in its record. Showing the page reads the mode from the record, the two radio handlers
 * keep panels and radios in step, and DoSave does the real work. DoSave edits the live record in
 * place, so it takes a copy first and assigns that copy back when a step fails. A switch to
 * network may also need a regional registration before the update. After a successful save the
 * payment menu entry is shown or hidden again.
 */
#include "f_FrmDeclareModeSet.h"

#include "ModePanels.h"
#include "f_FrmDeclareSecuritySet.h"
#include "f_frmPayTaxModelSet.h"

#include "CONTROLS/vxControls/KelSpeedButton.h"

#include "Business/Senior/Dunmere/CZYManagerIntf.h"
#include "Business/Senior/Dunmere/MenuManagerIntf.h"
#include "Business/Senior/Dunmere/f_DKDJCompanyMgrIntf.h"
#include "Common/Framework/ErrorInfo.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostServiceIntfs.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"

#include "Platform/Exceptions.h"

namespace {

// The last page the export made.
Tfrm_DeclareModeSet* gDeclareModeSet = nullptr;

void Info(const QString& text) { GetUIService()->ShowInfo(text, QString()); }

}  // namespace

Tfrm_DeclareModeSet::Tfrm_DeclareModeSet(TComponent* owner) : Tfrm_CustomEx(owner) {
  SetCaption(QStringLiteral("申报模式设置"));
  btnSave = SettingsToolButton(this, "btnSave", QStringLiteral("保存"), 10);
  btnSave->OnClick = [this](TObject* s) { btnSaveClick(s); };
  TTabSheet* sheet = SettingsSheet(this, QStringLiteral("申报模式设置"));
  lbl1 = SettingsCaption(this, sheet, QStringLiteral("请选择一种适合您的申报模式"), 8);
  lbl1->SetName(QStringLiteral("lbl1"));
  lbl1->SetLeft(30);
  const TModeChoice net = MakeModeChoice(this, sheet, "pnlNet", "rbNetDeclare", QStringLiteral("网络申报"), 44, 76);
  pnlNet = net.Panel;
  rbNetDeclare = net.Radio;
  lblNet = ModeNotice(this, pnlNet, "lblNet", QStringLiteral("通过在线方式进行申报，请确认本地网络可正常连接税局。"),
                      40, 26);
  const TModeChoice media =
      MakeModeChoice(this, sheet, "pnlMedia", "rbMediaDeclare", QStringLiteral("介质申报"), 132, 96);
  pnlMedia = media.Panel;
  rbMediaDeclare = media.Radio;
  lblMedia =
      ModeNotice(this, pnlMedia, "lblMedia",
                 QStringLiteral("未连接互联网时，可通过代扣代缴客户端软件完成申报表填写，并导出介质申报文件至办税大厅申"
                                "报，并拷贝申报反馈文件导入系统完成申报流程。"),
                 40, 46);
  rbNetDeclare->OnClick = [this](TObject* s) { rbNetDeclareClick(s); };
  rbMediaDeclare->OnClick = [this](TObject* s) { rbMediaDeclareClick(s); };
  // Held for the life of the page; DoSave asks it whether the regional registration can be
  // skipped.
  FOperators = CZYManager();
}

// Defined here and not in the header, because releasing FOperators needs the full ICZYManager
// type, which the header only forward-declares.
Tfrm_DeclareModeSet::~Tfrm_DeclareModeSet() = default;

void Tfrm_DeclareModeSet::DoShow() {
  Tfrm_CustomEx::DoShow();
  // The mode is read from the record on the first show only, so a choice not yet saved survives
  // when the page is hidden and shown again.
  if (FShown) return;
  FShown = true;
  const TLogScope scope(QStringLiteral("Tfrm_DeclareModeSet.FormShow"));
  Guarded(scope, nullptr, [&] {
    // Any mode other than 0 is shown as network. ChooseMode takes the chosen pair first and the
    // other pair second.
    if (GetCurrentKjywr()->GetDeclareMode() != 0)
      ChooseMode({pnlNet, rbNetDeclare}, {pnlMedia, rbMediaDeclare});
    else
      ChooseMode({pnlMedia, rbMediaDeclare}, {pnlNet, rbNetDeclare});
    // This is a prefix test, so a code such as "3101" gets the text too, while InRegion31, used in
    // DoSave, accepts only the whole codes "31" and "3100".
    if (PlatformManager()->GetCurrentXZQHDM().left(2) == QLatin1String("31"))
      lblNet->SetCaption(QStringLiteral("连接互联网时，需插入CA电子账户U棒，并通过网络在线完成申报。"));
  });
}

// Acts only when the radio is checked at the time of the event; otherwise both panels stay as they
// are.
void Tfrm_DeclareModeSet::rbNetDeclareClick(TObject*) {
  if (rbNetDeclare->Checked()) ChooseMode({pnlNet, rbNetDeclare}, {pnlMedia, rbMediaDeclare});
}

void Tfrm_DeclareModeSet::rbMediaDeclareClick(TObject*) {
  if (rbMediaDeclare->Checked()) ChooseMode({pnlMedia, rbMediaDeclare}, {pnlNet, rbNetDeclare});
}

// The payment entry is hidden only when both conditions hold: the menu mode is not 3 and the
// payment model is not "SFXY". Either one is enough to show it, so mode 3 shows it under any
// model.
void Tfrm_DeclareModeSet::ApplyMenuRule() {
  const IntfPtr<IMenuManager> menus = MenuManager();
  const QString payment = menus->GetCode_104_04_00_00_00();
  if (GetSysConfig()->GetPayMenuMode() != 3 && PayTaxModel() != QLatin1String("SFXY"))
    menus->HideMenu(payment);
  else
    menus->ShowMenu(payment);
}

void Tfrm_DeclareModeSet::DoSave() {
  const TLogScope scope(QStringLiteral("Tfrm_DeclareModeSet.DoSave"));
  // Stays disabled while the save runs so that a second click cannot start another one; the
  // success path and the rollback path each enable it again.
  btnSave->SetEnabled(false);
  const IntfPtr<IKjywrInfo> company = GetCurrentKjywr();
  const int32_t previous = company->GetDeclareMode();
  // The record is changed in place below, before anything is known to succeed. This separate copy
  // is what the rollback assigns back, so it must be filled before the first SetDeclareMode.
  const IntfPtr<IKjywrInfo> kept = GlobalVars()->NewKjywrInfo();
  kept->AssignFrom(company.get());
  const IntfPtr<IDKDJCompanyManager> companies = DKDJCompanyManager();
  bool saved = false;
  try {
    saved = [&] {
      // A switch counts only if the radio differs from the stored mode. With previous 1 and the
      // network radio checked, both flags are false: the mode and the registration are left alone,
      // but the company update below still runs.
      const bool toNet = rbNetDeclare->Checked() && previous == 0;
      const bool toMedia = rbMediaDeclare->Checked() && previous == 1;
      if (toNet) {
        company->SetDeclareMode(1);
        // The registration belongs to the switch to network in region 31 only. The mode is already
        // 1 in the record here, so both refusals return false and leave the restoring to the
        // rollback.
        if (!FOperators->GetSFQY() && InRegion31()) {
          if (GetSysConfig()->GetAskOnlineTaxAccount() &&
              !AskOnlineTaxAccountOf(company.get(), QStringLiteral("切换失败。")))
            return false;
          const IntfPtr<ISHCAManager> regional = SHCAManager();
          if (regional->RegisterCompany(company.get(), GetUIService()->NewProgressView().get()) == -1) {
            Info(regional->GetLastError()->GetText());
            return false;
          }
        }
      } else if (toMedia) {
        company->SetDeclareMode(0);
      }
      // Goes before UpdateCompanyInfo, in the same order as in SaveType of the security page.
      ClearUpdateTime(company.get());
      // Only -1 counts as failure; the manager's own error text is then shown to the user.
      if (companies->UpdateCompanyInfo(company.get(), QString(), GetUIService()->NewProgressView().get()) == -1) {
        Info(companies->GetLastError()->GetText());
        return false;
      }
      return true;
    }();
  } catch (...) {
    // The exception ends here with saved still false, so the rollback below runs as it does for a
    // refused update.
    LogMessage(QStringLiteral("[Tfrm_DeclareModeSet.DoSave]") + ExceptionMessage(std::current_exception()));
  }
  if (saved) {
    Info(QStringLiteral("修改成功！"));
    ApplyMenuRule();
    btnSave->SetEnabled(true);
    // Read from the record after the save, so the log holds the mode now in force: 1 for network,
    // 0 for media.
    GlobalVars()->WriteOperLog(QStringLiteral("设置用户的申报模式为[%1]").arg(company->GetDeclareMode()));
    return;
  }
  // The record as it was before the save, also where the update stored a
  // part of it before it failed.
  company->AssignFrom(kept.get());
  // Writes the old mode back to storage as well; a previous mode of 1 gives "SBMS=1;". A failure
  // here is logged and not shown.
  if (companies->SaveCompany(company.get(), QStringLiteral("SBMS=%1;").arg(previous)) == -1)
    LogMessage(QStringLiteral("[Tfrm_DeclareModeSet.DoSave]") + companies->GetLastError()->GetText());
  // Puts the radios back to the restored mode, with the same rule as DoShow, so the page does not
  // go on showing a choice that was not saved.
  if (previous != 0)
    ChooseMode({pnlNet, rbNetDeclare}, {pnlMedia, rbMediaDeclare});
  else
    ChooseMode({pnlMedia, rbMediaDeclare}, {pnlNet, rbNetDeclare});
  btnSave->SetEnabled(true);
}

// The seven integers are part of the exported signature and are not used.
void ShowDeclareModeSet(HWND application, HWND parent, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
  gDeclareModeSet = EmbedSettingsPage<Tfrm_DeclareModeSet>("ShowDeclareModeSet", application, parent);
}
