#include "BiffStream.h"

#include <bit>
#include <cassert>

TBiffData& TBiffData::U8(uint8_t v) {
  FBytes.append(static_cast<char>(v));
  return *this;
}

TBiffData& TBiffData::U16(uint16_t v) { return U8(static_cast<uint8_t>(v & 0xFF)).U8(static_cast<uint8_t>(v >> 8)); }

TBiffData& TBiffData::U32(uint32_t v) {
  return U16(static_cast<uint16_t>(v & 0xFFFF)).U16(static_cast<uint16_t>(v >> 16));
}

TBiffData& TBiffData::F64(double v) {
  const auto bits = std::bit_cast<uint64_t>(v);
  return U32(static_cast<uint32_t>(bits & 0xFFFFFFFFu)).U32(static_cast<uint32_t>(bits >> 32));
}

TBiffData& TBiffData::Zeros(qsizetype count) {
  FBytes.append(count, '\0');
  return *this;
}

bool TBiffData::Compressible(QStringView text) {
  for (const QChar ch : text)
    if (ch.unicode() > 0xFF) return false;
  return true;
}

TBiffData& TBiffData::Chars(QStringView text, bool compressed) {
  for (const QChar ch : text) {
    if (compressed)
      U8(static_cast<uint8_t>(ch.unicode()));
    else
      U16(ch.unicode());
  }
  return *this;
}

TBiffData& TBiffData::ShortString(QStringView text) {
  const bool compressed = Compressible(text);
  return U8(static_cast<uint8_t>(text.size())).U8(compressed ? 0 : 1).Chars(text, compressed);
}

TBiffData& TBiffData::String(QStringView text) {
  const bool compressed = Compressible(text);
  return U16(static_cast<uint16_t>(text.size())).U8(compressed ? 0 : 1).Chars(text, compressed);
}

void TBiffStream::Record(uint16_t id, const TBiffData& data) {
  assert(data.Size() <= kBiffMaxRecordData);
  const auto size = static_cast<uint16_t>(data.Size());
  const char header[4] = {static_cast<char>(id & 0xFF), static_cast<char>(id >> 8), static_cast<char>(size & 0xFF),
                          static_cast<char>(size >> 8)};
  FBytes.append(header, 4);
  FBytes.append(data.Bytes());
}

void TBiffStream::PatchU32(qsizetype position, uint32_t v) {
  for (int i = 0; i < 4; ++i) FBytes[position + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
