/*
 * Checks the DES cipher and the file and text helpers built on it. The block cipher is compared
 * with a known answer and with OpenSSL, after which the cipher itself supplies the expected bytes
 * for the helpers. Checked data is a digest of the enciphered bytes followed by those bytes, and
 * must pass the digest comparison before it is deciphered. The file tests work in a temporary
 * folder of their own and look at the result code, at the contents, and at which files are left
 * behind after success or refusal.
 */
#include "Common/Framework/CipherKeys.h"
#include "Common/Framework/f_VandleDESCryptFile.h"

#include "Platform/DataRoot.h"
#include "Platform/Exceptions.h"

// OpenSSL's DES is the reference here only; its low-level interface is deprecated.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/des.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

namespace {

// A key text whose characters carry the given bytes.
QString KeyText(const std::array<std::uint8_t, 8>& bytes) {
  QString text;
  // Bytes above 0x7F become the character with the same code, such as 0x9B to U+009B. Key setup
  // keeps the low 8 bits of a character, so the original byte comes out again.
  for (std::uint8_t b : bytes) text += QChar(b);
  return text;
}

// Enciphers or deciphers one block with OpenSSL. The 64-bit number is laid out with its highest
// byte first, both going in and coming out, to match the block order of TDes.
std::uint64_t Reference(std::uint64_t block, const std::array<std::uint8_t, 8>& key, bool encrypt) {
  DES_cblock keyBlock;
  std::copy(key.begin(), key.end(), keyBlock);
  DES_key_schedule schedule;
  // The unchecked call is needed because random key bytes mostly lack the odd parity that the
  // checking variant insists on.
  DES_set_key_unchecked(&keyBlock, &schedule);
  DES_cblock in, out;
  // Fills the block from its last byte, taking the lowest 8 bits each time and shifting the rest
  // down.
  for (int i = 7; i >= 0; --i, block >>= 8) in[i] = static_cast<unsigned char>(block & 0xFF);
  DES_ecb_encrypt(&in, &out, &schedule, encrypt ? DES_ENCRYPT : DES_DECRYPT);
  std::uint64_t result = 0;
  for (unsigned char b : out) result = (result << 8) | b;
  return result;
}

QByteArray Enciphered(QByteArray data, const QString& key) {
  // CryptBytes changes the array in place, and false selects enciphering. The array came in by
  // value, so the caller's copy keeps the plain bytes.
  TDes(key).CryptBytes(data, false);
  return data;
}

// Puts 32 upper-case hex characters of MD5 in front of the payload. Callers pass enciphered bytes,
// so the digest covers those and not the plain text.
QByteArray Checked(const QByteArray& payload) {
  return DigestToHex(QCryptographicHash::hash(payload, QCryptographicHash::Md5)).toLatin1() + payload;
}

}  // namespace

TEST(DES, KnownAnswer) {
  const TDes des(KeyText({0x13, 0x34, 0x57, 0x79, 0x9B, 0xBC, 0xDF, 0xF1}));
  EXPECT_EQ(des.EncryptBlock(0x0123456789ABCDEFull), 0x85E813540F0AB405ull);
  EXPECT_EQ(des.DecryptBlock(0x85E813540F0AB405ull), 0x0123456789ABCDEFull);
}

TEST(DES, AgreesWithOpenSSLOnRandomBlocks) {
  // The fixed seed gives the same keys and blocks on each run, so a failing number i can be
  // reproduced.
  std::mt19937_64 random(20240117);
  for (int i = 0; i < 2000; ++i) {
    std::array<std::uint8_t, 8> key;
    const std::uint64_t keyBits = random();
    for (std::size_t k = 0; k < 8; ++k) key[k] = static_cast<std::uint8_t>(keyBits >> (8 * k));
    const std::uint64_t block = random();
    const TDes des(KeyText(key));
    // Stops at the first mismatch instead of reporting up to 2000 of them.
    ASSERT_EQ(des.EncryptBlock(block), Reference(block, key, true)) << i;
    ASSERT_EQ(des.DecryptBlock(block), Reference(block, key, false)) << i;
  }
}

TEST(DES, KeyText) {
  struct Case {
    QString text;
    std::array<std::uint8_t, 8> bytes;
  };
  // A key is always eight bytes: shorter texts are filled up with '?', longer ones are cut, so
  // "WqtnKR47BASELN" counts as "WqtnKR47". For the Chinese characters, U+7A0E leaves 0x0E and
  // U+52A1 leaves 0xA1.
  const Case cases[] = {
      {QStringLiteral("qmvr7316"), {'q', 'm', 'v', 'r', '7', '3', '1', '6'}},
      {QStringLiteral("abc"), {'a', 'b', 'c', '?', '?', '?', '?', '?'}},
      {QString(), {'?', '?', '?', '?', '?', '?', '?', '?'}},
      {QStringLiteral("WqtnKR47BASELN"), {'W', 'q', 't', 'n', 'K', 'R', '4', '7'}},
      // Only the low 8 bits of each character count.
      {QString::fromUtf8("税务ab"), {0x0E, 0xA1, 'a', 'b', '?', '?', '?', '?'}},
  };
  for (const Case& c : cases) EXPECT_EQ(TSubKey::KeyBytes(c.text), c.bytes) << c.text.toStdString();

  const std::uint64_t block = 0x0011223344556677ull;
  EXPECT_EQ(TDes(QStringLiteral("abc")).EncryptBlock(block), TDes(QStringLiteral("abc?????")).EncryptBlock(block));
  EXPECT_EQ(TDes(QStringLiteral("abc")).EncryptBlock(block),
            Reference(block, {'a', 'b', 'c', '?', '?', '?', '?', '?'}, true));
}

// Only whole blocks of 8 bytes are enciphered. Of the 19 bytes here, 16 change and the last 3 pass
// through as they are, so the length never grows and no padding has to be removed.
TEST(DES, TextKeepsTrailingPartialBlock) {
  const QString key = QStringLiteral("k3y");
  const QByteArray plain = QByteArrayLiteral("0123456789abcdefXYZ");  // two blocks and three bytes
  const QByteArray cipher = Enciphered(plain, key);
  ASSERT_EQ(cipher.size(), plain.size());
  EXPECT_NE(cipher.left(16), plain.left(16));
  EXPECT_EQ(cipher.right(3), plain.right(3));
  QByteArray back;
  ASSERT_TRUE(DecryptTextDES(cipher, key, back));
  EXPECT_EQ(back, plain);
  // The array still holds the text from the call before, so this also shows that an empty input
  // empties the output.
  ASSERT_TRUE(DecryptTextDES(QByteArray(), key, back));
  EXPECT_TRUE(back.isEmpty());
}

TEST(DigestToHex, UpperCaseHighNibbleFirst) {
  EXPECT_EQ(DigestToHex(QCryptographicHash::hash(QByteArray(), QCryptographicHash::Md5)),
            QStringLiteral("D41D8CD98F00B204E9800998ECF8427E"));
  // The byte 0x0A must give "0A"; losing its leading zero would shorten the digest and shift what
  // follows.
  EXPECT_EQ(DigestToHex(QByteArray::fromHex("0a1bf0")), QStringLiteral("0A1BF0"));
}

TEST(DecryptCheckedText, Results) {
  const QString key = QStringLiteral("checked");
  const QByteArray plain = QByteArrayLiteral("<config>settings</config>");
  const QByteArray good = Checked(Enciphered(plain, key));
  QByteArray lowerCase = good;
  // The digest takes up the first 32 characters, and the comparison is sensitive to case.
  lowerCase.replace(0, 32, lowerCase.left(32).toLower());
  QByteArray tampered = good;
  // Position 40 lies behind the digest, in the ninth byte of the payload. One flipped bit there
  // must be enough for a mismatch.
  tampered[40] = static_cast<char>(tampered[40] ^ 1);

  struct Case {
    const char* name;
    QByteArray text;
    int result;
  };
  const Case cases[] = {
      {"good", good, crSuccess},
      {"payload changed", tampered, crDigestMismatch},
      {"wrong digest", QByteArray(32, 'A') + good.mid(32), crDigestMismatch},
      {"lower-case digest", lowerCase, crDigestMismatch},
      {"shorter than a digest", good.left(20), crDigestMismatch},
      {"empty", QByteArray(), crDigestMismatch},
  };
  for (const Case& c : cases) {
    // The preset text shows that the output is written on success only.
    QByteArray output = QByteArrayLiteral("untouched");
    EXPECT_EQ(DecryptCheckedText(c.text, key, output), c.result) << c.name;
    EXPECT_EQ(output, c.result == crSuccess ? plain : QByteArrayLiteral("untouched")) << c.name;
  }
}

TEST(CipherKeys, SettingsWithShippedDefaults) {
  // A value from the environment goes before the default, so both variables have to be cleared
  // before the defaults can be checked.
  qunsetenv("BREVIK_CONFIG_CIPHER_KEY");
  qunsetenv("BREVIK_GATEWAY_CIPHER_KEY");
  EXPECT_EQ(ConfigCipherKey(), QStringLiteral("WqtnKR47BASELN"));
  EXPECT_EQ(GatewayCipherKey(), QStringLiteral("qmvr7316"));
  // The new value is expected from the very next call, so the key must not be kept from an earlier
  // one. The variable is removed again at the end for the tests that follow.
  qputenv("BREVIK_GATEWAY_CIPHER_KEY", "other");
  EXPECT_EQ(GatewayCipherKey(), QStringLiteral("other"));
  qunsetenv("BREVIK_GATEWAY_CIPHER_KEY");
}

// Gives each test its own empty folder, with helpers that take bare file names.
class DESFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(FDir.isValid()); }

  QString Path(const QString& name) const { return FDir.filePath(name); }

  void Write(const QString& name, const QByteArray& bytes) const {
    QFile file(Path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

  QByteArray Read(const QString& name) const {
    QFile file(Path(name));
    // The marker keeps a missing file apart from an empty one, so one comparison checks both
    // existence and contents.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }

  // Lists files only, sorted by name, so expected lists can be compared directly. Subfolders are
  // left out.
  QStringList Entries(const QString& folder = {}) const {
    return QDir(folder.isEmpty() ? FDir.path() : folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
  }

  const QString FKey = QStringLiteral("file key");
  // One whole block and five bytes over, which brings the partial block into the file tests as
  // well.
  const QByteArray FPlain = QByteArrayLiteral("13 bytes here");

 private:
  QTemporaryDir FDir{DataRoot() + QStringLiteral("des-XXXXXX")};
};

TEST_F(DESFileTest, ThirteenByteFileKeepsItsLastFiveBytes) {
  Write("plain", FPlain);
  ASSERT_TRUE(EncryptFileDES(Path("plain"), Path("cipher"), FKey));
  const QByteArray cipher = Read("cipher");
  ASSERT_EQ(cipher.size(), 13);
  EXPECT_EQ(cipher.right(5), FPlain.right(5));
  EXPECT_EQ(cipher, Enciphered(FPlain, FKey));

  ASSERT_TRUE(DecryptFileDES(Path("cipher"), Path("back"), FKey));
  EXPECT_EQ(Read("back"), FPlain);
}

TEST_F(DESFileTest, JobReplacesTargetAndCreatesOneFolderLevel) {
  Write("plain", FPlain);
  // Longer than the 13 new bytes, so a job that wrote over the old file without cutting it would
  // leave a visible tail.
  Write("target", QByteArrayLiteral("an older and longer target file"));
  ASSERT_TRUE(EncryptFileDES(Path("plain"), Path("target"), FKey));
  EXPECT_EQ(Read("target"), Enciphered(FPlain, FKey));

  ASSERT_TRUE(EncryptFileDES(Path("plain"), Path("new/target"), FKey));
  EXPECT_EQ(Read("new/target"), Enciphered(FPlain, FKey));
  // One missing folder is created, but here two levels are missing and the job reports failure.
  EXPECT_FALSE(EncryptFileDES(Path("plain"), Path("two/levels/target"), FKey));
}

TEST_F(DESFileTest, JobRefusals) {
  Write("plain", FPlain);
  Write("target", QByteArrayLiteral("old"));
  // The folder must exist for "sub/../plain" to lead back to the source file.
  QDir(Path(QString())).mkdir(QStringLiteral("sub"));
  EXPECT_FALSE(EncryptFileDES(Path("plain"), Path("plain"), FKey));
  // Another name of the same file is refused too, so the job never reads what it writes.
  EXPECT_FALSE(EncryptFileDES(Path("plain"), Path("sub/../plain"), FKey));
  EXPECT_EQ(Read("plain"), FPlain);
  EXPECT_FALSE(EncryptFileDES(Path("missing"), Path("target"), FKey));
  EXPECT_EQ(Read("target"), QByteArrayLiteral("old"));
}

TEST_F(DESFileTest, ReadFailureLeavesTargetAsItWas) {
  // The memory file of the process exists but cannot be read from its start.
  const QString unreadable = QStringLiteral("/proc/self/mem");
  Write("target", QByteArrayLiteral("old"));
  // A source that opens but cannot be read raises, whereas a missing one merely returns false.
  EXPECT_THROW(EncryptFileDES(unreadable, Path("target"), FKey), EInOutError);
  EXPECT_EQ(Read("target"), QByteArrayLiteral("old"));
  // Nothing else may remain in the folder, such as a half-written work file.
  EXPECT_EQ(Entries(), QStringList{QStringLiteral("target")});
}

TEST_F(DESFileTest, FileEx) {
  struct Case {
    const char* name;
    const char* target;  // nullptr: the source itself
    bool deleteSource;
    bool result;
    QStringList files;  // what the folder holds afterwards
  };
  // Working in place needs the delete flag, since the plain source is lost by it; without the flag
  // the call is refused and the file stays as it was. With the flag set, the result must survive
  // although source and target are the same file.
  const Case cases[] = {
      {"in place", nullptr, true, true, {"source"}},
      {"in place without delete", nullptr, false, false, {"source"}},
      {"to target, source deleted", "target", true, true, {"target"}},
      {"to target, source kept", "target", false, true, {"source", "target"}},
  };
  for (const Case& c : cases) {
    // The cases share one folder, so it is emptied first; otherwise files from the previous case
    // would appear in the listing.
    for (const QString& f : Entries()) QFile::remove(Path(f));
    Write("source", FPlain);
    const QString target = Path(QString::fromLatin1(c.target ? c.target : "source"));
    EXPECT_EQ(EncryptFileEx(Path("source"), target, FKey, c.deleteSource), c.result) << c.name;
    EXPECT_EQ(Entries(), c.files) << c.name;
    EXPECT_EQ(Read(QFileInfo(target).fileName()), c.result ? Enciphered(FPlain, FKey) : FPlain) << c.name;
  }

  // The last case left the enciphered target beside the source.
  ASSERT_TRUE(DecryptFileEx(Path("target"), Path("target"), FKey, true));
  EXPECT_EQ(Read("target"), FPlain);
}

// Unlike EncryptFileDES, which leaves an existing target alone when the source is missing, this
// call removes it, so a stale file cannot be taken for the result.
TEST_F(DESFileTest, FileExFailureRemovesTarget) {
  Write("target", QByteArrayLiteral("stale"));
  EXPECT_FALSE(DecryptFileEx(Path("missing"), Path("target"), FKey, false));
  EXPECT_TRUE(Entries().isEmpty());
}

TEST_F(DESFileTest, DecryptCheckedFile) {
  // The folder for work files lies outside the test's own folder, and it must hold no files after
  // any of the cases, failed ones included.
  const QString work = DataFolder(QStringLiteral("TempVelk"));
  Write("good", Checked(Enciphered(FPlain, FKey)));
  Write("tampered", QByteArray(32, '0') + Enciphered(FPlain, FKey));

  struct Case {
    const char* source;
    const char* target;
    int result;
  };
  // The last source has a valid digest and fails only because two folder levels are missing, which
  // keeps crDecryptFailed apart from a digest mismatch.
  const Case cases[] = {
      {"good", "plain", crSuccess},
      {"missing", "plain", crSourceMissing},
      {"tampered", "plain", crDigestMismatch},
      {"good", "two/levels/plain", crDecryptFailed},
  };
  for (const Case& c : cases) {
    // Removes the output of the case before, so that a failing case has to find the file missing.
    QFile::remove(Path("plain"));
    EXPECT_EQ(DecryptCheckedFile(Path(c.source), Path(c.target), FKey), c.result) << c.source << " " << c.target;
    EXPECT_EQ(Read("plain"), c.result == crSuccess ? FPlain : QByteArray("<missing>")) << c.source;
    EXPECT_TRUE(Entries(work).isEmpty()) << c.source << " leaves a work file";
  }
}

TEST_F(DESFileTest, StringFileHelpers) {
  Write("readonly", QByteArrayLiteral("old"));
  // Takes away the write permission. The helper has to restore it to replace the contents, and the
  // file stays writable afterwards.
  QFile::setPermissions(Path("readonly"), QFileDevice::ReadOwner);
  ASSERT_TRUE(WriteStringToFileEx(Path("readonly"), QByteArrayLiteral("new")));
  EXPECT_EQ(Read("readonly"), QByteArrayLiteral("new"));
  EXPECT_TRUE(QFileInfo(Path("readonly")).permissions() & QFileDevice::WriteOwner);

  // Creates both missing folders, while the DES jobs create one level at most.
  ASSERT_TRUE(WriteStringToFileEx(Path("a/b/c"), QByteArrayLiteral("deep")));
  QByteArray bytes = QByteArrayLiteral("untouched");
  ASSERT_TRUE(ReadFileToStringEx(Path("a/b/c"), bytes));
  EXPECT_EQ(bytes, QByteArrayLiteral("deep"));

  bytes = QByteArrayLiteral("untouched");
  EXPECT_FALSE(ReadFileToStringEx(Path("missing"), bytes));
  // "a" is a folder by now; it is refused like a missing file, and the output keeps its old
  // contents.
  EXPECT_FALSE(ReadFileToStringEx(Path("a"), bytes));
  EXPECT_EQ(bytes, QByteArrayLiteral("untouched"));
  EXPECT_FALSE(WriteStringToFileEx(QString(), bytes));
}
