/*
 * Turns the bytes of a received envelope into plain structures in two stages. ParseEnvelope reads
 * the outer XML, collects the head's values and takes out the body's text, which is itself an XML
 * document. ParseDeclarationRequest or ParseVoidRequest then parses that body, and the caller
 * picks the one that suits the envelope. Nothing is shared between calls, and a check that fails
 * throws, so no partly filled structure is returned.
 */
#include "Envelope.h"

#include "TaxOfficeError.h"
#include "XmlReading.h"

#include "Common/Framework/f_Base64.h"

namespace {

const QString kEnvelope = QStringLiteral("信封文件");
const QString kDeclarationRequest = QStringLiteral("申报请求报文");
const QString kVoidRequest = QStringLiteral("作废请求报文");

}  // namespace

TEnvelope ParseEnvelope(const QByteArray& file) {
  const TXmlDocument document = LoadUntrustedXml(file, kEnvelope);
  const TXmlNode root = RequireRoot(document, QStringLiteral("service"), {}, kEnvelope);
  const TXmlNode head = root.ChildNode(QStringLiteral("head"), Qt::CaseSensitive);
  if (head.IsNull()) throw ETaxOfficeRefusal(QStringLiteral("信封文件缺少节点head。"));

  TEnvelope envelope;
  // An expand child is filed under the text of its name element, and another child under its own
  // tag. In both maps a repeated name keeps the last value.
  for (int i = 0; i < head.ChildCount(); ++i) {
    const TXmlNode child = head.Child(i);
    if (child.NodeName() == QLatin1String("expand")) {
      const QString name = RequiredChildText(child, QStringLiteral("name"), kEnvelope);
      envelope.expand.insert(name, ChildText(child, QStringLiteral("value")));
    } else {
      envelope.head.insert(child.NodeName(), child.Text());
    }
  }
  const TXmlNode body = root.ChildNode(QStringLiteral("body"), Qt::CaseSensitive);
  if (body.IsNull() || body.Text().isEmpty()) throw ETaxOfficeRefusal(QStringLiteral("信封文件缺少业务报文。"));
  // Back to UTF-8 bytes, because the request parsers load the body as a separate document.
  envelope.body = body.Text().toUtf8();
  return envelope;
}

TDeclarationRequest ParseDeclarationRequest(const TEnvelope& envelope) {
  const TXmlDocument document = LoadUntrustedXml(envelope.body, kDeclarationRequest);
  const TXmlNode root =
      RequireRoot(document, QStringLiteral("taxML"), QStringLiteral("sbxxbcrequest"), kDeclarationRequest);

  TDeclarationRequest request;
  request.jywysbh = RequiredChildText(root, QStringLiteral("jywysbh"), kDeclarationRequest);
  request.djxh = ChildText(root, QStringLiteral("djxh"));
  // toInt gives 0 for text that is not a number, and 0 is an accepted type. Without ok, a value
  // such as "x" would pass as 0.
  bool ok = false;
  request.sblx = RequiredChildText(root, QStringLiteral("sblxDm"), kDeclarationRequest).toInt(&ok);
  if (!ok || (request.sblx != 0 && request.sblx != 1))
    throw ETaxOfficeRefusal(QStringLiteral("申报请求报文的申报类型sblxDm不正确。"));
  request.sssqq = RequiredChildText(root, QStringLiteral("sssqq"), kDeclarationRequest);
  request.sssqz = RequiredChildText(root, QStringLiteral("sssqz"), kDeclarationRequest);
  if (RequiredChildText(root, QStringLiteral("ywlxDm"), kDeclarationRequest) != QLatin1String("A061005020"))
    throw ETaxOfficeRefusal(QStringLiteral("申报请求报文的业务类型ywlxDm不是A061005020。"));
  request.package = Base64DecodeStr(RequiredChildText(root, QStringLiteral("ywbw"), kDeclarationRequest));
  // Catches text that decodes to nothing, so a returned request has a package of at least one
  // byte. Whether it is a readable zip is not checked here.
  if (request.package.isEmpty())
    throw ETaxOfficeRefusal(QStringLiteral("申报请求报文的业务报文ywbw不是有效的Base64编码。"));
  return request;
}

TVoidRequest ParseVoidRequest(const TEnvelope& envelope) {
  const TXmlDocument document = LoadUntrustedXml(envelope.body, kVoidRequest);
  const TXmlNode root = RequireRoot(document, QStringLiteral("taxML"), QStringLiteral("sbbzftjrequest"), kVoidRequest);
  return {RequiredChildText(root, QStringLiteral("jywysbh"), kVoidRequest), ChildText(root, QStringLiteral("lrrDm"))};
}
