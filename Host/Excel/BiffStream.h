#pragma once

// The record stream of a BIFF8 workbook: each record is a 16-bit id, a 16-bit
// length and at most 8224 bytes of little-endian data.

#include <QByteArray>
#include <QString>

#include <cstdint>

inline constexpr qsizetype kBiffMaxRecordData = 8224;

// The data of one record under construction.
class TBiffData {
 public:
  TBiffData& U8(uint8_t v);
  TBiffData& U16(uint16_t v);
  TBiffData& U32(uint32_t v);
  TBiffData& F64(double v);
  TBiffData& Zeros(qsizetype count);
  // Characters of a string, one byte each when compressed, else UTF-16LE.
  TBiffData& Chars(QStringView text, bool compressed);
  // A string with an 8-bit length (sheet and font names).
  TBiffData& ShortString(QStringView text);
  // A string with a 16-bit length.
  TBiffData& String(QStringView text);

  qsizetype Size() const { return FBytes.size(); }
  const QByteArray& Bytes() const { return FBytes; }
  void Clear() { FBytes.clear(); }

  // Whether every character fits in one byte.
  static bool Compressible(QStringView text);

 private:
  QByteArray FBytes;
};

class TBiffStream {
 public:
  void Record(uint16_t id, const TBiffData& data);
  void Record(uint16_t id) { Record(id, TBiffData()); }
  // Overwrites four bytes of an earlier record (the offsets of the sheet list).
  void PatchU32(qsizetype position, uint32_t v);

  qsizetype Size() const { return FBytes.size(); }
  const QByteArray& Bytes() const { return FBytes; }
  QByteArray& Bytes() { return FBytes; }

 private:
  QByteArray FBytes;
};
