// The five actions of the declaration manager and the request cycle they share.

#include "DeclareTexts.h"
#include "f_Kel_FJM_AmendDeclare.h"
#include "f_Kel_FJM_DeclareImpl.h"
#include "f_Kel_FJM_FeedBackParser.h"

#include "Common/Framework/DeclareActionLog.h"
#include "Common/Framework/DefaultProgressView.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/f_ServiceIntf.h"
#include "Platform/DateTimeText.h"
#include "Platform/Exceptions.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

// Runs the declaration manager's five actions through one shared cycle. A public method describes
// its action in a static TActionSpec and passes it, with a pointer to its worker, to RunAction,
// which checks the record and turns the worker's bool into 0 or -1. The workers generate files,
// exchange them through DoSendRequest and collect messages in FErrorInfo. Declaring and voiding
// store the new state before they send and put the record back when sending fails. Starting or
// revoking a correction does its table work inside one TTransaction, while feedback opens one for
// each file it parses.
struct TFJMDeclareManager::TActionSpec {
  const char16_t* Name;  // "Declare"
  // RunAction looks for this value in the record's GetOperations and refuses the action when it is
  // absent, so the worker is not reached.
  TDeclareAction Action;
  const char16_t* MissingText;  // added when no record is given
  const char16_t* MissingLog;
  // When true, the appended text already includes MissingText, because RunAction adds that to the
  // error list before it builds the log line.
  bool MissingLogTakesErrors;  // the error list's text is appended to the log
  const char16_t* RefusalText;
};

namespace {

using TSpec = const char16_t*;

const QString kForceCrypt = QStringLiteral("Force_Crypt");

// The factory's named variable "Force_Crypt" is "1" while a declaration is made.
class TForceCrypt {
 public:
  TForceCrypt() {
    IntfPtr<IServiceFactory> factory;
    GetServiceFactory(factory);
    // The store stays null when there is no factory; the constructor then sets nothing and the
    // destructor removes nothing.
    if (factory) factory->GetVariables(FStore);
    if (FStore) FStore->SetValue(kForceCrypt, QStringLiteral("1"));
  }
  ~TForceCrypt() {
    // The name is removed, not set back to an earlier value, so with two nested objects the
    // setting would end when the inner one goes.
    if (FStore) FStore->Remove(kForceCrypt);
  }
  TForceCrypt(const TForceCrypt&) = delete;
  TForceCrypt& operator=(const TForceCrypt&) = delete;

 private:
  IntfPtr<IVariables> FStore;
};

// The database transaction of one action: committed when asked, else rolled back.
class TTransaction {
 public:
  TTransaction() : FDb(GetDBMechanism()) {
    // Throwing here keeps the destructor from running, so a transaction that never began is not
    // rolled back.
    if (!FDb->BeginTransaction()) throw Exception(QStringLiteral("开启数据库事务失败：") + FDb->GetLastError());
  }
  ~TTransaction() {
    if (!FDone) FDb->Rollback();
  }
  TTransaction(const TTransaction&) = delete;
  TTransaction& operator=(const TTransaction&) = delete;
  bool Commit() {
    // The flag is set before the attempt, so the destructor does not roll back after a Commit that
    // answers false; the callers add the database message for that case.
    FDone = true;
    return FDb->Commit();
  }
  void Rollback() {
    FDone = true;
    FDb->Rollback();
  }

 private:
  IntfPtr<IDBMechanism> FDb;
  bool FDone = false;
};

// Dates in the request parameters are eight digits without separators: 5 March 2024 becomes
// 20240305.
const QString kParamsFormat = QStringLiteral("yyyyMMdd");

}  // namespace

// The checks run from cheap to specific: a record was given, it is of the non-resident kind, and
// it permits this action now. Each failed check leaves a message in FErrorInfo and gives -1, the
// same value Guarded is handed as its fallback, so a caller learns the reason only from the error
// list.
int32_t TFJMDeclareManager::RunAction(const TActionSpec& spec, IKel_DeclareInfo* info, IProgressView* progressView,
                                      TWorker worker) {
  const QString name = QString::fromUtf16(spec.Name);
  TLogScope scope(QStringLiteral("TFJMDeclareManager.") + name);
  // Cleared once here and not in the workers, so what a worker and its helpers add accumulates
  // into one list for the whole action.
  FErrorInfo->Clear();
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    if (!info) {
      FErrorInfo->Add(kMessageErrorCode, QString::fromUtf16(spec.MissingText));
      QString log = QString::fromUtf16(spec.MissingLog);
      if (spec.MissingLogTakesErrors) log += FErrorInfo->GetText();
      LogMessage(log);
      return -1;
    }
    // A record of another declaration type yields null here, which is why the workers can take
    // IFJMDeclareInfo by reference.
    const IntfPtr<IFJMDeclareInfo> record = IntfPtr<IKel_DeclareInfo>(info).As<IFJMDeclareInfo>();
    if (!record) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("参数异常。"));
      LogMessage(
          QStringLiteral("TFJMDeclareManager.Declare ADeclareInfo ADeclareInfo未实现非居民代扣代缴申报信息类型。"));
      return -1;
    }
    // The permitted set is read once and also handed to the refusal, so the message is built from
    // the same set that the decision used.
    const TDeclareActions allowed = record->GetOperations();
    if (!allowed.Contains(spec.Action)) {
      RefuseDeclareAction(*FErrorInfo, *record, spec.Action, allowed, QString::fromUtf16(spec.RefusalText));
      return -1;
    }
    const IntfPtr<IProgressView> progress = ProgressViewOrDefault(progressView);
    return (this->*worker)(*record, *progress) ? 0 : -1;
  });
}

int32_t TFJMDeclareManager::Declare(IKel_DeclareInfo* info, IProgressView* progress) {
  static const TActionSpec spec{u"Declare",    daDeclare,
                                u"参数异常。", u"TFJMDeclareManager.Declare ADeclareInfo = nil，提示：",
                                true,          u"当前申报记录不可执行申报操作。"};
  // Constructed before RunAction and destroyed after it returns, so the variable covers data
  // check, file generation and sending, on failure as well.
  const TForceCrypt forceCrypt;
  return RunAction(spec, info, progress, &TFJMDeclareManager::DoDeclare);
}

int32_t TFJMDeclareManager::FeedBack(IKel_DeclareInfo* info, IProgressView* progress) {
  static const TActionSpec spec{u"FeedBack",   daFeedback,
                                u"参数异常。", u"TFJMDeclareManager.FeedBack 参数ADeclareInfo = nil。",
                                false,         u"当前申报记录不能执行获取反馈操作。"};
  return RunAction(spec, info, progress, &TFJMDeclareManager::DoFeedBack);
}

int32_t TFJMDeclareManager::InvalidDeclare(IKel_DeclareInfo* info, IProgressView* progress) {
  static const TActionSpec spec{u"InvalidDeclare",
                                daCancel,
                                u"作废申报参数异常。",
                                u"TFJMDeclareManager.InvalidDeclare ADeclareInfo = nil，提示：",
                                true,
                                u"当前申报记录不可执行作废操作。"};
  return RunAction(spec, info, progress, &TFJMDeclareManager::DoInvalidDeclare);
}

int32_t TFJMDeclareManager::StartAmend(IKel_DeclareInfo* info, IProgressView* progress) {
  static const TActionSpec spec{u"StartAmend",
                                daStartAmend,
                                u"启动更正参数异常，请联系服务提供商。",
                                u"TFJMDeclareManager.StartAmend ADeclareInfo = nil，提示：",
                                true,
                                u"当前申报记录不可执行更正操作。"};
  return RunAction(spec, info, progress, &TFJMDeclareManager::DoStartAmendDeclare);
}

int32_t TFJMDeclareManager::RevokeAmend(IKel_DeclareInfo* info, IProgressView* progress) {
  static const TActionSpec spec{u"RevokeAmend",
                                daRevokeAmend,
                                u"撤销更正参数异常，请联系服务提供商。",
                                u"TFJMDeclareManager.RevokeAmend ADeclareInfo = nil，提示：",
                                true,
                                u"当前所得月份申报数据不可执行撤销更正操作。"};
  // The result is kept because a refresh makes sense only after a committed revoke; on -1 the
  // cached record is left as it was.
  const int32_t result = RunAction(spec, info, progress, &TFJMDeclareManager::DoRevokeAmend);
  if (result == 0) {
    // The restored rows are read afresh: the report managers' sums, the
    // equity-transfer schedules and this manager's record.
    if (const IntfPtr<IKel_FJM_CategoryManager> categories = Kel_FJM_CategoryManager())
      categories->ReSet();
    else
      ReSet();
  }
  return result;
}

void TFJMDeclareManager::WriteOperLog(IFJMDeclareInfo& info, const QString& action) {
  WriteDeclareOperLog(info, DeclareTexts::CategoryName(), action);
}

// Stores the record as declared and in processing before anything is sent. The object is changed
// first because SaveDeclareInfo writes what the object holds; a copy taken beforehand undoes that
// when the save answers nonzero, and the same restore is handed to Guarded for an exception.
bool TFJMDeclareManager::LockSBB(IFJMDeclareInfo& info) {
  TLogScope scope(QStringLiteral("TFJMDeclareManager.LockSBB"));
  // A record whose mark could not be stored stays as it was: it may be sent again.
  const IntfPtr<IFJMDeclareInfo> before(new TFJMDeclareInfo());
  before->AssignFrom(&info);
  const auto restore = [&] { info.AssignFrom(before.get()); };
  return Guarded(scope, FErrorInfo.get(), false, restore, [&] {
    info.SetSBBZ(SBBZ_Declared);
    info.SetSBSJ(Now());
    info.SetSBFKBZ(SBFKBZ_Processing);
    if (SaveDeclareInfo(&info) == 0) return true;
    restore();
    return false;
  });
}

// Does not bring back the values from before LockSBB but writes the fixed undeclared state: no
// feedback, not declared, MinDateTime as the time. It is meant for a record that LockSBB has
// marked and whose sending did not succeed.
bool TFJMDeclareManager::UnLockSBB(IFJMDeclareInfo& info) {
  TLogScope scope(QStringLiteral("TFJMDeclareManager.UnLockSBB"));
  return Guarded(scope, FErrorInfo.get(), false, [&] {
    info.SetSBFKBZ(SBFKBZ_None);
    info.SetSBBZ(SBBZ_NotDeclared);
    info.SetSBSJ(MinDateTime);
    return SaveDeclareInfo(&info) == 0;
  });
}

// Order matters: the data check comes before the lock, so a month that fails it never changes its
// record. After LockSBB has succeeded, each way out other than success goes through UnLockSBB, and
// a new early return must do the same.
bool TFJMDeclareManager::DoDeclare(IFJMDeclareInfo& info, IProgressView& progress) {
  const TProgressFinish finish(progress);
  progress.Start(QStringLiteral("正在生成申报信息，请稍候..."), 100, QStringLiteral("进度"));
  // No caller can send a month whose persons were never registered.
  if (!CheckDeclareData(info.GetSDYF())) return false;
  if (!LockSBB(info)) return false;
  bool done = false;
  try {
    // The bar starts at a random position from 0 to 9, since bounded(10) excludes 10.
    progress.SetPosition(QRandomGenerator::global()->bounded(10));
    progress.ProcessMessages();
    progress.SetProgress(progress.GetPosition(), 70);
    QStringList files;
    {
      const std::unique_ptr<IFJMDeclareFileGenerator> generator = NewGenerator();
      if (!generator->GenerateReportFile(info, files, &progress)) {
        // The generator keeps its own error list, so its messages must be copied before it is
        // destroyed at the end of this block.
        FErrorInfo->AddErrors(generator->GetErrorInfo().get());
        UnLockSBB(info);
        return false;
      }
      progress.SetPosition(100);
    }
    progress.StepIt();
    progress.ProcessMessages();
    progress.SetHint(QStringLiteral("正在发送申报信息，请稍候..."));
    progress.SetProgress(70, 100);
    done = DoSendRequest(info, QStringLiteral("6012"), progress, files);
  } catch (...) {
    // The record is unlocked first and the exception then passed on, so the Guarded call in
    // RunAction still deals with it.
    UnLockSBB(info);
    throw;
  }
  if (!done) {
    UnLockSBB(info);
    return false;
  }
  WriteOperLog(info, QStringLiteral("发送申报。"));
  return true;
}

// The list is both input and output: it brings the paths to upload and, on success, comes back
// holding the paths of the response files. On failure it keeps the upload paths. The business code
// decides which extra head values are set: 6047 and 6022 get their own, 6012 gets none.
bool TFJMDeclareManager::DoSendRequest(IFJMDeclareInfo& info, const QString& businessCode, IProgressView&,
                                       QStringList& files) {
  const IntfPtr<INetManager> net = GetNetManager();
  const IntfPtr<IBaseFuncs> baseFuncs = GetBaseFuncs();
  const IntfPtr<INetRequest> request = net->NewRequest(businessCode);
  const IntfPtr<IHttpHead> head = request->GetHead();
  head->SetWYSBH(info.GetWYSBH());
  // The package is named after the record's WYSBH, so a value of A1 gives A1.zip.
  head->SetValue(QString::fromUtf16(kNetHeadPackageName), info.GetWYSBH() + QStringLiteral(".zip"));
  if (businessCode == QLatin1String("6047")) {
    head->SetValue(QString::fromUtf16(kNetHeadVoidBatch), info.GetZFPCH());
  } else if (businessCode == QLatin1String("6022")) {
    // The batch number goes along only while a void is in processing; otherwise the literal N
    // takes its place. DoInvalidDeclare sets both the mark and the number that are read here.
    head->SetValue(QString::fromUtf16(kNetHeadVoidBatch),
                   info.GetZFBZ() == ZFBZ_Processing ? info.GetZFPCH() : QStringLiteral("N"));
    // An empty MD5BM is replaced by the literal 123, so this head value is never sent empty.
    head->SetValue(QString::fromUtf16(kNetHeadDigest),
                   info.GetMD5BM().isEmpty() ? QStringLiteral("123") : info.GetMD5BM());
  }
  QString params;
  // The period's two ends are both derived from the record's own month, not from the month the
  // manager currently holds.
  baseFuncs->SetParamValue(params, QStringLiteral("QSRQ"),
                           FormatDateTime(kParamsFormat, baseFuncs->PeriodStart(info.GetSDYF())));
  baseFuncs->SetParamValue(params, QStringLiteral("ZZRQ"),
                           FormatDateTime(kParamsFormat, baseFuncs->PeriodEnd(info.GetSDYF())));
  baseFuncs->SetParamValue(params, QStringLiteral("BBLB"), QString::fromUtf16(kFJMReportCode));
  baseFuncs->SetParamValue(params, QStringLiteral("sblxDm"), QString::number(info.GetSBLX()));
  head->SetParams(params);
  const IntfPtr<INetFileItems> uploads = request->GetUploadFiles();
  for (const QString& path : files) {
    const IntfPtr<INetFileItem> item = uploads->NewItem();
    // Only the file name goes into the item's name; the full path is kept apart as the local path.
    item->SetName(QFileInfo(path).fileName());
    item->SetLocalPath(path);
    uploads->Add(item.get());
  }
  const int32_t result = net->Send(request.get());
  // Copied before the result is examined, so messages of the channel reach the caller even when
  // the request succeeds.
  FErrorInfo->AddErrors(net->GetErrorInfo().get());
  // Only 0 is success: any other answer of the channel or the server is a failure.
  if (result != nrSuccess) {
    // The general text is added only when the channel gave no message of its own. A result of 5
    // without a message ends in a text that names code 5.
    if (net->GetErrorInfo()->GetCount() == 0)
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("发送请求失败，返回代码：%1。").arg(result));
    return false;
  }
  // The upload paths must go first, or DoFeedBack would parse its own request files along with the
  // answers.
  files.clear();
  const IntfPtr<INetFileItems> answers = request->GetResponseFiles();
  for (int32_t i = 0; i < answers->GetCount(); ++i) files << answers->GetItem(i)->GetLocalPath();
  return true;
}

// The parser collects errors in its own list; they are copied whether or not it succeeded, so its
// notes on a parsed file are kept too.
bool TFJMDeclareManager::SaveHQFKXX(IFJMDeclareInfo& info, const QString& file, IProgressView& progress) {
  TFJMFeedbackParser parser(*this, CurrentFeedbackOptions());
  const bool parsed = parser.Parse(&info, file, &progress);
  FErrorInfo->AddErrors(parser.GetErrorInfo().get());
  return parsed;
}

// Asks for the feedback with 6022, then parses the answers one by one and stops at the first that
// fails. With files A, B and C where B fails, A stays committed, B is rolled back and C is not
// read. An answer without files to parse counts as success.
bool TFJMDeclareManager::DoFeedBack(IFJMDeclareInfo& info, IProgressView& progress) {
  const TProgressFinish finish(progress);
  progress.Start(QStringLiteral("正在获取反馈信息，请稍候..."), 100, QStringLiteral("进度"));
  progress.SetPosition(10);
  QStringList files;
  {
    const std::unique_ptr<IFJMDeclareFileGenerator> generator = NewGenerator();
    if (!generator->GenerateFeedBackFile(info, files, &progress)) {
      FErrorInfo->AddErrors(generator->GetErrorInfo().get());
      return false;
    }
  }
  if (!DoSendRequest(info, QStringLiteral("6022"), progress, files)) return false;
  progress.SetPosition(40);
  progress.SetHint(QStringLiteral("正在解析反馈文件，请稍候..."));
  bool parsed = true;
  for (const QString& file : files) {
    // The head file is skipped by name, ignoring case and surrounding blanks, and opens no
    // transaction.
    if (QFileInfo(file).fileName().trimmed().compare(QLatin1String("SB_HEAD.xml"), Qt::CaseInsensitive) == 0) continue;
    // Declared inside the loop so that each file gets its own transaction; if the parser throws,
    // the destructor rolls back that file alone.
    TTransaction transaction;
    parsed = SaveHQFKXX(info, file, progress);
    if (!parsed) {
      transaction.Rollback();
      break;
    }
    if (!transaction.Commit()) {
      FErrorInfo->Add(kMessageErrorCode, DeclareTexts::DatabaseFailure());
      parsed = false;
      break;
    }
  }
  QString message = QStringLiteral("“获取反馈”操作完成。\r\n");
  // The record's feedback text is added only after success, so a failed run shows just the general
  // line.
  if (parsed) message += info.GetSBFKXX();
  const QString messageFile = GetBaseFuncs()->GetTempFileName(QStringLiteral(".~tmp"));
  QFile out(messageFile);
  if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) out.write(message.toUtf8());
  // The message file's path travels through the error list under its own code, so a successful
  // feedback also leaves an entry there. Callers must judge by the return value and not by an
  // empty list.
  FErrorInfo->Add(kReportFileErrorCode, messageFile);
  WriteOperLog(info, QStringLiteral("获取反馈。"));
  progress.SetPosition(100);
  // A file that failed to parse makes the feedback a failure; what the files
  // before it committed stays.
  return parsed;
}

// Writes the void mark to the table first, using a copy, and sends the request only once that is
// stored. If the first save fails, the caller's record has not been touched. A later request with
// 6022 finds the void by the batch number set here.
bool TFJMDeclareManager::DoInvalidDeclare(IFJMDeclareInfo& info, IProgressView& progress) {
  const TProgressFinish finish(progress);
  progress.Start(QStringLiteral("正在作废申报记录，请稍候..."), 100, QStringLiteral("进度"));
  const IntfPtr<IFJMDeclareInfo> voiding(new TFJMDeclareInfo());
  voiding->AssignFrom(&info);
  voiding->SetZFBZ(ZFBZ_Processing);
  voiding->SetZFPCH(GetBaseFuncs()->NewSerialNo());
  voiding->SetZFSJ(Now());
  if (SaveDeclareInfo(voiding.get()) != 0) return false;
  // What the record was before the void, put back when the request fails.
  const IntfPtr<IFJMDeclareInfo> before(new TFJMDeclareInfo());
  before->AssignFrom(&info);
  progress.SetPosition(10);
  // The generator and DoSendRequest read the batch number from info, so it must hold the void's
  // values before either runs.
  info.AssignFrom(voiding.get());
  bool sent = false;
  try {
    QStringList files;
    const std::unique_ptr<IFJMDeclareFileGenerator> generator = NewGenerator();
    if (!generator->GenerateInvalidFile(info, files, &progress)) {
      FErrorInfo->AddErrors(generator->GetErrorInfo().get());
    } else {
      progress.SetPosition(60);
      sent = DoSendRequest(info, QStringLiteral("6047"), progress, files);
    }
  } catch (...) {
    // The object follows the table: it goes back to its former values only if these could be
    // stored, so the two do not differ.
    if (SaveDeclareInfo(before.get()) == 0) info.AssignFrom(before.get());
    throw;
  }
  if (!sent) {
    // The authority never got the void: the record may be voided again.
    if (SaveDeclareInfo(before.get()) == 0) info.AssignFrom(before.get());
    return false;
  }
  progress.SetPosition(100);
  WriteOperLog(info, QStringLiteral("作废申报。"));
  return true;
}

// The amendment's table work and the new correction record share one transaction, so an early
// return or an exception undoes both. The caller's record and the cached one change only after the
// commit.
bool TFJMDeclareManager::DoStartAmendDeclare(IFJMDeclareInfo& info, IProgressView& progress) {
  TTransaction transaction;
  const TProgressFinish finish(progress);
  progress.Start(QStringLiteral("正在启动申报更正，请稍候..."), 100, QStringLiteral("进度"));
  {
    TFJMAmendDeclare amend;
    if (!amend.DoStartAmendDeclare(&info, &progress)) {
      FErrorInfo->AddErrors(amend.GetErrorInfo().get());
      return false;
    }
  }
  const TDateTime now = Now();
  // The count rises by one, so a record with SBCS 0 gets a correction with 1, and LoadData, which
  // takes the highest SBCS, finds the correction from then on. The amounts below start as those of
  // the amended record.
  const IntfPtr<IFJMDeclareInfo> correction(
      new TFJMDeclareInfo(SBLX_Correction, info.GetSBCS() + 1, CurrentDeclareInfoDefaults(info.GetSDYF())));
  correction->SetSCSJ(now);
  correction->SetKJYF(FormatDateTime(u"yyyyMM", now));
  correction->SetSBRS(info.GetSBRS());
  correction->SetSBRC(info.GetSBRC());
  correction->SetSRE(info.GetSRE());
  correction->SetYNSE(info.GetYNSE());
  correction->SetYINGKJSE(info.GetYINGKJSE());
  correction->SetYKJSE(info.GetYKJSE());
  correction->SetYBTSE(info.GetYBTSE());
  if (SaveDeclareInfo(correction.get()) != 0) return false;
  if (!transaction.Commit()) {
    FErrorInfo->Add(kMessageErrorCode, DeclareTexts::DatabaseFailure());
    return false;
  }
  info.AssignFrom(correction.get());
  // The caller may pass an object other than the cached one; both must then show the correction.
  // If they are the same object, the line above has already updated it.
  if (FDeclareInfo && FDeclareInfo.get() != &info) FDeclareInfo->AssignFrom(correction.get());
  progress.SetPosition(100);
  WriteOperLog(info, QStringLiteral("启动更正。"));
  return true;
}

// Undoes the amendment's table work, deletes the correction record and reads the one below it, all
// before the commit.
bool TFJMDeclareManager::DoRevokeAmend(IFJMDeclareInfo& info, IProgressView& progress) {
  TTransaction transaction;
  {
    TFJMAmendDeclare amend;
    if (!amend.DoRevokeAmend(&info, &progress)) {
      FErrorInfo->AddErrors(amend.GetErrorInfo().get());
      return false;
    }
  }
  if (!DeleteDeclareInfo(info)) return false;
  IntfPtr<IKel_DeclareInfo> previous;
  // This must follow the delete: LoadData takes the highest SBCS left, so with 0 and 1 stored and
  // 1 deleted it returns 0. Before the delete it would return the correction itself.
  LoadData(info.GetSDYF(), previous);
  // Without an earlier record the revoke is given up, and the transaction's destructor brings the
  // deleted correction back.
  if (!previous) return false;
  if (!transaction.Commit()) {
    FErrorInfo->Add(kMessageErrorCode, DeclareTexts::DatabaseFailure());
    return false;
  }
  FDeclareInfo = previous.As<IFJMDeclareInfo>();
  // The caller's object is overwritten last, because DeleteDeclareInfo and LoadData needed the
  // correction's own keys from it.
  info.AssignFrom(previous.get());
  WriteOperLog(info, QStringLiteral("撤销更正。"));
  return true;
}
