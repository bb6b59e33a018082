#include "f_FrmPopMenuControl.h"

#include "Platform/UI/WinUser.h"

namespace {

constexpr TColor kRowHot = 0xF9F6F4;
constexpr TColor kEnabledText = 0x333333;
constexpr TColor kDisabledText = 0x999999;
constexpr TColor kOuterFrame = 0xEBEBEB;
constexpr TColor kInnerFrame = 0xD8D3D4;

}  // namespace

TFrmPopMenuControl::TFrmPopMenuControl(TPopControl* button) : TCustomForm(nullptr), FButton(button) {
  SetBorderStyle(bsNone);
  SetColor(clWhite);
  SetBounds(0, 0, 176, 145);
}

TFrmPopMenuControl::~TFrmPopMenuControl() = default;

// --- entries

void TFrmPopMenuControl::AddEntry(std::unique_ptr<TPopRec> entry) { FEntries.push_back(std::move(entry)); }

void TFrmPopMenuControl::ClearEntries() {
  FEntries.clear();
  FShown.clear();
  FreeRows();
}

void TFrmPopMenuControl::FreeRows() {
  for (TPanel* row : FRows) {
    if (FSelecting) {
      // The clicked row (or its label) is the event's sender, and the click
      // is still being handled: it goes at the next opening.
      row->SetVisible(false);
      FRetired.append(row);
    } else {
      FreeObject(row);
    }
  }
  FRows.clear();
}

// --- rows

void TFrmPopMenuControl::BuildRows() {
  // Rows cleared during a click are freed here, long after the click has unwound.
  for (TPanel* row : FRetired) FreeObject(row);
  FRetired.clear();
  FreeRows();
  FShown.clear();
  for (const auto& entry : FEntries)
    if (entry->Visible) FShown.append(*entry);
  const int n = std::min(static_cast<int>(FShown.size()), FButton->ShowMaxCount());
  if (n <= 0) return;
  const int itemHeight = FButton->ItemHeight();
  TCanvas measure;
  measure.SetFont(FButton->Font());
  int widest = 0;
  for (int i = 0; i < n; ++i) widest = std::max(widest, measure.TextWidth(FShown[i].Caption));
  const int width = std::max(widest + 36, FButton->Width());
  SetBounds(Left(), Top(), width, itemHeight * n + 20);
  for (int i = 0; i < n; ++i) {
    auto* row = new TPanel(this);
    row->SetParent(this);
    row->SetBevelOuter(bvNone);
    row->SetCaption(QString());
    row->SetParentColor(false);
    row->SetColor(clWhite);
    row->SetBounds(2, i * itemHeight + 10, width - 4, itemHeight);
    row->OnMouseMove = [this, row](TObject*, TShiftState, int, int) { Highlight(row); };
    row->OnClick = [this](TObject* sender) { Select(sender); };
    auto* label = new TLabel(this);
    label->SetParent(row);
    label->Font()->Assign(FButton->Font());
    label->Font()->SetColor(FShown[i].Enabled ? kEnabledText : kDisabledText);
    label->SetCaption(FShown[i].Caption);
    label->SetLeft(16);
    label->SetTop((itemHeight - label->Height()) / 2);
    label->OnClick = [this](TObject* sender) { Select(sender); };
    FRows.append(row);
  }
}

void TFrmPopMenuControl::Highlight(TPanel* row) {
  for (TPanel* r : FRows) r->SetColor(r == row ? kRowHot : clWhite);
}

void TFrmPopMenuControl::Select(TObject* sender) {
  auto* control = dynamic_cast<TControl*>(sender);
  const int index = control ? FRows.indexOf(dynamic_cast<TPanel*>(control)) : -1;
  const int row = index >= 0 ? index : control ? FRows.indexOf(dynamic_cast<TPanel*>(control->Parent())) : -1;
  // The event gets its own copy of the entry, and the drop-down is hidden
  // before it runs, so that the handler may clear and refill the entries.
  const bool fires = row >= 0 && FShown[row].Enabled && FButton->OnPopSelect;
  const TPopRec entry = row >= 0 ? FShown[row] : TPopRec{};
  Hide();
  if (!fires) return;
  FSelecting = true;
  struct TAfterEvent {
    bool& Selecting;
    ~TAfterEvent() { Selecting = false; }
  } after{FSelecting};
  FButton->OnPopSelect(sender, &entry);
}

// --- showing, painting and closing

void TFrmPopMenuControl::DoShow() {
  FVisible = true;
  // Built at every showing: a hidden pop-up that shows again is not always
  // activated again by the window system.
  BuildRows();
  TCustomForm::DoShow();
}

void TFrmPopMenuControl::DoHide() {
  FVisible = false;
  TCustomForm::DoHide();
}

void TFrmPopMenuControl::Deactivate() {
  TCustomForm::Deactivate();
  if (!FVisible) return;
  // A click on the button toggles the drop-down itself.
  TRect button;
  if (FButton->HandleAllocated() && GetWindowRect(FButton->Handle(), button) && button.Contains(GetCursorPos())) return;
  Hide();
}

void TFrmPopMenuControl::Click() {
  TCustomForm::Click();
  if (FButton->ClientRect().Contains(ScreenToClient(GetCursorPos()))) Hide();
}

void TFrmPopMenuControl::Paint() {
  TCanvas* canvas = Canvas();
  const int w = Width(), h = Height();
  canvas->Brush()->SetStyle(bsClear);
  canvas->Pen()->SetStyle(psSolid);
  canvas->Pen()->SetWidth(1);
  canvas->Pen()->SetColor(kOuterFrame);
  canvas->Rectangle(0, 0, w, h);
  canvas->Pen()->SetColor(kInnerFrame);
  canvas->Rectangle(1, 1, w - 1, h - 1);
  TCustomForm::Paint();
}
