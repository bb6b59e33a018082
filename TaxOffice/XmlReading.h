#pragma once

// Reading the documents a sender hands in: a document that is not well formed
// (or declares a document type) is refused with the file's name and the reason.

#include "Platform/XmlDocument.h"

#include <QByteArray>
#include <QString>

TXmlDocument LoadUntrustedXml(const QByteArray& bytes, const QString& what);

// The document element, which must have the name and, when type is given, the
// xsi:type attribute of that value.
TXmlNode RequireRoot(const TXmlDocument& document, const QString& name, const QString& type, const QString& what);

// The trimmed text of the first child element of the name; raises when there
// is no such element.
QString RequiredChildText(const TXmlNode& node, const QString& name, const QString& what);

// The trimmed text of the first child element of the name, empty when there is none.
QString ChildText(const TXmlNode& node, const QString& name);
