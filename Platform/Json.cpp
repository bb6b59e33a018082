/*
 * Reads JSON text into a tree of values and writes such a tree back as text. Parse runs a
 * recursive-descent reader that moves one position through the text and builds objects and arrays
 * with the same Set and Append that callers use. The first error throws out of the whole reading,
 * so no partial tree is returned. A number is kept as its text, which Number checks against the
 * JSON grammar, and is written back digit for digit. Writing walks the tree recursively and
 * appends everything to one string.
 */
#include "Json.h"

#include "Conversions.h"

#include <QStringList>

namespace {

// Deeper nesting than this is refused rather than read on the stack.
constexpr int kMaxDepth = 512;

// At returns a reference, so an index outside the value needs an object that outlives the call;
// this shared null is it.
const TJsonValue kNullValue;

// Checks the parts in turn: optional minus, integer part, optional fraction, optional exponent.
// "-0.5e+3" passes; "01" fails because a leading zero ends the integer part and the 1 is left
// over; "1." fails for want of a digit after the point.
bool IsJsonNumber(const QString& text) {
  qsizetype i = 0;
  const qsizetype n = text.size();
  auto digit = [&](qsizetype at) { return at < n && text[at] >= u'0' && text[at] <= u'9'; };
  if (i < n && text[i] == u'-') ++i;
  if (!digit(i)) return false;
  if (text[i] == u'0')
    ++i;
  else
    while (digit(i)) ++i;
  if (i < n && text[i] == u'.') {
    ++i;
    if (!digit(i)) return false;
    while (digit(i)) ++i;
  }
  if (i < n && (text[i] == u'e' || text[i] == u'E')) {
    ++i;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) ++i;
    if (!digit(i)) return false;
    while (digit(i)) ++i;
  }
  return i == n;
}

void AppendQuoted(QString& out, const QString& text, bool asciiOnly) {
  out += u'"';
  for (const QChar c : text) {
    switch (c.unicode()) {
      case u'"':
        out += QLatin1String("\\\"");
        break;
      case u'\\':
        out += QLatin1String("\\\\");
        break;
      case u'\b':
        out += QLatin1String("\\b");
        break;
      case u'\f':
        out += QLatin1String("\\f");
        break;
      case u'\n':
        out += QLatin1String("\\n");
        break;
      case u'\r':
        out += QLatin1String("\\r");
        break;
      case u'\t':
        out += QLatin1String("\\t");
        break;
      default:
        // A character above U+FFFF is two UTF-16 units: escaped one by one,
        // they are its surrogate pair.
        if (c.unicode() < 0x20 || (asciiOnly && c.unicode() > 0x7F))
          out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
          out += c;
    }
  }
  out += u'"';
}

}  // namespace

EJsonError::~EJsonError() = default;

// --- reading

class TJsonReader {
 public:
  // Only a reference is kept, so the text must outlive the reader. Parse ensures this by using a
  // temporary reader within a single expression.
  explicit TJsonReader(const QString& text) : FText(text) {}

  TJsonValue Document() {
    SkipBlanks();
    TJsonValue value = Value(0);
    SkipBlanks();
    // Without this check a valid value followed by more text would pass. In "{} x" the position
    // stops at index 3, and the error names character 4.
    if (FPos < FText.size()) Fail(QStringLiteral("多余的内容"));
    return value;
  }

 private:
  [[noreturn]] void Fail(const QString& what) const {
    throw EJsonError(QStringLiteral("JSON格式错误：第%1个字符处%2。").arg(FPos + 1).arg(what));
  }

  void SkipBlanks() {
    while (FPos < FText.size()) {
      const char16_t c = FText[FPos].unicode();
      if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') break;
      ++FPos;
    }
  }

  // The end of the text reads as NUL, which matches none of the characters the callers look for,
  // so they need no bounds check of their own.
  char16_t Peek() const { return FPos < FText.size() ? FText[FPos].unicode() : u'\0'; }

  void Expect(char16_t c) {
    if (Peek() != c) Fail(QStringLiteral("应为“%1”").arg(QChar(c)));
    ++FPos;
  }

  // A mismatch goes back to the first letter, so the error names the start of the word and not the
  // letter that differed. Letters after a complete word, as in "truex", are left for the caller to
  // reject.
  void Word(const char* word) {
    const qsizetype start = FPos;
    for (const char* p = word; *p; ++p) {
      if (Peek() != static_cast<char16_t>(*p)) {
        FPos = start;
        Fail(QStringLiteral("无法识别的值"));
      }
      ++FPos;
    }
  }

  TJsonValue Value(int depth) {
    // The outermost value has depth 0 and each member or element is read one deeper, so 512 is the
    // last depth accepted. This bounds the recursion through ObjectValue and ArrayValue.
    if (depth > kMaxDepth) Fail(QStringLiteral("嵌套过深"));
    switch (Peek()) {
      case u'{':
        return ObjectValue(depth);
      case u'[':
        return ArrayValue(depth);
      case u'"':
        return TJsonValue(String());
      case u't':
        Word("true");
        return TJsonValue(true);
      case u'f':
        Word("false");
        return TJsonValue(false);
      case u'n':
        Word("null");
        return TJsonValue();
      default:
        return NumberValue();
    }
  }

  TJsonValue ObjectValue(int depth) {
    TJsonValue object = TJsonValue::Object();
    Expect(u'{');
    SkipBlanks();
    if (Peek() == u'}') {
      ++FPos;
      return object;
    }
    for (;;) {
      SkipBlanks();
      if (Peek() != u'"') Fail(QStringLiteral("应为成员名"));
      QString name = String();
      SkipBlanks();
      Expect(u':');
      SkipBlanks();
      // A repeated name replaces the earlier value but keeps its place: {"a":1,"b":2,"a":3} yields
      // a = 3, then b = 2.
      object.Set(name, Value(depth + 1));
      SkipBlanks();
      if (Peek() == u',') {
        ++FPos;
        continue;
      }
      Expect(u'}');
      return object;
    }
  }

  TJsonValue ArrayValue(int depth) {
    TJsonValue array = TJsonValue::Array();
    Expect(u'[');
    SkipBlanks();
    if (Peek() == u']') {
      ++FPos;
      return array;
    }
    for (;;) {
      SkipBlanks();
      array.Append(Value(depth + 1));
      SkipBlanks();
      if (Peek() == u',') {
        ++FPos;
        continue;
      }
      Expect(u']');
      return array;
    }
  }

  TJsonValue NumberValue() {
    const qsizetype start = FPos;
    while (FPos < FText.size()) {
      const char16_t c = FText[FPos].unicode();
      if (!((c >= u'0' && c <= u'9') || c == u'-' || c == u'+' || c == u'.' || c == u'e' || c == u'E')) break;
      ++FPos;
    }
    const QString text = FText.mid(start, FPos - start);
    // The run of number characters is judged as a whole, so "1-2" is one bad value reported at its
    // start. A character that cannot begin a value, or the end of the text, leaves the run empty
    // and fails here too.
    if (!IsJsonNumber(text)) {
      FPos = start;
      Fail(QStringLiteral("无法识别的值"));
    }
    return TJsonValue::Number(text);
  }

  int Hex4() {
    int value = 0;
    for (int i = 0; i < 4; ++i) {
      const char16_t c = Peek();
      int digit = -1;
      if (c >= u'0' && c <= u'9')
        digit = c - u'0';
      else if (c >= u'a' && c <= u'f')
        digit = c - u'a' + 10;
      else if (c >= u'A' && c <= u'F')
        digit = c - u'A' + 10;
      if (digit < 0) Fail(QStringLiteral("转义字符不完整"));
      value = value * 16 + digit;
      ++FPos;
    }
    return value;
  }

  QString String() {
    Expect(u'"');
    QString out;
    for (;;) {
      if (FPos >= FText.size()) Fail(QStringLiteral("字符串未结束"));
      const char16_t c = FText[FPos].unicode();
      if (c == u'"') {
        ++FPos;
        return out;
      }
      if (c < 0x20) Fail(QStringLiteral("字符串中有控制字符"));
      if (c != u'\\') {
        out += QChar(c);
        ++FPos;
        continue;
      }
      ++FPos;
      const char16_t e = Peek();
      ++FPos;
      switch (e) {
        case u'"':
          out += u'"';
          break;
        case u'\\':
          out += u'\\';
          break;
        case u'/':
          out += u'/';
          break;
        case u'b':
          out += u'\b';
          break;
        case u'f':
          out += u'\f';
          break;
        case u'n':
          out += u'\n';
          break;
        case u'r':
          out += u'\r';
          break;
        case u't':
          out += u'\t';
          break;
        case u'u':
          out += QChar(static_cast<char16_t>(Hex4()));
          break;
        default:
          // Goes back to the character after the backslash, so that the error names it.
          --FPos;
          Fail(QStringLiteral("无法识别的转义字符"));
      }
    }
  }

  const QString& FText;
  qsizetype FPos = 0;
};

// --- values

TJsonValue::TJsonValue(const QString& text) : FKind(jkString), FText(text) {}
TJsonValue::TJsonValue(bool value) : FKind(jkBoolean), FBoolean(value) {}
TJsonValue::TJsonValue(int64_t value) : FKind(jkNumber), FText(QString::number(value)) {}

TJsonValue TJsonValue::Object() {
  TJsonValue value;
  value.FKind = jkObject;
  return value;
}

TJsonValue TJsonValue::Array() {
  TJsonValue value;
  value.FKind = jkArray;
  return value;
}

// The text is stored unconverted, so "1.10" is written back as "1.10" and long numbers lose no
// digits.
TJsonValue TJsonValue::Number(const QString& text) {
  if (!IsJsonNumber(text)) throw EJsonError(QStringLiteral("“%1”不是JSON数值。").arg(text.left(64)));
  TJsonValue value;
  value.FKind = jkNumber;
  value.FText = text;
  return value;
}

TJsonValue TJsonValue::Parse(const QString& text) { return TJsonReader(text).Document(); }

bool TJsonValue::TryParse(const QString& text, TJsonValue& value, QString& error) {
  try {
    // The assignment happens only once Parse has returned, so a failed reading leaves value as it
    // was.
    value = Parse(text);
    error.clear();
    return true;
  } catch (const EJsonError& e) {
    error = e.Message();
    return false;
  }
}

QString TJsonValue::Text() const { return FKind == jkString ? FText : ToJson(); }

int64_t TJsonValue::ToInt(int64_t defaultValue) const {
  if (FKind != jkNumber && FKind != jkString) return defaultValue;
  return StrToInt64Def(FText, defaultValue);
}

const TJsonValue* TJsonValue::Find(const QString& name) const {
  for (const TMember& member : FMembers)
    if (member.first == name) return &member.second;
  return nullptr;
}

const TJsonValue* TJsonValue::FindPath(const QString& path) const {
  const TJsonValue* value = this;
  // Each step looks among members only, so array elements cannot be reached by a path, nor can a
  // member whose own name contains a dot.
  for (const QString& name : path.split(QLatin1Char('.'))) {
    value = value->Find(name);
    if (!value) return nullptr;
  }
  return value;
}

QString TJsonValue::TextAt(const QString& path) const {
  const TJsonValue* value = FindPath(path);
  // A member that is present but null gives the text "null", which tells it apart from an absent
  // one.
  return value ? value->Text() : QString();
}

TJsonValue& TJsonValue::Set(const QString& name, TJsonValue value) {
  if (FKind == jkNull) FKind = jkObject;
  for (TMember& member : FMembers)
    if (member.first == name) return member.second = std::move(value);
  FMembers.emplace_back(name, std::move(value));
  // The reference points into the member vector; a later Set of a new name may move the members
  // and leave it dangling.
  return FMembers.back().second;
}

bool TJsonValue::Remove(const QString& name) {
  for (auto it = FMembers.begin(); it != FMembers.end(); ++it)
    if (it->first == name) {
      FMembers.erase(it);
      return true;
    }
  return false;
}

int32_t TJsonValue::Count() const {
  return static_cast<int32_t>(FKind == jkObject ? FMembers.size() : FElements.size());
}

const TJsonValue& TJsonValue::At(int32_t index) const {
  // A negative index is turned away before the cast, which would make it a huge unsigned one.
  if (index < 0) return kNullValue;
  const auto at = static_cast<size_t>(index);
  if (FKind == jkArray) return at < FElements.size() ? FElements[at] : kNullValue;
  if (FKind == jkObject) return at < FMembers.size() ? FMembers[at].second : kNullValue;
  return kNullValue;
}

TJsonValue& TJsonValue::Append(TJsonValue value) {
  if (FKind == jkNull) FKind = jkArray;
  FElements.push_back(std::move(value));
  return FElements.back();
}

// --- writing

QString TJsonValue::ToJson() const {
  QString out;
  AppendJson(out, false);
  return out;
}

QString TJsonValue::ToAsciiJson() const {
  QString out;
  AppendJson(out, true);
  return out;
}

// Nested values append to the caller's string, so no text is built and copied per level.
void TJsonValue::AppendJson(QString& out, bool asciiOnly) const {
  switch (FKind) {
    case jkNull:
      out += QLatin1String("null");
      break;
    case jkBoolean:
      out += FBoolean ? QLatin1String("true") : QLatin1String("false");
      break;
    case jkNumber:
      out += FText;
      break;
    case jkString:
      AppendQuoted(out, FText, asciiOnly);
      break;
    case jkArray:
      out += u'[';
      for (size_t i = 0; i < FElements.size(); ++i) {
        if (i) out += u',';
        FElements[i].AppendJson(out, asciiOnly);
      }
      out += u']';
      break;
    case jkObject:
      out += u'{';
      for (size_t i = 0; i < FMembers.size(); ++i) {
        if (i) out += u',';
        AppendQuoted(out, FMembers[i].first, asciiOnly);
        out += u':';
        FMembers[i].second.AppendJson(out, asciiOnly);
      }
      out += u'}';
      break;
  }
}
