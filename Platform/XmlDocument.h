#pragma once

// XML documents: read from a file or a buffer into a tree of elements with
// their attributes and texts, changed and built in code, and saved in a
// chosen character set. A document type declaration is refused, so no entity
// of a document is ever expanded and nothing outside it is ever read.

#include "Exceptions.h"
#include "PlatformExport.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

BREVIK_DECLARE_EXCEPTION(EXmlError, Exception)

struct TXmlElementData;

// What one document read may be, checked before it is parsed: the time the
// parse takes grows with the square of an element's attributes.
inline constexpr qint64 kMaxXmlDocumentSize = 256LL * 1024 * 1024;
inline constexpr int kMaxXmlAttributes = 256;

// Raises EXmlError when an element of the document has more attributes than
// maxAttributes; the document is scanned, not parsed.
PLATFORM_API void CheckXmlAttributeCount(const QByteArray& data, int maxAttributes);

// An element of a document, or null. Copies refer to the same element; an
// element lives as long as any node or its document refers to it.
class PLATFORM_API TXmlNode {
 public:
  TXmlNode() = default;

  bool IsNull() const { return !FData; }
  explicit operator bool() const { return !IsNull(); }
  friend bool operator==(const TXmlNode& a, const TXmlNode& b) { return a.FData == b.FData; }

  // The name as written, with its prefix ("xsi:type").
  QString NodeName() const;
  TXmlNode ParentNode() const;

  // The text directly inside the element (its child elements' not included), trimmed.
  QString Text() const;
  // Replaces the element's text; its child elements stay.
  void SetText(const QString& text);

  // Attribute names are compared exactly.
  bool HasAttribute(const QString& name) const;
  // Empty when the attribute is missing.
  QString Attribute(const QString& name) const;
  // Raises EXmlError when the attribute is missing or not a whole number.
  int AttributeAsInteger(const QString& name) const;
  void SetAttribute(const QString& name, const QString& value);
  void SetAttribute(const QString& name, int value);

  // The child elements in document order; comments and processing instructions are not kept.
  int ChildCount() const;
  // Null outside the list.
  TXmlNode Child(int index) const;
  // The first child element of the name (by default compared without regard to case), or null.
  TXmlNode ChildNode(const QString& name, Qt::CaseSensitivity cs = Qt::CaseInsensitive) const;
  QList<TXmlNode> ChildNodes(const QString& name, Qt::CaseSensitivity cs = Qt::CaseInsensitive) const;
  // A new child element at the end, or before the child at index.
  TXmlNode AddChild(const QString& name);
  TXmlNode InsertChild(int index, const QString& name);

 private:
  friend class TXmlDocument;
  explicit TXmlNode(std::shared_ptr<TXmlElementData> data) : FData(std::move(data)) {}
  TXmlElementData& Data() const;

  std::shared_ptr<TXmlElementData> FData;
};

class PLATFORM_API TXmlDocument {
 public:
  // Both raise EXmlError with the line, the column and the reason when the
  // text is not a well-formed document, declares a document type, or nests
  // deeper than 1000 elements, and with the reason when it is larger than
  // kMaxXmlDocumentSize or an element has more than kMaxXmlAttributes
  // attributes. The character set is the one the document
  // declares (UTF-8 when none, UTF-16 with a byte-order mark; GBK and the
  // other sets of the C library's converters).
  void LoadFromFile(const QString& fileName);
  void LoadFromBuffer(const QByteArray& data);

  // Null for an empty document.
  TXmlNode DocumentElement() const { return TXmlNode(FRoot); }
  // Starts the document afresh with a document element of the name.
  TXmlNode CreateDocumentElement(const QString& name);

  // The document after an XML declaration naming the character set;
  // characters the set cannot hold are written as character references.
  // Raises EXmlError for an empty document, an unknown character set or a
  // character that XML cannot hold.
  QByteArray SaveToBuffer(const QByteArray& encoding = "UTF-8") const;
  // As SaveToBuffer; the file is replaced only once written whole. Raises
  // EInOutError when it cannot be written.
  void SaveToFile(const QString& fileName, const QByteArray& encoding = "UTF-8") const;

 private:
  std::shared_ptr<TXmlElementData> FRoot;
};
