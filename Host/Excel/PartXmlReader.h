#pragma once

// A pull reader over one UTF-8 part of a workbook, for the large parts (the
// sheets' cells, the shared strings): it reads the bytes in place and makes
// a text only when one is asked for. It holds a part to the rules of XML the
// toolkit's reader holds it to (names, quoting, entity and character
// references, matched tags, one root, declared prefixes, valid UTF-8, no
// document type declaration, the bound on an element's attributes) and
// reports what breaks them with the line.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <functional>
#include <vector>

class TPartXmlReader {
 public:
  // `fail` is called with the reason and the line, and must not return.
  using TFailure = std::function<void(const QString& reason, qint64 line)>;

  TPartXmlReader(const QByteArray& data, TFailure fail);

  // True while the part goes on; false at its end.
  bool Next();
  bool AtStart(QStringView localName) const { return FKind == kStart && Is(FName, localName); }
  bool AtEnd(QStringView localName) const { return FKind == kEnd && Is(FName, localName); }
  // The attribute of that qualified name of the current start tag; empty when it has none.
  QString Attr(const char* name) const;
  // The bytes of that attribute when its text is those bytes read as UTF-8
  // (no reference, no white space that reading makes a space); empty for an
  // attribute the tag does not have. False when only Attr gives its text.
  bool PlainAttr(const char* name, QByteArrayView& bytes) const;
  // The text of the current element and every element below it; the reader
  // is left on the element's end tag.
  QString ElementText();
  [[noreturn]] void Fail(const QString& reason) const;

  // Whether the part is UTF-8 (no byte-order mark of UTF-16, no other
  // encoding declared), which this reader takes.
  static bool Takes(const QByteArray& data);

 private:
  enum TKind { kNone, kStart, kEnd, kText };
  struct TAttribute {
    QByteArrayView name;
    QByteArrayView value;
  };
  struct TPrefix {
    QByteArrayView prefix;
    int depth;
  };

  static bool Is(QByteArrayView name, QStringView localName);
  const char* ReadName(const char* p) const;
  const char* SkipSpace(const char* p) const;
  void ReadStartTag();
  void ReadEndTag();
  void ReadText();
  bool ReadMarkup();  // comment, processing instruction, CDATA; false when none
  void CheckPrefix(QByteArrayView qualified, bool element) const;
  void AppendDecoded(QString& out, QByteArrayView raw) const;
  void CheckText(QByteArrayView raw) const;
  void CheckUtf8();

  QByteArray FData;
  const char* FBegin;
  const char* FPos;
  const char* FEnd;
  const char* FTokenPos;
  TFailure FFail;

  TKind FKind = kNone;
  QByteArrayView FName;  // the local name of the current tag
  QByteArrayView FText;  // the current text, raw
  bool FCData = false;
  bool FPendingEnd = false;  // an empty-element tag's end comes next
  bool FRootSeen = false;
  std::vector<QByteArrayView> FOpen;  // qualified names of the open elements
  std::vector<TAttribute> FAttributes;
  std::vector<TPrefix> FPrefixes;
};
