// The CA object: logging in per identity, the certificate caches, the
// package the base kind builds and the dynamic-password kind's direct
// encryption, against the host's file cipher and zip.

#include "DynamicPassword/BaseCa.h"
#include "DynamicPassword/CAFileUtils.h"
#include "DynamicPassword/VessickCa.h"

#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Host/Services/tests/HostTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// A kind with certificates that counts what it is asked.
class TTestCa final : public TBaseCa {
 public:
  using TBaseCa::TBaseCa;
  int logins = 0;
  int serverCerts = 0;
  // Set by a test to make DoCaEncrypt fail after it has already written part of its target.
  bool failEncrypt = false;
  int32_t Login() override {
    ++logins;
    return 0;
  }
  int32_t GetUserCert(QByteArray& cert) override {
    // The identity is built into the certificate, so a package shows for whom it was made.
    cert = "USER-" + Identity().toUtf8();
    return 0;
  }
  int32_t GetServerCert(QByteArray& cert) override {
    ++serverCerts;
    cert = "SERVER";
    return 0;
  }
  int32_t DoCaEncrypt(const QString& source, const QByteArray& cert, const QString& target) override {
    if (failEncrypt) {
      // The partial file is written on purpose: a caller that skipped its cleanup after the -1
      // would leave it behind for the test to find.
      SaveFileText(target, "half");
      return -1;
    }
    // The result is the certificate, a colon and the source text, so a test can read from the
    // output which certificate was used.
    return SaveFileText(target, cert + ":" + LoadFileText(source)) ? 0 : -1;
  }
  int32_t DoCaDecrypt(const QString&, const QByteArray&, const QString&) override { return 0; }
};

class CAObject : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    source = WriteFile(root.Path() + QStringLiteral("/in/declare.xml"), "<declare>申报</declare>");
  }
  // What the temporary folder holds besides what was there before.
  QStringList TempFiles(const TBaseCa& ca) { return QDir(ca.TempPath()).entryList(QDir::Files | QDir::NoDotAndDotDot); }
  QStringList Unzipped(const QString& zip) {
    const QString folder = root.Path() + QStringLiteral("/unzipped");
    // Results of an earlier unpacking go first, so the list holds only the members of this zip.
    QDir(folder).removeRecursively();
    QString list;
    EXPECT_TRUE(GetBaseFuncs()->DecompressFile(zip, folder, list)) << GetBaseFuncs()->GetLastError().toStdString();
    QStringList names = QDir(folder).entryList(QDir::Files);
    // Sorting fixes the order the tests index by: the capital S of "SB06" comes before the small
    // letters of "servercert" and "usercert".
    names.sort();
    return names;
  }
  QString source;
};

}  // namespace

TEST_F(CAObject, LogsInOncePerIdentity) {
  TTestCa ca(0, 0);
  const QString target = root.Path() + QStringLiteral("/out/a.zip");
  EXPECT_TRUE(ca.EncryptAndPack(QStringLiteral("123"), source, target));
  // The same identity a second time must reuse the login, so the count stays at 1.
  EXPECT_TRUE(ca.EncryptAndPack(QStringLiteral("123"), source, target));
  EXPECT_EQ(ca.logins, 1);
  EXPECT_TRUE(ca.EncryptAndPack(QStringLiteral("456"), source, target));
  EXPECT_EQ(ca.logins, 2);
  EXPECT_EQ(ca.Identity(), QStringLiteral("456"));
}

TEST_F(CAObject, OnlyAMultiObjectFetchesTheServerCertificateAgain) {
  // isMulti, server certificates fetched over two identities
  const std::pair<uint8_t, int> rows[] = {{0, 1}, {1, 2}};
  for (const auto& [isMulti, fetched] : rows) {
    SCOPED_TRACE(isMulti);
    // A new object for each row starts with empty caches and a count of 0.
    TTestCa ca(0, isMulti);
    const QString target = root.Path() + QStringLiteral("/out/a.zip");
    EXPECT_TRUE(ca.EncryptAndPack(QStringLiteral("123"), source, target));
    EXPECT_TRUE(ca.EncryptAndPack(QStringLiteral("456"), source, target));
    // With isMulti 0 the certificate fetched for "123" also serves "456", which gives 1; with
    // isMulti 1 the change of identity fetches it again, which gives 2.
    EXPECT_EQ(ca.serverCerts, fetched);
  }
}

TEST_F(CAObject, ThePackageHoldsTheEncryptedFileAndBothCertificates) {
  TTestCa ca(0, 1);
  const QStringList before = TempFiles(ca);
  const QString target = root.Path() + QStringLiteral("/out/package.zip");
  ASSERT_TRUE(ca.EncryptAndPack(QStringLiteral("123"), source, target));
  const QStringList names = Unzipped(target);
  // An assertion that ends the test, because the lines below index three names.
  ASSERT_EQ(names.size(), 3) << names.join(QLatin1Char(',')).toStdString();
  // The identity passed in, "123", is part of the member's name; the 17 digits after it are
  // checked by pattern and not by value.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^SB06_123_\\d{17}_50\\.zip$")).match(names[0]).hasMatch())
      << names[0].toStdString();
  EXPECT_EQ(names[1], QStringLiteral("servercert.cer"));
  EXPECT_EQ(names[2], QStringLiteral("usercert.dat"));
  const QString folder = root.Path() + QStringLiteral("/unzipped/");
  // DoCaEncrypt puts its certificate in front of the text, so this prefix shows that the payload
  // was encrypted for the server certificate and not the user's.
  EXPECT_EQ(LoadFileText(folder + names[0]), "SERVER:" + ReadFile(source));
  EXPECT_EQ(LoadFileText(folder + names[2]), "USER-123");
  // Neither the intermediate file nor the members stay behind.
  EXPECT_EQ(TempFiles(ca), before);

  // Unpacked again: the payload stays, the certificates are read and removed.
  QString payload;
  QByteArray user;
  QByteArray server;
  ASSERT_EQ(ca.Unpack(target, payload, user, server), 0);
  EXPECT_EQ(user, "USER-123");
  EXPECT_EQ(server, "SERVER");
  EXPECT_EQ(QFileInfo(payload).fileName(), names[0]);
  EXPECT_TRUE(QFileInfo::exists(payload));
  // Unpack leaves the payload in the temporary folder, so its caller has to delete it; only then
  // does the folder match the list taken at the start.
  QFile::remove(payload);
  EXPECT_EQ(TempFiles(ca), before);
}

TEST_F(CAObject, UnpackTellsExtensionsApartByTheirCase) {
  TTestCa ca(0, 0);
  const QString dir = root.Path() + QStringLiteral("/upper/");
  const QStringList members = {WriteFile(dir + QStringLiteral("USER.DAT"), "u"),
                               WriteFile(dir + QStringLiteral("SERVER.CER"), "s"),
                               WriteFile(dir + QStringLiteral("PAYLOAD.ZIP"), "p")};
  const QString package = root.Path() + QStringLiteral("/upper.zip");
  // CompressFile takes its members as one string with a CRLF between the paths.
  ASSERT_TRUE(GetBaseFuncs()->CompressFile(members.join(QLatin1String("\r\n")), package));
  QString payload;
  QByteArray user;
  QByteArray server;
  // Unpack still answers 0 when it recognises no member, so a caller has to look at the outputs
  // and not only at the code.
  ASSERT_EQ(ca.Unpack(package, payload, user, server), 0);
  EXPECT_TRUE(payload.isEmpty());
  EXPECT_TRUE(user.isEmpty());
  EXPECT_TRUE(server.isEmpty());
  for (const char* name : {"USER.DAT", "SERVER.CER", "PAYLOAD.ZIP"}) {
    // Unrecognised members stay in the temporary folder under their own names; they are removed
    // here so that other tests find it unchanged.
    const QString unpacked = ca.TempPath() + QLatin1String(name);
    EXPECT_TRUE(QFileInfo::exists(unpacked)) << name;
    QFile::remove(unpacked);
  }
}

TEST_F(CAObject, FailuresLeaveNoIntermediateFile) {
  TTestCa ca(0, 0);
  const QStringList before = TempFiles(ca);
  const QString target = root.Path() + QStringLiteral("/out/a.zip");
  ca.failEncrypt = true;
  EXPECT_FALSE(ca.EncryptAndPack(QStringLiteral("123"), source, target));
  EXPECT_EQ(TempFiles(ca), before);
  // The failed encryption must also stop the packing, so no target appears.
  EXPECT_FALSE(QFileInfo::exists(target));

  // An empty identity stops before anything is encrypted.
  ca.failEncrypt = false;
  EXPECT_FALSE(ca.EncryptAndPack(QString(), source, target));
  // Still 1 from the failed attempt above: the empty identity was turned away before Login.
  EXPECT_EQ(ca.logins, 1);
  EXPECT_EQ(TempFiles(ca), before);
  EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(CAObject, TheDynamicPasswordKindEnciphersUnderTheFileKey) {
  const QByteArray plain = ReadFile(source);
  TBaseCaPtr ca(new TVessick(0, 1));
  const QStringList before = TempFiles(*ca);
  const QString target = root.Path() + QStringLiteral("/out/declare.dat");
  QDir().mkpath(QFileInfo(target).absolutePath());
  ASSERT_TRUE(ca->EncryptAndPack(QStringLiteral("123"), source, target));
  // Only together with the decryption below does this mean something: the bytes differ from the
  // source, yet the file key brings them back.
  EXPECT_NE(ReadFile(target), plain);
  const QString back = root.Path() + QStringLiteral("/back.xml");
  // The host's cipher is called directly, because this kind's own DoCaDecrypt only copies and
  // would hand back the enciphered bytes.
  ASSERT_TRUE(GetBaseFuncs()->DecryptFile(target, back, 0, GlobalVars()->GetFileCryptKey()));
  EXPECT_EQ(ReadFile(back), plain);
  // No package and no certificate files.
  EXPECT_EQ(TempFiles(*ca), before);
}

TEST_F(CAObject, ANewTempNameMakesAMissingFolder) {
  TTestCa ca(0, 0);
  // The folder is taken away first, so its presence afterwards is the work of NewTempFileName.
  QDir(ca.TempPath()).removeRecursively();
  const QString name = ca.NewTempFileName(2);
  EXPECT_TRUE(DirExists(ca.TempPath()));
  EXPECT_TRUE(QRegularExpression(QStringLiteral("/Temp/\\d{17}caSourceFile\\.dat$")).match(name).hasMatch())
      << name.toStdString();
}
