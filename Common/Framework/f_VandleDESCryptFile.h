#pragma once

// DES file and string cipher, and the MD5-guarded enciphered text and file.
//
// Whole 8-byte blocks are enciphered one by one (electronic codebook) with the
// DES block cipher; a trailing 1 to 7 bytes are copied unchanged, so the
// output always has the input's length. Stored files and peers depend on this
// exact form. Keys are the caller's; nothing here logs or keeps them.

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

// The key schedule of a key text: the key is the text's first 8 characters,
// filled up on the right with "?"; the low 8 bits of each character are the
// key bytes (the parity bits are ignored).
class TSubKey {
 public:
  explicit TSubKey(const QString& keyText);
  static std::array<std::uint8_t, 8> KeyBytes(const QString& keyText);
  // The 48-bit key of round 0 to 15, in the low bits.
  std::uint64_t RoundKey(int round) const { return FRoundKeys[static_cast<std::size_t>(round)]; }

 private:
  std::array<std::uint64_t, 16> FRoundKeys{};
};

// One DES block under the round keys of one key. Bytes b0 to b7 form the
// block with the top bit of b0 as bit 1, the usual DES byte order.
class TDes {
 public:
  explicit TDes(const QString& keyText) : FSubKey(keyText) {}
  std::uint64_t EncryptBlock(std::uint64_t block) const { return Crypt(block, false); }
  std::uint64_t DecryptBlock(std::uint64_t block) const { return Crypt(block, true); }
  // Enciphers or deciphers the whole blocks of data in place.
  void CryptBytes(QByteArray& data, bool decrypt) const;

 private:
  std::uint64_t Crypt(std::uint64_t block, bool decrypt) const;
  TSubKey FSubKey;
};

enum class TDESDirection { Encrypt, Decrypt };

// A file job: the source file enciphered or deciphered into the target file.
class TFileDES {
 public:
  TFileDES(QString source, QString target, QString keyText, TDESDirection direction);
  // False when source and target are the same name, or when the source is
  // missing or the target cannot be created; the target then stays as it was.
  // Read and write errors raise EInOutError, leaving no half-written target.
  bool Execute();
  bool Success() const { return FSuccess; }

 private:
  QString FSource;
  QString FTarget;
  QString FKeyText;
  TDESDirection FDirection;
  bool FSuccess = false;
};

bool EncryptFileDES(const QString& source, const QString& target, const QString& keyText);
bool DecryptFileDES(const QString& source, const QString& target, const QString& keyText);
bool DecryptTextDES(const QByteArray& data, const QString& keyText, QByteArray& output);

// As the file jobs; with deleteSource the source is deleted on success and the
// result tells whether that worked. Source and target may then be the same
// file, which is replaced by its enciphered (deciphered) form. On failure the
// target is deleted.
bool EncryptFileEx(const QString& source, const QString& target, const QString& keyText, bool deleteSource);
bool DecryptFileEx(const QString& source, const QString& target, const QString& keyText, bool deleteSource);

// 32 upper-case hexadecimal digits, high nibble first.
QString DigestToHex(const QByteArray& digest);

// Results of the checked text and file.
enum TCheckedResult : int {
  crSuccess = 0,
  crSourceMissing = 1,
  crDigestMismatch = 2,
  crDecryptFailed = 3,
  crTargetNotWritten = 4,
  crDecryptRaised = 6,
  crOtherFailure = -1,
};

// text is the upper-case hexadecimal MD5 digest of the payload (32 characters)
// followed by the enciphered payload. output is set only on success.
int DecryptCheckedText(const QByteArray& text, const QString& keyText, QByteArray& output);
// The checked form of a payload, which DecryptCheckedText reads back.
QByteArray EncryptCheckedText(const QByteArray& plain, const QString& keyText);
// The same over a file, deciphered into target.
int DecryptCheckedFile(const QString& source, const QString& target, const QString& keyText);

// Creates the folders of the path and replaces the file, also a read-only one.
bool WriteStringToFileEx(const QString& fileName, const QByteArray& bytes);
bool ReadFileToStringEx(const QString& fileName, QByteArray& bytes);
