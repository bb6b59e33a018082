/*
 * Gives trees and grid viewers one common look and builds grid columns from column descriptions.
 * InitVst sets a viewer's switches and passes its trees to InitVstStyle, which can also be used
 * alone on any tree. InitVstHeaderFromFile loads the descriptions and hands them to InitVstHeader,
 * which makes a column for each accepted one through AddColumnFromInfo. Look and columns are
 * separate steps: InitVst adds no columns of its own.
 */
#include "f_VSTPublic.h"

#include "VSTDataTypes.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/TraceHelpers.h"

#include <QFileInfo>

// The house look: style 4's fonts and colours for any tree, and the columns
// of a grid from its column descriptions through the one data-type table.

namespace {

constexpr TColor kText = RGB(0x33, 0x33, 0x33);
constexpr TColor kLines = RGB(0xD1, 0xD3, 0xD8);
constexpr TColor kSelection = RGB(0xD2, 0xE7, 0xFB);
constexpr TColor kDrop = RGB(0x33, 0x99, 0xFF);
constexpr TColor kBorder = RGB(0xC4, 0xC6, 0xCF);
constexpr TColor kHeader = RGB(0xF4, 0xF6, 0xF9);

void HouseFont(TFont* font) {
  font->SetName(QStringLiteral("微软雅黑"));
  // A negative height sets the size of the characters themselves, here 14 pixels, without the
  // leading above them.
  font->SetHeight(-14);
  font->SetCharset(GB2312_CHARSET);
  font->SetPitch(fpDefault);
  font->SetColor(kText);
}

void Line(TCanvas* canvas, int x1, int y1, int x2, int y2) {
  canvas->Pen()->SetStyle(TPenStyle::psSolid);
  canvas->Pen()->SetWidth(1);
  canvas->Pen()->SetColor(kLines);
  canvas->MoveTo(x1, y1);
  canvas->LineTo(x2, y2);
}

}  // namespace

void TVstUtils::InitVst(TVSTGridViewer* viewer, bool checkSupport, bool showFooter) {
  // Raised before anything is touched; InitVstStyle, in contrast, quietly returns when it gets no
  // tree.
  if (!viewer) throw Exception(QStringLiteral("InitVst参数对象未初始化。"));
  viewer->SetPropValueObject(IntfPtr<IPropValueObject>(new TPropValueObject()));
  viewer->SetGridStyle(4);
  viewer->FuncOptions()->SetShowFooter(showFooter);
  viewer->FuncOptions()->SetSortable(false);
  viewer->FuncOptions()->SetCheckSupport(checkSupport);
  viewer->FuncOptions()->SetShowSelectAll(checkSupport);
  if (showFooter) {
    InitVstStyle(viewer->FooterTree(), 0);
    viewer->SetFooterHeight(40);
    viewer->BuildHeader();
  }
  InitVstStyle(viewer->MainTree(), 0);
}

void TVstUtils::InitVstStyle(TVirtualStringTree* tree, int height) {
  if (!tree) return;
  // A height other than 0 goes to header and rows alike: 28 gives 28 for both, while 0 gives 44
  // and 40.
  tree->Header()->SetHeight(height == 0 ? 44 : height);
  tree->SetDefaultNodeHeight(height == 0 ? 40 : height);
  tree->SetLineStyle(lsSolid);
  tree->SetBorderStyle(bsNone);
  HouseFont(tree->Header()->Font());
  HouseFont(tree->Font());
  // Owner drawing is what brings the OnHeaderDraw handler below into play. It is added to the
  // options already set, so the others stay.
  tree->Header()->SetOptions(tree->Header()->Options() | hoOwnerDraw);
  // A reference to the tree's own colours, so the assignments below change the tree directly.
  TVTColors& colors = tree->Colors();
  colors.GridLineColor = colors.TreeLineColor = kLines;
  colors.FocusedSelectionColor = colors.UnfocusedSelectionColor = kSelection;
  colors.FocusedSelectionBorderColor = colors.UnfocusedSelectionBorderColor = kSelection;
  colors.DropMarkColor = colors.DropTargetColor = colors.DropTargetBorderColor = kDrop;
  colors.BorderColor = kBorder;
  tree->SetPaintOptions(tree->PaintOptions() | toShowHorzGridLines | toShowVertGridLines);
  tree->OnHeaderDraw = [tree](TVTHeader* header, TVTHeaderPaintInfo& info, bool& defaultDraw) {
    // Set before the drawing starts, so the tree's own header drawing stays off even if an
    // exception cuts this one short.
    defaultDraw = false;
    try {
      TCanvas* canvas = info.TargetCanvas;
      const TRect& r = info.PaintRectangle;
      canvas->Brush()->SetStyle(bsSolid);
      canvas->Brush()->SetColor(kHeader);
      canvas->FillRect(r);
      // The right and bottom edges lie just outside the rectangle, hence the - 1: in a header from
      // 0 to 44 the line is drawn at 43.
      Line(canvas, r.Left, r.Bottom - 1, r.Right, r.Bottom - 1);
      // The last column of an auto-sizing header meets the tree's edge without a line.
      const bool last = info.Column == header->Columns()->Count() - 1;
      // The area beside the columns, reported as NoColumn, gets no line at its right either. Among
      // five columns, index 4 loses its line only with hoAutoResize set.
      if (info.Column != NoColumn && !(last && (header->Options() & hoAutoResize)))
        Line(canvas, r.Right - 1, r.Top, r.Right - 1, r.Bottom);
    } catch (...) {
    }
    (void)tree;
  };
  // A handler the view has set before this call is kept, unlike OnHeaderDraw, which is replaced
  // each time.
  if (!tree->OnPaintText)
    tree->OnPaintText = [](TVirtualStringTree*, TCanvas* canvas, TVirtualNode*, int, TVSTTextType) {
      canvas->Font()->SetColor(kText);
    };
}

void TVstUtils::InitVstHeaderFromFile(TVSTGridViewer* viewer, const QString& gridName, const TVstColumnHandler& handler,
                                      bool noCheckColumn) {
  const QString fileName = GetSubAppInfo()->GetConfigPath() + QStringLiteral("%1.dat").arg(gridName);
  if (!QFileInfo::exists(fileName)) return;
  IntfPtr<IColumnInfos> infos;
  NewColumnInfos(infos);
  if (infos && infos->LoadFromFile(fileName)) InitVstHeader(viewer, infos.get(), handler, noCheckColumn);
}

void TVstUtils::InitVstHeader(TVSTGridViewer* viewer, IColumnInfos* infos, const TVstColumnHandler& handler,
                              bool noCheckColumn) {
  const QString scope = QStringLiteral("TVstUtils.InitVstHeader");
  LogEnter(scope);
  try {
    TVSTColumns* columns = viewer->Columns();
    columns->Clear();
    if (!noCheckColumn) {
      TVSTColumn* check = columns->Add();
      check->SetWidth(30);
      check->SetFixed(true);
    }
    for (int i = 0; i < infos->GetCount(); ++i) {
      IntfPtr<IColumnInfo> info;
      infos->GetItem(i, info);
      // A required column that is not visible is still added, but AddColumnFromInfo hides it, so
      // its field stays present in the grid.
      if (!info || !(info->GetFlag(TColumnFlag::Visible) || info->GetFlag(TColumnFlag::Required))) continue;
      TVSTColumn* column = AddColumnFromInfo(viewer, info.get());
      // The index is the place in the grid, not in the descriptions. With a check column at 0 and
      // the second description skipped, the third one is reported as 2.
      if (handler) handler(info.get(), column, columns->Count() - 1);
    }
  } catch (const std::exception& e) {
    LogMessage(QStringLiteral("[TVstUtils.InitVstHeader]") + QString::fromUtf8(e.what()));
  }
  // Reached after a caught exception as well, so each logged entry has its matching leave.
  LogLeave(scope);
}

TVSTColumn* TVstUtils::AddColumnFromInfo(TVSTGridViewer* viewer, IColumnInfo* info) {
  TVSTColumn* column = viewer->Columns()->Add();
  column->SetCode(info->GetCode());
  column->SetVisible(info->GetFlag(TColumnFlag::Visible));
  column->SetCaption(info->GetCaption());
  column->SetFieldName(info->GetFieldName());
  column->SetFixed(info->GetFlag(TColumnFlag::Fixed));
  column->SetWidth(info->GetWidth());
  // Only columns flagged as importable can be edited.
  column->SetReadOnly(!info->GetFlag(TColumnFlag::Importable));
  // Alignment, sorting and value kind all follow from the data type through this one table, so a
  // type's behaviour is changed there and not here.
  const TVSTDataType& type = VSTDataType(info->GetDataType());
  column->SetAlignment(type.Alignment);
  column->SetSortType(type.SortType);
  column->SetValueKind(type.ValueKind);
  return column;
}
