#pragma once

// The kit's text box for Unicode text. The box's text is wide everywhere
// here, so it differs from TKelEdit only in its password character: one
// outside the first 256 code points is shown as "*".

#include "KelEdit.h"

class TKelUnicodeEdit : public TKelEdit {
 public:
  using TKelEdit::TKelEdit;
  void SetPasswordChar(QChar c) override;
};
