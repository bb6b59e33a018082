#pragma once

// The back-ups of a correction declaration: the month's rows of every tax
// table and of the monthly sums are copied into the back-up tables when a
// correction starts, and copied back when it is revoked before it is sent.
// The caller's transaction spans each walk; this class neither commits nor
// rolls back.

#include "FJMTaxTables.h"

#include "Common/Framework/ErrorInfo.h"
#include "Common/Framework/ProgressView.h"

#include <QList>
#include <QString>

class IFJMDeclareInfo;
class IDBMechanism;

class TFJMAmendDeclare {
 public:
  TFJMAmendDeclare();

  // The month is the record's; the agent is the host's current one.
  bool DoStartAmendDeclare(IFJMDeclareInfo* info, IProgressView* progress);
  bool DoRevokeAmend(IFJMDeclareInfo* info, IProgressView* progress);
  IntfPtr<IErrorInfo> GetErrorInfo() const { return FErrorInfo; }

 private:
  enum class TWalk { Backup, Restore };
  bool Walk(TWalk walk, IFJMDeclareInfo* info, IProgressView* progress);
  void InitTablelist();

  IntfPtr<IErrorInfo> FErrorInfo;
  QList<TFJMTaxTable> FTables;
};
