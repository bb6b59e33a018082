// The two small windows of the module library: the start-up splash with
// its status text, and the balloon tip closed after its display time.

#include "CaddowHost.h"

#include "Platform/UI/Form.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Timer.h"

namespace {

// A null window pointer means the window does not exist. The labels and the timer are owned by
// their window and die with it, so their pointers must be cleared together with its own.
TForm* gSplash = nullptr;
TLabel* gSplashText = nullptr;
TForm* gBalloon = nullptr;
TLabel* gBalloonTitle = nullptr;
TLabel* gBalloonText = nullptr;
TTimer* gBalloonTimer = nullptr;

TForm* NewPopup(int width, int height, TColor color) {
  auto* form = CreateForm<TForm>(nullptr);
  form->SetBorderStyle(bsNone);
  form->SetFormStyle(fsStayOnTop);
  form->SetBounds(0, 0, width, height);
  form->SetColor(color);
  return form;
}

TLabel* NewLabel(TForm* form, int left, int top, int height, TFontStyles style) {
  auto* label = new TLabel(form);
  label->SetParent(form);
  SetHouseFont(label->Font(), height, 0x333333, style);
  label->SetTransparent(true);
  label->SetLeft(left);
  label->SetTop(top);
  return label;
}

}  // namespace

void SplashStatus(const QString& text) {
  // The first status text creates the splash; later ones only change the caption of the same
  // window.
  if (!gSplash) {
    gSplash = NewPopup(420, 120, 0xFBF5EF);
    gSplash->SetPosition(poScreenCenter);
    gSplashText = NewLabel(gSplash, 24, 48, -16, {});
  }
  gSplashText->SetCaption(text);
  gSplash->Show();
}

void CloseSplash() {
  if (!gSplash) return;
  // The pointer is cleared before the form is destroyed, so nothing reached during destruction can
  // find a half-dead splash through it.
  FreeObject(std::exchange(gSplash, nullptr));
  gSplashText = nullptr;
}

bool CaddowSplashText(QString& text) {
  text = gSplashText ? gSplashText->Caption() : QString();
  return gSplash != nullptr;
}

void DoPopupBalloon(const QString& text, const QString& title, int x, int y, const void*, int32_t, int32_t displayMs,
                    void*, uint8_t, uint8_t) {
  if (!gBalloon) {
    gBalloon = NewPopup(280, 72, 0xE1FFFF);
    gBalloonTitle = NewLabel(gBalloon, 12, 8, -14, fsBold);
    gBalloonText = NewLabel(gBalloon, 12, 8, -13, {});
    gBalloonTimer = new TTimer(gBalloon);
    gBalloonTimer->SetEnabled(false);
    gBalloonTimer->OnTimer = [](TObject*) { DoCloseBalloon(); };
  }
  gBalloonTitle->SetCaption(title);
  gBalloonTitle->SetVisible(!title.isEmpty());
  gBalloonText->SetCaption(text);
  // Without a title the text moves up into its place: top 8 gives a height of 44, against top 32
  // and 68 with a title. The width follows the text but stays at 280 or more, so a text 300 wide
  // gives 324.
  gBalloonText->SetTop(title.isEmpty() ? 8 : 32);
  gBalloon->SetBounds(x, y, std::max(280, gBalloonText->Width() + 24), gBalloonText->Top() + 36);
  gBalloon->Show();
  // Switching the timer off and on restarts the countdown, so a balloon shown over an earlier one
  // gets its full time. With a display time of 0 or less it stays until DoCloseBalloon is called.
  gBalloonTimer->SetEnabled(false);
  if (displayMs > 0) {
    gBalloonTimer->SetInterval(static_cast<unsigned>(displayMs));
    gBalloonTimer->SetEnabled(true);
  }
}

void DoCloseBalloon() {
  if (!gBalloon) return;
  // The timer that calls this belongs to the balloon: it goes once the timer's message is done.
  gBalloonTimer->SetEnabled(false);
  gBalloon->Hide();
  // Clearing the pointer at once lets the next DoPopupBalloon build a new balloon while the old
  // one still waits for its release.
  std::exchange(gBalloon, nullptr)->Release();
  gBalloonTitle = gBalloonText = nullptr;
  gBalloonTimer = nullptr;
}

bool CaddowBalloonText(QString& title, QString& text) {
  title = gBalloonTitle ? gBalloonTitle->Caption() : QString();
  text = gBalloonText ? gBalloonText->Caption() : QString();
  return gBalloon && gBalloon->Visible();
}
