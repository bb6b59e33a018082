// Paying asynchronously: the payment request ("J026", or "J053" carrying a
// signed proof) built first, then the batches and their declarations marked
// as waiting (state 5) and the request sent; a request that did not leave
// has the marks undone, one whose fate is unknown keeps them. The feedback
// asks for each waiting batch's result under its serial ("J023") and applies
// it as the synchronous payment's answer is applied; only the office's
// refusal of the serial marks a batch failed.
//
// The proof names the payment it belongs to: the SHA-256 hash of the
// request's bytes as sent and the serial, signed by the certificate layer;
// both of its files are removed once it is read.

#include "TaxPayErrors.h"
#include "TaxPayFrame.h"
#include "TaxPayG3Manager.h"

#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostServiceIntfs.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Platform/Json.h"
#include "Platform/TextCodec.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

using namespace TaxPayFrame;

namespace {

const QString kCodePayAsync = QStringLiteral("J026");
const QString kCodePayWrapped = QStringLiteral("J053");
const QString kCodeResult = QStringLiteral("J023");
const QString kPending = QStringLiteral("003");
const QString kNotDeducted = QStringLiteral("002");
// The office's answers to a result question: not settled yet, and a serial it refuses.
const QString kStillWaiting = QStringLiteral("10042");
const QString kSerialRefused = QStringLiteral("10043");

// The certificate kinds whose payments carry a proof, and those that send it wrapped.
bool InKinds(const QString& kinds, const QString& kind) {
  // The kind is searched with a comma on either side, so a partial code cannot match: "001" is
  // looked for as ",001," and is not in ",0017,0016,", while "0016" is found. A list must
  // therefore begin and end with a comma, or its first or last kind is lost.
  return !kind.isEmpty() && kinds.contains(QLatin1Char(',') + kind + QLatin1Char(','));
}
const QString kProofKinds = QStringLiteral(",0017,0016,0019,0020,");
// These kinds must also stand in kProofKinds: BuildKKQQFile asks about wrapping inside the branch
// that has just made a proof, so a kind listed here alone would go out as a plain payment.
const QString kWrappedKinds = QStringLiteral(",0019,");

// A send whose request may have reached the office: its marks stay.
bool FateUnknown(int32_t sent) { return sent == nrBadAnswer || sent == nrTimeout || sent == nrUnexpected; }

// A file that cannot be opened and a file of no bytes give the same empty array; the caller takes
// either as an unreadable proof.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// Returns 0 once the request was sent, 1 when the send did not succeed, and -1 from the checks and
// preparations before it. A result of 1 does not prove that nothing was paid, since after a
// timeout the office may hold the request.
int32_t TTaxPayG3Manager::PayTax_YB(ITaxPayG3XYItem* agreement, IntfPtr<ITaxPayG3PCItems>& items,
                                    IProgressView* progress) {
  const TLogScope scope(StepName("PayTax_YB"));
  FErrorInfo->Clear();
  if (!items) return -1;
  TProgress bar(progress, QStringLiteral("正在发送缴款请求"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    bar.Move(50);
    if (!agreement) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("请选择缴款使用的三方协议。"));
      return -1;
    }
    const IntfPtr<ICAManager> certificates = GetCAManager();
    certificates->SetWorkMode(1);
    certificates->SetWorkFlag(0);
    // One serial covers the whole list. It is stored with each batch, and FeedBack_YB later asks
    // for the result under it.
    const QString serial = BaseFuncs()->NewSerialNo();
    // Two copies are taken while the batches are still unmarked: "before" is what an undo stores
    // again, "marked" receives the waiting state. The caller's list stays untouched until the
    // marked copy has been stored.
    const IntfPtr<ITaxPayG3PCItems> before = CopyOfBatches(*items);
    const IntfPtr<ITaxPayG3PCItems> marked = CopyOfBatches(*items);
    for (int i = 0; i < marked->GetCount(); ++i) {
      marked->GetItem(i)->SetKKFHDM(kPending);
      marked->GetItem(i)->SetYBLSH(serial);
    }
    // The request, proof included, exists before anything is marked.
    QString text;
    bool wrapped = false;
    // The marked copy has to be passed, not the caller's list, because the serial is read from its
    // first batch. The call also sets "wrapped", which selects the request code further down.
    if (BuildKKQQFile(text, *agreement, wrapped, *marked) != 0) return -1;
    // The marks are stored before the send. In the reverse order a crash after sending could leave
    // the office with a payment whose serial the client never recorded, and no feedback could ask
    // about it.
    if (StoreBatches(*marked, agreement) != 0) return -1;
    TakeOverBatches(*items, *marked);

    const IntfPtr<INetManager> channel = GetJsonNetManager();
    const IntfPtr<INetRequest> request = channel->NewRequest(wrapped ? kCodePayWrapped : kCodePayAsync);
    request->SetRequestText(text);
    const int32_t sent = channel->Send(request.get());
    if (sent == nrSuccess) {
      bar.Move(100);
      GlobalVars()->WriteOperLog(QStringLiteral("用户进行了异步缴款。"));
      return 0;
    }
    FErrorInfo->AddErrors(channel->GetErrorInfo().get());
    // A request that never reached the office, or that it refused, leaves nothing waiting.
    if (!FateUnknown(sent) && StoreBatches(*before, nullptr) == 0) TakeOverBatches(*items, *before);
    LogMessage(QStringLiteral("TTaxPayG3Manager.PayTax_YB  ") + FErrorInfo->GetText());
    return 1;
  });
}

// Expects batches that already carry their serial, the same one in each, as it is taken from batch
// 0. On success requestText holds the complete JSON; on the failing returns it is still empty,
// because it is assigned last.
int32_t TTaxPayG3Manager::BuildKKQQFile(QString& requestText, ITaxPayG3XYItem& agreement, bool& wrapped,
                                        ITaxPayG3PCItems& items) {
  const TLogScope scope(StepName("BuildKKQQFile"));
  requestText.clear();
  wrapped = false;
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    if (items.GetCount() == 0) {
      FErrorInfo->Add(2006007, QStringLiteral("生成扣款请求文件失败！具体信息：不存在应征明细数据！"));
      return -1;
    }
    TJsonValue payment = TJsonValue::Object();
    payment.Set(QStringLiteral("zzdjxh"), agreement.GetDJXH());
    payment.Set(QStringLiteral("nsrsbh"), GetCurrentKjywr()->GetKJYWRBM());
    TJsonValue vouchers = TJsonValue::Array();
    for (int i = 0; i < items.GetCount(); ++i) {
      TJsonValue voucher = TJsonValue::Object();
      voucher.Set(QStringLiteral("yzpzxh"), items.GetItem(i)->GetYZPZXH());
      vouchers.Append(std::move(voucher));
    }
    payment.Set(QStringLiteral("yzpzxhGridlb"), std::move(vouchers));
    payment.Set(QStringLiteral("sfxyh"), agreement.GetSFXYH());
    payment.Set(QStringLiteral("zgswjgDm"), agreement.GetSKSSSWJGDM());
    payment.Set(QStringLiteral("lrrDm"), QStringLiteral("99999999999"));
    const QString serial = items.GetItem(0)->GetYBLSH();
    // These very bytes are hashed and, in the wrapped form, sent as base64 under "data", so the
    // receiver can hash what it decodes and compare. The serial joins the request later and is not
    // covered by the hash; the proof names it beside the hash instead.
    const QByteArray bytes = EncodeText(payment.ToJson(), "GBK");

    TJsonValue sent = payment;
    const QString kind = GetCAManager()->GetCAType();
    if (InKinds(kProofKinds, kind)) {
      TJsonValue proof = TJsonValue::Object();
      proof.Set(QStringLiteral("yblsh"), serial);
      proof.Set(QStringLiteral("sha256"),
                QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
      const QString signedProof = GetCAEncryptFile(proof.ToJson().toUtf8());
      // GetCAEncryptFile answers a failure with an empty path and has logged or reported it by
      // then, so no message is added here.
      if (signedProof.isEmpty()) return -1;
      const QByteArray signature = ReadAll(signedProof);
      // Removed before the content is judged, so that the file also goes away when it turns out
      // empty and the next line throws.
      QFile::remove(signedProof);
      if (signature.isEmpty()) throw Exception(QStringLiteral("无法读取缴款凭据文件%1。").arg(signedProof));
      if (InKinds(kWrappedKinds, kind)) {
        wrapped = true;
        // The wrapped request starts from a new object: the payment fields then travel only inside
        // "data", next to the certificate kind and the signature.
        sent = TJsonValue::Object();
        sent.Set(QStringLiteral("cajmfs"), kind);
        sent.Set(QStringLiteral("data"), QString::fromLatin1(bytes.toBase64()));
        sent.Set(QStringLiteral("cafile"), QString::fromLatin1(signature.toBase64()));
      }
    }
    // Set after the choice of form, so the serial stands at the top level of the plain and of the
    // wrapped request alike.
    sent.Set(QStringLiteral("yblsh"), serial);
    requestText = sent.ToJson();
    return 0;
  });
}

// Writes the proof to a work file, has the certificate layer turn it into a second file and
// returns that file's path. The caller owns the returned file and must delete it; an empty path
// means failure.
QString TTaxPayG3Manager::GetCAEncryptFile(const QByteArray& proof) {
  const TLogScope scope(StepName("GetCAEncryptFile"));
  return Guarded(scope, FErrorInfo.get(), QString(), [&] {
    const QString folder = GetSubAppInfo()->GetWorkPath();
    QDir().mkpath(folder);
    const QString base =
        QDir(folder).filePath(GetCurrentKjywr()->GetKJYWRBM() + QLatin1Char('_') + BaseFuncs()->NewID());
    const QString plain = base + QStringLiteral("_CAJK.xml");
    const QString encrypted = base + QStringLiteral("_CAJK_Encrpt.dat");
    QFile file(plain);
    // A short write counts as a failure too; otherwise a truncated proof could be signed.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(proof) != proof.size())
      throw Exception(QStringLiteral("无法写入缴款凭据文件%1。").arg(plain));
    // Closing flushes the buffered bytes. EncryptFile opens the file by its path and could
    // otherwise read an incomplete proof.
    file.close();
    const IntfPtr<ICAManager> certificates = GetCAManager();
    // The notice is optional and is tested before it is called. Its counterpart after the
    // encryption runs on success alone.
    if (const TCANotice notice = certificates->GetBeforeEncryptNotice()) notice(0);
    QString message;
    const bool done = certificates->EncryptFile(plain, encrypted, message);
    // Stands before the test of the result, so the unencrypted proof is removed whether or not the
    // encryption succeeded.
    QFile::remove(plain);
    if (!done) {
      // A failed encryption may have left part of its output, and no caller learns the path to
      // clean it up.
      QFile::remove(encrypted);
      LogMessage(QStringLiteral("[TTaxPayG3Manager.GetCAEncryptFile]") + message);
      if (!message.isEmpty()) FErrorInfo->Add(kMessageErrorCode, message);
      return QString();
    }
    if (const TCANotice notice = certificates->GetAfterEncryptNotice()) notice(0);
    return encrypted;
  });
}

// Returns 0 when each batch was settled, 1 when some failed and -1 when all failed or there was
// nothing to ask. Given batches take precedence; the condition is used only without them.
int32_t TTaxPayG3Manager::FeedBack_YB(ITaxPayG3PCQueryCondition* condition, ITaxPayG3PCItems* items,
                                      IProgressView* progress) {
  const TLogScope scope(StepName("FeedBack_YB"));
  FErrorInfo->Clear();
  if (!condition && !items) return -1;
  TProgress bar(progress, QStringLiteral("正在获取缴款反馈信息"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    bar.Move(20);
    IntfPtr<ITaxPayG3PCItems> batches(items);
    if (!batches) {
      // Overwrites the payment state in the caller's own condition, so that the load brings the
      // waiting batches; the other criteria stay as the caller set them.
      condition->SetJKZT(KKFKBZ_Processing);
      if (LoadObjects(condition, batches, nullptr) != 0) return -1;
    }
    if (batches->GetCount() == 0) {
      LogMessage(QStringLiteral("[TTaxPayG3Manager.FeedBack_YB] 没有需要获取反馈的数据！"));
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("没有需要获取反馈的数据！"));
      return -1;
    }
    bar.Move(50, QStringLiteral("正在获取缴款反馈"));
    int failures = 0;
    QString failureText;
    const auto fail = [&] {
      ++failures;
      failureText += QStringLiteral("\n\r") + FErrorInfo->GetText();
    };
    for (int i = 0; i < batches->GetCount(); ++i) {
      const IntfPtr<ITaxPayG3PCItem> batch = batches->GetItem(i);
      QString data;
      // A batch without an answer is counted and passed over, so one open payment does not keep
      // the following ones from being asked about.
      if (!batch || DoFeedBack_YB(*batch, data) != 0) {
        fail();
        continue;
      }
      // DealWithKKFK_JSON works on a list. A list of this one batch keeps the answer from touching
      // its neighbours.
      const IntfPtr<ITaxPayG3PCItems> alone = NewPCItems();
      alone->Add(batch.get());
      const QString code = batch->GetKKFHDM();
      // Emptied so that a code written while the answer is applied can be told from the old one.
      // If a batch enters with "003" and the step fails without setting a code, the field is still
      // empty and "003" is put back; a newly set code is kept.
      batch->SetKKFHDM(QString());
      TJsonValue answer;
      QString error;
      const bool parsed = TJsonValue::TryParse(data, answer, error);
      // The answer leaves the batch as it was unless it is stored.
      if (DealWithKKFK_JSON(alone.get(), parsed ? &answer : nullptr) != 0) {
        if (batch->GetKKFHDM().isEmpty()) batch->SetKKFHDM(code);
        fail();
      }
    }
    // The success text goes into the error list as well, so callers must go by the return value
    // and not by whether the list is empty.
    if (failures == 0) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("缴款成功！"));
    } else {
      FErrorInfo->Add(kMessageErrorCode, (failures == batches->GetCount() ? QStringLiteral("缴款失败！")
                                                                          : QStringLiteral("缴款已完成！")) +
                                             failureText);
    }
    GlobalVars()->WriteOperLog(QStringLiteral("用户进行了异步缴款反馈。"));
    bar.Move(100);
    // With three batches, no failure gives 0, one or two give 1, and three give -1.
    return failures == 0 ? 0 : failures == batches->GetCount() ? -1 : 1;
  });
}

// Returns 0 only with a non-empty result text in data; FeedBack_YB parses that text again and
// applies it.
int32_t TTaxPayG3Manager::DoFeedBack_YB(ITaxPayG3PCItem& batch, QString& data) {
  const TLogScope scope(StepName("DoFeedBack_YB"));
  data.clear();
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    const IntfPtr<INetManager> channel = GetJsonNetManager();
    const IntfPtr<INetRequest> request = channel->NewRequest(kCodeResult);
    TJsonValue question = TJsonValue::Object();
    question.Set(QStringLiteral("yblsh"), batch.GetYBLSH());
    request->SetRequestText(question.ToJson());
    const int32_t sent = channel->Send(request.get());
    TJsonValue answer;
    QString error;
    // The response is read before the send result is looked at, because a failed send can still
    // carry the code that refuses the serial. A response that is not a JSON object leaves the code
    // empty.
    const bool parsed = TJsonValue::TryParse(request->GetResponseText(), answer, error) && answer.IsObject();
    const QString code = parsed ? answer.TextAt(QStringLiteral("errorCode")) : QString();
    if (sent != nrSuccess) {
      // Only the office's refusal of the serial settles the payment as failed;
      // a server's error says nothing of it.
      if (code == kSerialRefused) MarkFeedBackFailed(batch);
      FErrorInfo->AddErrors(channel->GetErrorInfo().get());
      LogMessage(QStringLiteral("TTaxPayG3Manager.DoFeedBack_YB  ") + FErrorInfo->GetText());
      return -1;
    }
    if (!parsed) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("没有返回缴款结果。"));
      LogMessage(QStringLiteral("[TTaxPayG3Manager.DoFeedBack_YB]没有返回缴款结果。（LResponse = nil）"));
      return -1;
    }
    // Here the send itself succeeded, but both codes mean that there is no result to apply. A
    // batch the office is still working on keeps its waiting mark and can be asked about again.
    if (code == kStillWaiting || code == kSerialRefused) {
      if (code == kSerialRefused) MarkFeedBackFailed(batch);
      const QString message = answer.TextAt(QStringLiteral("errorMessage"));
      FErrorInfo->Add(kMessageErrorCode, message);
      LogMessage(QStringLiteral("[TTaxPayG3Manager.DoFeedBack_YB]") + message);
      return -1;
    }
    const TJsonValue* result = answer.Find(QStringLiteral("data"));
    // The result may come as a string containing JSON or as a nested value. {"data":"{}"} yields
    // the string's content and {"data":{}} is written back to text, so the caller gets text either
    // way.
    data = result && !result->IsNull() ? (result->IsString() ? result->Text() : result->ToJson()) : QString();
    if (!data.isEmpty() && data != QLatin1String("null")) return 0;
    // Reached with the text "null" as well, which must not be left in the output beside a failing
    // return.
    data.clear();
    FErrorInfo->Add(kMessageErrorCode, QStringLiteral("没有返回缴款结果。"));
    LogMessage(QStringLiteral("[TTaxPayG3Manager.DoFeedBack_YB]没有返回缴款结果。（data = '）"));
    return -1;
  });
}

// The failed state is built on a copy, stored, and taken over into the caller's batch only if
// storing worked. After a failed store the batch thus still shows the waiting state and its
// serial.
void TTaxPayG3Manager::MarkFeedBackFailed(ITaxPayG3PCItem& batch) {
  const TLogScope scope(StepName("MarkFeedBackFailed"));
  Guarded(scope, FErrorInfo.get(), [&] {
    const IntfPtr<ITaxPayG3PCItems> alone = NewPCItems();
    alone->Add(CopyOfBatch(*alone, batch).get());
    alone->GetItem(0)->SetKKFHDM(kNotDeducted);
    // The refused serial is dropped together with the waiting state, so the batch is no longer
    // tied to a request the office does not accept.
    alone->GetItem(0)->SetYBLSH(QString());
    if (StoreBatches(*alone, nullptr) == 0) TakeOverBatch(batch, *alone->GetItem(0));
  });
}
