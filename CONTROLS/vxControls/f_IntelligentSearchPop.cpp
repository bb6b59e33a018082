/*
 * Narrows a list of candidates to those matching the typed text and hands the chosen one to the
 * field. A change of the edit runs FilterCandidates, which rebuilds FMatches from FCandidates,
 * then FillList, which copies the first of them into the list box; SelectCurrent reads the choice
 * back from there. While FArrowing is set, text put into the edit by code does not filter again.
 * FControl becomes null when the field goes, and the methods that need a field then return early
 * or do without it.
 */
#include "f_IntelligentSearchPop.h"

#include "KelPublic.h"
#include "f_ConverionPy.h"
#include "f_IntelligentSearch.h"

#include "Platform/UI/MessageQueue.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/WinUser.h"

QString UpperAscii(QStringView text) {
  QString result = text.toString();
  for (QChar& c : result)
    if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 'a' + 'A');
  return result;
}

Tfrm_IntelligentSearchPop::Tfrm_IntelligentSearchPop(TIntelligentSearch* control)
    : TForm(nullptr), FControl(control), FMatches(std::make_unique<TStringList>()) {
  SetBorderStyle(bsNone);
  SetColor(clWhite);
  Font()->SetName(QStringLiteral("宋体"));
  Font()->SetHeight(-14);
  SetBounds(0, 0, 120, 240);
  Edit = new TEdit(this);
  Edit->SetName(QStringLiteral("Edit"));
  Edit->SetParent(this);
  Edit->SetBorderStyle(bsNone);
  lstListView = new TListBox(this);
  lstListView->SetName(QStringLiteral("lstListView"));
  lstListView->SetParent(this);
  lstListView->SetStyle(lbOwnerDrawFixed);
  lstListView->SetItemHeight(17);
  lstListView->SetBorderStyle(bsNone);

  Edit->OnChange = [this](TObject*) {
    // During arrowing the edit shows the selected entry; filtering by it would shrink the list
    // under the selection.
    if (FArrowing) return;
    FilterCandidates();
    FillList();
  };
  Edit->OnKeyDown = [this](TObject*, uint16_t& key, TShiftState) { HandleKey(key, false); };
  lstListView->OnKeyDown = [this](TObject*, uint16_t& key, TShiftState) { HandleKey(key, true); };
  lstListView->OnMouseUp = [this](TObject*, TMouseButton button, TShiftState, int x, int y) {
    // Releasing the button below the last row chooses nothing, even when an entry is selected.
    if (button == mbLeft && lstListView->ItemAtPos({x, y}) >= 0) SelectCurrent();
  };
  lstListView->OnDblClick = [this](TObject*) { SelectCurrent(); };
}

Tfrm_IntelligentSearchPop::~Tfrm_IntelligentSearchPop() = default;

// --- candidates

void Tfrm_IntelligentSearchPop::Append(const QString& text, const QString& key, TObject* object) {
  FCandidates.append(
      {.Text = text, .Key = key, .Object = object, .UpperText = UpperAscii(text), .UpperKey = UpperAscii(key)});
}

void Tfrm_IntelligentSearchPop::AddCandidate(const QString& text, TObject* object) {
  // Blank text is refused, but accepted text is stored with its surrounding spaces.
  if (text.trimmed().isEmpty()) return;
  // Only the first 999 candidates get keys; later ones are found by their text.
  const bool keyed = CandidateCount() + 1 < kMaxKeyedCandidates;
  // With 998 candidates present, 998 + 1 is below 1000 and a key is computed; with 999 it is not,
  // and the key stays empty. Candidates added with their own key count too.
  Append(text, keyed ? GetTextInitialKeys(text) : QString(), object);
}

void Tfrm_IntelligentSearchPop::AddCandidateEx(const QString& text, const QString& key, TObject* object) {
  if (text.trimmed().isEmpty()) return;
  Append(text, key, object);
}

void Tfrm_IntelligentSearchPop::ClearCandidates() {
  // The rows in the list box stay until the next FillList.
  FCandidates.clear();
  FMatches->Clear();
}

void Tfrm_IntelligentSearchPop::FilterCandidates() {
  FMatches->BeginUpdate();
  FMatches->Clear();
  // Both sides are upper-cased, so typing "bj" finds a candidate with the key "bjs". Spaces alone
  // count as nothing typed and match every candidate.
  const QString typed = UpperAscii(Edit->GetText().trimmed());
  for (const TCandidate& c : FCandidates)
    if (typed.isEmpty() || c.UpperText.contains(typed) || (!c.UpperKey.isEmpty() && c.UpperKey.contains(typed)))
      FMatches->AddObject(c.Text, c.Object);
  FMatches->EndUpdate();
}

void Tfrm_IntelligentSearchPop::FillList() {
  // Without a field the list is just emptied. FMatches keeps the entries beyond the limit: 1500
  // matches with a limit of 1000 give 1000 rows.
  const int count = FControl ? std::min(FControl->ShowMaxCount(), FMatches->Count()) : 0;
  TStrings* items = lstListView->Items();
  items->BeginUpdate();
  items->Clear();
  for (int i = 0; i < count; ++i) items->AddObject(FMatches->Strings(i), FMatches->Objects(i));
  items->EndUpdate();
}

// --- placing and showing

void Tfrm_IntelligentSearchPop::PlaceDropDown() {
  if (!FControl) return;
  const TRect work = Screen().WorkAreaRect();
  const TPoint p = FControl->ClientToScreen({0, 0});
  // The drop-down is as wide as its field; the checks below use that width.
  int width = FControl->Width();
  int height = Height();
  int left = p.X;
  int top = p.Y;
  // This narrower width serves only to find the left edge; the form still gets the field's full
  // width. The left limit is checked last, so it wins when both edges cannot fit.
  if (work.Width() < width) width = work.Width();
  if (left + width > work.Right) left = work.Right - width;
  if (left < work.Left) left = work.Left;
  const int below = work.Bottom - p.Y - FControl->Height();
  const int above = p.Y - work.Top;
  // Opens upwards only when the form does not fit downwards and there is more room above. With a
  // work area from 0 to 1040, a 32-pixel field at 900 and a height of 240, below is 108 and above
  // is 900, so the top becomes 660.
  if (top + height > work.Bottom && below < above) top = p.Y - height;
  if (top < work.Top) {
    // What sticks out above is cut off, so the lower edge stays where it was.
    height -= work.Top - top;
    top = work.Top;
  }
  if (top + height > work.Bottom) height = work.Bottom - top;
  SetBounds(left, top, FControl->Width(), height);
}

void Tfrm_IntelligentSearchPop::LayoutChildren() {
  if (!FControl) return;
  const int bitmapWidth = FControl->BitMap()->Empty() ? 0 : FControl->BitMap()->Width();
  const int controlHeight = FControl->Height();
  // The edit leaves 8 pixels of the field's height free but keeps at least one pixel: in a
  // 32-pixel field a 20-pixel edit stays 20 high and sits at 6.
  const int editHeight = std::max(1, std::min(controlHeight - 8, Edit->Height()));
  Edit->SetBounds(8, std::max(0, (controlHeight - editHeight) / 2), ClientWidth() - 8 - bitmapWidth - 8, editHeight);
  // The list starts right under the field's area; the inset keeps it off the border drawn by
  // Paint.
  lstListView->SetBounds(1, controlHeight, ClientWidth() - 2, std::max(0, ClientHeight() - controlHeight - 2));
}

void Tfrm_IntelligentSearchPop::ShowFor() {
  if (!FControl) return;
  Edit->SetFont(FControl->Font());
  lstListView->SetFont(FControl->Font());
  // Must come before LayoutChildren, which takes the edit's height as its starting value.
  Edit->SetHeight(std::max(Edit->Height(), 20));
  LayoutChildren();
  FArrowing = true;  // the text is set once, filtering below
  Edit->SetText(FControl->GetText());
  FArrowing = false;
  // The form has to be visible before its edit can take the focus. Selecting all the text then
  // lets the first typed character replace it.
  Show();
  Edit->SetFocus();
  Edit->SelectAll();
  FilterCandidates();
  FillList();
  // Posted rather than called, so the balloon comes up only after this showing has finished.
  PostMessage(Handle(), WM_SEARCHPOP_HINT, 0, 0);
}

void Tfrm_IntelligentSearchPop::SelectCurrent() {
  const int index = lstListView->ItemIndex();
  if (index < 0 || !FControl) return;
  TIntelligentSearch* control = FControl;
  TObject* object = lstListView->Items()->Objects(index);
  // The text is set before the event, so the handler finds the new text in the field while the
  // drop-down is still open.
  control->SetText(lstListView->Items()->Strings(index));
  if (control->OnCompleteSelect) control->OnCompleteSelect(control, object);
  CloseUp();
}

void Tfrm_IntelligentSearchPop::CloseUp(bool backToField) {
  FHint.Release();
  // Hiding can lead to Deactivate, which calls this method again; once the form is hidden, such a
  // call ends here.
  if (!Visible()) return;
  Hide();
  // Closed from inside (chosen, Escape): the field's form takes the activation back, and with it
  // the field its focus (which opens nothing: the field had the focus all along).
  if (TCustomForm* form = backToField && FControl ? GetParentForm(FControl) : nullptr)
    if (form->Visible()) form->SetFocus();
}

void Tfrm_IntelligentSearchPop::ShowBalloon() {
  // The message arrives later than it was posted, so the drop-down may have closed meanwhile.
  if (ComponentState().testFlag(csDesigning) || !FHint.Active() || !Visible()) return;
  FHint.Balloon(this)->ShowAtRect(BoundsRect(), FHint.Text(), 2, 0x0200);
}

// --- keys

void Tfrm_IntelligentSearchPop::MoveSelection(int step) {
  const int count = lstListView->Count();
  const int index = lstListView->ItemIndex();
  int target = -1;
  // The selection does not wrap: with three entries, down from index 2 leaves the target at -1 and
  // nothing changes. With no selection, down takes the first entry and up does nothing.
  if (step > 0 && count > 0 && index != count - 1) target = index < 0 ? 0 : index + 1;
  if (step < 0 && index > 0) target = index - 1;
  if (target < 0) return;
  lstListView->SetItemIndex(target);
  // HandleKey has set FArrowing by now, so this change does not filter.
  Edit->SetText(lstListView->Items()->Strings(target));
}

// The keys of the edit and of the list: the arrows move through the list (the edit hands them
// to it), Escape closes, Enter chooses; any other key ends the arrowing, and in the list goes
// back to the edit.
void Tfrm_IntelligentSearchPop::HandleKey(uint16_t& key, bool inList) {
  switch (key) {
    case VK_DOWN:
    case VK_UP:
      FArrowing = true;
      if (inList)
        MoveSelection(key == VK_DOWN ? 1 : -1);
      else
        lstListView->SetFocus();
      break;
    case VK_ESCAPE:
      CloseUp();
      break;
    case VK_RETURN:
      SelectCurrent();
      break;
    default:
      FArrowing = false;
      if (!inList) return;  // the edit takes it
      Edit->SetFocus();
  }
  // A zero key counts as handled. Ordinary typing in the edit has returned above and keeps its
  // key.
  key = 0;
}

// --- paint and messages

void Tfrm_IntelligentSearchPop::Paint() {
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(Color());
  canvas->FillRect(ClientRect());
  if (!FControl) return;
  canvas->Brush()->SetStyle(bsClear);
  canvas->Pen()->SetColor(FHint.Active() ? KelStateColors->ErrorBorder : FControl->BorderColor());
  canvas->Rectangle(ClientRect());
  const TBitmap* bitmap = FControl->BitMap();
  if (!bitmap->Empty())
    canvas->Draw(ClientWidth() - bitmap->Width() - 5, (FControl->Height() - bitmap->Height()) / 2, bitmap);
  // The line between edit and list keeps the plain colour even when the outer border shows an
  // error.
  canvas->Pen()->SetColor(FControl->BorderColor());
  canvas->MoveTo(1, FControl->Height() - 1);
  canvas->LineTo(ClientWidth() - 1, FControl->Height() - 1);
}

void Tfrm_IntelligentSearchPop::Deactivate() {
  TForm::Deactivate();
  // The activation has gone elsewhere, so the field's form must not take it back.
  CloseUp(false);
}

void Tfrm_IntelligentSearchPop::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_SEARCHPOP_HINT:
      TForm::Dispatch(message);
      ShowBalloon();
      return;
    case WM_SIZE:
      TForm::Dispatch(message);
      LayoutChildren();
      return;
    default:
      TForm::Dispatch(message);
  }
}
