#pragma once

// The record stream of a BIFF8 workbook: each record is a 16-bit id, a 16-bit
// length and at most 8224 bytes of little-endian data.

#include <QByteArray>
#include <QString>

#include <cstdint>

inline constexpr qsizetype kBiffMaxRecordData = 8224;

// The ids of the records read or written.
enum TBiffRecordId : uint16_t {
  kFormula = 0x0006,
  kEOF = 0x000A,
  kPrecision = 0x000E,
  kProtect = 0x0012,
  kPassword = 0x0013,
  kWindowProtect = 0x0019,
  kDateMode = 0x0022,
  kFilePass = 0x002F,
  kFont = 0x0031,
  kContinue = 0x003C,
  kWindow1 = 0x003D,
  kBackup = 0x0040,
  kCodePage = 0x0042,
  kDefColWidth = 0x0055,
  kWriteAccess = 0x005C,
  kColInfo = 0x007D,
  kBoundSheet = 0x0085,
  kHideObj = 0x008D,
  kMulRK = 0x00BD,
  kMms = 0x00C1,
  kRString = 0x00D6,
  kBookBool = 0x00DA,
  kXF = 0x00E0,
  kInterfaceHdr = 0x00E1,
  kInterfaceEnd = 0x00E2,
  kMergedCells = 0x00E5,
  kSST = 0x00FC,
  kLabelSST = 0x00FD,
  kExtSST = 0x00FF,
  kTabId = 0x013D,
  kDsf = 0x0161,
  kDimensions = 0x0200,
  kNumber = 0x0203,
  kLabel = 0x0204,
  kBoolErr = 0x0205,
  kString = 0x0207,
  kWindow2 = 0x023E,
  kRK = 0x027E,
  kStyle = 0x0293,
  kFormat = 0x041E,
  kBOF = 0x0809,
};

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
  void Clear() { FBytes.resize(0); }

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
