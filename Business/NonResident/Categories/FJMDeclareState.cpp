/*
 * Answers, for the current agent, whether the current income month stands declared. The month is
 * fetched once and kept until ReSet, while the declaration flag is queried on every IsDeclared
 * call, so only the month can go stale.
 */
#include "FJMDeclareState.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/TraceHelpers.h"
#include "Platform/InterfacedObject.h"

namespace {

// The declaration flag SBBZ of a declared record.
constexpr int32_t kDeclared = 2;

class TFJMDeclareState final : public TInterfaced<TInterfacedObject, IFJMDeclareState> {
 public:
  QString GetSDYF() override {
    if (FSDYF.isEmpty()) FSDYF = GetCurrentPeriod()->GetIncomeMonth();
    return FSDYF;
  }

  // The month's current record is the one with the greatest SBCS.
  bool IsDeclared() override {
    const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
    if (!agent) return false;
    const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
    query->SetSQL(QStringLiteral("SELECT SBBZ FROM Kel_FJM_SBZB WHERE KJYWRID = :KJYWRID AND SDYF = :SDYF "
                                 "ORDER BY SBCS DESC LIMIT 1"));
    query->GetParams()->SetParam(QStringLiteral("KJYWRID"), agent->GetKJYWRID());
    query->GetParams()->SetTextParam(QStringLiteral("SDYF"), GetSDYF());
    // A failed query is logged and answers false, just like a month not declared.
    if (!query->Open()) {
      LogSQLError(query->GetSQL(), query->GetLastError());
      return false;
    }
    // Eof is tested first, so the field is read only when a record exists; no record means not
    // declared.
    return !query->Eof() && query->Fields(0)->AsInteger() == kDeclared;
  }

  void ReSet() override { FSDYF.clear(); }

 private:
  QString FSDYF;
};

}  // namespace

IntfPtr<IFJMDeclareState> NewFJMDeclareState() { return IntfPtr<IFJMDeclareState>(new TFJMDeclareState()); }
