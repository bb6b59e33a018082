// Region codes as the region dictionary keys them: the six digits of the
// national table of administrative divisions (GB/T 2260), "310000".

#include "BaseFuncs.h"

namespace {

constexpr int kNationalLength = 6;

bool AllDigits(const QString& text) {
  if (text.isEmpty()) return false;
  for (const QChar c : text)
    if (c < u'0' || c > u'9') return false;
  return true;
}

}  // namespace

void TBaseFuncs::NormaliseRegionCode(QString& code, int32_t length, QString& normalised, int32_t kind) {
  const QString digits = code.trimmed();
  if (!AllDigits(digits) || length <= 0) {
    code.clear();
    normalised.clear();
    return;
  }
  code = digits.left(length).leftJustified(length, u'0');
  normalised = kind == 1 ? code.left(kNationalLength).leftJustified(kNationalLength, u'0') : code;
}
