// The describing objects of a grid: column defaults and look-ups, and the
// footer's texts by summary kind and value type.

#include "CONTROLS/Grid/VSTColumns.h"

#include <gtest/gtest.h>

TEST(VSTColumns, NewColumnsHaveTheDefaultsAndLookUpsAreExact) {
  TVSTColumns columns;
  TVSTColumn* c = columns.Add();
  EXPECT_TRUE(c->Visible());
  EXPECT_EQ(c->Width(), 120);
  EXPECT_EQ(c->Alignment(), 0);
  EXPECT_EQ(c->SortType(), stNumeric);
  EXPECT_EQ(c->ValueKind(), vkText);
  EXPECT_EQ(c->FooterColumn()->SummaryKind(), skNone);
  // Each column comes with its footer column: the two point at each other, and the footer list
  // holds it at the same index.
  EXPECT_EQ(c->FooterColumn()->Column(), c);
  EXPECT_EQ(columns.FooterColumns()->Items(0), c->FooterColumn());
  c->SetCaption(QStringLiteral("Name"));
  // An index equal to the count is one past the end and gives null instead of raising an error.
  EXPECT_EQ(columns.GetColumn(columns.Count()), nullptr);
  EXPECT_EQ(columns.IndexOfCaption(QStringLiteral("Name")), 0);
  EXPECT_EQ(columns.IndexOfCaption(QStringLiteral("name")), -1);
  EXPECT_EQ(columns.IndexOfCaption(QStringLiteral("Other")), -1);
  // Clearing the columns empties the footer list with them, so the two lists keep the same length.
  columns.Clear();
  EXPECT_EQ(columns.FooterColumns()->Count(), 0);
}

// One footer column serves all the cases, so the loop sets both the kind and the format each time;
// otherwise a format from one case would carry over into the next.
TEST(VSTFooterColumn, FormatsByKindAndValueType) {
  TVSTColumns columns;
  TVSTFooterColumn* f = columns.Add()->FooterColumn();
  struct Case {
    const char* rule;
    uint8_t kind;
    const char* format;
    Variant value;
    const char16_t* expected;
  };
  // The value's type decides the look when no format is given: a sum of 1234.5 reads 1234.50 as a
  // double but ¥1,234.50 as Currency. A maximum and an average bring their own MAX= and AVG=
  // prefixes, and #,##0.0 rounds 1234.56 to 1,234.6.
  const Case cases[] = {
      {"a double sum", skSum, "", Variant(1234.5), u"1234.50"},
      {"a negative sum", skSum, "", Variant(-1234.5), u"-1234.50"},
      {"a money sum in the currency format", skSum, "", Variant(Currency::Parse(u"1234.5")), u"¥1,234.50"},
      {"a negative money sum", skSum, "", Variant(Currency::Parse(u"-1234.5")), u"-¥1,234.50"},
      {"a count", skCount, "", Variant(int32_t{12}), u"12"},
      {"a minimum date behind its prefix", skMin, "MIN=", Variant(EncodeDate(2019, 3, 1)), u"MIN=2019/3/1"},
      {"a maximum", skMax, "", Variant(5.0), u"MAX=5.00"},
      {"an average of money", skAverage, "", Variant(Currency::Parse(u"2.5")), u"AVG=¥2.50"},
      {"kind 0 writes the plain text", skNone, "", Variant(u"--"), u"--"},
      {"null is empty", skSum, "", Variant::Null(), u""},
      {"a display format wins", skSum, "#,##0.0", Variant(1234.56), u"1,234.6"},
  };
  for (const Case& c : cases) {
    // Puts the rule's text into a failure message, since the cases share the same assertion line.
    SCOPED_TRACE(c.rule);
    f->SetSummaryKind(c.kind);
    f->SetDisplayFormat(QString::fromLatin1(c.format));
    EXPECT_EQ(f->FormatValue(c.value), QString::fromUtf16(c.expected));
  }
}
