// The stand-alone platform service's answers, with the host's services
// started for the current agent and the user's configuration.

#include "Gateway/PlatformProxyManager.h"

#include "Common/Framework/CipherKeys.h"
#include "Common/Framework/GlobalVarsIntf.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/f_VandleDESCryptFile.h"
#include "Host/Services/tests/HostTestSupport.h"
#include "Platform/DataRoot.h"
#include "Platform/Exceptions.h"
#include "Platform/IniFile.h"
#include "Platform/TextCodec.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Puts a client folder below the test's data root and a proxy over it. The proxy is released
// before the base class tears down, so it does not outlive what that class set up.
class PlatformProxyTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    folder = root.Path() + QStringLiteral("/client/");
    QDir().mkpath(folder + QStringLiteral("AppComs/Main"));
    proxy = IntfPtr<TPlatformProxyManager>(new TPlatformProxyManager(folder));
  }
  void TearDown() override {
    proxy = nullptr;
    HostTest::TearDown();
  }

  // Overwrites the same file each time, which lets a test change the region under a living proxy.
  void WriteStatic(const QByteArray& content) {
    WriteFile(folder + QStringLiteral("AppComs/Main/PelmoraStatic.cfg"), content);
  }
  QString VersionFile() const { return folder + QStringLiteral("AppComs/Main/KelKHDAppComs.app"); }
  // Builds a version file as the proxy expects it: the MD5 of the enciphered bytes as 32 hex
  // characters, followed by those bytes. The hash covers the cipher and not the plain text, so it
  // can be checked before anything is deciphered.
  static QByteArray Sealed(const QByteArray& plain) {
    QByteArray cipher = plain;
    TDes(ConfigCipherKey()).CryptBytes(cipher, false);
    return DigestToHex(QCryptographicHash::hash(cipher, QCryptographicHash::Md5)).toLatin1() + cipher;
  }

  // Ends with a separator; the paths in the tests are appended to it directly.
  QString folder;
  IntfPtr<TPlatformProxyManager> proxy;
};

TEST_F(PlatformProxyTest, TheRegionIsPaddedToFourCharacters) {
  struct Case {
    const char* file;
    const char* region;
  };
  // Zeros are added on the right until there are four characters: two for "11", four for an empty
  // or missing value.
  const Case cases[] = {
      {"[StaticInfo]\nareaCode=11\n", "1100"},        // short: "0" appended
      {"[StaticInfo]\nareaCode=110105\n", "110105"},  // four or more: unchanged
      {"[StaticInfo]\nareaCode=\n", "0000"},          // empty
      {"[Other]\nx=1\n", "0000"},                     // missing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The proxy is the same for all rows, so the region has to be read from the file at each call.
    // Removing the file afterwards shows the same.
    WriteStatic(c.file);
    EXPECT_EQ(proxy->GetCurrentXZQHDM(), QString::fromLatin1(c.region));
  }
  QFile::remove(folder + QStringLiteral("AppComs/Main/PelmoraStatic.cfg"));
  EXPECT_EQ(proxy->GetCurrentXZQHDM(), QStringLiteral("0000")) << "no file";
  EXPECT_EQ(proxy->GetInnerVerType(), 0);
}

TEST_F(PlatformProxyTest, FoldersAndFixedAnswers) {
  EXPECT_EQ(proxy->GetModulePath(QStringLiteral("57")), folder);
  EXPECT_EQ(proxy->GetModulePath(QStringLiteral("M9")), folder) << "an installation of one folder";
  // Until this folder exists, "M9" resolves to the client folder itself. The same proxy then gives
  // the new folder, so the check is made at each call; "57" is not affected.
  QDir().mkpath(folder + QStringLiteral("AppModules/KelKHD"));
  EXPECT_EQ(proxy->GetModulePath(QStringLiteral("M9")), folder + QStringLiteral("AppModules/KelKHD/"));
  EXPECT_EQ(proxy->GetModulePath(QStringLiteral("57")), folder);
  EXPECT_EQ(proxy->GetPlatformPath(), folder);
  EXPECT_EQ(proxy->GetPlatformType(), QStringLiteral("TVR2"));
  EXPECT_FALSE(proxy->IsTVR());
  EXPECT_TRUE(proxy->IsTVR2());
  EXPECT_EQ(proxy->GetSubAppDBFile(), DataRootPath() + QStringLiteral("database/brevik.db"));
  EXPECT_EQ(proxy->GetUserConfigFile(), DataRootPath() + QStringLiteral("config/UserConfig.ini"));
  EXPECT_EQ(proxy->Slot59Number(), -1);
  EXPECT_TRUE(proxy->Slot63Flag());
  EXPECT_TRUE(proxy->Slot74Flag());
  EXPECT_TRUE(proxy->Slot77Text({}));
  EXPECT_EQ(proxy->GetMenuCodes(), nullptr);
  // The marker shows that the call leaves its output argument as it was.
  QString encoded = QStringLiteral("kept");
  proxy->EncodePassword(QStringLiteral("secret"), encoded);
  EXPECT_EQ(encoded, QStringLiteral("kept"));
  EXPECT_TRUE(proxy->GetCurrentCompanyID().isEmpty()) << "no current agent";
}

TEST_F(PlatformProxyTest, TheVersionIsReadOnceAndAFileThatDoesNotMatchGivesNothing) {
  // The order of the steps matters: the first successful read fixes the version for the life of
  // the proxy. The two failures, a missing file and a wrong check text, must come before it, and
  // they must not be remembered.
  EXPECT_THROW(proxy->GetSubAppVersion(), Exception) << "a missing file raises";
  QByteArray tampered = Sealed("<APP><SUBAPP><VERSION>2.0.1</VERSION></SUBAPP></APP>");
  // The check text fills bytes 0 to 31, so byte 40 lies in the enciphered part. Flipping its
  // lowest bit is certain to change it, and the stored hash no longer fits.
  tampered[40] = static_cast<char>(tampered[40] ^ 1);
  WriteFile(VersionFile(), tampered);
  EXPECT_TRUE(proxy->GetSubAppVersion().isEmpty()) << "the check text does not match";
  WriteFile(VersionFile(), Sealed("<APP><SUBAPP><VERSION>2.0.1</VERSION></SUBAPP></APP>"));
  EXPECT_EQ(proxy->GetSubAppVersion(), QStringLiteral("2.0.1"));
  // This file is valid too, so an answer of 2.0.1 can only be the value kept from before.
  WriteFile(VersionFile(), Sealed("<APP><SUBAPP><VERSION>9.9.9</VERSION></SUBAPP></APP>"));
  EXPECT_EQ(proxy->GetSubAppVersion(), QStringLiteral("2.0.1")) << "read once";
}

TEST_F(PlatformProxyTest, TheShippedVersionFileOpens) {
  // The stage folder is given without a trailing separator, while the fixture's folder has one;
  // the proxy has to accept both.
  const IntfPtr<TPlatformProxyManager> shipped(new TPlatformProxyManager(StageDir()));
  EXPECT_FALSE(shipped->GetSubAppVersion().isEmpty());
}

TEST_F(PlatformProxyTest, CryptTypesGoToTheAgentsSectionAndToCryptOnlyWhenItIsSet) {
  const QString file = proxy->GetUserConfigFile();
  proxy->SetCryptType(QString(), QStringLiteral("0006"));
  EXPECT_FALSE(QFile::exists(file)) << "an empty user key writes nothing";
  const IntfPtr<IKjywrInfo> agent = GlobalVars()->GetCurrentKjywr();
  // The id and the code are set apart because they serve different ends: the id is the current
  // company, "5", and the code names the section of the configuration file.
  agent->SetKJYWRID(5);
  agent->SetKJYWRBM(QStringLiteral("A0005"));
  proxy->SetCryptType(QStringLiteral("user"), QStringLiteral("0006"));
  // Each look at the file uses a new TIniFile, so no state of an earlier object is reused.
  EXPECT_EQ(TIniFile(file).ReadString(QStringLiteral("A0005"), QStringLiteral("cryptType"), {}),
            QStringLiteral("0006"));
  EXPECT_TRUE(TIniFile(file).ReadString(QStringLiteral("Crypt"), QStringLiteral("cryptType"), {}).isEmpty())
      << "without a Crypt section only the agent's";
  // The test creates the Crypt section itself, since the proxy only updates one that has a value.
  // The next call then replaces 0001 with 0013.
  TIniFile(file).WriteString(QStringLiteral("Crypt"), QStringLiteral("cryptType"), QStringLiteral("0001"));
  proxy->SetCryptType(QStringLiteral("user"), QStringLiteral("0013"));
  EXPECT_EQ(TIniFile(file).ReadString(QStringLiteral("Crypt"), QStringLiteral("cryptType"), {}),
            QStringLiteral("0013"));
  EXPECT_EQ(proxy->GetCryptType(QStringLiteral("user")), QStringLiteral("0013"));
  EXPECT_TRUE(proxy->GetCryptType(QString()).isEmpty());
  EXPECT_EQ(proxy->GetCurrentCompanyID(), QStringLiteral("5"));
  EXPECT_EQ(proxy->Slot09AgentCode(), QStringLiteral("A0005"));
  // The current agent is reached through the global variables and not owned by this test, so its
  // id goes back to 0, meaning none.
  agent->SetKJYWRID(0);
}

TEST_F(PlatformProxyTest, TheServerComesFromTheCommunicationFileWhenThereIsOne) {
  QString address = QStringLiteral("a"), action = QStringLiteral("b");
  int32_t port = 1, timeOut = 2;
  // The call returns true even without a file, so the result does not tell whether the outputs
  // were filled. A caller has to give them usable values beforehand.
  EXPECT_TRUE(proxy->GetHttpServerInfo(address, action, port, timeOut, QStringLiteral("M9")));
  EXPECT_EQ(address, QStringLiteral("a"));
  EXPECT_EQ(action, QStringLiteral("b"));
  EXPECT_EQ(port, 1);
  EXPECT_EQ(timeOut, 2) << "no file: outputs untouched";
  const IntfPtr<TPlatformProxyManager> shipped(new TPlatformProxyManager(StageDir()));
  EXPECT_TRUE(shipped->GetHttpServerInfo(address, action, port, timeOut, QStringLiteral("M9")));
  EXPECT_EQ(address, QStringLiteral("127.0.0.1"));
  EXPECT_EQ(port, 7301);
}

TEST_F(PlatformProxyTest, PrintingForwardsTheArgumentsToTheReportLibrary) {
  QString message = QStringLiteral("原文");
  EXPECT_FALSE(proxy->PrintReport(QStringLiteral("t"), QStringLiteral("d"), QStringLiteral("p"), true, false, 3,
                                  nullptr, nullptr, message, nullptr));
  EXPECT_EQ(message, QStringLiteral("原文")) << "no library: the text unchanged";
  QDir().mkpath(folder + QStringLiteral("VXCORE/Base"));
  // The library is put where the proxy looks for it only after the first call has failed. The same
  // proxy must try again and not remember the failure.
  ASSERT_TRUE(QFile::copy(QStringLiteral(BREVIK_RECORDING_PRINT_LIBRARY),
                          folder + QStringLiteral("VXCORE/Base/PelmoraReportPrint.so")));
  const QString record = root.Path() + QStringLiteral("/print.txt");
  // The recording library runs in this process and reads the variable at the moment it prints, so
  // it must be set before the call and is unset at the end.
  qputenv("BREVIK_PRINT_RECORD", record.toLocal8Bit());
  IntfPtr<IListService> lists;
  GetListService(lists);
  IntfPtr<IStringList> params;
  lists->NewStringList(params);
  params->Add(QStringLiteral("份数=1"));
  // The message still holds the text the failed call left unchanged, and it goes to the library as
  // input before the answer replaces it.
  EXPECT_TRUE(proxy->PrintReport(QStringLiteral("模板.fr3"), QStringLiteral("d"), QStringLiteral("p"), true, false, 3,
                                 nullptr, params.get(), message, nullptr));
  EXPECT_EQ(message, QStringLiteral("已打印"));
  // The flags true and false are recorded as 1 and 0, then comes the number 3, and the missing
  // data set as 0. The strings reach the library in GBK. No picture line appears: the recorder
  // walks the list up to a null entry, so the null passed above must arrive as an empty list.
  EXPECT_EQ(DecodeText(ReadFile(record), "GBK"),
            QStringLiteral("模板.fr3\nd\np\n1\n0\n3\n0\nparam 份数=1\nmessage 原文\n"));
  qunsetenv("BREVIK_PRINT_RECORD");
}

}  // namespace
