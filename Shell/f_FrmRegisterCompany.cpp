/*
 * Leads the user through a list of pages shown one at a time on pnlStep1. DoShow builds the list
 * through InitProcedureView, and GoNextStep saves the current page, fills the next one and redraws
 * the row of steps. The registered company arrives separately, as a WM_COMPANY_REGISTERED message
 * handled in Dispatch, and waits in FRegistered until ShowRegiste hands it out. FIndex is the
 * zero-based position in FPages, while DrawFlow counts steps from 1.
 */
#include "f_FrmRegisterCompany.h"

#include "BalloonPopup.h"
#include "BaseInfoPages.h"
#include "SetupPages.h"
#include "ShellComponents.h"
#include "f_Kel_AppEntry.h"

#include "CONTROLS/vxControls/f_VXDKDJHint.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Common/Framework/f_ServiceIntf.h"

#include "Host/Caddow/Caddow.h"

#include "Platform/UI/Graphic.h"
#include "Platform/UI/UIApplication.h"

#include <QFileInfo>

namespace {

constexpr int kFlowWidth = 862;
constexpr int kFlowHeight = 104;
constexpr TColor kHeaderColor = 0xE87C1E;

// clang-format off
const char16_t* const kStepNames[] = {
    u"录入单位信息", u"获取办税信息", u"备案办税人员信息", u"启用登录密码", u"设置数据自动备份",
};
// clang-format on

}  // namespace

TFrmRegisteCompany::TFrmRegisteCompany(TComponent* owner) : TOwnerHeldForm(owner) {
  SetClientSize(902, 620);
  SetPosition(poScreenCenter);
  pnl_Titile->SetColor(kHeaderColor);
  vandlePnlTopRight->SetParentBackground(false);
  vandlePnlTopRight->SetColor(kHeaderColor);
  // The base dialog's title gives way to lbl1, whose text DoShow sets from WelcomeText.
  lblSysTitle->SetVisible(false);
  lbl1 = ShellComponent<TLabel>(this, pnl_Titile, "lbl1");
  SetHouseFont(lbl1->Font(), -18, clWhite);
  lbl1->SetTransparent(true);
  lbl1->SetCaption(QStringLiteral("欢迎进入QuillonBrevik，初次使用请按本向导操作"));
  lbl1->SetBounds(24, 14, 0, 0);
  lbl_NetConfig = ShellComponent<TLabel>(this, vandlePnlTopRight, "lbl_NetConfig");
  SetHouseFont(lbl_NetConfig->Font(), -13, clWhite);
  lbl_NetConfig->SetTransparent(true);
  lbl_NetConfig->SetCaption(QStringLiteral("网络设置"));
  lbl_NetConfig->SetCursor(crHandPoint);
  lbl_NetConfig->SetBounds(14, 14, 0, 0);
  lbl_NetConfig->OnClick = [this](TObject* s) { lbl_NetConfigClick(s); };
  // The base dialog's own close button under a second name; its click is rerouted so that closing
  // asks first.
  img_Close = sbtn_Close;
  img_Close->OnClick = [this](TObject* s) { img_CloseClick(s); };

  imgProcedure = ShellComponent<TImage>(this, pnl_client, "imgProcedure");
  imgProcedure->SetBounds(20, 10, kFlowWidth, kFlowHeight);
  lblTaxInfo = ShellComponent<TLabel>(this, pnl_client, "lblTaxInfo");
  SetHouseFont(lblTaxInfo->Font(), -18, 0x333333);
  lblTaxInfo->SetTransparent(true);
  lblTaxInfo->SetCaption(QStringLiteral("获取办税基础信息"));
  lblTaxInfo->SetBounds(40, 30, 0, 0);
  lblTaxInfo->SetVisible(false);
  pgcStep = ShellComponent<TPageControl>(this, pnl_client, "pgcStep");
  pgcStep->SetBounds(20, 124, kFlowWidth, 340);
  pgcStep->SetColor(clWhite);
  for (int i = 0; i < 5; ++i) {
    tsStep[i] = ShellComponent<TTabSheet>(this, pgcStep, ("tsStep" + QByteArray::number(i + 1)).constData());
    tsStep[i]->SetPageControl(pgcStep);
    tsStep[i]->SetColor(clWhite);
    // No tabs to click: the user moves on only by the Next button. The pages are swapped inside
    // the first sheet.
    tsStep[i]->SetTabVisible(false);
  }
  pgcStep->SetActivePage(tsStep[0]);
  pnlStep1 = ShellPanel(this, tsStep[0], "pnlStep1");
  pnlStep1->SetAlign(alClient);

  btnNext = ShellComponent<TKelSpeedButton>(this, pnl_bottom, "btnNext");
  btnNext->SetButtonKind(TModalButtonKind::mbkOK);
  btnNext->SetCaption(QStringLiteral("下一步"));
  btnNext->SetBounds(391, 10, 120, 34);
  btnNext->OnClick = [this](TObject*) { GoNextStep(); };
}

TFrmRegisteCompany::~TFrmRegisteCompany() {
  // For a form destroyed while still shown, when DoHide has not reset the application's hints.
  if (FBalloonHints) SetCustomHintEnabled(false, UIApplication());
  ForgetLoginView(this);
}

int32_t TFrmRegisteCompany::ShowRegiste(IDKDJRegisteInfo*, IntfPtr<IKjywrInfo>& company) {
  const TLogScope scope(QStringLiteral("TFrmRegisteCompany.ShowRegiste"));
  // Cleared first, so the caller gets no company from an earlier use unless the result is 0.
  company = nullptr;
  return Guarded(scope, nullptr, -1, [&] {
    const TModalResult result = ShowModal();
    if (result == mrOk) {
      company = FRegistered;
      return 0;
    }
    return result == mrCancel ? 3 : -1;
  });
}

void TFrmRegisteCompany::AddPage(TFrameRegBase* page) {
  FPages << page;
  page->SetVisible(false);
  // Only the first page is filled at once. The later ones get InitInfo when GoNextStep reaches
  // them, after the pages before them were saved.
  if (FPages.size() == 1) {
    page->InitInfo();
    ShowPage(page);
  }
}

void TFrmRegisteCompany::ShowPage(TFrameRegBase* page) {
  // The old page is only taken off the panel; it stays in FPages.
  if (FCurrent && FCurrent != page) {
    FCurrent->SetVisible(false);
    FCurrent->SetParent(nullptr);
  }
  FCurrent = page;
  page->SetParent(pnlStep1);
  page->SetAlign(alClient);
  page->SetVisible(true);
}

void TFrmRegisteCompany::InitProcedureView() {
  const TLogScope scope(QStringLiteral("TFrmRegisteCompany.InitProcedureView"));
  Guarded(scope, nullptr, [&] {
    // DoShow calls this at each showing; existing pages are kept.
    if (!FPages.isEmpty()) return;
    const IntfPtr<ISysConfig> config = GetSysConfig();
    // FFlow stays null in this mode, so DrawFlow does nothing, and the single page is also the
    // last: a successful Next ends the wizard.
    if (config->GetPortalMode()) {
      imgProcedure->SetVisible(false);
      lblTaxInfo->SetVisible(true);
      AddPage(new TframeTaxInfo(this));
      return;
    }
    imgProcedure->SetVisible(true);
    AddPage(NewBaseInfoPage(this));
    AddPage(new TframeTaxInfo(this));
    AddPage(new TframeTaxorCollect(this));
    AddPage(new TframePWDSet(this));
    if (config->GetDBBackupStep()) AddPage(new TframeDBBackup(this));
    QStringList names;
    // Names go to pages by position, so the AddPage calls above must keep the order of kStepNames,
    // and a sixth page would need a sixth name. Without the backup page there are four pages and
    // the last name is unused.
    for (int i = 0; i < FPages.size(); ++i) names << QString::fromUtf16(kStepNames[i]);
    FFlow = new TProcedureFlow(static_cast<uint8_t>(FPages.size()), names);
  });
}

void TFrmRegisteCompany::DrawFlow(int step) {
  if (!FFlow || !imgProcedure->Visible()) return;
  TBitmap bitmap(kFlowWidth, kFlowHeight, pf24bit);
  bitmap.Canvas()->Brush()->SetColor(clWhite);
  // LocateFlow draws on this bitmap, so the white ground has to be there first.
  bitmap.Canvas()->FillRect(TRect(0, 0, kFlowWidth, kFlowHeight));
  FFlow->LocateFlow(bitmap.Canvas()->Handle(), step, kFlowWidth, kFlowHeight);
  imgProcedure->Picture()->Assign(&bitmap);
}

QString TFrmRegisteCompany::WelcomeText() {
  const IntfPtr<IPlatformManager> platform = GetPlatform();
  QString text = QStringLiteral("欢迎进入QuillonBrevik，初次使用请按本向导操作");
  const QString region = platform->GetCurrentXZQHDM().left(2);
  // The other name needs the listed sub-application as well as the region. A list service or list
  // that could not be had leaves the default text.
  if (region == QLatin1String("50")) {
    IntfPtr<IListService> lists;
    GetListService(lists);
    IntfPtr<IStringList> subApps;
    if (lists) lists->NewStringList(subApps);
    if (subApps) platform->GetSubAppList(subApps.get());
    if (subApps && subApps->IndexOf(QStringLiteral("07570100010000")) >= 0)
      text = QStringLiteral("欢迎进入Fernlow，初次使用请按本向导操作");
  } else if (region == QLatin1String("65")) {
    text = QStringLiteral("欢迎进入QuillonBrevik");
  }
  // Tested last, so on this platform type the application's title wins over the texts chosen by
  // region.
  if (platform->GetPlatformType() == QLatin1String("M7"))
    text = QStringLiteral("欢迎进入%1，初次使用请按本向导操作").arg(platform->GetAppTitle());
  return text;
}

void TFrmRegisteCompany::DoShow() {
  Tfrm_CustomDlgNew::DoShow();
  CloseSplash();
  ForceForeground(this);
  if (!FBalloonHints) {
    SetCustomHintEnabled(true, UIApplication());
    FBalloonHints = true;
  }
  // A failure while the pages are built is logged and does not leave DoShow. The row of steps is
  // drawn last, as InitProcedureView makes FFlow.
  try {
    lbl1->SetCaption(WelcomeText());
    InitProcedureView();
    DrawFlow(1);
  } catch (...) {
    LogMessage(FailureText(QStringLiteral("TFrmRegisteCompany.FormShow"), std::current_exception()));
  }
}

void TFrmRegisteCompany::DoHide() {
  // The flag pairs each switching on with one switching off, whether it comes from here or from
  // the destructor.
  if (FBalloonHints) {
    SetCustomHintEnabled(false, UIApplication());
    FBalloonHints = false;
  }
  Tfrm_CustomDlgNew::DoHide();
}

void TFrmRegisteCompany::GoNextStep() {
  if (FPages.isEmpty()) return;
  // Off while the page is saved, so a second click cannot start another step. Each way out from
  // here on turns it on again, the exception path included.
  btnNext->SetEnabled(false);
  try {
    if (FIndex >= FPages.size()) FIndex = static_cast<int>(FPages.size()) - 1;
    // A page that does not save keeps the wizard where it is.
    if (!FPages.at(FIndex)->SaveInfo()) {
      btnNext->SetEnabled(true);
      return;
    }
    // With five pages, a successful save at index 4 ends the dialog, and ShowRegiste then returns
    // 0.
    if (FIndex == FPages.size() - 1) {
      SetModalResult(mrOk);
      btnNext->SetEnabled(true);
      return;
    }
    ++FIndex;
    // Once the company is registered there is no way back.
    lbl_NetConfig->SetVisible(false);
    img_Close->SetVisible(false);
    // Leaving the first page makes FIndex 1 and marks step 2.
    DrawFlow(FIndex + 1);
    TFrameRegBase* next = FPages.at(FIndex);
    next->InitInfo();
    ShowPage(next);
    const QString picture = GetSubAppInfo()->GetImagePath() + QStringLiteral("BeginAPP.png");
    // The button gets its picture only on reaching the last page, and only if the file exists;
    // otherwise it keeps its look.
    if (FIndex == FPages.size() - 1 && QFileInfo::exists(picture)) {
      btnNext->GlyphNew()->LoadFromFile(picture);
      btnNext->SetNumGlyphs(1);
    }
  } catch (...) {
    LogMessage(FailureText(QStringLiteral("TFrmRegisteCompany.GoNextStep"), std::current_exception()));
  }
  btnNext->SetEnabled(true);
}

void TFrmRegisteCompany::img_CloseClick(TObject*) {
  if (GetUIService()->Confirm(QStringLiteral("软件设置还未完成，是否确认要退出系统？"), QString()))
    SetModalResult(mrCancel);
}

void TFrmRegisteCompany::lbl_NetConfigClick(TObject*) { GetPlatform()->ShowNetConfig(); }

void TFrmRegisteCompany::Dispatch(TMessage& message) {
  if (message.Msg == WM_COMPANY_REGISTERED) {
    // LParam carries a bare pointer, so the company must still exist when the message is handled.
    // The message ends here and is not passed to the base dialog.
    FRegistered = reinterpret_cast<IKjywrInfo*>(message.LParam);
    return;
  }
  Tfrm_CustomDlgNew::Dispatch(message);
}
