// The deduction answers of both payments applied to the batches: the answer
// file of a "6044" exchange (DealKKFK) and the JSON result of a "J023"
// question (DealWithKKFK_JSON) are read into one shape
// (TaxPayDeductionAnswer.h) and applied by one routine to copies of the
// batches, their levy items and the declarations' states, which the batches
// take over once stored. The worst outcome of any batch asked about is the
// result; a batch the answer says nothing of counts as unpaid, and a record
// without its result code as not deducted.

#include "TaxPayDeductionAnswer.h"
#include "TaxPayErrors.h"
#include "TaxPayFrame.h"
#include "TaxPayG3Manager.h"

#include "Common/Framework/DateParsing.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostServiceIntfs.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"
#include "Platform/Conversions.h"
#include "Platform/XmlDocument.h"

#include <QFileInfo>

#include <algorithm>
#include <map>
#include <vector>

using namespace TaxPayFrame;

namespace {

const QString kDeducted = QStringLiteral("000");
const QString kPartly = QStringLiteral("001");
const QString kNotDeducted = QStringLiteral("002");

// The text fields of a levy line of the answer, with the item's setter.
struct TLineText {
  const char* Name;
  void (ITaxPayG3ZSPMItem::*Set)(const QString&);
};
const TLineText kLineTexts[] = {
    {"yzpzxh", &ITaxPayG3ZSPMItem::SetYZPZXH},     {"skgkDm", &ITaxPayG3ZSPMItem::SetSKGKDM},
    {"zsswjgDm", &ITaxPayG3ZSPMItem::SetZSSWJGDM}, {"zspmDm", &ITaxPayG3ZSPMItem::SetZSPMDM},
    {"zspmMc", &ITaxPayG3ZSPMItem::SetZSPMMC},
};

void SetLine(ITaxPayG3ZSPMItem& item, const QMap<QString, QString>& line, bool deducted) {
  for (const TLineText& text : kLineTexts)
    if (const auto found = line.constFind(QLatin1String(text.Name)); found != line.cend())
      (item.*text.Set)(found.value());
  if (const auto ybtse = line.constFind(QStringLiteral("ybtse")); ybtse != line.cend()) {
    item.SetYBTSE(Amount(ybtse.value()));
    // Only a deducted line has its tax paid.
    if (deducted) item.SetSJSE(item.GetYBTSE());
  }
  if (const auto sl = line.constFind(QStringLiteral("sl")); sl != line.cend()) item.SetSL(Amount(sl.value()));
  if (const auto from = line.constFind(QStringLiteral("skssqq")); from != line.cend())
    item.SetSKSSQ_Q(StrToDateDefEx(from.value(), MinDateTime));
  if (const auto to = line.constFind(QStringLiteral("skssqz")); to != line.cend())
    item.SetSKSSQ_Z(StrToDateDefEx(to.value(), MinDateTime));
}

}  // namespace

int32_t TTaxPayG3Manager::ApplyDeductions(ITaxPayG3PCItems& items, const std::vector<TDeductionRecord>& records,
                                          bool& stored) {
  stored = false;
  // The answer works on copies; the batches take them over once stored.
  const IntfPtr<ITaxPayG3PCItems> copies = CopyOfBatches(items);
  std::map<int, std::vector<bool>> flags;  // per batch, whether each of its records was deducted
  for (const TDeductionRecord& record : records) {
    const int index = copies->IndexOfYZPZXH(record.Lines.front().value(QStringLiteral("yzpzxh")));
    if (index < 0) {
      FErrorInfo->Add(2006012, QStringLiteral("处理扣款反馈信息出错！具体信息：应征凭证序号不存在！"));
      return -1;
    }
    const IntfPtr<ITaxPayG3PCItem> batch = copies->GetItem(index);
    if (!batch) {
      FErrorInfo->Add(2006009, QStringLiteral("处理扣款反馈信息出错！具体信息：获取缴款明细信息失败！"));
      return -1;
    }
    if (const auto ticket = record.Field("dzsphm")) batch->SetDZSPHM(*ticket);
    if (const auto text = record.Field("kkfhmc")) batch->SetKKFHMC(*text);
    // A record without its code is no proof of a deduction.
    const bool deducted = record.Field("kkfhdm").value_or(QString()) == kDeducted;
    flags[index].push_back(deducted);
    if (const auto paid = record.Field("sjse"); paid && deducted) batch->SetSJSE(batch->GetSJSE() + Amount(*paid));
    batch->SetKKFKTBBZ(1);
    const IntfPtr<ITaxPayG3ZSPMItems> levies = batch->GetZSPMItems();
    for (const QMap<QString, QString>& line : record.Lines) {
      int32_t number = 0;
      if (line.contains(QStringLiteral("yzpzmxxh")) && !TryStrToInt(line.value(QStringLiteral("yzpzmxxh")), number))
        number = -1;
      IntfPtr<ITaxPayG3ZSPMItem> item = levies->GetItem(levies->IndexOfYZPZMXXH(number));
      if (!item) {
        item = levies->Add();
        item->SetWYSBH(batch->GetWYSBH());
      }
      item->SetYZPZMXXH(number);
      SetLine(*item, line, deducted);
    }
  }

  // The worst outcome of every batch asked about; one the answer leaves out is unpaid.
  int32_t result = 0;
  QStringList unanswered;
  for (int i = 0; i < copies->GetCount(); ++i) {
    const IntfPtr<ITaxPayG3PCItem> batch = copies->GetItem(i);
    const auto found = flags.find(i);
    if (found == flags.end()) {
      unanswered << QStringLiteral("[%1][%2]").arg(MonthCaption(batch->GetSDYF()), ReportNameOfCode(batch->GetBBLB()));
      result = -1;
      continue;
    }
    const bool any = std::find(found->second.begin(), found->second.end(), true) != found->second.end();
    const bool all = std::find(found->second.begin(), found->second.end(), false) == found->second.end();
    batch->SetKKFHDM(all ? kDeducted : any ? kPartly : kNotDeducted);
    if (!all) result = any && result != -1 ? 2 : -1;
  }

  if (StoreBatches(*copies, nullptr) != 0) return -1;
  stored = true;
  TakeOverBatches(items, *copies);
  if (!unanswered.isEmpty())
    FErrorInfo->Add(kMessageErrorCode, unanswered.join(QStringLiteral("\n\r")) +
                                           QStringLiteral("未获取到扣款反馈，请稍后点击【扣款反馈】进行获取。"));
  return result;
}

int32_t TTaxPayG3Manager::StoreBatches(ITaxPayG3PCItems& items, ITaxPayG3XYItem* agreement) {
  TTransaction transaction;
  const int32_t saved = UpdateJKZB(items, agreement) != 0 ? -1 : UpadteJKZT(items);
  if (!transaction.End(saved == 0, *FErrorInfo) || saved != 0) {
    DropTableNotices();
    return -1;
  }
  SendTableNotices();
  return 0;
}

int32_t TTaxPayG3Manager::DealKKFK(ITaxPayG3PCItems* items, const QString& answerPath) {
  const TLogScope scope(StepName("DealKKFK"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    if (!items) return -1;
    if (answerPath.isEmpty() || !QFileInfo::exists(answerPath)) {
      const IntfPtr<IErrorInfo> channel = GetNetManager()->GetErrorInfo();
      if (channel && !channel->GetText().isEmpty())
        FErrorInfo->AddErrors(channel.get());
      else
        FErrorInfo->Add(2006016, QStringLiteral("税局未收到您的扣款请求，请重新尝试扣款操作。"));
      return -1;
    }
    TXmlDocument document;
    document.LoadFromFile(answerPath);
    const TXmlNode root = document.DocumentElement();
    if (root.IsNull()) {
      FErrorInfo->Add(2006006, QStringLiteral("获取扣款反馈文件失败！"));
      return -1;
    }
    const std::optional<std::vector<TDeductionRecord>> records = ReadDeductionRecords(root);
    if (!records) {
      FErrorInfo->Add(TaxPayErrors::kOwedTaxFileInvalid, QString::fromUtf16(TaxPayErrors::kOwedTaxFileInvalidText));
      return -1;
    }
    bool stored = false;
    const int32_t result = ApplyDeductions(*items, *records, stored);
    if (!stored) return -1;
    GlobalVars()->WriteOperLog(QStringLiteral("获取扣款反馈成功。"));
    return result;
  });
}

int32_t TTaxPayG3Manager::DealWithKKFK_JSON(ITaxPayG3PCItems* items, const TJsonValue* data) {
  const TLogScope scope(StepName("DealWithKKFK_JSON"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    if (!items || !data || data->IsNull()) return -1;
    const std::optional<std::vector<TDeductionRecord>> records = ReadDeductionRecords(*data);
    if (!records) {
      FErrorInfo->Add(TaxPayErrors::kOwedTaxFileInvalid, QString::fromUtf16(TaxPayErrors::kOwedTaxFileInvalidText));
      return -1;
    }
    bool stored = false;
    const int32_t result = ApplyDeductions(*items, *records, stored);
    return stored ? result : -1;
  });
}
