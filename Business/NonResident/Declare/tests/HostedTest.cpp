/*
 * Starts the host's service library for each test and puts code dictionaries with fixed answers in
 * place of real ones. The items under test ask the registered manager for a dictionary, and the
 * manager hands out two that answer: one for the income item of author's remuneration and one for
 * a single treaty name. The rest are null or empty, so results do not depend on installed data.
 */
#include "HostedTest.h"

#include "Host/Services/NsrItem.h"

#include "Common/Framework/f_ServiceIntf.h"

namespace {

// A dictionary without entries; the test dictionaries answer only what the items read.
template <class I>
class TEmptyCodeDict : public TInterfaced<TInterfacedObject, I> {
 public:
  QString GetCaption(const QString&) override { return {}; }
  QString GetCode(const QString&) override { return {}; }
  QString GetCaptionList() override { return {}; }
  // Not found, in keeping with the empty answers above.
  int32_t IndexOfCode(const QString&) override { return -1; }
};

class TTestSDXMCodeDict final : public TEmptyCodeDict<ISDXMCodeDict> {
 public:
  QString GetGCSDCode() override { return QString::fromUtf16(kTestGCSDCode); }
  QString GetMemberCode(TSDXMMember member) override { return member == smGCSD ? GetGCSDCode() : QString(); }
};

class TTestJMXXCodeDict final : public TEmptyCodeDict<IJMXXCodeDict> {
 public:
  QString GetSSXDMCJTK(const QString& ssxddm) override {
    // One code has a name; others give an empty text, as an unknown treaty would.
    return ssxddm == QStringView(kTestTreatyCode) ? QString::fromUtf16(kTestTreatyName) : QString();
  }
};

// Only the members the reduction and treaty items read.
class TTestCodeDictManager final : public TInterfaced<TInterfacedObject, ICodeDictManager> {
 public:
  IntfPtr<IZZLXCodeDict> GetZZLXCodeDict() override { return nullptr; }
  IntfPtr<ISDXMCodeDict> GetSDXMCodeDict() override { return FSDXM; }
  IntfPtr<ICodeDict> GetCodeDictByCode(const QString&) override { return nullptr; }
  IntfPtr<ISLCodeDict> GetRateCodeDict() override { return nullptr; }
  IntfPtr<IZHCSCodeDict> GetAmountCodeDict() override { return nullptr; }
  IntfPtr<IListCodeDict> GetListCodeDict() override { return nullptr; }
  IntfPtr<ISDXMParamCodeDict> GetSDXMParamCodeDict() override { return nullptr; }
  IntfPtr<IJMXXCodeDict> GetJMXXCodeDict() override { return FJMXX; }
  IntfPtr<ICountCodeDict> GetCountCodeDict() override { return nullptr; }
  IntfPtr<ITreeCodeDict> GetTreeCodeDict() override { return nullptr; }
  IntfPtr<IRZSGCYLXCodeDict> GetRZSGCYLXCodeDict() override { return nullptr; }
  IntfPtr<IErrorInfo> GetErrorInfo() override { return nullptr; }
  int32_t Refresh() override { return 0; }
  IntfPtr<IHelpTextCodeDict> GetHelpTextCodeDict() override { return nullptr; }
  bool GetRulesInPZBNew() override { return false; }

 private:
  // Made once with the manager, so repeated lookups get the same dictionary objects.
  IntfPtr<ISDXMCodeDict> FSDXM{new TTestSDXMCodeDict()};
  IntfPtr<IJMXXCodeDict> FJMXX{new TTestJMXXCodeDict()};
};

}  // namespace

IntfPtr<INsrItem> NewPerson(const QString& nsrid, const QString& gj) {
  IntfPtr<INsrItem> person(new TNsrItem());
  person->SetNSRID(nsrid);
  person->SetGJ(gj);
  return person;
}

void HostedTest::SetUp() {
  // A failed start ends SetUp, and the test body is then skipped instead of running without
  // services.
  ASSERT_TRUE(host.StartServiceLibrary()) << host.LastError().toStdString();
  IntfPtr<IServiceFactory> factory;
  GetServiceFactory(factory);
  ASSERT_TRUE(factory);
  const IntfPtr<ICodeDictManager> dictionaries(new TTestCodeDictManager());
  // Has to follow the start, as the factory comes from the started library. Registered under the
  // interface's identifier, this manager is the one the items find.
  factory->RegisterService(ICodeDictManager::IID, dictionaries.get());
}

// Runs after a failed SetUp as well, so a half-started host is also shut down.
void HostedTest::TearDown() { host.Shutdown(); }
