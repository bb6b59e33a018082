/*
 * Turns faults in a sender's XML into refusals that name the document at fault. LoadUntrustedXml
 * parses the bytes, RequireRoot then checks the document element, and the child readers fetch
 * single values below it.
 */
#include "XmlReading.h"

#include "TaxOfficeError.h"

TXmlDocument LoadUntrustedXml(const QByteArray& bytes, const QString& what) {
  TXmlDocument document;
  try {
    document.LoadFromBuffer(bytes);
  } catch (const EXmlError& error) {
    throw ETaxOfficeRefusal(QStringLiteral("%1不是有效的XML文档：%2").arg(what, error.Message()));
  }
  if (document.DocumentElement().IsNull()) throw ETaxOfficeRefusal(QStringLiteral("%1为空。").arg(what));
  return document;
}

TXmlNode RequireRoot(const TXmlDocument& document, const QString& name, const QString& type, const QString& what) {
  const TXmlNode root = document.DocumentElement();
  // An empty type skips the xsi:type check, as for the voucher query.
  if (root.NodeName() != name) throw ETaxOfficeRefusal(QStringLiteral("%1的根节点不是%2。").arg(what, name));
  if (!type.isEmpty() && root.Attribute(QStringLiteral("xsi:type")) != type)
    throw ETaxOfficeRefusal(QStringLiteral("%1的报文类型不是%2。").arg(what, type));
  return root;
}

QString RequiredChildText(const TXmlNode& node, const QString& name, const QString& what) {
  const TXmlNode child = node.ChildNode(name, Qt::CaseSensitive);
  if (child.IsNull()) throw ETaxOfficeRefusal(QStringLiteral("%1缺少节点%2。").arg(what, name));
  return child.Text();
}

// A missing element and an empty one look the same here; RequiredChildText tells them apart.
QString ChildText(const TXmlNode& node, const QString& name) {
  const TXmlNode child = node.ChildNode(name, Qt::CaseSensitive);
  return child.IsNull() ? QString() : child.Text();
}
