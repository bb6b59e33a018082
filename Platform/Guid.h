#pragma once

#include "PlatformExport.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>

// A globally unique identifier with the layout of the original's TGUID.
struct TGUID {
  uint32_t D1 = 0;
  uint16_t D2 = 0;
  uint16_t D3 = 0;
  uint8_t D4[8] = {};

  // Parses the braced form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" at compile time.
  template <std::size_t N>
  static consteval TGUID Literal(const char (&text)[N]) {
    static_assert(N == 39, "a GUID literal has 38 characters");
    TGUID g;
    if (!Parse(text, g)) throw std::invalid_argument("malformed GUID literal");
    return g;
  }

  // Parses the braced form; case of the hexadecimal digits is not significant.
  static constexpr bool Parse(const char* text, TGUID& out) {
    constexpr int groups[] = {8, 4, 4, 4, 12};
    if (text[0] != '{') return false;
    int pos = 1;
    uint8_t bytes[16] = {};
    int byteIndex = 0;
    for (int g = 0; g < 5; ++g) {
      for (int i = 0; i < groups[g]; i += 2) {
        const int hi = HexValue(text[pos]);
        const int lo = hi < 0 ? -1 : HexValue(text[pos + 1]);
        if (hi < 0 || lo < 0) return false;
        bytes[byteIndex++] = static_cast<uint8_t>(hi * 16 + lo);
        pos += 2;
      }
      if (g < 4 && text[pos++] != '-') return false;
    }
    if (text[pos] != '}' || text[pos + 1] != '\0') return false;
    out.D1 = (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
    out.D2 = static_cast<uint16_t>((bytes[4] << 8) | bytes[5]);
    out.D3 = static_cast<uint16_t>((bytes[6] << 8) | bytes[7]);
    for (int i = 0; i < 8; ++i) out.D4[i] = bytes[8 + i];
    return true;
  }

  friend constexpr bool operator==(const TGUID& a, const TGUID& b) {
    if (a.D1 != b.D1 || a.D2 != b.D2 || a.D3 != b.D3) return false;
    for (int i = 0; i < 8; ++i)
      if (a.D4[i] != b.D4[i]) return false;
    return true;
  }

  constexpr bool IsNull() const { return *this == TGUID{}; }

 private:
  static constexpr int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  }
};

// The braced, upper-case string form, as used for service names.
PLATFORM_API QString GUIDToString(const TGUID& guid);
// Parses the braced form; raises EConvertError on malformed text.
PLATFORM_API TGUID StringToGUID(const QString& text);
// Parses the braced form; false on malformed text.
PLATFORM_API bool TryStringToGUID(const QString& text, TGUID& guid);
// A new random identifier.
PLATFORM_API TGUID CreateGUID();

template <>
struct std::hash<TGUID> {
  std::size_t operator()(const TGUID& g) const noexcept {
    std::size_t h = g.D1;
    h = h * 31 + g.D2;
    h = h * 31 + g.D3;
    for (uint8_t b : g.D4) h = h * 31 + b;
    return h;
  }
};
