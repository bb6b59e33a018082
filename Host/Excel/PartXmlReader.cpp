/*
 * Reads an XML part held in memory one token at a time, checking its structure on the way and
 * keeping names, text and attributes as views of the source bytes. The constructor checks the
 * encoding of the whole input first, so the later steps can scan byte by byte. Next then moves on,
 * and FKind tells which of FName, FText and FAttributes it has just filled. FOpen holds the open
 * elements and FPrefixes the declared prefixes with their depth; both shrink when an element ends.
 * Text is checked when met but decoded only on request. Errors leave through Fail, which does not
 * return.
 */
#include "PartXmlReader.h"

#include "Platform/XmlDocument.h"

#include <cstdint>
#include <cstring>
#include <exception>

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool IsNameStart(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
}

bool IsNameChar(unsigned char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

bool IsXmlChar(uint32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

QByteArrayView LocalName(QByteArrayView qualified) {
  const qsizetype colon = qualified.indexOf(':');
  return colon < 0 ? qualified : qualified.sliced(colon + 1);
}

const char* Find(const char* from, const char* end, const char* what) {
  const size_t length = std::strlen(what);
  for (const char* p = from; end - p >= static_cast<std::ptrdiff_t>(length); ++p) {
    p = static_cast<const char*>(std::memchr(p, what[0], static_cast<size_t>(end - p)));
    // The length is tested again after the jump to the next candidate, as memcmp could otherwise
    // read past the end.
    if (!p || end - p < static_cast<std::ptrdiff_t>(length)) return nullptr;
    if (std::memcmp(p, what, length) == 0) return p;
  }
  return nullptr;
}

// The character a reference ("amp", "#38", "#x26") stands for; 0 when none.
uint32_t ReferencedChar(QByteArrayView name) {
  if (name == "lt") return '<';
  if (name == "gt") return '>';
  if (name == "amp") return '&';
  if (name == "quot") return '"';
  if (name == "apos") return '\'';
  if (name.size() < 2 || name[0] != '#') return 0;
  const bool hex = name[1] == 'x';
  const QByteArrayView digits = name.sliced(hex ? 2 : 1);
  // Eight digits cannot overflow 32 bits even in hex, so the range can wait for IsXmlChar at the
  // end. For "#x26" the loop gives 2 * 16 + 6 = 38, the ampersand. Zero can mean failure because
  // XML allows no character 0.
  if (digits.isEmpty() || digits.size() > 8) return 0;
  uint32_t value = 0;
  for (const char c : digits) {
    uint32_t digit = 0;
    if (c >= '0' && c <= '9')
      digit = static_cast<uint32_t>(c - '0');
    else if (hex && c >= 'a' && c <= 'f')
      digit = static_cast<uint32_t>(c - 'a' + 10);
    else if (hex && c >= 'A' && c <= 'F')
      digit = static_cast<uint32_t>(c - 'A' + 10);
    else
      return 0;
    value = value * (hex ? 16 : 10) + digit;
  }
  return IsXmlChar(value) ? value : 0;
}

}  // namespace

TPartXmlReader::TPartXmlReader(const QByteArray& data, TFailure fail)
    : FData(data),
      FBegin(FData.constData()),
      FPos(FBegin),
      FEnd(FBegin + FData.size()),
      FTokenPos(FBegin),
      FFail(std::move(fail)) {
  // All three positions pass the byte order mark together: Fail counts lines from FBegin, and
  // ReadMarkup accepts an XML declaration only there.
  if (FData.startsWith("\xEF\xBB\xBF")) FBegin = FPos = FTokenPos = FBegin + 3;
  CheckUtf8();
}

// Tells from the first bytes and the declaration whether the encoding is one this reader handles.
// A UTF-16 mark rules the data out, and so does a zero in the first two bytes, which is how UTF-16
// without a mark looks when it starts with an ASCII character. Data that names no encoding is
// taken as UTF-8, the default of XML.
bool TPartXmlReader::Takes(const QByteArray& data) {
  if (data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF")) return false;
  if (data.size() >= 2 && (data[0] == 0 || data[1] == 0)) return false;
  const qsizetype start = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
  if (data.mid(start, 5) != "<?xml") return true;
  const qsizetype close = data.indexOf("?>", start);
  const QByteArray declaration = data.mid(start, close < 0 ? -1 : close - start);
  const qsizetype at = declaration.indexOf("encoding");
  if (at < 0) return true;
  qsizetype quote = at;
  while (quote < declaration.size() && declaration[quote] != '"' && declaration[quote] != '\'') ++quote;
  if (quote >= declaration.size()) return false;
  const qsizetype end = declaration.indexOf(declaration[quote], quote + 1);
  if (end < 0) return false;
  const QByteArray encoding = declaration.mid(quote + 1, end - quote - 1).toLower();
  return encoding == "utf-8" || encoding == "utf8";
}

// The line is one more than the line breaks before the current token. Callers have no return after
// a failed check, so a handler that came back would let them read on through bad input; terminate
// rules that out.
void TPartXmlReader::Fail(const QString& reason) const {
  const qint64 line = QByteArrayView(FBegin, FTokenPos - FBegin).count('\n') + 1;
  FFail(reason, line);
  std::terminate();  // the failure handler throws
}

// Compares bytes with UTF-16 units without building a string. This suits ASCII names only, since
// other characters take several bytes in UTF-8.
bool TPartXmlReader::Is(QByteArrayView name, QStringView localName) {
  if (name.size() != localName.size()) return false;
  for (qsizetype i = 0; i < name.size(); ++i)
    if (static_cast<char16_t>(static_cast<unsigned char>(name[i])) != localName[i].unicode()) return false;
  return true;
}

const char* TPartXmlReader::SkipSpace(const char* p) const {
  while (p < FEnd && IsSpace(*p)) ++p;
  return p;
}

const char* TPartXmlReader::ReadName(const char* p) const {
  if (p >= FEnd || !IsNameStart(static_cast<unsigned char>(*p))) Fail(QStringLiteral("名称无效"));
  ++p;
  while (p < FEnd && IsNameChar(static_cast<unsigned char>(*p))) ++p;
  return p;
}

bool TPartXmlReader::Next() {
  // A self-closing tag yields two tokens: ReadStartTag sets the flag, and this call delivers the
  // end without moving FPos. FName still holds the element's name.
  if (FPendingEnd) {
    FPendingEnd = false;
    FKind = kEnd;
    FOpen.pop_back();
    while (!FPrefixes.empty() && FPrefixes.back().depth > static_cast<int>(FOpen.size())) FPrefixes.pop_back();
    return true;
  }
  for (;;) {
    FTokenPos = FPos;
    if (FPos >= FEnd) {
      if (!FOpen.empty() || !FRootSeen) Fail(QStringLiteral("文档不完整"));
      FKind = kNone;
      return false;
    }
    if (*FPos == '<') {
      const char next = FPos + 1 < FEnd ? FPos[1] : '\0';
      if (next == '/') {
        ReadEndTag();
        return true;
      }
      if (next == '!' || next == '?') {
        // Only a CDATA section is a token of its own; after a comment or a processing instruction
        // the loop looks for the next one.
        if (ReadMarkup()) return true;
        continue;
      }
      ReadStartTag();
      return true;
    }
    ReadText();
    if (!FOpen.empty()) {
      FKind = kText;
      return true;
    }
    // Outside the root element white space is passed over without a token; anything else is an
    // error.
    for (const char c : FText)
      if (!IsSpace(c)) Fail(QStringLiteral("根元素之外含有文本"));
  }
}

void TPartXmlReader::ReadStartTag() {
  if (FOpen.empty() && FRootSeen) Fail(QStringLiteral("根元素之后还有元素"));
  const char* p = FPos + 1;
  const char* nameEnd = ReadName(p);
  const QByteArrayView qualified(p, nameEnd - p);
  FAttributes.clear();
  p = nameEnd;
  bool empty = false;
  for (;;) {
    const char* q = SkipSpace(p);
    if (q >= FEnd) Fail(QStringLiteral("标记不完整"));
    if (*q == '>') {
      p = q + 1;
      break;
    }
    if (*q == '/') {
      if (q + 1 >= FEnd || q[1] != '>') Fail(QStringLiteral("标记不完整"));
      p = q + 2;
      empty = true;
      break;
    }
    // p stands right after the element name or the last closing quote, so q == p means that two
    // parts of the tag touch.
    if (q == p) Fail(QStringLiteral("属性之前缺少空白"));
    const char* attributeEnd = ReadName(q);
    const QByteArrayView name(q, attributeEnd - q);
    const char* r = SkipSpace(attributeEnd);
    if (r >= FEnd || *r != '=') Fail(QStringLiteral("属性缺少等号"));
    r = SkipSpace(r + 1);
    if (r >= FEnd || (*r != '"' && *r != '\'')) Fail(QStringLiteral("属性值缺少引号"));
    const char* valueStart = r + 1;
    const auto* valueEnd =
        static_cast<const char*>(std::memchr(valueStart, *r, static_cast<size_t>(FEnd - valueStart)));
    if (!valueEnd) Fail(QStringLiteral("属性值不完整"));
    const QByteArrayView value(valueStart, valueEnd - valueStart);
    if (value.contains('<')) Fail(QStringLiteral("属性值中含有“<”"));
    CheckText(value);
    // Duplicates are looked for among the element's attributes, which are held to a bound.
    if (static_cast<int>(FAttributes.size()) >= kMaxXmlAttributes)
      Fail(QStringLiteral("an element has more than %1 attributes").arg(kMaxXmlAttributes));
    for (const TAttribute& a : FAttributes)
      if (a.name == name) Fail(QStringLiteral("属性重复"));
    FAttributes.push_back({name, value});
    p = valueEnd + 1;
  }
  FOpen.push_back(qualified);
  FRootSeen = true;
  // All declarations of the tag are recorded before any prefix is checked, as an element may use a
  // prefix that it declares later in the same tag. The depth is taken after the push: a prefix
  // declared on the root has depth 1 and goes once FOpen is empty.
  for (const TAttribute& a : FAttributes)
    if (a.name.startsWith("xmlns:")) FPrefixes.push_back({a.name.sliced(6), static_cast<int>(FOpen.size())});
  CheckPrefix(qualified, true);
  for (const TAttribute& a : FAttributes)
    if (a.name != "xmlns" && !a.name.startsWith("xmlns:")) CheckPrefix(a.name, false);
  FName = LocalName(qualified);
  FKind = kStart;
  FPendingEnd = empty;
  FPos = p;
}

void TPartXmlReader::ReadEndTag() {
  const char* p = FPos + 2;
  const char* nameEnd = ReadName(p);
  const QByteArrayView qualified(p, nameEnd - p);
  const char* q = SkipSpace(nameEnd);
  if (q >= FEnd || *q != '>') Fail(QStringLiteral("结束标记不完整"));
  // The names are compared with their prefixes, so b:x cannot close a:x even if both prefixes
  // stand for the same namespace.
  if (FOpen.empty() || FOpen.back() != qualified) Fail(QStringLiteral("结束标记与开始标记不匹配"));
  FOpen.pop_back();
  while (!FPrefixes.empty() && FPrefixes.back().depth > static_cast<int>(FOpen.size())) FPrefixes.pop_back();
  FName = LocalName(qualified);
  FKind = kEnd;
  FPos = q + 1;
}

void TPartXmlReader::ReadText() {
  const auto* end = static_cast<const char*>(std::memchr(FPos, '<', static_cast<size_t>(FEnd - FPos)));
  if (!end) end = FEnd;
  FText = QByteArrayView(FPos, end - FPos);
  FCData = false;
  // The references are proved readable here, which is why AppendDecoded can resolve them later
  // without testing again.
  CheckText(FText);
  if (Find(FText.data(), FText.data() + FText.size(), "]]>")) Fail(QStringLiteral("文本中含有“]]>”"));
  FPos = end;
}

bool TPartXmlReader::ReadMarkup() {
  const QByteArrayView rest(FPos, FEnd - FPos);
  if (rest.startsWith("<!--")) {
    const char* end = Find(FPos + 4, FEnd, "-->");
    if (!end) Fail(QStringLiteral("注释不完整"));
    if (Find(FPos + 4, end, "--") || end[-1] == '-') Fail(QStringLiteral("注释中含有“--”"));
    FPos = end + 3;
    return false;
  }
  if (rest.startsWith("<![CDATA[")) {
    if (FOpen.empty()) Fail(QStringLiteral("根元素之外含有文本"));
    const char* end = Find(FPos + 9, FEnd, "]]>");
    if (!end) Fail(QStringLiteral("CDATA段不完整"));
    FText = QByteArrayView(FPos + 9, end - FPos - 9);
    // An ampersand is plain text in CDATA and CheckText would refuse it, so only control
    // characters are looked for.
    for (const char c : FText)
      if (static_cast<unsigned char>(c) < 0x20 && !IsSpace(c)) Fail(QStringLiteral("含有无效字符"));
    FCData = true;
    FKind = kText;
    FPos = end + 3;
    return true;
  }
  // Without a document type no entities can be declared, which leaves the five built-in names and
  // the numeric forms for ReferencedChar.
  if (rest.startsWith("<!DOCTYPE")) Fail(QStringLiteral("含有文档类型定义"));
  if (rest.startsWith("<?")) {
    const char* targetEnd = ReadName(FPos + 2);
    const QByteArrayView target(FPos + 2, targetEnd - FPos - 2);
    const char* end = Find(targetEnd, FEnd, "?>");
    if (!end) Fail(QStringLiteral("处理指令不完整"));
    // Even white space before the declaration makes it an error, since FPos has then moved on from
    // FBegin.
    if (target.compare("xml", Qt::CaseInsensitive) == 0 && FPos != FBegin) Fail(QStringLiteral("XML声明不在文档开头"));
    FPos = end + 2;
    return false;
  }
  Fail(QStringLiteral("无效的标记"));
}

// Checks only that the prefix is declared in an open element; FPrefixes does not keep the
// namespace it stands for.
void TPartXmlReader::CheckPrefix(QByteArrayView qualified, bool element) const {
  const qsizetype colon = qualified.indexOf(':');
  if (colon < 0) return;
  const QByteArrayView prefix = qualified.first(colon);
  if (prefix == "xml" || (!element && prefix == "xmlns")) return;
  for (const TPrefix& p : FPrefixes)
    if (p.prefix == prefix) return;
  Fail(QStringLiteral("命名空间前缀[%1]未声明").arg(QString::fromUtf8(prefix)));
}

void TPartXmlReader::CheckText(QByteArrayView raw) const {
  const char* p = raw.data();
  const char* end = p + raw.size();
  for (; p < end; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (c >= 0x20 && c != '&') continue;
    if (c == '&') {
      const auto* semicolon = static_cast<const char*>(std::memchr(p, ';', static_cast<size_t>(end - p)));
      // The longest form ReferencedChar accepts has its semicolon 11 bytes after the ampersand, so
      // the bound turns away nothing valid.
      if (!semicolon || semicolon - p > 12 || ReferencedChar(QByteArrayView(p + 1, semicolon - p - 1)) == 0)
        Fail(QStringLiteral("实体引用无效"));
      p = semicolon;
    } else if (!IsSpace(static_cast<char>(c))) {
      Fail(QStringLiteral("含有无效字符"));
    }
  }
}

void TPartXmlReader::AppendDecoded(QString& out, QByteArrayView raw) const {
  // Attribute values have their white space made spaces and text its line
  // ends made "\n", as XML reads them.
  const bool attribute = FKind == kStart;
  const char* p = raw.data();
  const char* end = p + raw.size();
  // run marks the first byte not yet copied, so plain stretches are converted in one piece. The
  // cuts fall on ASCII bytes only and never split a multi-byte character.
  const char* run = p;
  const auto flush = [&](const char* to) {
    if (to > run) out += QString::fromUtf8(run, to - run);
  };
  for (; p < end; ++p) {
    const char c = *p;
    if (c == '&' && !FCData) {
      flush(p);
      const auto* semicolon = static_cast<const char*>(std::memchr(p, ';', static_cast<size_t>(end - p)));
      const uint32_t code = ReferencedChar(QByteArrayView(p + 1, semicolon - p - 1));
      // Such a character needs two UTF-16 units: 0x1F600 becomes 0xD83D and 0xDE00.
      if (code > 0xFFFF) {
        out += QChar(QChar::highSurrogate(code));
        out += QChar(QChar::lowSurrogate(code));
      } else {
        out += QChar(static_cast<char16_t>(code));
      }
      p = semicolon;
      run = p + 1;
    } else if (c == '\r' || (attribute && (c == '\n' || c == '\t'))) {
      flush(p);
      if (attribute)
        out += u' ';
      else
        out += u'\n';
      // A CR LF pair gives a single character, so the LF is stepped over.
      if (c == '\r' && p + 1 < end && p[1] == '\n') ++p;
      run = p + 1;
    }
  }
  flush(end);
}

// The name is matched as written in the tag, prefix included. Call this while the start tag is the
// current token, because AppendDecoded chooses its white space rule by FKind. A missing attribute
// gives an empty string, as an empty one does.
QString TPartXmlReader::Attr(const char* name) const {
  const QByteArrayView wanted(name);
  for (const TAttribute& a : FAttributes)
    if (a.name == wanted) {
      QString value;
      AppendDecoded(value, a.value);
      return value;
    }
  return {};
}

// Gives the raw bytes without a copy when they are already the final text. False means that the
// value holds a reference or white space to convert, so Attr is needed; true with a null view
// means that there is no such attribute.
bool TPartXmlReader::PlainAttr(const char* name, QByteArrayView& bytes) const {
  const QByteArrayView wanted(name);
  bytes = {};
  for (const TAttribute& a : FAttributes) {
    if (a.name != wanted) continue;
    for (const char c : a.value)
      if (c == '&' || c == '\t' || c == '\n' || c == '\r') return false;
    bytes = a.value;
    return true;
  }
  return true;
}

// Call this on the element's start token. The depth includes the element itself: at depth 2 the
// end of a child leaves 2 open and reading goes on, while the element's own end leaves 1 and stops
// it. Text of nested elements is therefore included, and the end token is already consumed on
// return.
QString TPartXmlReader::ElementText() {
  QString text;
  const size_t depth = FOpen.size();
  while (Next()) {
    if (FKind == kText) AppendDecoded(text, FText);
    if (FKind == kEnd && FOpen.size() < depth) break;
  }
  return text;
}

void TPartXmlReader::CheckUtf8() {
  const auto* p = reinterpret_cast<const unsigned char*>(FPos);
  const auto* end = reinterpret_cast<const unsigned char*>(FEnd);
  while (p < end) {
    if (end - p >= 8) {
      uint64_t block = 0;
      std::memcpy(&block, p, 8);
      // Eight bytes without a high bit are all ASCII and can be passed over at once.
      if ((block & 0x8080808080808080ULL) == 0) {
        p += 8;
        continue;
      }
    }
    const unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    int length = 0;
    uint32_t code = 0;
    // C0 and C1 are not accepted, as they could only begin an overlong form of an ASCII character.
    if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
      code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      code = c & 0x07;
    } else {
      length = 0;
    }
    bool valid = length > 0 && end - p >= length;
    for (int k = 1; valid && k < length; ++k) {
      valid = (p[k] & 0xC0) == 0x80;
      code = (code << 6) | (p[k] & 0x3F);
    }
    // C3 A9 gives 0xE9 and passes. E0 80 AF would give 0x2F, which is below 0x800 and so an
    // overlong form; surrogates are refused as well.
    if (valid)
      valid = !(length == 3 && code < 0x800) && !(length == 4 && (code < 0x10000 || code > 0x10FFFF)) &&
              !(code >= 0xD800 && code <= 0xDFFF);
    if (!valid) {
      // Fail counts lines up to FTokenPos, so it is moved to the bad byte first.
      FTokenPos = reinterpret_cast<const char*>(p);
      Fail(QStringLiteral("字符编码错误"));
    }
    p += length;
  }
}
