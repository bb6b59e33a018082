// The registration-number update: before a login the tax office is asked
// ("J116") whether the company's stored registration number is still
// current, once per company, or at every login in some regions; a new
// number is stored with the flag DJXHGXBZ.

#include "f_DKDJCompanyMgrImpl.h"

#include "DKDJCompanyDownLoader.h"

#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/DefaultProgressView.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/NetManagerIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Common/Framework/TraceHelpers.h"

#include "Platform/Json.h"

#include <stdexcept>

namespace {

// Checks with the tax office that the registration number stored for a company is current.
// UpdateDJXH works on a copy of the record and lets DoUpdateDJXH read the stored row, decide by
// flag and region whether to ask, send the request and judge the answer; UpdateDXXHBZToDB then
// stores the outcome. A result of 0 covers a finished check, one not needed and a company without
// a stored row alike, while -1 makes Login refuse the company. A new number reaches the database
// first, then the copy, and the caller's record last.
constexpr int kDatabaseErrorCode = 1000002;
constexpr int kQueryErrorCode = 2000002;

// The regions that check the number at every login, by prefix of the region
// code; the longest matching prefix decides.
struct TDJXHRegion {
  const char* prefix;
  bool checksAtLogin;
};
// clang-format off
const TDJXHRegion kDJXHRegions[] = {
    {"3302", false},  // within "33", the one exception
    {"3702", true},
    {"3502", true},
    {"64",   true},
    {"13",   true},
    {"33",   true},
};
// clang-format on

}  // namespace

// The first matching row decides, so a longer prefix must stand above the shorter one it refines:
// "330200" stops at "3302" and gives false, "330100" passes on to "33" and gives true. A region no
// row matches, or an empty one, gives false.
bool TDKDJCompanyManager::IsDJXHRegion(const QString& region) {
  for (const TDJXHRegion& row : kDJXHRegions)
    if (region.startsWith(QLatin1String(row.prefix))) return row.checksAtLogin;
  return false;
}

bool TDKDJCompanyManager::IsDJXHUpdateRegion() { return IsDJXHRegion(PlatformManager()->GetCurrentXZQHDM()); }

int32_t TDKDJCompanyManager::UpdateDJXH(IKjywrInfo* company, IProgressView* progress) {
  const TLogScope scope(QStringLiteral("TDKDJCompanyManager.UpdateDJXH"));
  return Guarded(scope, FErrorInfo.get(), int32_t{-1}, [&] {
    // Tested before the company, so with the setting off even a null company gives 0.
    if (!GetSysConfig()->GetUpdateDJXH()) {
      LogMessage(QStringLiteral("[TDKDJCompanyManager.UpdateDJXH] 登记序号地区未启用，无需处理"));
      return int32_t{0};
    }
    if (!company) throw std::runtime_error("未指定扣缴义务人信息");
    const IntfPtr<IKjywrInfo> copy = GlobalVars()->NewKjywrInfo();
    copy->AssignFrom(company);
    // However it ends, the company gets the copy's values.
    struct TCopyBack {
      IKjywrInfo& company;
      IKjywrInfo& copy;
      ~TCopyBack() { company.AssignFrom(&copy); }
    } copyBack{*company, *copy};
    // The result is settled before copyBack runs. By then the swap inside DoUpdateDJXH has put
    // back the current company's old number; were that the same record as company, restoring it
    // later would undo the new number.
    return DoUpdateDJXH(*company, *copy, progress);
  });
}

int32_t TDKDJCompanyManager::DoUpdateDJXH(IKjywrInfo& company, IKjywrInfo& copy, IProgressView* progress) {
  const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
  query->SetSQL(QStringLiteral("SELECT KJYWRID,KJYWRBM,DJXH,DJXHGXBZ FROM KJYWRXXB WHERE KJYWRID=:KJYWRID"));
  query->GetParams()->SetParam(QStringLiteral("KJYWRID"), company.GetKJYWRID());
  if (!query->Open()) {
    FErrorInfo->Add(kQueryErrorCode, QStringLiteral("查询当前企业信息出错，请检查代扣代缴安装是否正确！"));
    LogSQLError(query->GetSQL(), query->GetLastError());
    return -1;
  }
  if (query->IsEmpty()) {
    LogMessage(QStringLiteral("[TDKDJCompanyManager.UpdateDJXH] LQry.RecordCount = 0") + query->GetSQL());
    return 0;
  }
  query->First();
  const int32_t checked = query->FieldByName(QStringLiteral("DJXHGXBZ"))->AsInteger();
  const QString oldNumber = query->FieldByName(QStringLiteral("DJXH"))->AsString();
  const QString code = query->FieldByName(QStringLiteral("KJYWRBM"))->AsString();
  query->Close();
  // Asks when the flag is not 1, and again in spite of the flag in a region that checks at every
  // login: flag 1 with region "3702" goes on, flag 1 with "3302" ends here.
  if (checked == 1 && !IsDJXHUpdateRegion()) {
    LogMessage(QStringLiteral("[TDKDJCompanyManager.UpdateDJXH] 登记序号已更新过，无需处理"));
    return 0;
  }

  // The request channel names the company by the row's code and number;
  // the current company gets its own back however the check ends.
  const TDKDJCurrentCompanySwap swap(code, oldNumber);
  const IntfPtr<IProgressView> view = ProgressViewOrDefault(progress);
  view->Start(QStringLiteral("正在更新登记序号，请稍候..."), 100, QStringLiteral("进度"));
  const TProgressFinish finish(*view);

  const IntfPtr<INetManager> channel = GetJsonNetManager();
  const IntfPtr<INetRequest> request = channel->NewRequest(QStringLiteral("J116"));
  TJsonValue text = TJsonValue::Object();
  text.Set(QStringLiteral("djxh"), oldNumber);
  request->SetRequestText(text.ToJson());
  const int32_t sent = channel->Send(request.get());
  const QString response = request->GetResponseText();
  if (response.isEmpty()) {
    LogMessage(QStringLiteral("TDKDJCompanyManager.UpdateDJXH 网络异常，未收到反馈信息，请稍后重试。"));
    return -1;
  }
  // Any refusal of the channel or the office is a failed check.
  if (sent != nrSuccess) {
    LogMessage(QStringLiteral("TDKDJCompanyManager.UpdateDJXH 失败：") + channel->GetErrorInfo()->GetText());
    return -1;
  }
  TJsonValue answer;
  QString error;
  const TJsonValue* data =
      TJsonValue::TryParse(response, answer, error) ? answer.Find(QStringLiteral("data")) : nullptr;
  if (!data) {
    LogMessage(QStringLiteral("[TDKDJCompanyManager.UpdateDJXH]未获取到新登记序号"));
    return -1;
  }
  // A text member is taken as it is and another kind as its JSON: 123 gives "123", and a JSON null
  // gives "null", which the next test treats as no new number.
  const QString newNumber = data->IsString() ? data->Text() : data->ToJson();
  if (!newNumber.isEmpty() && newNumber != QLatin1String("null")) {
    // The copy takes the number only once the database has it, so record and row do not part when
    // the update fails.
    if (UpdateDXXHBZToDB(copy.GetKJYWRID(), newNumber)) {
      const QString change = company.GetKJYWRBM() + QStringLiteral("】的登记序号由【") + oldNumber +
                             QStringLiteral("】改为【") + newNumber + QStringLiteral("】");
      GlobalVars()->WriteOperLog(QStringLiteral("纳税人：【") + change);
      copy.SetDJXH(newNumber);
      LogMessage(QStringLiteral("登记序号更新成功，信息--纳税人：【") + change);
    }
  } else {
    UpdateDXXHBZToDB(copy.GetKJYWRID(), QString());
    LogMessage(QStringLiteral("登记序号不需要更新，修改数据库状态DJXHGXBZ=1"));
  }
  return 0;
}

bool TDKDJCompanyManager::UpdateDXXHBZToDB(int32_t kjywrId, const QString& djxh) {
  const TLogScope scope(QStringLiteral("TDKDJCompanyManager.UpdateDXXHBZToDB"));
  return Guarded(scope, FErrorInfo.get(), false, [&] {
    const IntfPtr<IDBCommand> command = GetDBMechanism()->NewCommand();
    const IntfPtr<IDBParams> params = command->GetParams();
    // An empty number means no change and must not reach the DJXH column, where it would wipe the
    // stored number, so just the flag is set. Either statement sets DJXHGXBZ to 1, which lets
    // later logins outside the checking regions skip the request.
    if (djxh.isEmpty()) {
      command->SetSQL(QStringLiteral("UPDATE KJYWRXXB SET DJXHGXBZ=1 WHERE KJYWRID=:KJYWRID"));
    } else {
      command->SetSQL(QStringLiteral("UPDATE KJYWRXXB SET DJXH=:DJXH, DJXHGXBZ=1 WHERE KJYWRID=:KJYWRID"));
      params->SetTextParam(QStringLiteral("DJXH"), djxh);
    }
    params->SetParam(QStringLiteral("KJYWRID"), kjywrId);
    if (command->Execute()) return true;
    FErrorInfo->Add(kDatabaseErrorCode, QStringLiteral("执行数据库操作失败，请联系服务商。"));
    LogMessage(QStringLiteral("[TDKDJCompanyManager.UpdateDXXHBZToDB] SQL:") + command->GetSQL());
    return false;
  });
}
