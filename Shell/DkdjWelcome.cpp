/*
 * Shows a borderless welcome window that closes itself with mrOk. Each showing resets the tick
 * count and starts tmStart, which after half a second hands over to tmShow; that one counts ticks
 * until the limit ends the modal loop.
 */
#include "DkdjWelcome.h"

#include "ShellComponents.h"
#include "f_Kel_AppEntry.h"

namespace {

// At 10 ms a tick this is about 1.8 seconds, or some 2.3 with the delay before it.
constexpr int kLastTick = 180;

}  // namespace

TfrmDkdjWelcome::TfrmDkdjWelcome(TComponent* owner) : TOwnerHeldForm(owner) {
  SetBorderStyle(bsNone);
  SetClientSize(799, 492);
  SetPosition(poScreenCenter);
  SetColor(RGB(255, 255, 255));
  Image1 = ShellComponent<TImage>(this, this, "Image1");
  Image1->SetAlign(alClient);
  Image1->SetStretch(true);
  // Our own picture: the welcome in the house colours until a platform brings its own.
  lblWelcome = ShellComponent<TLabel>(this, this, "lblWelcome");
  SetHouseFont(lblWelcome->Font(), -32, RGB(255, 132, 0));
  lblWelcome->SetTransparent(true);
  lblWelcome->SetAutoSize(false);
  lblWelcome->SetAlignment(TAlignment::taCenter);
  lblWelcome->SetCaption(QStringLiteral("欢迎使用，系统正在加载……"));
  lblWelcome->SetBounds(0, 220, 799, 48);
  pnlPosition = ShellComponent<TPanel>(this, this, "pnlPosition");
  pnlPosition->SetVisible(false);
  lblPosition = ShellComponent<TLabel>(this, pnlPosition, "lblPosition");
  lblPosition->SetCaption(QStringLiteral("已加载 0 "));
  tmShow = new TTimer(this);
  tmShow->SetEnabled(false);
  tmShow->SetInterval(10);
  tmShow->OnTimer = [this](TObject* s) { tmShowTimer(s); };
  tmStart = new TTimer(this);
  tmStart->SetEnabled(false);
  tmStart->SetInterval(500);
  tmStart->OnTimer = [this](TObject*) {
    // Switched off at once, so that the delay fires a single time for each showing.
    tmStart->SetEnabled(false);
    tmShow->SetEnabled(true);
  };
}

TfrmDkdjWelcome::~TfrmDkdjWelcome() { ForgetLoginView(this); }

int32_t TfrmDkdjWelcome::ShowModal() { return TForm::ShowModal(); }

void TfrmDkdjWelcome::DoShow() {
  TForm::DoShow();
  // Reset here rather than in the constructor, so a form shown again runs its full time.
  FTicks = 0;
  tmStart->SetEnabled(true);
}

void TfrmDkdjWelcome::tmShowTimer(TObject*) {
  ++FTicks;
  if (FTicks >= kLastTick) {
    tmShow->SetEnabled(false);
    SetModalResult(mrOk);
  }
  lblPosition->SetCaption(QStringLiteral("已加载 %1 %").arg(FTicks / 10));
}
