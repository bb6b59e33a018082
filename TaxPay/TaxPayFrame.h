#pragma once

// What every operation of the tax-payment manager runs in: its trace name,
// the transaction whose commit rule the operation states, the request
// channel's failures and the answer's files, the progress view, and the
// months as messages show them.

#include "TaxPayIntf.h"

#include "Common/Framework/DefaultProgressView.h"
#include "Common/Framework/ErrorInfo.h"
#include "Common/Framework/NetManagerIntf.h"
#include "Common/Framework/f_Kel_DeclareInfoIntf.h"
#include "Platform/Currency.h"
#include "Platform/XmlDocument.h"

#include <QString>

#include <cstdint>

namespace TaxPayFrame {

// "TTaxPayG3Manager.<step>", the name of a step's traces and of its failures.
QString StepName(const char* step);

// The local database's transaction of one operation: begun on construction
// (raising when it cannot begin), committed or rolled back by End, rolled
// back when it was never ended.
class TTransaction {
 public:
  TTransaction();
  ~TTransaction();
  TTransaction(const TTransaction&) = delete;
  TTransaction& operator=(const TTransaction&) = delete;
  // Commits when commit holds, else rolls back; false when the commit failed
  // (and was rolled back), with 1000002 in errors.
  bool End(bool commit, IErrorInfo& errors);

 private:
  bool FOpen = true;
};

// The result codes of a send that brought no answer.
bool IsSendFailure(int32_t result);

// Sends the request; after a result that brought no answer the channel's
// errors are taken over into errors.
int32_t Send(INetRequest& request, IErrorInfo& errors);

// The files of an answer: the envelope head ("SB_HEAD.xml", in any case) and
// the business file, the last other file.
struct TAnswer {
  bool HeadSeen = false;
  int32_t FileCount = 0;
  QString BusinessFile;  // its local path; empty when none
  // A head came, and more than one file.
  bool Complete() const { return HeadSeen && FileCount > 1; }
};
TAnswer ReadAnswer(INetRequest& request);

// A progress view that is started once and finished on every way out.
class TProgress {
 public:
  TProgress(IProgressView* view, const QString& caption);
  ~TProgress() { FView->Finish(); }
  TProgress(const TProgress&) = delete;
  TProgress& operator=(const TProgress&) = delete;
  // The position and, when given, a new caption; the user interface repaints.
  void Move(int position, const QString& caption = {});

 private:
  IntfPtr<IProgressView> FView;
};

// The text of an answer's child element of the name (letter case counts);
// empty when there is none.
QString ChildText(const TXmlNode& node, const char* name);
bool HasChild(const TXmlNode& node, const char* name);
// An amount of an answer rounded to two decimals; text that is no number is 0.
Currency Amount(const QString& text);

// The record at index of a list of declaration records; none outside it.
IntfPtr<IKel_DeclareInfo> InfoAt(IKel_DeclareInfos& infos, int index);

// A month of the declaration records ("yyyyMM", "yyyy-MM" taken too) as
// messages show it, "yyyy年MM月"; another text as it stands.
QString MonthCaption(const QString& month);

// Copies of batches with copies of their levy items, for an operation to
// work on; the batches take the copies over once they are stored.
IntfPtr<ITaxPayG3PCItem> CopyOfBatch(ITaxPayG3PCItems& list, ITaxPayG3PCItem& batch);
IntfPtr<ITaxPayG3PCItems> CopyOfBatches(ITaxPayG3PCItems& items);
void TakeOverBatch(ITaxPayG3PCItem& batch, ITaxPayG3PCItem& copy);
// Each batch takes over the copy at its index.
void TakeOverBatches(ITaxPayG3PCItems& items, ITaxPayG3PCItems& copies);

}  // namespace TaxPayFrame
