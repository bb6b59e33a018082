/*
 * Builds the XML files of an answer in memory and returns them as named entries. The head file
 * stands alone, while the declaration and void results are each serialised and passed to Package,
 * which zips them and derives the zip's name from its content. No state is kept between calls, but
 * the head file carries the current local time.
 */
#include "FeedbackPackage.h"

#include "PaymentStore.h"
#include "TaxOfficeProtocol.h"

#include "Platform/XmlDocument.h"

#include <QCryptographicHash>
#include <QDateTime>

namespace {

// Adds a new child at each call and never replaces one, so the order of calls below should follow
// the order wanted in the XML.
void AddText(TXmlNode parent, const QString& name, const QString& text) { parent.AddChild(name).SetText(text); }

// The package of its business files, named after the digest of its bytes.
TZipEntry Package(const QString& wysbh, const std::vector<TZipEntry>& files) {
  // The zip has to be finished first, since its name contains the MD5 of these exact bytes. For
  // wysbh "A1" the name is 32 upper-case hex digits followed by "_A1.zip".
  const QByteArray zip = WriteZip(files);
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

TZipEntry DeclarationResultPackage(const TDeclarationResult& result, const std::optional<TPaymentResult>& payment) {
  TXmlDocument document;
  TXmlNode body = document.CreateDocumentElement(QStringLiteral("taxML")).AddChild(QStringLiteral("sbfkbody"));
  TXmlNode entry = body.AddChild(QStringLiteral("sbfkmx"));
  AddText(entry, QStringLiteral("jywysbh"), result.wysbh);
  AddText(entry, QStringLiteral("sfcg"), QString::number(result.sfcg));
  AddText(entry, QStringLiteral("fkxx"), result.fkxx);
  // The document is written out at this point, so text added to entry afterwards would not reach
  // the package.
  std::vector<TZipEntry> files{{QLatin1String(kFeedbackDeclarationFile), document.SaveToBuffer()}};
  // The payment gets a document with its own taxML root and becomes a second file in the same zip.
  // It repeats the declaration's wysbh, as TPaymentResult has none.
  if (payment) {
    TXmlDocument paid;
    TXmlNode line = paid.CreateDocumentElement(QStringLiteral("taxML"))
                        .AddChild(QStringLiteral("kkfkbody"))
                        .AddChild(QStringLiteral("kkfkmx"));
    AddText(line, QStringLiteral("jywysbh"), result.wysbh);
    AddText(line, QStringLiteral("sfcg"), QString::number(payment->sfcg));
    AddText(line, QStringLiteral("fkxx"), payment->fkxx);
    AddText(line, QStringLiteral("ykkhj"), PaymentYuan(payment->ykkhj));
    AddText(line, QStringLiteral("ykje"), PaymentYuan(payment->ykje));
    files.push_back({QLatin1String(kFeedbackPaymentFile), paid.SaveToBuffer()});
  }
  return Package(result.wysbh, files);
}

TZipEntry VoidResultPackage(const TVoidResult& result) {
  TXmlDocument document;
  TXmlNode entry = document.CreateDocumentElement(QStringLiteral("taxML")).AddChild(QStringLiteral("zffk"));
  // These element names are upper case, unlike those of the declaration result, and XML names are
  // case-sensitive.
  AddText(entry, QStringLiteral("WYSBH"), result.wysbh);
  AddText(entry, QStringLiteral("ZFPCH"), result.zfpch);
  AddText(entry, QStringLiteral("FKXX"), result.fkxx);
  AddText(entry, QStringLiteral("SFCG"), QString::number(result.sfcg));
  return Package(result.wysbh, {{QLatin1String(kFeedbackVoidFile), document.SaveToBuffer()}});
}
