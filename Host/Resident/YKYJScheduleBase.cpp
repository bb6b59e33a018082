// The relief and insurance schedules' shared part: the declared month's
// refusal, the month loaded, the person's look-up and the save
// transaction's progress.

#include "YKYJScheduleBase.h"
#include "YKYJDeclareManager.h"

#include "Common/Framework/BusinessContext.h"
#include "Common/Framework/DefaultProgressView.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/SaveTransaction.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TaxNsrManagerIntf.h"

// Both the month check and the save loop report into the error list created here, which the
// derived managers share. The loaded month is remembered together with its agent, and saves run
// one summary at a time inside a single transaction.
TYKYJScheduleBase::TYKYJScheduleBase() { CreateErrorInfo(FErrorInfo); }

bool TYKYJScheduleBase::MonthOpen(const QString& month) {
  const QString refusal = DeclaredMonthRefusal(month);
  if (refusal.isEmpty()) return true;
  FErrorInfo->Add(kMessageErrorCode, refusal);
  return false;
}

// Comparing the agent makes the month count as not loaded after a switch of agent, without any
// reset.
bool TYKYJScheduleBase::MonthLoaded() const { return FAgent == CurrentAgentId() && !FMonth.isEmpty(); }

int32_t TYKYJScheduleBase::RunStore(int count, IProgressView* progress,
                                    const std::function<void(int index)>& storeOne) {
  const IntfPtr<IProgressView> view = ProgressViewOrDefault(progress);
  return RunInSaveTransaction(
      *FErrorInfo,
      [&] {
        view->Start(QString(), count, QStringLiteral("进度"));
        for (int s = 0; s < count; ++s) {
          // Progress moves at summaries 0, 200, 400 and so on, keeping the view responsive without
          // slowing each store.
          if (s % 200 == 0) {
            view->SetPosition(s);
            view->ProcessMessages();
          }
          storeOne(s);
        }
        view->Finish();
        return 0;
      },
      [] { return TSaveUndo([] {}); });
}

IntfPtr<INsrItem> TSchedulePerson::Get(const QString& nsrId) {
  if (!FLooked) {
    // Set before the look-up so that a person not found is remembered too; only Forget or Set
    // changes the answer, whatever number is passed.
    FLooked = true;
    FPerson = nullptr;
    if (const IntfPtr<ITaxNsrManager> store = TaxNsrManager(); store && !nsrId.isEmpty())
      store->FindNsrItem(nsrId, FPerson);
  }
  return FPerson;
}

void OpenScheduleQuery(IDBQuery& query) {
  if (!query.Open()) throw Exception(query.GetLastError());
}
