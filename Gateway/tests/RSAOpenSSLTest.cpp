// The tax authority's RSA encryption with pairs the test makes and with the
// build's pair behind the shipped kelm9.pm, and the pass-through's zip.

#include "Gateway/PlatformProxyManager.h"
#include "Gateway/RSAOpenSSL.h"
#include "Gateway/f_CompressUnit.h"
#include "Gateway/f_publicfunc.h"

#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/CipherKeys.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/f_VandleDESCryptFile.h"
#include "Host/Services/tests/HostTestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <memory>

namespace {

using TKey = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

// The data pointer refers to memory the BIO owns, so the bytes are copied into the array before
// the BIO is freed on return.
QByteArray PublicPem(EVP_PKEY* key) {
  const std::unique_ptr<BIO, decltype(&BIO_free)> sink(BIO_new(BIO_s_mem()), &BIO_free);
  PEM_write_bio_PUBKEY(sink.get(), key);
  char* data = nullptr;
  const long size = BIO_get_mem_data(sink.get(), &data);
  return QByteArray(data, static_cast<qsizetype>(size));
}

TKey ReadPrivateKey(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  const QByteArray pem = file.readAll();
  // A memory BIO of this kind reads the array in place without a copy. The array is declared first
  // and so destroyed last, which keeps the bytes valid while the key is parsed.
  const std::unique_ptr<BIO, decltype(&BIO_free)> source(BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size())),
                                                         &BIO_free);
  return TKey(PEM_read_bio_PrivateKey(source.get(), nullptr, nullptr, nullptr), &EVP_PKEY_free);
}

// The raw block under the private key (no padding removed).
QByteArray RawDecrypt(EVP_PKEY* key, const QString& base64) {
  // Qt's default decoding skips characters outside the alphabet, so the line feeds in the output
  // do not disturb it.
  const QByteArray cipher = QByteArray::fromBase64(base64.toLatin1());
  const std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(EVP_PKEY_CTX_new(key, nullptr),
                                                                            &EVP_PKEY_CTX_free);
  // Room for a whole block of the key's size, 128 bytes for a 1024-bit key. The length goes in as
  // the room available and comes back as the bytes written.
  QByteArray plain(EVP_PKEY_get_size(key), '\0');
  size_t length = static_cast<size_t>(plain.size());
  EXPECT_GT(EVP_PKEY_decrypt_init(context.get()), 0);
  // Without padding removal the whole block comes back, which lets the tests look at the padding
  // bytes themselves.
  EXPECT_GT(EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_NO_PADDING), 0);
  EXPECT_GT(
      EVP_PKEY_decrypt(context.get(), reinterpret_cast<unsigned char*>(plain.data()), &length,
                       reinterpret_cast<const unsigned char*>(cipher.constData()), static_cast<size_t>(cipher.size())),
      0);
  plain.truncate(static_cast<qsizetype>(length));
  return plain;
}

// The message of a type-2 block whose last eight padding bytes are 3; empty
// when the block is not of that form.
QByteArray MessageOfBlock(const QByteArray& block) {
  // The shortest block is a 0, a 2, eight padding bytes and the closing 0, which makes 11 bytes.
  if (block.size() < 11 || block[0] != '\0' || block[1] != '\x02') return {};
  const qsizetype end = block.indexOf('\0', 2);
  // The padding starts at index 2, so a closing 0 before index 10 leaves fewer than eight bytes of
  // it. The -1 for no zero at all is caught here as well.
  if (end < 10) return {};
  // For a closing 0 at index 20 this checks bytes 12 to 19; the random ones before them are not
  // looked at.
  for (qsizetype i = end - 8; i < end; ++i)
    if (block[i] != '\x03') return {};
  return block.mid(end + 1);
}

// Gives each test its own key pair and a module folder whose kelm9.pm is the enciphered public
// half. The private half stays in memory, to open what the code under test encrypts.
class RSAOpenSSL : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // The counting factory keeps the logged lines, which Failures reads back.
    UseCountingFactory();
    keyFile = root.Path() + QStringLiteral("/module/kelm9.pm");
    QDir().mkpath(root.Path() + QStringLiteral("/module"));
    const QString plain = WriteFile(keyFile + QStringLiteral(".plain"), PublicPem(pair.get()));
    ASSERT_TRUE(EncryptFileEx(plain, keyFile, GatewayCipherKey(), true));
  }
  // Picks only the lines that name the encryption or its class, so what other services log does
  // not upset the counts. The cast is needed because the method is const and Counter is called on
  // a non-const object.
  QStringList Failures() const {
    QStringList lines;
    for (const QString& line : const_cast<RSAOpenSSL*>(this)->Counter().Logged())
      if (line.contains(QLatin1String("RSAStringEncrypt")) || line.contains(QLatin1String("TRSAOpenSSL")))
        lines << line;
    return lines;
  }

  // 1024 bits give blocks of 128 bytes, on which the line lengths and the limit of 117 below
  // depend.
  TKey pair{EVP_RSA_gen(1024), &EVP_PKEY_free};
  QString keyFile;
};

}  // namespace

TEST_F(RSAOpenSSL, TheTextIsPaddedByTheOldRuleAndWrittenInLinesOf64) {
  const TRSAOpenSSL rsa(keyFile);
  QString first;
  ASSERT_TRUE(rsa.Encrypt(QStringLiteral("测试ABC"), first));
  // 128 bytes become 172 Base64 characters, written as lines of 64, 64 and 44. The line feed after
  // the last one gives the empty fourth entry.
  const QStringList lines = first.split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines[0].size(), 64);
  EXPECT_EQ(lines[1].size(), 64);
  EXPECT_EQ(lines[2].size(), 44);
  EXPECT_TRUE(lines[3].isEmpty()) << "a line feed at the end";
  const QByteArray block = RawDecrypt(pair.get(), first);
  EXPECT_EQ(MessageOfBlock(block), QStringLiteral("测试ABC").toUtf8());
  // Nonzero random padding: two calls differ.
  QString second;
  ASSERT_TRUE(rsa.Encrypt(QStringLiteral("测试ABC"), second));
  EXPECT_NE(first, second);
  EXPECT_TRUE(Failures().isEmpty());
  // No deciphered key is left beside the file.
  EXPECT_EQ(QDir(root.Path() + QStringLiteral("/module")).entryList(QDir::Files),
            QStringList{QStringLiteral("kelm9.pm")});
}

TEST_F(RSAOpenSSL, AMessageFitsTheKeyLessElevenBytes) {
  const TRSAOpenSSL rsa(keyFile);
  QString output = QStringLiteral("untouched");
  // 128 bytes less 11 for the padding leave 117; one more character, below, must fail.
  ASSERT_TRUE(rsa.Encrypt(QString(117, QLatin1Char('a')), output));
  EXPECT_EQ(MessageOfBlock(RawDecrypt(pair.get(), output)), QByteArray(117, 'a'));
  // The successful call replaced the marker, so it is set again to show that the failing one
  // writes nothing.
  output = QStringLiteral("untouched");
  EXPECT_FALSE(rsa.Encrypt(QString(118, QLatin1Char('a')), output));
  EXPECT_EQ(output, QStringLiteral("untouched"));
  ASSERT_EQ(Failures().size(), 1);
  // Only the start and the end of the line are fixed; the reason between them is left open.
  EXPECT_TRUE(Failures()[0].startsWith(QStringLiteral("RSAStringEncrypt 加密失败：")));
  EXPECT_TRUE(Failures()[0].endsWith(QStringLiteral("。")));
}

TEST_F(RSAOpenSSL, AMissingKeyFileIsOneLineAndFalse) {
  QFile::remove(keyFile);
  QString output;
  // Constructing the object over a missing file does not raise; the failure shows as false and a
  // single log line.
  EXPECT_FALSE(TRSAOpenSSL(keyFile).Encrypt(QStringLiteral("x"), output));
  EXPECT_EQ(Failures(), QStringList{QStringLiteral("TRSAOpenSSL.Generate**** 文件【%1】不存在").arg(keyFile)});
}

TEST_F(RSAOpenSSL, TheShippedKeyBelongsToTheBuildsPairAndThePlatformServiceUsesIt) {
  const TKey authority = ReadPrivateKey(QStringLiteral(BREVIK_AUTHORITY_PRIVATE_KEY));
  ASSERT_TRUE(authority);
  EXPECT_EQ(EVP_PKEY_get_bits(authority.get()), 2048);
  QString output;
  ASSERT_TRUE(TRSAOpenSSL(StageDir() + QStringLiteral("/kelm9.pm")).Encrypt(QStringLiteral("纳税人"), output));
  EXPECT_EQ(MessageOfBlock(RawDecrypt(authority.get(), output)), QStringLiteral("纳税人").toUtf8());
  // The private half must not be delivered with the staged program.
  EXPECT_FALSE(QFile::exists(StageDir() + QStringLiteral("/authority-private.pem")));

  // The proxy is given only the folder and finds the key file there. That the authority's private
  // key opens the result proves it used the same key.
  const IntfPtr<TPlatformProxyManager> proxy(new TPlatformProxyManager(StageDir() + QLatin1Char('/')));
  ASSERT_TRUE(proxy->RSAStringEncrypt(QStringLiteral("ABC"), output));
  EXPECT_EQ(MessageOfBlock(RawDecrypt(authority.get(), output)), QByteArray("ABC"));
}

TEST_F(RSAOpenSSL, ZippedFilesUnpackByteForByte) {
  const QByteArray first = "第一个文件";
  QByteArray second(100000, '\0');
  // As 7 is odd, the product runs through all 256 byte values before it repeats, so zeros and high
  // bytes are covered too.
  for (int i = 0; i < second.size(); ++i) second[i] = static_cast<char>(i * 7);
  const QString a = WriteFile(root.Path() + QStringLiteral("/zip/a.json"), first);
  const QString b = WriteFile(root.Path() + QStringLiteral("/zip/b.dat"), second);
  const QString zip = root.Path() + QStringLiteral("/out.zip");
  // The list holds one path a line, and the line break at its end adds no further file. The
  // entries carry the bare file names: they unpack as a.json and b.dat, without the zip folder.
  ASSERT_TRUE(ZipFileList(a + QStringLiteral("\r\n") + b + QStringLiteral("\r\n"), zip));
  QString list;
  const QString folder = root.Path() + QStringLiteral("/unzipped/");
  ASSERT_TRUE(GetBaseFuncs()->DecompressFile(zip, folder, list)) << GetBaseFuncs()->GetLastError().toStdString();
  EXPECT_EQ(ReadFile(folder + QStringLiteral("a.json")), first);
  EXPECT_EQ(ReadFile(folder + QStringLiteral("b.dat")), second);

  // An empty list counts as success, while a missing source fails and must not leave an archive
  // behind.
  EXPECT_TRUE(ZipFileList(QString(), root.Path() + QStringLiteral("/empty.zip")));
  EXPECT_FALSE(ZipFile(root.Path() + QStringLiteral("/missing.json"), root.Path() + QStringLiteral("/none.zip")));
  EXPECT_FALSE(QFile::exists(root.Path() + QStringLiteral("/none.zip")));
}

TEST(GatewayPublicFunctions, TheModuleFolderAndAStreamsText) {
  EXPECT_TRUE(GetModuleFolder().endsWith(QLatin1Char('/')));
  EXPECT_TRUE(QFileInfo(GetModuleFolder()).isDir());
  QBuffer buffer;
  buffer.setData("报文");
  EXPECT_TRUE(StreamToText(&buffer).isEmpty()) << "a closed stream";
  buffer.open(QIODevice::ReadOnly);
  // Moves away from the start, so the full text below shows that the helper rewinds before it
  // reads.
  buffer.seek(2);
  EXPECT_EQ(StreamToText(&buffer), QByteArray("报文"));
  EXPECT_TRUE(StreamToText(nullptr).isEmpty());
}
