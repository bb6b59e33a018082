// The resident declaration's actions with the tax office: sending the
// month's package ("6013"), fetching its feedback ("6023") and voiding it
// ("6048"), with what they share: the state check, the request, the
// operation log. Every action empties the error list first and, after a
// success, leaves the result in it for the view's memo.

#include "YKYJDeclareManager.h"
#include "YKYJDeclarePackage.h"
#include "YKYJSendLock.h"

#include "Common/Framework/BusinessContext.h"
#include "Common/Framework/DeclareActionLog.h"
#include "Common/Framework/DefaultProgressView.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/NetManagerIntf.h"
#include "Common/Framework/ReportFile.h"
#include "Common/Framework/SaveTransaction.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/YKYJDeclareStates.h"

#include "Platform/Conversions.h"
#include "Platform/DateTimeText.h"
#include "Platform/Exceptions.h"
#include "Platform/Format.h"
#include "Platform/Json.h"

#include <QDir>
#include <QFile>

// What sets one action apart for RunAction: the operation to look for among those allowed, and the
// texts for a refusal and a success. The worker is passed beside it.
struct TYKYJDeclareManager::TActionSpec {
  const char* Name;  // "Declare"
  TDeclareAction Action;
  const char16_t* RefusalText;
  const char16_t* DoneText;  // the result when the worker left none
};

namespace {

QString Method(const char* name) { return QStringLiteral("TYKYJDeclareManager.") + QLatin1String(name); }

// DoDeclare has the package written here and removes it once the sending is over, whether it
// succeeded or not.
QString WorkFolder() { return QDir(GetSubAppInfo()->GetWorkPath()).filePath(QStringLiteral("YKYJDeclare")); }

// The answer's object under the name whose "result" is one of the texts; null when it has another shape.
const TJsonValue* ResultOf(const TJsonValue& answer, const QString& name) {
  // A missing part, a part that is no object and a result that is absent, no string or an unknown
  // word all give null. DoFeedBack can then branch on the four words alone.
  const TJsonValue* part = answer.Find(name);
  if (!part || !part->IsObject()) return nullptr;
  const TJsonValue* result = part->Find(QStringLiteral("result"));
  if (!result || !result->IsString()) return nullptr;
  static const QStringList kResults = {QStringLiteral("accepted"), QStringLiteral("refused"),
                                       QStringLiteral("processing"), QStringLiteral("unknown")};
  return kResults.contains(result->Text()) ? part : nullptr;
}

// An amount of the answer; 0 when it is no number.
Currency AnswerAmount(const TJsonValue& part, const char* name) {
  double value = 0;
  return TryStrToFloat(part.TextAt(QLatin1String(name)), value) ? Currency(value) : Currency();
}

// The payment result an accepted declaration's feedback brings ("kkfkbody"),
// as the non-resident feedback applies it: its flag, the tax due and paid,
// and the message; a paid declaration with nothing due needs no payment.
void ApplyPaymentResult(IKel_DeclareInfo& info, const TJsonValue& answer) {
  // The number must match too: a payment result for another declaration leaves this record as it
  // is.
  const TJsonValue* paid = answer.Find(QStringLiteral("kkfkbody"));
  if (!paid || !paid->IsObject() || paid->TextAt(QStringLiteral("jywysbh")) != info.GetWYSBH()) return;
  int32_t flag = 0;
  // Read before anything is set, so that a flag that is no number does not leave the record half
  // changed.
  if (!TryStrToInt(paid->TextAt(QStringLiteral("sfcg")), flag)) return;
  info.SetKKFKBZ(flag);
  info.SetFKSJ(Now());
  info.SetYBTSE(AnswerAmount(*paid, "ykkhj"));
  info.SetYKJSE(AnswerAmount(*paid, "ykje"));
  info.SetKKFKXX(paid->TextAt(QStringLiteral("fkxx")));
  // With the deducted flag, a paid amount below 1 is stored as zero: 0.40 becomes 0.
  if (info.GetYKJSE() < Currency(1) && flag == KKFKBZ_Deducted) info.SetYKJSE(Currency());
  // Comes after the flag was set above, because it may replace it. Deducted with nothing due ends
  // as not needed.
  if (info.GetYBTSE() == Currency() && flag == KKFKBZ_Deducted) info.SetKKFKBZ(KKFKBZ_NotNeeded);
}

}  // namespace

// The frame the five actions share: it checks the record and its state, runs the worker and makes
// sure that a success leaves a text in the error list. A worker reports failure by returning
// false, after which no result text is added.
int32_t TYKYJDeclareManager::RunAction(const TActionSpec& spec, IKel_DeclareInfo* info, IProgressView* progressView,
                                       TWorker worker) {
  const TLogScope scope(Method(spec.Name));
  FErrorInfo->Clear();
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    // The workers send and store under this report's code, so a record of another report is turned
    // away here.
    if (!info || info->GetBBLB() != QString::fromUtf16(kYKYJReportCode)) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("参数异常。"));
      return -1;
    }
    // The allowed operations are worked out from the record as handed in, before the worker
    // changes any of its flags.
    const TDeclareActions allowed = YKYJDeclareOperations(*info);
    if (!allowed.Contains(spec.Action)) {
      RefuseDeclareAction(*FErrorInfo, *info, spec.Action, allowed, QString::fromUtf16(spec.RefusalText));
      return -1;
    }
    const IntfPtr<IProgressView> progress = ProgressViewOrDefault(progressView);
    const bool done = (this->*worker)(*info, *progress);
    // The month is read afresh on the next use, whatever the action stored.
    FDeclareInfo = nullptr;
    if (!done) return -1;
    // DoDeclare and DoFeedBack leave a text of their own, which is kept. DoInvalidDeclare adds
    // none on success, so the user sees its DoneText.
    if (FErrorInfo->GetCount() == 0) FErrorInfo->Add(kMessageErrorCode, QString::fromUtf16(spec.DoneText));
    return 0;
  });
}

int32_t TYKYJDeclareManager::Declare(IKel_DeclareInfo* info, IProgressView* progress) {
  static const TActionSpec spec{"Declare", daDeclare, u"当前申报记录不可执行申报操作。", u"申报已发送。"};
  return RunAction(spec, info, progress, &TYKYJDeclareManager::DoDeclare);
}

int32_t TYKYJDeclareManager::FeedBack(IKel_DeclareInfo* info, IProgressView* progress) {
  static const TActionSpec spec{"FeedBack", daFeedback, u"当前申报记录不能执行获取反馈操作。", u"获取反馈完成。"};
  return RunAction(spec, info, progress, &TYKYJDeclareManager::DoFeedBack);
}

int32_t TYKYJDeclareManager::InvalidDeclare(IKel_DeclareInfo* info, IProgressView* progress) {
  static const TActionSpec spec{"InvalidDeclare", daCancel, u"当前申报记录不可执行作废操作。",
                                u"作废申请已发送，请获取反馈。"};
  return RunAction(spec, info, progress, &TYKYJDeclareManager::DoInvalidDeclare);
}

int32_t TYKYJDeclareManager::StartAmend(IKel_DeclareInfo* info, IProgressView* progress) {
  static const TActionSpec spec{"StartAmend", daStartAmend, u"当前申报记录不可执行更正操作。", u"已启动更正申报。"};
  return RunAction(spec, info, progress, &TYKYJDeclareManager::DoStartAmend);
}

int32_t TYKYJDeclareManager::RevokeAmend(IKel_DeclareInfo* info, IProgressView* progress) {
  static const TActionSpec spec{"RevokeAmend", daRevokeAmend, u"当前所得月份申报数据不可执行撤销更正操作。",
                                u"已撤销更正申报。"};
  return RunAction(spec, info, progress, &TYKYJDeclareManager::DoRevokeAmend);
}

// --- the request

bool TYKYJDeclareManager::Send(const QString& code, IKel_DeclareInfo& info, const QString& file, QString& response) {
  const IntfPtr<INetManager> net = GetNetManager();
  const IntfPtr<IBaseFuncs> baseFuncs = GetBaseFuncs();
  const IntfPtr<INetRequest> request = net->NewRequest(code);
  const IntfPtr<IHttpHead> head = request->GetHead();
  // The record's number goes out both by itself and as the package name, even in a request that
  // uploads no file.
  head->SetWYSBH(info.GetWYSBH());
  head->SetValue(QString::fromUtf16(kNetHeadPackageName), info.GetWYSBH() + QStringLiteral(".zip"));
  // In either of the two open void states the head carries the void's batch number, otherwise "N".
  // DoInvalidDeclare must therefore set the state and the batch number before it sends.
  const bool voiding = info.GetZFBZ() == ZFBZ_Processing || info.GetZFBZ() == ZFBZ_NoFeedback;
  head->SetValue(QString::fromUtf16(kNetHeadVoidBatch), voiding ? info.GetZFPCH() : QStringLiteral("N"));
  QString params;
  baseFuncs->SetParamValue(params, QStringLiteral("QSRQ"),
                           FormatDateTime(u"yyyyMMdd", baseFuncs->PeriodStart(info.GetSDYF())));
  baseFuncs->SetParamValue(params, QStringLiteral("ZZRQ"),
                           FormatDateTime(u"yyyyMMdd", baseFuncs->PeriodEnd(info.GetSDYF())));
  baseFuncs->SetParamValue(params, QStringLiteral("BBLB"), QString::fromUtf16(kYKYJReportCode));
  baseFuncs->SetParamValue(params, QStringLiteral("sblxDm"), QString::number(info.GetSBLX()));
  head->SetParams(params);
  // Only the declaration has a package to attach; feedback and void pass an empty name and upload
  // nothing.
  if (!file.isEmpty()) {
    const IntfPtr<INetFileItem> item = request->GetUploadFiles()->NewItem();
    item->SetName(QFileInfo(file).fileName());
    item->SetLocalPath(file);
    request->GetUploadFiles()->Add(item.get());
  }
  const int32_t result = net->Send(request.get());
  if (result != nrSuccess) {
    // The net manager's own messages are preferred. The return code is reported only when the list
    // is still empty, so that a failed send does not end without a text.
    FErrorInfo->AddErrors(net->GetErrorInfo().get());
    if (FErrorInfo->GetCount() == 0)
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("发送请求失败，返回代码：%1。").arg(result));
    return false;
  }
  // Filled in only on success; after false the caller's text is as it was.
  response = request->GetResponseText();
  return true;
}

bool TYKYJDeclareManager::Store(IKel_DeclareInfo& info) {
  // SaveDeclareInfo keeps what the error list holds only on success.
  return SaveDeclareInfo(&info) == 0;
}

// Changes the object only, so the caller must store it. SBLX and SBCS go into the number and have
// to be set before the call.
void TYKYJDeclareManager::Renumber(IKel_DeclareInfo& info) {
  const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
  if (!agent) throw Exception(QStringLiteral("没有当前扣缴义务人，无法生成申报唯一识别号。"));
  info.SetWYSBH(
      MakeWYSBH(QString::fromUtf16(kYKYJReportCode), agent->GetNSRSBH(), Now(), info.GetSBLX(), info.GetSBCS()));
}

void TYKYJDeclareManager::WriteOperLog(IKel_DeclareInfo& info, const QString& action) {
  WriteDeclareOperLog(info, QStringLiteral("综合所得预扣预缴表"), action);
}

// --- declare

bool TYKYJDeclareManager::DoDeclare(IKel_DeclareInfo& info, IProgressView& progress) {
  const TProgressFinish finish{progress};
  progress.Start(QStringLiteral("正在生成申报信息，请稍候..."), 100, QStringLiteral("进度"));
  // Read first, so that the check, the package and the copy kept for going back all work from the
  // same totals.
  ReadTotals(info);
  if (!CheckBeforeDeclare(info)) return false;
  const IntfPtr<IKel_DeclareInfo> before = NewDeclareInfo();
  before->AssignFrom(&info);
  // Written while the record's flags are still unchanged: should this throw, there is no state to
  // put back.
  const QString package = WriteYKYJPackage(info, WorkFolder());
  progress.SetPosition(30);
  bool sent = false;
  try {
    // The mark names this process before the record says it is being sent.
    const TYKYJSendLock lock(info.GetWYSBH());
    // Stored as being sent before the request goes out, so that a run broken off in between leaves
    // a record that says so. If this store fails, nothing is sent and the record is put back
    // below.
    info.SetSBBZ(SBBZ_Declared);
    info.SetSBFKBZ(SBFKBZ_Sending);
    info.SetSBSJ(Now());
    if (Store(info)) {
      progress.SetHint(QStringLiteral("正在发送申报信息，请稍候..."));
      progress.SetPosition(50);
      progress.ProcessMessages();
      QString response;
      sent = Send(QStringLiteral("6013"), info, package, response);
      if (sent) {
        info.SetSBFKBZ(SBFKBZ_None);
        // Should this store fail, the record still reads as sent once the mark is gone.
        Store(info);
      }
    }
  } catch (...) {
    // The record is put back and stored before the exception goes on, so that it does not stay
    // marked as being sent. The send lock is already released here, as it lives inside the try
    // block.
    info.AssignFrom(before.get());
    Store(info);
    QFile::remove(package);
    throw;
  }
  QFile::remove(package);
  // Covers a failed store and a failed send alike: in both the record returns to the copy taken
  // before its flags were changed.
  if (!sent) {
    info.AssignFrom(before.get());
    Store(info);
    return false;
  }
  progress.SetPosition(100);
  FErrorInfo->Add(kMessageErrorCode, QStringLiteral("申报发送成功，税务机关已接收，请稍后获取反馈。"));
  WriteOperLog(info, QStringLiteral("发送申报。"));
  return true;
}

// --- feedback

bool TYKYJDeclareManager::DoFeedBack(IKel_DeclareInfo& info, IProgressView& progress) {
  const TProgressFinish finish{progress};
  progress.Start(QStringLiteral("正在获取反馈信息，请稍候..."), 100, QStringLiteral("进度"));
  QString response;
  // The record has not been touched yet, so a failed request or a malformed answer can simply
  // return.
  if (!Send(QStringLiteral("6023"), info, QString(), response)) return false;
  progress.SetPosition(50);
  TJsonValue answer;
  QString error;
  // Taken once, before the flags change. It picks the part of the answer to read, the branch in
  // the transaction and the form of the final message.
  const bool voiding = info.GetZFBZ() == ZFBZ_Processing || info.GetZFBZ() == ZFBZ_NoFeedback;
  const TJsonValue* part = nullptr;
  if (TJsonValue::TryParse(response, answer, error) && answer.IsObject())
    part = ResultOf(answer, voiding ? QStringLiteral("void") : QStringLiteral("declaration"));
  if (!part) {
    FErrorInfo->Add(kMessageErrorCode, QStringLiteral("税务机关的反馈信息格式不正确。"));
    return false;
  }
  const QString result = part->TextAt(QStringLiteral("result"));
  const QString message = part->TextAt(QStringLiteral("message"));
  // The copy is for the undo callback: rolling back the database does not reset the caller's
  // object.
  const IntfPtr<IKel_DeclareInfo> before = NewDeclareInfo();
  before->AssignFrom(&info);
  // An accepted void writes two records, the voided one and its successor. The transaction keeps a
  // failure at the second from leaving the month with only the voided one.
  const int32_t stored = RunInSaveTransaction(
      *FErrorInfo,
      [&]() -> int32_t {
        if (voiding) {
          if (result == QLatin1String("processing")) {
            // The void stays open: this flag still counts as voiding, so the next feedback asks
            // about the void again.
            info.SetZFBZ(ZFBZ_Processing);
          } else if (result != QLatin1String("accepted")) {
            // Refused and unknown both end here. The declaration's own flags are not touched, so
            // it stands as it did before the void.
            info.SetZFBZ(ZFBZ_Failed);
          } else {
            // The voided declaration stays; the month starts again with a new first record.
            info.SetZFBZ(ZFBZ_Voided);
            if (!Store(info)) return -1;
            const IntfPtr<IKel_DeclareInfo> next = NewMonthRecord(info.GetSDYF());
            // Raised before Renumber, which builds the new number from it: a voided record with
            // SBCS 1 is followed by one with 2.
            next->SetSBCS(info.GetSBCS() + 1);
            Renumber(*next);
            return Store(*next) ? 0 : -1;
          }
          return Store(info) ? 0 : -1;
        }
        info.SetFKSJ(Now());
        info.SetSBFKXX(message);
        if (result == QLatin1String("accepted")) {
          // Only the first acceptance derives the payment flag from the tax due. On a later fetch
          // this would overwrite a payment already recorded, such as deducted. ApplyPaymentResult
          // runs afterwards, so that a payment result in the answer has the last word.
          if (info.GetSBFKBZ() != SBFKBZ_Accepted)
            info.SetKKFKBZ(info.GetYBTSE() == Currency() ? KKFKBZ_NotNeeded : KKFKBZ_NotDeducted);
          info.SetSBFKBZ(SBFKBZ_Accepted);
          ApplyPaymentResult(info, answer);
        } else if (result == QLatin1String("processing")) {
          info.SetSBFKBZ(SBFKBZ_Processing);
        } else if (result == QLatin1String("unknown")) {
          // The package never arrived: the month may be sent again as it is.
          info.SetSBFKBZ(SBFKBZ_None);
          info.SetSBBZ(SBBZ_NotDeclared);
        } else {
          // Refused: the month may be sent again, under a new number.
          info.SetSBFKBZ(SBFKBZ_Failed);
          info.SetSBBZ(SBBZ_NotDeclared);
          Renumber(info);
        }
        return Store(info) ? 0 : -1;
      },
      [&] { return TSaveUndo([&] { info.AssignFrom(before.get()); }); });
  if (stored != 0) return false;
  progress.SetPosition(100);
  // A refusal is still a successful fetch, so the action ends with true. The office's message and
  // its rows, if there are any, go into a report instead of a single message.
  if (!voiding && result == QLatin1String("refused")) {
    QStringList lines{message};
    if (const TJsonValue* rows = part->Find(QStringLiteral("rows")); rows && rows->IsArray())
      for (int32_t i = 0; i < rows->Count(); ++i) lines << rows->At(i).Text();
    AddReportFile(*FErrorInfo, lines.join(kCRLF) + kCRLF);
  } else {
    FErrorInfo->Add(kMessageErrorCode, message.isEmpty() ? QStringLiteral("获取反馈完成。") : message);
  }
  WriteOperLog(info, QStringLiteral("获取反馈。"));
  return true;
}

// --- void

bool TYKYJDeclareManager::DoInvalidDeclare(IKel_DeclareInfo& info, IProgressView& progress) {
  // Checked before the progress view starts and before any flag changes, so there is nothing to
  // put back.
  if (info.GetKKFKBZ() == KKFKBZ_Deducted || info.GetKKFKBZ() == KKFKBZ_NotNeeded) {
    FErrorInfo->Add(kMessageErrorCode, QStringLiteral("该申报已缴款或无需缴款，不能作废，请进行更正申报。"));
    return false;
  }
  const TProgressFinish finish{progress};
  progress.Start(QStringLiteral("正在作废申报记录，请稍候..."), 100, QStringLiteral("进度"));
  const IntfPtr<IKel_DeclareInfo> before = NewDeclareInfo();
  before->AssignFrom(&info);
  // Stored before it goes out: a void the office may have got is asked about, not forgotten.
  info.SetZFPCH(GetBaseFuncs()->NewSerialNo());
  info.SetZFBZ(ZFBZ_NoFeedback);
  // Send reads the batch number and the flag just set. If they cannot be stored no request goes
  // out, and only the object needs putting back.
  if (!Store(info)) {
    info.AssignFrom(before.get());
    return false;
  }
  QString response;
  bool sent = false;
  try {
    sent = Send(QStringLiteral("6048"), info, QString(), response);
  } catch (...) {
    info.AssignFrom(before.get());
    Store(info);
    throw;
  }
  // The flag and the batch number return to their earlier values, in the object and in the stored
  // record, so the declaration no longer counts as being voided.
  if (!sent) {
    info.AssignFrom(before.get());
    Store(info);
    return false;
  }
  // Should this store fail, the stored record keeps ZFBZ_NoFeedback, which DoFeedBack takes as
  // voiding just the same.
  info.SetZFBZ(ZFBZ_Processing);
  Store(info);
  progress.SetPosition(100);
  WriteOperLog(info, QStringLiteral("作废申报。"));
  return true;
}

// --- the query file

bool TYKYJDeclareManager::GenerateQueryFile(IKel_DeclareInfo* info, QString& fileName, int32_t) {
  const TLogScope scope(Method("GenerateQueryFile"));
  fileName.clear();
  FErrorInfo->Clear();
  return Guarded(scope, FErrorInfo.get(), false, [&] {
    if (!info || info->GetBBLB() != QString::fromUtf16(kYKYJReportCode)) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("参数异常。"));
      return false;
    }
    // The number becomes a file name, so it is checked before a path is built from it. The message
    // shows at most its first 128 characters, since a wrong value may have any length.
    if (!IsFileSafeWYSBH(info->GetWYSBH())) {
      FErrorInfo->Add(kMessageErrorCode,
                      QStringLiteral("申报唯一识别号【%1】不正确，不能生成查询文件。").arg(info->GetWYSBH().left(128)));
      return false;
    }
    const QString folder = GetSubAppInfo()->GetQueryPath();
    if (!QDir().mkpath(folder)) throw Exception(QStringLiteral("无法创建文件夹%1。").arg(folder));
    const QString path = QDir(folder).filePath(info->GetWYSBH() + QStringLiteral(".xml"));
    QFile file(path);
    // Truncate replaces the file of an earlier query for the same number. The QFile closes itself
    // when the function is left, also when this throws.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(YKYJMainReport(*info)) < 0)
      throw Exception(QStringLiteral("写入查询文件失败：%1").arg(path));
    fileName = path;
    return true;
  });
}
