/*
 * Decides with one query whether anyone with income rows in the month still lacks a registration
 * number. The month is fixed in the constructor, while the agent is read anew at each call. False
 * can mean that such a person exists or that the check itself failed; the entry in the error list
 * tells which.
 */
#include "f_Kel_FJM_Check_DeclareData.h"

#include "DeclareTexts.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/SqlFormat.h"
#include "Common/Framework/TraceHelpers.h"
#include "Platform/Exceptions.h"

TFJMDeclareDataChecker::TFJMDeclareDataChecker(QString sdyf) : FSDYF(std::move(sdyf)) { CreateErrorInfo(FErrorInfo); }

bool TFJMDeclareDataChecker::DOcheckNSRDjxh() {
  TLogScope scope(QStringLiteral("TFJMDeclareDataChecker.DOcheckNSRDjxh"));
  return Guarded(scope, FErrorInfo.get(), false, [&] {
    const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
    if (!agent) throw Exception(QStringLiteral("没有当前扣缴义务人。"));
    const int32_t kjywrid = agent->GetKJYWRID();
    // A registration number that was never written (NULL) counts as missing,
    // just as an empty one does.
    const QString sql = FormatSQL(
        QStringLiteral("select NSRID from NSRJCXXZB where NSRID in (select nsrid from Kel_FJM_LDSDB where KJYWRID=%d "
                       "and sdyf=%q UNION  select nsrid from Kel_FJM_FLDSDB where KJYWRID=%d and sdyf=%q ) "
                       "AND IFNULL(ZZRDJXH,'')=''"),
        {kjywrid, FSDYF, kjywrid, FSDYF});
    TraceSQL(sql);
    const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
    if (!query->OpenSQL(sql)) {
      FErrorInfo->Add(kMessageErrorCode, DeclareTexts::DatabaseFailure());
      LogMessageFmt(QStringLiteral("DOcheckNSRDjxh 执行SQL【%s】异常，原因：%s。"), {sql, query->GetLastError()});
      return false;
    }
    // A single row is enough to refuse the month. The message names no person, so the rows
    // themselves are not read.
    if (!query->IsEmpty()) {
      FErrorInfo->Add(
          kMessageErrorCode,
          QStringLiteral(
              "存在人员信息采集后，从未报送成功过的人员，请从【人员信息采集】菜单进行【报送】和【获取反馈】。"));
      return false;
    }
    return true;
  });
}
