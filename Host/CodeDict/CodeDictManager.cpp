/*
 * Hands out the code dictionaries, reading a data file when a getter first needs it. The
 * file-backed getters pass through Member, which keeps the result and a tried flag, and files the
 * means of undoing both under the file's path. PrepareChangedFiles uses those records to drop
 * members whose file differs from its stamp, and the next getter call reads again. Refresh instead
 * drops members and reloads them at once, then reports the load failures.
 */
#include "CodeDictManager.h"

#include "InterLigentMatchDict.h"
#include "JMXXYHCodeDict.h"
#include "RateTables.h"
#include "RegionCodeDict.h"

#include "Host/Services/GlobalVars.h"
#include "Host/Services/HostClasses.h"
#include "Host/Services/HostSingleton.h"

#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/TraceHelpers.h"

#include "Platform/Exceptions.h"

#include <QFileInfo>

TCodeDictManager::~TCodeDictManager() { THostSingleton<TCodeDictManager>::Detach(this); }

// Only the first call after a reset does work; later ones return what is kept, which is null after
// a failed load.
template <class T, class Make>
IntfPtr<T> TCodeDictManager::Member(IntfPtr<T>& member, bool& tried, const char* fileName, Make make) {
  if (!tried) {
    // Set before loading, so a file that fails is not read again on each request.
    tried = true;
    const QString path = CodeDictFolder() + QString::fromLatin1(fileName);
    TReadFile& read = FReadFiles[path];
    // The stamp is taken by the first member to read the file and before the load, so a change
    // made during or between loads still shows as a difference later. JMXX.txt serves three
    // members, which share one stamp.
    if (read.Forget.empty()) {
      const QFileInfo info(path);
      read.Existed = info.exists();
      read.Modified = info.lastModified();
      read.Size = info.size();
    }
    read.Forget.emplace_back([&member, &tried] {
      member = nullptr;
      tried = false;
    });
    // An exception from Load or make ends here as a line in FLoadFailures, and member stays null.
    Guarded(
        QStringLiteral("TCodeDictManager.Load"), nullptr, [this](const QString& failure) { FLoadFailures << failure; },
        [&] { member = make(TCodeDictFile::Load(CodeDictFolder() + QString::fromLatin1(fileName))); });
  }
  return member;
}

namespace {

// Makes a member that needs nothing but its file.
template <class T>
auto Plain() {
  return [](const TCodeDictFile& file) { return IntfPtr<T>(new T(file)); };
}

}  // namespace

IntfPtr<IZZLXCodeDict> TCodeDictManager::GetZZLXCodeDict() {
  return Member(FZZLX, FTriedZZLX, "ZZLX.txt", Plain<TZZLXCodeDict>());
}

IntfPtr<ISDXMCodeDict> TCodeDictManager::GetSDXMCodeDict() {
  return Member(FSDXM, FTriedSDXM, "SDXM.txt", Plain<TSDXMCodeDict>());
}

IntfPtr<ISLCodeDict> TCodeDictManager::GetRateCodeDict() {
  return Member(FSL, FTriedSL, "SL.txt", Plain<TSLCodeDict>());
}

IntfPtr<TZHCSCodeDict> TCodeDictManager::Amounts() {
  return Member(FZHCS, FTriedZHCS, "ZHCS.txt", Plain<TZHCSCodeDict>());
}

IntfPtr<IZHCSCodeDict> TCodeDictManager::GetAmountCodeDict() { return Amounts(); }

IntfPtr<ISDXMParamCodeDict> TCodeDictManager::GetSDXMParamCodeDict() {
  const IntfPtr<TZHCSCodeDict> amounts = Amounts();
  // Leaving before Member keeps FTriedSDXMParam false, so the dictionary can still be made once
  // the amounts load.
  if (!amounts) return nullptr;
  return Member(FSDXMParam, FTriedSDXMParam, "SDXMParam.txt", [&](const TCodeDictFile& file) {
    return IntfPtr<ISDXMParamCodeDict>(new TSDXMParamCodeDict(file, amounts));
  });
}

IntfPtr<IRZSGCYLXCodeDict> TCodeDictManager::GetRZSGCYLXCodeDict() {
  return Member(FRZSGCYLX, FTriedRZSGCYLX, "RZSGCYLX.txt", Plain<TRZSGCYLXCodeDict>());
}

IntfPtr<IYXLZJZECodeDict> TCodeDictManager::GetYXLZJZECodeDict() {
  return Member(FYXLZJZE, FTriedYXLZJZE, "YXLZJZE.txt", Plain<TYXLZJZECodeDict>());
}

IntfPtr<IJMXXCodeDict> TCodeDictManager::GetJMXXCodeDict() {
  return Member(FJMXX, FTriedJMXX, "JMXX.txt", Plain<TJMXXCodeDict>());
}

IntfPtr<ITreeCodeDict> TCodeDictManager::GetTreeCodeDict() {
  return Member(FTree, FTriedTree, "JMXX.txt", Plain<TTreeCodeDict>());
}

IntfPtr<IJMXXYHCodeDict> TCodeDictManager::GetJMXXYHCodeDict() {
  return Member(FJMXXYH, FTriedJMXXYH, "JMXX.txt", Plain<TJMXXYHCodeDict>());
}

IntfPtr<ICodeDict> TCodeDictManager::GetGJCodeDict() { return Member(FGJ, FTriedGJ, "GJ.txt", Plain<TCodeDict>()); }

IntfPtr<ICodeDict> TCodeDictManager::GetXZQHCodeDict() {
  return Member(FXZQH, FTriedXZQH, "XZQH.txt", Plain<TRegionCodeDict>());
}

bool TCodeDictManager::GetRulesInPZBNew() {
  const TLogScope scope(QStringLiteral("TCodeDictManager.GetRulesInPZBNew"));
  // With no database, or when the check throws, the answer is false.
  return Guarded(scope, nullptr, false, [] {
    const IntfPtr<IDBMechanism> db = THostSingleton<TGlobalVars>::Instance()->GetDBMechanism();
    return db && db->TableExists(QStringLiteral("PZB_NEW"));
  });
}

IntfPtr<IHelpTextCodeDict> TCodeDictManager::GetHelpTextCodeDict() {
  return Member(FHelpText, FTriedHelpText, "HelpText.txt", Plain<THelpTextCodeDict>());
}

IntfPtr<IInterLigentMatchDict> TCodeDictManager::GetInterLigentMatchDict() {
  // Made without a file and not entered in FReadFiles, so neither Refresh nor PrepareChangedFiles
  // replaces it.
  if (!FMatchDict) FMatchDict = new TInterLigentMatchDict();
  return FMatchDict;
}

IntfPtr<ICodeDict> TCodeDictManager::GetCodeDictByCode(const QString& code) {
  // The names below must be in capitals to match; "sdxmParam" becomes "SDXMPARAM".
  const QString name = code.toUpper();
  if (name == QLatin1String("ZZLX")) return GetZZLXCodeDict();
  if (name == QLatin1String("SDXM")) return GetSDXMCodeDict();
  if (name == QLatin1String("SL")) return GetRateCodeDict();
  if (name == QLatin1String("ZHCS")) return GetAmountCodeDict();
  if (name == QLatin1String("SDXMPARAM")) return GetSDXMParamCodeDict();
  if (name == QLatin1String("RZSGCYLX")) return GetRZSGCYLXCodeDict();
  if (name == QLatin1String("YXLZJZE")) return GetYXLZJZECodeDict();
  if (name == QLatin1String("GJ")) return GetGJCodeDict();
  if (name == QLatin1String("XZQH")) return GetXZQHCodeDict();
  if (name == QLatin1String("HELPTEXT")) return GetHelpTextCodeDict();
  return nullptr;
}

IntfPtr<IErrorInfo> TCodeDictManager::GetErrorInfo() {
  if (!FErrorInfo) CreateErrorInfo(FErrorInfo);
  return FErrorInfo;
}

int32_t TCodeDictManager::Refresh() {
  const TLogScope scope(QStringLiteral("TCodeDictManager.Refresh"));
  const IntfPtr<IErrorInfo> errors = GetErrorInfo();
  if (errors) errors->Clear();
  return Guarded(scope, errors.get(), int32_t{-1}, [&] {
    FZZLX = nullptr, FSDXM = nullptr, FSL = nullptr, FZHCS = nullptr, FSDXMParam = nullptr, FRZSGCYLX = nullptr,
    FYXLZJZE = nullptr, FJMXX = nullptr, FTree = nullptr, FGJ = nullptr, FHelpText = nullptr;
    FTriedZZLX = FTriedSDXM = FTriedSL = FTriedZHCS = FTriedSDXMParam = FTriedRZSGCYLX = FTriedYXLZJZE = FTriedJMXX =
        FTriedTree = FTriedGJ = FTriedHelpText = false;
    FJMXXYH = nullptr, FTriedJMXXYH = false;
    // Member takes a stamp only while an entry's Forget list is empty, so old entries would keep
    // their old stamps and gather a second closure for each member read again.
    FReadFiles.clear();
    FLoadFailures.clear();
    GetZZLXCodeDict();
    GetSDXMCodeDict();
    GetRateCodeDict();
    // Reads ZHCS.txt too, through Amounts, so the amounts need no call of their own.
    GetSDXMParamCodeDict();
    GetRZSGCYLXCodeDict();
    GetYXLZJZECodeDict();
    GetJMXXCodeDict();
    GetTreeCodeDict();
    GetJMXXYHCodeDict();
    GetGJCodeDict();
    GetHelpTextCodeDict();
    for (const QString& failure : FLoadFailures)
      if (errors) errors->Add(kMessageErrorCode, failure);
    // One failed file is enough for -1, yet the members that did load stay in use.
    return FLoadFailures.isEmpty() ? int32_t{0} : int32_t{-1};
  });
}

namespace {

class THomePageCodeDict final : public TInterfaced<TInterfacedObject, IHomePageCodeDict> {
 public:
  explicit THomePageCodeDict(TCodeDictManager* manager) : FManager(manager) {}
  void Prepare() override { FManager->PrepareChangedFiles(); }

 private:
  TCodeDictManager* FManager;  // the host's one manager, kept for the process
};

}  // namespace

IntfPtr<IHomePageCodeDict> TCodeDictManager::GetHomePageCodeDict() {
  return IntfPtr<IHomePageCodeDict>(new THomePageCodeDict(this));
}

void TCodeDictManager::PrepareChangedFiles() {
  const TLogScope scope(QStringLiteral("TCodeDictManager.PrepareChangedFiles"));
  Guarded(scope, nullptr, [&] {
    for (auto it = FReadFiles.begin(); it != FReadFiles.end();) {
      const QFileInfo info(it.key());
      // A file that comes or goes counts as changed, and so does a new time or size: 1200 bytes
      // grown to 1250 counts even under an equal time. Size is compared only for a file that is
      // there.
      const bool changed = info.exists() != it->Existed || info.lastModified() != it->Modified ||
                           (info.exists() && info.size() != it->Size);
      if (!changed) {
        ++it;
        continue;
      }
      // Resets pointer and flag of each member recorded for the file, failed ones included, so a
      // mended file gets another try.
      for (const auto& forget : it->Forget) forget();
      // With the entry gone, the next load records a new stamp; erase also gives the iterator to
      // go on with.
      it = FReadFiles.erase(it);
    }
  });
}

void RegisterCodeDictClasses() {
  // Static because its address is handed to the class table and must stay valid.
  static const THostSingleton<TCodeDictManager> manager("TCodeDictManager");
  RegisterHostClass(ICodeDictManager::IID, &manager);
}
