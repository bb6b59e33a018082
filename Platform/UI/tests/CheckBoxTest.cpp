/*
 * Drives a three-state check box and a pair of radio buttons by mouse, keyboard and button
 * messages, comparing the state after each step. The steps build on each other, so their order
 * matters.
 */
#include "Platform/UI/CheckBox.h"
#include "Platform/UI/TestDriver/UITest.h"

using CheckBoxes = UITest;

TEST_F(CheckBoxes, ClicksAndSpaceToggleAndRadioButtonsExcludeEachOther) {
  TForm* form = NewForm(300, 120);
  auto* check = new TCheckBox(form);
  check->SetParent(form);
  check->SetBounds(10, 10, 120, 20);
  check->SetAllowGrayed(true);
  TRadioButton* radios[2];
  for (int i = 0; i < 2; ++i) {
    radios[i] = new TRadioButton(form);
    radios[i]->SetParent(form);
    radios[i]->SetBounds(10, 40 + 25 * i, 120, 20);
  }
  int clicks = 0;
  check->OnClick = [&](TObject*) { ++clicks; };
  TFormDriver::Show(form);

  TFormDriver::Click(check);
  EXPECT_EQ(check->State(), cbChecked);
  // The space bar goes to the check box because the click before gave it the focus.
  TFormDriver::KeyPress(VK_SPACE);
  EXPECT_EQ(check->State(), cbGrayed);
  EXPECT_EQ(check->Perform(BM_GETCHECK), static_cast<LRESULT>(BST_INDETERMINATE));
  TFormDriver::KeyPress(VK_SPACE);
  EXPECT_EQ(check->State(), cbUnchecked);
  // One mouse click and two presses of the space bar.
  EXPECT_EQ(clicks, 3);
  check->Perform(BM_SETCHECK, BST_CHECKED);
  EXPECT_TRUE(check->Checked());

  TFormDriver::Click(radios[0]);
  EXPECT_TRUE(radios[0]->Checked());
  radios[1]->SetChecked(true);
  EXPECT_FALSE(radios[0]->Checked());
  EXPECT_EQ(radios[1]->Perform(BM_GETCHECK), static_cast<LRESULT>(BST_CHECKED));
  // Radio 0 was just unchecked through its neighbour, so a false click would show here.
  TFormDriver::MouseDown(radios[0], {5, 5});
  // x = 500 is far beyond the width of 120.
  TFormDriver::MouseUp(radios[0], {500, 5});
  EXPECT_FALSE(radios[0]->Checked()) << "a release outside is no click";
}
