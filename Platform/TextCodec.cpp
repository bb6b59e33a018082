/*
 * Converts text between QString and named character sets with UTF-8 as the middle form: Qt handles
 * the step between QString and UTF-8, iconv the step between UTF-8 and the other set. When the
 * named set is UTF-8 itself, iconv is not used. Each conversion opens its own descriptor, so calls
 * share no state. A callback decides what becomes of a sequence that cannot be converted: decoding
 * puts in U+FFFD, encoding puts in a substitute or throws. The GBK width functions measure text by
 * encoding it one character at a time.
 */
#include "TextCodec.h"

#include "Exceptions.h"

#include <QList>
#include <QStringDecoder>

#include <iconv.h>
#include <cerrno>

namespace {

bool IsUtf8(const QByteArray& encoding) {
  const QByteArray name = encoding.toUpper().replace('-', "").replace('_', "");
  return name == "UTF8";
}

// One conversion descriptor, closed when done.
class TConverter {
 public:
  TConverter(const QByteArray& to, const QByteArray& from) : FHandle(iconv_open(to.constData(), from.constData())) {}
  ~TConverter() {
    if (Valid()) iconv_close(FHandle);
  }
  TConverter(const TConverter&) = delete;
  TConverter& operator=(const TConverter&) = delete;

  // iconv_open reports failure as the value -1 converted to a handle, not as null.
  bool Valid() const { return FHandle != reinterpret_cast<iconv_t>(-1); }

  // Converts all of input, calling onInvalid at each sequence that cannot be
  // converted with the position of the sequence; it returns how many input
  // bytes to skip and may append to output.
  void Convert(const QByteArray& input, QByteArray& output,
               const std::function<size_t(const char* at, size_t left, QByteArray& output)>& onInvalid) {
    char* in = const_cast<char*>(input.constData());
    size_t inLeft = static_cast<size_t>(input.size());
    char buffer[16384];
    while (inLeft > 0) {
      char* out = buffer;
      size_t outLeft = sizeof buffer;
      // iconv moves in and inLeft past what it converted even when it fails, so each pass resumes
      // where the last one stopped. The output so far must be appended before the error is looked
      // at.
      const size_t rc = iconv(FHandle, &in, &inLeft, &out, &outLeft);
      output.append(buffer, static_cast<qsizetype>(out - buffer));
      if (rc != static_cast<size_t>(-1)) continue;
      // A full buffer is no error in the input; the next pass continues with an empty one.
      if (errno == E2BIG) continue;
      // Invalid and cut-off sequences both arrive here. The callback must skip at least one byte,
      // or the loop would never end; the minimum keeps a larger answer from running past the
      // input.
      const size_t skip = std::min(inLeft, onInvalid(in, inLeft, output));
      in += skip;
      inLeft -= skip;
    }
    // A call without input writes whatever closing shift sequence a stateful character set needs.
    char* out = buffer;
    size_t outLeft = sizeof buffer;
    iconv(FHandle, nullptr, nullptr, &out, &outLeft);
    output.append(buffer, static_cast<qsizetype>(out - buffer));
  }

 private:
  iconv_t FHandle;
};

[[noreturn]] void UnknownEncoding(const QByteArray& encoding) {
  throw EConvertError(QStringLiteral("Unknown character set '%1'").arg(QString::fromLatin1(encoding)));
}

// The length of the UTF-8 sequence starting with lead, and its code point.
size_t Utf8Sequence(const char* at, size_t left, char32_t& codePoint) {
  const auto lead = static_cast<unsigned char>(at[0]);
  const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  // The mask keeps the payload bits of the lead byte. For E4 B8 AD the length is 3 and the mask
  // 0x0F, leaving 4; the two following bytes add six bits each, giving 0x138 and then 0x4E2D.
  codePoint = length == 1 ? lead : lead & (0x3F >> (length - 1));
  for (size_t i = 1; i < length && i < left; ++i)
    codePoint = (codePoint << 6) | (static_cast<unsigned char>(at[i]) & 0x3F);
  return std::min(length, left);
}

}  // namespace

bool IsTextEncodingSupported(const QByteArray& encoding) {
  return IsUtf8(encoding) || TConverter("UTF-8", encoding).Valid();
}

QString DecodeText(const QByteArray& bytes, const QByteArray& encoding) {
  if (IsUtf8(encoding)) return QString::fromUtf8(bytes);
  TConverter converter("UTF-8", encoding);
  if (!converter.Valid()) UnknownEncoding(encoding);
  QByteArray utf8;
  // A two-byte character commonly grows to three bytes in UTF-8.
  utf8.reserve(bytes.size() * 3 / 2);
  converter.Convert(bytes, utf8, [](const char*, size_t, QByteArray& output) {
    output.append("\xEF\xBF\xBD");  // U+FFFD for the byte that starts no valid sequence
    return size_t{1};
  });
  return QString::fromUtf8(utf8);
}

QByteArray EncodeText(QStringView text, const QByteArray& encoding,
                      const std::function<QByteArray(char32_t)>& substitute) {
  const QByteArray utf8 = text.toUtf8();
  if (IsUtf8(encoding)) return utf8;
  TConverter converter(encoding, "UTF-8");
  if (!converter.Valid()) UnknownEncoding(encoding);
  QByteArray result;
  result.reserve(utf8.size());
  converter.Convert(utf8, result, [&](const char* at, size_t left, QByteArray& output) {
    char32_t codePoint = 0;
    // The whole character is skipped, since its continuation bytes would otherwise be reported as
    // further failures.
    const size_t length = Utf8Sequence(at, left, codePoint);
    output.append(substitute(codePoint));
    return length;
  });
  return result;
}

QByteArray EncodeText(QStringView text, const QByteArray& encoding) {
  return EncodeText(text, encoding, [&encoding](char32_t codePoint) -> QByteArray {
    throw EConvertError(QStringLiteral("Character U+%1 cannot be written in %2")
                            .arg(static_cast<uint>(codePoint), 4, 16, QChar(u'0'))
                            .arg(QString::fromLatin1(encoding)));
  });
}

QString DecodeResultText(const QByteArray& bytes) {
  // Stateless makes a sequence cut off at the end count as an error, instead of being held back
  // for a later call, so such bytes go on to the GBK attempt.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (!utf8.hasError()) return text;
  return DecodeText(bytes, "GBK");
}

namespace {

int GbkCharWidth(char32_t c) {
  if (c < 0x80) return 1;
  // The two-byte substitute makes a character outside GBK count as 2.
  return static_cast<int>(
      EncodeText(QString::fromUcs4(&c, 1), "GBK", [](char32_t) { return QByteArray("??"); }).size());
}

}  // namespace

int GbkWidth(QStringView text) {
  int width = 0;
  for (const char32_t c : text.toUcs4()) width += GbkCharWidth(c);
  return width;
}

QString GbkLeft(QStringView text, int maxBytes) {
  int width = 0;
  qsizetype end = 0;
  while (end < text.size()) {
    // A surrogate pair is taken in one step, so the cut never falls between its halves.
    const qsizetype step = text[end].isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
    width += GbkCharWidth(QStringView(text.mid(end, step)).toUcs4().value(0));
    // Leaves before end moves, so a character that would cross the limit is dropped whole: one
    // ASCII letter and one double-byte character with a limit of 2 give just the letter.
    if (width > maxBytes) break;
    end += step;
  }
  return text.left(end).toString();
}
