// Fuzz target of the feedback parser, with the host's service library started
// as the client starts it. The first byte of an input chooses what the rest
// is: a whole feedback package (even) or the XML of its one business file
// (odd), and whether a void was requested. Every parse runs in a transaction
// that is rolled back, so that no input leaves anything for the next.

#include "FuzzScratch.h"

#include "Business/NonResident/Declare/f_Kel_FJM_DeclareImpl.h"
#include "Business/NonResident/Declare/f_Kel_FJM_FeedBackParser.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Host/Loader/PluginHost.h"
#include "Host/Services/ZipArchive.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

const char16_t* const kWYSBH = u"SB0703_91310000MA1FL1234X_20190215103045123_0_01";
const char16_t* const kMonth = u"201901";

TPluginHost* gHost = nullptr;
TFJMDeclareManager* gManager = nullptr;

void StartHost() {
  if (qEnvironmentVariableIsEmpty("BREVIK_STAGE_DIR")) qputenv("BREVIK_STAGE_DIR", BREVIK_FUZZ_STAGE_DIR);
  if (qEnvironmentVariableIsEmpty("BREVIK_DATA_ROOT"))
    qputenv("BREVIK_DATA_ROOT", QFile::encodeName(FuzzScratchFolder() + QStringLiteral("/data")));
  gHost = new TPluginHost(qEnvironmentVariable("BREVIK_STAGE_DIR"));
  if (!gHost->StartServiceLibrary()) {
    std::fprintf(stderr, "the service library did not start: %s\n", gHost->LastError().toLocal8Bit().constData());
    std::abort();
  }
  const IntfPtr<IKjywrInfo> agent = GlobalVars()->NewKjywrInfo();
  agent->SetKJYWRID(7);
  agent->SetNSRSBH(QStringLiteral("91310000MA1FL1234X"));
  agent->SetKJYWRBM(QStringLiteral("91310000MA1FL1234X"));
  GlobalVars()->SetCurrentKjywr(agent.get());
  GetCurrentPeriod()->ChangeIncomeMonth(QString::fromUtf16(kMonth), 0, nullptr);
  gManager = new TFJMDeclareManager();
  gManager->_AddRef();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartHost();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const QString wysbh = QString::fromUtf16(kWYSBH);
  const QString package = FuzzScratchFolder() + QStringLiteral("/D1GEST_") + wysbh + QStringLiteral(".zip");
  if (data[0] & 1) {
    const QString business = FuzzInputFile(QStringLiteral("SB_FK.xml"), data + 1, size - 1);
    QFile::remove(package);
    QString error;
    if (!ZipFiles({business}, package, error)) return 0;
  } else {
    const QString written =
        FuzzInputFile(QStringLiteral("D1GEST_") + wysbh + QStringLiteral(".zip"), data + 1, size - 1);
    if (written != package) std::abort();
  }
  const IntfPtr<IFJMDeclareInfo> info(new TFJMDeclareInfo(CurrentDeclareInfoDefaults(QString::fromUtf16(kMonth))));
  info->SetWYSBH(wysbh);
  info->SetSBBZ(SBBZ_Declared);
  info->SetSBFKBZ(SBFKBZ_Processing);
  info->SetYINGKJSE(Currency(300));
  if (data[0] & 2) info->SetZFBZ(ZFBZ_Processing);
  const IntfPtr<IDBMechanism> db = GetDBMechanism();
  db->BeginTransaction();
  TFJMFeedbackParser parser(*gManager, TFeedbackOptions{});
  parser.Parse(info.get(), package, nullptr);
  db->Rollback();
  return 0;
}
