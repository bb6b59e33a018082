/*
 * Takes a deciphered upgrade file apart by byte search, so the signature can be checked on the
 * bytes as received before an XML parser sees them. A caller passes the results of
 * SignedUpgradeSteps and UpgradeSignature to VerifyUpgradeSignature, and only on true hands the
 * same signed bytes to ReadUpgradeSteps, which checks no signature itself. The first three report
 * failure as an empty array or false, while the last throws.
 */
#include "UpgradeFile.h"

#include "Platform/XmlDocument.h"

#include <openssl/evp.h>

#include <memory>

namespace {

constexpr char kStepsOpen[] = "<Steps>";
constexpr char kStepsClose[] = "</Steps>";

}  // namespace

QByteArray SignedUpgradeSteps(const QByteArray& file) {
  const qsizetype begin = file.indexOf(kStepsOpen);
  // A second opening tag would leave it open which range was signed, so it counts as failure.
  if (begin < 0 || file.indexOf(kStepsOpen, begin + 1) >= 0) return {};
  const qsizetype close = file.indexOf(kStepsClose, begin);
  if (close < 0 || file.indexOf(kStepsClose, close + 1) >= 0) return {};
  // sizeof counts the terminating zero, hence the - 1: with begin 10 and close 50 the length is 50
  // + 8 - 10 = 48.
  return file.mid(begin, close + qsizetype(sizeof(kStepsClose) - 1) - begin);
}

QByteArray UpgradeSignature(const QByteArray& file) {
  // Searching from the closing tag keeps a "<Signature>" inside the SQL of a step from being
  // taken.
  const qsizetype steps = file.indexOf(kStepsClose);
  if (steps < 0) return {};
  const qsizetype open = file.indexOf("<Signature>", steps);
  const qsizetype close = file.indexOf("</Signature>", open);
  if (open < 0 || close < 0) return {};
  const qsizetype start = open + qsizetype(sizeof("<Signature>") - 1);
  const auto decoded =
      QByteArray::fromBase64Encoding(file.mid(start, close - start).trimmed(), QByteArray::AbortOnBase64DecodingErrors);
  return decoded ? decoded.decoded : QByteArray();
}

bool VerifyUpgradeSignature(const QByteArray& data, const QByteArray& signature, const QByteArray& publicKey) {
  if (publicKey.size() != 32 || signature.size() != 64 || data.isEmpty()) return false;
  const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
      EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                  reinterpret_cast<const unsigned char*>(publicKey.constData()),
                                  static_cast<size_t>(publicKey.size())),
      &EVP_PKEY_free);
  if (!key) return false;
  const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  // Ed25519 hashes internally, so the digest type must stay null and the data goes in through one
  // call.
  if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1) return false;
  // Only 1 means a match; 0 and negative results both become false.
  return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                          static_cast<size_t>(signature.size()),
                          reinterpret_cast<const unsigned char*>(data.constData()),
                          static_cast<size_t>(data.size())) == 1;
}

std::vector<TUpgradeStep> ReadUpgradeSteps(const QByteArray& signedSteps) {
  TXmlDocument document;
  document.LoadFromBuffer(QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + signedSteps);
  const TXmlNode root = document.DocumentElement();
  std::vector<TUpgradeStep> steps;
  for (int i = 0; i < root.ChildCount(); ++i) {
    const TXmlNode node = root.Child(i);
    if (node.NodeName() != QLatin1String("Step")) continue;
    TUpgradeStep step{node.Attribute(QStringLiteral("id")).trimmed(),
                      node.Attribute(QStringLiteral("version")).trimmed(),
                      node.ChildNode(QStringLiteral("Sql"), Qt::CaseSensitive).Text()};
    // The number reported counts all child nodes of the root, including those skipped above.
    if (step.id.isEmpty() || step.sql.isEmpty())
      throw Exception(QStringLiteral("升级文件的第%1个步骤缺少编号或SQL。").arg(i + 1));
    steps.push_back(std::move(step));
  }
  return steps;
}
