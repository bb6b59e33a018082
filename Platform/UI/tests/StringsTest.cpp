/*
 * Checks TStringList: lines with attached objects, change notices, lookup that ignores case,
 * sorting, and conversion to and from comma text and plain text. The first two tests work step by
 * step on one list, so the expected indices and counts depend on the calls above them. The third
 * runs a table of comma texts, then one text with mixed line breaks.
 */
#include "Platform/UI/Strings.h"

#include <gtest/gtest.h>

TEST(Strings, LinesWithObjectsFoundWithoutRegardToCase) {
  TStringList list;
  TObject first, second;
  int changes = 0;
  list.OnChange = [&](TObject*) { ++changes; };
  list.AddObject(QStringLiteral("Alpha"), &first);
  list.AddObject(QStringLiteral("居民"), &second);
  // Inserting at 1 moves the line after it, together with its object, to index 2.
  list.Insert(1, QStringLiteral("beta"));
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.IndexOf(QStringLiteral("ALPHA")), 0);
  EXPECT_EQ(list.IndexOf(QStringLiteral("gamma")), -1);
  EXPECT_EQ(list.Objects(2), &second);
  EXPECT_EQ(list.IndexOfObject(&second), 2);
  EXPECT_THROW(list.Strings(3), EListError);

  // Delete and Add inside the bracket share one notice at EndUpdate, so the count goes from 3 to
  // 4, not 5.
  list.BeginUpdate();
  list.Delete(0);
  list.Add(QStringLiteral("delta"));
  EXPECT_EQ(changes, 3) << "nothing is told during an update";
  list.EndUpdate();
  EXPECT_EQ(changes, 4) << "once at its end";

  TStringList copy;
  copy.Assign(&list);
  EXPECT_EQ(copy.ToStringList(),
            (QStringList{QStringLiteral("beta"), QStringLiteral("居民"), QStringLiteral("delta")}));
}

TEST(Strings, SortedListsIgnoreCase) {
  TStringList list;
  list.SetCommaText(QStringLiteral("pear,Apple,banana"));
  list.SetSorted(true);
  EXPECT_EQ(list.CommaText(), QStringLiteral("Apple,banana,pear"));
  EXPECT_EQ(list.Add(QStringLiteral("BANANA")), 2) << "after its equal";
  int index = -1;
  EXPECT_TRUE(list.Find(QStringLiteral("PEAR"), index));
  EXPECT_EQ(index, 3);
  // A failed search still sets index to where the line belongs: cherry goes after Apple, banana
  // and BANANA and before pear, so 3.
  EXPECT_FALSE(list.Find(QStringLiteral("cherry"), index));
  EXPECT_EQ(index, 3);
  EXPECT_THROW(list.Insert(0, QStringLiteral("x")), EListError);
}

TEST(Strings, TextAndCommaText) {
  struct Case {
    const char* comma;    // what CommaText reads
    QStringList lines;    // the lines it gives
    const char* written;  // what CommaText writes back
  };
  // clang-format off
  const Case cases[] = {
    {"a,b,c", {"a", "b", "c"}, "a,b,c"},
    {"a b", {"a", "b"}, "a,b"},                                  // a blank separates too
    {"\"a b\",\"say \"\"hi\"\"\"", {"a b", "say \"hi\""}, "\"a b\",\"say \"\"hi\"\"\""},
    {"a,,b", {"a", "", "b"}, "a,,b"},
    {"a,", {"a", ""}, "a,"},
    {"", {}, ""},
    {"\"x,y\"", {"x,y"}, "\"x,y\""},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.comma);
    TStringList list;
    list.SetCommaText(QString::fromUtf8(c.comma));
    EXPECT_EQ(list.ToStringList(), c.lines);
    EXPECT_EQ(list.CommaText(), QString::fromUtf8(c.written));
  }

  TStringList list;
  // A \r\n pair counts as one break and a lone \n or \r as one each, which gives four lines; Text
  // ends them all with \r\n, the last included.
  list.SetText(QStringLiteral("one\r\ntwo\nthree\rfour"));
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(list.Text(), QStringLiteral("one\r\ntwo\r\nthree\r\nfour\r\n"));
}
