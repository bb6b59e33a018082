// The tax information page's grid: its column list, the header built from
// it, and the rows' texts.

#include "f_frmTaxInfoMgr.h"

#include "ShellComponents.h"

#include "CONTROLS/Grid/VSTColumns.h"
#include "CONTROLS/Grid/f_VSTPublic.h"

#include "Common/Framework/TraceHelpers.h"
#include "Host/Caddow/Caddow.h"
#include "Platform/VirtualTrees/VirtualStringTree.h"

namespace {

// The order of these rows fixes the column numbers OnGetText switches on: LXID is 0, NAME 1, GXSJ
// 2, NewGXSJ 3. Reordering them means changing that switch as well.
struct TColumnRow {
  const char* Field;
  int Width;
  const char16_t* Caption;
  bool Visible;
};

// clang-format off
const TColumnRow kColumns[] = {
    {"LXID",    50,  u"",             false},
    {"NAME",    180, u"项目名称",     true},
    {"GXSJ",    170, u"原更新时间",   true},
    {"NewGXSJ", 170, u"最新更新时间", true},
};
// clang-format on

}  // namespace

void Tfrm_TaxInfoMgr::CreateGrid(TWinControl* parent) {
  VSTGrid = ShellComponent<TVirtualStringTree>(this, parent, "VSTGrid");
  VSTGrid->SetAlign(alClient);
  // Nodes carry no data of their own; a node's index is its place in FRows.
  VSTGrid->SetNodeDataSize(0);
  VSTGrid->SetPaintOptions(VSTGrid->PaintOptions() & ~(TVTPaintOptions(toShowTreeLines) | toShowRoot | toShowButtons));
  TVstUtils::InitVstStyle(VSTGrid, 0);
  // Only the header's background is the page's own: the tool bar's colour with a raised inner edge.
  VSTGrid->OnHeaderDraw = [](TVTHeader*, TVTHeaderPaintInfo& info, bool& defaultDraw) {
    defaultDraw = false;
    TCanvas* canvas = info.TargetCanvas;
    const TRect& r = info.PaintRectangle;
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(gclModuleToolBarColor);
    canvas->FillRect(r);
    canvas->Pen()->SetColor(0xA0A0A0);
    canvas->MoveTo(r.Right - 1, r.Top);
    // Right and Bottom lie just outside the rectangle, hence the 1 taken off. The last line runs
    // to Left - 1 because a VCL-style LineTo leaves out its end point.
    canvas->LineTo(r.Right - 1, r.Bottom - 1);
    canvas->LineTo(r.Left - 1, r.Bottom - 1);
  };
  VSTGrid->OnGetText = [this](TVirtualStringTree*, TVirtualNode* node, int column, TVSTTextType, QString& text) {
    text.clear();
    // A node beyond the end of FRows gets an empty text instead of a failing lookup.
    if (node->Index >= FRows.size()) return;
    const TFakeRevenueItem& row = FRows.at(node->Index);
    switch (column) {
      case 0:
        // A row number counted from 1; this column is created invisible.
        text = QString::number(node->Index + 1);
        break;
      case 1:
        text = row.Name;
        break;
      case 2:
        text = row.GXSJ;
        break;
      case 3:
        text = row.NewGXSJ;
        break;
      default:
        break;
    }
  };
}

Tfrm_TaxInfoMgr::~Tfrm_TaxInfoMgr() { delete FColumns; }

void Tfrm_TaxInfoMgr::InitForm() {
  // Makes a repeated call possible: the old list goes first, and on the first call deleting null
  // does nothing.
  delete FColumns;
  FColumns = new TVSTColumns();
  for (const TColumnRow& row : kColumns) {
    TVSTColumn* column = FColumns->Add();
    column->SetFieldName(QString::fromLatin1(row.Field));
    column->SetWidth(row.Width);
    column->SetCaption(QString::fromUtf16(row.Caption));
    column->SetVisible(row.Visible);
  }
  ShowColumns();
}

void Tfrm_TaxInfoMgr::ShowColumns() {
  const TLogScope scope(QStringLiteral("Tfrm_ConfigInfoMgr.ShowColumns"));
  Guarded(scope, nullptr, [&] {
    TVTHeader* header = VSTGrid->Header();
    // Without this a second call would add four more columns behind the existing ones.
    header->Columns()->Clear();
    for (int i = 0; i < FColumns->Count(); ++i) {
      const TVSTColumn* source = FColumns->GetColumn(i);
      TVirtualTreeColumn* column = header->Columns()->Add();
      column->SetText(source->Caption());
      column->SetWidth(source->Width());
      // The number is carried over as it is, so both alignment types have to number their values
      // alike.
      column->SetAlignment(static_cast<TAlignment>(source->Alignment()));
      // Resizing is taken from the single column here and from the header as a whole below.
      TVTColumnOptions options = column->Options() & ~TVTColumnOptions(coResizable);
      if (!source->Visible()) options &= ~TVTColumnOptions(coVisible);
      if (source->Fixed()) options |= coFixed;
      column->SetOptions(options);
    }
    header->SetOptions((header->Options() | hoVisible) & ~TVTHeaderOptions(hoColumnResize));
  });
}

void Tfrm_TaxInfoMgr::ReloadGrid() {
  // The nodes are dropped and created again from the row count, even when it stays at nine; the
  // update bracket holds back repainting in between.
  VSTGrid->BeginUpdate();
  VSTGrid->Clear();
  VSTGrid->SetRootNodeCount(static_cast<unsigned>(FRows.size()));
  VSTGrid->EndUpdate();
  VSTGrid->Invalidate();
}
