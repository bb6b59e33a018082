// The frame of the tax-payment manager's operations.

#include "TaxPayFrame.h"
#include "TaxPayErrors.h"
#include "TaxPayRecords.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Platform/Conversions.h"
#include "Platform/Exceptions.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

namespace TaxPayFrame {

QString StepName(const char* step) { return QStringLiteral("TTaxPayG3Manager.") + QLatin1String(step); }

TTransaction::TTransaction() {
  // A throw here means the object was never constructed, so the destructor does not run and no
  // rollback is tried for a transaction that never began.
  if (!GetDBMechanism()->BeginTransaction())
    throw Exception(QStringLiteral("开始数据库事务失败：") + GetDBMechanism()->GetLastError());
}

TTransaction::~TTransaction() {
  // Still open only when End was not reached, for instance because an exception left the operation
  // between its storing steps.
  if (FOpen) GetDBMechanism()->Rollback();
}

bool TTransaction::End(bool commit, IErrorInfo& errors) {
  // Cleared before either outcome, so the destructor does not roll back a second time.
  FOpen = false;
  const IntfPtr<IDBMechanism> db = GetDBMechanism();
  if (!commit) {
    db->Rollback();
    // A requested rollback also gives true, so a caller that must know whether its data was stored
    // has to check its own commit flag too, as StoreBatches does with saved.
    return true;
  }
  if (db->Commit()) return true;
  db->Rollback();
  errors.Add(TaxPayErrors::kDatabase, QString::fromUtf16(TaxPayErrors::kDatabaseText));
  return false;
}

bool IsSendFailure(int32_t result) {
  return result == nrFailed || result == nrBadAnswer || result == nrNoConnection || result == nrTimeout ||
         result == nrUnexpected;
}

int32_t Send(INetRequest& request, IErrorInfo& errors) {
  const IntfPtr<INetManager> channel = GetNetManager();
  const int32_t result = channel->Send(&request);
  // Any other result is returned without an entry in errors, which leaves judging it to the
  // caller.
  if (IsSendFailure(result)) errors.AddErrors(channel->GetErrorInfo().get());
  return result;
}

TAnswer ReadAnswer(INetRequest& request) {
  TAnswer answer;
  const IntfPtr<INetFileItems> files = request.GetResponseFiles();
  answer.FileCount = files->GetCount();
  for (int32_t i = 0; i < answer.FileCount; ++i) {
    const IntfPtr<INetFileItem> file = files->GetItem(i);
    // Only the name is compared, not the folder. The head counts in FileCount too, so a head alone
    // gives 1 and Complete stays false.
    if (QFileInfo(file->GetLocalPath()).fileName().compare(QLatin1String("SB_HEAD.xml"), Qt::CaseInsensitive) == 0)
      answer.HeadSeen = true;
    else
      answer.BusinessFile = file->GetLocalPath();
  }
  return answer;
}

TProgress::TProgress(IProgressView* view, const QString& caption) : FView(ProgressViewOrDefault(view)) {
  FView->Start(caption, 100, QStringLiteral("进度"));
}

void TProgress::Move(int position, const QString& caption) {
  if (!caption.isEmpty()) FView->SetCaption(caption);
  FView->SetPosition(position);
  FView->ProcessMessages();
}

QString ChildText(const TXmlNode& node, const char* name) {
  const TXmlNode child = node.ChildNode(QLatin1String(name), Qt::CaseSensitive);
  return child.IsNull() ? QString() : child.Text();
}

bool HasChild(const TXmlNode& node, const char* name) {
  return !node.ChildNode(QLatin1String(name), Qt::CaseSensitive).IsNull();
}

Currency Amount(const QString& text) {
  double value = 0;
  if (!TryStrToFloat(text, value)) return Currency();
  // Rounds to whole cents and scales back: "12.346" becomes 1234.6, then 1235, then 12.35.
  return Currency(std::round(value * 100.0) / 100.0);
}

IntfPtr<IKel_DeclareInfo> InfoAt(IKel_DeclareInfos& infos, int index) {
  IntfPtr<IKel_DeclareInfo> info;
  infos.GetItem(index, info);
  return info;
}

QString MonthCaption(const QString& month) {
  // Both "202403" and "2024-03" give "2024年03月"; "2024-3" does not match and is returned
  // unchanged.
  static const QRegularExpression kMonth(QStringLiteral("^(\\d{4})-?(\\d{2})$"));
  const QRegularExpressionMatch match = kMonth.match(month);
  return match.hasMatch() ? QStringLiteral("%1年%2月").arg(match.captured(1), match.captured(2)) : month;
}

IntfPtr<ITaxPayG3PCItem> CopyOfBatch(ITaxPayG3PCItems& list, ITaxPayG3PCItem& batch) {
  const IntfPtr<ITaxPayG3PCItem> copy = list.NewItem();
  copy->AssignFrom(&batch);
  const IntfPtr<ITaxPayG3ZSPMItems> items = batch.GetZSPMItems();
  // Each levy item gets a new object, so ApplyDeductions can change the copy's lines while the
  // batch keeps its own if storing fails.
  for (int i = 0; i < items->GetCount(); ++i) copy->GetZSPMItems()->Add()->AssignFrom(items->GetItem(i).get());
  return copy;
}

IntfPtr<ITaxPayG3PCItems> CopyOfBatches(ITaxPayG3PCItems& items) {
  const IntfPtr<ITaxPayG3PCItems> copies(new TTaxPayG3PCItems());
  for (int i = 0; i < items.GetCount(); ++i) copies->Add(CopyOfBatch(*copies, *items.GetItem(i)).get());
  return copies;
}

void TakeOverBatch(ITaxPayG3PCItem& batch, ITaxPayG3PCItem& copy) {
  batch.AssignFrom(&copy);
  const IntfPtr<ITaxPayG3ZSPMItems> items = batch.GetZSPMItems();
  // Without this the batch's old levy items would remain beside the ones taken over.
  items->Clear();
  const IntfPtr<ITaxPayG3ZSPMItems> copied = copy.GetZSPMItems();
  for (int i = 0; i < copied->GetCount(); ++i) items->Add(copied->GetItem(i).get());
}

void TakeOverBatches(ITaxPayG3PCItems& items, ITaxPayG3PCItems& copies) {
  // Pairs purely by position, so copies must keep the order CopyOfBatches gave them; with unequal
  // counts the surplus entries are left alone.
  for (int i = 0; i < items.GetCount() && i < copies.GetCount(); ++i)
    TakeOverBatch(*items.GetItem(i), *copies.GetItem(i));
}

}  // namespace TaxPayFrame
