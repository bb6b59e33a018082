#pragma once

// The region dictionary: the regions of installations by their six-digit
// code (XZQH.txt).

#include "CodeDict.h"

class TRegionCodeDict final : public TCodeDict {
 public:
  using TCodeDict::TCodeDict;
  // The region of the code, else its province ("310115" is "上海市").
  QString GetCaption(const QString& code) override;
};
