/*
 * Manages a row of sheets under a strip of self-drawn tabs. A sheet joins or leaves through its
 * own SetPageControl, which keeps its back pointer and the control's page list in step by calling
 * InsertPage and RemovePage. Those two, and a click on a tab, pick the sheet in front through
 * SetActivePage, which sets visibility and fires OnChange. Painting and hit testing both take
 * their geometry from TabRects, so a click lands on the tab that was drawn there.
 */
#include "PageControl.h"

#include "Canvas.h"

namespace {
constexpr TColor kTabLine = 0xD8D3D1;
constexpr TColor kActiveText = 0xF48542;
}  // namespace

// --- sheets

TTabSheet::TTabSheet(TComponent* owner) : TCustomPanel(owner) {
  SetBevelOuter(bvNone);
  SetAlign(alClient);
  SetVisible(false);
}

TTabSheet::~TTabSheet() { SetPageControl(nullptr); }

void TTabSheet::SetPageControl(TPageControl* control) {
  if (control == FPageControl) return;
  if (FPageControl) FPageControl->RemovePage(this);
  // Must be set before InsertPage: SetActivePage ignores a sheet whose FPageControl is not this
  // control, so the first sheet would never become active.
  FPageControl = control;
  if (control) {
    SetParent(control);
    control->InsertPage(this);
  }
}

void TTabSheet::SetTabVisible(bool visible) {
  FTabVisible = visible;
  if (FPageControl) FPageControl->TabsChanged();
}

void TTabSheet::Paint() {
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(Color());
  canvas->FillRect(ClientRect());
}

int TTabSheet::PageIndex() const { return FPageControl ? FPageControl->FPages.indexOf(this) : -1; }

// --- the control

TPageControl::TPageControl(TComponent* owner) : TCustomControl(owner) { SetBounds(Left(), Top(), 289, 193); }

TPageControl::~TPageControl() {
  // Sheets may outlive the control; without this their destructors would call RemovePage on a
  // destroyed object.
  for (TTabSheet* page : FPages) page->FPageControl = nullptr;
}

void TPageControl::InsertPage(TTabSheet* page) {
  FPages.append(page);
  if (!FActivePage) SetActivePage(page);
  TabsChanged();
}

void TPageControl::RemovePage(TTabSheet* page) {
  FPages.removeAll(page);
  if (FActivePage == page) {
    // Cleared first so that removing the last sheet makes SetActivePage(nullptr) return early,
    // without OnChange. Otherwise the first remaining sheet takes over and OnChange fires.
    FActivePage = nullptr;
    SetActivePage(Pages(0));
  }
  TabsChanged();
}

void TPageControl::SetActivePage(TTabSheet* page) {
  // A sheet of another control is ignored. Null is accepted and hides every sheet, which is also
  // what an index out of range leads to.
  if (page && page->FPageControl != this) return;
  if (page == FActivePage) return;
  FActivePage = page;
  for (TTabSheet* sheet : FPages) sheet->SetVisible(sheet == page);
  if (page) page->BringToFront();
  Invalidate();
  if (OnChange) OnChange(this);
}

bool TPageControl::AnyTabVisible() const {
  for (const TTabSheet* page : FPages)
    if (page->TabVisible()) return true;
  return false;
}

void TPageControl::TabsChanged() {
  // Showing the first tab or hiding the last one changes the area that AdjustClientRect leaves to
  // the sheets.
  Realign();
  Invalidate();
}

void TPageControl::AdjustClientRect(TRect& rect) const {
  if (AnyTabVisible()) rect.Top += TabHeight;
}

QList<QPair<TTabSheet*, TRect>> TPageControl::TabRects() {
  QList<QPair<TTabSheet*, TRect>> tabs;
  // Widths depend on the font, so it is set before measuring. Captions 40 and 60 pixels wide give
  // tabs from 2 to 66 and from 66 to 150; a hidden tab takes no room.
  Canvas()->SetFont(Font());
  int left = 2;
  for (TTabSheet* page : FPages) {
    if (!page->TabVisible()) continue;
    const int width = Canvas()->TextWidth(page->Caption()) + 24;
    tabs.append({page, TRect{left, 0, left + width, TabHeight}});
    left += width;
  }
  return tabs;
}

void TPageControl::Paint() {
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetColor(Color());
  canvas->FillRect(ClientRect());
  if (!AnyTabVisible()) return;
  canvas->Pen()->SetColor(kTabLine);
  canvas->MoveTo(0, TabHeight - 1);
  canvas->LineTo(Width(), TabHeight - 1);
  for (const auto& [page, r] : TabRects()) {
    canvas->Brush()->SetStyle(bsClear);
    canvas->Font()->SetColor(page == FActivePage ? kActiveText : Font()->Color());
    TRect text = r;
    canvas->DrawText(page->Caption(), text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (page == FActivePage) {
      canvas->Pen()->SetColor(kActiveText);
      // Drawn in row 24, right above the line that runs along row 25.
      canvas->MoveTo(r.Left, TabHeight - 2);
      canvas->LineTo(r.Right, TabHeight - 2);
      canvas->Pen()->SetColor(kTabLine);
    }
  }
}

void TPageControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseDown(button, shift, x, y);
  if (button != mbLeft || y >= TabHeight) return;
  // The right edge is exclusive, so a click where two tabs meet belongs to the right one only.
  for (const auto& [page, r] : TabRects())
    if (x >= r.Left && x < r.Right) SetActivePage(page);
}
