/*
 * Reads XML into a tree of shared elements, lets callers walk and edit it through light handles,
 * and writes it back as bytes. Loading checks the size first, then the attribute count, then the
 * declared character set, and only then lets Parse build the tree, so each check guards the step
 * after it. A handle shares ownership of its element, so an edit through one handle shows through
 * every other handle to that element and in the next save. Saving turns the tree into one string
 * and encodes it at the end. Failures are thrown as exceptions.
 */
#include "XmlDocument.h"

#include "TextCodec.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstring>
#include <vector>

EXmlError::~EXmlError() = default;

// Ownership runs downwards only: a parent holds its children by shared pointer and a child points
// back weakly. A strong pointer back would form a cycle and the tree would never be freed.
struct TXmlElementData {
  QString name;
  // A list rather than a map, so attributes are written in the order they were read or added.
  std::vector<std::pair<QString, QString>> attributes;
  // All the character data of the element in one string. Where it stood between the children is
  // not kept: <a>x<b/>y</a> holds "xy" and is written as <a>xy<b/></a>.
  QString text;
  std::vector<std::shared_ptr<TXmlElementData>> children;
  std::weak_ptr<TXmlElementData> parent;

  // Children are released one level at a time, so that a deep tree does not
  // exhaust the stack.
  ~TXmlElementData() {
    std::vector<std::shared_ptr<TXmlElementData>> pending = std::move(children);
    while (!pending.empty()) {
      // Children are taken over only when this is the last owner; an element still held by a
      // handle keeps its subtree. The moved-from pointers left in the node are null when its own
      // destructor runs, have a use count of 0 and are passed over.
      std::shared_ptr<TXmlElementData> node = std::move(pending.back());
      pending.pop_back();
      if (node.use_count() == 1)
        for (auto& child : node->children) pending.push_back(std::move(child));
    }
  }
};

namespace {

// Bounds what Parse accepts: 1000 open elements pass and a start tag inside the thousandth fails.
// Write calls itself once per level, so this also bounds its stack use for a tree as loaded.
constexpr int kMaxDepth = 1000;

bool IsNameStart(QChar ch) { return ch.isLetter() || ch == u'_' || ch == u':' || ch.unicode() >= 0x80; }
bool IsNameChar(QChar ch) { return IsNameStart(ch) || ch.isDigit() || ch == u'-' || ch == u'.'; }

// Guards names given by callers, since Write puts names out unescaped. "a2" passes; "2a", "a b"
// and the empty name throw. Names from a parsed document do not come through here, as the reader
// has already checked them.
void CheckName(const QString& name) {
  const bool valid = !name.isEmpty() && IsNameStart(name[0]) && std::all_of(name.begin(), name.end(), IsNameChar);
  if (!valid) throw EXmlError(QStringLiteral("'%1' is not a valid XML name").arg(name));
}

std::shared_ptr<TXmlElementData> NewElement(const QString& name, const std::shared_ptr<TXmlElementData>& parent) {
  CheckName(name);
  auto element = std::make_shared<TXmlElementData>();
  element->name = name;
  element->parent = parent;
  return element;
}

// Dashes and underscores are dropped before comparing, so "utf-8", "UTF_8" and "UTF8" all match,
// and "ISO-10646-UCS-2" becomes "ISO10646UCS2".
bool IsUnicodeEncoding(const QByteArray& encoding) {
  const QByteArray name = encoding.toUpper().replace('-', "").replace('_', "");
  return name.startsWith("UTF") || name.startsWith("UCS") || name.startsWith("ISO10646");
}

// The character set a document declares, when it is one the stream reader
// does not know itself; empty otherwise.
QByteArray ForeignEncoding(const QByteArray& data) {
  // A byte order mark decides the encoding, so the declaration is not consulted.
  if (data.startsWith("\xEF\xBB\xBF") || data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF")) return {};
  static const QRegularExpression declaration(
      QStringLiteral(R"(^\s*<\?xml\s[^>]*?encoding\s*=\s*["']([A-Za-z0-9._:-]+)["'])"));
  // Latin-1 maps each byte to one character, so the ASCII declaration can be matched before the
  // real character set is known.
  const QRegularExpressionMatch match = declaration.match(QString::fromLatin1(data.left(256)));
  if (!match.hasMatch()) return {};
  QByteArray encoding = match.captured(1).toLatin1();
  if (IsUnicodeEncoding(encoding)) return {};
  // GB2312 is read as GBK, which holds all of it (and what writers labelling
  // their files GB2312 often put in them too).
  const QByteArray upper = encoding.toUpper();
  if (upper == "GB2312" || upper == "X-GBK") encoding = "GBK";
  return encoding;
}

EXmlError TooLarge() {
  return EXmlError(QStringLiteral("the document is larger than %1 bytes").arg(kMaxXmlDocumentSize));
}

// Counts the attributes of every start tag of the text, outside comments,
// character data sections, processing instructions and declarations. The
// characters that matter are ASCII, so bytes of any set that keeps ASCII as
// it is (UTF-8, GBK) and UTF-16 units are scanned alike.
template <class TChar>
void CountAttributes(const TChar* text, qsizetype size, int maxAttributes) {
  const auto startsWith = [&](qsizetype at, const char* what) {
    for (qsizetype i = 0; what[i]; ++i)
      if (at + i >= size || text[at + i] != static_cast<TChar>(what[i])) return false;
    return true;
  };
  // Gives the position just past the end mark, or the size when it is missing. An unclosed comment
  // thus ends the scan quietly, and the reader reports it later.
  const auto skipTo = [&](qsizetype from, const char* end) {
    for (qsizetype i = from; i < size; ++i)
      if (startsWith(i, end)) return i + static_cast<qsizetype>(std::strlen(end));
    return size;
  };
  qsizetype i = 0;
  while (i < size) {
    // In GBK the second byte of a character is at least 0x40, above '<', '=', '>' and both quotes,
    // so half a character is not taken for one of these.
    if (text[i] != TChar('<')) {
      ++i;
    } else if (startsWith(i, "<!--")) {
      i = skipTo(i + 4, "-->");
    } else if (startsWith(i, "<![CDATA[")) {
      i = skipTo(i + 9, "]]>");
    } else if (startsWith(i, "<?")) {
      i = skipTo(i + 2, "?>");
    } else if (startsWith(i, "<!") || startsWith(i, "</")) {
      i = skipTo(i + 2, ">");
    } else {
      // Each '=' outside quotes counts as one attribute. With a limit of 2, <a b="x=y>" c="2">
      // counts two and passes, because the '=' and '>' inside the quotes are ignored; a third
      // attribute throws.
      int attributes = 0;
      // The quote that opened the current value, or 0 outside one. Only the same character closes
      // it, so "it's" stays one value.
      TChar quote = 0;
      for (++i; i < size && (quote || text[i] != TChar('>')); ++i) {
        if (quote) {
          if (text[i] == quote) quote = 0;
        } else if (text[i] == TChar('"') || text[i] == TChar('\'')) {
          quote = text[i];
        } else if (text[i] == TChar('=') && ++attributes > maxAttributes) {
          throw EXmlError(QStringLiteral("an element has more than %1 attributes").arg(maxAttributes));
        }
      }
    }
  }
}

[[noreturn]] void Fail(const QXmlStreamReader& xml, const QString& reason) {
  throw EXmlError(QStringLiteral("Line %1, column %2: %3").arg(xml.lineNumber()).arg(xml.columnNumber()).arg(reason));
}

std::shared_ptr<TXmlElementData> Parse(QXmlStreamReader& xml) {
  // Prefixes stay part of the names, as in "a:b", and xmlns declarations arrive as ordinary
  // attributes. Lookups must therefore use the name as written.
  xml.setNamespaceProcessing(false);
  std::shared_ptr<TXmlElementData> root;
  // The path from the root to the element being read; its last entry receives children and text.
  std::vector<std::shared_ptr<TXmlElementData>> open;
  while (!xml.atEnd()) {
    switch (xml.readNext()) {
      case QXmlStreamReader::DTD:
        Fail(xml, QStringLiteral("document type declarations are not allowed"));
      case QXmlStreamReader::StartElement: {
        if (open.size() >= kMaxDepth) Fail(xml, QStringLiteral("elements are nested too deeply"));
        auto element = std::make_shared<TXmlElementData>();
        element->name = xml.qualifiedName().toString();
        for (const QXmlStreamAttribute& a : xml.attributes())
          element->attributes.emplace_back(a.qualifiedName().toString(), a.value().toString());
        if (open.empty()) {
          root = element;
        } else {
          element->parent = open.back();
          open.back()->children.push_back(element);
        }
        open.push_back(std::move(element));
        break;
      }
      case QXmlStreamReader::EndElement:
        open.pop_back();
        break;
      case QXmlStreamReader::Characters:
        // A run of white space alone, such as indentation between tags, is dropped. Other runs are
        // appended, since the reader may deliver text in pieces around children and comments.
        if (!open.empty() && !xml.isWhitespace()) open.back()->text += xml.text();
        break;
      default:
        break;
    }
  }
  // An error also ends the loop, so this test is what keeps a half-built tree from being returned.
  // Empty input ends here too.
  if (xml.hasError()) Fail(xml, xml.errorString());
  return root;
}

QString Escaped(const QString& text, bool attribute) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar ch = text[i];
    const char16_t u = ch.unicode();
    // A proper surrogate pair is copied whole; a lone half falls through to the throw below.
    if (ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      out += ch;
      out += text[++i];
      continue;
    }
    if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || ch.isSurrogate() || u == 0xFFFE || u == 0xFFFF)
      throw EXmlError(QStringLiteral("Character U+%1 cannot be written in XML").arg(uint{u}, 4, 16, QChar(u'0')));
    switch (u) {
      case u'&':
        out += QStringLiteral("&amp;");
        break;
      case u'<':
        out += QStringLiteral("&lt;");
        break;
      case u'>':
        out += QStringLiteral("&gt;");
        break;
      case u'"':
        out += attribute ? QStringLiteral("&quot;") : QStringLiteral("\"");
        break;
      // A reader turns a plain tab or line break in an attribute into a space, so references are
      // needed to get them back unchanged.
      case u'\t':
        out += attribute ? QStringLiteral("&#9;") : QStringLiteral("\t");
        break;
      case u'\n':
        out += attribute ? QStringLiteral("&#10;") : QStringLiteral("\n");
        break;
      // Written as a reference in text as well, because a reader turns a plain carriage return
      // into a line feed.
      case u'\r':
        out += QStringLiteral("&#13;");
        break;
      default:
        out += ch;
    }
  }
  return out;
}

void Write(const TXmlElementData& element, QString& out) {
  out += u'<' + element.name;
  for (const auto& [name, value] : element.attributes)
    out += u' ' + name + QStringLiteral("=\"") + Escaped(value, true) + u'"';
  if (element.children.empty() && element.text.isEmpty()) {
    out += QStringLiteral("/>");
    return;
  }
  out += u'>' + Escaped(element.text, false);
  for (const auto& child : element.children) Write(*child, out);
  out += QStringLiteral("</") + element.name + u'>';
}

}  // namespace

void CheckXmlAttributeCount(const QByteArray& data, int maxAttributes) {
  // Without a byte order mark, UTF-16 is recognised by a zero in the first two bytes: '<' is 00 3C
  // in big-endian order and 3C 00 in little-endian.
  const bool utf16 = data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF") ||
                     (data.size() >= 2 && (data[0] == 0 || data[1] == 0));
  if (!utf16) return CountAttributes(data.constData(), data.size(), maxAttributes);
  const bool bigEndian = data.startsWith("\xFE\xFF") || (!data.startsWith("\xFF\xFE") && data[0] == 0);
  // An odd last byte is left out by the division.
  std::vector<char16_t> units(static_cast<size_t>(data.size() / 2));
  for (size_t k = 0; k < units.size(); ++k) {
    const auto a = static_cast<uint8_t>(data[static_cast<qsizetype>(2 * k)]);
    const auto b = static_cast<uint8_t>(data[static_cast<qsizetype>(2 * k + 1)]);
    units[k] = static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
  }
  CountAttributes(units.data(), static_cast<qsizetype>(units.size()), maxAttributes);
}

// Every access goes through here, so an empty handle from a failed lookup can be passed on but
// throws on first use.
TXmlElementData& TXmlNode::Data() const {
  if (!FData) throw EXmlError(QStringLiteral("The XML node is empty"));
  return *FData;
}

QString TXmlNode::NodeName() const { return Data().name; }

// Empty for the root, and also once the parent has been released: holding a child does not keep
// its parent alive.
TXmlNode TXmlNode::ParentNode() const { return TXmlNode(Data().parent.lock()); }

// Trims on reading only; saving writes the stored text with its outer white space.
QString TXmlNode::Text() const { return Data().text.trimmed(); }

void TXmlNode::SetText(const QString& text) { Data().text = text; }

bool TXmlNode::HasAttribute(const QString& name) const {
  const auto& attributes = Data().attributes;
  return std::any_of(attributes.begin(), attributes.end(), [&](const auto& a) { return a.first == name; });
}

// A missing attribute and an empty one both give empty text; HasAttribute tells them apart.
QString TXmlNode::Attribute(const QString& name) const {
  for (const auto& [n, value] : Data().attributes)
    if (n == name) return value;
  return {};
}

int TXmlNode::AttributeAsInteger(const QString& name) const {
  if (!HasAttribute(name)) throw EXmlError(QStringLiteral("Element '%1' has no attribute '%2'").arg(Data().name, name));
  const QString text = Attribute(name);
  bool ok = false;
  // " 42 " gives 42, while "4x", empty text and numbers beyond the range of int throw.
  const int value = text.trimmed().toInt(&ok);
  if (!ok)
    throw EXmlError(
        QStringLiteral("Attribute '%1' of element '%2' is not a whole number: '%3'").arg(name, Data().name, text));
  return value;
}

void TXmlNode::SetAttribute(const QString& name, const QString& value) {
  CheckName(name);
  for (auto& [n, v] : Data().attributes) {
    if (n == name) {
      v = value;
      return;
    }
  }
  Data().attributes.emplace_back(name, value);
}

void TXmlNode::SetAttribute(const QString& name, int value) { SetAttribute(name, QString::number(value)); }

int TXmlNode::ChildCount() const { return static_cast<int>(Data().children.size()); }

TXmlNode TXmlNode::Child(int index) const {
  const auto& children = Data().children;
  if (index < 0 || index >= static_cast<int>(children.size())) return {};
  return TXmlNode(children[static_cast<size_t>(index)]);
}

TXmlNode TXmlNode::ChildNode(const QString& name, Qt::CaseSensitivity cs) const {
  for (const auto& child : Data().children)
    if (child->name.compare(name, cs) == 0) return TXmlNode(child);
  return {};
}

QList<TXmlNode> TXmlNode::ChildNodes(const QString& name, Qt::CaseSensitivity cs) const {
  QList<TXmlNode> nodes;
  for (const auto& child : Data().children)
    if (child->name.compare(name, cs) == 0) nodes.append(TXmlNode(child));
  return nodes;
}

TXmlNode TXmlNode::AddChild(const QString& name) { return InsertChild(ChildCount(), name); }

TXmlNode TXmlNode::InsertChild(int index, const QString& name) {
  auto& children = Data().children;
  // Made before the list is touched, so a bad name throws and leaves the children as they were.
  auto element = NewElement(name, FData);
  // With three children, index 9 appends and -1 inserts at the front.
  index = std::clamp(index, 0, static_cast<int>(children.size()));
  children.insert(children.begin() + index, element);
  return TXmlNode(element);
}

void TXmlDocument::LoadFromFile(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
    throw EXmlError(QStringLiteral("Cannot open '%1': %2").arg(fileName, file.errorString()));
  // Checked before reading, so an oversized file is not brought into memory.
  if (file.size() > kMaxXmlDocumentSize) throw TooLarge();
  LoadFromBuffer(file.readAll());
}

void TXmlDocument::LoadFromBuffer(const QByteArray& data) {
  if (data.size() > kMaxXmlDocumentSize) throw TooLarge();
  CheckXmlAttributeCount(data, kMaxXmlAttributes);
  const QByteArray encoding = ForeignEncoding(data);
  if (!encoding.isEmpty() && !IsTextEncodingSupported(encoding))
    throw EXmlError(QStringLiteral("Unknown character set '%1'").arg(QString::fromLatin1(encoding)));
  // Text given to the reader as decoded characters is read as such, whatever its declaration says.
  QXmlStreamReader xml;
  if (encoding.isEmpty())
    xml.addData(data);
  else
    xml.addData(DecodeText(data, encoding));
  // Assigned only after Parse returns, so a failed load leaves the previous tree in place.
  FRoot = Parse(xml);
}

TXmlNode TXmlDocument::CreateDocumentElement(const QString& name) {
  FRoot = NewElement(name, nullptr);
  return TXmlNode(FRoot);
}

// A character the set lacks becomes a decimal reference: the euro sign, U+20AC, is written as
// &#8364;.
QByteArray TXmlDocument::SaveToBuffer(const QByteArray& encoding) const {
  if (!FRoot) throw EXmlError(QStringLiteral("The XML document is empty"));
  if (!IsTextEncodingSupported(encoding))
    throw EXmlError(QStringLiteral("Unknown character set '%1'").arg(QString::fromLatin1(encoding)));
  QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\r\n").arg(QString::fromLatin1(encoding));
  Write(*FRoot, text);
  // Names are plain ASCII in the documents in use; any other character the
  // set lacks stands in a text or an attribute and is written as a reference.
  return EncodeText(text, encoding,
                    [](char32_t codePoint) { return QByteArray("&#") + QByteArray::number(codePoint) + ';'; });
}

void TXmlDocument::SaveToFile(const QString& fileName, const QByteArray& encoding) const {
  // Built before the file is opened, so an element that cannot be written leaves the target
  // untouched. QSaveFile then replaces the target only on commit, and a failed write keeps the old
  // content.
  const QByteArray bytes = SaveToBuffer(encoding);
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    throw EInOutError(QStringLiteral("Cannot write '%1': %2").arg(fileName, file.errorString()));
}
