#include "FeedbackPackage.h"

#include "TaxOfficeProtocol.h"

#include "Platform/XmlDocument.h"

#include <QCryptographicHash>
#include <QDateTime>

namespace {

void AddText(TXmlNode parent, const QString& name, const QString& text) { parent.AddChild(name).SetText(text); }

// The package of one business file, named after the digest of its bytes.
TZipEntry Package(const QString& wysbh, const QString& fileName, const TXmlDocument& document) {
  const QByteArray zip = WriteZip({{fileName, document.SaveToBuffer()}});
  const QString digest = QString::fromLatin1(QCryptographicHash::hash(zip, QCryptographicHash::Md5).toHex().toUpper());
  return {digest + QLatin1Char('_') + wysbh + QStringLiteral(".zip"), zip};
}

}  // namespace

TZipEntry FeedbackHeadFile(const QString& wysbh, const QString& businessCode) {
  TXmlDocument document;
  TXmlNode head = document.CreateDocumentElement(QStringLiteral("head"));
  AddText(head, QStringLiteral("ywdm"), businessCode);
  AddText(head, QStringLiteral("jywysbh"), wysbh);
  AddText(head, QStringLiteral("fksj"), QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
  return {QLatin1String(kFeedbackHeadFile), document.SaveToBuffer()};
}

TZipEntry DeclarationResultPackage(const TDeclarationResult& result) {
  TXmlDocument document;
  TXmlNode body = document.CreateDocumentElement(QStringLiteral("taxML")).AddChild(QStringLiteral("sbfkbody"));
  TXmlNode entry = body.AddChild(QStringLiteral("sbfkmx"));
  AddText(entry, QStringLiteral("jywysbh"), result.wysbh);
  AddText(entry, QStringLiteral("sfcg"), QString::number(result.sfcg));
  AddText(entry, QStringLiteral("fkxx"), result.fkxx);
  return Package(result.wysbh, QLatin1String(kFeedbackDeclarationFile), document);
}

TZipEntry VoidResultPackage(const TVoidResult& result) {
  TXmlDocument document;
  TXmlNode entry = document.CreateDocumentElement(QStringLiteral("taxML")).AddChild(QStringLiteral("zffk"));
  AddText(entry, QStringLiteral("WYSBH"), result.wysbh);
  AddText(entry, QStringLiteral("ZFPCH"), result.zfpch);
  AddText(entry, QStringLiteral("FKXX"), result.fkxx);
  AddText(entry, QStringLiteral("SFCG"), QString::number(result.sfcg));
  return Package(result.wysbh, QLatin1String(kFeedbackVoidFile), document);
}
