#pragma once

// What the calculation detail dialogs share: the read-only modal frame with
// a scroll panel of blocks ("基础信息", the tax block, the kind's own
// blocks), the person and tax fields filled from the computed item, the flat
// headers of their grids, the wheel moving the scroll panel anywhere on the
// dialog, and the show routine's steps (make without owner, load, show
// modally, free).

#include "CONTROLS/vxControls/f_frmCustomedDlg.h"
#include "Common/Framework/YKYJCalcItemIntf.h"

#include "Platform/Currency.h"

#include <QString>

#include <functional>
#include <vector>

class TKelEdit;
class TLabel;
class TPanel;
class TScrollBox;
class TVirtualStringTree;

namespace Wendle {

class TCalcItemDlgBase : public Tfrm_CustomedDlg {
 public:
  // className names the dialog in its traces and logged failures.
  TCalcItemDlgBase(TComponent* owner, const QString& className);

  IYKYJCalcItem* Item() const { return FItem.get(); }
  void SetItem(IYKYJCalcItem* item) { FItem = item; }
  const QString& ClassName() const { return FClassName; }

  // Runs the dialogs modally; tests put a script of their own in.
  static std::function<TModalResult(TCustomForm*)>& ModalRunner();

  // The detail of the item, before the dialog is shown: the resident
  // services' text handed to LoadDetailText; a failure shows their reason.
  virtual void DoLoadData();
  // Reads the detail's JSON array.
  virtual void LoadDetailText(const QString&) {}
  // Fills the fields when the dialog is shown.
  virtual void InitUIData() = 0;

  // Money as "0.00"; a rate in percent as the whole number and "%".
  static QString Money(const Currency& value) { return value.ToFixed(2); }
  static QString Rate(const Currency& value);
  // An amount of the item by its property name; 0 for a name it does not have.
  static Currency ItemAmount(IYKYJCalcItem* item, const QString& name);
  // The top of a row of fields under a block's title (0 first).
  static int RowTop(int row);

  // --- components
  TScrollBox* pnlMain = nullptr;
  TKelEdit* edtXM = nullptr;
  TKelEdit* edtZZLX = nullptr;
  TKelEdit* edtZZHM = nullptr;
  TKelEdit* edtYNSSDE = nullptr;
  TKelEdit* edtSL = nullptr;
  TKelEdit* edtSSKCS = nullptr;
  TKelEdit* edtYNSE = nullptr;
  TKelEdit* edtJMSE = nullptr;
  TKelEdit* edtYINGKJSE = nullptr;
  TKelEdit* edtYKJSE = nullptr;
  TKelEdit* edtYBTSE = nullptr;
  TControl* btnClose = nullptr;

  // The wheel's move of the scroll panel: position - delta / 10.
  void FormMouseWheel(int delta);
  // The wheel of every windowed control on the dialog reaches the scroll panel.
  void HookWheel(TWinControl* control);

 protected:
  // A block of the scroll panel: its title and a height; blocks stack in order.
  TPanel* AddBlock(const char* name, const QString& title, int height);
  // A read-only field of a block in the column (0 to 2) at the top; its caption's label when asked.
  TKelEdit* AddField(TPanel* block, const char* name, const QString& caption, int column, int top,
                     TLabel** label = nullptr);
  // "基础信息" and the tax block; the cumulative kinds' captions start with "累计".
  void BuildPersonBlock();
  void BuildTaxBlock(bool cumulative);
  // Stacks the blocks from the top, after a block changed its height.
  void Relayout();
  // A dialog whose blocks are shorter than its height shrinks to them.
  void FitHeight();
  // A grid of a block below its title: house style, one pointer per node, flat header.
  struct TGridColumn {
    QString Caption;
    bool Hidden = false;
  };
  TVirtualStringTree* AddGrid(TPanel* block, const char* name, const std::vector<TGridColumn>& columns, int top);
  // The person of the item (found by its NSRID when lookUp and it has none), or none.
  IntfPtr<INsrItem> Person(bool lookUp) const;
  // The person fields; false, and nothing filled, without a person.
  bool FillPerson(bool lookUp);
  void FillTax();
  // Entry and exit traces and the logged failure under "[Class.Routine]".
  void Run(const char* routine, const std::function<void()>& body);
  IntfPtr<IYKYJCalcItem> FItem;
  QString FClassName;
  std::vector<TPanel*> FBlocks;
};

// The show routines' steps for a dialog class: 0, or -1 (logged as the
// routine's name in square brackets and the message).
int32_t ShowCalcItemDialog(IYKYJCalcItem* item, const char* routine, const std::function<TCalcItemDlgBase*()>& make);

}  // namespace Wendle
