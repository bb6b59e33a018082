#pragma once

// The skinned package's date picker as the home page uses it: a flat box
// showing its date in its format ("yyyy年MM月"); a click is the owner's to
// answer (it opens a picker of its own), and a date taken from that picker
// is announced as the close-up.

#include "Platform/DateTime.h"
#include "Platform/UI/WinControl.h"

class PLATFORM_API TFennickDTPicker : public TCustomControl {
 public:
  explicit TFennickDTPicker(TComponent* owner);

  TDateTime Date() const { return FDate; }
  // Sets the date shown; no close-up.
  void SetDate(TDateTime date);
  const QString& Format() const { return FFormat; }
  void SetFormat(const QString& format);
  // The text shown: the date in the format.
  QString Text() const;
  // The picked date: set, then the close-up is announced.
  void PickDate(TDateTime date);

  TNotifyEvent OnCloseUp;

 protected:
  void Paint() override;

 private:
  TDateTime FDate;
  QString FFormat = QStringLiteral("yyyy-MM-dd");
};
