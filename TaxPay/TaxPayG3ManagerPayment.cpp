// Paying the owed tax of payment batches in one exchange with the tax office
// ("6044"): the batches and their declarations' states stored together with
// the sent request, then the deduction answer applied to the batches
// (TaxPayG3ManagerAnswers.cpp).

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

}  // namespace

// Returns 0 only when the request went out, the rows were stored and DealKKFK accepted the answer.
// A -1 does not prove that nothing was sent: when the office gives no answer file, the stored rows
// stay and the caller still gets -1.
int32_t TTaxPayG3Manager::PayTax(ITaxPayG3XYItem* agreement, IntfPtr<ITaxPayG3PCItems>& items,
                                 IProgressView* progress) {
  const TLogScope scope(StepName("PayTax"));
  FErrorInfo->Clear();
  // A null list ends here without a message and before the progress view is touched, while a
  // missing agreement is reported through FErrorInfo.
  if (!items) return -1;
  TProgress bar(progress, QStringLiteral("正在发送缴款请求"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    bar.Move(0);
    if (!agreement) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("请选择缴款使用的三方协议。"));
      return -1;
    }
    QString answer;
    // Takes DoPayTax's three results: -1 keeps nothing, 0 means a complete answer, 1 means the
    // request went out but its answer is missing or incomplete.
    int32_t sent = -1;
    {
      // The batches and their declarations' states are stored with the request
      // that went out, and not at all when it did not.
      TTransaction transaction;
      // UpadteJKZT runs only if UpdateJKZB succeeded. It also queues a month in FTableNotices for
      // each batch, so every way out from here must either drop or send that queue.
      if (UpdateJKZB(*items, agreement) != 0 || UpadteJKZT(*items) != 0) {
        transaction.End(false, *FErrorInfo);
        DropTableNotices();
        return -1;
      }
      GetCAManager()->SetWorkMode(1);
      sent = DoPayTax(*agreement, *items, answer);
      // End comes first in the condition so that it runs for a failed send too. A result of 1
      // commits like 0, because the office already has the request.
      if (!transaction.End(sent != -1, *FErrorInfo) || sent == -1) {
        DropTableNotices();
        return -1;
      }
      // Sent only after the commit, so the platform is not told of states that were rolled back.
      SendTableNotices();
    }
    bar.Move(50, QStringLiteral("正在获取缴款反馈"));
    // No answer file: the office is busy and the list already says so.
    if (sent == 1 && answer.isEmpty()) return -1;
    // Also reached with a result of 1 when an incomplete answer still named a business file;
    // DealKKFK then decides what it is worth.
    const int32_t result = DealKKFK(items.get(), answer);
    if (result == 0) bar.Move(100, QStringLiteral("缴款成功！"));
    bar.Move(100);
    return result;
  });
}

// Sets path before the file is opened, so path is usable only when the result is 0.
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
    // One element per batch, so two batches give two yzpzxhGridlb entries. The values are escaped
    // here and the joined text is not escaped again below, which would turn its tags into plain
    // text.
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
    // An existing file of the same name is overwritten. The local QFile closes on leaving the
    // lambda, so the content is flushed before DoPayTax uploads it.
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
    // Both kinds of failure return -1, which makes PayTax roll back the stored batches.
    if (IsSendFailure(sent) || sent != 0) {
      // A refusal of the office went nowhere either.
      if (!IsSendFailure(sent)) FErrorInfo->AddErrors(GetNetManager()->GetErrorInfo().get());
      return -1;
    }
    const TAnswer answer = ReadAnswer(*request);
    // The path is handed out even when the answer is incomplete, which lets PayTax tell this 1
    // from the one below, where answerPath stays empty.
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
