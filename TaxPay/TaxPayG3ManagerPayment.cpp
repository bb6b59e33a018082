// Paying the owed tax of payment batches in one exchange with the tax office
// ("6044"): the batches and their declarations' states stored together with
// the sent request, then the deduction answer applied to the batches, their
// levy items and the declarations. The worst outcome of any batch sent is the
// result; a batch the answer says nothing of counts as unpaid.

#include "TaxPayErrors.h"
#include "TaxPayFrame.h"
#include "TaxPayG3Manager.h"

#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/DateParsing.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostServiceIntfs.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Platform/Conversions.h"
#include "Platform/XmlDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <map>
#include <vector>

using namespace TaxPayFrame;

namespace {

const QString kCodePay = QStringLiteral("6044");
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

// A copy of the batch with copies of its levy items, for an answer to work on.
IntfPtr<ITaxPayG3PCItem> CopyOf(ITaxPayG3PCItems& list, ITaxPayG3PCItem& batch) {
  const IntfPtr<ITaxPayG3PCItem> copy = list.NewItem();
  copy->AssignFrom(&batch);
  const IntfPtr<ITaxPayG3ZSPMItems> items = batch.GetZSPMItems();
  for (int i = 0; i < items->GetCount(); ++i) copy->GetZSPMItems()->Add()->AssignFrom(items->GetItem(i).get());
  return copy;
}

// The copy's fields and levy items taken over by the batch.
void TakeOver(ITaxPayG3PCItem& batch, ITaxPayG3PCItem& copy) {
  batch.AssignFrom(&copy);
  const IntfPtr<ITaxPayG3ZSPMItems> items = batch.GetZSPMItems();
  items->Clear();
  const IntfPtr<ITaxPayG3ZSPMItems> copied = copy.GetZSPMItems();
  for (int i = 0; i < copied->GetCount(); ++i) items->Add(copied->GetItem(i).get());
}

}  // namespace

int32_t TTaxPayG3Manager::PayTax(ITaxPayG3XYItem* agreement, IntfPtr<ITaxPayG3PCItems>& items,
                                 IProgressView* progress) {
  const TLogScope scope(StepName("PayTax"));
  FErrorInfo->Clear();
  if (!items) return -1;
  TProgress bar(progress, QStringLiteral("正在发送缴款请求"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    bar.Move(0);
    if (!agreement) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("请选择缴款使用的三方协议。"));
      return -1;
    }
    QString answer;
    int32_t sent = -1;
    {
      // The batches and their declarations' states are stored with the request
      // that went out, and not at all when it did not.
      TTransaction transaction;
      if (UpdateJKZB(*items, agreement) != 0 || UpadteJKZT(*items) != 0) {
        transaction.End(false, *FErrorInfo);
        DropTableNotices();
        return -1;
      }
      GetCAManager()->SetWorkMode(1);
      sent = DoPayTax(*agreement, *items, answer);
      if (!transaction.End(sent != -1, *FErrorInfo) || sent == -1) {
        DropTableNotices();
        return -1;
      }
      SendTableNotices();
    }
    bar.Move(50, QStringLiteral("正在获取缴款反馈"));
    // No answer file: the office is busy and the list already says so.
    if (sent == 1 && answer.isEmpty()) return -1;
    const int32_t result = DealKKFK(items.get(), answer);
    if (result == 0) bar.Move(100, QStringLiteral("缴款成功！"));
    bar.Move(100);
    return result;
  });
}

int32_t TTaxPayG3Manager::BuildKKQQFile(QString& path, ITaxPayG3XYItem& agreement, ITaxPayG3PCItems& items) {
  const TLogScope scope(StepName("BuildKKQQFile"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    if (items.GetCount() == 0) {
      FErrorInfo->Add(2006007, QStringLiteral("生成扣款请求文件失败！具体信息：不存在应征明细数据！"));
      return -1;
    }
    const IntfPtr<IBaseFuncs> base = BaseFuncs();
    const auto escape = [&](const QString& text) { return base->XmlEscape(text); };
    QString vouchers;
    for (int i = 0; i < items.GetCount(); ++i)
      vouchers += QStringLiteral("<yzpzxhGridlb>  <yzpzxh>%1</yzpzxh></yzpzxhGridlb>")
                      .arg(escape(items.GetItem(i)->GetYZPZXH()));
    const QString text = QStringLiteral(
                             "<?xml version=\"1.0\" encoding=\"UTF-8\"?><kkqq>  <djxh>%1</djxh>  <yzpzxhGrid>    %2  "
                             "</yzpzxhGrid>  <sfxyh>%3</sfxyh>  <zgswjgDm>%4</zgswjgDm>  <lrrDm>%5</lrrDm></kkqq>")
                             .arg(escape(agreement.GetDJXH()), vouchers, escape(agreement.GetSFXYH()),
                                  escape(agreement.GetSKSSSWJGDM()), QStringLiteral("99999999999"));
    const QString folder = GetSubAppInfo()->GetWorkPath();
    QDir().mkpath(folder);
    path = QDir(folder).filePath(GetKKQQFileName());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0)
      throw Exception(QStringLiteral("无法写入扣款请求文件%1。").arg(path));
    return 0;
  });
}

int32_t TTaxPayG3Manager::DoPayTax(ITaxPayG3XYItem& agreement, ITaxPayG3PCItems& items, QString& answerPath) {
  const TLogScope scope(StepName("DoPayTax"));
  answerPath.clear();
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    const IntfPtr<INetRequest> request = GetNetManager()->NewRequest(kCodePay);
    QString file;
    if (BuildKKQQFile(file, agreement, items) != 0) return -1;
    const IntfPtr<INetFileItem> upload = request->GetUploadFiles()->NewItem();
    upload->SetName(QStringLiteral("CompressedFile_") + BaseFuncs()->NewSerialNo() + QStringLiteral(".zip"));
    upload->SetLocalPath(file);
    request->GetUploadFiles()->Add(upload.get());
    GlobalVars()->WriteOperLog(QStringLiteral("发起缴款请求。"));
    const int32_t sent = Send(*request, *FErrorInfo);
    if (IsSendFailure(sent) || sent != 0) {
      // A refusal of the office went nowhere either.
      if (!IsSendFailure(sent)) FErrorInfo->AddErrors(GetNetManager()->GetErrorInfo().get());
      return -1;
    }
    const TAnswer answer = ReadAnswer(*request);
    if (answer.FileCount > 0) {
      answerPath = answer.BusinessFile;
      if (answer.Complete()) return 0;
      FErrorInfo->Add(2006006, QStringLiteral("获取扣款反馈文件失败！"));
      return 1;
    }
    QString text;
    for (int i = 0; i < items.GetCount(); ++i)
      text += QStringLiteral("[%1][%2]\n\r").arg(items.GetItem(i)->GetSDYF(), items.GetItem(i)->GetBBLB());
    FErrorInfo->SetText(text + QStringLiteral("如上报表由于局端处理繁忙未获取到扣款成功反馈，") +
                        QStringLiteral("下次登陆系统将自动获取！稍后您也可点击【扣款反馈】进行获取！"));
    return 1;
  });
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
    const auto malformed = [&] {
      FErrorInfo->Add(2006005, QStringLiteral("处理欠税明细信息出错！具体信息：欠税明细文件非法！"));
      return -1;
    };
    const TXmlNode records = root.ChildNode(QStringLiteral("yzxxGrid"), Qt::CaseSensitive);
    if (records.IsNull() || !HasChild(records, "yzxxGridlb")) return malformed();

    // The answer works on copies; the batches take them over once stored.
    const IntfPtr<ITaxPayG3PCItems> copies = NewPCItems();
    for (int i = 0; i < items->GetCount(); ++i) copies->Add(CopyOf(*copies, *items->GetItem(i)).get());
    std::map<int, std::vector<bool>> flags;  // per batch, whether each of its records was deducted
    for (int r = 0; r < records.ChildCount(); ++r) {
      const TXmlNode record = records.Child(r);
      const TXmlNode lines = record.ChildNode(QStringLiteral("szmxGrid"), Qt::CaseSensitive);
      const TXmlNode first =
          lines.IsNull() ? TXmlNode() : lines.ChildNode(QStringLiteral("szmxGridlb"), Qt::CaseSensitive);
      if (first.IsNull() || !HasChild(first, "yzpzxh")) return malformed();
      const int index = copies->IndexOfYZPZXH(ChildText(first, "yzpzxh"));
      if (index < 0) {
        FErrorInfo->Add(2006012, QStringLiteral("处理扣款反馈信息出错！具体信息：应征凭证序号不存在！"));
        return -1;
      }
      const IntfPtr<ITaxPayG3PCItem> batch = copies->GetItem(index);
      if (!batch) {
        FErrorInfo->Add(2006009, QStringLiteral("处理扣款反馈信息出错！具体信息：获取缴款明细信息失败！"));
        return -1;
      }
      if (HasChild(record, "dzsphm")) batch->SetDZSPHM(ChildText(record, "dzsphm"));
      if (HasChild(record, "kkfhmc")) batch->SetKKFHMC(ChildText(record, "kkfhmc"));
      // A record without its code is no proof of a deduction.
      const bool deducted = ChildText(record, "kkfhDm") == kDeducted;
      flags[index].push_back(deducted);
      if (deducted && HasChild(record, "sjse")) batch->SetSJSE(batch->GetSJSE() + Amount(ChildText(record, "sjse")));
      batch->SetKKFKTBBZ(1);
      const IntfPtr<ITaxPayG3ZSPMItems> levies = batch->GetZSPMItems();
      for (int l = 0; l < lines.ChildCount(); ++l) {
        const TXmlNode line = lines.Child(l);
        int32_t number = 0;
        if (HasChild(line, "yzpzmxxh") && !TryStrToInt(ChildText(line, "yzpzmxxh"), number)) number = -1;
        IntfPtr<ITaxPayG3ZSPMItem> item = levies->GetItem(levies->IndexOfYZPZMXXH(number));
        if (!item) {
          item = levies->Add();
          item->SetWYSBH(batch->GetWYSBH());
        }
        item->SetYZPZMXXH(number);
        for (const TLineText& text : kLineTexts)
          if (HasChild(line, text.Name)) (item.get()->*text.Set)(ChildText(line, text.Name));
        if (HasChild(line, "ybtse")) {
          item->SetYBTSE(Amount(ChildText(line, "ybtse")));
          // Only a deducted line has its tax paid.
          if (deducted) item->SetSJSE(item->GetYBTSE());
        }
        if (HasChild(line, "sl")) item->SetSL(Amount(ChildText(line, "sl")));
        if (HasChild(line, "skssqq")) item->SetSKSSQ_Q(StrToDateDefEx(ChildText(line, "skssqq"), MinDateTime));
        if (HasChild(line, "skssqz")) item->SetSKSSQ_Z(StrToDateDefEx(ChildText(line, "skssqz"), MinDateTime));
      }
    }

    // The worst outcome of every batch sent; one the answer leaves out is unpaid.
    int32_t result = 0;
    QStringList unanswered;
    for (int i = 0; i < copies->GetCount(); ++i) {
      const IntfPtr<ITaxPayG3PCItem> batch = copies->GetItem(i);
      const auto found = flags.find(i);
      if (found == flags.end()) {
        unanswered
            << QStringLiteral("[%1][%2]").arg(MonthCaption(batch->GetSDYF()), ReportNameOfCode(batch->GetBBLB()));
        result = -1;
        continue;
      }
      const bool any = std::find(found->second.begin(), found->second.end(), true) != found->second.end();
      const bool all = std::find(found->second.begin(), found->second.end(), false) == found->second.end();
      batch->SetKKFHDM(all ? kDeducted : any ? kPartly : kNotDeducted);
      if (!all) result = any && result != -1 ? 2 : -1;
    }

    TTransaction transaction;
    const int32_t stored = UpdateJKZB(*copies, nullptr) != 0 ? -1 : UpadteJKZT(*copies);
    if (!transaction.End(stored == 0, *FErrorInfo) || stored != 0) {
      DropTableNotices();
      return -1;
    }
    SendTableNotices();
    for (int i = 0; i < items->GetCount(); ++i) TakeOver(*items->GetItem(i), *copies->GetItem(i));
    if (!unanswered.isEmpty())
      FErrorInfo->Add(kMessageErrorCode, unanswered.join(QStringLiteral("\n\r")) +
                                             QStringLiteral("未获取到扣款反馈，请稍后点击【扣款反馈】进行获取。"));
    GlobalVars()->WriteOperLog(QStringLiteral("获取扣款反馈成功。"));
    return result;
  });
}
