// The declaration view's form: its head, grid and memo; the refresh from the
// declaration manager, the schedules' loads, the checks and the grid's rows.

#include "f_YKYJReportDeclare.h"

#include "YKYJViewKinds.h"
#include "YKYJViewParts.h"
#include "f_YKYJViewManager.h"
#include "f_YKYJView_Main.h"

#include "CONTROLS/Grid/f_VSTPublic.h"
#include "CONTROLS/vxControls/KelResource.h"
#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Common/Framework/YKYJCalcManagerIntf.h"
#include "Common/Framework/YKYJJMXXManagerIntf.h"
#include "Common/Framework/YKYJSYBXManagerIntf.h"

#include "Platform/Json.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Memo.h"
#include "Platform/UI/MessageQueue.h"
#include "Platform/UI/Splitter.h"
#include "Platform/UI/Timer.h"
#include "Platform/VirtualTrees/VirtualStringTree.h"

namespace Wendle {

namespace {

constexpr TColor kTextColor = 0x333333;
constexpr TColor kTitleBar = 16024898;
constexpr TColor kHeaderColor = 16381684;
constexpr TColor kHeaderLine = 15855084;
// LayOutHead puts the three head rows at tops 17, 56 and 88, so this height has to leave room for
// the lowest row.
constexpr int kHeadHeight = 120;
// Index of the last entry in kColumns. GridText leaves this column without text, and
// OnAfterCellPaint draws the picture there instead, so the number must follow any reordering of
// the columns.
constexpr int kStatusColumn = 6;

// Returned by reference so that callers can assign it as well as read it. The pointer doesn't own
// the view: the view clears it on its own way out, which keeps ShowReportDeclare from freeing it
// twice.
Tfrm_YKYJReportDeclare*& Instance() {
  static Tfrm_YKYJReportDeclare* instance = nullptr;
  return instance;
}

const TYKYJFunctionRow kDeclareRow("06-05-00-00", [](int32_t hostArgument, TWinControl* parent, const QString&) {
  return ShowReportDeclare(hostArgument, parent);
});

// --- the tables

// The income kinds under the report row, in the grid's order, and the flag each shows.
struct TKindRow {
  const char16_t* Caption;
  TYKYJViewKind Kind;
  // Index into the form's FFlags. InitNodeItems copies that flag to the row, so a wrong pairing
  // shows another kind's result.
  TDeclareFlag Flag;
};
// clang-format off
const TKindRow kKindRows[] = {
    {u"正常工资薪金所得", vkGZXJ, dfWage},
    {u"全年一次性奖金收入", vkQNJ, dfBonus},
    {u"年金领取", vkNJLQ, dfAnnuity},
    {u"解除劳动合同一次性补偿金", vkJCHT, dfTermination},
    {u"提前退休一次性补贴", vkTQTX, dfEarlyRetirement},
    {u"稿酬所得", vkGCSD, dfAuthor},
    {u"劳务报酬所得(一般劳务、其他劳务)", vkLWBC, dfLabour},
    {u"劳务报酬所得(保险营销员、证券经纪人)", vkLWBCAccumulate, dfLabourAccumulate},
    {u"特许权使用费", vkTXQSD, dfRoyalty},
    {u"个人股权激励收入", vkGQJL, dfEquity},
};

// The keys of the declaration check's object, in the order they are read,
// and the flag each clears.
const struct { const char* Key; TDeclareFlag Flag; } kCheckKeys[] = {
    {"wage", dfWage}, {"labor", dfLabour}, {"laboraccu", dfLabourAccumulate}, {"Royalty", dfAuthor},
    {"Franchise", dfRoyalty}, {"njlq", dfAnnuity}, {"jcht", dfTermination}, {"TQTX", dfEarlyRetirement},
    {"JCHT", dfTermination}, {"qnj", dfBonus}, {"gqjl", dfEquity},
};
// clang-format on

// The attachment schedules: caption of the row and of the memo, the flag,
// the load (persons and entries of the month, 0 = loaded) and the check.
struct TScheduleRow {
  const char16_t* Caption;
  const char16_t* MemoCaption;
  const char* LogName;
  // Appended to the form's class name to make the log scope in LoadSchedule.
  TDeclareFlag Flag;
  int32_t (*Load)(IKel_YKYJ_CategoryManager& categories, const QString& month, int& persons, int& entries);
  // False with the reasons in errorInfo.
  bool (*Check)(IKel_YKYJ_CategoryManager& categories, IntfPtr<IErrorInfo>& errorInfo);
};

// The getter is passed as a pointer to member, so one helper serves the three schedules. A null
// object comes back as a null Manager, and the callers have a single pointer to test.
template <class Manager>
IntfPtr<Manager> ScheduleManager(IntfPtr<IBusinessObject> (IKel_YKYJ_CategoryManager::*getter)(),
                                 IKel_YKYJ_CategoryManager& categories) {
  const IntfPtr<IBusinessObject> object = (categories.*getter)();
  return object ? object.As<Manager>() : IntfPtr<Manager>();
}

// The error information is read after CanDeclare, so it belongs to this check. It is handed out on
// a pass too; DoVerifyDeclare looks at it after a refusal.
template <class Manager>
bool CheckSchedule(IntfPtr<Manager> manager, IntfPtr<IErrorInfo>& errorInfo) {
  // Without a manager there is nothing to refuse, so the check passes and errorInfo stays as it
  // was. The load returns -1 in the same case, so the schedule gets no row either.
  if (!manager) return true;
  const bool passes = manager->CanDeclare();
  errorInfo = manager->GetErrorInfo();
  return passes;
}

// Adds up two summary lists of one manager. With 3 persons and 5 entries in the first and 2
// persons and 2 entries in the second, the schedule gets 5 persons and 7 entries.
int32_t LoadRelief(IKel_YKYJ_CategoryManager& categories, const QString& month, int& persons, int& entries) {
  const auto manager = ScheduleManager<IKel_YKYJ_JMXXManager>(&IKel_YKYJ_CategoryManager::GetJMXXManager, categories);
  if (!manager || manager->LoadSummarys(month, 0) != 0) return -1;
  persons = entries = 0;
  for (const IntfPtr<IKel_YKYJ_JMSummarys>& list : {manager->GetJMSESummarys(), manager->GetMSSDSummarys()}) {
    // A missing list adds nothing and is no failure; the other one still counts.
    if (!list) continue;
    persons += list->GetPersonCount();
    entries += list->GetCount();
  }
  return 0;
}

int32_t LoadHealth(IKel_YKYJ_CategoryManager& categories, const QString& month, int& persons, int& entries) {
  const auto manager =
      ScheduleManager<IKel_YKYJ_SYJKBXManager>(&IKel_YKYJ_CategoryManager::GetSYJKBXManager, categories);
  // On this path the output arguments are left unwritten, so the caller must test the result
  // before using them.
  if (!manager || manager->LoadSummaryItems(month, 0, false) != 0) return -1;
  const IntfPtr<IKel_YKYJ_BXSummarys> list = manager->GetSummaryItems();
  // A successful load without a list counts as an empty schedule, which InitNodeItems then leaves
  // out of the grid.
  persons = list ? list->GetPersonCount() : 0;
  entries = list ? list->GetCount() : 0;
  return 0;
}

int32_t LoadPension(IKel_YKYJ_CategoryManager& categories, const QString& month, int& persons, int& entries) {
  const auto manager =
      ScheduleManager<IKel_YKYJ_SYYLBXManager>(&IKel_YKYJ_CategoryManager::GetSYYLBXManager, categories);
  if (!manager || manager->LoadSummaryItems(month, false) != 0) return -1;
  const IntfPtr<IKel_YKYJ_BXSummarys> list = manager->GetSummaryItems();
  persons = list ? list->GetPersonCount() : 0;
  entries = list ? list->GetCount() : 0;
  return 0;
}

// clang-format off
const TScheduleRow kScheduleRows[3] = {
    {u"减免事项附表", u"减免信息", "QueryJMSXItem", dfRelief, &LoadRelief,
     [](IKel_YKYJ_CategoryManager& c, IntfPtr<IErrorInfo>& e) {
       // The lambda captures nothing, which is what lets it convert to the plain function pointer
       // in Check.
       return CheckSchedule(ScheduleManager<IKel_YKYJ_JMXXManager>(&IKel_YKYJ_CategoryManager::GetJMXXManager, c), e);
     }},
    {u"商业健康保险附表", u"商业健康保险信息", "QuerySYJKItem", dfHealth, &LoadHealth,
     [](IKel_YKYJ_CategoryManager& c, IntfPtr<IErrorInfo>& e) {
       return CheckSchedule(
           ScheduleManager<IKel_YKYJ_SYJKBXManager>(&IKel_YKYJ_CategoryManager::GetSYJKBXManager, c), e);
     }},
    {u"税延养老保险附表", u"税延养老保险信息", "QuerySYYLItem", dfPension, &LoadPension,
     [](IKel_YKYJ_CategoryManager& c, IntfPtr<IErrorInfo>& e) {
       return CheckSchedule(
           ScheduleManager<IKel_YKYJ_SYYLBXManager>(&IKel_YKYJ_CategoryManager::GetSYYLBXManager, c), e);
     }},
};
// clang-format on

// The grid's columns: caption, width, right-aligned.
const struct {
  // The position in this table is the column number that GridText switches on, so captions can't
  // be moved without changing the cases there.
  const char16_t* Caption;
  int Width;
  bool Right;
} kColumns[] = {
    {u"报表名称", 268, false},  {u"纳税人数", 120, true},     {u"累计收入额", 120, true},  {u"应扣缴税额", 120, true},
    {u"已预缴税额", 120, true}, {u"应补(退)税额", 120, true}, {u"是否可申报", 120, false},
};

QString Money(Currency value) { return value.ToFixed(2); }

// Null when the category manager or its declaration manager is missing; callers have to test the
// result before use.
IntfPtr<IKel_DeclareManager> DeclareManager() {
  const IntfPtr<IKel_YKYJ_CategoryManager> categories = Kel_YKYJ_CategoryManager();
  return categories ? categories->GetDeclareManager() : IntfPtr<IKel_DeclareManager>();
}

// Sets no position. LayOutHead finds most of these labels by their component name, so a name
// changed here must be changed there as well.
TLabel* HeadLabel(TComponent* owner, TWinControl* parent, const char* name, const QString& caption, int height = 14,
                  bool bold = false) {
  TLabel* label = MakeLabel(owner, parent, name, height, kTextColor, bold);
  label->SetCaption(caption);
  return label;
}

}  // namespace

// --- the form

intptr_t ShowReportDeclare(int32_t, TWinControl* parent) {
  const TLogScope scope(QStringLiteral("ShowReportDeclare"));
  return Guarded(scope, nullptr, intptr_t(-1), [&] {
    // The old view goes before the new one is built, so two declaration views don't exist side by
    // side. Callers must not keep a pointer to the old one.
    if (Instance()) FreeObject(Instance());
    Instance() = nullptr;
    auto* view = new Tfrm_YKYJReportDeclare(parent);
    // Stored before the remaining steps: if one of them throws, the half-shown view is still known
    // here and the next call frees it.
    Instance() = view;
    view->SetParent(parent);
    view->SetAlign(alClient);
    TWinControl* main = parent ? parent->Parent() : nullptr;
    TCustomForm* mainForm = main ? GetParentForm(main) : nullptr;
    // Must come before Show, because showing runs FormShow and its Refresh posts to this window. A
    // handle of 0 means that no message is posted.
    view->SetMainView(mainForm ? mainForm->Handle() : 0);
    view->Show();
    return static_cast<intptr_t>(view->Handle());
  });
}

// The month is read once here and Refresh doesn't read it again, so the schedules load for the
// month that was current when the view was made.
Tfrm_YKYJReportDeclare::Tfrm_YKYJReportDeclare(TComponent* owner) : Tfrm_CustomedViewer(owner) {
  SetName(QStringLiteral("frm_YKYJReportDeclare"));
  SetColor(clWhite);
  SetBorderStyle(bsNone);
  // The member initializer sets the flags to False. Starting from True means that nothing reads as
  // refused before a check has run.
  std::fill(std::begin(FFlags), std::end(FFlags), true);
  BuildLayout();
  // A failure while reading the month is caught here, so the form is still built and laid out,
  // with the month label possibly empty.
  Guarded(TFailureSite(QStringLiteral("Tfrm_YKYJReportDeclare.FormCreate")), nullptr, [&] {
    const IntfPtr<IKel_DeclareManager> manager = DeclareManager();
    FSDYF = manager ? manager->GetSDYF() : QString();
    lbl_NY->SetCaption(GetBaseFuncs()->FormatDate(FSDYF, QStringLiteral("yyyy年MM月")));
  });
  // Runs after the month caption is set, since the position of the caption beside it depends on
  // that label's width.
  LayOutHead();
  OnShow = [this](TObject* sender) { FormShow(sender); };
}

Tfrm_YKYJReportDeclare::~Tfrm_YKYJReportDeclare() {
  // The test matters when another view has already taken the slot: an older view must not clear
  // the newer one's entry.
  if (Instance() == this) Instance() = nullptr;
  // The pictures are created without an owner, unlike the labels, panels and timer, so they have
  // to be deleted by hand.
  delete imgYes;
  delete imgNo;
}

void Tfrm_YKYJReportDeclare::BeforeDestruction() {
  // The grid lets go of its rows before they go.
  VSTMain->Clear();
  FItems.clear();
  if (Instance() == this) Instance() = nullptr;
  Tfrm_CustomedViewer::BeforeDestruction();
}

void Tfrm_YKYJReportDeclare::BuildLayout() {
  pnlHead = MakePanel(this, this, "pnlHead", alTop);
  pnlHead->SetHeight(kHeadHeight);
  auto* bar = MakePanel(this, pnlHead, "", alNone);
  bar->SetColor(kTitleBar);
  bar->SetBounds(0, 19, 4, 18);
  lbl_NY = HeadLabel(this, pnlHead, "lbl_NY", QString(), 16, true);
  lblCaption = HeadLabel(this, pnlHead, "lblCaption", QStringLiteral("申报表报送"), 16, true);
  // These captions and units have no member of their own. They are reached later through
  // FindComponent with the names given here.
  for (const auto& [name, caption] : {std::pair{"lblRSCaption", u"申报总人数："},
                                      {"lblSRZECaption", u"收入总额："},
                                      {"lblYNSECaption", u"应纳税额："},
                                      {"lblYINGKJSECaption", u"应扣缴税额："},
                                      {"lblRSUnit", u" 人"},
                                      {"lblSRZEUnit", u" 元"},
                                      {"lblYNSEUnit", u" 元"},
                                      {"lblYINGKJSEUnit", u" 元"}})
    HeadLabel(this, pnlHead, name, QString::fromUtf16(caption));
  lblRS = HeadLabel(this, pnlHead, "lblRS", QStringLiteral("0"), 14, true);
  lblSRZE = HeadLabel(this, pnlHead, "lblSRZE", QStringLiteral("0.00"), 14, true);
  lblYNSE = HeadLabel(this, pnlHead, "lblYNSE", QStringLiteral("0.00"), 14, true);
  lblYINGKJSE = HeadLabel(this, pnlHead, "lblYINGKJSE", QStringLiteral("0.00"), 14, true);
  HeadLabel(this, pnlHead, "lblSBLXCaption", QStringLiteral("申报类型："));
  lblSBLX = HeadLabel(this, pnlHead, "lblSBLX", QStringLiteral("申报类型"));
  HeadLabel(this, pnlHead, "lblStatusCaption", QStringLiteral("申报状态："));
  lblStatus = HeadLabel(this, pnlHead, "lblStatus", QStringLiteral("申报状态"));
  BuildButtons();
  // The buttons are placed from the right edge of the panel, so a change of width needs a new
  // layout.
  pnlHead->OnResize = [this](TObject*) { LayOutHead(); };

  mmoInfo = Make<TMemo>(this, this, "mmoInfo");
  mmoInfo->SetAlign(alBottom);
  mmoInfo->SetHeight(150);
  // Memo and splitter both dock to the bottom, and the splitter has to sit above the memo to
  // resize it; splBottomMoved docks it again after a drag.
  splBottom = Make<TSplitter>(this, this, "splBottom");
  splBottom->SetAlign(alBottom);
  splBottom->SetHeight(5);
  splBottom->OnMoved = [this](TObject* sender) { splBottomMoved(sender); };
  VSTMain = Make<TVirtualStringTree>(this, this, "VSTMain");
  VSTMain->SetAlign(alClient);
  StyleGrid();

  imgYes = new TPicture();
  imgNo = new TPicture();
  LoadPictureFromResource(imgYes, QStringLiteral("YKYJDeclareYes"), QStringLiteral("PNG"), QStringLiteral(".png"));
  LoadPictureFromResource(imgNo, QStringLiteral("YKYJDeclareNo"), QStringLiteral("PNG"), QStringLiteral(".png"));

  tmrFK = new TTimer(this);
  tmrFK->SetName(QStringLiteral("tmrFK"));
  // Stays off until FormShow has finished the first refresh, so no tick comes before the record
  // has been read.
  tmrFK->SetEnabled(false);
  tmrFK->SetInterval(1000);
  tmrFK->OnTimer = [this](TObject* sender) { tmrFKTimer(sender); };
}

void Tfrm_YKYJReportDeclare::StyleGrid() {
  for (const auto& c : kColumns) {
    TVirtualTreeColumn* column = VSTMain->Header()->Columns()->Add();
    column->SetText(QString::fromUtf16(c.Caption));
    column->SetWidth(c.Width);
    column->SetAlignment(c.Right ? taRightJustify : taLeftJustify);
  }
  VSTMain->Header()->SetOptions(VSTMain->Header()->Options() | hoVisible);
  TVstUtils::InitVstStyle(VSTMain, 36);
  VSTMain->SetSelectionOptions(VSTMain->SelectionOptions() | toFullRowSelect);
  // A node holds just a pointer to its row. The rows belong to FItems, so the tree must be cleared
  // before that list is.
  VSTMain->SetNodeDataSize(sizeof(TReportItem*));
  // Links a node to its row by index: a top-level node to FItems, a child to the Children of its
  // parent's row. Node 0 is the report, and its child 2 is the third kind that was filled, not the
  // third entry of kKindRows.
  VSTMain->OnInitNode = [this](TVirtualStringTree* tree, TVirtualNode* parent, TVirtualNode* node,
                               TVirtualNodeInitStates& states) {
    // The slot is emptied first, so a node whose index has no row reads as null and the text and
    // paint handlers skip it.
    TReportItem** slot = tree->GetNodeData<TReportItem*>(node);
    *slot = nullptr;
    if (!parent) {
      if (node->Index < FItems.size()) *slot = FItems[node->Index].get();
    } else if (TReportItem* owner = NodeItem(parent); owner && node->Index < owner->Children.size()) {
      *slot = owner->Children[node->Index].get();
    }
    // A row with children starts collapsed, with its expand button.
    if (*slot && !(*slot)->Children.empty()) states |= TVirtualNodeInitStates(ivsHasChildren);
  };
  VSTMain->OnInitChildren = [this](TVirtualStringTree*, TVirtualNode* node, unsigned& count) {
    const TReportItem* item = NodeItem(node);
    count = item ? static_cast<unsigned>(item->Children.size()) : 0;
  };
  VSTMain->OnGetText = [this](TVirtualStringTree*, TVirtualNode* node, int column, TVSTTextType, QString& text) {
    GridText(node, column, text);
  };
  VSTMain->OnAfterCellPaint = [this](TVirtualStringTree*, TCanvas* canvas, TVirtualNode* node, int column,
                                     const TRect& rect) {
    if (column != kStatusColumn) return;
    Guarded(TFailureSite(QStringLiteral("Tfrm_YKYJReportDeclare.VSTMainAfterCellPaint")), nullptr, [&] {
      const TReportItem* item = NodeItem(node);
      if (!item) return;
      const TPicture* picture = item->CanDeclare ? imgYes : imgNo;
      // An empty picture, for instance when its resource wasn't loaded, leaves the cell blank.
      if (picture->Empty()) return;
      // Centres the picture vertically: in a cell 36 high, a picture 16 high starts (36 - 16) / 2
      // = 10 below the top.
      canvas->Draw(rect.Left + 4, rect.Top + (rect.Bottom - rect.Top - picture->Height()) / 2, picture->Graphic());
    });
  };
  // The flat header: one background, a line below and one right of each column.
  VSTMain->OnHeaderDraw = [](TVTHeader*, TVTHeaderPaintInfo& info, bool& defaultDraw) {
    // Set outside the guard, so the tree doesn't add its own header drawing even when the painting
    // below fails.
    defaultDraw = false;
    Guarded(TFailureSite(QStringLiteral("Tfrm_YKYJReportDeclare.VSTMainHeaderDraw")), nullptr, [&] {
      TCanvas* canvas = info.TargetCanvas;
      const TRect& r = info.PaintRectangle;
      canvas->Brush()->SetStyle(bsSolid);
      canvas->Brush()->SetColor(kHeaderColor);
      canvas->FillRect(r);
      canvas->Pen()->SetColor(kHeaderLine);
      // The bottom and right edges of the rectangle lie just outside it, so both lines are drawn
      // one pixel further in.
      canvas->MoveTo(r.Left, r.Bottom - 1);
      canvas->LineTo(r.Right, r.Bottom - 1);
      canvas->MoveTo(r.Right - 1, r.Top);
      canvas->LineTo(r.Right - 1, r.Bottom);
    });
  };
}

void Tfrm_YKYJReportDeclare::LayOutHead() {
  // Row one: the month and the caption; row two: the totals; row three: the
  // type and the state; the buttons at the right of row two.
  lbl_NY->SetBounds(12, 17, lbl_NY->Width(), lbl_NY->Height());
  // The month label counts as at least 100 wide. If it is 80 wide the caption starts at 12 + 100 +
  // 16 = 128; if it is 130 wide, at 158.
  lblCaption->SetBounds(lbl_NY->Left() + std::max(lbl_NY->Width(), 100) + 16, 17, lblCaption->Width(),
                        lblCaption->Height());
  int x = 12;
  // Moves the shared x along row two, so the order of the calls is the order on screen. A name
  // that isn't found is skipped without leaving a gap.
  const auto place = [&](const char* name, int gapAfter) {
    auto* label = dynamic_cast<TLabel*>(FindComponent(QLatin1String(name)));
    if (!label) return;
    label->SetBounds(x, 56, label->Width(), label->Height());
    x += label->Width() + gapAfter;
  };
  for (const auto& [caption, value, unit] : {std::tuple{"lblRSCaption", "lblRS", "lblRSUnit"},
                                             {"lblSRZECaption", "lblSRZE", "lblSRZEUnit"},
                                             {"lblYNSECaption", "lblYNSE", "lblYNSEUnit"},
                                             {"lblYINGKJSECaption", "lblYINGKJSE", "lblYINGKJSEUnit"}}) {
    // Caption, value and unit touch, and the gap follows the unit. Widths of 70, 20 and 15 put the
    // next group at 12 + 105 + 36 = 153.
    place(caption, 0);
    place(value, 0);
    place(unit, 36);
  }
  x = 12;
  for (const auto& [caption, value] :
       {std::pair{"lblSBLXCaption", "lblSBLX"}, std::pair{"lblStatusCaption", "lblStatus"}}) {
    auto* label = dynamic_cast<TLabel*>(FindComponent(QLatin1String(caption)));
    auto* text = dynamic_cast<TLabel*>(FindComponent(QLatin1String(value)));
    if (!label || !text) continue;
    label->SetBounds(x, 88, label->Width(), label->Height());
    text->SetBounds(x + label->Width(), 88, text->Width(), text->Height());
    // Reserving at least 120 for the value keeps the next pair in place while short texts change.
    // A caption 70 wide with a text 56 wide moves x from 12 to 238.
    x += label->Width() + std::max(text->Width(), 120) + 36;
  }
  PlaceButtons(pnlHead->ClientWidth() - 12);
}

void Tfrm_YKYJReportDeclare::FormShow(TObject*) {
  // Set before Refresh because DoVerifyDeclare reads it to decide whether the record's SBFKXX text
  // goes into the memo.
  FFirstShow = true;
  Refresh();
  tmrFK->SetEnabled(true);
}

void Tfrm_YKYJReportDeclare::splBottomMoved(TObject*) {
  // Docked to the bottom again, above the memo.
  splBottom->SetAlign(alBottom);
}

// --- the refresh

void Tfrm_YKYJReportDeclare::Refresh() {
  const TLogScope scope(QStringLiteral("Tfrm_YKYJReportDeclare.Refresh"));
  // The earlier state is put back at the end rather than False, so a refresh started inside a
  // running action doesn't end that action's busy state.
  const bool wasBusy = FBusy;
  FBusy = true;
  Guarded(scope, nullptr, [&] {
    const IntfPtr<IKel_DeclareManager> manager = DeclareManager();
    // Leaves just the guarded block: the busy state is still restored and the main window still
    // gets its message.
    if (!manager) return;
    manager->ReSet();
    FInfo = manager->GetDeclareInfo();
    // The head, the checks and the rows use FInfo without a null test, so a new record stands in
    // when the manager has none.
    if (!FInfo) FInfo = manager->NewDeclareInfo();
    ShowHead();
    ShowButtons();
    // The order of these three steps matters. The schedules are loaded before their managers are
    // checked, and the rows come last because they copy the counts from the load and the flags
    // from the checks.
    DoLoadData();
    DoVerifyDeclare();
    InitNodeItems();
  });
  FBusy = wasBusy;
  // Posted rather than sent, so the refresh doesn't wait for the main window to handle it.
  if (FMainView) PostMessage(FMainView, CONST_UI_MSG_RefreshMain, 0, 0);
}

void Tfrm_YKYJReportDeclare::ShowHead() {
  lblRS->SetCaption(QString::number(FInfo->GetSBRS()));
  lblSRZE->SetCaption(Money(FInfo->GetSRE()));
  lblYNSE->SetCaption(Money(FInfo->GetYNSE()));
  lblYINGKJSE->SetCaption(Money(FInfo->GetYINGKJSE()));
  // A value other than 0 or 1 leaves the label with the text it had.
  if (FInfo->GetSBLX() == 0) lblSBLX->SetCaption(QStringLiteral("正常申报"));
  if (FInfo->GetSBLX() == 1) lblSBLX->SetCaption(QStringLiteral("更正申报"));
  lblStatus->SetCaption(FInfo->GetSBZTText());
  // The new captions change the label widths, and the positions in the row are summed from those
  // widths.
  LayOutHead();
}

void Tfrm_YKYJReportDeclare::DoLoadData() {
  const TLogScope scope(QStringLiteral("Tfrm_YKYJReportDeclare.DoLoadData"));
  Guarded(scope, nullptr, [&] {
    const IntfPtr<IProgressView> progress = GetUIService()->NewProgressView();
    progress->Start(QStringLiteral("正在查询数据。。。"), 100, QStringLiteral("进度"));
    const int positions[3] = {10, 30, 50};
    // The index is shared by positions, kScheduleRows and the two count arrays, so a further
    // schedule means extending all of them. LoadSchedule guards its own work, which lets the next
    // schedule load after one has failed.
    for (int schedule = 0; schedule < 3; ++schedule) {
      progress->SetPosition(positions[schedule]);
      LoadSchedule(schedule);
      progress->Step();
    }
    progress->Finish();
  });
}

void Tfrm_YKYJReportDeclare::LoadSchedule(int schedule) {
  const TScheduleRow& row = kScheduleRows[schedule];
  const TLogScope scope(QStringLiteral("Tfrm_YKYJReportDeclare.") + QLatin1String(row.LogName));
  // Zeroed before the load, so a failed one leaves the schedule without a row instead of keeping
  // the counts of an earlier refresh.
  FScheduleCounts[schedule] = 0;
  FScheduleEntries[schedule] = 0;
  Guarded(scope, nullptr, [&] {
    // Locals take the results, and the members change just after success, so the two counts stay
    // consistent.
    int persons = 0, entries = 0;
    if (row.Load(*Kel_YKYJ_CategoryManager(), FSDYF, persons, entries) != 0) return;
    FScheduleCounts[schedule] = persons;
    FScheduleEntries[schedule] = entries;
  });
}

void Tfrm_YKYJReportDeclare::DoVerifyDeclare() {
  const TLogScope scope(QStringLiteral("Tfrm_YKYJReportDeclare.DoVerifyDeclare"));
  // The checks that follow clear flags from this state; without the reset, a kind refused earlier
  // would stay refused after it was put right.
  std::fill(std::begin(FFlags), std::end(FFlags), true);
  Guarded(scope, nullptr, [&] {
    // A declared month isn't checked again: the flags stay True, its rows show the yes picture,
    // and no check messages are added.
    if (FInfo->GetSBBZ() == SBBZ_Declared) return;
    const IntfPtr<IKel_YKYJ_CategoryManager> categories = Kel_YKYJ_CategoryManager();
    // The calculation data is prepared before the manager is asked whether the month can be
    // declared.
    Kel_YKYJ_CalcManager()->PrepareCalcData(GetUIService()->NewProgressView().get());
    const IntfPtr<IKel_DeclareManager> manager = categories->GetDeclareManager();
    if (!manager->CanDeclare()) ReadCanDeclare(*manager);
    for (const TScheduleRow& row : kScheduleRows) {
      IntfPtr<IErrorInfo> errorInfo;
      FFlags[row.Flag] = row.Check(*categories, errorInfo);
      // The last argument keeps the memo's earlier lines, so the reasons of several refused
      // schedules stand one below another.
      if (!FFlags[row.Flag]) ShowResult(QString::fromUtf16(row.MemoCaption), errorInfo.get(), false, false);
    }
    if (FFirstShow) AddLine(FInfo->GetSBFKXX());
  });
}

void ReadDeclareCheck(const QString& text, bool (&flags)[dfCount], QStringList& lines) {
  // A refused check refuses the report, whatever the text names.
  flags[dfReport] = false;
  if (text.isEmpty()) {
    lines << QStringLiteral("预扣预缴报告表校验不通过。");
    return;
  }
  TJsonValue object;
  QString error;
  // A text that can't be read as an object is still shown whole, so the user sees the reason; just
  // the report is marked then, as no kind is known.
  if (!TJsonValue::TryParse(text, object, error) || !object.IsObject()) {
    lines << text;
    return;
  }
  // The memo's lines follow the order of the table, not that of the text. For
  // {"qnj":"b","wage":"a"} the lines are a, then b, and dfWage, dfBonus and dfReport end up False.
  for (const auto& check : kCheckKeys) {
    const QString value = object.TextAt(QLatin1String(check.Key));
    if (value.isEmpty()) continue;
    flags[check.Flag] = false;
    lines << value;
  }
}

void Tfrm_YKYJReportDeclare::ReadCanDeclare(IKel_DeclareManager& manager) {
  const IntfPtr<IErrorInfo> errorInfo = manager.GetErrorInfo();
  QStringList lines;
  // Missing error information is passed as an empty text, which gives the general failure line
  // instead of no message.
  ReadDeclareCheck(errorInfo ? errorInfo->GetText() : QString(), FFlags, lines);
  for (const QString& line : lines) AddLine(line);
}

// --- the rows

void Tfrm_YKYJReportDeclare::InitNodeItems() {
  const TLogScope scope(QStringLiteral("Tfrm_YKYJReportDeclare.InitNodeItems"));
  // The nodes point into FItems, so they have to go before the rows are freed in the next step.
  VSTMain->Clear();
  FItems.clear();
  Guarded(scope, nullptr, [&] {
    auto report = std::make_unique<TReportItem>();
    report->Name = QStringLiteral("综合所得预扣预缴表");
    report->RS = FInfo->GetSBRS();
    report->SRE = FInfo->GetSRE();
    report->YINGKJSE = FInfo->GetYINGKJSE();
    report->YKJSE = FInfo->GetYKJSE();
    report->YBTSE = FInfo->GetYBTSE();
    report->CanDeclare = FFlags[dfReport];
    const IntfPtr<IKel_YKYJ_CategoryManager> categories = Kel_YKYJ_CategoryManager();
    for (const TKindRow& row : kKindRows) {
      const IntfPtr<IKel_YKYJ_TaxItemManager> manager = YKYJKindManager(categories.get(), row.Kind);
      // A kind gets a row when its manager exists, its totals can be read and at least one person
      // is counted. The report row has no such condition and appears even for an empty month.
      int32_t persons = 0;
      Currency income;
      // The stored totals of the month, whatever the manager's lists hold.
      if (!manager || manager->GetMonthTotals(persons, income) != 0 || persons <= 0) continue;
      auto kind = std::make_unique<TReportItem>();
      kind->Name = QString::fromUtf16(row.Caption);
      kind->RS = persons;
      kind->SRE = income;
      kind->CanDeclare = FFlags[row.Flag];
      // Tells GridText to show dashes in the three tax columns, for which a kind row has no
      // figures.
      kind->IsKindRow = 1;
      report->Children.push_back(std::move(kind));
    }
    // Added after its kinds are complete. If building them fails, FItems stays empty and the grid
    // shows no rows rather than part of the report.
    FItems.push_back(std::move(report));
    for (int schedule = 0; schedule < 3; ++schedule) {
      // Entries decide whether the row appears, while the number shown in it is that of the
      // persons.
      if (FScheduleEntries[schedule] < 1) continue;
      auto item = std::make_unique<TReportItem>();
      item->Name = QString::fromUtf16(kScheduleRows[schedule].Caption);
      item->RS = FScheduleCounts[schedule];
      item->CanDeclare = FFlags[kScheduleRows[schedule].Flag];
      FItems.push_back(std::move(item));
    }
  });
  // The tree fills its nodes through OnInitNode by index into FItems, so the count is set once the
  // list is finished. Outside the guard, it also matches whatever was built before a failure.
  VSTMain->SetRootNodeCount(static_cast<unsigned>(FItems.size()));
}

// Null for a missing node, missing node data or a slot without a row, so the handlers need a
// single test.
TReportItem* Tfrm_YKYJReportDeclare::NodeItem(TVirtualNode* node) {
  if (!node) return nullptr;
  TReportItem** slot = VSTMain->GetNodeData<TReportItem*>(node);
  return slot ? *slot : nullptr;
}

void Tfrm_YKYJReportDeclare::GridText(TVirtualNode* node, int column, QString& text) {
  text.clear();
  const TReportItem* item = NodeItem(node);
  if (!item) return;
  // The report row comes first; the top-level rows after it are schedules.
  const bool schedule = !item->IsKindRow && !FItems.empty() && item != FItems.front().get();
  switch (column) {
    case 0:
      text = item->Name;
      return;
    case 1:
      text = QString::number(item->RS);
      return;
    case 2:
      // Kind rows have an income of their own and show it; a schedule has a person count but no
      // amounts.
      text = schedule ? QStringLiteral("--") : Money(item->SRE);
      return;
    case 3:
    case 4:
    case 5: {
      if (item->IsKindRow || schedule) {
        text = QStringLiteral("--");
        return;
      }
      // Columns 3 to 5 map to indexes 0 to 2, so column 4 shows YKJSE. The order here must match
      // the captions in kColumns.
      const Currency values[] = {item->YINGKJSE, item->YKJSE, item->YBTSE};
      text = Money(values[column - 3]);
      return;
    }
    // The status column ends here with its text empty, which leaves the cell free for the picture.
    default:
      return;
  }
}

}  // namespace Wendle
