// The declaration view's buttons and actions: the buttons of the record's
// state, sending with the checks that come first, the table of the other
// four actions (feedback, start and revoke a correction, void), and how
// their results reach the memo. The grid stays out of this unit.

#include "f_YKYJReportDeclare.h"

#include "CONTROLS/vxControls/KelSpeedButton.h"
#include "CONTROLS/vxControls/f_DKDJPublics.h"
#include "CONTROLS/vxControls/f_FrmSHCAPrivateKeyInput.h"
#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/FileHelpers.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostServiceIntfs.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TaxNsrManagerIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Common/Framework/YKYJCalcManagerIntf.h"
#include "Common/Framework/YKYJDeclareStates.h"

#include "Platform/TextCodec.h"
#include "Platform/UI/Memo.h"
#include "Platform/UI/Timer.h"

#include <QFileInfo>

namespace Wendle {

namespace {

using TDeclareCall = int32_t (IKel_DeclareManager::*)(IKel_DeclareInfo*, IProgressView*);

// The actions other than sending: the call, the caption of a failure, and
// what a success writes to the memo (which is emptied first): the error
// information under a caption, or a fixed line.
struct TActionRow {
  const char* Name;
  TDeclareCall Call;
  const char16_t* FailureCaption;
  const char16_t* ResultCaption;  // empty: the fixed line
  const char16_t* SuccessLine;
  bool AppendFeedback;
  bool NeedsCertificate;
};

// clang-format off
const TActionRow kActions[] = {
    {"FeedBack", &IKel_DeclareManager::FeedBack, u"获取反馈失败", u"反馈结果", u"", false, false},
    {"StartAmend", &IKel_DeclareManager::StartAmend, u"更正失败", u"", u"更正操作执行成功。", false, false},
    {"RevokeAmend", &IKel_DeclareManager::RevokeAmend, u"撤销更正失败", u"", u"撤销更正操作执行成功。", false, false},
    {"InvalidDeclare", &IKel_DeclareManager::InvalidDeclare, u"作废失败", u"作废结果", u"", true, true},
};
// clang-format on

void Info(const QString& text) { GetUIService()->ShowInfo(text, QString()); }

// The certificate manager's check of the session; false after the user was told why.
bool VerifyCertificate(IProgressView* progress) {
  QString message;
  if (GetCAManager()->Verify(progress, message)) return true;
  Info(message);
  return false;
}

}  // namespace

// --- the buttons

void Tfrm_YKYJReportDeclare::BuildButtons() {
  btnOne = new TKelSpeedButton(this);
  btnOne->SetName(QStringLiteral("btnOne"));
  btnOne->SetParent(pnlHead);
  btnOne->SetCaption(QStringLiteral("撤销申报"));
  btnOne->SetCursor(crHandPoint);
  btnOne->OnClick = [this](TObject* sender) { btnOneClick(sender); };
  btnTwo = new TKelSpeedButton(this);
  btnTwo->SetName(QStringLiteral("btnTwo"));
  btnTwo->SetParent(pnlHead);
  btnTwo->SetButtonKind(mbkOK);
  btnTwo->SetCaption(QStringLiteral("发送申报"));
  btnTwo->SetCursor(crHandPoint);
  btnTwo->OnClick = [this](TObject* sender) { btnTwoClick(sender); };
}

void Tfrm_YKYJReportDeclare::PlaceButtons(int right) {
  btnTwo->SetBounds(right - 100, 50, 100, 32);
  btnOne->SetBounds(right - 212, 50, 100, 32);
}

void Tfrm_YKYJReportDeclare::ShowButtons() {
  btnOne->SetVisible(false);
  btnTwo->SetVisible(false);
  const TYKYJDeclareState& state = YKYJDeclareStateOf(*FInfo);
  for (const auto& [button, action] : {std::pair{btnOne, state.One}, std::pair{btnTwo, state.Two}}) {
    button->SetExtraTag(YKYJDeclareActionName(action));
    if (action == daNull) continue;
    button->SetCaption(YKYJDeclareActionCaption(action));
    button->SetVisible(true);
  }
}

void Tfrm_YKYJReportDeclare::tmrFKTimer(TObject*) {
  tmrFK->SetEnabled(false);
  if (FBusy) return;
  if (btnTwo->Visible() && btnTwo->ExtraTag() == QLatin1String("FeedBack")) DoAction(QStringLiteral("FeedBack"));
}

void Tfrm_YKYJReportDeclare::btnOneClick(TObject*) { ButtonClick(btnOne); }
void Tfrm_YKYJReportDeclare::btnTwoClick(TObject*) { ButtonClick(btnTwo); }

void Tfrm_YKYJReportDeclare::ButtonClick(TKelSpeedButton* button) {
  // A click while an action runs (its progress lets messages through) starts nothing.
  if (FBusy) return;
  FFirstShow = false;
  DoAction(button->ExtraTag());
}

// --- the actions

void Tfrm_YKYJReportDeclare::DoAction(const QString& action) {
  const TLogScope scope(QStringLiteral("Tfrm_YKYJReportDeclare.DoAction"));
  // The automatic feedback is not fetched after a button was pressed.
  tmrFK->SetEnabled(false);
  if (FBusy) return;
  FBusy = true;
  bool refresh = false;
  Guarded(scope, nullptr, [&] {
    const IntfPtr<IKel_YKYJ_CategoryManager> categories = Kel_YKYJ_CategoryManager();
    const IntfPtr<IKel_DeclareManager> manager = categories ? categories->GetDeclareManager() : nullptr;
    if (!manager) return;
    const IntfPtr<IProgressView> progress = GetUIService()->NewProgressView();
    if (action == QLatin1String("Declare")) {
      refresh = DoDeclare(*manager, progress.get());
      return;
    }
    const TActionRow* row = nullptr;
    for (const TActionRow& candidate : kActions)
      if (action == QLatin1String(candidate.Name)) row = &candidate;
    if (!row) return;
    if (row->NeedsCertificate && !ConfirmInvalidDeclare(*manager, progress.get())) return;
    refresh = true;
    if ((manager.get()->*row->Call)(FInfo.get(), progress.get()) != 0) {
      ShowResultInfo(QString::fromUtf16(row->FailureCaption), manager->GetErrorInfo().get(), QStringLiteral("关闭"));
      return;
    }
    if (*row->ResultCaption) {
      ShowResult(QString::fromUtf16(row->ResultCaption), manager->GetErrorInfo().get(), row->AppendFeedback, true);
    } else {
      mmoInfo->Clear();
      AddLine(QString::fromUtf16(row->SuccessLine));
    }
  });
  FBusy = false;
  if (refresh) Refresh();
}

bool Tfrm_YKYJReportDeclare::DoDeclare(IKel_DeclareManager& manager, IProgressView* progress) {
  // Every refusal ends the action without a refresh (false); a send is
  // followed by one, whatever it answered.
  const IntfPtr<IKel_DeclareInfo> info = manager.GetDeclareInfo();
  if (!info || info->GetSBRS() < 1) {
    Info(QStringLiteral("还未填写报表，请填写后再申报。"));
    return false;
  }
  if (!DoCaVerify()) return false;
  const IntfPtr<ITaxNsrManager> persons = TaxNsrManager();
  if (persons->HasUnsentPersons()) {
    ShowResultInfo(QStringLiteral("结果"), persons->GetErrorInfo().get(), QStringLiteral("保存提示;暂不报送;关闭"));
    return false;
  }
  if (!VerifyCertificate(progress)) return false;
  if (!FFlags[dfReport] || !FFlags[dfRelief] || !FFlags[dfHealth] || !FFlags[dfPension]) {
    Info(QStringLiteral("请先检查申报数据。"));
    return false;
  }
  IntfPtr<IKel_YKYJ_TaxItems> uncalculated;
  if (Kel_YKYJ_CalcManager()->GetUncalculatedItems(uncalculated) != 0 ||
      (uncalculated && uncalculated->GetCount() > 0)) {
    Info(QStringLiteral("存在人员的税款未进行计算，不能申报，请重新进入[税款计算]进行计算。"));
    return false;
  }
  if (manager.Declare(info.get(), progress) != 0) {
    ShowResultInfo(QStringLiteral("申报失败"), manager.GetErrorInfo().get(), QStringLiteral("关闭"));
    return true;
  }
  ShowResult(QStringLiteral("申报结果"), manager.GetErrorInfo().get(), false, true);
  return true;
}

bool Tfrm_YKYJReportDeclare::ConfirmInvalidDeclare(IKel_DeclareManager& manager, IProgressView* progress) {
  // Voiding cannot be undone: the user confirms it first.
  const QString month = GetBaseFuncs()->FormatDate(manager.GetSDYF(), QStringLiteral("yyyy年MM月"));
  if (!GetUIService()->Confirm(QStringLiteral("确定要作废[%1]的申报表吗？").arg(month), QString())) return false;
  return DoCaVerify() && VerifyCertificate(progress);
}

// --- the memo

void Tfrm_YKYJReportDeclare::AddLine(const QString& text) {
  if (!text.isEmpty()) mmoInfo->Lines()->Add(text);
}

void Tfrm_YKYJReportDeclare::ShowResult(const QString& caption, IErrorInfo* errorInfo, bool appendFeedback,
                                        bool clear) {
  if (clear) mmoInfo->Clear();
  const QString text = errorInfo ? errorInfo->GetText() : QString();
  if (text.isEmpty()) {
    AddLine(caption + QStringLiteral("数据不正确，请确认。"));
    return;
  }
  if (errorInfo->GetCode() != kReportFileErrorCode) {
    AddLine(text);
    return;
  }
  if (!QFileInfo::exists(text)) {
    AddLine(caption + QStringLiteral("数据不正确，不能申报。"));
    return;
  }
  QByteArray bytes;
  ReadFileToString(text, bytes);
  mmoInfo->Lines()->SetText(DecodeResultText(bytes));
  if (appendFeedback && FInfo) AddLine(FInfo->GetSBFKXX());
}

}  // namespace Wendle
