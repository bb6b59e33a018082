// The reduction item editor: its layout, loading a summary onto the working
// copy, the matter grid with its in-cell editors and operation words, and
// the comparison, question and save before leaving a summary.

#include "f_FrmFJMJMSXEdit.h"

#include "f_FJMPublic.h"

#include "Business/NonResident/Categories/f_Kel_FJM_CategoryIntf.h"
#include "Business/NonResident/Schedules/f_Kel_FJM_JMXXMgrIntf.h"
#include "CONTROLS/Grid/f_VSTPublic.h"
#include "CONTROLS/Grid/f_VstEditorEx.h"
#include "CONTROLS/Grid/f_VstGridView.h"
#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/UIApplication.h"

namespace {

const QString kBlankPair = QStringLiteral("  ");
const QString kAddDelete = QStringLiteral("增加  删除");
constexpr TColor kBlue = 16024898;
constexpr TColor kLine = 14737632;
constexpr TColor kCaptionCell = 16381684;

// The published values of two objects differ, letter case aside.
bool ValuesDiffer(IBusinessObject* a, IBusinessObject* b) {
  // Values are paired by position, so the comparison presumes that both objects publish their
  // properties in the same order. A different count already settles it as a difference.
  const int count = a->GetPropCount();
  if (count != b->GetPropCount()) return true;
  for (int i = 0; i < count; ++i)
    if (a->GetPropValue(i).compare(b->GetPropValue(i), Qt::CaseInsensitive) != 0) return true;
  return false;
}

}  // namespace

void ShowJMSXEditor(int kind, IKel_FJM_JMSummarys* summaries, int index) {
  const TLogScope scope(QStringLiteral("ShowJMSXEditor"));
  Guarded(scope, nullptr, [&] {
    auto* dialog = CreateForm<TfrmFJMJMSXEdit>(UIApplication().Owner());
    // The dialog is freed on leaving this scope, also when ShowModal throws, instead of waiting
    // for its owner to go.
    const std::unique_ptr<TObject, void (*)(TObject*)> owned(dialog, FreeObject);
    // Kind and list must be set before ShowModal, because FormShow reads them to pick the column
    // layout and to load the first summary.
    dialog->SetKind(kind);
    dialog->SetSummaries(summaries, index);
    dialog->ShowModal();
  });
}

// --- the form

TfrmFJMJMSXEdit::TfrmFJMJMSXEdit(TComponent* owner) : Tfrm_CustomedDlg(owner) {
  SetName(QStringLiteral("frmFJMJMSXEdit"));
  SetCaption(QStringLiteral("减免事项附表填写"));
  lblSysTitle->SetCaption(QStringLiteral("减免事项附表查看"));
  lblSysTitle->SetWidth(300);
  SetClientWidth(999);
  SetClientHeight(567);
  BuildLayout();
  // The working copy is created once and reused: LoadCurrent assigns each summary onto this same
  // object, so it has to exist before the form is shown.
  Kel_FJM_JMXXManager()->NewJMSummary(Working);
  Viewer = std::make_unique<TVSTGridViewer>(pnlMain);
  TVstUtils::InitVst(Viewer.get(), false, false);
  HookGrid();
  OnShow = [this](TObject* sender) {
    Tfrm_CustomedDlg::FormShow(sender);
    FormShow(sender);
  };
  OnCloseQuery = [this](TObject* sender, bool& canClose) { FormCloseQuery(sender, canClose); };
}

TfrmFJMJMSXEdit::~TfrmFJMJMSXEdit() = default;

void TfrmFJMJMSXEdit::BeforeDestruction() {
  // The grid goes while the panel it stands on is still there.
  Viewer.reset();
  Tfrm_CustomedDlg::BeforeDestruction();
}

void TfrmFJMJMSXEdit::BuildLayout() {
  auto* client = MakeChild<TPanel>(this, this, "pnlClient", 0, 0, 0, 0);
  client->SetAlign(alClient);
  client->SetBevelOuter(bvNone);
  client->SetColor(clWhite);
  // The information grid: two rows of six cells, captions shaded.
  constexpr int kLeft = 20, kTop = 12, kWidth = 959, kRow = 36;
  const int percents[] = {12, 25, 12, 18, 12, 21};
  int lefts[7] = {kLeft};
  // Integer division rounds the widths down to 115, 239, 115, 172, 115 and 201, which puts the
  // running edges at 135, 374, 489, 661, 776 and 977.
  for (int i = 0; i < 6; ++i) lefts[i + 1] = lefts[i] + kWidth * percents[i] / 100;
  // Pinning the last edge to 979 gives the last column the two pixels lost to rounding, so the
  // table fills its full width.
  lefts[6] = kLeft + kWidth;
  const auto cell = [&](int row, int first, int last, bool caption, const QString& text) {
    // Rows advance by one pixel less than their height and cells are one pixel wider than their
    // column, so neighbours overlap and share a single border line. Row 0 covers 12 to 48 and row
    // 1 starts at 47.
    auto* panel = MakeChild<TPanel>(this, client, "", lefts[first], kTop + row * (kRow - 1),
                                    lefts[last + 1] - lefts[first] + 1, kRow);
    panel->SetBevelOuter(bvNone);
    panel->SetColor(kLine);
    // The face is inset by one pixel on each side; what stays visible of the line-coloured panel
    // behind it forms the border.
    auto* face = MakeChild<TPanel>(this, panel, "", 1, 1, panel->Width() - 2, kRow - 2);
    face->SetBevelOuter(bvNone);
    face->SetColor(caption ? kCaptionCell : clWhite);
    auto* label = MakeChild<TLabel>(this, face, "", 8, 8, face->Width() - 16, 20);
    label->SetTransparent(true);
    label->SetCaption(text);
    if (caption) label->SetAlignment(taRightJustify);
    return std::pair{face, label};
  };
  cell(0, 0, 0, true, QStringLiteral("姓名：  "));
  lblXM = cell(0, 1, 1, false, QString()).second;
  cell(0, 2, 2, true, QStringLiteral("证照类型：  "));
  lblZZLX = cell(0, 3, 3, false, QString()).second;
  cell(0, 4, 4, true, QStringLiteral("证照号码：  "));
  lblZZHM = cell(0, 5, 5, false, QString()).second;
  cell(1, 0, 0, true, QStringLiteral("所得项目：  "));
  lblSDXM = cell(1, 1, 3, false, QString()).second;
  auto [total, totalCaption] = cell(1, 4, 4, true, QString());
  pnlZJMSE = total;
  pnlZJMSE->SetName(QStringLiteral("pnlZJMSE"));
  // FormShow looks this label up by name to put in the wording of the kind, so the two names must
  // stay the same.
  totalCaption->SetName(QStringLiteral("lblZJMSECaption"));
  lblJMSE = cell(1, 5, 5, false, QString()).second;
  lblXM->SetName(QStringLiteral("lblXM"));
  lblZZLX->SetName(QStringLiteral("lblZZLX"));
  lblZZHM->SetName(QStringLiteral("lblZZHM"));
  lblSDXM->SetName(QStringLiteral("lblSDXM"));
  lblJMSE->SetName(QStringLiteral("lblJMSE"));

  pnlMain = MakeChild<TPanel>(this, client, "pnlMain", kLeft, kTop + 2 * kRow + 10, kWidth, 380);
  pnlMain->SetBevelOuter(bvNone);
  pnlMain->SetColor(clWhite);

  const auto button = [&](const char* name, const QString& caption, int left, int width) {
    TControl* b = MakeKelButton(this, pnl_Bottom, name, caption, left, 10, width, 32);
    b->Font()->SetColor(3355443);
    return b;
  };
  btnPrev = button("btnPrev", QStringLiteral("上一条"), 639, 74);
  btnPrev->OnClick = [this](TObject* sender) { btn2Click(sender); };
  btnNext = button("btnNext", QStringLiteral("下一条"), 721, 74);
  btnNext->OnClick = [this](TObject* sender) { btn3Click(sender); };
  btnSave = button("btnSave", QStringLiteral("保存"), 839, 60);
  btnSave->OnClick = [this](TObject* sender) { btnSaveClick(sender); };
  btnBack = button("btnBack", QStringLiteral("关闭"), 907, 60);
  btnBack->OnClick = [this](TObject* sender) { btnBackClick(sender); };
}

void TfrmFJMJMSXEdit::SetKind(int kind) {
  Kind = kind;
  // This wording ends up in the caption of the total, which FormShow builds from it.
  KindText = kind == 0 ? QStringLiteral("减免税额") : QStringLiteral("免税收入");
}

// Nothing is loaded here; the list and the position take effect when FormShow runs. LoadCurrent
// clamps the position to the list.
void TfrmFJMJMSXEdit::SetSummaries(IKel_FJM_JMSummarys* summaries, int index) {
  Summaries = summaries;
  Index = index;
}

void TfrmFJMJMSXEdit::FormShow(TObject*) {
  // The columns come from a layout chosen by kind and must be in place before LoadCurrent, since
  // the cell texts are found through the column's field name.
  TVstUtils::InitVstHeaderFromFile(
      Viewer.get(),
      Kind == 0 ? QStringLiteral("FLSD_QTFB_JMSXFB_JMSXEdit") : QStringLiteral("FLSD_QTFB_JMSXFB_MSSREdit"), {}, true);
  if (auto* caption = dynamic_cast<TLabel*>(FindComponent(QStringLiteral("lblZJMSECaption"))))
    caption->SetCaption(QStringLiteral("总%1：  ").arg(KindText));
  Viewer->InitColumns();
  TVirtualStringTree* tree = Viewer->MainTree();
  // Without this option the selected row stays marked when the grid loses the focus.
  tree->SetPaintOptions(tree->PaintOptions() & ~TVTPaintOptions(toHideSelection));
  UpdateButtons();
  LoadCurrent();
}

// The state is asked for anew at each use rather than stored, so the grid, the save button and the
// click handlers follow the same rule.
bool TfrmFJMJMSXEdit::IsEditable() { return !FJMMonthDeclared(); }

void TfrmFJMJMSXEdit::UpdateButtons() {
  const int count = Summaries ? Summaries->GetCount() : 0;
  // With three summaries, position 0 disables the previous button and position 2 the next one, as
  // 2 + 1 equals the count. One summary or none disables both.
  btnPrev->SetEnabled(!(Index == 0 || count <= 1));
  btnNext->SetEnabled(!(Index + 1 == count || count <= 1));
  btnSave->SetEnabled(IsEditable());
}

// --- loading

void TfrmFJMJMSXEdit::LoadCurrent() {
  if (!Summaries || Summaries->GetCount() == 0) return;
  Index = std::clamp(Index, 0, Summaries->GetCount() - 1);
  ListSummary = Summaries->GetItem(Index);
  if (!ListSummary) return;
  // Edits go to the copy while the list's own summary keeps its old values. That difference is
  // what IsChanged looks for, and SaveCurrent closes it.
  Working->Assign(ListSummary.get());
  // The empty row carries keys of the summary it was made for, so it must not survive a move to
  // another one.
  FPlaceholder = nullptr;
  const IntfPtr<INsrItem> person = Working->GetNsrItem();
  const IntfPtr<IZZLXCodeDict> types = GetZZLXCodeDict();
  const IntfPtr<ISDXMCodeDict> items = GetSDXMCodeDict();
  lblXM->SetCaption(person ? person->GetXM() : QString());
  lblZZLX->SetCaption(person && types ? types->GetCaption(person->GetZZLX()) : QString());
  lblZZHM->SetCaption(person ? person->GetZZHM() : QString());
  lblJMSE->SetCaption(GetBaseFuncs()->FormatFloat(2, Working->GetJMJE().ToDouble()));
  lblSDXM->SetCaption(items ? items->GetCaption(Working->GetSDXM()) : QString());
  LoadMatters();
}

// Rows are refilled in the order of the matters, which lets DeleteMatter use a row's index
// directly as the index of its matter.
void TfrmFJMJMSXEdit::LoadMatters() {
  Viewer->BeginUpdate();
  Viewer->DataList()->Clear();
  const IntfPtr<IKel_FJM_JMItems> matters = Working->GetJMItems();
  for (int i = 0; i < matters->GetCount(); ++i) Viewer->DataList()->Add(matters->GetItem(i)->GetObject());
  // A summary without matters offers one empty row to fill in. It joins
  // the summary's matters only once it is edited, so that showing it
  // changes nothing.
  if (matters->GetCount() == 0 && IsEditable()) {
    // An empty row that already exists is kept over a reload, and a new one is made only after it
    // was dropped or turned into a matter.
    if (!FPlaceholder) FPlaceholder = NewMatter();
    Viewer->DataList()->Add(FPlaceholder->GetObject());
  }
  Viewer->ShowData();
  Viewer->EndUpdate();
}

// The new matter takes its person, month, income item and other keys from the working summary, so
// that it belongs to the same record. It is not added to any list here; the caller decides whether
// it becomes a matter or just the empty row.
IntfPtr<IKel_FJM_JMItem> TfrmFJMJMSXEdit::NewMatter() {
  IntfPtr<IKel_FJM_JMItem> matter;
  Kel_FJM_JMXXManager()->NewJMItem(matter);
  matter->SetKJYWRID(Working->GetKJYWRID());
  matter->SetNsrItem(Working->GetNsrItem().get());
  matter->SetNSRID(Working->GetNSRID());
  matter->SetSDYF(Working->GetSDYF());
  matter->SetJMFS(Working->GetJMFS());
  matter->SetSDXM(Working->GetSDXM());
  return matter;
}

void TfrmFJMJMSXEdit::AddMatter() {
  const IntfPtr<IKel_FJM_JMItems> matters = Working->GetJMItems();
  // Adding from the empty row first turns that row into a real matter. A summary without matters
  // therefore goes from none to two, and the user sees one more row. The exchange clears the
  // field, so the same object cannot be added again later.
  if (FPlaceholder) matters->Add(std::exchange(FPlaceholder, nullptr).get());
  matters->Add(NewMatter().get());
  LoadMatters();
  Changed = true;
}

void TfrmFJMJMSXEdit::DeleteMatter(int row) {
  // The question names the record by the heading of the second column, and the row number is shown
  // counting from one: row 0 is asked about as 第1条.
  const QString caption = Viewer->Columns()->Count() > 1 ? Viewer->Columns()->GetColumn(1)->Caption() : QString();
  if (!GetUIService()->Confirm(QStringLiteral("确认要删除第%1条%2吗？").arg(row + 1).arg(caption), QString())) return;
  const IntfPtr<IKel_FJM_JMItems> matters = Working->GetJMItems();
  // With no matters, row 0 fails this test because 0 is not below the count of 0; it can then only
  // be the empty row, which is dropped and rebuilt by LoadMatters. Deleting the last real matter
  // also ends with a fresh empty row.
  if (row >= 0 && row < matters->GetCount())
    matters->Delete(row);
  else
    FPlaceholder = nullptr;  // the empty row starts afresh
  LoadMatters();
  Changed = true;
}

// --- the grid

QString TfrmFJMJMSXEdit::FieldOf(int column) const {
  TVSTColumn* c = Viewer->Columns()->GetColumn(column);
  return c ? c->FieldName().toUpper() : QString();
}

// A row object of another type yields null, and callers must test for that before using the
// result.
IKel_FJM_JMItem* TfrmFJMJMSXEdit::MatterOf(TObject* data) const { return dynamic_cast<IKel_FJM_JMItem*>(data); }

void TfrmFJMJMSXEdit::CellText(TObject* data, int column, QString& text) {
  IKel_FJM_JMItem* matter = MatterOf(data);
  if (!matter) return;
  const QString field = FieldOf(column);
  const IntfPtr<ITreeCodeDict> dict = GetTreeCodeDict();
  if (field == QLatin1String("XH")) {
    text = QString::number(Viewer->DataList()->IndexOf(data) + 1);
  } else if (field == QLatin1String("JMSX")) {
    text = dict ? dict->GetCaption(matter->GetJMSX()) : QString();
  } else if (field == QLatin1String("JMXZ")) {
    // This code is looked up together with the kind, the income item and the matter's JMSX, so its
    // caption can change when the JMSX does.
    text = dict ? dict->GetJMXZCaption(Kind, matter->GetSDXM(), matter->GetJMSX(), matter->GetJMXZ()) : QString();
  } else if (field == QLatin1String("JMJE")) {
    text = FormatMoneyText(matter->GetJMJE());
  } else if (field == QLatin1String("CZ")) {
    // Only the last row offers adding; the rows above it offer deletion alone. The two blanks
    // between the words are the separator WordAt splits on, so both must use the same text.
    const bool last = Viewer->DataList()->IndexOf(data) + 1 == Viewer->DataList()->Count();
    text = !IsEditable() ? QStringLiteral("--") : last ? kAddDelete : QStringLiteral("删除");
  } else if (auto* object = dynamic_cast<IBusinessObject*>(data); object && object->HasProperty(field)) {
    text = object->GetValue(field);
  }
}

void TfrmFJMJMSXEdit::HookGrid() {
  Viewer->Events()->SetOnGetText(
      [this](TObject*, TObject* data, QString& text, int column, int) { CellText(data, column, text); });
  Viewer->Events()->SetOnPaintText(
      [this](TVirtualStringTree* tree, TCanvas* canvas, TVirtualNode* node, int column, TVSTTextType) {
        // A selected row keeps its own text colour, so that the blue does not clash with the
        // selection. The "--" of a read-only month stays plain because it cannot be clicked.
        if (FieldOf(column) != QLatin1String("CZ") || tree->Selected(node)) return;
        const QString text = tree->Text(node, column);
        if (!text.isEmpty() && text != QLatin1String("--")) canvas->Font()->SetColor(kBlue);
      });
  Viewer->Events()->SetOnCreateEditor([this](TObject* data, int column, IntfPtr<IVTEditLink>& link) {
    IKel_FJM_JMItem* matter = MatterOf(data);
    // Returning without setting the link leaves the cell without one of these editors.
    if (!matter || !IsEditable()) return;
    const IntfPtr<IBusinessObject> object(dynamic_cast<IBusinessObject*>(data));
    const IntfPtr<IJMXXCodeDict> dict = GetJMXXCodeDict();
    QStringList names, codes;
    const QString field = FieldOf(column);
    if (field == QLatin1String("JMSX")) {
      // Names and codes are filled as parallel lists and joined with line breaks, so entry n of
      // one belongs to entry n of the other.
      if (dict) dict->GetJMSXList(Kind, matter->GetSDXM(), names, codes);
      link = new TComboBoxEditLink(object, true, names.join(QLatin1Char('\n')), codes.join(QLatin1Char('\n')),
                                   QStringLiteral("JMXZ"), QStringLiteral("JMSX"));
    } else if (field == QLatin1String("JMXZ")) {
      // The choices depend on the JMSX the matter has now, so they are fetched each time an editor
      // is created.
      if (dict) dict->GetJMXZList(Kind, matter->GetSDXM(), matter->GetJMSX(), names, codes);
      link = new TComboBoxEditLink(object, true, names.join(QLatin1Char('\n')), codes.join(QLatin1Char('\n')),
                                   QString(), QStringLiteral("JMXZ"));
    } else if (field == QLatin1String("JMJE")) {
      link = new TCurrencyEditLink(object, 2, QStringLiteral("JMJE"));
    }
  });
  TVirtualStringTree* tree = Viewer->MainTree();
  // Until it is edited, the empty row is known to the grid but not to the working summary.
  // Comparing row objects identifies it, and adding it here makes the edit count in IsChanged and
  // in the save.
  tree->OnEdited = [this](TVirtualStringTree*, TVirtualNode* node) {
    // An edited empty row becomes a matter of the summary.
    if (FPlaceholder && Viewer->MainViewer()->RowData(node) == FPlaceholder->GetObject())
      Working->GetJMItems()->Add(std::exchange(FPlaceholder, nullptr).get());
    Changed = true;
  };
  // The viewer's own handler is taken out before it is replaced and is then called first.
  // GridMouseUp can rebuild the rows, so it has to come last.
  const TMouseEvent viewerUp = tree->OnMouseUp;
  tree->OnMouseUp = [this, viewerUp](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
    if (viewerUp) viewerUp(sender, button, shift, x, y);
    GridMouseUp(x, y);
  };
  const TMouseMoveEvent viewerMove = tree->OnMouseMove;
  tree->OnMouseMove = [this, viewerMove](TObject* sender, TShiftState shift, int x, int y) {
    if (viewerMove) viewerMove(sender, shift, x, y);
    GridMouseMove(x, y);
  };
  tree->OnGetHint = [this](TVirtualStringTree* sender, TVirtualNode* node, int column, QString& hint) {
    auto* object = dynamic_cast<IBusinessObject*>(Viewer->MainViewer()->RowData(node));
    const QString field = FieldOf(column);
    if (!object || field.isEmpty() || !object->HasProperty(field)) return;
    const QString text = sender->Text(node, column);
    TVirtualTreeColumn* c = sender->Header()->Columns()->Items(column);
    // The width is measured on the canvas, so the canvas needs the tree's font first or the result
    // would fit some other text.
    sender->Canvas()->Font()->Assign(sender->Font());
    // The hint appears only when the text does not fit. With a text of 90, a margin of 4 and a
    // text margin of 4, the need is 102, so a column of 100 shows the hint and one of 102 does
    // not.
    if (c && sender->Canvas()->TextWidth(text) + 2 * sender->Margin() + sender->TextMargin() > c->Width()) hint = text;
  };
}

// Decides by the half of the cell, not by the measured width of the words. A text without the
// two-blank separator holds a single word, which is returned wherever the pointer is.
QString TfrmFJMJMSXEdit::WordAt(int x, const QString& text) {
  const qsizetype pair = text.indexOf(kBlankPair);
  if (pair < 0) return text.trimmed();
  TVirtualStringTree* tree = Viewer->MainTree();
  int left = -tree->OffsetX(), width = 0;
  for (int i = 0; i < Viewer->Columns()->Count(); ++i) {
    TVSTColumn* c = Viewer->Columns()->GetColumn(i);
    if (c->FieldName().compare(QLatin1String("CZ"), Qt::CaseInsensitive) == 0) {
      width = tree->Header()->Columns()->Items(i)->Width();
      break;
    }
    // Hidden columns take no room on screen, so their widths must not shift the left edge.
    if (c->Visible()) left += tree->Header()->Columns()->Items(i)->Width();
  }
  // For "增加  删除" in a column from 600 to 700, x = 620 gives the first two characters and x = 680
  // the text from position 4. The middle at 650 and the outer edges belong to neither word and
  // give an empty result.
  if (x > left && x < left + width / 2) return text.left(pair).trimmed();
  if (x > left + width / 2 && x < left + width) return text.mid(pair + kBlankPair.size()).trimmed();
  return {};
}

void TfrmFJMJMSXEdit::GridMouseMove(int x, int y) {
  TVirtualStringTree* tree = Viewer->MainTree();
  const THitInfo hit = tree->GetHitTestInfoAt(x, y);
  // The hand shows under the same conditions in which GridMouseUp looks for a word: an editable
  // month and the label of a CZ cell. The node is tested before the column is looked up.
  const bool hand = IsEditable() && hit.HitNode && FieldOf(hit.HitColumn) == QLatin1String("CZ") &&
                    (hit.HitPositions & hiOnItemLabel);
  tree->SetCursor(hand ? crHandPoint : crDefault);
}

void TfrmFJMJMSXEdit::GridMouseUp(int x, int y) {
  if (!IsEditable()) return;
  TVirtualStringTree* tree = Viewer->MainTree();
  const THitInfo hit = tree->GetHitTestInfoAt(x, y);
  // Clicks beside the rows, or on a row that is no matter, end here.
  if (!hit.HitNode || !MatterOf(Viewer->MainViewer()->RowData(hit.HitNode))) return;
  const QString field = FieldOf(hit.HitColumn);
  if (field == QLatin1String("CZ")) {
    if (!(hit.HitPositions & hiOnItemLabel)) return;
    const QString word = WordAt(x, tree->Text(hit.HitNode, hit.HitColumn));
    if (word == QStringLiteral("增加")) AddMatter();
    // The word matches at most one of the two, so the node's index is never read after AddMatter
    // has rebuilt the rows.
    if (word == QStringLiteral("删除")) DeleteMatter(static_cast<int>(hit.HitNode->Index));
  } else if (field == QLatin1String("JMSX") || field == QLatin1String("JMXZ") || field == QLatin1String("JMJE")) {
    // Editing starts only here: the tree's own switch stays off.
    Viewer->SetEditable(true);
    tree->EditNode(hit.HitNode, hit.HitColumn);
    Viewer->SetEditable(false);
  }
}

// --- leaving and saving

bool TfrmFJMJMSXEdit::IsChanged(IKel_FJM_JMSummary* listSummary, IKel_FJM_JMSummary* working) {
  // The same object, or null on both sides, counts as unchanged; null on just one side counts as
  // changed.
  if (listSummary == working) return false;
  if (!listSummary || !working) return true;
  if (ValuesDiffer(listSummary, working)) return true;
  // Persons are compared as objects, so two separate ones with equal values still count as a
  // change.
  if (listSummary->GetNsrItem().get() != working->GetNsrItem().get()) return true;
  const IntfPtr<IKel_FJM_JMItems> a = listSummary->GetJMItems(), b = working->GetJMItems();
  if (a.get() == b.get()) return false;
  if (!a || !b || a->GetCount() != b->GetCount()) return true;
  // Matters are compared pair by pair in their order, so the same matters in another order also
  // count as changed.
  for (int i = 0; i < a->GetCount(); ++i) {
    const IntfPtr<IKel_FJM_JMItem> x = a->GetItem(i), y = b->GetItem(i);
    if (!x || !y || ValuesDiffer(x.get(), y.get())) return true;
  }
  return false;
}

bool TfrmFJMJMSXEdit::ConfirmLeave() {
  // An open cell editor is ended before the comparison, so that the values are settled when they
  // are compared.
  if (IsEditable()) Viewer->EndEdit();
  if (!IsChanged(ListSummary.get(), Working.get())) return true;
  // The answers count from one in the order of the captions. Anything but the first two keeps the
  // user on the summary.
  switch (GetUIService()->AskButtons(QStringLiteral("提示消息"), QStringLiteral("您的数据尚未保存,是否保存？"),
                                     QStringLiteral("保存;不保存;取消"))) {
    case 1:
      // A failed check or save returns false, which keeps the form on this summary with the edits
      // still in place.
      return SaveCurrent();
    case 2:
      // The edits need no undoing: the next LoadCurrent overwrites the working copy from the
      // list's summary, or the form closes.
      Changed = false;
      return true;
    default:
      return false;
  }
}

// Runs in the order check, store, write back. The list's summary is touched only after both calls
// have succeeded, so a failure leaves it as it was.
bool TfrmFJMJMSXEdit::SaveCurrent() {
  const IntfPtr<IKel_FJM_JMXXManager> manager = Kel_FJM_JMXXManager();
  IntfPtr<IErrorInfo> errors;
  if (manager->VerifyJMSummary(Working.get()) == -1) {
    manager->GetErrorInfo(errors);
    ShowErrorResult(QStringLiteral("校验失败"), errors.get(), QStringLiteral("关闭"));
    return false;
  }
  if (manager->SaveObject(Working.get(), QString()) == -1) {
    manager->GetErrorInfo(errors);
    ShowErrorResult(QStringLiteral("保存失败"), errors.get(), QStringLiteral("关闭"));
    return false;
  }
  // From here on both sides hold the saved values, which is why a later leave has nothing to ask
  // about.
  ListSummary->Assign(Working.get());
  Changed = false;
  GetUIService()->ShowInfo(QStringLiteral("保存成功。"), QString());
  return true;
}

void TfrmFJMJMSXEdit::btnSaveClick(TObject*) {
  if (!IsEditable()) return;
  Viewer->EndEdit();
  // The values decide, as they do when leaving: an untouched empty row is no change.
  if (IsChanged(ListSummary.get(), Working.get()))
    SaveCurrent();
  else
    GetUIService()->ShowInfo(QStringLiteral("保存成功"), QString());
}

void TfrmFJMJMSXEdit::btn2Click(TObject*) {
  // Leaving must be settled before the position moves, because the comparison still needs the old
  // ListSummary, which LoadCurrent replaces.
  if (!ConfirmLeave() || Index <= 0) return;
  --Index;
  UpdateButtons();
  LoadCurrent();
}

void TfrmFJMJMSXEdit::btn3Click(TObject*) {
  // The upper bound is tested after the question; with three summaries, position 2 stops here as 2
  // + 1 reaches the count.
  if (!ConfirmLeave() || !Summaries || Index + 1 >= Summaries->GetCount()) return;
  ++Index;
  UpdateButtons();
  LoadCurrent();
}

// Closing raises OnCloseQuery, so the question about unsaved edits is asked there and not a second
// time here.
void TfrmFJMJMSXEdit::btnBackClick(TObject*) { Close(); }

void TfrmFJMJMSXEdit::FormCloseQuery(TObject*, bool& canClose) { canClose = ConfirmLeave(); }
