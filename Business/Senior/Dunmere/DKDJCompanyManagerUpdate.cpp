// The company information update: a company's assessed information and
// rule sets fetched anew, from the tax office or from a media file, stored
// under the company's code, and the portal told; a new taxpayer number is
// handed over to the portal's number change.

#include "f_DKDJCompanyMgrImpl.h"

#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/DefaultProgressView.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"

#include "Platform/DateTimeText.h"

#include <QDir>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// Fetches a company's assessed information anew and carries it into the database, the memory and
// the portal. UpdateCompanyInfo checks the company and supplies a progress view;
// DoUpdateCompanyInfo works on a copy, fetches from a media file or by download, saves, and then
// either hands over a changed code or refreshes the portal. The result is 0 for a full update, 1
// for a handed-over code change, 3 when the fetch failed and no stored assessment was found, and
// -1 for other failures.
const QString kDatabaseFailure = QStringLiteral("执行数据库操作失败，请联系服务商。");
const QString kUpdateFailed = QStringLiteral("更新企业信息失败。");

// Below a random position of the range's end, never behind the start.
int RandomBelow(int start, int end) { return start + std::rand() % std::max(1, end - start); }

// The progress view runs from the start of the update to its end.
class TProgressRun {
 public:
  explicit TProgressRun(IProgressView& view) : FView(view) {
    FView.Start(QStringLiteral("正在更新企业信息，请稍候..."), 100, QStringLiteral("进度"));
  }
  ~TProgressRun() { FView.Finish(); }
  TProgressRun(const TProgressRun&) = delete;
  TProgressRun& operator=(const TProgressRun&) = delete;
  void Step(int position, const QString& hint) {
    FView.SetPosition(position);
    FView.SetHint(hint);
  }

 private:
  // Only a reference is held, so the view has to outlive the run.
  IProgressView& FView;
};

}  // namespace

int32_t TDKDJCompanyManager::UpdateCompanyInfo(IKjywrInfo* company, const QString& params, IProgressView* progress) {
  const TLogScope scope(QStringLiteral("TDKDJCompanyManager.UpdateCompanyInfo"));
  return Guarded(scope, FErrorInfo.get(), int32_t{-1}, [&] {
    if (!company) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("更新企业信息时未指定扣缴义务人信息。"));
      LogMessage(QStringLiteral("TDKDJCompanyManager.UpdateCompanyInfo AKJYWR = nil，详情：") + FErrorInfo->GetText());
      return int32_t{-1};
    }
    // Only a company the manager knows may be updated. The null test has to stand before this,
    // since the company is used from here on.
    if (!IsKnownCompany(company)) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("指定纳税人信息不存在。"));
      LogMessage(QStringLiteral("TDKDJCompanyManager.UpdateCompanyInfo 更新企业信息时传入的扣缴义务人实例异常：") +
                 QStringLiteral("FCompanyList.IndexOf(AKJYWR) = %1，AKJYWR <> KjywrInfo = %2，提示：%3")
                     .arg(IndexOfCompany(company))
                     .arg(QStringLiteral("True"), FErrorInfo->GetText()));
      return int32_t{-1};
    }
    const IntfPtr<IProgressView> view = ProgressViewOrDefault(progress);
    return DoUpdateCompanyInfo(*company, params, *view);
  });
}

int32_t TDKDJCompanyManager::DoUpdateCompanyInfo(IKjywrInfo& company, const QString& params, IProgressView& progress) {
  const TLogScope scope(QStringLiteral("TDKDJCompanyManager.DoUpdateCompanyInfo"));
  // Created outside the guarded body, so the view is finished after the errors of that body have
  // been dealt with, whichever return was taken.
  TProgressRun run(progress);
  return Guarded(scope, FErrorInfo.get(), int32_t{-1}, [&] {
    if (!FHDXXDownloader) {
      FErrorInfo->Add(kMessageErrorCode, kUpdateFailed);
      LogMessage(QStringLiteral("TDKDJCompanyManager.DoUpdateCompanyInfo FHDXXDownloader = nil，详情：") +
                 FErrorInfo->GetText());
      return int32_t{-1};
    }
    run.Step(RandomBelow(0, 10), QStringLiteral("正在校验授权信息，请稍候..."));
    // Works on the company itself and before the copy is taken, so whatever it fills in is part of
    // the copy too.
    if (!FPelmoraReact->BaseInfoPerfection(&company)) {
      FErrorInfo->AddErrors(FPelmoraReact->GetLastError().get());
      return int32_t{-1};
    }
    const IntfPtr<IKjywrInfo> copy = GlobalVars()->NewKjywrInfo();
    // Fetching and saving use the copy, so a failure up to the save leaves the caller's company
    // without half-fetched values.
    copy->AssignFrom(&company);
    const QString mediaFile = GetBaseFuncs()->GetParamValue(params, QStringLiteral("MediaFile"));
    int position = RandomBelow(0, 40);
    run.Step(position, QStringLiteral("正在下载核定信息，请稍候..."));

    int32_t fetched;
    // A media file named in the parameters wins over everything else. Next comes the download,
    // which needs a DJXH. Without a number, a declaration mode other than 0 is an error, and mode
    // 0 falls back to the default file under the configuration path.
    if (!mediaFile.isEmpty()) {
      fetched = FHDXXDownloader->DoImportMedia(copy.get(), mediaFile, nullptr);
    } else if (!copy->GetDJXH().isEmpty()) {
      fetched = FHDXXDownloader->DoDownLoad(copy.get(), nullptr);
    } else if (copy->GetDeclareMode() != 0) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("更新核定信息失败，企业登记序号为空。"));
      LogMessage(QStringLiteral("TDKDJCompanyManager.DoUpdateCompanyInfo 网络申报模式更新企业信息时登记序号为空。"));
      return int32_t{-1};
    } else {
      const QString defaultFile =
          QDir(GetSubAppInfo()->GetConfigPath()).filePath(QStringLiteral("RevenueFile/RevenueFile.dat"));
      fetched = FHDXXDownloader->DoImportMedia(copy.get(), defaultFile, nullptr);
    }
    // Continues from the last position, so the bar does not move back: from 25 the new value lies
    // between 25 and 99.
    position = RandomBelow(position, 100);
    run.Step(position, QStringLiteral("正在处理企业信息，请稍候..."));

    if (fetched != 0) {
      FErrorInfo->AddErrors(FHDXXDownloader->GetLastError().get());
      LogMessage(QStringLiteral("TDKDJCompanyManager.DoUpdateCompanyInfo 更新核定信息失败，提示：") +
                 FErrorInfo->GetText());
      // A failed fetch ends the update only when no assessed information is stored. Otherwise the
      // method goes on to save and refresh with what the copy holds, and reports the failure at
      // the end.
      if (!IsCompanyHasHDXX()) return int32_t{3};
    } else {
      // The update time is stamped only after a successful fetch, so a save after a failed one
      // keeps the old time.
      copy->SetValue(QStringLiteral("GXSJ"), FormatDateTime(u"yyyy-mm-dd hh:nn:ss", Now()));
    }

    // The row is stored under the company's own code; a new code is the
    // portal's number change to finish.
    const QString newCode = copy->GetKJYWRBM();
    // If the company has code A and the fetch brought B, the row is saved under A, the copy then
    // gets B back, and ChangeKJYWRBM receives both sides. Saving with B would store the row under
    // a number the portal has not changed yet.
    copy->SetKJYWRBM(company.GetKJYWRBM());
    copy->SetSWDJZH(company.GetKJYWRBM());
    if (!FManagHelper->SaveCompany(copy.get())) {
      FErrorInfo->AddErrors(FManagHelper->GetLastError().get());
      return int32_t{-1};
    }
    copy->SetKJYWRBM(newCode);
    copy->SetSWDJZH(newCode);
    // The logged-in data gets the copy with the new code already restored, and before the number
    // change is started.
    if (IsCurrentCompany(&company)) {
      CopyToLogined(*copy, QStringLiteral("系统错误，更新扣缴义务人信息时内存变量无记录。"));
      LogMessage(QStringLiteral("TDKDJCompanyManager.DoUpdateCompanyInfo 根据全局的KjywrInfo更新企业信息"));
    }
    if (company.GetKJYWRBM().compare(newCode, Qt::CaseInsensitive) != 0) {
      // The company must still hold the old code here, as it is the "before" side of the change.
      // This path therefore returns without assigning the copy to it.
      FPelmoraReact->ChangeKJYWRBM(&company, copy.get());
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      return int32_t{1};
    }
    // Reached when the codes are equal apart from case, so the company takes over the fetched
    // spelling. The assignment stands before the portal calls, and a failure there does not undo
    // it.
    company.AssignFrom(copy.get());
    if (!FPelmoraReact->UpdateCompanyInfo(copy.get())) {
      FErrorInfo->AddErrors(FPelmoraReact->GetLastError().get());
      return int32_t{-1};
    }
    FPelmoraReact->RefreshFrameCompanyInfo(copy.get());
    // The save and the refresh have succeeded, but a failed fetch still has to reach the caller as
    // -1.
    return fetched == 0 ? int32_t{0} : int32_t{-1};
  });
}

// Tells whether the two configuration tables hold any row at all. A database failure also gives
// false, so the update then ends with 3 just as if nothing were stored.
bool TDKDJCompanyManager::IsCompanyHasHDXX() {
  const TLogScope scope(QStringLiteral("TDKDJCompanyManager.IsCompanyHasHDXX"));
  return Guarded(scope, FErrorInfo.get(), false, [&] {
    const IntfPtr<IDBMechanism> db = GetDBMechanism();
    const IntfPtr<IDBQuery> query = db->NewQuery();
    if (!query) {
      FErrorInfo->Add(kMessageErrorCode, kDatabaseFailure);
      LogMessage(QStringLiteral("TDKDJCompanyManager.IsCompanyHasHDXX 创建数据库查询接口失败，提示：") +
                 FErrorInfo->GetText());
      return false;
    }
    if (!db->TableExists(QStringLiteral("PZB_NEW"))) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("数据库异常。"));
      LogMessage(QStringLiteral("TDKDJCompanyManager.IsCompanyHasHDXX 核定信息配置表不存在，提示：") +
                 FErrorInfo->GetText());
      return false;
    }
    // The counts of both tables are added up, so 0 rows in PZB_NEW and 5 in PZB give 5 and the
    // answer true. COUNT yields 0 for an empty table, so two empty tables give a sum of 0 and not
    // NULL.
    const QString sql = QStringLiteral(
        "SELECT SUM(HDXX) AS HDXXCOUNT FROM (SELECT COUNT(1) AS HDXX FROM PZB_NEW UNION ALL SELECT COUNT(1) AS HDXX "
        "FROM PZB)");
    if (!query->OpenSQL(sql)) {
      FErrorInfo->Add(kMessageErrorCode, kDatabaseFailure);
      LogMessage(QStringLiteral("TDKDJCompanyManager.IsCompanyHasHDXX 执行SQL【%1】失败，提示：%2。")
                     .arg(sql, FErrorInfo->GetText()));
      return false;
    }
    return query->RecordCount() == 1 && query->Fields(0)->AsInteger() > 0;
  });
}
