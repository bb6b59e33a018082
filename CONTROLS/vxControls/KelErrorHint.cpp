/*
 * Holds a control's error text and type and makes the balloon lazily: changes only mark it stale,
 * and the next Balloon call frees and rebuilds it.
 */
#include "KelErrorHint.h"

#include <utility>

bool TKelErrorHint::SetText(const QString& text) {
  if (text.compare(FText, Qt::CaseInsensitive) == 0) return false;
  const bool wasEmpty = FText.isEmpty();
  FText = text;
  FStale = true;
  return wasEmpty != text.isEmpty();
}

bool TKelErrorHint::SetType(THintType type) {
  if (type == FType) return false;
  FType = type;
  FStale = true;
  return true;
}

TControlMsgHint* TKelErrorHint::Balloon(TComponent* owner) {
  if (FBalloon && FStale) Release();
  FStale = false;
  if (!FBalloon) FBalloon = new TControlMsgHint(owner);
  return FBalloon;
}

bool TKelErrorHint::Release() {
  if (!FBalloon) return false;
  // The field is emptied before the balloon is freed.
  FreeObject(std::exchange(FBalloon, nullptr));
  return true;
}
