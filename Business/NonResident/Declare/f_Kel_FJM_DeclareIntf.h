#pragma once

// The declaration record and the declaration manager of the non-resident
// withholding report.

#include <cstdint>

#include "Common/Framework/f_Kel_DeclareInfoIntf.h"
#include "Platform/DateTime.h"

class IFJMDeclareInfo : public virtual IKel_DeclareInfo {
 public:
  BREVIK_INTERFACE(IKel_DeclareInfo, "{DAA4EDE4-EE0C-4AFA-8ADC-1A88CD7F04C0}")
  // When the record was created; for a correction, when the correction was started.
  virtual TDateTime GetSCSJ() = 0;
  // When the void was requested.
  virtual TDateTime GetZFSJ() = 0;
  // A number of the record's own that nothing reads.
  virtual int32_t GetReserved() = 0;
  virtual void SetSCSJ(TDateTime value) = 0;
  virtual void SetZFSJ(TDateTime value) = 0;
  virtual void SetReserved(int32_t value) = 0;
};

// The non-resident report's declaration manager: the operations of every
// category's declaration manager, in the same order, under its own identity.
class IFJMDeclareManager : public virtual IKel_DeclareManager {
 public:
  BREVIK_INTERFACE(IKel_DeclareManager, "{B0834E2E-2EBC-49FE-82D8-CDD78DB55ED2}")
};
