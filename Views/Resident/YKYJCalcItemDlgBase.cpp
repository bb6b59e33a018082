// The calculation detail dialogs' shared frame, fields and show routine.

#include "YKYJCalcItemDlgBase.h"

#include "YKYJViewParts.h"

#include "CONTROLS/Grid/f_VSTPublic.h"
#include "CONTROLS/vxControls/KelEdit.h"
#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Platform/UI/Graphic.h"
#include "Platform/UI/ScrollBox.h"
#include "Platform/VirtualTrees/VirtualStringTree.h"

namespace Wendle {

namespace {

// Builds and runs the frame that the calculation dialogs derive from. A derived constructor adds
// blocks and fields to the scroll panel; ShowCalcItemDialog then sets the item, loads the detail
// text, hooks the wheel and runs the form modally, and showing it calls InitUIData to fill the
// fields. FItem and the block list FBlocks are the shared state: Relayout stacks the panels in the
// order they were added. The edits stay null until their Build method has run, so the Fill methods
// depend on it.
constexpr TColor kTextColor = 0x333333;
constexpr TColor kHeaderColor = 16381684;
constexpr TColor kHeaderLineColor = 15855084;
// Columns start at x 20, 320 and 620, so the third ends at 920, inside the dialog width of 960.
constexpr int kColumnWidth = 300;
constexpr int kCaptionWidth = 150;
constexpr int kTitleHeight = 40;
constexpr int kRowHeight = 40;
constexpr int kDialogWidth = 960;
constexpr int kDialogHeight = 640;

using TAmount = Currency (IYKYJCalcItem::*)();
// Pairs a property name with its getter. A property without a row here reads as 0 through
// ItemAmount, with no error.
struct TAmountRow {
  const char* Name;
  TAmount Get;
};
// clang-format off
const TAmountRow kAmounts[] = {
    {"SRE", &IYKYJCalcItem::GetSRE},       {"LJSRE", &IYKYJCalcItem::GetLJSRE},
    {"MSSD", &IYKYJCalcItem::GetMSSD},     {"FY", &IYKYJCalcItem::GetFY},
    {"JCFY", &IYKYJCalcItem::GetJCFY},     {"ZXKC", &IYKYJCalcItem::GetZXKC},
    {"QTKC", &IYKYJCalcItem::GetQTKC},     {"ZXFJKC", &IYKYJCalcItem::GetZXFJKC},
    {"QT", &IYKYJCalcItem::GetQT},         {"ZYKCDJZE", &IYKYJCalcItem::GetZYKCDJZE},
    {"YNSSDE", &IYKYJCalcItem::GetYNSSDE}, {"SL", &IYKYJCalcItem::GetSL},
    {"SSKCS", &IYKYJCalcItem::GetSSKCS},   {"YNSE", &IYKYJCalcItem::GetYNSE},
    {"JMSE", &IYKYJCalcItem::GetJMSE},     {"YINGKJSE", &IYKYJCalcItem::GetYINGKJSE},
    {"YKJSE", &IYKYJCalcItem::GetYKJSE},   {"YBTSE", &IYKYJCalcItem::GetYBTSE},
};
// The tax block: field, caption of the month's kinds; the cumulative kinds put "累计" before the marked ones.
struct TTaxField {
  const char* Name;
  const char16_t* Caption;
  bool Cumulative;
};
// The order is tied to the edits array in BuildTaxBlock, which pairs by index; insert or move a
// row in both places.
const TTaxField kTaxFields[] = {
    {"edtYNSSDE", u"应纳税所得额：", true}, {"edtSL", u"税率/预扣率：", false},
    {"edtSSKCS", u"速算扣除数：", false},   {"edtYNSE", u"应纳税额：", true},
    {"edtJMSE", u"减免税额：", true},       {"edtYINGKJSE", u"应扣缴税额：", true},
    {"edtYKJSE", u"已扣缴税额：", false},   {"edtYBTSE", u"应补(退)税额：", false},
};
// clang-format on

int TextWidthOf(TFont* font, const QString& text) {
  // The one-pixel bitmap only lends a canvas to measure on; nothing is drawn, so a width can be
  // had while the dialog is still being built.
  TBitmap scratch(1, 1);
  scratch.Canvas()->SetFont(font);
  return scratch.Canvas()->TextWidth(text);
}

}  // namespace

TCalcItemDlgBase::TCalcItemDlgBase(TComponent* owner, const QString& className)
    : Tfrm_CustomedDlg(owner), FClassName(className) {
  // Drops the leading T: "Tfrm_CalcItem_QNJ" becomes "frm_CalcItem_QNJ".
  SetName(className.mid(1));
  SetClientWidth(kDialogWidth);
  SetClientHeight(kDialogHeight);
  pnlMain = Make<TScrollBox>(this, this, "pnlMain");
  pnlMain->SetAlign(alClient);
  // The panel gets its wheel here, which is why HookWheel leaves it out.
  pnlMain->OnMouseWheel = [this](TObject*, int delta, bool& handled) {
    FormMouseWheel(delta);
    handled = true;
  };
  btnClose = MakeViewCloseButton(this, pnl_Bottom, "btnClose", QStringLiteral("关闭"), kDialogWidth - 100, 80);
  btnClose->SetTop(10);
  btnClose->OnClick = [this](TObject*) { Close(); };
  // Filling waits for the show because InitUIData is virtual and needs the derived class built,
  // the item set and the detail loaded. The handler calls the inherited FormShow itself.
  OnShow = [this](TObject* sender) {
    Tfrm_CustomedDlg::FormShow(sender);
    Run("InitUIData", [this] { InitUIData(); });
  };
}

// Returns a reference to one static function, so an assignment holds for every dialog shown
// afterwards until it is put back.
std::function<TModalResult(TCustomForm*)>& TCalcItemDlgBase::ModalRunner() {
  static std::function<TModalResult(TCustomForm*)> runner = [](TCustomForm* form) { return form->ShowModal(); };
  return runner;
}

// The value must already be in percent, as nothing is multiplied: 20 gives "20%", while 0.2 would
// give "0%".
QString TCalcItemDlgBase::Rate(const Currency& value) { return value.ToFixed(0) + QStringLiteral("%"); }

// The item must not be null when the name is known. A result of 0 can mean an unknown name as well
// as a real zero.
Currency TCalcItemDlgBase::ItemAmount(IYKYJCalcItem* item, const QString& name) {
  for (const TAmountRow& row : kAmounts)
    if (name == QLatin1String(row.Name)) return (item->*row.Get)();
  return Currency();
}

void TCalcItemDlgBase::DoLoadData() {
  Run("DoLoadData", [this] {
    const IntfPtr<IYKYJCalcItemManager> details =
        Kel_YKYJ_CategoryManager()->GetCalcItemManager().As<IYKYJCalcItemManager>();
    QString text;
    // The manager is tested before the call and again for the message, since without it there is
    // no error text to ask for. After a failure LoadDetailText is not called, but the dialog still
    // opens, without detail values.
    if (!details || details->LoadCalcDetail(Item(), text, nullptr) != 0) {
      GetUIService()->ShowInfo(details ? details->GetErrorInfo()->GetText() : QString(), QString());
      return;
    }
    LoadDetailText(text);
  });
}

// The scope name joins class and routine, as in "Tfrm_CalcItem_GZXJMX.InitUIData". The body has
// run by the time this returns, so callers may capture locals by reference.
void TCalcItemDlgBase::Run(const char* routine, const std::function<void()>& body) {
  const TLogScope scope(FClassName + QLatin1Char('.') + QLatin1String(routine));
  Guarded(scope, nullptr, body);
}

// --- blocks and fields

TPanel* TCalcItemDlgBase::AddBlock(const char* name, const QString& title, int height) {
  TPanel* block = MakePanel(this, pnlMain, name, alNone);
  block->SetBounds(0, 0, kDialogWidth - TScrollBox::kBarWidth, height);
  TLabel* caption = MakeLabel(this, block, "", 15, kTextColor, true);
  caption->SetCaption(title);
  caption->SetBounds(20, 14, 0, 0);
  FBlocks.push_back(block);
  // The block must be in FBlocks first, or it would keep top 0 and cover the first block.
  Relayout();
  return block;
}

int TCalcItemDlgBase::RowTop(int row) { return kTitleHeight + row * kRowHeight; }

TKelEdit* TCalcItemDlgBase::AddField(TPanel* block, const char* name, const QString& caption, int column, int y,
                                     TLabel** made) {
  const int x = 20 + column * kColumnWidth;
  TLabel* label = MakeLabel(this, block, "", 14, 0x666666);
  if (made) *made = label;
  label->SetCaption(caption);
  label->SetBounds(x, y + 6, 0, 0);
  auto* edit = Make<TKelEdit>(this, block, name);
  // A short caption leaves the edit at offset 150 with width 300 - 150 - 16 = 134. A caption 200
  // pixels wide moves it to 206, where only 78 would remain, so the minimum of 90 applies.
  const int left = std::max(kCaptionWidth, TextWidthOf(label->Font(), caption) + 6);
  edit->SetBounds(x + left, y, std::max(90, kColumnWidth - left - 16), 28);
  edit->SetReadOnly(true);
  edit->SetTabStop(false);
  return edit;
}

void TCalcItemDlgBase::BuildPersonBlock() {
  TPanel* block = AddBlock("pnlJCXX", QStringLiteral("基础信息"), kTitleHeight + kRowHeight + 4);
  edtXM = AddField(block, "edtXM", QStringLiteral("姓名："), 0, RowTop(0));
  edtZZLX = AddField(block, "edtZZLX", QStringLiteral("证照类型："), 1, RowTop(0));
  edtZZHM = AddField(block, "edtZZHM", QStringLiteral("证照号码："), 2, RowTop(0));
}

void TCalcItemDlgBase::BuildTaxBlock(bool cumulative) {
  TPanel* block = AddBlock("pnlSKJS", QStringLiteral("税款计算"), kTitleHeight + 3 * kRowHeight + 4);
  TKelEdit** edits[] = {&edtYNSSDE, &edtSL, &edtSSKCS, &edtYNSE, &edtJMSE, &edtYINGKJSE, &edtYKJSE, &edtYBTSE};
  // Three fields to a row: index 7 lands in column 1 of row 2, which is why the block is three
  // rows high.
  for (int i = 0; i < 8; ++i) {
    const TTaxField& field = kTaxFields[i];
    QString caption = QString::fromUtf16(field.Caption);
    if (cumulative && field.Cumulative) caption.prepend(QStringLiteral("累计"));
    *edits[i] = AddField(block, field.Name, caption, i % 3, RowTop(i / 3));
  }
}

void TCalcItemDlgBase::Relayout() {
  // Block tops are counted from the unscrolled start, so the panel goes back there first; each
  // relayout therefore loses the user's scroll position.
  pnlMain->VertScrollBar()->SetPosition(0);
  int top = 0;
  for (TPanel* block : FBlocks) {
    // A hidden block takes no room and keeps its old top, so showing it again needs another
    // Relayout.
    if (!block->Visible()) continue;
    block->SetTop(top);
    top += block->Height();
  }
  pnlMain->Invalidate();
}

// Call it once the blocks have their final heights and visibility. Taller content is capped at
// kDialogHeight and reached by scrolling.
void TCalcItemDlgBase::FitHeight() {
  int content = 0;
  for (TPanel* block : FBlocks)
    if (block->Visible()) content += block->Height();
  SetClientHeight(std::min(kDialogHeight, pnl_Titile->Height() + content + pnl_Bottom->Height() + 8));
}

TVirtualStringTree* TCalcItemDlgBase::AddGrid(TPanel* block, const char* name, const std::vector<TGridColumn>& columns,
                                              int top) {
  auto* grid = Make<TVirtualStringTree>(this, block, name);
  grid->SetNodeDataSize(sizeof(void*));
  TVstUtils::InitVstStyle(grid, 0);
  grid->SetDefaultNodeHeight(30);
  grid->Header()->SetHeight(36);
  int shown = 0;
  // Hidden columns are left out of the division but still added below, so column indexes keep
  // matching the caller's list. Six shown columns get 900 / 6 = 150 each; the minimum of 1 avoids
  // dividing by zero.
  for (const TGridColumn& spec : columns) shown += spec.Hidden ? 0 : 1;
  for (const TGridColumn& spec : columns) {
    TVirtualTreeColumn* column = grid->Header()->Columns()->Add();
    column->SetText(spec.Caption);
    column->SetWidth((kDialogWidth - 60) / std::max(1, shown));
    if (spec.Hidden) column->SetOptions(column->Options() & ~TVTColumnOptions(coVisible));
  }
  grid->Header()->SetOptions(grid->Header()->Options() | hoVisible);
  // The grid starts as high as its header; the dialog makes it taller when it knows the number of
  // rows.
  grid->SetBounds(20, top, kDialogWidth - 40 - TScrollBox::kBarWidth, grid->Header()->Height());
  grid->OnHeaderDraw = [this](TVTHeader*, TVTHeaderPaintInfo& info, bool& defaultDraw) {
    // Set outside Run, so the default drawing stays off even if the painting below fails.
    defaultDraw = false;
    Run("HeaderDraw", [&] {
      TCanvas* canvas = info.TargetCanvas;
      const TRect& r = info.PaintRectangle;
      canvas->Brush()->SetStyle(bsSolid);
      canvas->Brush()->SetColor(kHeaderColor);
      canvas->FillRect(r);
      canvas->Pen()->SetStyle(TPenStyle::psSolid);
      canvas->Pen()->SetColor(kHeaderLineColor);
      canvas->MoveTo(r.Left, r.Bottom - 1);
      canvas->LineTo(r.Right, r.Bottom - 1);
      canvas->MoveTo(r.Right - 1, r.Top);
      canvas->LineTo(r.Right - 1, r.Bottom);
    });
  };
  return grid;
}

// --- filling

IntfPtr<INsrItem> TCalcItemDlgBase::Person(bool lookUp) const {
  if (!FItem) return nullptr;
  IntfPtr<INsrItem> person = FItem->GetNsr();
  const QString nsrid = FItem->GetNSRID();
  // Success is judged by the pointer alone; the call's own result is not looked at.
  if (!person && lookUp && !nsrid.isEmpty()) TaxNsrManager()->FindNsrItem(nsrid, person);
  return person;
}

// The result also tells the caller whether there is an item, because Person returns none without
// one. BuildPersonBlock must have run.
bool TCalcItemDlgBase::FillPerson(bool lookUp) {
  const IntfPtr<INsrItem> person = Person(lookUp);
  if (!person) return false;
  edtXM->SetText(person->GetXM());
  edtZZLX->SetText(GetZZLXCodeDict()->GetCaption(person->GetZZLX()));
  edtZZHM->SetText(person->GetZZHM());
  return true;
}

// Does not check the item or the edits: BuildTaxBlock must have run and an item must be set.
void TCalcItemDlgBase::FillTax() {
  IYKYJCalcItem* item = FItem.get();
  edtYNSSDE->SetText(Money(item->GetYNSSDE()));
  edtSL->SetText(Rate(item->GetSL()));
  edtSSKCS->SetText(Money(item->GetSSKCS()));
  edtYNSE->SetText(Money(item->GetYNSE()));
  edtJMSE->SetText(Money(item->GetJMSE()));
  edtYINGKJSE->SetText(Money(item->GetYINGKJSE()));
  edtYKJSE->SetText(Money(item->GetYKJSE()));
  edtYBTSE->SetText(Money(item->GetYBTSE()));
}

// --- the wheel

void TCalcItemDlgBase::FormMouseWheel(int delta) {
  TControlScrollBar* bar = pnlMain->VertScrollBar();
  // One wheel notch of 120 moves 12 pixels, towards the top when positive. The division is
  // integral, so deltas below 10 in size move nothing.
  bar->SetPosition(bar->Position() - delta / 10);
}

void TCalcItemDlgBase::HookWheel(TWinControl* control) {
  for (int i = 0; i < control->ControlCount(); ++i) {
    auto* child = dynamic_cast<TWinControl*>(control->Controls(i));
    if (!child) continue;
    if (child != pnlMain) {
      // The earlier procedure is captured by value, so all other messages still reach it.
      TWndMethod previous = child->WindowProc;
      child->WindowProc = [this, previous](TMessage& message) {
        if (message.Msg != WM_MOUSEWHEEL) {
          previous(message);
          return;
        }
        // The high word is signed: -120 arrives as 65416 and would scroll far the wrong way
        // without the cast.
        FormMouseWheel(static_cast<int16_t>(HiWord(message.WParam)));
        message.Result = 1;
      };
    }
    // Outside the test above, so the controls within pnlMain are hooked although the panel itself
    // is not.
    HookWheel(child);
  }
}

// --- the show routines

int32_t ShowCalcItemDialog(IYKYJCalcItem* item, const char* routine, const std::function<TCalcItemDlgBase*()>& make) {
  const TLogScope scope{QString::fromLatin1(routine)};
  return Guarded(scope, nullptr, int32_t(-1), [&] {
    TCalcItemDlgBase* dialog = make();
    // Frees the dialog on every way out, including an exception while loading or showing.
    struct TFree {
      TCalcItemDlgBase* Dialog;
      ~TFree() { FreeObject(Dialog); }
    } free{dialog};
    dialog->SetItem(item);
    // Needs the item set just before, and must precede the modal run, whose show event reads the
    // loaded detail.
    dialog->DoLoadData();
    // Hooks only controls that exist by now; ones created in InitUIData would miss the wheel.
    dialog->HookWheel(dialog);
    TCalcItemDlgBase::ModalRunner()(dialog);
    return int32_t(0);
  });
}

}  // namespace Wendle
