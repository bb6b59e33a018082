// The registration of a company: its information downloaded (or, for a
// media declaration without an answer, made locally), matched against the
// companies already known, checked, given an id and saved.

#include "f_DKDJCompanyMgrImpl.h"

#include "CommonCompanyFile.h"

#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/DefaultProgressView.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Common/Framework/TraceHelpers.h"

#include <cstdlib>
#include <stdexcept>

namespace {

// Registers a company from a registration info and returns it through an out parameter that stays
// null on failure. RegisteCompany verifies the input, refuses known duplicates early and downloads
// the candidates; DoRegisteCompany matches them against the known companies, settles on one,
// checks it, gives it an id and saves it. The database is written before the company list or a
// former record changes, so a failed save leaves those as they were. Reasons for failure collect
// in FErrorInfo.
constexpr int kDatabaseErrorCode = 1000002;

QString AlreadyRegistered(const QString& code) {
  return QStringLiteral("纳税人识别号【%1】已存在，请勿重复注册。").arg(code);
}

// The region code occurs in a short and a long form, and both have to be accepted.
bool IsCertificateRegion(const QString& region) {
  return region == QLatin1String("31") || region == QLatin1String("3100");
}

// The position plus a random step below the rest of the range.
int StepBelow(IProgressView& view, int range) {
  // At position 40 with range 100 the result lies between 40 and 99. The lower limit of 1 keeps
  // the divisor positive when the position has reached the range: at 100 the remainder is 0 and
  // the position stays.
  return view.GetPosition() + std::rand() % std::max(1, range - view.GetPosition());
}

// A modal dialog is shown while the progress view is hidden.
template <class Show>
void WhileHidden(IProgressView& view, Show&& show) {
  // The view is shown again only if it was showing before, so a caller that runs without visible
  // progress does not get a window afterwards.
  const bool showing = view.IsShowing();
  if (showing) view.Hide();
  show();
  if (showing) view.Show();
}

QString BoolText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

}  // namespace

// --- RegisteCompany

void TDKDJCompanyManager::RegisteCompany(IDKDJRegisteInfo* info, IProgressView* progress,
                                         IntfPtr<IKjywrInfo>& company) {
  const TLogScope scope(QStringLiteral("TDKDJCompanyManager.RegisteCompany"));
  company = nullptr;
  const IntfPtr<IProgressView> view = ProgressViewOrDefault(progress);
  // The password is wanted only for this registration.
  struct TEnd {
    IProgressView& view;
    IDKDJRegisteInfo* info;
    // Runs on every way out, after the guarded body has finished, so DeclarePasswordCheck can
    // still read the password. The caller's own info object loses its password, whether the
    // registration succeeded or not.
    ~TEnd() {
      view.Finish();
      if (info) info->SetPassword(QString());
    }
  } end{*view, info};
  Guarded(scope, FErrorInfo.get(), [&] {
    view->Start(QStringLiteral("进度"), 100, QStringLiteral("正在注册企业，请稍候..."));
    if (!info) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("参数IDKDJRegisteInfo不能为空。"));
      LogMessage(QStringLiteral("TDKDJCompanyManager.RegisteCompany 参数ARegister为空。"));
      return;
    }
    QString message;
    if (!info->Verify(message)) {
      FErrorInfo->Add(kMessageErrorCode, message);
      return;
    }
    const uint8_t kind = info->GetRegisteType();
    // These two types may come without a code, so they skip the early duplicate check;
    // DoRegisteCompany compares the downloaded companies in any case.
    if (kind != rtByStartParam && kind != rtByNetAccount) {
      if (info->GetKJYWRBM().isEmpty()) throw std::runtime_error("注册时扣缴义务人编码未指定。");
      IntfPtr<IKjywrInfos> valid;
      GetValidCompanies(valid);
      const int32_t index = valid ? valid->IndexOfKJYWRBM(info->GetKJYWRBM()) : -1;
      // On M9 a valid company with this code always blocks. Elsewhere only FBMSBBABZ "0" stops
      // here; an empty value passes, but DoRegisteCompany later accepts nothing but "1" unless the
      // start is from outside or in portal mode.
      if (index >= 0 && (PlatformManager()->GetPlatformType() == QLatin1String("M9") ||
                         valid->GetKjywrInfo(index)->GetValue(QStringLiteral("FBMSBBABZ")) == QLatin1String("0"))) {
        FErrorInfo->Add(kMessageErrorCode, AlreadyRegistered(info->GetKJYWRBM()));
        return;
      }
    }
    view->SetHint(QStringLiteral("正在下载企业信息，请稍候..."));
    // The position starts between 0 and 9, and the step after the download adds 0 to 49, so it is
    // at most 58 when processing begins.
    view->SetPosition(std::rand() % 10);
    IntfPtr<IKjywrInfos> downloaded;
    if (!DoDownloadCompany(*info, downloaded)) return;
    // A true result promises at least one company, so an empty list here is treated as an internal
    // error and not as a user message.
    if (!downloaded || downloaded->GetCount() == 0) throw std::runtime_error("下载企业信息产生不可预期错误。");
    view->SetPosition(view->GetPosition() + std::rand() % 50);
    view->SetHint(QStringLiteral("正在处理企业信息，请稍候..."));
    DoRegisteCompany(*info, *downloaded, company, *view);
    if (company) {
      // Reached for a newly saved company and also for one already valid that an outside or portal
      // start has taken over.
      UpdateDXXHBZToDB(company->GetKJYWRID(), QString());
      LogMessage(QStringLiteral("TDKDJCompanyManager.RegisteCompany 登记序号不需要更新，修改数据库状态DJXHGXBZ=1"));
    }
  });
}

// Returns true only with at least one company in the list. On false the reason has already been
// added to FErrorInfo, so the caller simply leaves.
bool TDKDJCompanyManager::DoDownloadCompany(IDKDJRegisteInfo& info, IntfPtr<IKjywrInfos>& companies) {
  const TLogScope scope(QStringLiteral("TDKDJCompanyManager.DoDownloadCompany"));
  return Guarded(scope, FErrorInfo.get(), false, [&] {
    if (!FCompanyDownLoader) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("注册失败，请联系服务提供商。"));
      LogMessage(QStringLiteral("TDKDJCompanyManager.RegisteCompany FCompanyDownLoader = nil，详情：") +
                 FErrorInfo->GetText());
      return false;
    }
    if (companies) companies->Clear();
    const int32_t answer = FCompanyDownLoader->DoDownLoad(&info, companies, nullptr);
    // A downloaded answer with an empty list does not count as success; it falls through to the
    // downloader's errors.
    if (answer == drDownloaded && companies && companies->GetCount() > 0) return true;
    // Only a missing answer in declaration mode 0 allows a local record. In the other modes, and
    // for any other answer, the registration fails.
    if (answer == drNoAnswer && info.GetSBMS() == 0) {
      const IntfPtr<IKjywrInfo> local = GlobalVars()->NewKjywrInfo();
      // The entered code serves for both number fields. No DJXH is set here, so MatchList can find
      // this record's counterpart by code alone.
      local->SetKJYWRBM(info.GetKJYWRBM());
      local->SetSWDJZH(info.GetKJYWRBM());
      local->SetValue(QStringLiteral("KJYWRMC"), info.GetKJYWRMC());
      local->SetDeclareMode(info.GetSBMS());
      if (IsCertificateRegion(PlatformManager()->GetCurrentXZQHDM())) local->SetDZBSZH(info.GetAccount());
      // The downloader may have left the list null, so one is created before the local record is
      // added.
      if (!companies) companies = GlobalVars()->GetKjywrInfos();
      companies->Add(local.get());
      return true;
    }
    FErrorInfo->AddErrors(FCompanyDownLoader->GetLastError().get());
    return false;
  });
}

void TDKDJCompanyManager::DoRegisteCompany(IDKDJRegisteInfo& info, IKjywrInfos& downloaded,
                                           IntfPtr<IKjywrInfo>& company, IProgressView& progress) {
  const TLogScope scope(QStringLiteral("TDKDJCompanyManager.DoRegisteCompany"));
  company = nullptr;
  Guarded(scope, FErrorInfo.get(), [&] {
    IntfPtr<IKjywrInfos> all;
    GetAllCompanies(all);
    if (!all) return;
    IntfPtr<IKjywrInfos> valid;
    IntfPtr<IKjywrInfos> invalid;
    // All downloaded companies are matched before one is chosen, so valid and invalid can hold
    // matches of several candidates.
    MatchList(downloaded, *all, valid, invalid);
    if (downloaded.GetCount() == 0) throw std::runtime_error("not predicted situation");

    if (valid->GetCount() > 0) {
      // For these starts an already valid company is the wanted result and not a duplicate.
      // Several matches go to the branch selector if there is one, otherwise the first is taken;
      // if the selector chooses nothing, company stays null.
      if (GlobalVars()->GetStartFlag() == QLatin1String("1") || GetSysConfig()->GetPortalMode()) {
        if (valid->GetCount() > 1 && FBranchSelector)
          WhileHidden(progress, [&] { FBranchSelector->Select(valid.get(), company); });
        else
          company = valid->GetKjywrInfo(0);
        return;
      }
      const IntfPtr<IKjywrInfo> first = valid->GetKjywrInfo(0);
      // A valid match ends the registration on M9, or when its FBMSBBABZ is anything but "1". With
      // "1" on another platform the code may be registered again, subject to the DJXH comparison
      // further down.
      if (PlatformManager()->GetPlatformType() == QLatin1String("M9") ||
          first->GetValue(QStringLiteral("FBMSBBABZ")) != QLatin1String("1")) {
        FErrorInfo->Add(kMessageErrorCode, AlreadyRegistered(first->GetKJYWRBM()));
        return;
      }
    }

    IntfPtr<IKjywrInfo> chosen;
    // A single candidate needs no dialog. With two or more the picker is required, and a null
    // choice afterwards is reported as the user's cancellation.
    if (downloaded.GetCount() < 2) {
      chosen = downloaded.GetKjywrInfo(0);
    } else {
      if (!FCompanyPicker) {
        FErrorInfo->Add(kMessageErrorCode, QStringLiteral("系统错误，请联系服务提供商。"));
        LogMessage(QStringLiteral("TDKDJCompanyManager.DoRegisteCompany FCompanyPicker = nil，详情：") +
                   FErrorInfo->GetText());
        return;
      }
      WhileHidden(progress, [&] { FCompanyPicker->Pick(&downloaded, chosen); });
      if (!chosen) {
        FErrorInfo->Add(kMessageErrorCode, QStringLiteral("用户取消操作。"));
        LogMessage(QStringLiteral("TDKDJCompanyManager.DoRegisteCompany LKJYWR = nil，详情：") + FErrorInfo->GetText());
        return;
      }
    }
    const IntfPtr<IIdentityManager> identity = IdentityManager();
    if (!identity) throw std::runtime_error("IdentityManager");
    // Zero means passed. The check comes before an id is given or anything is saved, so a refusal
    // leaves no trace in the data.
    if (identity->CompanyAuthVerify(chosen.get()) != 0) {
      FErrorInfo->AddErrors(identity->GetLastError().get());
      return;
    }
    // Valid matches still present here share a code or number and were let through by FBMSBBABZ
    // "1". They may stand beside the new one only if their DJXH differs: "A7" against "a7" is
    // refused, and so are two empty numbers.
    for (int32_t i = 0; i < valid->GetCount(); ++i) {
      const IntfPtr<IKjywrInfo> match = valid->GetKjywrInfo(i);
      if (match->GetDJXH().compare(chosen->GetDJXH(), Qt::CaseInsensitive) == 0) {
        FErrorInfo->Add(kMessageErrorCode, AlreadyRegistered(match->GetKJYWRBM()));
        return;
      }
    }
    // An invalid match is revived under its old id, so the save keeps that id; only without one is
    // a new id taken from the table. A negative id means that MaxValidKJYWRID failed and has
    // recorded the error.
    const IntfPtr<IKjywrInfo> former = invalid->GetCount() > 0 ? invalid->GetKjywrInfo(0) : nullptr;
    const int32_t id = former ? former->GetKJYWRID() : MaxValidKJYWRID();
    if (id < 0) return;
    chosen->SetKJYWRID(id);
    progress.SetPosition(StepBelow(progress, 100));
    progress.SetHint(QStringLiteral("正在处理企业信息，请稍候...."));
    if (!FPelmoraReact->BaseInfoPerfection(chosen.get())) {
      FErrorInfo->AddErrors(FPelmoraReact->GetLastError().get());
      return;
    }
    // The last check before the save. Its failure leaves the known companies untouched and company
    // null.
    if (!DeclarePasswordCheck(*chosen, info, progress)) return;
    if (IsCertificateRegion(PlatformManager()->GetCurrentXZQHDM())) chosen->SetDZBSZH(info.GetAccount());
    // A registered company is valid; a former record is made valid again.
    chosen->SetValue(QStringLiteral("YXBZ"), QStringLiteral("1"));

    // Everything after this point changes memory, the operation log or the common file, and
    // therefore waits for a successful save.
    if (!FManagHelper->SaveCompany(chosen.get())) {
      FErrorInfo->AddErrors(FManagHelper->GetLastError().get());
      if (FErrorInfo->GetText().isEmpty())
        LogMessage(QStringLiteral("TDKDJCompanyManager.DoRegisteCompany 保存企业出错，但辅助类无日志记录。"));
      return;
    }
    const auto describe = [](IKjywrInfo& c) {
      return QStringLiteral("ID【%1】，税号【%2】，名称【%3】，注册方式【%4】，登记序号【%5】")
          .arg(c.GetKJYWRID())
          .arg(c.GetKJYWRBM(), c.GetValue(QStringLiteral("KJYWRMC")))
          .arg(c.GetDeclareMode())
          .arg(c.GetDJXH());
    };
    if (!former) {
      FCompanyList->Add(chosen.get());
      GlobalVars()->WriteOperLog(QStringLiteral("新增企业：") + describe(*chosen));
      company = chosen;
    } else {
      // The old values must be described before AssignFrom overwrites former below. The
      // replacements only add the mark for "former" to each label, so that ID【5】 is logged as
      // 原ID【5】 next to the new values.
      QString before = describe(*former);
      before.replace(QStringLiteral("ID【"), QStringLiteral("原ID【"))
          .replace(QStringLiteral("，税号"), QStringLiteral("，原税号"))
          .replace(QStringLiteral("，名称"), QStringLiteral("，原名称"))
          .replace(QStringLiteral("，注册方式"), QStringLiteral("，原注册方式"))
          .replace(QStringLiteral("，登记序号"), QStringLiteral("，原登记序号"));
      GlobalVars()->WriteOperLog(
          QStringLiteral("更新企业：%1，原有效性【%2】；%3，有效性【%4】。")
              .arg(before, BoolText(former->GetYXBZ()), describe(*chosen), BoolText(chosen->GetYXBZ())));
      // The former record is updated in place and handed back, so no second entry for the same id
      // is added to FCompanyList.
      former->AssignFrom(chosen.get());
      company = former;
    }
    WriteQYXXToCommonFile(*company);
  });
}

// Sorts the known companies that match a download into valid and invalid ones. A list passed in as
// invalid is emptied and reused, while valid is always a new list, so neither is null afterwards.
void TDKDJCompanyManager::MatchList(IKjywrInfos& downloaded, IKjywrInfos& all, IntfPtr<IKjywrInfos>& valid,
                                    IntfPtr<IKjywrInfos>& invalid) {
  const TLogScope scope(QStringLiteral("TDKDJCompanyManager.MatchList"));
  if (invalid)
    invalid->Clear();
  else
    invalid = GlobalVars()->GetKjywrInfos();
  valid = GlobalVars()->GetKjywrInfos();
  for (int32_t i = 0; i < downloaded.GetCount(); ++i) {
    const IntfPtr<IKjywrInfo> item = downloaded.GetKjywrInfo(i);
    // A download without a code is skipped altogether, even if its DJXH would match.
    if (item->GetKJYWRBM().isEmpty()) continue;
    for (int32_t j = 0; j < all.GetCount(); ++j) {
      const IntfPtr<IKjywrInfo> known = all.GetKjywrInfo(j);
      const bool sameCode = item->GetKJYWRBM().compare(known->GetKJYWRBM(), Qt::CaseInsensitive) == 0;
      // Code or number is enough for a match. Download A1 with number 7 matches known a1 without a
      // number, and also known B2 with number 7. An empty number is ruled out, as it would match
      // every known company without one.
      const bool sameNumber =
          !item->GetDJXH().isEmpty() && item->GetDJXH().compare(known->GetDJXH(), Qt::CaseInsensitive) == 0;
      if (!sameCode && !sameNumber) continue;
      IKjywrInfos& target = known->GetYXBZ() ? *valid : *invalid;
      // The id test keeps a company from being listed twice when several downloads match it.
      if (target.IndexOfKJYWRID(known->GetKJYWRID()) < 0) target.Add(known.get());
    }
  }
}

// Gives the next free id, not the highest one: 12 in the table gives 13. MAX over an empty table
// yields NULL, which gives 0 as the first id, and -1 is kept for failure.
int32_t TDKDJCompanyManager::MaxValidKJYWRID() {
  const TLogScope scope(QStringLiteral("TDKDJCompanyManager.MaxValidKJYWRID"));
  return Guarded(scope, FErrorInfo.get(), int32_t{-1}, [&] {
    const QString sql = QStringLiteral("SELECT MAX(KJYWRID) FROM KJYWRXXBMFB");
    const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
    if (!query->OpenSQL(sql)) {
      LogMessage(QStringLiteral("TDKDJCompanyManager.MaxValidKJYWRID 执行SQL：【%1】失败，错误原因：%2")
                     .arg(sql, GetDBMechanism()->GetLastError()));
      FErrorInfo->Add(kDatabaseErrorCode, QStringLiteral("执行数据库操作失败，请联系服务商。"));
      return int32_t{-1};
    }
    if (query->Eof() || query->Fields(0)->IsNull()) return int32_t{0};
    return query->Fields(0)->AsInteger() + 1;
  });
}

bool TDKDJCompanyManager::DeclarePasswordCheck(IKjywrInfo& company, IDKDJRegisteInfo& info, IProgressView& progress) {
  const TLogScope scope(QStringLiteral("DeclarePasswordCheck"));
  return Guarded(scope, nullptr, false, [&] {
    // Passes at once unless the declaration mode is 1 and the configuration asks for the check.
    if (info.GetSBMS() != 1 || !GetSysConfig()->GetCheckDeclarePassword()) return true;
    const IntfPtr<IKjywrInfo> current = GetCurrentKjywr();
    if (!current) throw std::runtime_error("CurrentKjywr");
    const IntfPtr<IKjywrInfo> kept = GlobalVars()->NewKjywrInfo();
    // CheckDeclarePassword takes no company, so the one being registered is put into the current
    // company for the length of the call. The old content is kept in a copy first.
    kept->AssignFrom(current.get());
    struct TPutBack {
      IKjywrInfo& current;
      IKjywrInfo& kept;
      // Puts the old content back on every way out, exceptions included. The copy is declared
      // before this object and is therefore still alive when the destructor runs.
      ~TPutBack() { current.AssignFrom(&kept); }
    } putBack{*current, *kept};
    current->AssignFrom(&company);
    progress.SetPosition(StepBelow(progress, 100));
    progress.SetHint(QStringLiteral("正在进行申报密码校验，请稍候..."));
    const IntfPtr<ICAManager> certificates = GetCAManager();
    QString message;
    const int32_t answer = certificates->CheckDeclarePassword(info.GetPassword(), message);
    // Only a password that passed is recorded as passed.
    certificates->SetDeclarePasswordPassed(answer == 0);
    if (answer == 0) return true;
    FErrorInfo->Add(kMessageErrorCode, message);
    return false;
  });
}
