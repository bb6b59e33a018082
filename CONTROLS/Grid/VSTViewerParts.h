#pragma once

// The grid viewer's events, function switches and colours: what a view sets
// to customise text, sorting, summaries, node creation and painting. Setting
// an event that the main tree raises hooks it at once; OnCompare, OnSummary,
// OnSort and OnChange are read by the viewer when it needs them.

#include "Platform/IntfPtr.h"
#include "Platform/UI/Colors.h"
#include "Platform/Variant.h"
#include "Platform/VirtualTrees/VirtualStringTree.h"

#include <functional>

class TVSTColumn;
class TVSTFooterColumn;
class TVSTGridViewer;

using TVSTNodeClickEvent = std::function<void(TObject* data, int level)>;
using TVSTCreateEditorEvent = std::function<void(TObject* data, int column, IntfPtr<IVTEditLink>& link)>;
using TVSTGetTextEventEx =
    std::function<void(TObject* parentData, TObject* data, QString& text, int column, int level)>;
using TVSTInitChildrenEventEx = std::function<void(TObject* parentData, TObject* data, unsigned& childCount)>;
using TVSTInitNodeEventEx =
    std::function<void(TObject* parentData, TObject*& data, bool& hasChildren, int index, int level)>;
using TVSTCompareEvent =
    std::function<void(const Variant& value1, const Variant& value2, const QString& fieldName, int& result)>;
using TVSTSummaryEvent = std::function<void(TVSTFooterColumn* column, Variant& value, bool& handled)>;
using TVSTSortEvent = std::function<void(TVSTColumn* column, bool ascending)>;
using TVSTChangeEvent = std::function<void(TObject* data)>;

class TVSTEvents {
 public:
  explicit TVSTEvents(TVSTGridViewer* viewer) : FViewer(viewer) {}

  void SetOnNodeClick(TVSTNodeClickEvent handler) { OnNodeClick = std::move(handler); }
  void SetOnNodeDblClick(TVSTNodeClickEvent handler) { OnNodeDblClick = std::move(handler); }
  void SetOnCreateEditor(TVSTCreateEditorEvent handler) { OnCreateEditor = std::move(handler); }
  void SetOnGetText(TVSTGetTextEventEx handler);
  void SetOnInitChildren(TVSTInitChildrenEventEx handler);
  void SetOnInitNode(TVSTInitNodeEventEx handler);
  void SetOnInitNodeEx(TVTInitNodeEvent handler);
  void SetOnPaintText(TVTPaintText handler);

  TVSTNodeClickEvent OnNodeClick;
  TVSTNodeClickEvent OnNodeDblClick;
  TVSTCreateEditorEvent OnCreateEditor;
  TVSTGetTextEventEx OnGetText;
  TVSTInitChildrenEventEx OnInitChildren;
  TVSTInitNodeEventEx OnInitNode;
  TVTInitNodeEvent OnInitNodeEx;
  TVSTCompareEvent OnCompare;
  TVSTSummaryEvent OnSummary;
  TVSTSortEvent OnSort;
  TVSTChangeEvent OnChange;
  TVTPaintText OnPaintText;

 private:
  TVSTGridViewer* FViewer;
};

class TVSTFuncOptions {
 public:
  explicit TVSTFuncOptions(TVSTGridViewer* viewer) : FViewer(viewer) {}

  bool CheckSupport() const { return FCheckSupport; }
  // Check boxes on the rows, kept in step with the selection.
  void SetCheckSupport(bool on);
  bool ShowFooter() const { return FShowFooter; }
  // The footer at the height it had when the viewer was made, or hidden at 0.
  void SetShowFooter(bool on);
  bool ShowGridLines() const { return FShowGridLines; }
  void SetShowGridLines(bool on);
  bool Sortable() const { return FSortable; }
  // Hooks header-click sorting and node comparison where the view has not
  // hooked its own; off unhooks both.
  void SetSortable(bool on);
  bool ShowSelectAll() const { return FShowSelectAll; }
  // The select-all box over the first column; only while check support is on.
  void SetShowSelectAll(bool on);

 private:
  TVSTGridViewer* FViewer;
  bool FCheckSupport = false;
  bool FShowFooter = true;
  bool FShowGridLines = true;
  bool FSortable = true;
  bool FShowSelectAll = false;
};

class TVSTColors {
 public:
  explicit TVSTColors(TVSTGridViewer* viewer) : FViewer(viewer) {}

  // The footer's background and its selection and focus colours.
  void SetFooterColor(TColor color);
  void SetGridLineColor(TColor color);
  // The header background of styles 1 to 3 and the select-all box's background.
  void SetSelectAllColor(TColor color);
  TColor SelectAllColor() const { return FSelectAllColor; }

 private:
  TVSTGridViewer* FViewer;
  TColor FSelectAllColor = clBtnFace;
};
