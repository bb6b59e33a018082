// The multi-company dialog: its components, the showing, the filter, adding,
// deleting and the choice of a company. The grid's own events are in
// f_FrmCompanyMgrViewGrid.cpp.

#include "f_FrmCompanyMgrView.h"

#include "HostGlue.h"
#include "NewCompanyDialog.h"
#include "ShellComponents.h"
#include "f_Kel_AppEntry.h"
#include "f_Kel_HomePage.h"

#include "CONTROLS/vxControls/KelEdit.h"
#include "CONTROLS/vxControls/KelSpeedButton.h"

#include "Business/Senior/Dunmere/CZYManagerIntf.h"
#include "Common/Framework/ErrorInfo.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/GlobalVarsIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"

#include "Platform/UI/CheckBox.h"
#include "Platform/UI/MessageQueue.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/UIApplication.h"

namespace {

constexpr TColor kTextColor = 0x333333;
// Equals the widths of columns 4 and 5 in the grid's column table, 150 + 100, so the form grows by
// just the room those two need. A change to either width belongs here too.
constexpr int kDepartmentWidth = 250;
// The text message 1043 points at.
const char16_t kSwitchTaxpayer[] = u"Switch taxpayer.";

// Width and height are given as zero, so only the position is set here. The top of 20 suits the
// filter bar; callers that put a label elsewhere move it with SetTop afterwards.
TLabel* FieldLabel(TComponent* owner, TWinControl* parent, const char* name, const QString& caption, int left) {
  auto* label = ShellComponent<TLabel>(owner, parent, name);
  SetHouseFont(label->Font(), -14, kTextColor);
  label->SetTransparent(true);
  label->SetCaption(caption);
  label->SetBounds(left, 20, 0, 0);
  return label;
}

// The top of 12 centres a 32-high button in the 56-high filter bar: (56 - 32) / 2. The 48-high
// action bar needs 8, so its callers set the top again.
TKelSpeedButton* Button(TComponent* owner, TWinControl* parent, const char* name, const QString& caption, int left,
                        TModalButtonKind kind) {
  auto* button = ShellComponent<TKelSpeedButton>(owner, parent, name);
  button->SetButtonKind(kind);
  button->SetCaption(caption);
  button->SetBounds(left, 12, 72, 32);
  return button;
}

// Only the exact text "1" counts, and a null company gives false. FilterKjywrInfos needs one such
// company among the valid ones to show the department columns.
bool DepartmentDeclared(IKjywrInfo* company) {
  return company && company->GetValue(QStringLiteral("FBMSBSFQY")) == QLatin1String("1");
}

}  // namespace

TFrmCompanyMgrView::TFrmCompanyMgrView(TComponent* owner) : TOwnerHeldForm(owner) {
  SetCaption(QStringLiteral("多企业管理"));
  SetClientSize(760, 560);
  SetPosition(poDesigned);
  lblSysTitle->SetCaption(QStringLiteral("单位管理"));
  // Closing clears the choice before the modal loop ends, so Select answers no company. The
  // manager's last error is emptied as well, so no older message is left behind by a plain cancel.
  sbtn_Close->OnClick = [this](TObject*) {
    Guarded(TLogScope(QStringLiteral("TFrmCompanyMgrView.CloseClick")), nullptr, [&] {
      DKDJCompanyManager()->GetLastError()->Clear();
      FChosen = nullptr;
      SetModalResult(mrCancel);
    });
  };
  pnl_bottom->SetHeight(16);

  auto* filters = ShellPanel(this, pnl_client, "pnlFilter");
  filters->SetAlign(alTop);
  filters->SetHeight(56);
  lblNSRSBH = FieldLabel(this, filters, "lblNSRSBH", QStringLiteral("纳税人识别号："), 16);
  edtNSRSBH = ShellComponent<TKelEdit>(this, filters, "edtNSRSBH");
  edtNSRSBH->SetBounds(122, 12, 150, 32);
  lblNSRMC = FieldLabel(this, filters, "lblNSRMC", QStringLiteral("纳税人名称："), 284);
  edtNSRMC = ShellComponent<TKelEdit>(this, filters, "edtNSRMC");
  edtNSRMC->SetBounds(376, 12, 150, 32);
  btnSearch = Button(this, filters, "btnSearch", QStringLiteral("查询"), 538, TModalButtonKind::mbkSearch);
  btnSearch->OnClick = [this](TObject* s) { btnSearchClick(s); };

  auto* actions = ShellPanel(this, pnl_client, "pnlActions");
  actions->SetAlign(alTop);
  actions->SetHeight(48);
  chbAll = ShellComponent<TCheckBox>(this, actions, "chbAll");
  chbAll->SetCaption(QStringLiteral("全选"));
  chbAll->SetBounds(16, 12, 64, 24);
  chbAll->OnClick = [this](TObject* s) { chbAllClick(s); };
  btnAdd = Button(this, actions, "btnAdd", QStringLiteral("添加"), 90, TModalButtonKind::mbkOK);
  btnAdd->SetTop(8);
  btnAdd->OnClick = [this](TObject* s) { btnAddClick(s); };
  btnDelete = Button(this, actions, "btnDelete", QStringLiteral("删除"), 172, TModalButtonKind::mbkCancel);
  btnDelete->SetTop(8);
  btnDelete->OnClick = [this](TObject* s) { btnDeleteClick(s); };

  pnl_KjywrInfo = ShellComponent<TPanel>(this, actions, "pnl_KjywrInfo");
  pnl_KjywrInfo->SetAlign(alRight);
  pnl_KjywrInfo->SetWidth(200);
  pnl_KjywrInfo->SetBevelOuter(bvNone);
  pnl_KjywrInfo->SetColor(clWhite);
  auto* total = FieldLabel(this, pnl_KjywrInfo, "lblQYZSCaption", QStringLiteral("个税企业总数："), 40);
  total->SetTop(14);
  lbl_QYZS = FieldLabel(this, pnl_KjywrInfo, "lbl_QYZS", QStringLiteral("0"), 150);
  lbl_QYZS->SetTop(14);
  lbl_QYZS->Font()->SetColor(0xDB7435);
  // The declared and undeclared counts have no source: they stay hidden.
  lbl_YSB = FieldLabel(this, pnl_KjywrInfo, "lbl_YSB", QStringLiteral("0"), 0);
  lbl_YSB->SetVisible(false);
  lbl_WSB = FieldLabel(this, pnl_KjywrInfo, "lbl_WSB", QStringLiteral("0"), 0);
  lbl_WSB->SetVisible(false);

  auto* gridPanel = ShellPanel(this, pnl_client, "pnlGrid");
  gridPanel->SetAlign(alClient);
  gridPanel->SetBorderWidth(16);
  // The grid has to exist before HookGrid, which assigns its handlers through VSTMain.
  BuildGrid(gridPanel);
  HookGrid();

  // Taken once, after the client size is set. FilterKjywrInfos computes each later width from this
  // value and not from the current one, so repeated searches cannot make the form grow step by
  // step.
  FDesignedWidth = Width();
  FBalloon.DisplayTime *= 10;
}

TFrmCompanyMgrView::~TFrmCompanyMgrView() {
  ForgetLoginView(this);
  // A remark may still be showing when the form goes, so the balloon is closed while its member is
  // still alive.
  FBalloon.Close();
}

void TFrmCompanyMgrView::DoShow() {
  Tfrm_CustomDlgNew::DoShow();
  const TLogScope scope(QStringLiteral("TFrmCompanyMgrView.FormShow"));
  Guarded(scope, nullptr, [&] {
    StyleGrid();
    // The first showing is centred on the screen and each later one on the main form. FPositioned
    // is never reset, so this holds for the life of the form object.
    if (!FPositioned) {
      SetPosition(poScreenCenter);
      FPositioned = true;
    } else {
      SetPosition(poMainFormCenter);
    }
    FChosen = nullptr;
    // Runs before the count is updated, because the count is read from the list filled here, and
    // before FFirstShowing is cleared, because the delete button's visibility depends on it.
    RefreshKjywrInfos();
    UpdateKjywrInfoTip();
    FTipNode = nullptr;
    FTipColumn = -1;
    // VSTMainClick acts on these flags alone. One left over from the last showing would let a
    // first click edit or choose without the mouse having moved over that cell.
    FMouseOnEnter = FMouseOnRemark = false;
    // From here on a refresh, even one in this same showing, decides on the delete button by the
    // number of companies alone.
    FFirstShowing = false;
    CloseSplash();
  });
}

void TFrmCompanyMgrView::WndProc(TMessage& message) {
  if (message.Msg == WM_ACTIVATE && message.WParam != WA_INACTIVE) {
    // The inherited handling of the activation is finished first; only then is the form forced to
    // the front.
    Tfrm_CustomDlgNew::WndProc(message);
    ForceForeground(this);
    return;
  }
  Tfrm_CustomDlgNew::WndProc(message);
}

void TFrmCompanyMgrView::Select(IKjywrInfos*, IntfPtr<IKjywrInfo>& company) {
  const TLogScope scope(QStringLiteral("TFrmCompanyMgrView.Select"));
  // Emptied before anything can fail, so a failure leaves the caller with no company instead of
  // the one passed in.
  company = nullptr;
  Guarded(scope, nullptr, [&] {
    FChosen = nullptr;
    ShowModal();
    // ChooseFocused fills FChosen while ShowModal runs. It stays empty after a cancel, and also
    // when the company picked is the one already logged in, so an empty answer means "no change".
    // The field is cleared afterwards so that the form keeps no reference between showings.
    company = FChosen;
    FChosen = nullptr;
  });
}

// --- the list

void TFrmCompanyMgrView::FilterKjywrInfos() {
  // The list object is fetched on the first call and then emptied and refilled, so FDisplayed
  // stays the same object afterwards. Rows look it up by index, so the grid must be cleared before
  // this method runs.
  if (!FDisplayed)
    FDisplayed = GlobalVars()->GetKjywrInfos();
  else
    FDisplayed->Clear();
  IntfPtr<IKjywrInfos> valid;
  DKDJCompanyManager()->GetValidCompanies(valid);
  const QString number = edtNSRSBH->GetText().trimmed();
  const QString name = edtNSRMC->GetText().trimmed();
  bool departments = false;
  for (int32_t i = 0; valid && i < valid->GetCount(); ++i) {
    const IntfPtr<IKjywrInfo> company = valid->GetKjywrInfo(i);
    if (!company) continue;
    // Checked before the two filters, so the department columns and the form's width depend on all
    // valid companies and do not change with what is searched for.
    departments = departments || DepartmentDeclared(company.get());
    // An empty field lets every company through; otherwise the text may stand anywhere in the
    // value, and both filters must match. With "9144" as number and no name, each company whose
    // number contains 9144 is listed.
    if (!number.isEmpty() && !company->GetNSRSBH().contains(number)) continue;
    if (!name.isEmpty() && !company->GetNSRMC().contains(name)) continue;
    FDisplayed->Add(company.get());
  }
  ShowDepartmentColumns(departments);
  SetWidth(departments ? FDesignedWidth + kDepartmentWidth : FDesignedWidth);
}

void TFrmCompanyMgrView::RefreshKjywrInfos() {
  const TLogScope scope(QStringLiteral("TFrmCompanyMgrView.RefreshKjywrInfos"));
  Guarded(scope, nullptr, [&] {
    // Old rows go before the list changes, and new rows are created only once it is full, because
    // a row reads FDisplayed by its index when it is initialised.
    ClearGrid();
    FilterKjywrInfos();
    ReloadGrid(static_cast<unsigned>(FDisplayed->GetCount()));
  });
  Guarded(scope, nullptr, [&] {
    IntfPtr<IKjywrInfos> valid;
    DKDJCompanyManager()->GetValidCompanies(valid);
    // Counted from the manager and not from the displayed list: a search that narrows three
    // companies to one row keeps the delete button, while a single valid company hides it.
    const bool one = valid && valid->GetCount() == 1;
    btnDelete->SetVisible(!one && !FFirstShowing);
  });
}

void TFrmCompanyMgrView::UpdateKjywrInfoTip() {
  const TLogScope scope(QStringLiteral("TFrmCompanyMgrView.UpdateKjywrInfoTip"));
  Guarded(scope, nullptr, [&] {
    // Uses the list as FilterKjywrInfos last left it, so a refresh has to come first. Before any
    // filtering the count is 0.
    const int count = FDisplayed ? FDisplayed->GetCount() : 0;
    lbl_QYZS->SetCaption(QString::number(count));
    lbl_YSB->SetCaption(QStringLiteral("0"));
    lbl_WSB->SetCaption(QString::number(count));
  });
}

// --- the buttons

void TFrmCompanyMgrView::btnSearchClick(TObject*) { RefreshKjywrInfos(); }

void TFrmCompanyMgrView::btnAddClick(TObject*) {
  const TLogScope scope(QStringLiteral("TFrmCompanyMgrView.btnAddClick"));
  Guarded(scope, nullptr, [&] {
    const IntfPtr<ISysConfig> config = GetSysConfig();
    if (config->GetCompanyLimitOn()) {
      IntfPtr<IKjywrInfos> valid;
      DKDJCompanyManager()->GetValidCompanies(valid);
      const int count = valid ? valid->GetCount() : 0;
      // All valid companies count here, whatever the filter shows. With a maximum of 50, the
      // dialog opens at 49 companies and is refused at 50.
      if (count >= config->GetMaxCompanyCount()) {
        GetUIService()->ShowInfo(
            QStringLiteral("为保证系统正常运行，最多可添加%1户企业").arg(config->GetMaxCompanyCount()), QString());
        return;
      }
    }
    if (!DoAddCompany()) return;
    RefreshKjywrInfos();
    UpdateKjywrInfoTip();
  });
}

bool TFrmCompanyMgrView::DoAddCompany() {
  const TLogScope scope(QStringLiteral("TFrmCompanyMgrView.DoAddCompany"));
  // Only mrOk means a company was added; with any other result btnAddClick leaves the list as it
  // is.
  return Guarded(scope, nullptr, false, [&] { return ShowNewCompanyDialog(InstalledRegisteVariant()) == mrOk; });
}

void TFrmCompanyMgrView::btnDeleteClick(TObject*) {
  const TLogScope scope(QStringLiteral("TFrmCompanyMgrView.btnDeleteClick"));
  Guarded(scope, nullptr, [&] {
    // The list holds references of its own, which is needed because DeleteCompanies refreshes the
    // grid and so frees the rows the companies came from.
    const QList<IntfPtr<IKjywrInfo>> companies = CollectCheckedCompanies();
    if (companies.isEmpty()) {
      GetUIService()->ShowInfo(QStringLiteral("请选择需要删除的企业。"), QString());
      return;
    }
    if (!GetUIService()->Confirm(QStringLiteral("确认删除所选企业吗？"), QString())) return;
    DeleteCompanies(companies);
    MarkOperatorChanged();
    UpdateKjywrInfoTip();
  });
}

void TFrmCompanyMgrView::DeleteCompanies(const QList<IntfPtr<IKjywrInfo>>& companies) {
  const IntfPtr<IDKDJCompanyManager> manager = DKDJCompanyManager();
  const IntfPtr<IKjywrInfo> current = GlobalVars()->GetCurrentKjywr();
  // Emptied before the loop, so that the text shown at the end belongs to this deletion and not to
  // an earlier action.
  manager->GetLastError()->Clear();
  bool failed = false;
  for (const IntfPtr<IKjywrInfo>& company : companies) {
    // Compared by identifier, since the row and the global variables may hold different objects
    // for one company. The current company is skipped with a message and the remaining ones are
    // still handled.
    if (current && company->GetKJYWRID() == current->GetKJYWRID()) {
      GetUIService()->ShowInfo(QStringLiteral("不能删除当前登录的企业。"), QString());
      continue;
    }
    if (!manager->UnRegisteCompany(company.get())) failed = true;
  }
  RefreshKjywrInfos();
  // A company that could not be removed stays listed: the manager says why.
  if (failed) {
    const QString reason = manager->GetLastError()->GetText();
    GetUIService()->ShowInfo(reason.isEmpty() ? QStringLiteral("删除企业失败。") : reason, QString());
  }
}

void TFrmCompanyMgrView::MarkOperatorChanged() {
  const IntfPtr<ICZYManager> operators = CZYManager();
  operators->SetGXBZ(1);
  // Any result other than 0 is taken as a failure and the manager's own error text is shown.
  if (operators->SaveUserInfo() != 0) GetUIService()->ShowInfo(operators->GetLastError()->GetText(), QString());
}

// --- choosing

void TFrmCompanyMgrView::ChooseFocused() {
  IKjywrInfo* company = FocusedCompany();
  if (!company) return;
  TCustomForm* mainForm = UIApplication().MainForm();
  const bool mainEnabled = mainForm && mainForm->Enabled();
  if (mainEnabled) mainForm->SetEnabled(false);
  // Enables the main form again on every way out, including an exception. It acts only if the form
  // was enabled on entry, so one that was already disabled is left so.
  struct TEnableMain {
    TCustomForm* form;
    bool enable;
    ~TEnableMain() {
      if (enable) form->SetEnabled(true);
    }
  } enableMain{mainForm, mainEnabled};
  const IntfPtr<IKjywrInfo> current = GlobalVars()->GetCurrentKjywr();
  // A current company whose BZ value is "UnLocalInit", in any letter case, counts as not yet
  // switched to: picking it again is then answered as a choice, although the identifiers are
  // equal.
  const bool unLocal =
      current &&
      current->GetValue(QStringLiteral("BZ")).compare(QLatin1String("UnLocalInit"), Qt::CaseInsensitive) == 0;
  if (!current || company->GetKJYWRID() != current->GetKJYWRID() || unLocal) {
    // The home page reloads its notices for the company switched to.
    const WPARAM text = reinterpret_cast<WPARAM>(kSwitchTaxpayer);
    for (HWND window : {GetSubAppInfo()->GetMainHandle(), MainFrameWindow()})
      if (window) PostMessage(window, WM_HOME_COMPANYSWITCHED, text, 0);
    FChosen = company;
  } else {
    LogMessage(QStringLiteral("TFrmCompanyMgrView.VSTMainClick 当前企业【%1】已登录。").arg(current->GetNSRSBH()));
  }
  // Reached for the current company too. FChosen is then still empty, so the dialog closes with
  // mrOk while Select answers none.
  SetModalResult(mrOk);
}
