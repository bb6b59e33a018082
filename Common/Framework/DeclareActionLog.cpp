// The declaration managers' operation log and refusals.

#include "DeclareActionLog.h"

#include "ErrorInfo.h"
#include "GlobalVarsGetters.h"
#include "GlobalVarsIntf.h"
#include "KjywrInfoIntf.h"
#include "ServiceAccessors.h"
#include "TraceHelpers.h"

#include "Platform/Format.h"

// Without a current agent the line is still written, with the tax and registration numbers empty.
// The action is appended after formatting, so a percent sign in it is never read as a placeholder.
void WriteDeclareOperLog(IKel_DeclareInfo& info, const QString& category, const QString& action) {
  const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
  GlobalVars()->WriteOperLog(Format(QStringLiteral("ID[%d]税号[%s]登记序号[%s]所得月份[%s]报表类别[%s]："),
                                    {info.GetKJYWRID(), agent ? agent->GetNSRSBH() : QString(),
                                     agent ? agent->GetDJXH() : QString(), info.GetSDYF(), category}) +
                             action);
}

// Neither throws nor returns a result, so the caller must leave the action itself after calling
// this.
void RefuseDeclareAction(IErrorInfo& errors, IKel_DeclareInfo& info, TDeclareAction action, TDeclareActions allowed,
                         const QString& refusal) {
  errors.Add(kMessageErrorCode, refusal);
  // The single refused action is wrapped in a set so that DeclareActionNames can name it just as
  // it names the allowed ones.
  LogMessageFmt(QStringLiteral(
                    "申报记录：唯一识别号【%s】、申报标志【%d】、申报反馈标志【%d】、扣款反馈标志【%d】、作废标志【%d】"
                    "不可执行【%s】操作，当前可操作【%s】"),
                {info.GetWYSBH(), info.GetSBBZ(), info.GetSBFKBZ(), info.GetKKFKBZ(), info.GetZFBZ(),
                 DeclareActionNames(TDeclareActions{action}), DeclareActionNames(allowed)});
}
