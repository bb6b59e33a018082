#include "Platform/UI/Colors.h"

#include <gtest/gtest.h>

TEST(Colors, StringToColorReadsNamesHexAndNumbers) {
  struct Case {
    const char* text;
    bool ok;
    TColor color;  // for a failure: the colour left as it was
  };
  constexpr TColor kBefore = 0x123456;
  const Case cases[] = {
      {"clRed", true, clRed},
      {"CLBLUE", true, clBlue},        // any letter case
      {"clBtnFace", true, clBtnFace},  // system colours too
      {"clwindowtext", true, clWindowText},
      {"clNoSuch", false, kBefore},
      {"#FF0000", true, clRed},  // RRGGBB
      {"#0080ff", true, RGB(0, 0x80, 0xFF)},
      {"#GG0000", false, kBefore},
      {"#FFF", false, kBefore},
      {"$00FF0000", true, clBlue},  // 00BBGGRR, the value itself
      {"$0000ZZ00", false, kBefore},
      {"255", true, clRed},    // a decimal value
      {"abc", true, clBlack},  // no number at all: 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TColor color = kBefore;
    EXPECT_EQ(StringToColor(QString::fromLatin1(c.text), color), c.ok);
    EXPECT_EQ(color, c.color);
  }
}
