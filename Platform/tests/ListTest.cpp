/*
 * Checks that a list reports items entering and leaving through Notify, and that a bad index
 * raises without changing anything. TRecordingList turns the calls into a text log, so one
 * comparison covers both their kind and their order.
 */
#include "Platform/Exceptions.h"
#include "Platform/List.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Records each notification as "+a", "-a" (deleted) or "~a" (extracted).
class TRecordingList final : public TList {
 public:
  std::string log;

 protected:
  void Notify(void* item, TListNotification action) override {
    const char mark = action == TListNotification::lnAdded ? '+' : action == TListNotification::lnDeleted ? '-' : '~';
    log += mark;
    log += *static_cast<const char*>(item);
  }
};

// The list stores only addresses; Notify reads the letter through them, so each item must point to
// a live char.
char a = 'a', b = 'b', c = 'c', d = 'd';

}  // namespace

TEST(List, NotifiesEveryAdditionAndRemoval) {
  TRecordingList list;
  EXPECT_EQ(list.Add(&a), 0);
  EXPECT_EQ(list.Add(&b), 1);
  list.Add(&c);
  list.Put(1, &d);
  list.Delete(0);
  EXPECT_EQ(list.Extract(&c), &c);
  EXPECT_EQ(list.Extract(&c), nullptr);
  list.Add(&a);
  list.Exchange(0, 1);
  EXPECT_EQ(list.Get(0), &a);
  list.Clear();
  // Put reports the old item before the new one (-b+d), the second Extract finds nothing and
  // Exchange is silent. Clear runs from the end: [a, d] gives -d-a.
  EXPECT_EQ(list.log, "+a+b+c-b+d-a~c+a-d-a");
  EXPECT_EQ(list.Count(), 0);
}

TEST(List, IndexOutOfBoundsRaisesAndLeavesTheListAlone) {
  TRecordingList list;
  list.Add(&a);
  list.Add(&b);
  const auto message = [&list](auto&& operation) {
    try {
      operation();
    } catch (const EListError& e) {
      return e.Message().toStdString();
    }
    // Makes a missing exception show up as a failed text comparison.
    return std::string("no error");
  };
  EXPECT_EQ(message([&] { list.Get(2); }), "List index out of bounds (2)");
  EXPECT_EQ(message([&] { list.Put(-1, &c); }), "List index out of bounds (-1)");
  EXPECT_EQ(message([&] { list.Delete(5); }), "List index out of bounds (5)");
  EXPECT_EQ(message([&] { list.Exchange(0, 2); }), "List index out of bounds (2)");
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Get(0), &a);
  EXPECT_EQ(list.Get(1), &b);
  EXPECT_EQ(list.log, "+a+b");
}
