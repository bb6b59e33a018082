#pragma once

// Field help of the edit forms: TVXDKDJHintMgr walks a form's labels,
// derives for each the code of the property it names (from the label's name
// or from keywords of its caption), looks the explanation up in the host's
// help-text dictionary and makes it the label's hint; while a manager
// exists the application's hints are balloons (f_VXDKDJHint).

#include "Platform/UI/Control.h"

#include <memory>

// The initials of a code for the help-text dictionary: an ASCII digit,
// letter or "|" as it is, a first-level Chinese character as the capital
// letter of its pinyin range, any other double-byte character whole, and
// every other character dropped.
QString HelpTextInitials(QStringView code);

// The code a label names: the upper-cased name without its first four
// characters when it holds the prefix ("lbl_SRE" gives SRE), else the code of
// the first keyword the caption holds, else the caption itself.
QString PropertyCode(const QString& name, const QString& caption, const QString& prefix);

class TVXDKDJHintMgr : public TObject {
 public:
  // The control being registered.
  class THintInfo : public TObject {
   public:
    QString Name;
    // After registration: the property code.
    QString Caption;
    TControl* Control = nullptr;
  };

  // Unless keepDefault, the application's hints become balloons while the manager exists.
  explicit TVXDKDJHintMgr(bool keepDefault = false);
  ~TVXDKDJHintMgr() override;

  // Registers every label the owner holds, in component order, but those with Tag 1 unless all is set.
  void RegisterLabels(const QString& category, TComponent* owner, bool all = false);
  // Registers one label, speed button or image; other controls are ignored. A failure is logged.
  void ExchangeControl(TControl* control);

  const THintInfo& Info() const { return *FInfo; }

 private:
  void RegisterControl();

  bool FKeepDefault;
  std::unique_ptr<THintInfo> FInfo;
  QString FCategory;
  QString FPrefix;
};
