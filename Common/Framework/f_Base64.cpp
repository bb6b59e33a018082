/*
 * Converts bytes to Base64 text and back, one group at a time: 3 bytes and 4 characters meet in a
 * 24-bit integer. Each direction first asks its size function how much room it needs. The decoder
 * also relies on that size as its length check, so an empty result stands for empty input as well
 * as for refused text.
 */
#include "f_Base64.h"

#include <array>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char16_t kPad = u'=';

// The 6-bit value of each alphabet character, -1 for any other.
constexpr auto kValues = [] {
  std::array<int, 128> values{};
  values.fill(-1);
  for (int i = 0; i < 64; ++i) values[static_cast<std::size_t>(kAlphabet[i])] = i;
  return values;
}();

// The bound is tested first because a QChar can hold codes far beyond the 128 entries of the
// table.
int ValueOf(QChar ch) { return ch.unicode() < kValues.size() ? kValues[ch.unicode()] : -1; }

}  // namespace

qsizetype Base64EncodedSize(qsizetype byteCount) { return (byteCount + 2) / 3 * 4; }

qsizetype Base64DecodedSize(const QString& text) {
  const qsizetype m = text.size();
  if (m == 0 || m % 4 != 0) return 0;
  if (text.at(m - 2) == kPad) return m / 4 * 3 - 2;
  if (text.at(m - 1) == kPad) return m / 4 * 3 - 1;
  return m / 4 * 3;
}

QString Base64EncodeStr(const QByteArray& bytes) {
  QString text;
  text.reserve(Base64EncodedSize(bytes.size()));
  for (qsizetype at = 0; at < bytes.size(); at += 3) {
    const qsizetype left = bytes.size() - at;
    std::uint32_t group = static_cast<std::uint8_t>(bytes[at]) << 16;
    if (left > 1) group |= static_cast<std::uint8_t>(bytes[at + 1]) << 8;
    if (left > 2) group |= static_cast<std::uint8_t>(bytes[at + 2]);
    // A group of n bytes fills n + 1 characters and pads the rest: the single byte 0x4D gives
    // "TQ==".
    for (int i = 0; i < 4; ++i) text += i <= left ? QChar(kAlphabet[(group >> (18 - 6 * i)) & 0x3F]) : QChar(kPad);
  }
  return text;
}

QByteArray Base64DecodeStr(const QString& text) {
  const qsizetype size = Base64DecodedSize(text);
  if (size == 0) return {};
  QByteArray bytes(size, Qt::Uninitialized);
  qsizetype out = 0;
  for (qsizetype at = 0; at < text.size(); at += 4) {
    // Padding may fill only the end of the last group: "xx==" or "xxx=".
    const bool last = at + 4 == text.size();
    const int pads = !last ? 0 : text.at(at + 2) == kPad ? 2 : text.at(at + 3) == kPad ? 1 : 0;
    std::uint32_t group = 0;
    for (int i = 0; i < 4; ++i) {
      // A pad position counts as zero bits only if it really holds "=", so "TQ=x", taken for two
      // pads by its third character, is refused here.
      const int value = i < 4 - pads ? ValueOf(text.at(at + i)) : text.at(at + i) == kPad ? 0 : -1;
      if (value < 0) return {};
      group = (group << 6) | static_cast<std::uint32_t>(value);
    }
    for (int i = 0; i < 3 - pads; ++i) bytes[out++] = static_cast<char>((group >> (16 - 8 * i)) & 0xFF);
  }
  return bytes;
}
