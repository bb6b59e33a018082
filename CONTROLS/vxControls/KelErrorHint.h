#pragma once

// The error text of an input control (CustomedHintText with its type) and
// the balloon that shows it: what the kit's edits, combo boxes and search
// controls share. A changed text or type makes the balloon stale, and the
// next show replaces it.

#include "KelControlMsgHint.h"

enum class THintType { htNull, htErr };
using enum THintType;

class TKelErrorHint {
 public:
  THintType Type() const { return FType; }
  const QString& Text() const { return FText; }
  // Stores the text unless it equals the old one without regard to case;
  // true when the control's look changes (between no text and a text).
  bool SetText(const QString& text);
  // true when the type changed.
  bool SetType(THintType type);
  // There is a text to show.
  bool Active() const { return FType != htNull && !FText.isEmpty(); }
  // The control shows the error state.
  bool InError() const { return FType == htErr && !FText.isEmpty(); }

  // The balloon to show the text with: a stale one is replaced, a missing one is made (owned by owner).
  TControlMsgHint* Balloon(TComponent* owner);
  TControlMsgHint* Current() const { return FBalloon; }
  // Frees the balloon; false when there was none.
  bool Release();
  // The owner destroys the balloon with its components.
  void Forget() { FBalloon = nullptr; }

 private:
  THintType FType = htErr;
  QString FText;
  TControlMsgHint* FBalloon = nullptr;
  bool FStale = false;
};
