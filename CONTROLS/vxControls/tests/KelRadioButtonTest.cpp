/*
 * Tests how radio buttons get checked by mouse and keyboard, and which glyph frame they show when
 * their parent is disabled. Three buttons on one form act as a group, so the tests look at the
 * neighbours as well as at the button used.
 */
#include "CONTROLS/vxControls/KelRadioButton.h"
#include "KelCheckTestSupport.h"

namespace {

class KelRadioButtonTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    form = NewForm(300, 160);
    // Tops are 10, 40 and 70. Sharing one parent makes the buttons exclude each other.
    for (int i = 0; i < 3; ++i) {
      radios[i] = new TKelRadioButton(form);
      radios[i]->SetParent(form);
      radios[i]->SetBounds(10, 10 + 30 * i, 150, 24);
    }
  }
  TForm* form = nullptr;
  TKelRadioButton* radios[3] = {};
};

}  // namespace

TEST_F(KelRadioButtonTest, AReleaseOutsideStillChecksIt) {
  TFormDriver::Show(form);
  // Another button starts out checked, so the test also sees the group hand over its selection.
  radios[1]->SetChecked(true);
  TFormDriver::MouseDown(radios[0], {9, 12});
  // The button is 150 x 24, so {400, 90} is well outside it in both directions.
  TFormDriver::MouseUp(radios[0], {400, 90});
  EXPECT_TRUE(radios[0]->Checked());
  EXPECT_FALSE(radios[1]->Checked());
}

TEST_F(KelRadioButtonTest, SpaceChecksIt) {
  TFormDriver::Show(form);
  radios[2]->SetFocus();
  TFormDriver::KeyPress(VK_SPACE);
  EXPECT_TRUE(radios[2]->Checked());
  TFormDriver::KeyPress(VK_SPACE);
  EXPECT_TRUE(radios[2]->Checked()) << "a radio button is never unchecked by Space";
}

TEST_F(KelRadioButtonTest, EnterMovesOnOnlyWithTabOnEnter) {
  TFormDriver::Show(form);
  radios[0]->SetChecked(true);
  radios[0]->SetTabOnEnter(false);
  radios[0]->SetFocus();
  TFormDriver::KeyPress(VK_RETURN);
  // The condition is never true, so this just handles messages until the time limit. A focus
  // change that should not happen gets its chance to show before the check.
  TFormDriver::WaitFor([] { return false; }, 50);
  EXPECT_EQ(TFormDriver::Focused(), radios[0]);
  radios[0]->SetTabOnEnter(true);
  TFormDriver::KeyPress(VK_RETURN);
  EXPECT_TRUE(TFormDriver::WaitFor([&] { return TFormDriver::Focused() == radios[1]; }));
  EXPECT_TRUE(radios[0]->Checked()) << "the selection stays";
  // Moving the focus by Enter does not check the button that receives it.
  EXPECT_FALSE(radios[1]->Checked());
}

TEST_F(KelRadioButtonTest, ADisabledParentShowsTheDisabledFrame) {
  TPicture strip;
  SetSolidStrip(&strip);
  radios[0]->SetGlyph(&strip);
  TFormDriver::Show(form);
  EXPECT_EQ(ShownFrame(radios[0]), 0);
  // Only the form is disabled, not the button, yet the shown frame goes from 0 to 4: the button
  // has to take its parent's state into account when drawing.
  form->SetEnabled(false);
  EXPECT_EQ(ShownFrame(radios[0]), 4);
}
