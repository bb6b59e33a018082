// The declaration centre's sending step: the buttons of the actions the
// month's record allows, and the actions (send, feedback, void, start and
// revoke a correction) with the checks and questions that come first.

#include "f_FrmFJMMgr.h"

#include "f_FJMPublic.h"

#include "CONTROLS/vxControls/KelSpeedButton.h"
#include "CONTROLS/vxControls/f_FrmSHCAPrivateKeyInput.h"
#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/FileHelpers.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostServiceIntfs.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TaxNsrManagerIntf.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Platform/TextCodec.h"
#include "Platform/UI/Memo.h"
#include "Platform/UI/Panel.h"

#include <QFile>

namespace {

// Both widths are used for placing the buttons from the panel's right edge, in
// CreateOperationButtons.
constexpr int kButtonWidth = 88;
constexpr int kButtonGap = 12;
// The order here is the order on screen from left to right. A code serves as the TDeclareAction
// value, the button's tag and the case in OperationClick, so a new action needs an entry here, a
// caption and a case.
const int kOperationCodes[] = {0, 1, 2, 4, 5};

}  // namespace

// --- the buttons

QString TFrmFJMMgr::GetOperationCaption(int code) {
  // A code without a caption gives an empty text.
  switch (code) {
    case 0:
      return QStringLiteral("发送申报");
    case 1:
      return QStringLiteral("获取反馈");
    case 2:
      return QStringLiteral("作废申报");
    case 4:
      return QStringLiteral("更正申报");
    case 5:
      return QStringLiteral("撤销更正");
    default:
      return {};
  }
}

// Builds the buttons anew from the record's allowed actions. The old ones are destroyed first, so
// without a record the panel stays empty.
void TFrmFJMMgr::CreateOperationButtons() {
  for (TKelSpeedButton* button : OperationButtons) FreeObject(button);
  OperationButtons.clear();
  const IntfPtr<IKel_DeclareInfo> info = DeclareInfo();
  if (!info) return;
  const TDeclareActions actions = info->GetOperations();
  for (const int code : kOperationCodes) {
    if (!actions.Contains(static_cast<TDeclareAction>(code))) continue;
    auto* button = new TKelSpeedButton(pnlOperaterRight);
    button->SetParent(pnlOperaterRight);
    button->SetName(QStringLiteral("btnOperation%1").arg(code));
    button->SetCaption(GetOperationCaption(code));
    // The left edge is 0 for now, as it depends on how many buttons there will be. The top centres
    // the button: a panel 60 high gives (60 - 32) / 2 = 14.
    button->SetBounds(0, (pnlOperaterRight->Height() - 32) / 2, kButtonWidth, 32);
    button->SetTag(code);
    button->SetCursor(crHandPoint);
    button->OnClick = [this](TObject* sender) { OperationClick(sender); };
    OperationButtons.push_back(button);
  }
  const int count = static_cast<int>(OperationButtons.size());
  // The buttons are set from the right, each with its width and one gap. On a panel 500 wide with
  // two buttons, the last stands at 500 - 88 - 12 = 400 and the first at 500 - 176 - 24 = 300.
  for (int i = count - 1; i >= 0; --i) {
    const int fromRight = count - i;
    OperationButtons[i]->SetLeft(pnlOperaterRight->Width() - fromRight * kButtonWidth - fromRight * kButtonGap);
  }
}

// Finds the button by its tag. An action the record does not allow has no button, and the call
// then does nothing.
void TFrmFJMMgr::SetOperationEnabled(int code, bool enabled) {
  for (TKelSpeedButton* button : OperationButtons) {
    if (button->Tag() != code) continue;
    button->SetEnabled(enabled);
    button->Invalidate();
  }
}

void TFrmFJMMgr::OperationClick(TObject* sender) {
  // The text of the previous action is removed first, so that whatever stands in the memo
  // afterwards belongs to this click.
  Messages.clear();
  mmoInfo->Clear();
  const auto* button = dynamic_cast<TControl*>(sender);
  Handled("OperationClick", [&] {
    // A sender that is no control gets -1, which no action uses, and so ends in the message for an
    // unknown code.
    switch (button ? static_cast<int>(button->Tag()) : -1) {
      case 0:
        DoDeclare();
        break;
      case 1:
        DoFeedBack();
        break;
      case 2:
        DoInvalidDeclare();
        break;
      case 4:
        DoStartAmend();
        break;
      case 5:
        DoRevokeAmend();
        break;
      default:
        GetUIService()->ShowInfo(QStringLiteral("异常申报操作标识。"), QString());
    }
  });
}

// --- the actions

bool TFrmFJMMgr::DoCaVerify() { return ::DoCaVerify(); }

// On failure the callers show message to the user and stop before anything is sent.
bool TFrmFJMMgr::VerifyCertificate(IProgressView* progress, QString& message) {
  return GetCAManager()->Verify(progress, message);
}

// The checks come in order of cost: the local record, the manager's own rules, the certificate
// prompt, unsent persons, and the certificate check just before sending. Each failure ends the
// step with its own message.
void TFrmFJMMgr::DoDeclare() {
  const IntfPtr<IFJMDeclareManager> manager = DeclareManager();
  if (!manager) return;
  const IntfPtr<IUIService> ui = GetUIService();
  if (DeclareInfo()->GetSBRS() <= 0) {
    ui->ShowInfo(QStringLiteral("还未填写报表，请填写后再申报。"), QString());
    return;
  }
  if (!manager->CanDeclare()) {
    ShowErrorResult(QStringLiteral("发送申报"), manager->GetErrorInfo().get(), QStringLiteral("关闭"));
    return;
  }
  if (!DoCaVerify()) return;
  const IntfPtr<ITaxNsrManager> persons = TaxNsrManager();
  // Persons must have been sent before the declaration that refers to them. Whatever button closes
  // the dialog, the declaration is not sent in this run.
  if (persons->HasUnsentPersons()) {
    const QString file = persons->GetErrorInfo()->GetText();
    ui->NewMessageDialog()->Execute(file, QStringLiteral("保存提示;暂不报送;关闭"), QStringLiteral("结果"));
    // The text was a file path. The file is removed after the dialog has closed, and just when it
    // is recognised as one of the host's result files, so that no other file is deleted.
    if (IsHostResultFile(file)) QFile::remove(file);
    return;
  }
  const IntfPtr<IProgressView> progress = ui->NewProgressView();
  QString message;
  if (!VerifyCertificate(progress.get(), message)) {
    ui->ShowInfo(message, QString());
    return;
  }
  if (manager->Declare(DeclareInfo().get(), progress.get()) != 0) {
    ShowResultText(manager->GetErrorInfo().get());
    return;
  }
  ui->ShowInfo(QStringLiteral("已成功发送申报，请稍候获取反馈结果。"), QString());
  // The refresh is posted, not called, so it runs after this click has ended. Rebuilding the
  // buttons at once would destroy the one whose handler is still running.
  PostToWindow(Handle(), CONST_UI_MSG_FJMRefreshDeclare, 0, 0);
}

// A failure opens the result dialog, while a success puts the returned text into the memo.
void TFrmFJMMgr::DoFeedBack() {
  const IntfPtr<IFJMDeclareManager> manager = DeclareManager();
  if (!manager) return;
  if (manager->FeedBack(DeclareInfo().get(), GetUIService()->NewProgressView().get()) != 0) {
    ShowErrorResult(QStringLiteral("反馈结果"), manager->GetErrorInfo().get(), QStringLiteral("关闭"));
    return;
  }
  ShowResultText(manager->GetErrorInfo().get());
  PostToWindow(Handle(), CONST_UI_MSG_FJMRefreshDeclare, 0, 0);
}

void TFrmFJMMgr::DoInvalidDeclare() {
  const IntfPtr<IFJMDeclareManager> manager = DeclareManager();
  if (!manager) return;
  const IntfPtr<IUIService> ui = GetUIService();
  // Voiding cannot be undone: the user confirms it first.
  const QString month = GetBaseFuncs()->FormatDate(manager->GetSDYF(), QStringLiteral("yyyy年MM月"));
  if (!ui->Confirm(QStringLiteral("确定要作废[%1]的申报表吗？").arg(month), QString())) return;
  // The prompt follows the question, so a user who declines is not asked for the certificate.
  if (!DoCaVerify()) return;
  const IntfPtr<IProgressView> progress = ui->NewProgressView();
  QString message;
  if (!VerifyCertificate(progress.get(), message)) {
    ui->ShowInfo(message, QString());
    return;
  }
  if (manager->InvalidDeclare(DeclareInfo().get(), progress.get()) != 0) {
    ShowResultText(manager->GetErrorInfo().get());
    return;
  }
  PostToWindow(Handle(), CONST_UI_MSG_FJMRefreshDeclare, 0, 0);
}

// Unlike sending and voiding, starting a correction asks for no certificate here.
void TFrmFJMMgr::DoStartAmend() {
  const IntfPtr<IFJMDeclareManager> manager = DeclareManager();
  if (!manager) return;
  if (manager->StartAmend(DeclareInfo().get(), GetUIService()->NewProgressView().get()) != 0) {
    ShowResultText(manager->GetErrorInfo().get());
    return;
  }
  GetUIService()->ShowInfo(QStringLiteral("已启动更正申报，您可在报表填写中修改申报数据后重新申报。"), QString());
  PostToWindow(Handle(), CONST_UI_MSG_FJMRefreshDeclare, 0, 0);
}

// Also runs without a certificate or a question. The manager's text is shown in a dialog after
// success and in the memo after a failure.
void TFrmFJMMgr::DoRevokeAmend() {
  const IntfPtr<IFJMDeclareManager> manager = DeclareManager();
  if (!manager) return;
  if (manager->RevokeAmend(DeclareInfo().get(), GetUIService()->NewProgressView().get()) != 0) {
    ShowResultText(manager->GetErrorInfo().get());
    return;
  }
  ShowErrorResult(QStringLiteral("撤销更正"), manager->GetErrorInfo().get(), QStringLiteral("关闭"));
  PostToWindow(Handle(), CONST_UI_MSG_FJMRefreshDeclare, 0, 0);
}

// Puts the manager's outcome into the memo; without an error object the memo is emptied.
void TFrmFJMMgr::ShowResultText(IErrorInfo* errorInfo) {
  if (!errorInfo) {
    mmoInfo->Clear();
    return;
  }
  // With this code the text is the path of a report file, not a message, so the file's decoded
  // content is shown instead.
  if (errorInfo->GetCode() == kReportFileErrorCode) {
    const QString file = errorInfo->GetText();
    QByteArray bytes;
    ReadFileToString(file, bytes);
    mmoInfo->Lines()->SetText(DecodeResultText(bytes));
    // The file must be read before this line. As in DoDeclare, a path that is not a host result
    // file is left on disk.
    if (IsHostResultFile(file)) QFile::remove(file);
    return;
  }
  // Plain messages (codes 1 and -1) and the tax office's own result codes
  // alike: the manager's text, empty when it has none.
  mmoInfo->Lines()->SetText(errorInfo->GetText());
}
