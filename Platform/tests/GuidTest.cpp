/*
 * Checks that identifiers convert to braced upper-case text and back, that malformed text is
 * refused, and that new identifiers differ.
 */
#include "Platform/Exceptions.h"
#include "Platform/Guid.h"

#include <gtest/gtest.h>

TEST(Guid, StringFormIsBracedUpperCaseAndRoundTrips) {
  constexpr TGUID g = TGUID::Literal("{925e9b5f-73a0-40c5-ba2a-36dfc8282801}");
  EXPECT_EQ(GUIDToString(g), QStringLiteral("{925E9B5F-73A0-40C5-BA2A-36DFC8282801}"));
  EXPECT_EQ(StringToGUID(GUIDToString(g)), g);
  EXPECT_EQ(g.D1, 0x925E9B5Fu);
  // D4 holds the last eight bytes in the order of the text: BA opens the fourth group and 01 ends
  // the fifth.
  EXPECT_EQ(g.D4[0], 0xBA);
  EXPECT_EQ(g.D4[7], 0x01);
}

TEST(Guid, MalformedTextIsRefused) {
  // Each text breaks one rule: empty, no braces, a digit short, a digit over, a wrong separator, a
  // non-hexadecimal digit.
  const char* bad[] = {"",
                       "925E9B5F-73A0-40C5-BA2A-36DFC8282801",
                       "{925E9B5F-73A0-40C5-BA2A-36DFC828280}",
                       "{925E9B5F-73A0-40C5-BA2A-36DFC82828011}",
                       "{925E9B5F+73A0-40C5-BA2A-36DFC8282801}",
                       "{925E9B5G-73A0-40C5-BA2A-36DFC8282801}"};
  for (const char* text : bad) {
    TGUID g;
    EXPECT_FALSE(TryStringToGUID(QString::fromLatin1(text), g)) << text;
    EXPECT_THROW(StringToGUID(QString::fromLatin1(text)), EConvertError) << text;
  }
}

TEST(Guid, CreatedIdentifiersDiffer) {
  const TGUID a = CreateGUID();
  const TGUID b = CreateGUID();
  EXPECT_FALSE(a.IsNull());
  EXPECT_FALSE(a == b);
}
