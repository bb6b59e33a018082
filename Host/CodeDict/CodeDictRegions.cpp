/*
 * Names an unlisted six-character code by its first two: "110105" falls back to "110000".
 */
#include "RegionCodeDict.h"

QString TRegionCodeDict::GetCaption(const QString& code) {
  const QString caption = TCodeDict::GetCaption(code);
  if (!caption.isEmpty() || code.size() != 6) return caption;
  return TCodeDict::GetCaption(code.left(2) + QStringLiteral("0000"));
}
