#pragma once

// The twin selection views of the resident workspace: a title over a tree
// grid of rows (an income kind or a schedule each) with the persons filled,
// the amount and the fill state; a click on a row's name or on "填写" opens
// its fill view through the dispatcher. Tfrm_SelectSDXM (f_SelectSDXM.h)
// and Tfrm_SelectFuB (f_SelectFuB.h) differ in their rows, columns and what
// a click writes.

#include "CONTROLS/vxControls/f_frmCustomedView.h"

#include "Platform/Currency.h"

#include <QString>

#include <memory>
#include <vector>

class TLabel;
class TPanel;
class TVirtualNode;
class TVirtualStringTree;

namespace Wendle {

// One row of a selection view.
struct TShowItem {
  QString Code;  // the income item of a kind (empty for a schedule) or a schedule's function code
  QString Name;
  int32_t Persons = 0;
  Currency Amount;
  QString State;
  QString FunctionCode;  // the function a click opens (the income-item view)
};

// A column: caption, width, right-aligned.
struct TSelectColumn {
  const char16_t* Caption;
  int Width;
  bool Right;
};

class TYKYJSelectView : public Tfrm_CustomedViewer {
 public:
  ~TYKYJSelectView() override;
  void BeforeDestruction() override;

  int32_t HostArgument() const { return FHostArgument; }
  void SetHostArgument(int32_t argument) { FHostArgument = argument; }
  const std::vector<std::unique_ptr<TShowItem>>& Items() const { return FItems; }

  // Builds the rows anew; a failure keeps the rows built so far.
  void InitNodeItems();
  // Empties the tree and gives it a node for every row.
  void RefreshUI();
  // The main view's window: the parent of the parent panel.
  HWND MainViewHandle() const;

  void FormShow(TObject* sender);

  TPanel* pnlTitle = nullptr;
  TLabel* lblSDYF = nullptr;
  TLabel* lblTitle = nullptr;
  TVirtualStringTree* vstMain = nullptr;

 protected:
  // The view's class name for its log lines, its title, its columns and
  // the library-wide reference it clears when it goes.
  TYKYJSelectView(TComponent* owner, const char* className, const QString& title, const TSelectColumn* columns,
                  int columnCount, TCustomForm*& instance);

  // The view's rows, appended to FItems.
  virtual void BuildItems() = 0;
  // The parameter text a click on the row writes.
  virtual QString ClickParams(const TShowItem& item) = 0;
  // The states drawn in the warning colour.
  virtual bool IsWarningState(const QString& state) const;
  // Whether a row of the top level has the one empty child row.
  virtual bool HasChildRow(const TShowItem&) const { return false; }

  void AddItem(TShowItem item) { FItems.push_back(std::make_unique<TShowItem>(std::move(item))); }
  QString SDYF();
  QString ClassName() const { return FClassName; }

 private:
  TShowItem* NodeItem(TVirtualNode* node);
  void GridText(TVirtualNode* node, int column, QString& text);
  void GridMouseUp(int x, int y);
  void GridMouseMove(int x, int y);

  QString FClassName;
  TCustomForm*& FInstance;
  int32_t FHostArgument = 0;
  std::vector<std::unique_ptr<TShowItem>> FItems;
  TShowItem FEmptyItem;  // the child row of the salary kind
};

// The selection views the workspace shows (none when none is shown).
TCustomForm*& SelectSDXMInstance();
TCustomForm*& SelectFuBInstance();

// Rebuilds and repaints the selection views that exist.
void RefreshSelectViews();

}  // namespace Wendle
