/*
 * Enciphers a text with an RSA public key that is itself stored enciphered. The platform method
 * finds the module folder, the free function adds the key file's name, and Encrypt does the work:
 * it deciphers and parses the key, builds a padded block as long as the key, runs raw RSA over it
 * and breaks the base64 into lines. Failures are logged and end as false, and the output is
 * assigned only after the last step that is checked.
 */
#include "RSAOpenSSL.h"

#include "PlatformProxyManager.h"

#include "Common/Framework/CipherKeys.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/f_VandleDESCryptFile.h"

#include "Platform/Exceptions.h"

#include <QFile>
#include <QFileInfo>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>

#include <memory>

namespace {

// The texts of the queued OpenSSL errors, each ended by a line feed.
QString OpenSslErrors() {
  // ERR_get_error removes each error it returns, so a second call would find the queue empty.
  QString text;
  while (const unsigned long code = ERR_get_error()) {
    char buffer[256];
    ERR_error_string_n(code, buffer, sizeof buffer);
    text += QString::fromLatin1(buffer) + QLatin1Char('\n');
  }
  return text;
}

struct TFreeKey {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct TFreeContext {
  void operator()(EVP_PKEY_CTX* context) const { EVP_PKEY_CTX_free(context); }
};

// The public key from the PEM text in memory; none when it cannot be read.
std::unique_ptr<EVP_PKEY, TFreeKey> ReadPublicKey(const QByteArray& pem) {
  // The BIO reads the caller's bytes in place without copying them, so pem must outlive it. The
  // parsed key holds its own data, which lets Encrypt wipe pem afterwards.
  const std::unique_ptr<BIO, decltype(&BIO_free)> source(BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size())),
                                                         &BIO_free);
  if (!source) return nullptr;
  return std::unique_ptr<EVP_PKEY, TFreeKey>(PEM_read_bio_PUBKEY(source.get(), nullptr, nullptr, nullptr));
}

void Fail(const QString& errors) { LogMessage(QStringLiteral("RSAStringEncrypt 加密失败：%1。").arg(errors)); }

}  // namespace

// For a 128-byte key and a 5-byte message the padding is 120 bytes at 2 to 121, the last eight
// (114 to 121) being 03; the zero is at 122 and the message at 123 to 127. The length limit
// guarantees at least eight padding bytes, so the marker always fits.
QByteArray RSASslv23Block(const QByteArray& message, int keyBytes) {
  if (message.size() > keyBytes - 11) return {};
  QByteArray block(keyBytes, '\0');
  block[1] = '\x02';
  const int padding = keyBytes - 3 - static_cast<int>(message.size());
  auto* pad = reinterpret_cast<unsigned char*>(block.data() + 2);
  for (int i = 0; i < padding; ++i) {
    // A zero would end the padding early for the receiver, so a zero byte is drawn again.
    do {
      if (RAND_bytes(pad + i, 1) != 1) return {};
    } while (pad[i] == 0);
  }
  // The last eight padding bytes tell the peer that the sender speaks more
  // than this old padding.
  for (int i = padding - 8; i < padding; ++i) pad[i] = 0x03;
  block[2 + padding] = '\0';
  std::copy(message.cbegin(), message.cend(), block.begin() + 3 + padding);
  return block;
}

// The 128 bytes of a 1024-bit key give 172 characters, hence lines of 64, 64 and 44. Empty input
// gives an empty text.
QString RSABase64Lines(const QByteArray& bytes) {
  const QByteArray base64 = bytes.toBase64();
  QString text;
  for (qsizetype at = 0; at < base64.size(); at += 64)
    text += QString::fromLatin1(base64.mid(at, 64)) + QLatin1Char('\n');
  return text;
}

bool TRSAOpenSSL::Encrypt(const QString& text, QString& output) const {
  try {
    if (!QFileInfo(FKeyFile).isFile()) {
      LogMessage(QStringLiteral("TRSAOpenSSL.Generate**** 文件【%1】不存在").arg(FKeyFile));
      return false;
    }
    QFile file(FKeyFile);
    if (!file.open(QIODevice::ReadOnly)) {
      Fail(QStringLiteral("无法读取%1").arg(FKeyFile));
      return false;
    }
    QByteArray pem;
    DecryptTextDES(file.readAll(), GatewayCipherKey(), pem);
    // Errors left by earlier OpenSSL calls on this thread would otherwise be logged as the reason
    // for this failure.
    ERR_clear_error();
    const auto key = ReadPublicKey(pem);
    // The deciphered key never lies about in memory longer than needed.
    pem.fill('\0');
    if (!key || EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA) {
      Fail(OpenSslErrors());
      return false;
    }
    const int keyBytes = EVP_PKEY_get_size(key.get());
    const QByteArray block = RSASslv23Block(text.toUtf8(), keyBytes);
    if (block.isEmpty()) {
      Fail(QStringLiteral("数据长度超过密钥长度减11字节\n"));
      return false;
    }
    const std::unique_ptr<EVP_PKEY_CTX, TFreeContext> context(EVP_PKEY_CTX_new(key.get(), nullptr));
    QByteArray encrypted(keyBytes, '\0');
    // Holds the buffer's capacity on entry and the number of bytes written on return.
    size_t length = static_cast<size_t>(keyBytes);
    // The block is already padded, so OpenSSL must add none; without padding it demands input of
    // exactly the key's length. The context must be initialised before its padding can be set.
    if (!context || EVP_PKEY_encrypt_init(context.get()) <= 0 ||
        EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_NO_PADDING) <= 0 ||
        EVP_PKEY_encrypt(context.get(), reinterpret_cast<unsigned char*>(encrypted.data()), &length,
                         reinterpret_cast<const unsigned char*>(block.constData()),
                         static_cast<size_t>(block.size())) <= 0) {
      Fail(OpenSslErrors());
      return false;
    }
    encrypted.truncate(static_cast<qsizetype>(length));
    output = RSABase64Lines(encrypted);
    return true;
  } catch (...) {
    LogMessage(QStringLiteral("RSAStringEncrypt 加密异常：") + ExceptionMessage(std::current_exception()));
    return false;
  }
}

bool RSAStringEncrypt(const QString& moduleFolder, const QString& text, QString& output) {
  QString folder = moduleFolder;
  if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return TRSAOpenSSL(folder + QStringLiteral("kelm9.pm")).Encrypt(text, output);
}

bool TPlatformProxyManager::RSAStringEncrypt(const QString& text, QString& output) {
  try {
    // The leading :: is needed because the plain name would find this two-argument member. The
    // outer try also covers GetModulePath, which runs before Encrypt's own.
    return ::RSAStringEncrypt(GetModulePath(QStringLiteral("M9")), text, output);
  } catch (...) {
    LogMessage(QStringLiteral("RSAStringEncrypt 加密异常：") + ExceptionMessage(std::current_exception()));
    return false;
  }
}
