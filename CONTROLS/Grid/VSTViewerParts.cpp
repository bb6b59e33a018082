/*
 * Passes settings on to the trees and the frame that FViewer supplies, so these must exist before
 * a setter here reaches for them. The switches keep their value in a member for the getters, while
 * the footer and grid line colours are kept by the trees alone.
 */
#include "f_VstGridView.h"

// The viewer's events, switches and colours: each setter stores and applies
// its setting to the frame's trees.

// --- events: the main tree's handlers dispatch to these, so storing hooks them

void TVSTEvents::SetOnGetText(TVSTGetTextEventEx handler) { OnGetText = std::move(handler); }
void TVSTEvents::SetOnInitChildren(TVSTInitChildrenEventEx handler) { OnInitChildren = std::move(handler); }
void TVSTEvents::SetOnInitNode(TVSTInitNodeEventEx handler) { OnInitNode = std::move(handler); }
void TVSTEvents::SetOnInitNodeEx(TVTInitNodeEvent handler) { OnInitNodeEx = std::move(handler); }
void TVSTEvents::SetOnPaintText(TVTPaintText handler) {
  OnPaintText = std::move(handler);
  // Rows already drawn were painted by the former handler, so they are redrawn.
  FViewer->MainTree()->Invalidate();
}

// --- switches

void TVSTFuncOptions::SetCheckSupport(bool on) {
  FCheckSupport = on;
  TVirtualStringTree* tree = FViewer->MainTree();
  // The flag is cleared first and set again only when wanted, which leaves the tree's other
  // options as they were.
  TVTMiscOptions options = tree->MiscOptions() & ~TVTMiscOptions(toCheckSupport);
  if (on) options |= toCheckSupport;
  tree->SetMiscOptions(options);
  // Nodes made already take or drop their boxes.
  for (TVirtualNode* n = tree->GetFirst(); n; n = tree->GetNextSibling(n))
    tree->SetCheckType(n, on ? ctCheckBox : ctNone);
  if (!on) SetShowSelectAll(false);
}

void TVSTFuncOptions::SetShowFooter(bool on) {
  FShowFooter = on;
  TVirtualStringTree* footer = FViewer->FooterTree();
  footer->SetVisible(on);
  footer->SetHeight(on ? FViewer->SavedFooterHeight() : 0);
  // The summary runs only for a footer being shown, but the scroll bars are updated either way
  // because the footer's height has changed.
  if (on) FViewer->DataSummary()->Execute();
  FViewer->Frame()->UpdateScrollBars();
}

void TVSTFuncOptions::SetShowGridLines(bool on) {
  FShowGridLines = on;
  TVirtualStringTree* tree = FViewer->MainTree();
  TVTPaintOptions options = tree->PaintOptions() & ~TVTPaintOptions(toShowHorzGridLines | toShowVertGridLines);
  if (on) options |= TVTPaintOptions(toShowHorzGridLines) | toShowVertGridLines;
  tree->SetPaintOptions(options);
}

void TVSTFuncOptions::SetSortable(bool on) {
  FSortable = on;
  FViewer->MainViewer()->HookSorting(on);
}

void TVSTFuncOptions::SetShowSelectAll(bool on) {
  // Without check boxes there is nothing to select all of.
  if (!FCheckSupport) return;
  FShowSelectAll = on;
  FViewer->Frame()->SetSelectAllVisible(on, FViewer->Colors()->SelectAllColor());
}

// --- colours

void TVSTColors::SetFooterColor(TColor color) {
  TVirtualStringTree* footer = FViewer->FooterTree();
  footer->SetColor(color);
  TVTColors& colors = footer->Colors();
  // With the selection and border colours equal to the background, a selected footer cell does not
  // stand out.
  colors.FocusedSelectionColor = colors.UnfocusedSelectionColor = color;
  colors.FocusedSelectionBorderColor = colors.UnfocusedSelectionBorderColor = color;
  footer->Invalidate();
}

void TVSTColors::SetGridLineColor(TColor color) {
  FViewer->MainTree()->Colors().GridLineColor = color;
  FViewer->MainTree()->Invalidate();
}

void TVSTColors::SetSelectAllColor(TColor color) {
  // Kept here because SetShowSelectAll hands this colour to the frame along with the box's
  // visibility.
  FSelectAllColor = color;
  if (FViewer->GridStyle() < 4) FViewer->MainTree()->Header()->SetBackground(color);
  FViewer->Frame()->chkSelectAll->SetColor(color);
}
