#pragma once

// The declaration record of the non-resident withholding report.

#include <QString>
#include <cstdint>

#include "f_Kel_FJM_DeclareIntf.h"

// The report category of the non-resident withholding report.
inline constexpr const char16_t* kFJMReportCode = u"SB0703";

// What a new declaration record takes from its surroundings.
struct TDeclareInfoDefaults {
  int32_t KJYWRID = 0;  // the current withholding agent
  QString NSRSBH;       // the agent's taxpayer identification number
  QString SDYF;         // the income month of the declaration manager
  QString KJYF;         // the withholding month of the host's current period
  TDateTime Now;        // the time of creation
};

// The host's current withholding agent and withholding month, the local
// clock, and the declaration manager's income month. Raises when the host has
// no current agent.
TDeclareInfoDefaults CurrentDeclareInfoDefaults(const QString& sdyf);

// The unique declaration number "SB0703_<taxpayer number>_<yyyyMMddhhnnsszzz
// of now>_<SBLX>_<SBCS, two digits at least>". The number later names files,
// so a taxpayer number that is not made of digits and capital letters alone
// raises an Exception.
QString MakeWYSBH(const QString& nsrsbh, TDateTime now, int32_t sblx, int32_t sbcs);

class TFJMDeclareInfo : public TInterfaced<TKel_DeclareInfo, IFJMDeclareInfo> {
  BREVIK_PUBLISHED(TFJMDeclareInfo, TKel_DeclareInfo)

 public:
  // An empty record, to take a row of the database or a copy of another record.
  TFJMDeclareInfo();
  // The first declaration of the defaults' month: SBCS 1, ZFBZ -2, the
  // months, the agent, the creation time and a new WYSBH.
  explicit TFJMDeclareInfo(const TDeclareInfoDefaults& defaults);
  // A correction of the given kind and count: ZFBZ -2, the income month, the
  // agent, the withholding month of the creation time, the creation time and
  // a new WYSBH.
  TFJMDeclareInfo(int32_t sblx, int32_t sbcs, const TDeclareInfoDefaults& defaults);

  TDateTime GetSCSJ() override { return FSCSJ; }
  TDateTime GetZFSJ() override { return FZFSJ; }
  int32_t GetReserved() override { return FReserved; }
  void SetSCSJ(TDateTime value) override { FSCSJ = value; }
  void SetZFSJ(TDateTime value) override { FZFSJ = value; }
  void SetReserved(int32_t value) override { FReserved = value; }

 private:
  TDateTime FSCSJ;
  TDateTime FZFSJ;
  int32_t FReserved = 0;
};
