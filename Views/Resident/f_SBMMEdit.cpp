// The declaration password dialog: a masked edit and its two buttons.

#include "f_SBMMEdit.h"

#include "CONTROLS/vxControls/KelEdit.h"
#include "CONTROLS/vxControls/KelSpeedButton.h"
#include "Common/Framework/TraceHelpers.h"

#include "Platform/UI/GraphicsObjects.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/UIApplication.h"

#include <QCryptographicHash>

namespace Wendle {

namespace {

// Asks for a password in a modal dialog and can turn the text into a digest. ShowSBMMEdit creates
// the dialog, waits for one of the two buttons to set the modal result, and reads the edit only
// after OK. The dialog must therefore still exist when ShowModal returns, and is freed after the
// text has been read.
constexpr int kMaxPasswordLength = 20;
// The mask shows a bullet for every character typed.
constexpr char16_t kMaskChar = u'●';

template <class T>
T* Place(TComponent* owner, TWinControl* parent, const char* name, int left, int top, int width, int height) {
  // The owner controls the component's lifetime and the parent where it appears: the buttons
  // belong to the form but sit on pnl_Bottom, so their left and top count from that panel.
  auto* c = new T(owner);
  c->SetName(QLatin1String(name));
  c->SetParent(parent);
  c->SetBounds(left, top, width, height);
  return c;
}

// Overwrites the text's characters before it goes.
void Wipe(QString& text) {
  text.fill(QLatin1Char(' '));
  text.clear();
}

}  // namespace

TFrm_SBMMEdit::TFrm_SBMMEdit(TComponent* owner) : Tfrm_CustomedDlg(owner) {
  SetName(QStringLiteral("Frm_SBMMEdit"));
  const QString title = QStringLiteral("请输入申报密码");
  SetCaption(title);
  lblSysTitle->SetCaption(title);
  lblSysTitle->SetWidth(300);
  SetClientWidth(425);
  SetClientHeight(196);

  lblSbmm = new TLabel(this);
  lblSbmm->SetName(QStringLiteral("lblSbmm"));
  lblSbmm->SetParent(this);
  SetHouseFont(lblSbmm->Font(), -14, 0x333333);
  lblSbmm->SetTransparent(true);
  lblSbmm->SetLeft(40);
  lblSbmm->SetTop(82);
  lblSbmm->SetCaption(QStringLiteral("请输入申报密码："));

  edtSbmm = Place<TKelEdit>(this, this, "edtSbmm", 168, 76, 210, 30);
  edtSbmm->SetMaxLength(kMaxPasswordLength);
  edtSbmm->SetPasswordChar(QChar(kMaskChar));

  btnOk = Place<TKelSpeedButton>(this, pnl_Bottom, "btnOk", 224, 12, 88, 30);
  btnOk->SetCaption(QStringLiteral("确认"));
  btnOk->OnClick = [this](TObject* sender) { btnOkClick(sender); };
  btnCancel = Place<TKelSpeedButton>(this, pnl_Bottom, "btnCancel", 324, 12, 88, 30);
  btnCancel->SetCaption(QStringLiteral("取消"));
  btnCancel->OnClick = [this](TObject* sender) { btnCancelClick(sender); };
  // Closing only hides the form, because ShowSBMMEdit still reads edtSbmm after ShowModal has
  // returned.
  OnClose = [](TObject*, TCloseAction& action) { action = caHide; };
}

void TFrm_SBMMEdit::BeforeDestruction() {
  // The typed password does not outlive the dialog.
  edtSbmm->SetText(QString());
  Tfrm_CustomedDlg::BeforeDestruction();
}

void TFrm_SBMMEdit::btnOkClick(TObject*) { SetModalResult(mrOk); }
void TFrm_SBMMEdit::btnCancelClick(TObject*) { SetModalResult(mrCancel); }

int ShowSBMMEdit(QString& password) {
  const TLogScope scope(QStringLiteral("ShowSBMMEdit"));
  // The mrCancel argument is the result for a run that fails, so callers see a failure as a
  // cancelled dialog.
  return Guarded(scope, nullptr, int{mrCancel}, [&] {
    auto* dialog = CreateForm<TFrm_SBMMEdit>(UIApplication().Owner());
    const int result = dialog->ShowModal();
    if (result == mrOk) {
      QString typed = dialog->edtSbmm->GetText();
      // Trimming can leave an empty string, which is still returned with mrOk; a caller that needs
      // a password has to test for that itself.
      password = typed.trimmed();
      Wipe(typed);
    }
    FreeObject(dialog);
    return result;
  });
}

QString DeclarePasswordDigest(const QString& password) {
  QByteArray bytes = password.toUtf8();
  // The hash covers the UTF-8 bytes exactly as given, without trimming, so " ab" and "ab" give
  // different digests. An empty password also gives a full 32-character digest, so emptiness must
  // be tested before this call.
  const QString digest = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
  bytes.fill('\0');
  return digest;
}

}  // namespace Wendle
