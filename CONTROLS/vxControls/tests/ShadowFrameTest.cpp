// The dialog's shadow, read from the picture its layered window shows: its
// size and premultiplied pixels, the fall of its margin, the dialog's look
// inside it, its place behind the dialog, following moves without
// rendering again, hiding with the dialog's state, and detaching.

#include "CONTROLS/vxControls/f_ShadowFrame.h"

#include "Platform/DebugOutput.h"
#include "Platform/UI/MessageQueue.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/TestDriver/UITest.h"
#include "Platform/UI/WinUser.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// Counts the renders and the starts of the snapshot timer.
class TCountingShadow : public TFormShadow {
 public:
  using TFormShadow::TFormShadow;
  int Renders = 0;
  int Snapshots = 0;

 protected:
  // Counts and then hands on to the base class, so the shadow under test behaves as it would
  // without counting.
  void RenderRect(int width, int height) override {
    ++Renders;
    TFormShadow::RenderRect(width, height);
  }
  void StartSnapshotTimer() override {
    ++Snapshots;
    TFormShadow::StartSnapshotTimer();
  }
};

constexpr TColor kDialogColor = 0x00C08040;  // blue 0xC0, green 0x80, red 0x40

// Holds a borderless dialog at a known place and the shadow attached to it. The shadow has no
// owner, so the fixture deletes it.
class Shadow : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    dialog = NewForm(200, 120);
    dialog->SetBorderStyle(bsNone);
    dialog->SetColor(kDialogColor);
    dialog->SetBounds(100, 80, 200, 120);
  }
  void TearDown() override {
    // Runs before the base class tears down its part. A test that deleted the shadow itself has
    // set the pointer to null, which delete accepts.
    delete shadow;
    UITest::TearDown();
  }
  // Sets the blur and the form first, shows the dialog, and only then activates the shadow. The
  // image comes later, so callers wait for it. The new shadow replaces the pointer in the fixture;
  // an earlier one must be deleted before a second call.
  TCountingShadow* Attach(int blurPasses = 2) {
    shadow = new TCountingShadow(nullptr);
    shadow->SetBlurPasses(blurPasses);
    shadow->SetForm(dialog);
    TFormDriver::Show(dialog);
    shadow->SetActive(true);
    return shadow;
  }
  QImage Image() const { return LayeredWindowImage(shadow->Handle()); }
  bool WaitForImage(int width, int height) {
    // The margin is 16 pixels on each side, so a dialog of 200 by 120 needs an image of 232 by
    // 152.
    return TFormDriver::WaitFor([&] { return Image().size() == QSize(width + 32, height + 32); });
  }
  // The interior holds the dialog's look once the snapshot ran.
  bool WaitForInterior() {
    // The centre turns opaque only when the dialog's look has been copied in. The image may still
    // be missing on early rounds, hence the null check before reading a pixel.
    return TFormDriver::WaitFor([&] {
      const QImage image = Image();
      return !image.isNull() && qAlpha(image.pixel(image.width() / 2, image.height() / 2)) == 255;
    });
  }
  TRect ShadowRect() const {
    TRect r;
    GetWindowRect(shadow->Handle(), r);
    return r;
  }
  TForm* dialog = nullptr;
  TCountingShadow* shadow = nullptr;
};

// In premultiplied form a channel is already scaled by alpha and can't exceed it: at alpha 85, red
// is at most 85.
bool AllPremultiplied(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      if (qRed(p) > qAlpha(p) || qGreen(p) > qAlpha(p) || qBlue(p) > qAlpha(p)) return false;
    }
  return true;
}

}  // namespace

TEST_F(Shadow, MarginFallsToNothingAndTheInteriorShowsTheDialog) {
  Attach();
  ASSERT_TRUE(WaitForImage(200, 120));
  ASSERT_TRUE(WaitForInterior());
  const QImage image = Image();
  EXPECT_TRUE(AllPremultiplied(image));
  const int midY = image.height() / 2, midX = image.width() / 2;
  // Outwards from each edge of the dialog the alpha never grows, and it is 0 at the border.
  for (int x = 15; x > 0; --x) EXPECT_LE(qAlpha(image.pixel(x - 1, midY)), qAlpha(image.pixel(x, midY))) << x;
  // Rows 0 to 15 are the margin and row 16 is the dialog's first, so the loop starts next to the
  // dialog and walks outwards.
  for (int y = 15; y > 0; --y) EXPECT_LE(qAlpha(image.pixel(midX, y - 1)), qAlpha(image.pixel(midX, y))) << y;
  EXPECT_GT(qAlpha(image.pixel(15, midY)), 0) << "the shadow starts at the dialog's edge";
  EXPECT_EQ(qAlpha(image.pixel(0, midY)), 0);
  EXPECT_EQ(qAlpha(image.pixel(image.width() - 1, midY)), 0);
  EXPECT_EQ(qAlpha(image.pixel(midX, image.height() - 1)), 0);
  EXPECT_EQ(FromQColor(QColor(image.pixel(midX, midY))), kDialogColor) << "the dialog's look fills the interior";
  EXPECT_EQ(ShadowRect(), Bounds(84, 64, 232, 152)) << "16 pixels beyond every edge";
  EXPECT_EQ(GetWindow(dialog->Handle(), GW_HWNDNEXT), shadow->Handle()) << "directly behind the dialog";
}

TEST_F(Shadow, WithoutBlurTheMarginIsAHardBandAndNarrowDialogsGetCorners) {
  struct TCase {
    const char* rule;
    int width, height, blur;
  } cases[] = {
      {"a dialog without blur", 200, 120, 0},
      {"a dialog narrower than 32 pixels", 20, 20, 2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.rule);
    // The size is set before the shadow is attached, so the first image already has the size of
    // this case; 20 by 20 gives 52 by 52.
    dialog->SetBounds(100, 80, c.width, c.height);
    Attach(c.blur);
    ASSERT_TRUE(WaitForImage(c.width, c.height));
    const QImage image = Image();
    EXPECT_TRUE(AllPremultiplied(image));
    if (c.blur == 0) {
      // Looks at the 16 columns of the left margin. Without blur each pixel is either clear or
      // opaque, with nothing between.
      bool hard = true;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < 16; ++x)
          hard = hard && (qAlpha(image.pixel(x, y)) == 0 || qAlpha(image.pixel(x, y)) == 255);
      EXPECT_TRUE(hard) << "no soft fall";
    }
    // Clearing the member keeps TearDown from deleting the shadow again, and hiding the dialog
    // lets the next Attach show it afresh.
    delete std::exchange(shadow, nullptr);
    dialog->Hide();
  }
}

TEST_F(Shadow, FollowsAMoveWithoutRenderingAgainAndRendersAResize) {
  Attach();
  ASSERT_TRUE(WaitForImage(200, 120));
  ASSERT_TRUE(WaitForInterior());
  // Taken after the interior has arrived, so the work of the first display is not counted as
  // caused by the move.
  const int renders = shadow->Renders, snapshots = shadow->Snapshots;
  // Moves the window past the class library; the flags keep size, stacking order and activation as
  // they are. The shadow must be at 150 - 16 = 134 and 120 - 16 = 104 at once, without messages
  // being processed in between.
  SetWindowPos(dialog->Handle(), 0, 150, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(ShadowRect(), Bounds(134, 104, 232, 152));
  dialog->SetLeft(170);
  EXPECT_EQ(ShadowRect().Left, 154) << "a move by the class library is followed too";
  EXPECT_EQ(shadow->Renders, renders) << "a move cuts no new image";
  EXPECT_EQ(shadow->Snapshots, snapshots) << "and copies no look again";
  EXPECT_EQ(GetWindow(dialog->Handle(), GW_HWNDNEXT), shadow->Handle());

  dialog->SetBounds(170, 120, 260, 150);
  EXPECT_TRUE(WaitForImage(260, 150)) << "a resize renders again";
  EXPECT_GT(shadow->Snapshots, snapshots);
  EXPECT_TRUE(WaitForInterior());
}

TEST_F(Shadow, HidesWhileTheDialogIsMinimisedOrMaximised) {
  Attach();
  ASSERT_TRUE(WaitForImage(200, 120));
  ASSERT_TRUE(TFormDriver::WaitFor([&] { return IsWindowVisible(shadow->Handle()); }));
  for (const TWindowState state : {wsMinimized, wsMaximized}) {
    SCOPED_TRACE(static_cast<int>(state));
    dialog->SetWindowState(state);
    EXPECT_TRUE(TFormDriver::WaitFor([&] { return !IsWindowVisible(shadow->Handle()); }));
    // Restored in each round, so the next state starts from a visible shadow.
    dialog->SetWindowState(wsNormal);
    EXPECT_TRUE(TFormDriver::WaitFor([&] { return IsWindowVisible(shadow->Handle()); })) << "restoring shows it";
  }
}

TEST_F(Shadow, ADialogInsideAnotherControlGetsNone) {
  TForm* host = NewForm(400, 300);
  auto* panel = new TPanel(host);
  panel->SetParent(host);
  panel->SetAlign(alClient);
  // The dialog is now a child inside the panel instead of a window of its own; everything else is
  // attached as in the other tests.
  dialog->SetParent(panel);
  TFormDriver::Show(host);
  Attach();
  // Nothing signals that no image will come, so the test lets messages run for a fixed time.
  TFormDriver::WaitFor([] { return false; }, 300);
  EXPECT_TRUE(Image().isNull()) << "nothing is rendered";
}

TEST_F(Shadow, FreeingTheDialogFirstDetachesTheShadow) {
  // A dialog of the test's own, freed before its shadow.
  dialog = CreateForm<TForm>(nullptr);
  dialog->SetBorderStyle(bsNone);
  dialog->SetBounds(100, 80, 200, 120);
  Attach();
  ASSERT_TRUE(WaitForImage(200, 120));
  FreeObject(dialog);
  dialog = nullptr;
  // The shadow outlives its dialog here, so it must have dropped its pointer and stopped following
  // by itself.
  EXPECT_EQ(shadow->Form(), nullptr);
  EXPECT_FALSE(IsWindowVisible(shadow->Handle()));
  EXPECT_FALSE(shadow->Following());
  delete std::exchange(shadow, nullptr);  // and then goes safely
}

TEST_F(Shadow, TheDialogGetsEverySizeMessageOnceEvenWhenItsHandlerFails) {
  int sizes = 0;
  // Kept to pass messages on to the dialog and to put the procedure back at the end.
  const TWndMethod own = dialog->WindowProc;
  dialog->WindowProc = [&](TMessage& m) {
    // Only the first size message after a reset of the counter throws, and it does so before the
    // dialog's own procedure sees it.
    if (m.Msg == WM_SIZE && ++sizes == 1) throw Exception(QStringLiteral("size handler failed"));
    own(m);
  };
  QStringList debug;
  SetDebugOutputListener([&](const QString& line) { debug.append(line); });
  Attach();
  ASSERT_TRUE(WaitForImage(200, 120));
  // Showing the dialog may have sent size messages already. Starting from zero makes the message
  // below the first, and so the failing one.
  sizes = 0;
  SendMessage(dialog->Handle(), WM_SIZE, SIZE_RESTORED, MakeLParam(200, 120));
  EXPECT_EQ(sizes, 1) << "a failing handler is not called twice";
  EXPECT_TRUE(debug.contains(QStringLiteral("size handler failed")));
  dialog->Hide();
  SendMessage(dialog->Handle(), WM_SIZE, SIZE_RESTORED, MakeLParam(200, 120));
  EXPECT_EQ(sizes, 2) << "a hidden dialog gets its size message too";
  // The listener refers to the local list and must be gone before the list is.
  SetDebugOutputListener({});
  // The shadow lets go of the dialog before the old procedure returns. The replacement refers to
  // locals of this test and may not stay in place after it.
  shadow->SetForm(nullptr);
  dialog->WindowProc = own;
}

TEST_F(Shadow, ClicksOnTheShadowReachTheWindowUnderIt) {
  // Lies under the whole shadow, so a point in the margin has a window of this program below it.
  TForm* desk = NewForm(600, 500);
  desk->SetBounds(0, 0, 600, 500);
  TFormDriver::Show(desk);
  Attach();
  ASSERT_TRUE(WaitForImage(200, 120));
  ASSERT_TRUE(TFormDriver::WaitFor([&] { return IsWindowVisible(shadow->Handle()); }));
  // The shadow spans 84 to 316 across and the dialog 100 to 300, so x = 90 lies in the margin and
  // x = 150 on the dialog.
  EXPECT_EQ(WindowFromPoint({90, 140}), desk->Handle()) << "the shadow's margin lets the click through";
  EXPECT_EQ(WindowFromPoint({150, 140}), dialog->Handle());
}
