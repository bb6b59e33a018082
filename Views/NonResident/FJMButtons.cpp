/*
 * Builds the kit's speed buttons and switches their down state while callers handle them as plain
 * TControl. The overload with bounds goes through the other one with an empty click handler and
 * then replaces the bounds.
 */
#include "FJMButtons.h"

#include "CONTROLS/vxControls/KelSpeedButton.h"

TControl* MakeKelButton(TComponent* owner, TWinControl* parent, const char* name, const QString& caption, int width,
                        TNotifyEvent onClick) {
  auto* button = new TKelSpeedButton(owner);
  button->SetName(QString::fromLatin1(name));
  button->SetParent(parent);
  button->SetCaption(caption);
  button->SetBounds(0, 0, width, 30);
  button->OnClick = std::move(onClick);
  return button;
}

TControl* MakeKelButton(TComponent* owner, TWinControl* parent, const char* name, const QString& caption, int left,
                        int top, int width, int height) {
  TControl* button = MakeKelButton(owner, parent, name, caption, width, {});
  button->SetBounds(left, top, width, height);
  return button;
}

void SetKelButtonDown(TControl* button, bool down) {
  // Null or a control of another type fails the cast and is left alone.
  if (auto* speed = dynamic_cast<TKelSpeedButton*>(button)) speed->SetDown(down);
}
