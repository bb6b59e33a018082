/*
 * Drives a list box with simulated mouse, keys and wheel and checks how the selection, the top row
 * and the events follow. NewList gives both tests the same box, four rows high, so the expected
 * indices follow from a page of four. The first test is one sequence: later steps start from the
 * selection and scroll position that earlier ones left.
 */
#include "Platform/UI/ListBox.h"
#include "Platform/UI/TestDriver/UITest.h"

using ListBoxes = UITest;

namespace {

TListBox* NewList(TForm* form, int items) {
  auto* list = new TListBox(form);
  list->SetParent(form);
  // Four rows of 17 plus 2 for the frame make 70 pixels, so row n starts at y = 1 + 17n.
  list->SetBounds(10, 10, 160, 4 * 17 + 2);
  list->SetItemHeight(17);
  // The objects are plain numbers cast to pointers, from 1 so that the first differs from null;
  // they must not be dereferenced.
  for (int i = 0; i < items; ++i)
    list->Items()->AddObject(QStringLiteral("项目 %1").arg(i), reinterpret_cast<TObject*>(i + 1));
  return list;
}

}  // namespace

TEST_F(ListBoxes, ClicksSelectKeysMoveAndTheSelectionScrollsIntoView) {
  TForm* form = NewForm(300, 200);
  TListBox* list = NewList(form, 10);
  int clicks = 0, doubles = 0;
  list->OnClick = [&](TObject*) { ++clicks; };
  list->OnDblClick = [&](TObject*) { ++doubles; };
  TFormDriver::Show(form);

  EXPECT_EQ(list->VisibleItemCount(), 4);
  TFormDriver::ClickAt(list, {20, 1 + 17 + 5});
  EXPECT_EQ(list->ItemIndex(), 1);
  EXPECT_EQ(list->Items()->Objects(list->ItemIndex()), reinterpret_cast<TObject*>(2));
  EXPECT_EQ(clicks, 1);
  TFormDriver::ClickAt(list, {20, 1 + 17 + 5});
  EXPECT_EQ(clicks, 1) << "clicking the selected item again changes nothing";
  TFormDriver::DoubleClick(list, {20, 1 + 2 * 17 + 5});
  EXPECT_EQ(list->ItemIndex(), 2);
  EXPECT_EQ(doubles, 1);
  TFormDriver::SavePng(list, QStringLiteral("platform-listbox.png"));

  EXPECT_EQ(TFormDriver::Focused(), list);
  // Three steps from item 2 reach 5, and a page of four that ends there starts at 2.
  for (int i = 0; i < 3; ++i) TFormDriver::KeyPress(VK_DOWN);
  EXPECT_EQ(list->ItemIndex(), 5);
  EXPECT_EQ(list->TopIndex(), 2) << "the selection stays in view";
  TFormDriver::KeyPress(VK_END);
  EXPECT_EQ(list->ItemIndex(), 9);
  TFormDriver::KeyPress(VK_DOWN);
  EXPECT_EQ(list->ItemIndex(), 9);
  EXPECT_EQ(list->TopIndex(), 6);
  TFormDriver::KeyPress(VK_HOME);
  EXPECT_EQ(list->TopIndex(), 0);

  // A press on the track below the thumb pages down; the wheel scrolls three items a notch.
  TFormDriver::ClickAt(list, {list->Width() - 4, list->Height() - 3});
  EXPECT_EQ(list->TopIndex(), 4);
  TFormDriver::MouseWheel(list, {20, 20}, 120);
  EXPECT_EQ(list->TopIndex(), 1);

  list->Items()->Delete(9);
  list->SetItemIndex(8);
  list->Items()->Clear();
  EXPECT_EQ(list->ItemIndex(), -1);
  EXPECT_EQ(list->TopIndex(), 0);
}

TEST_F(ListBoxes, AnOwnerDrawnBoxDrawsEachVisibleItemThroughItsEvent) {
  TForm* form = NewForm(300, 200);
  TListBox* list = NewList(form, 100000);
  list->SetStyle(lbOwnerDrawFixed);
  QList<int> drawn;
  list->OnDrawItem = [&](TWinControl*, int index, const TRect& rect, TOwnerDrawState) {
    drawn.append(index);
    // Colour numbers keep red in the low byte, so 0x0000FF reads back as QColor(255, 0, 0).
    list->Canvas()->Brush()->SetColor(0x0000FF);
    list->Canvas()->FillRect(rect);
  };
  // The last full page starts at 100000 - 4 = 99996, so this request is pulled back.
  list->SetTopIndex(99998);
  TFormDriver::Show(form);
  const QImage image = TFormDriver::Grab(list);
  ASSERT_FALSE(drawn.isEmpty());
  EXPECT_EQ(list->TopIndex(), 99996) << "the last page is full";
  EXPECT_GE(*std::min_element(drawn.begin(), drawn.end()), 99996);
  EXPECT_EQ(image.pixelColor(20, 10), QColor(255, 0, 0));
}
