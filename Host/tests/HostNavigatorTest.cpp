// The navigator in the main window of its default size, whose rows reach
// below the window: the wheel, the scroll bar and the keys bring the last
// entry of "常用工具" into view, where a click runs it; a window tall enough
// for every row shows no bar.

#include "Host/Frame/MainFrame.h"

#include "Platform/UI/KeyCodes.h"
#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/UIApplication.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The last entry of the last group.
const QString kLast = QStringLiteral("Kel-ERVNU-MESSAGE");

class HostNavigator : public ::testing::Test {
 protected:
  void SetUp() override {
    TFormDriver::EnsureApplication();
    frame = CreateForm<Tfrm_MainFrame>(nullptr);
    frame->AddHostView(kLast, [this](Tfrm_MainFrame* owner) -> TCustomForm* {
      opened = CreateForm<TForm>(owner);
      return opened;
    });
    TFormDriver::Show(frame);
    nav = frame->Navigator();
  }
  void TearDown() override {
    UIApplication().DestroyComponents();
    FreeObject(frame);
    TFormDriver::ProcessMessages();
  }

  // A client y on the entry's row when the whole row is in view, else -1.
  int RowInView(const QString& code) const {
    for (int y = 0; y + THostNavigator::RowHeight <= nav->ClientHeight(); ++y)
      if (nav->CodeAt(10, y) == code && (y == 0 || nav->CodeAt(10, y - 1) != code) &&
          nav->CodeAt(10, y + THostNavigator::RowHeight - 1) == code)
        return y;
    return -1;
  }
  // Where the last row ends in client pixels when it is in view, else -1.
  int LastRowBottom() const {
    const int y = RowInView(kLast);
    return y < 0 ? -1 : y + THostNavigator::RowHeight;
  }

  Tfrm_MainFrame* frame = nullptr;
  THostNavigator* nav = nullptr;
  TForm* opened = nullptr;
};

}  // namespace

TEST_F(HostNavigator, TheDefaultWindowHidesTheLastGroupBelowItsEdgeBehindABar) {
  EXPECT_EQ(frame->Height(), 740);
  EXPECT_TRUE(nav->ScrollBar()->Visible());
  EXPECT_EQ(nav->TopOffset(), 0);
  EXPECT_EQ(RowInView(kLast), -1);
  const TRect thumb = nav->ScrollBar()->ThumbRect();
  EXPECT_EQ(thumb.Top, 0);
  EXPECT_LT(thumb.Bottom, nav->ScrollBar()->Height()) << "the thumb shows that more lies below";
  EXPECT_EQ(nav->ScrollBar()->Left() + nav->ScrollBar()->Width(), nav->Width());
}

TEST_F(HostNavigator, TheLastEntryIsReachedAndRunsByEveryWayOfScrolling) {
  TFennickScrollBar* bar = nav->ScrollBar();
  const struct {
    const char* way;
    std::function<void()> scroll;
  } ways[] = {
      {"the wheel, a notch at a time",
       [&] {
         for (int notch = 0; notch < 10 && RowInView(kLast) < 0; ++notch) TFormDriver::MouseWheel(nav, {60, 200}, -120);
       }},
      {"the wheel over the bar itself",
       [&] {
         TFormDriver::MouseWheel(bar, {5, 100}, -360);
       }},
      {"the thumb dragged to the bar's end",
       [&] {
         const TRect thumb = bar->ThumbRect();
         TFormDriver::MouseDown(bar, {5, thumb.Top + 5});
         TFormDriver::MouseMove(bar, {5, bar->Height() - 1});
         TFormDriver::MouseUp(bar, {5, bar->Height() - 1});
       }},
      {"a click on the track below the thumb",
       [&] {
         TFormDriver::ClickAt(bar, {5, bar->Height() - 3});
       }},
      {"the down key from the first entry",
       [&] {
         nav->SetFocus();
         nav->SetSelectedCode(THostMenu::SubAppCode() + QStringLiteral("100-01-00-00-00"));
         for (int row = 0; row < 25 && nav->SelectedCode() != kLast; ++row) TFormDriver::KeyDown(VK_DOWN);
       }},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(w.way);
    bar->SetPosition(0);
    nav->SetSelectedCode(QString());
    if (opened) opened->Hide();
    w.scroll();
    const int y = RowInView(kLast);
    ASSERT_GE(y, 0) << "offset " << nav->TopOffset();
    EXPECT_EQ(LastRowBottom(), nav->ClientHeight()) << "the rows end at the bottom edge, not above it";
    TFormDriver::ClickAt(nav, {60, y + THostNavigator::RowHeight / 2});
    EXPECT_EQ(nav->SelectedCode(), kLast);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(opened->Visible());
  }
  TFormDriver::SavePng(frame, QStringLiteral("host-navigator-scrolled.png"));
}

TEST_F(HostNavigator, ScrollingStopsAtBothEnds) {
  TFormDriver::MouseWheel(nav, {60, 200}, 360);
  EXPECT_EQ(nav->TopOffset(), 0);
  for (int notch = 0; notch < 20; ++notch) TFormDriver::MouseWheel(nav, {60, 200}, -120);
  EXPECT_EQ(LastRowBottom(), nav->ClientHeight());
  // An entry chosen elsewhere (a view running another function) is brought back into view.
  const QString first = THostMenu::SubAppCode() + QStringLiteral("100-01-00-00-00");
  nav->SetSelectedCode(first);
  EXPECT_EQ(nav->TopOffset(), 0);
  EXPECT_EQ(RowInView(first), 0);
}

TEST_F(HostNavigator, AWindowTallEnoughForEveryRowShowsNoBarAndNoGapBelow) {
  for (int notch = 0; notch < 20; ++notch) TFormDriver::MouseWheel(nav, {60, 200}, -120);
  ASSERT_GT(nav->TopOffset(), 0);
  frame->SetBounds(0, 0, 1180, 1000);
  TFormDriver::ProcessMessages();
  EXPECT_FALSE(nav->ScrollBar()->Visible());
  EXPECT_EQ(nav->TopOffset(), 0);
  EXPECT_GE(RowInView(kLast), 0);
  TFormDriver::MouseWheel(nav, {60, 200}, -120);
  EXPECT_EQ(nav->TopOffset(), 0);
  // The rows take the whole width again: a point at the right edge is on an entry.
  EXPECT_EQ(nav->CodeAt(nav->Width() - 2, RowInView(kLast) + 4), kLast);
}
