#pragma once

// What the report categories hand out of the non-resident declaration
// manager: the current income month and whether it stands declared.

#include "Platform/IntfPtr.h"

#include <QString>

class IFJMDeclareState : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{5B0E4D2A-7C1F-4E86-9A3B-2D6F8E1C4A70}")
  // The current income month "yyyyMM".
  virtual QString GetSDYF() = 0;
  // True when the month's current record has been declared.
  virtual bool IsDeclared() = 0;
  // Drops what was read, so the next question reads afresh.
  virtual void ReSet() = 0;
};
