// The company manager service: construction, the shell's views, the company
// lists, saving and unregistering a company, the company download and the
// portal caption.

#include "f_DKDJCompanyMgrImpl.h"

#include "DKDJCompanyDownLoader.h"
#include "DKDJHdxxDownLoader.h"

#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/DateParsing.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/ServiceRegistry.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"

#include <cstdlib>
#include <ctime>
#include <stdexcept>

namespace {

// Keeps the companies in one list in memory, filled from the store on first demand, and runs the
// operations on them. Callers receive the listed records themselves, and saving or unregistering
// accepts a record by object identity, not by equal contents. SaveCompany works on a copy and
// takes it over once the store has succeeded, while UnRegisteCompany changes the record and puts
// it back on failure. The store in turn asks this class for the full list when it saves. Method
// bodies that can fail run inside Guarded and report through the common error list.
constexpr int kDatabaseErrorCode = 1000002;
const QString kDatabaseFailure = QStringLiteral("执行数据库操作失败，请联系服务商。");
// Where the manager's consistency checks are raised.
const char* const kSourceName = "D:\\31\\trunk\\源代码\\Business\\Senior\\Dunmere\\f_DKDJCompanyMgrImpl";

// The log lines of the view setters: the view's log name, what it is, and
// whether it was set before.
struct TViewSetterLog {
  const char* name;
  // UTF-16 text, because SetView converts it with QString::fromUtf16.
  const char16_t* what;
};
// clang-format off
const TViewSetterLog kMutilSelectorLog    = {"MutilSelector",    u"多企业管理界面"};
const TViewSetterLog kCompanyPickerLog    = {"CompanyPicker",    u"报验户选择器"};
const TViewSetterLog kBranchSetterLog     = {"BranchSetter",     u"分部门设置"};
const TViewSetterLog kRegisteViewLog      = {"RegisteView",      u"注册向导界面"};
const TViewSetterLog kLoginViewLog        = {"LoginView",        u"登录界面"};
const TViewSetterLog kBranchSelectorLog   = {"BranchSelector",   u"分部门选择界面"};
const TViewSetterLog kOperatorCollectorLog = {"OperatorCollector", u"操作员采集界面"};
// clang-format on

template <class View>
void SetView(IntfPtr<View>& field, View* view, const TViewSetterLog& log) {
  // Has to come before the assignment: whether the field is still empty decides between the words
  // for first set and for replaced.
  LogMessage(QStringLiteral("DKDJCompanyManager.%1 %2%3")
                 .arg(QLatin1String(log.name), QString::fromUtf16(log.what),
                      field ? QStringLiteral("被重置。") : QStringLiteral("初始化。")));
  field = view;
}

// Reports a broken assumption by throwing; callers inside Guarded have it handled there. The two
// texts fill %1 and %2 together, and the line number then fills %3.
[[noreturn]] void AssertionFailure(const QString& message, int line) {
  throw std::runtime_error(
      QStringLiteral("%1 (%2, line %3)").arg(message, QString::fromUtf8(kSourceName)).arg(line).toStdString());
}

}  // namespace

TDKDJCompanyManager::TDKDJCompanyManager() {
  // Comes first, since the guarded call below already records into it.
  CreateErrorInfo(FErrorInfo);
  // The list starts empty, which GetAllCompanies takes as the sign that nothing is loaded yet.
  FCompanyList = GlobalVars()->GetKjywrInfos();
  QString params;
  // The platform is asked inside the guard: a failure is recorded, construction goes on.
  Guarded(QStringLiteral("TDKDJCompanyManager.InitDKDJBaseInfo"), FErrorInfo.get(), [&] {
    // For the platform type "TVR2" the parameters carry STARTTYPE with the value 1; for others
    // they stay empty.
    if (PlatformManager()->GetPlatformType() == QLatin1String("TVR2"))
      GetBaseFuncs()->SetParamValue(params, QStringLiteral("STARTTYPE"), QStringLiteral("1"));
    InitDKDJBaseInfo(params);
  });
  // The store receives a function and not the list, because the list is loaded later and may be
  // replaced. It is called while saving, not during construction or loading, so loading does not
  // call itself. It captures this manager, so it must not be called after the manager is gone.
  FManagHelper = IntfPtr<IDKDJManageHelper>(new TDKDJManageHelper([this] {
    IntfPtr<IKjywrInfos> companies;
    GetAllCompanies(companies);
    return companies;
  }));
  FCompanyDownLoader = IntfPtr<IDKDJCompanyDownLoader>(new TDKDJCompanyDownLoader());
  FHDXXDownloader = IntfPtr<IDKDJHdxxDownLoader>(new TDKDJHdxxDownLoader());
  FPelmoraReact = std::make_unique<TPelmoraReact>();
  // Seeds the generator shared by the whole process, in whole seconds: a second manager made
  // within the same second restarts the same sequence.
  std::srand(static_cast<unsigned>(std::time(nullptr)));
}

TDKDJCompanyManager::~TDKDJCompanyManager() = default;

void TDKDJCompanyManager::InitDKDJBaseInfo(const QString& params) {
  // The module reads and writes dates with "-" and ":", no morning and
  // afternoon markers, "yyyy-mm-dd" and "hh:nn:ss".
  BusinessFormatSettings();
  GlobalVars()->InitGlobalVars(params);
}

// --- the views

void TDKDJCompanyManager::SetMutilSelector(IDKDJMutilSelector* view) {
  SetView(FMutilSelector, view, kMutilSelectorLog);
}
void TDKDJCompanyManager::SetCompanyPicker(IDKDJCompanyPicker* view) {
  SetView(FCompanyPicker, view, kCompanyPickerLog);
}
void TDKDJCompanyManager::SetBranchSetter(IDKDJBranchSetter* view) { SetView(FBranchSetter, view, kBranchSetterLog); }
void TDKDJCompanyManager::SetRegisteView(IDKDJRegisteView* view) { SetView(FRegisteView, view, kRegisteViewLog); }
void TDKDJCompanyManager::SetLoginView(IDKDJLoginView* view) { SetView(FLoginView, view, kLoginViewLog); }
void TDKDJCompanyManager::SetBranchSelector(IDKDJBranchSelector* view) {
  SetView(FBranchSelector, view, kBranchSelectorLog);
}
void TDKDJCompanyManager::SetOperatorCollector(IDKDJOperatorCollector* view) {
  SetView(FOperatorCollector, view, kOperatorCollectorLog);
}

// --- the company lists

int32_t TDKDJCompanyManager::IndexOfCompany(IKjywrInfo* company) {
  // Compares addresses, so a copy with the same code and ID is not found. Null and a missing list
  // both give -1.
  if (!company || !FCompanyList) return -1;
  for (int32_t i = 0; i < FCompanyList->GetCount(); ++i)
    if (FCompanyList->GetKjywrInfo(i).get() == company) return i;
  return -1;
}

bool TDKDJCompanyManager::IsCurrentCompany(IKjywrInfo* company) {
  return company && GetCurrentKjywr().get() == company;
}

// The current company is asked for separately because it may be an object outside the list.
bool TDKDJCompanyManager::IsKnownCompany(IKjywrInfo* company) {
  return IndexOfCompany(company) >= 0 || IsCurrentCompany(company);
}

// Hands out the cached list itself, not a copy, so a change made to it by a caller is a change to
// the cache. On an early failure the argument keeps what it held.
void TDKDJCompanyManager::GetAllCompanies(IntfPtr<IKjywrInfos>& companies) {
  Guarded(QStringLiteral("TDKDJCompanyManager.GetAllCompanies"), FErrorInfo.get(), [&] {
    if (!FManagHelper) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("系统错误，请联系服务提供商。"));
      LogMessage(QStringLiteral("TDKDJCompanyManager.GetAllCompanies FManagHelper = ni，提示：") +
                 FErrorInfo->GetText());
      return;
    }
    // Loads when nothing is cached. A database without companies leaves the count at 0, so the
    // next call queries again.
    if (!FCompanyList || FCompanyList->GetCount() == 0) {
      if (!FCompanyList) FCompanyList = GlobalVars()->GetKjywrInfos();
      // The list is passed by reference and can come back null from a failed load. The errors are
      // taken over and the null is handed on, which is why callers test for it; the next call
      // makes a new list.
      if (!FManagHelper->LoadCompanies(FCompanyList)) FErrorInfo->AddErrors(FManagHelper->GetLastError().get());
    }
    companies = FCompanyList;
    if (!FCompaniesLogged) LogCompanies();
  });
}

// Writes the stored companies to the log as code and ID: code A1 with ID 7 and code B2 with ID 8
// give "A1_7|B2_8|".
void TDKDJCompanyManager::LogCompanies() {
  const QString sql = QStringLiteral("SELECT * FROM KJYWRXXB");
  const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
  if (!query->OpenSQL(sql)) {
    FErrorInfo->Add(kDatabaseErrorCode, kDatabaseFailure);
    LogMessage(QStringLiteral("SQL ERROR: ") + sql);
    return;
  }
  QString text = QStringLiteral("当前数据库企业信息列表：");
  for (query->First(); !query->Eof(); query->Next())
    text += query->FieldByName(QStringLiteral("KJYWRBM"))->AsString() + QLatin1Char('_') +
            QString::number(query->FieldByName(QStringLiteral("KJYWRID"))->AsInteger()) + QLatin1Char('|');
  LogMessage(text);
  // Set only after the whole text is logged, so a failed query is tried again at the next
  // GetAllCompanies.
  FCompaniesLogged = true;
}

// Builds a new list at each call, which the caller may alter freely, but it holds the same record
// objects as the cache. UnRegisteCompany depends on that when it looks for its record by address.
void TDKDJCompanyManager::GetValidCompanies(IntfPtr<IKjywrInfos>& companies) {
  const TLogScope scope(QStringLiteral("TDKDJCompanyManager.GetValidCompanies"));
  Guarded(scope, FErrorInfo.get(), [&] {
    IntfPtr<IKjywrInfos> all;
    GetAllCompanies(all);
    // Without a full list the caller's argument stays as it was.
    if (!all) return;
    const IntfPtr<IKjywrInfos> valid = GlobalVars()->GetKjywrInfos();
    for (int32_t i = 0; i < all->GetCount(); ++i) {
      const IntfPtr<IKjywrInfo> company = all->GetKjywrInfo(i);
      if (company && company->GetYXBZ()) valid->Add(company.get());
    }
    companies = valid;
  });
}

// --- saving and unregistering

void TDKDJCompanyManager::CopyToLogined(IKjywrInfo& source, const QString& assertion) {
  // A missing logged-in record is treated as an internal error and not passed over, since the
  // caller has just found the saved company to be the current one.
  if (!FLoginedKJYWR) AssertionFailure(assertion, __LINE__);
  FLoginedKJYWR->AssignFrom(&source);
}

// Applies the changes, a text of the form "name=value;name=value", to the company and stores it.
// Returns 0 on success and -1 otherwise.
int32_t TDKDJCompanyManager::SaveCompany(IKjywrInfo* company, const QString& changes) {
  const TLogScope scope(QStringLiteral("TDKDJCompanyManager.SaveCompany"));
  return Guarded(scope, FErrorInfo.get(), int32_t{-1}, [&] {
    if (!FManagHelper) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("系统异常，保存扣缴义务人失败。"));
      LogMessage(QStringLiteral("TDKDJCompanyManager.SaveCompany FManagHelper = nil，提示：") + FErrorInfo->GetText());
      return int32_t{-1};
    }
    // Also catches null, which is neither in the list nor the current company.
    if (!IsKnownCompany(company)) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("无效的扣缴义务人，保存失败。"));
      LogMessage(QStringLiteral("TDKDJCompanyManager.SaveCompany AKJYWR 在缓存的内存中不存在，提示：") +
                 FErrorInfo->GetText());
      return int32_t{-1};
    }
    // The changes go to a copy, so a refused save leaves the record in memory equal to the stored
    // one.
    const IntfPtr<IKjywrInfo> copy = GlobalVars()->NewKjywrInfo();
    copy->AssignFrom(company);
    // The names stand before "=" of each pair; the host's reader gives the
    // value whole, with "=" and ";" decoded.
    const IntfPtr<IBaseFuncs> funcs = GetBaseFuncs();
    for (const QString& pair : changes.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      // Takes the text before the first "=". For "LXDH=123;YZBM=45;" the names are LXDH and YZBM,
      // and the empty part after the last ";" is dropped by the split.
      const QString name = pair.section(QLatin1Char('='), 0, 0);
      // A name the record does not have is passed over without an error.
      if (name.isEmpty() || !copy->HasProperty(name)) continue;
      // The value is looked up by name in the whole text, so a name given twice gets the same
      // value both times.
      copy->SetPropValue(copy->IndexOfProperty(name), funcs->GetParamValue(changes, name));
    }
    if (!FManagHelper->SaveCompany(copy.get())) {
      FErrorInfo->AddErrors(FManagHelper->GetLastError().get());
      return int32_t{-1};
    }
    // Both records in memory are updated after the store has succeeded. Copying back from the copy
    // also brings along what the store set itself, such as REGISTETIME.
    if (IsCurrentCompany(company)) CopyToLogined(*copy, QStringLiteral("系统错误，保存扣缴义务人信息时异常。"));
    company->AssignFrom(copy.get());
    return int32_t{0};
  });
}

// Keeps the rows in the database: the company is marked by YXBZ "0" and saved, and from then on
// GetValidCompanies leaves it out.
bool TDKDJCompanyManager::UnRegisteCompany(IKjywrInfo* company) {
  const TLogScope scope(QStringLiteral("TDKDJCompanyManager.UnRegisteCompany"));
  // Becomes true once YXBZ has been changed, so that restore does nothing for failures before that
  // point.
  bool stored = false;
  const auto restore = [&] {
    if (!stored || !company) return;
    FErrorInfo->AddErrors(FManagHelper->GetLastError().get());
    // "1" is the earlier value, since the record was found among those with YXBZ set.
    company->SetValue(QStringLiteral("YXBZ"), QStringLiteral("1"));
  };
  return Guarded(scope, FErrorInfo.get(), false, restore, [&] {
    if (!company) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("注销扣缴义务人失败。"));
      LogMessage(QStringLiteral("TDKDJCompanyManager.UnRegisteCompany AKJYWR = nil，详情：") + FErrorInfo->GetText());
      return false;
    }
    IntfPtr<IKjywrInfos> valid;
    GetValidCompanies(valid);
    bool isValid = false;
    // A missing list ends the loop at once, and the company then counts as invalid.
    for (int32_t i = 0; valid && i < valid->GetCount() && !isValid; ++i)
      isValid = valid->GetKjywrInfo(i).get() == company;
    if (!isValid) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("无效的扣缴义务人信息。"));
      return false;
    }
    // Changes the cached record directly, not a copy, which is why a failed save needs restore.
    company->SetValue(QStringLiteral("YXBZ"), QStringLiteral("0"));
    stored = true;
    if (!FManagHelper->SaveCompany(company)) {
      restore();
      return false;
    }
    // Follows the successful save, so a company that stays registered is not removed here.
    FPelmoraReact->DeletePelmoraCompany(company);
    GlobalVars()->WriteOperLog(QStringLiteral("注销企业：ID【%1】，税号【%2】，申报方式【%3】，登记序号【%4】")
                                   .arg(company->GetKJYWRID())
                                   .arg(company->GetKJYWRBM())
                                   .arg(company->GetDeclareMode())
                                   .arg(company->GetDJXH()));
    return true;
  });
}

// --- downloads, the portal caption, registration information

bool TDKDJCompanyManager::DownLoadCompany(const QString& code, IntfPtr<IKjywrInfos>& companies,
                                          IProgressView* progress) {
  const TLogScope scope(QStringLiteral("TDKDJCompanyManager.DownLoadCompany"));
  return Guarded(scope, FErrorInfo.get(), false, [&] {
    if (code.isEmpty()) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("参数扣缴义务人编码未赋值。"));
      return false;
    }
    if (!FCompanyDownLoader) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("系统错误，企业信息下载器丢失。"));
      return false;
    }
    // The request carries the code alone; the other fields keep their initial state.
    const IntfPtr<IDKDJRegisteInfo> info(new TDKDJRegisteInfo());
    info->SetKJYWRBM(code);
    // Any result but drDownloaded counts as a failure, and the downloader's own errors are taken
    // over.
    if (FCompanyDownLoader->DoDownLoad(info.get(), companies, progress) == drDownloaded) return true;
    FErrorInfo->AddErrors(FCompanyDownLoader->GetLastError().get());
    return false;
  });
}

void TDKDJCompanyManager::RefreshCustomedFrameInfo(IKjywrInfo* company) {
  const TLogScope scope(QStringLiteral("TDKDJCompanyManager.RefreshCustomedFrameInfo"));
  Guarded(scope, FErrorInfo.get(), [&] {
    if (!FPelmoraReact) {
      // Tells the user directly and adds nothing to the error list.
      GetUIService()->ShowInfo(QStringLiteral("刷新企业信息失败。"), QString());
      LogMessage(
          QStringLiteral("TDKDJCompanyManager.RefreshCustomedFrameInfo FPelmoraReact = nil，刷新企业信息失败。"));
      return;
    }
    FPelmoraReact->RefreshFrameCompanyInfo(company);
  });
}

// Gives a new, separate object at each call and replaces whatever the argument held.
void TDKDJCompanyManager::NewRegisteInfo(IntfPtr<IDKDJRegisteInfo>& info) {
  info = IntfPtr<IDKDJRegisteInfo>(new TDKDJRegisteInfo());
}

BREVIK_PROPERTIES(TDKDJCompanyManager) {}

namespace {

void RegisterDKDJCompanyManager() {
  RegisterServiceClass(IDKDJCompanyManager::IID, BREVIK_CLASS_REF(TDKDJCompanyManager));
}

void UnregisterDKDJCompanyManager() { UnregisterServiceClass(IDKDJCompanyManager::IID); }

// An object at namespace scope, so both functions are handed over during static initialization,
// without a call from elsewhere.
const TUnitRegistration gRegistration(&RegisterDKDJCompanyManager, &UnregisterDKDJCompanyManager);

}  // namespace
