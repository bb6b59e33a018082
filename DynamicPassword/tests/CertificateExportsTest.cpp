// The certificate export set: through the real plug-in library, loaded as
// the host's certificate layer loads it and called with a GBK parameter
// buffer, and (for the module state the library does not show) through the
// same code compiled into the test.

#include "DynamicPassword/CertificateExports.h"

#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Host/Loader/PluginLibrary.h"
#include "Host/Services/tests/HostTestSupport.h"

#include "Platform/TextCodec.h"

#include <QFileInfo>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

using TCryptProc = bool (*)(char**);
using TCodeProc = int32_t (*)(char**);
using TInitCryptProc = bool (*)(int32_t, char**);

const QByteArray kGbk = QByteArrayLiteral("GBK");

// A caller's buffer of exactly its capacity, so that the sanitizer sees any
// write past it.
class TBuffer {
 public:
  // The encoded text has to be shorter than the capacity, since one byte is kept for the closing
  // zero: the 13 bytes of "SourceFile=a;" just fit a buffer of 14.
  TBuffer(const QString& params, int capacity) : FCapacity(capacity), FBytes(new char[static_cast<size_t>(capacity)]) {
    // The filler gives every byte a known value before the call, so a stray write behind the text
    // shows up in Bytes().
    std::memset(FBytes.get(), 'X', static_cast<size_t>(capacity));
    const QByteArray text = EncodeText(params, kGbk);
    if (text.size() >= capacity) throw std::length_error("the parameters do not fit the buffer");
    std::memcpy(FBytes.get(), text.constData(), static_cast<size_t>(text.size()));
    FBytes[static_cast<size_t>(text.size())] = '\0';
    FPointer = FBytes.get();
  }
  // The exports take a pointer to the buffer's pointer, so that pointer is a member and stays
  // valid as long as the buffer does.
  char** Address() { return &FPointer; }
  // Reads up to the first zero only, whereas Bytes returns the whole capacity, including what lies
  // behind the text.
  QString Text() const { return DecodeText(QByteArray(FBytes.get()), kGbk); }
  QByteArray Bytes() const { return QByteArray(FBytes.get(), FCapacity); }

 private:
  int FCapacity;
  std::unique_ptr<char[]> FBytes;
  char* FPointer = nullptr;
};

class CertificateExports : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // Without the library no export can be called, so a failed load ends the test here with the
    // loader's own message.
    ASSERT_TRUE(vessick.Load(StageDir() + QStringLiteral("/Vessick.so"))) << vessick.LastError().toStdString();
    source = WriteFile(root.Path() + QStringLiteral("/in/申报.xml"), "<declare>申报数据</declare>");
  }
  void TearDown() override {
    // The factory forgets the library's service caches before the library goes.
    HostTest::TearDown();
    vessick.Unload();
  }
  // The export is looked up by name on each call and cast to the common signature; a name with
  // another result type, such as GetUSBCertFile, has to go through Proc with TCodeProc instead.
  bool Call(const char* name, TBuffer& buffer) { return vessick.Proc<TCryptProc>(name)(buffer.Address()); }
  QString Params(const QString& sourceFile, const QString& targetFile) {
    QString params;
    GetBaseFuncs()->SetParamValue(params, QStringLiteral("SourceFile"), sourceFile);
    GetBaseFuncs()->SetParamValue(params, QStringLiteral("TargetFile"), targetFile);
    return params;
  }

  // It shares its name with the namespace of the compiled-in exports. Before "::" the language
  // ignores variables, so vessick::Encrypt means the compiled-in function, and vessick.Proc the
  // loaded library.
  TSharedLibrary vessick;
  QString source;
};

}  // namespace

TEST_F(CertificateExports, AFailureLeavesOnlyItsMessageInTheBuffer) {
  const QString missing = root.Path() + QStringLiteral("/in/missing.xml");
  const QString target = root.Path() + QStringLiteral("/out/x.dat");
  // export, parameters, message
  const struct {
    const char* name;
    QString params;
    QString message;
  } rows[] = {
      {"Encrypt", Params(source, QString()), QStringLiteral("原文件或者目标文件不能为空！")},
      {"Encrypt", Params(QString(), target), QStringLiteral("原文件或者目标文件不能为空！")},
      {"Encrypt", Params(missing, target), QStringLiteral("原文件不存在！")},
      {"Decrypt", Params(source, QString()), QStringLiteral("原文件或者目标文件不能为空！")},
      {"Decrypt", Params(missing, target), QStringLiteral("原文件不存在！")},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name + (QLatin1Char(' ') + row.params).toStdString());
    // The extra parameter shows that a failure replaces the whole text and does not append its
    // message to the parameters.
    TBuffer buffer(row.params + QStringLiteral("Other=1;"), 4096);
    EXPECT_FALSE(Call(row.name, buffer));
    EXPECT_EQ(buffer.Text(), QStringLiteral("ResultMsgStr=") + row.message + QLatin1Char(';'));
  }
}

TEST_F(CertificateExports, AShortCapacityCutsTheMessageAtACharacterAndWritesNothingBeyond) {
  // capacity, message kept: "ResultMsgStr=" is 13 bytes, each character 2.
  const std::pair<int, QString> rows[] = {{16, QStringLiteral("ResultMsgStr=原")},
                                          {17, QStringLiteral("ResultMsgStr=原")},
                                          {18, QStringLiteral("ResultMsgStr=原文")}};
  for (const auto& [capacity, kept] : rows) {
    SCOPED_TRACE(capacity);
    // BUFSIZE states less than the 128 bytes really there, so a write past the stated capacity
    // lands in memory the test can compare.
    TBuffer buffer(QStringLiteral("SourceFile=x;TargetFile=;BUFSIZE=%1;").arg(capacity), 128);
    const QByteArray before = buffer.Bytes();
    EXPECT_FALSE(Call("Encrypt", buffer));
    // The closing zero counts too: one character needs 13 + 2 + 1 = 16 bytes and two need 18, so a
    // capacity of 17 still keeps only one and never half of the second.
    EXPECT_EQ(buffer.Text(), kept);
    EXPECT_EQ(buffer.Bytes().mid(capacity), before.mid(capacity));
  }
  // Without a capacity no more bytes than the text held: a short text keeps a short message.
  TBuffer tiny(QStringLiteral("SourceFile=a;"), 14);
  EXPECT_FALSE(Call("Encrypt", tiny));
  // The parameters held 13 bytes, exactly the length of "ResultMsgStr=", so no character of the
  // message fits.
  EXPECT_EQ(tiny.Text(), QStringLiteral("ResultMsgStr="));
}

TEST_F(CertificateExports, DirectModeEnciphersUnderTheFileKeyAndDecryptReadsItBack) {
  // Chooses the direct mode for the Encrypt call below, so the setting has to be written before
  // it.
  GetSubAppInfo()->WriteConfigText(QStringLiteral("CA"), QStringLiteral("EncryptMode"), QStringLiteral("1"));
  const QByteArray plain = ReadFile(source);
  const QString key = GlobalVars()->GetFileCryptKey();
  const QString copy = WriteFile(root.Path() + QStringLiteral("/in/copy.xml"), plain);
  const QString expected = root.Path() + QStringLiteral("/expected.dat");
  // The expected bytes come from the host's cipher with the same key, so the two files can be
  // compared byte for byte.
  ASSERT_TRUE(GetBaseFuncs()->EncryptFile(copy, expected, 0, key));

  // The target already exists with other content, which Encrypt must replace completely.
  const QString target = WriteFile(root.Path() + QStringLiteral("/out/申报.dat"), "old");
  TBuffer encrypt(Params(source, target), 4096);
  ASSERT_TRUE(Call("Encrypt", encrypt)) << encrypt.Text().toStdString();
  EXPECT_EQ(ReadFile(target), ReadFile(expected));

  const QString back = root.Path() + QStringLiteral("/out/back.xml");
  TBuffer decrypt(Params(target, back), 4096);
  ASSERT_TRUE(Call("Decrypt", decrypt)) << decrypt.Text().toStdString();
  EXPECT_EQ(ReadFile(back), plain);
}

TEST_F(CertificateExports, TheCertificateCallsAnswerConstants) {
  for (const char* garbage : {"", "CAISMULTI=;;==", "随便"}) {
    SCOPED_TRACE(garbage);
    TBuffer buffer(QString::fromUtf8(garbage), 64);
    EXPECT_TRUE(Call("CreateCAFile", buffer));
    EXPECT_TRUE(Call("ValidateCert", buffer));
    EXPECT_EQ(vessick.Proc<TCodeProc>("GetUSBCertFile")(buffer.Address()), 0);
    EXPECT_EQ(vessick.Proc<TCodeProc>("ChangeCAPassword")(buffer.Address()), 0);
    // The buffer comes back unchanged, so these calls write neither a result nor a message,
    // whatever the parameters look like.
    EXPECT_EQ(buffer.Text(), QString::fromUtf8(garbage));
  }
  // FinalCrypt takes a null pointer, and a second call in a row, with nothing left to free,
  // succeeds as well.
  EXPECT_TRUE(vessick.Proc<TCryptProc>("FinalCrypt")(nullptr));
  EXPECT_TRUE(vessick.Proc<TCryptProc>("FinalCrypt")(nullptr));
}

TEST_F(CertificateExports, InitCryptGivesTheNextCAObjectItsModeAndMultiFlag) {
  // A token the certificate manager holds lets the dynamic road pass without a dialog.
  GetCAManager()->SetAccessToken(QStringLiteral("T"));
  const QString target = root.Path() + QStringLiteral("/out.dat");
  // parameters of InitCrypt, CAIsMulti and CAMode kept, IsMulti and mode of the CA object
  const struct {
    QString params;
    int32_t isMulti;
    int32_t mode;
    int32_t caIsMulti;
  } rows[] = {
      {QString(), 1, 0, 1},
      {QStringLiteral("CAISMULTI=x;CAMode=y;"), 0, 0, 0},
      {QStringLiteral("CAISMULTI=0;CAMode=2;"), 0, 2, 0},
      {QStringLiteral("CAISMULTI=257;"), 257, 0, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.params.toStdString());
    TBuffer init(row.params, 256);
    // InitCrypt only keeps the values; they reach a CA object when the Encrypt below makes one. A
    // missing CAISMULTI counts as 1, while one that is not a number counts as 0.
    EXPECT_TRUE(vessick::InitCrypt(0, init.Address()));
    EXPECT_EQ(init.Text(), row.params);
    EXPECT_EQ(vessick::CAIsMulti(), row.isMulti);
    EXPECT_EQ(vessick::CAMode(), row.mode);
    const QString copy = WriteFile(root.Path() + QStringLiteral("/in/copy.xml"), ReadFile(source));
    TBuffer encrypt(Params(copy, target), 4096);
    ASSERT_TRUE(vessick::Encrypt(encrypt.Address())) << encrypt.Text().toStdString();
    // Starting from -1, a value no row expects, shows that CaObjectState really filled in both
    // outputs.
    int32_t mode = -1;
    int32_t isMulti = -1;
    ASSERT_TRUE(vessick::CaObjectState(mode, isMulti));
    // The kept value is 32 bits wide, but TVessick takes its flag as a uint8_t: 257 loses 256 on
    // the way and arrives as 1.
    EXPECT_EQ(isMulti, row.caIsMulti);
    EXPECT_EQ(mode, row.mode);
  }
  // Direct encryption makes no CA object; FinalCrypt frees the one there is.
  EXPECT_TRUE(vessick::FinalCrypt(nullptr));
  GetSubAppInfo()->WriteConfigText(QStringLiteral("CA"), QStringLiteral("EncryptMode"), QStringLiteral("1"));
  TBuffer direct(Params(source, target), 4096);
  ASSERT_TRUE(vessick::Encrypt(direct.Address()));
  int32_t mode = -1;
  int32_t isMulti = -1;
  EXPECT_FALSE(vessick::CaObjectState(mode, isMulti));
  EXPECT_TRUE(vessick::FinalCrypt(nullptr));
}
