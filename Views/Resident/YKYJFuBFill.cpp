// The schedule views' base: the strips, the grids' look and mouse, the
// callbacks of the edit dialogs and the file steps of export and import.

#include "YKYJFuBFill.h"

#include "YKYJViewParts.h"

#include "CONTROLS/Grid/f_VSTPublic.h"
#include "CONTROLS/vxControls/KelResource.h"
#include "CONTROLS/vxControls/f_DKDJPublics.h"
#include "CONTROLS/vxControls/f_PopMenuControl.h"
#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/ErrorInfo.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Common/Framework/f_Kel_DeclareInfoIntf.h"

#include "Platform/UI/Canvas.h"
#include "Platform/UI/GraphicsObjects.h"
#include "Platform/UI/MessageQueue.h"
#include "Platform/UI/Timer.h"
#include "Platform/VirtualTrees/VirtualStringTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Wendle {

namespace {

// A shared frame for the month's schedule views. The constructor lays out the strips and a
// one-shot timer, and a derived constructor then calls InitSchedule and MakeGrid. Grid rows carry
// no data: painting, text and mouse handling ask the derived class through RowFillState and
// CellText, while FGrids remembers for each grid where its image was last drawn and whether the
// pointer is on it. Clicking that image or double-clicking a row ends in the same btnModifyClick
// as the button. The free functions serve the edit dialogs' navigation and the export and import
// steps.
constexpr TColor kTextColor = 0x333333;
// TColor keeps red in the low byte, so the hex digits read blue CB, green EC, red FC.
constexpr TColor kToFill = TColor(0xCBECFC);  // RGB(252, 236, 203)
constexpr int kTitleHeight = 40;
constexpr int kButtonsHeight = 50;
constexpr UINT kRefreshMain = 35225;  // CONST_UI_MSG_RefreshMain

// The fixed 9 to 41 makes a button 32 high and centres it in the 50 high strip: (50 - 32) / 2 = 9.
TControl* StripButton(TComponent* owner, TWinControl* parent, const char* name, const QString& caption, int left,
                      int width, TScheduleButtonKind kind = sbNormal) {
  return MakeScheduleButton(owner, parent, name, caption, TRect(left, 9, left + width, 41), kind);
}

}  // namespace

// --- free helpers

TVirtualNode* ScheduleGridMove(TVirtualStringTree* grid, bool next, bool& atLast, bool& atFirst) {
  atLast = atFirst = false;
  if (!grid) return nullptr;
  if (!grid->FocusedNode()) {
    // Without a focused row neither direction applies: both flags stay false when the grid has a
    // first node, and both become true when it is empty, which tells the caller there is nowhere
    // to go.
    const bool any = VSTHasFirstNode(grid);
    atLast = atFirst = !any;
  } else if (next) {
    // Only the flag of the direction taken can become true; the other keeps the false set at the
    // start.
    atLast = !VSTSelectNextNode(grid);
  } else {
    atFirst = !VSTSelectPrevNode(grid);
  }
  if (grid->CanFocus()) grid->SetFocus();
  // Read after the move, so the caller gets the row now focused and not the one it came from.
  return grid->FocusedNode();
}

// The separators go first and the leading dots second, because removing a separator can bring a
// dot to the front: "/.a\b" becomes ".ab" and then "ab". Text made only of such characters ends up
// empty.
QString ScheduleFileNamePart(const QString& text) {
  QString clean;
  for (const QChar c : text)
    if (c != QLatin1Char('/') && c != QLatin1Char('\\') && c.category() != QChar::Other_Control) clean += c;
  while (clean.startsWith(QLatin1Char('.'))) clean.remove(0, 1);
  return clean;
}

// Just the part after the last dot is compared, so "a.XLS" stays as it is, "a.xlsx" becomes
// "a.xlsx.xls" and a name with a dot inside, such as "v1.2", becomes "v1.2.xls".
QString WithXlsExtension(const QString& fileName) {
  if (QFileInfo(fileName).suffix().toLower() == QLatin1String("xls")) return fileName;
  return fileName + QStringLiteral(".xls");
}

// True means the caller should stop, since the user has already been told; the message shows the
// file name without its folder.
bool ShowFileInUse(const QString& fileName) {
  if (!GetBaseFuncs()->IsFileInUse(fileName)) return false;
  GetUIService()->ShowInfo(
      QStringLiteral("\"%1\"文件正在被使用，请先关闭该文件，再进行本操作。").arg(QFileInfo(fileName).fileName()),
      QString());
  return true;
}

// The error code decides what the text is. With kReportFileErrorCode it is the path of a report
// file and goes to Execute; otherwise, or without an error object, it is the message itself and
// goes to ExecuteText.
int32_t AskImportResult(IErrorInfo* errorInfo) {
  const QString buttons = QStringLiteral("继续导入;取消");
  const QString caption = QStringLiteral("结果");
  const IntfPtr<IMessageDialog> dialog = GetUIService()->NewMessageDialog();
  const QString text = errorInfo ? errorInfo->GetText() : QString();
  if (!errorInfo || errorInfo->GetCode() != kReportFileErrorCode) return dialog->ExecuteText(text, buttons, caption);
  const int32_t pressed = dialog->Execute(text, buttons, caption);
  // Only a report the host wrote for us goes: a path elsewhere is nobody's to delete.
  const QString temp = GetSubAppInfo()->GetTempPath();
  // The added "/" makes the test stop at a folder boundary: with the folder "/tmp/app" a file in
  // "/tmp/app2" does not match. An empty temporary path has to be excluded first, because QDir
  // would take it for the current directory.
  if (!temp.isEmpty() && QFileInfo(text).absoluteFilePath().startsWith(QDir(temp).absolutePath() + QLatin1Char('/')))
    QFile::remove(text);
  return pressed;
}

// --- the form

Tfrm_YKYJFuBFill::Tfrm_YKYJFuBFill(TComponent* owner) : Tfrm_CustomedViewer(owner) {
  SetBounds(Left(), Top(), 1240, 700);
  SetColor(clWhite);
  SetBorderStyle(bsNone);
  // Both strips are children of pnlOperate, so its height has to be set by hand to their sum; see
  // SizeOperatePanel.
  pnlOperate = MakePanel(this, this, "pnlOperate", alTop);
  pnlTitle = MakePanel(this, pnlOperate, "pnlTitle", alTop);
  pnlTitle->SetHeight(kTitleHeight);
  lblSDYF = MakeLabel(this, pnlTitle, "lblSDYF", 16, kTextColor, true);
  lblSDYF->SetBounds(20, 14, 0, 0);
  lblTitle = MakeLabel(this, pnlTitle, "lblTitle", 16, kTextColor, true);
  lblTitle->SetBounds(130, 14, 0, 0);
  lblRSCaption = MakeLabel(this, pnlTitle, "lblRSCaption", 14, 0x666666);
  lblRSCaption->SetCaption(QStringLiteral("填写人数："));
  lblRS = MakeLabel(this, pnlTitle, "lblRS", 14, 0x666666);
  lblTotalCaption = MakeLabel(this, pnlTitle, "lblTotalCaption", 14, 0x666666);
  lblTotal = MakeLabel(this, pnlTitle, "lblTotal", 14, 0x666666);

  pnlButtons = MakePanel(this, pnlOperate, "pnlButtons", alTop);
  pnlButtons->SetHeight(kButtonsHeight);
  btnReturn = StripButton(this, pnlButtons, "btnReturn", QStringLiteral("返回"), 20, 80);
  popImport = Make<TPopControl>(this, pnlButtons, "popImport");
  popImport->SetButtonKind(bkUnUsually);
  popImport->SetText(QStringLiteral("导入"));
  popImport->SetBounds(110, 9, 100, 32);
  popImport->SetCursor(crHandPoint);
  btnModify = StripButton(this, pnlButtons, "btnModify", QStringLiteral("修改"), 220, 80, sbOK);
  btnExport = StripButton(this, pnlButtons, "btnExport", QStringLiteral("导出"), 310, 80);

  pnlClient = MakePanel(this, this, "pnlClient", alClient);
  pnlClient->SetBorderWidth(20);

  tmrLoad = new TTimer(this);
  tmrLoad->SetName(QStringLiteral("tmrLoad"));
  tmrLoad->SetEnabled(false);
  tmrLoad->SetInterval(10);
  tmrLoad->OnTimer = [this](TObject*) {
    // Switched off before the load, so one start gives one load. A load may open a modal dialog,
    // whose message loop would otherwise deliver a new tick every 10 ms and start the load again
    // inside itself.
    tmrLoad->SetEnabled(false);
    LoadOnTimer();
  };

  // Held by a plain pointer and released in the destructor; the grids' paint handlers use it for
  // each row's image.
  FFillImage = new TPicture();
  LoadPictureFromResource(FFillImage, QStringLiteral("YKYJFuBFill"), QStringLiteral("PNG"), QStringLiteral(".png"));

  // The handlers go through lambdas, so the pure virtual methods are looked up at the click, when
  // the derived object is complete.
  btnReturn->OnClick = [this](TObject* sender) { btnReturnClick(sender); };
  btnModify->OnClick = [this](TObject* sender) { btnModifyClick(sender); };
  btnExport->OnClick = [this](TObject* sender) { btnExportClick(sender); };
  popImport->OnPopSelect = [this](TObject*, const TPopRec* entry) { PopSelect(entry); };
  SizeOperatePanel(0);
}

Tfrm_YKYJFuBFill::~Tfrm_YKYJFuBFill() { delete FFillImage; }

// Must be called from the derived constructor or later: ClassName is pure virtual and has no body
// to run while this base is still being built.
void Tfrm_YKYJFuBFill::InitSchedule(const QString& title, const QString& totalCaption) {
  lblTitle->SetCaption(title);
  lblTotalCaption->SetCaption(totalCaption);
  Guarded(TFailureSite(ClassName() + QStringLiteral(".FormCreate")), nullptr, [&] {
    const IntfPtr<IKel_YKYJ_CategoryManager> categories = Kel_YKYJ_CategoryManager();
    const IntfPtr<IKel_DeclareManager> declare = categories ? categories->GetDeclareManager() : nullptr;
    const IntfPtr<IKel_DeclareInfo> info = declare ? declare->GetDeclareInfo() : nullptr;
    FSDYF = declare ? declare->GetSDYF() : QString();
    // Set last, so a failure on the way leaves the view read only. A missing record counts as read
    // only too.
    FEditable = info && info->GetSBBZ() != SBBZ_Declared;
  });
  // An empty month is not passed to FormatDate; the label is left blank.
  lblSDYF->SetCaption(FSDYF.isEmpty() ? QString() : GetBaseFuncs()->FormatDate(FSDYF, QStringLiteral("yyyy年MM月")));
  ShowTotals(0, QStringLiteral("0.00"));
}

void Tfrm_YKYJFuBFill::ShowTotals(int persons, const QString& total) {
  // "填写人数：N 人", then the total's caption, amount and " 元", one after the other.
  lblRS->SetCaption(QString::number(persons) + QStringLiteral(" 人"));
  lblTotal->SetCaption(total + QStringLiteral(" 元"));
  // The widths are read after the captions are set, since they depend on the text. The row starts
  // 40 right of the title but not before 480: a title at 130 that is 250 wide gives 420, so 480 is
  // used, and one 400 wide gives 570.
  int x = std::max(lblTitle->Left() + lblTitle->Width() + 40, 480);
  for (TLabel* label : {lblRSCaption, lblRS, lblTotalCaption, lblTotal}) {
    label->SetBounds(x, 16, label->Width(), label->Height());
    // The extra 30 comes only after the persons' number and separates the two caption and value
    // pairs.
    x += label->Width() + (label == lblRS ? 30 : 0);
  }
}

void Tfrm_YKYJFuBFill::BuildImportEntries() {
  // Cleared first, so that showing the form again does not double the entries.
  popImport->ClearItems();
  for (const auto& [caption, key, enabled] :
       {std::tuple{u"导入数据", "pmImportFile", FEditable}, std::tuple{u"模板下载", "pmDownload", true}}) {
    auto entry = std::make_unique<TPopRec>();
    entry->Caption = QString::fromUtf16(caption);
    entry->Key = QLatin1String(key);
    entry->Enabled = enabled;
    popImport->AddItem(std::move(entry));
  }
}

void Tfrm_YKYJFuBFill::PopSelect(const TPopRec* entry) {
  // A disabled entry is refused here as well, whatever the pop-up itself does with it.
  if (!entry || !entry->Enabled) return;
  if (entry->Key == QLatin1String("pmImportFile")) DoImport();
  if (entry->Key == QLatin1String("pmDownload")) DoDownloadTemplate();
}

// With no extra panel the height is 40 + 50 = 90; an extra panel of 110 makes it 200.
void Tfrm_YKYJFuBFill::SizeOperatePanel(int extra) { pnlOperate->SetHeight(extra + kTitleHeight + kButtonsHeight); }

void Tfrm_YKYJFuBFill::btnReturnClick(TObject*) { Close(); }

// Off and on again restarts the interval, so several calls in a row lead to one load.
void Tfrm_YKYJFuBFill::StartLoadTimer() {
  tmrLoad->SetEnabled(false);
  tmrLoad->SetEnabled(true);
}

void Tfrm_YKYJFuBFill::PostRefreshMain() {
  // Posted and not sent, so the caller goes on without waiting for the main view's refresh.
  if (FMainView) PostMessage(FMainView, kRefreshMain, 0, 0);
}

// --- the grids

Tfrm_YKYJFuBFill::TGridState* Tfrm_YKYJFuBFill::StateOf(TVirtualStringTree* grid) {
  // The pointer returned goes into the FGrids vector and is good only until the next MakeGrid,
  // which may move the elements.
  for (TGridState& state : FGrids)
    if (state.Grid == grid) return &state;
  return nullptr;
}

const Tfrm_YKYJFuBFill::TGridState* Tfrm_YKYJFuBFill::StateOf(TVirtualStringTree* grid) const {
  for (const TGridState& state : FGrids)
    if (state.Grid == grid) return &state;
  return nullptr;
}

bool Tfrm_YKYJFuBFill::Hovering(TVirtualStringTree* grid) const {
  const TGridState* state = StateOf(grid);
  // This is the answer of the last mouse move over the grid, not a fresh hit test; a grid not made
  // by MakeGrid gives false.
  return state && state->Hover;
}

void Tfrm_YKYJFuBFill::RefreshGrid(TVirtualStringTree* grid, int count) {
  // The same rows read again (a dialog saved one) keep the row the user is
  // on, so that the dialog's "下一条" goes on from it.
  const bool sameRows = static_cast<int>(grid->RootNodeCount()) == count;
  const TVirtualNode* focused = grid->FocusedNode();
  // The index is taken before Clear, which frees the nodes. With 12 rows before and after, row 3
  // is focused again; with 11 afterwards nothing is. Only the position is kept, so the row may
  // show another record.
  const int row = sameRows && focused ? static_cast<int>(focused->Index) : -1;
  grid->BeginUpdate();
  grid->Clear();
  // A negative count would turn into a huge number when made unsigned.
  grid->SetRootNodeCount(static_cast<unsigned>(std::max(count, 0)));
  grid->EndUpdate();
  if (row < 0) return;
  // This is a new node at the old position, so node pointers held across a refresh are no longer
  // valid.
  TVirtualNode* node = grid->RootNode(static_cast<unsigned>(row));
  grid->SetFocusedNode(node);
  grid->SetSelected(node, true);
}

TVirtualStringTree* Tfrm_YKYJFuBFill::MakeGrid(const char* name, const std::vector<TScheduleColumn>& columns,
                                               int imageColumn, bool imageCentred) {
  auto* grid = Make<TVirtualStringTree>(this, pnlClient, name);
  grid->SetAlign(alClient);
  for (const TScheduleColumn& c : columns) {
    TVirtualTreeColumn* column = grid->Header()->Columns()->Add();
    column->SetText(QString::fromUtf16(c.Caption));
    column->SetWidth(c.Width);
    column->SetAlignment(c.Right ? taRightJustify : taLeftJustify);
  }
  grid->Header()->SetOptions(grid->Header()->Options() | hoVisible);
  TVstUtils::InitVstStyle(grid, 0);
  grid->Font()->SetColor(kTextColor);
  grid->SetSelectionOptions(grid->SelectionOptions() | toFullRowSelect | toMultiSelect);
  // A flat list: no root indent before the first column's text.
  grid->SetPaintOptions(grid->PaintOptions() & ~(toShowButtons | toShowRoot | toShowTreeLines));
  // The handlers below find the image column and hover state through this entry.
  FGrids.push_back({grid, imageColumn, imageCentred, {}, false});

  grid->OnGetText = [this](TVirtualStringTree* tree, TVirtualNode* node, int column, TVSTTextType, QString& text) {
    text = column < 0 ? QString() : CellText(tree, node, column);
  };
  grid->OnBeforeCellPaint = [this](TVirtualStringTree* tree, TCanvas* canvas, TVirtualNode* node, int,
                                   const TRect& cellRect, TRect&) {
    const int state = RowFillState(tree, node);
    // The brush is set in full for each cell, as the canvas is shared and may still carry the
    // style and colour of earlier drawing.
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(state == 1 || state == 3 ? kToFill : clWhite);
    canvas->FillRect(cellRect);
  };
  grid->OnAfterCellPaint = [this](TVirtualStringTree* tree, TCanvas* canvas, TVirtualNode* node, int column,
                                  const TRect& rect) {
    TGridState* state = StateOf(tree);
    // A row without a summary reports -1 and gets no image.
    if (!state || column != state->ImageColumn || FFillImage->Empty() || RowFillState(tree, node) < 0) return;
    const int w = FFillImage->Width();
    const int h = FFillImage->Height();
    // In a cell 100 wide and 40 high, an image of 24 by 24 starts at 38 across when centred,
    // otherwise at 4, and at 8 down.
    const int left = state->Centred ? (rect.Width() - w) / 2 : 4;
    const int top = (rect.Height() - h) / 2;
    // Kept relative to the cell, so one rectangle serves the image in every row; the mouse handler
    // subtracts the cell's origin before comparing.
    state->ImageRect = TRect(left, top, left + w, top + h);
    canvas->Draw(rect.Left + left, rect.Top + top, FFillImage->Graphic());
  };
  grid->OnMouseMove = [this, grid](TObject*, TShiftState, int x, int y) {
    Guarded(TFailureSite(QStringLiteral("Tfrm_YKYJJMSEEdit.VSTEditMouseMove")), nullptr, [&] {
      TGridState* state = StateOf(grid);
      if (!state) return;
      const THitInfo hit = grid->GetHitTestInfoAt(x, y);
      bool over = false;
      if (hit.HitNode && hit.HitColumn == state->ImageColumn && RowFillState(grid, hit.HitNode) >= 0) {
        const TRect cell = grid->GetDisplayRect(hit.HitNode, hit.HitColumn, false);
        // For a cell starting at 700, a pointer at 705 is tested as 5.
        over = state->ImageRect.Contains(TPoint(x - cell.Left, y - cell.Top));
      }
      state->Hover = over;
      grid->SetCursor(over ? crHandPoint : crDefault);
    });
  };
  grid->OnClick = [this, grid](TObject* sender) {
    // Relies on the hover state left by the mouse move before the click.
    if (Hovering(grid)) btnModifyClick(sender);
  };
  grid->OnDblClick = [this, grid](TObject* sender) {
    if (grid->SelectedCount() > 0) btnModifyClick(sender);
  };
  grid->OnMouseUp = [grid](TObject*, TMouseButton, TShiftState, int x, int y) {
    // A release below the rows keeps only the focused row selected.
    if (grid->RootNodeCount() == 0 || grid->GetNodeAt(x, y)) return;
    TVirtualNode* focused = grid->FocusedNode();
    // Without a focused row the comparison excludes nothing and the whole selection is removed.
    for (TVirtualNode* node = grid->GetFirst(); node; node = grid->GetNext(node))
      if (node != focused && grid->Selected(node)) grid->SetSelected(node, false);
  };
  return grid;
}

}  // namespace Wendle
