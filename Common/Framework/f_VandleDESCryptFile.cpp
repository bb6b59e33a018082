/*
 * Runs DES over byte arrays and whole files, and wraps enciphered data in an MD5-checked form. A
 * key text becomes sixteen round keys in TSubKey, TDes applies them to each 8-byte block, and
 * TFileDES puts a file through TDes in memory before committing the result. CryptFileEx adds
 * source deletion and in-place replacement to that job. The checked routines compare the digest of
 * the enciphered payload first and decipher only on a match, reporting failures as result codes
 * instead of exceptions.
 */
#include "f_VandleDESCryptFile.h"

#include "TraceHelpers.h"

#include "Platform/DataRoot.h"
#include "Platform/Exceptions.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <cstdio>

namespace {

// The tables of the standard, bit positions counted from 1 at the most
// significant bit of the permutation's input.
// clang-format off
constexpr std::uint8_t kIP[64] = {
    58, 50, 42, 34, 26, 18, 10, 2,
    60, 52, 44, 36, 28, 20, 12, 4,
    62, 54, 46, 38, 30, 22, 14, 6,
    64, 56, 48, 40, 32, 24, 16, 8,
    57, 49, 41, 33, 25, 17,  9, 1,
    59, 51, 43, 35, 27, 19, 11, 3,
    61, 53, 45, 37, 29, 21, 13, 5,
    63, 55, 47, 39, 31, 23, 15, 7};

// Read as result bit from input bit: result bit 1 is input bit 16, result bit 2 is input bit 7.
// Order matters here as much as the values.
constexpr std::uint8_t kP[32] = {
    16,  7, 20, 21, 29, 12, 28, 17,
     1, 15, 23, 26,  5, 18, 31, 10,
     2,  8, 24, 14, 32, 27,  3,  9,
    19, 13, 30,  6, 22, 11,  4, 25};

// Positions 8, 16 and so on up to 64, the lowest bit of each key byte, do not appear. Key texts
// that differ only there, such as "0" (0x30) and "1" (0x31), therefore give the same round keys.
constexpr std::uint8_t kPC1[56] = {
    57, 49, 41, 33, 25, 17,  9,
     1, 58, 50, 42, 34, 26, 18,
    10,  2, 59, 51, 43, 35, 27,
    19, 11,  3, 60, 52, 44, 36,
    63, 55, 47, 39, 31, 23, 15,
     7, 62, 54, 46, 38, 30, 22,
    14,  6, 61, 53, 45, 37, 29,
    21, 13,  5, 28, 20, 12,  4};

// Positions count through the joined 56-bit value, 1 to 28 in the C half and 29 to 56 in the D
// half. The first 24 entries draw on C alone and the last 24 on D alone.
constexpr std::uint8_t kPC2[48] = {
    14, 17, 11, 24,  1,  5,
     3, 28, 15,  6, 21, 10,
    23, 19, 12,  4, 26,  8,
    16,  7, 27, 20, 13,  2,
    41, 52, 31, 37, 47, 55,
    30, 40, 51, 45, 33, 48,
    44, 49, 39, 56, 34, 53,
    46, 42, 50, 36, 29, 32};

// Left rotations of the key halves before each round key is taken. They add up to 28, the width of
// a half, so both halves end where they began.
constexpr std::uint8_t kShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

// S1 to S8, each as four rows of sixteen.
constexpr std::uint8_t kS[8][64] = {
    {14,  4, 13,  1,  2, 15, 11,  8,  3, 10,  6, 12,  5,  9,  0,  7,
      0, 15,  7,  4, 14,  2, 13,  1, 10,  6, 12, 11,  9,  5,  3,  8,
      4,  1, 14,  8, 13,  6,  2, 11, 15, 12,  9,  7,  3, 10,  5,  0,
     15, 12,  8,  2,  4,  9,  1,  7,  5, 11,  3, 14, 10,  0,  6, 13},
    {15,  1,  8, 14,  6, 11,  3,  4,  9,  7,  2, 13, 12,  0,  5, 10,
      3, 13,  4,  7, 15,  2,  8, 14, 12,  0,  1, 10,  6,  9, 11,  5,
      0, 14,  7, 11, 10,  4, 13,  1,  5,  8, 12,  6,  9,  3,  2, 15,
     13,  8, 10,  1,  3, 15,  4,  2, 11,  6,  7, 12,  0,  5, 14,  9},
    {10,  0,  9, 14,  6,  3, 15,  5,  1, 13, 12,  7, 11,  4,  2,  8,
     13,  7,  0,  9,  3,  4,  6, 10,  2,  8,  5, 14, 12, 11, 15,  1,
     13,  6,  4,  9,  8, 15,  3,  0, 11,  1,  2, 12,  5, 10, 14,  7,
      1, 10, 13,  0,  6,  9,  8,  7,  4, 15, 14,  3, 11,  5,  2, 12},
    { 7, 13, 14,  3,  0,  6,  9, 10,  1,  2,  8,  5, 11, 12,  4, 15,
     13,  8, 11,  5,  6, 15,  0,  3,  4,  7,  2, 12,  1, 10, 14,  9,
     10,  6,  9,  0, 12, 11,  7, 13, 15,  1,  3, 14,  5,  2,  8,  4,
      3, 15,  0,  6, 10,  1, 13,  8,  9,  4,  5, 11, 12,  7,  2, 14},
    { 2, 12,  4,  1,  7, 10, 11,  6,  8,  5,  3, 15, 13,  0, 14,  9,
     14, 11,  2, 12,  4,  7, 13,  1,  5,  0, 15, 10,  3,  9,  8,  6,
      4,  2,  1, 11, 10, 13,  7,  8, 15,  9, 12,  5,  6,  3,  0, 14,
     11,  8, 12,  7,  1, 14,  2, 13,  6, 15,  0,  9, 10,  4,  5,  3},
    {12,  1, 10, 15,  9,  2,  6,  8,  0, 13,  3,  4, 14,  7,  5, 11,
     10, 15,  4,  2,  7, 12,  9,  5,  6,  1, 13, 14,  0, 11,  3,  8,
      9, 14, 15,  5,  2,  8, 12,  3,  7,  0,  4, 10,  1, 13, 11,  6,
      4,  3,  2, 12,  9,  5, 15, 10, 11, 14,  1,  7,  6,  0,  8, 13},
    { 4, 11,  2, 14, 15,  0,  8, 13,  3, 12,  9,  7,  5, 10,  6,  1,
     13,  0, 11,  7,  4,  9,  1, 10, 14,  3,  5, 12,  2, 15,  8,  6,
      1,  4, 11, 13, 12,  3,  7, 14, 10, 15,  6,  8,  0,  5,  9,  2,
      6, 11, 13,  8,  1,  4, 10,  7,  9,  5,  0, 15, 14,  2,  3, 12},
    {13,  2,  8,  4,  6, 15, 11,  1, 10,  9,  3, 14,  5,  0, 12,  7,
      1, 15, 13,  8, 10,  3,  7,  4, 12,  5,  6, 11,  0, 14,  9,  2,
      7, 11,  4,  1,  9, 12, 14,  2,  0,  6, 10, 13, 15,  3,  5,  8,
      2,  1, 14,  7,  4, 10,  8, 13, 15, 12,  9,  0,  3,  5,  6, 11},
};
// clang-format on

// Picks the bits that table names from the width-bit value in, in the table's order.
template <typename Table>
constexpr std::uint64_t Permute(std::uint64_t in, int width, const Table& table) {
  std::uint64_t out = 0;
  // Position 1 of a 64-bit value is reached by a shift of 63, position 64 by a shift of 0. Each
  // step appends one bit at the low end, so the table's length is the width of the result: 48
  // entries give a 48-bit value.
  for (std::uint8_t position : table) out = (out << 1) | ((in >> (width - position)) & 1u);
  return out;
}

// The final permutation, the inverse of the initial one.
constexpr auto kFP = [] {
  std::array<std::uint8_t, 64> fp{};
  // kIP[0] is 58, so entry 58 of the inverse becomes 1: the bit that the initial permutation moved
  // from 58 to 1 goes back to 58.
  for (std::uint8_t i = 0; i < 64; ++i) fp[kIP[i] - 1] = static_cast<std::uint8_t>(i + 1);
  return fp;
}();

// Each S-box followed by the permutation P: SP[box][six input bits] is the
// box's contribution to the round function's 32-bit output.
constexpr auto kSP = [] {
  std::array<std::array<std::uint32_t, 64>, 8> sp{};
  for (int box = 0; box < 8; ++box)
    for (int six = 0; six < 64; ++six) {
      // The outer two bits choose the row and the middle four the column. For 27 (binary 011011)
      // the row is 1 and the column 13, which in S1 holds 5.
      const int row = ((six >> 4) & 2) | (six & 1);
      const int column = (six >> 1) & 0xF;
      const std::uint64_t nibble = kS[box][row * 16 + column];
      // Box 0 fills the top four bits before P and box 7 the lowest four. P only moves bits, so
      // the entries of different boxes never overlap and can be combined with a plain OR.
      sp[static_cast<std::size_t>(box)][static_cast<std::size_t>(six)] =
          static_cast<std::uint32_t>(Permute(nibble << (28 - 4 * box), 32, kP));
    }
  return sp;
}();

// Mixes one 32-bit half with a 48-bit round key. It need not be invertible, because Crypt only
// XORs its result into the other half.
std::uint32_t RoundFunction(std::uint32_t r, std::uint64_t roundKey) {
  // The expansion E: the 32 bits with their neighbours, as eight groups of six
  // taken from r32 r1 ... r32 r1.
  const std::uint64_t wrapped =
      (static_cast<std::uint64_t>(r & 1u) << 33) | (static_cast<std::uint64_t>(r) << 1) | (r >> 31);
  std::uint32_t out = 0;
  for (int box = 0; box < 8; ++box) {
    // The half advances by 4 bits per box but 6 are taken, so adjoining groups share two bits; the
    // round key advances by 6 without overlap. Box 0 uses shifts of 28 and 42, box 7 uses 0 and 0.
    // The mask drops the bits of the preceding boxes.
    const std::uint64_t six = ((wrapped >> (28 - 4 * box)) ^ (roundKey >> (42 - 6 * box))) & 0x3F;
    out |= kSP[static_cast<std::size_t>(box)][six];
  }
  return out;
}

std::uint64_t ReadBlock(const char* bytes) {
  std::uint64_t block = 0;
  // The cast to an unsigned byte is needed where char is signed: 0x80 would otherwise extend to a
  // negative value and set every higher bit of the block.
  for (int i = 0; i < 8; ++i) block = (block << 8) | static_cast<std::uint8_t>(bytes[i]);
  return block;
}

void WriteBlock(std::uint64_t block, char* bytes) {
  // The counterpart of ReadBlock: the lowest byte goes to index 7, so reading and writing a block
  // restores the byte order on every machine.
  for (int i = 7; i >= 0; --i, block >>= 8) bytes[i] = static_cast<char>(block & 0xFF);
}

// Source and target name one file: the same name, or two names of one existing file.
bool SameFile(const QString& a, const QString& b) {
  if (a == b) return true;
  const QString canonical = QFileInfo(a).canonicalFilePath();
  // The canonical path is empty for a file that does not exist. Without the first test, two
  // different missing files would count as the same one.
  return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

QString TimeStamp() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz")); }

bool CryptFileEx(const QString& source, const QString& target, const QString& keyText, bool deleteSource,
                 TDESDirection direction) {
  const bool inPlace = SameFile(source, target);
  // Working in place destroys the source's old form, so it needs the caller's consent through
  // deleteSource.
  if (inPlace && !deleteSource) return false;
  const QFileInfo targetInfo(target);
  // The temporary file lies in the target's folder because a rename cannot cross file systems. A
  // separate name is also required by TFileDES, which refuses a source and target that are one
  // file.
  const QString jobTarget = inPlace ? targetInfo.absolutePath() + QStringLiteral("/tmp_") + TimeStamp() +
                                          QLatin1Char('_') + targetInfo.fileName()
                                    : target;
  if (!TFileDES(source, jobTarget, keyText, direction).Execute()) {
    // This covers a false result only. An EInOutError from the job passes straight to the caller,
    // with the unfinished output discarded by QSaveFile.
    if (QFileInfo::exists(jobTarget)) QFile::remove(jobTarget);
    return false;
  }
  // False can also mean that the target was written but the source could not be deleted; the
  // target is kept in that case.
  if (!inPlace) return !deleteSource || QFile::remove(source);
  // The new form replaces the source in one step, so no failure can leave neither behind.
  if (std::rename(QFile::encodeName(jobTarget).constData(), QFile::encodeName(source).constData()) == 0) return true;
  QFile::remove(jobTarget);
  return false;
}

// Removes a work file when the scope ends, however it ends.
class TWorkFile {
 public:
  explicit TWorkFile(QString fileName) : FFileName(std::move(fileName)) {}
  ~TWorkFile() {
    // The file is often gone already, since the job that reads it may delete its source.
    if (QFileInfo::exists(FFileName)) QFile::remove(FFileName);
  }
  // A copy would delete the same file when its own scope ended, perhaps while the first owner
  // still used it.
  TWorkFile(const TWorkFile&) = delete;
  TWorkFile& operator=(const TWorkFile&) = delete;
  const QString& FileName() const { return FFileName; }

 private:
  QString FFileName;
};

// A checked text is the digest of its payload as DigestToHex writes it, then
// the payload. True, with the payload, when the digest matches exactly.
bool CheckedPayload(const QByteArray& text, QByteArray& payload) {
  constexpr qsizetype kDigestTextLength = 32;
  // For a text shorter than 32 bytes the payload is empty and the comparison fails on length.
  // Exactly 32 bytes pass if they are the digest of empty data. The payload is filled in even on a
  // mismatch, so callers must look at the result first.
  payload = text.mid(kDigestTextLength);
  return DigestToHex(QCryptographicHash::hash(payload, QCryptographicHash::Md5)) ==
         QString::fromLatin1(text.left(kDigestTextLength));
}

}  // namespace

TSubKey::TSubKey(const QString& keyText) {
  std::uint64_t key = 0;
  for (std::uint8_t byte : KeyBytes(keyText)) key = (key << 8) | byte;
  const std::uint64_t cd = Permute(key, 64, kPC1);
  // The 56 selected bits split into a high half c and a low half d of 28 bits each, held in 32-bit
  // variables.
  std::uint32_t c = static_cast<std::uint32_t>(cd >> 28);
  std::uint32_t d = static_cast<std::uint32_t>(cd & 0x0FFFFFFF);
  for (std::size_t round = 0; round < 16; ++round) {
    const int shift = kShifts[round];
    // Rotates within 28 bits; the mask removes what the shift pushed above them. With a shift of
    // 1, 0x8000000 becomes 0x0000001. The rotations build on one another, so the rounds must be
    // computed in order.
    c = ((c << shift) | (c >> (28 - shift))) & 0x0FFFFFFF;
    d = ((d << shift) | (d >> (28 - shift))) & 0x0FFFFFFF;
    FRoundKeys[round] = Permute((static_cast<std::uint64_t>(c) << 28) | d, 56, kPC2);
  }
}

std::array<std::uint8_t, 8> TSubKey::KeyBytes(const QString& keyText) {
  std::array<std::uint8_t, 8> bytes{};
  for (qsizetype i = 0; i < 8; ++i) {
    // "AB" gives the bytes 41 42 followed by six 3F, and an empty text gives eight 3F. A character
    // beyond one byte loses its upper part: U+4E2D counts as 2D.
    const char16_t ch = i < keyText.size() ? keyText.at(i).unicode() : u'?';
    bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(ch & 0xFF);
  }
  return bytes;
}

// Both directions share this path: taking the round keys from 15 down to 0 undoes the rounds taken
// from 0 up to 15.
std::uint64_t TDes::Crypt(std::uint64_t block, bool decrypt) const {
  const std::uint64_t permuted = Permute(block, 64, kIP);
  std::uint32_t l = static_cast<std::uint32_t>(permuted >> 32);
  std::uint32_t r = static_cast<std::uint32_t>(permuted);
  for (int i = 0; i < 16; ++i) {
    // The new right half needs the old left half, so it is computed before l is overwritten.
    const std::uint32_t next = l ^ RoundFunction(r, FSubKey.RoundKey(decrypt ? 15 - i : i));
    l = r;
    r = next;
  }
  // The halves are joined with r in front, which cancels the swap of the last round. Deciphering
  // by the same routine depends on this.
  return Permute((static_cast<std::uint64_t>(r) << 32) | l, 64, kFP);
}

void TDes::CryptBytes(QByteArray& data, bool decrypt) const {
  // The non-const data() detaches a shared QByteArray, so other copies of the same bytes keep
  // their contents.
  char* bytes = data.data();
  // For 20 bytes this is 16: two blocks are processed and the last four bytes stay as they are.
  const qsizetype whole = data.size() - data.size() % 8;
  for (qsizetype at = 0; at < whole; at += 8) WriteBlock(Crypt(ReadBlock(bytes + at), decrypt), bytes + at);
}

TFileDES::TFileDES(QString source, QString target, QString keyText, TDESDirection direction)
    : FSource(std::move(source)), FTarget(std::move(target)), FKeyText(std::move(keyText)), FDirection(direction) {}

bool TFileDES::Execute() {
  FSuccess = false;
  if (SameFile(FSource, FTarget)) return false;
  if (!QFileInfo(FSource).isFile()) {
    LogMessage(QStringLiteral("[TFileDES.Execute]源文件不存在：%1").arg(FSource));
    return false;
  }
  const QString folder = QFileInfo(FTarget).absolutePath();
  // Creates one folder level only; if the parent is missing too, the job ends with false.
  if (!QFileInfo::exists(folder) && !QDir().mkdir(folder)) {
    LogMessage(QStringLiteral("[TFileDES.Execute]无法创建目录：%1").arg(folder));
    return false;
  }
  // The target is replaced only once it is written whole.
  QSaveFile out(FTarget);
  if (!out.open(QIODevice::WriteOnly)) {
    LogMessage(QStringLiteral("[TFileDES.Execute]无法创建文件：%1，%2").arg(FTarget, out.errorString()));
    return false;
  }
  QFile in(FSource);
  if (!in.open(QIODevice::ReadOnly))
    throw EInOutError(QStringLiteral("无法读取文件：%1，%2").arg(FSource, in.errorString()));
  QByteArray data = in.readAll();
  // readAll returns whatever it obtained, even after an error, so the error state has to be asked
  // separately before the data is used.
  if (in.error() != QFileDevice::NoError)
    throw EInOutError(QStringLiteral("无法读取文件：%1，%2").arg(FSource, in.errorString()));
  TDes(FKeyText).CryptBytes(data, FDirection == TDESDirection::Decrypt);
  // Nothing appears under the target name before commit succeeds. If this raises, FSuccess is
  // still false and QSaveFile drops its temporary file.
  if (out.write(data) != data.size() || !out.commit())
    throw EInOutError(QStringLiteral("无法写入文件：%1，%2").arg(FTarget, out.errorString()));
  FSuccess = true;
  return true;
}

bool EncryptFileDES(const QString& source, const QString& target, const QString& keyText) {
  return TFileDES(source, target, keyText, TDESDirection::Encrypt).Execute();
}

bool DecryptFileDES(const QString& source, const QString& target, const QString& keyText) {
  return TFileDES(source, target, keyText, TDESDirection::Decrypt).Execute();
}

// The result does not tell whether the key was right: a wrong key yields other bytes of the same
// length, and still true.
bool DecryptTextDES(const QByteArray& data, const QString& keyText, QByteArray& output) {
  QByteArray plain = data;
  TDes(keyText).CryptBytes(plain, true);
  output = plain;
  return true;
}

bool EncryptFileEx(const QString& source, const QString& target, const QString& keyText, bool deleteSource) {
  return CryptFileEx(source, target, keyText, deleteSource, TDESDirection::Encrypt);
}

bool DecryptFileEx(const QString& source, const QString& target, const QString& keyText, bool deleteSource) {
  return CryptFileEx(source, target, keyText, deleteSource, TDESDirection::Decrypt);
}

QString DigestToHex(const QByteArray& digest) { return QString::fromLatin1(digest.toHex().toUpper()); }

int DecryptCheckedText(const QByteArray& text, const QString& keyText, QByteArray& output) {
  try {
    QByteArray payload;
    if (!CheckedPayload(text, payload)) return crDigestMismatch;
    // The inner handler separates an exception while deciphering (6) from one raised before it,
    // such as during the digest check (-1).
    try {
      return DecryptTextDES(payload, keyText, output) ? crSuccess : crDecryptFailed;
    } catch (...) {
      return crDecryptRaised;
    }
  } catch (...) {
    return crOtherFailure;
  }
}

QByteArray EncryptCheckedText(const QByteArray& plain, const QString& keyText) {
  QByteArray cipher = plain;
  TDes(keyText).CryptBytes(cipher, false);
  // The digest is taken over the enciphered bytes, as CheckedPayload tests them before
  // deciphering. It therefore detects altered data but not a wrong key. A plain text of 10 bytes
  // gives 42 bytes.
  return DigestToHex(QCryptographicHash::hash(cipher, QCryptographicHash::Md5)).toLatin1() + cipher;
}

int DecryptCheckedFile(const QString& source, const QString& target, const QString& keyText) {
  try {
    if (!QFileInfo(source).isFile()) return crSourceMissing;
    QByteArray text;
    if (!ReadFileToStringEx(source, text)) return crOtherFailure;
    QByteArray payload;
    if (!CheckedPayload(text, payload)) return crDigestMismatch;
    // The file job needs a file holding the payload without its digest. A random number from 0 to
    // 998 and the time stamp keep the names of concurrent calls apart, and the object removes the
    // file on every return below.
    const TWorkFile work(DataFolder(QStringLiteral("TempVelk")) +
                         QString::number(QRandomGenerator::global()->bounded(999)) + QStringLiteral("tmpSour_") +
                         TimeStamp() + QStringLiteral(".app"));
    if (!WriteStringToFileEx(work.FileName(), payload)) return crOtherFailure;
    bool deciphered = false;
    try {
      // Since deleteSource is set, a work file that cannot be deleted also makes this false, and
      // the caller gets crDecryptFailed.
      deciphered = DecryptFileEx(work.FileName(), target, keyText, true);
    } catch (...) {
      return crDecryptRaised;
    }
    if (!deciphered) return crDecryptFailed;
    return QFileInfo::exists(target) ? crSuccess : crTargetNotWritten;
  } catch (...) {
    return crOtherFailure;
  }
}

bool WriteStringToFileEx(const QString& fileName, const QByteArray& bytes) {
  if (fileName.isEmpty()) return false;
  const QFileInfo info(fileName);
  if (!QDir().mkpath(info.absolutePath())) return false;
  // A read-only file is made writable first, and stays so.
  const QFileDevice::Permissions permissions = QFile::permissions(fileName);
  if (info.exists() && !(permissions & QFileDevice::WriteOwner) &&
      !QFile::setPermissions(fileName, permissions | QFileDevice::WriteOwner))
    return false;
  QSaveFile out(fileName);
  // The chain stops at the first failure, so commit is reached only after all bytes were accepted;
  // otherwise the previous contents remain.
  return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
}

bool ReadFileToStringEx(const QString& fileName, QByteArray& bytes) {
  QFile in(fileName);
  if (!QFileInfo(fileName).isFile() || !in.open(QIODevice::ReadOnly)) return false;
  QByteArray content = in.readAll();
  if (in.error() != QFileDevice::NoError) return false;
  // Assigned only after a complete read, so on failure the caller's bytes are unchanged.
  bytes = content;
  return true;
}
