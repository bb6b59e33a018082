// The payment state of the declarations: each batch's deduction result
// written into its declaration record, the platform told of the change once
// it is stored, and the declarations' feedback, which brings back the state of
// a payment whose answer was missed.

#include "TaxPayErrors.h"
#include "TaxPayFrame.h"
#include "TaxPayG3Manager.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostServiceIntfs.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"
#include "Platform/Exceptions.h"
#include "Platform/Format.h"

using namespace TaxPayFrame;

namespace {

// What a deduction result code makes of a batch: its payment state and its
// message (a format of the batch's paid tax or result text; none when empty).
struct TResultState {
  const char16_t* Code;
  int32_t State;
  const char16_t* Message;
  bool WithAmount;  // the message takes the paid tax, else the result text
};
// clang-format off
const TResultState kResultStates[] = {
    {u"000", KKFKBZ_Deducted,    u"缴款成功，扣款金额[%.2f]！", true},
    {u"",    KKFKBZ_NotDeducted, nullptr, false},
    {u"002", KKFKBZ_Failed,      u"缴款失败，失败原因[%s]！", false},
    {u"001", KKFKBZ_NotDeducted,
     u"部分扣款成功，已缴金额[%.2f],若您的银行账户余额不足，请尽快充值后重新缴纳剩余税款。", true},
    {u"003", KKFKBZ_Processing,  nullptr, false},
};
// clang-format on

const TResultState* StateOf(const QString& code) {
  for (const TResultState& row : kResultStates)
    if (code == QStringView(row.Code)) return &row;
  return nullptr;
}

}  // namespace

int32_t TTaxPayG3Manager::UpadteJKZT(ITaxPayG3PCItems& items, int32_t) {
  const TLogScope scope(StepName("UpadteJKZT"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    QString last;
    for (int i = 0; i < items.GetCount(); ++i) {
      const IntfPtr<ITaxPayG3PCItem> batch = items.GetItem(i);
      if (!batch) continue;
      const QString code = batch->GetKKFHDM();
      const TResultState* row = StateOf(code);
      const QString heading =
          QStringLiteral("[%1][%2]").arg(MonthCaption(batch->GetSDYF()), ReportNameOfCode(batch->GetBBLB()));
      int32_t state = batch->GetJKZT();
      QString message;
      if (!row) {
        // A code this client does not know leaves the state as it was, and says so.
        message = QStringLiteral("未能识别的扣款结果代码[%1]。").arg(code);
      } else {
        state = row->State;
        if (row->Message)
          message = row->WithAmount ? Format(QString::fromUtf16(row->Message), {batch->GetSJSE().ToDouble()})
                                    : Format(QString::fromUtf16(row->Message), {batch->GetKKFHMC()});
      }
      IntfPtr<IKel_DeclareInfos> infos;
      if (LoadDeclareInfos(infos) != 0) return -1;
      const int index = infos->IndexOfWYSBH(batch->GetWYSBH());
      if (index >= 0) {
        const IntfPtr<IKel_DeclareInfo> info = InfoAt(*infos, index);
        info->SetKKFKBZ(state);
        info->SetYKJSE(batch->GetSJSE());
        info->SetKKFKXX(message);
        if (SaveDeclareInfo(info.get()) != 0) return -1;
      }
      FTableNotices << batch->GetSDYF();
      batch->SetJKZT(state);
      last = message.isEmpty() ? QString() : heading + message + QStringLiteral("\r\n");
    }
    if (!last.isEmpty()) FErrorInfo->SetText(last);
    return 0;
  });
}

void TTaxPayG3Manager::SendTableNotices() {
  const QStringList months = std::exchange(FTableNotices, {});
  const TLogScope scope(StepName("SendTableNotices"));
  Guarded(scope, nullptr, [&] {
    const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
    const IntfPtr<IPlatformManager> platform = GetPlatform();
    if (!agent || !platform) return;
    for (const QString& month : months)
      platform->NotifyTableChanged(QStringLiteral("SBZB"), agent->GetDJXH(), month, QStringLiteral("SDYF"),
                                   agent->GetNSRSBH(), QString::number(agent->GetKJYWRID()));
  });
}

int32_t TTaxPayG3Manager::FeedBack(ITaxPayG3PCQueryCondition* condition, IProgressView* progress) {
  const TLogScope scope(StepName("FeedBack"));
  FErrorInfo->Clear();
  TProgress bar(progress, QStringLiteral("正在获取缴款反馈信息"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    bar.Move(20);
    if (!condition) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("请指定需要获取缴款反馈的所得月份。"));
      return -1;
    }
    IntfPtr<IKel_DeclareInfos> infos;
    if (LoadDeclareInfos(infos) != 0) return -1;
    const IntfPtr<IKel_DeclareInfos> declared(new TKel_DeclareInfos());
    for (int i = 0; i < infos->GetCount(); ++i) {
      const IntfPtr<IKel_DeclareInfo> info = InfoAt(*infos, i);
      if (info->GetSBBZ() == SBBZ_Declared && info->GetSDYF() >= condition->GetSDYF_Q() &&
          info->GetSDYF() <= condition->GetSDYF_Z())
        declared->Add(info.get());
    }
    bar.Move(50);
    if (declared->GetCount() == 0) {
      FErrorInfo->Add(TaxPayErrors::kNoRecord, QStringLiteral("不存在需要获取反馈的记录！"));
      return -1;
    }
    if (DoFeedBack(declared.get()) != 0) return -1;
    GlobalVars()->WriteOperLog(QStringLiteral("用户进行了缴款反馈。"));
    bar.Move(100);
    return 0;
  });
}
