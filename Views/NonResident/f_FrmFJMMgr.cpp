// The declaration centre's form: its layout, the guided steps, and the
// messages by which the other non-resident views report back.

#include "f_FrmFJMMgr.h"

#include "FJMViewCenter.h"
#include "FJMViewParts.h"

#include "Business/NonResident/Schedules/f_Kel_FJM_GQZRFBIntf.h"
#include "Business/NonResident/Schedules/f_Kel_FJM_JMXXMgrIntf.h"
#include "CONTROLS/Grid/f_VSTPublic.h"
#include "CONTROLS/Grid/f_VstGridView.h"
#include "CONTROLS/vxControls/f_GuideButton.h"
#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageList.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Memo.h"
#include "Platform/UI/MessageQueue.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/Splitter.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/WinUser.h"
#include "Platform/VirtualTrees/VirtualStringTree.h"

namespace {

// TColor keeps blue in the high byte and red in the low one. The next value, 16024898, is
// 0xF48542, which means red 0x42, green 0x85 and blue 0xF4.
constexpr TColor kLineColor = 15855084;
constexpr TColor kBlue = 16024898;

// The view entry's row of the centre.
const TFJMViewRow kCentreRow("09-01-00-00", "ShowFJMMgr", [](const TFJMViewArgs&) -> TCustomForm* {
  // The application object owns the form.
  return CreateForm<TFrmFJMMgr>(UIApplication().Owner());
});

// The arrow between two steps: a chevron on white.
void DrawStepArrow(TImage* image) {
  // The 46 by 38 size matches the slot pnlTopResize gives an arrow: 46 wide, and 54 - 16 = 38 high
  // at the top panel's initial height.
  auto bitmap = std::make_unique<TBitmap>(46, 38, pf24bit);
  TCanvas* canvas = bitmap->Canvas();
  canvas->Brush()->SetColor(clWhite);
  canvas->FillRect(TRect(0, 0, 46, 38));
  canvas->Pen()->SetColor(0xC8C8C8);
  canvas->Pen()->SetWidth(2);
  // The tip at y 19 is half of 38, so the chevron stands in the vertical middle.
  canvas->MoveTo(18, 11);
  canvas->LineTo(26, 19);
  canvas->LineTo(18, 27);
  image->Picture()->SetGraphic(bitmap.get());
}

// Builds one step button of the top bar. It gets no bounds here, because pnlTopResize places it,
// and its click handler is attached by BuildLayout.
TGuideButton* MakeStep(TComponent* owner, TWinControl* parent, const char* name, int tag, const QString& text) {
  auto* button = MakeNamed<TGuideButton>(owner, parent, name);
  // ShowStep reads the tag as the step number and ignores anything outside 1 to 3.
  button->SetTag(tag);
  button->SetText(text);
  // Style 1 is the look without a hint; SetGuideHint switches to 0 when there is a hint to show.
  button->SetGuideStyleIndex(1);
  button->SetFontName(QStringLiteral("微软雅黑"));
  button->SetFontSize(11);
  button->SetFontSizeEx(10);
  button->SetColorNormal(16381684);
  button->SetColorDown(kBlue);
  button->SetBorderColor(kLineColor);
  button->SetBorderDownColor(kBlue);
  button->SetFontColor(5592405);
  button->SetFontDownColor(clWhite);
  button->SetCursor(crHandPoint);
  return button;
}

// clang-format off
const TFJMGridColumn kIncomeColumns[] = {
    {u"所得项目名称", 313, taLeftJustify}, {u"填写状态", 80, taLeftJustify}, {u"纳税人数", 80, taRightJustify},
    {u"当期收入总额", 100, taRightJustify}, {u"应纳税额", 100, taRightJustify}, {u"应补退税额", 120, taRightJustify},
    {u"操作", 120, taCenter}};
// These widths add up to 913 (463 + 3 * 150), the same as the income columns, so the two grids end
// at the same edge. Keep the sums equal when changing a column.
const TFJMGridColumn kScheduleColumns[] = {
    {u"附表名称", 463, taLeftJustify}, {u"填写状态", 150, taLeftJustify}, {u"填写人数", 150, taRightJustify},
    {u"操作", 150, taCenter}};
// clang-format on

// A title row of a filling step: the blue bar, the month and the title.
TPanel* MakeTitleRow(TComponent* owner, TWinControl* parent, const char* name, TLabel*& month, TLabel*& title,
                     const char* monthName, const char* titleName, const QString& caption) {
  TPanel* row = MakeWhitePanel(owner, parent, name, alTop);
  row->SetHeight(48);
  auto* bar = MakeNamed<TPanel>(owner, row, "");
  bar->SetBevelOuter(bvNone);
  bar->SetColor(kBlue);
  bar->SetBounds(0, 16, 4, 18);
  // The month's caption starts empty and is set by FormShow. The title's fixed x of 130 leaves 118
  // pixels for it.
  month = MakeViewLabel(owner, row, monthName, QString(), 0x333333, true, 16);
  month->SetBounds(12, 14, 0, 0);
  title = MakeViewLabel(owner, row, titleName, caption, 0x333333, true, 16);
  title->SetBounds(130, 14, 0, 0);
  return row;
}

}  // namespace

// Posts rather than sends, so the caller goes on before the message is handled. A null or already
// destroyed window is skipped silently, and the caller is not told.
void PostToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsWindow(window)) PostMessage(window, message, wParam, lParam);
}

// --- the form

TFrmFJMMgr::TFrmFJMMgr(TComponent* owner) : Tfrm_CustomedViewer(owner) {
  SetName(QStringLiteral("FrmFJMMgr"));
  SetBounds(Left(), Top(), 971, 591);
  SetColor(clWhite);
  BuildLayout();
  BuildSendStep();
  // The handlers are attached after the layout is built, since FormCreate and FormShow use its
  // grids and labels without null checks.
  OnCreate = [this](TObject* sender) { FormCreate(sender); };
  OnShow = [this](TObject* sender) { FormShow(sender); };
}

TFrmFJMMgr::~TFrmFJMMgr() = default;

void TFrmFJMMgr::BeforeDestruction() {
  // The grid is released before the base class starts its own teardown.
  EntryGrid.reset();
  Tfrm_CustomedViewer::BeforeDestruction();
}

void TFrmFJMMgr::BuildLayout() {
  pnlTop = MakeWhitePanel(this, this, "pnlTop", alTop);
  pnlTop->SetHeight(54);
  pnlTop->OnResize = [this](TObject* sender) { pnlTopResize(sender); };
  btnTXBB = MakeStep(this, pnlTop, "btnTXBB", 1, QStringLiteral("1 收入及减除填写"));
  btnTXBB->SetDown(true);
  btnSplt1 = MakeNamed<TImage>(this, pnlTop, "btnSplt1");
  DrawStepArrow(btnSplt1);
  btnTXFB = MakeStep(this, pnlTop, "btnTXFB", 2, QStringLiteral("2 附表填写"));
  btnSplt2 = MakeNamed<TImage>(this, pnlTop, "btnSplt2");
  DrawStepArrow(btnSplt2);
  btnSBBBS = MakeStep(this, pnlTop, "btnSBBBS", 3, QStringLiteral("3 申报表报送"));
  btnTXBB->OnClick = [this](TObject* sender) { btnTXBBClick(sender); };
  btnTXFB->OnClick = [this](TObject* sender) { btnTXFBClick(sender); };
  btnSBBBS->OnClick = [this](TObject* sender) { btnSBBBSClick(sender); };

  pnlMain = MakeWhitePanel(this, this, "pnlMain", alClient);
  // The white margins of the filling steps: 20 left and right, 16 below.
  pnlMain->OnResize = [this](TObject*) {
    // The null check is needed because this handler is attached before the two panels are made. A
    // panel width of 971 gives a step 931 wide; very small sizes are clamped to 0 instead of
    // turning negative.
    for (TPanel* step : {pnlFLSDMain, pnlFLSDFB})
      if (step) step->SetBounds(20, 0, std::max(0, pnlMain->Width() - 40), std::max(0, pnlMain->Height() - 16));
  };
  // No alignment here, as the resize handler of pnlMain sets the bounds and an aligned panel would
  // lose the margins.
  pnlFLSDMain = MakeWhitePanel(this, pnlMain, "pnlFLSDMain", alNone);
  MakeTitleRow(this, pnlFLSDMain, "pnlFLSDTitle", lblSDYF, lbl3, "lblSDYF", "lbl3",
               QStringLiteral("非居民代扣代缴申报"));
  VSTFLSDGrid = MakeColumnGrid(this, pnlFLSDMain, "VSTFLSDGrid", kIncomeColumns);

  pnlFLSDFB = MakeWhitePanel(this, pnlMain, "pnlFLSDFB", alNone);
  TPanel* title =
      MakeTitleRow(this, pnlFLSDFB, "pnlFLSDFBTitle", lblSDYF2, lbl1, "lblSDYF2", "lbl1", QStringLiteral("其他附表"));
  lbl2 = MakeViewLabel(
      this, title, "lbl2",
      QStringLiteral("（非居民所得申报表中填写了“减免税额“的需填写减免事项附表，填写了“股权转让所得”的需填写"
                     "个人股东股权转让信息表）"),
      0x8C8C8C, false, 12);
  lbl2->SetBounds(210, 18, 0, 0);
  VSTFLSDFBGrd = MakeColumnGrid(this, pnlFLSDFB, "VSTFLSDFBGrd", kScheduleColumns);
  il1 = new TImageList(this);
  il1->SetName(QStringLiteral("il1"));
  {
    // The mark of a schedule that is "待完善": an orange dot.
    auto mark = std::make_unique<TBitmap>(16, 16, pf24bit);
    mark->Canvas()->Brush()->SetColor(clWhite);
    mark->Canvas()->FillRect(TRect(0, 0, 16, 16));
    // Blue is the high byte here too, so 0x1E90FF is full red with some green, an orange.
    mark->Canvas()->Brush()->SetColor(0x1E90FF);
    mark->Canvas()->Pen()->SetColor(0x1E90FF);
    mark->Canvas()->Ellipse(TRect(3, 3, 13, 13));
    // The list was empty, so this mark gets index 0.
    il1->Add(mark.get());
  }
  VSTFLSDFBGrd->SetImages(il1);
  HookIncomeGrid();
  HookScheduleGrid();
}

void TFrmFJMMgr::FormCreate(TObject*) {
  TVstUtils::InitVstStyle(VSTFLSDGrid, 0);
  TVstUtils::InitVstStyle(VSTFLSDFBGrd, 0);
  // Each node of the two trees carries exactly one pointer. Code that reads or writes node data
  // must keep to that size.
  VSTFLSDGrid->SetNodeDataSize(sizeof(void*));
  VSTFLSDFBGrd->SetNodeDataSize(sizeof(void*));
  Messages.clear();
}

// The category manager is fetched on first use and kept. While none is available the result is
// null, and the next call tries again.
IntfPtr<IFJMDeclareManager> TFrmFJMMgr::DeclareManager() {
  if (!FCategories) FCategories = Kel_FJM_CategoryManager();
  return FCategories ? FCategories->GetDeclareManager() : nullptr;
}

IntfPtr<IKel_DeclareInfo> TFrmFJMMgr::DeclareInfo() {
  const IntfPtr<IFJMDeclareManager> manager = DeclareManager();
  if (!manager) return nullptr;
  IntfPtr<IKel_DeclareInfo> info = manager->GetDeclareInfo();
  // A month without a record reads as a new, empty one.
  return info ? info : manager->NewDeclareInfo();
}

// The month comes from the declare manager on each call and is empty when there is no manager.
QString TFrmFJMMgr::SDYF() {
  const IntfPtr<IFJMDeclareManager> manager = DeclareManager();
  return manager ? manager->GetSDYF() : QString();
}

void TFrmFJMMgr::FormShow(TObject*) {
  // The flag makes calls alternate: one that finds it set only clears it and returns, and the next
  // one loads. It is set before the loading starts, so a failed load still counts as done.
  if (ShowToggle) {
    ShowToggle = false;
    return;
  }
  ShowToggle = true;
  Handled("FormShow", [&] {
    ShowStep(btnTXBB);
    const QString month = GetBaseFuncs()->FormatDate(SDYF(), QStringLiteral("yyyy年MM月"));
    lblSDYF->SetCaption(month);
    lblSDYF2->SetCaption(month);
    LoadIncomeGrid();
    LoadScheduleGrid();
    // Only visibility changes for the third step and its arrow. pnlTopResize still reserves their
    // room, so the first two buttons keep their widths.
    const bool hidden = GetPlatform()->TestFunctionId(QStringLiteral("22"));
    btnSBBBS->SetVisible(!hidden);
    btnSplt2->SetVisible(!hidden);
  });
}

void TFrmFJMMgr::ShowStep(TGuideButton* button) {
  // Null arrives when a click's sender is not a TGuideButton, because the click handlers pass on
  // the result of a dynamic_cast.
  if (!button) return;
  const int step = button->Tag();
  if (step < 1 || step > 3) return;
  btnTXBB->SetDown(step == 1);
  btnTXFB->SetDown(step == 2);
  btnSBBBS->SetDown(step == 3);
  pnlFLSDMain->SetVisible(step == 1);
  pnlFLSDFB->SetVisible(step == 2);
  // Steps 1 and 2 share pnlMain and swap the panels inside it, while step 3 replaces pnlMain as a
  // whole with pnlSent.
  pnlMain->SetVisible(step != 3);
  pnlSent->SetVisible(step == 3);
  // The step shown lays its margins out at its present size.
  for (TPanel* panel : {pnlMain, pnlSent})
    if (panel->OnResize) panel->OnResize(panel);
}

void TFrmFJMMgr::btnTXBBClick(TObject* sender) { ShowStep(dynamic_cast<TGuideButton*>(sender)); }
void TFrmFJMMgr::btnTXFBClick(TObject* sender) { ShowStep(dynamic_cast<TGuideButton*>(sender)); }

void TFrmFJMMgr::pnlTopResize(TObject*) {
  constexpr int kLeft = 20, kRight = 20, kTop = 16;
  const int height = pnlTop->Height() - kTop;
  const int splitters = btnSplt1->Width() + btnSplt2->Width();
  // With a client width of 971 and two 46 pixel arrows, (971 - 40 - 92) / 3 gives 279. The x
  // positions are then 20, 299, 345, 624 and 670.
  const int width = std::max(0, (pnlTop->ClientWidth() - kLeft - kRight - splitters) / 3);
  int x = kLeft;
  btnTXBB->SetBounds(x, kTop, width, height);
  btnSplt1->SetBounds(x += width, kTop, 46, height);
  btnTXFB->SetBounds(x += 46, kTop, width, height);
  btnSplt2->SetBounds(x += width, kTop, 46, height);
  x += 46;
  // The last button takes what is left up to the right margin, including the division's remainder:
  // 971 - 20 - 670 = 281 rather than 279.
  btnSBBBS->SetBounds(x, kTop, std::max(0, pnlTop->ClientWidth() - kRight - x), height);
}

void TFrmFJMMgr::UpdateScheduleHint() {
  const IntfPtr<IKel_FJM_JMXXManager> reductions = Kel_FJM_JMXXManager();
  // The hint is cleared only when a manager exists and reports that declaring is possible; a
  // missing manager shows the hint as well.
  SetGuideHint(btnTXFB, reductions && reductions->GetCanDeclare() ? QString() : QStringLiteral("有附表待完善"));
}

// An empty hint restores the plain style and clears the extra text. Otherwise the hint is shown in
// round brackets, which callers must not add themselves.
void TFrmFJMMgr::SetGuideHint(TGuideButton* button, const QString& hint) {
  button->SetGuideStyleIndex(hint.isEmpty() ? 1 : 0);
  button->SetTextEx(hint.isEmpty() ? QString() : QStringLiteral("(%1)").arg(hint));
}

void TFrmFJMMgr::Handled(const char* handler, const std::function<void()>& body) {
  const QString name = QStringLiteral("TFrmFJMMgr.%1").arg(QLatin1String(handler));
  // A failure "[TFrmFJMMgr.FormShow]text" is shown as "text". The cut is at the first closing
  // bracket, so later ones in the message stay; with no bracket, indexOf gives -1 and the whole
  // text is shown.
  Guarded(
      TFailureSite(name), nullptr,
      [](const QString& failure) {
        // The message without the bracketed name the log line carries.
        GetUIService()->ShowInfo(failure.mid(failure.indexOf(QLatin1Char(']')) + 1), QString());
      },
      body);
}

// The base class sees every message first, then the centre acts on its own three.
void TFrmFJMMgr::WndProc(TMessage& message) {
  Tfrm_CustomedViewer::WndProc(message);
  switch (message.Msg) {
    case CONST_UI_MSG_FJMDataChanged:
      Handled("WndProc", [&] {
        if (message.WParam == 1) {
          // The month's record and schedules are read anew: a change made
          // behind the centre shows at once.
          if (const IntfPtr<IFJMDeclareManager> manager = DeclareManager()) {
            // This must come before the reductions are loaded, since SDYF() below takes the month
            // from this manager.
            manager->ReSet();
            manager->Init();
          }
          if (const IntfPtr<IKel_FJM_JMXXManager> reductions = Kel_FJM_JMXXManager())
            reductions->Init(SDYF(), QStringLiteral("FORCEUPDATE"));
          // The progress view is a temporary that this form holds only until the call ends, so the
          // raw pointer is meant for use during Init.
          if (const IntfPtr<IFJM_GQZRFB_Manager> transfers = FJM_GQZRFB_Manager())
            transfers->Init(QString(), GetUIService()->NewProgressView().get());
          // Invalidate repaints the existing nodes; it does not add or remove rows.
          VSTFLSDGrid->Invalidate();
        }
        // Runs for every WParam, so a sender that needs only the hint refreshed can pass something
        // other than 1. After a reload it reads the fresh reductions.
        UpdateScheduleHint();
      });
      return;
    case CONST_UI_MSG_FJMGotoStep:
      // Only step 3 can be reached by message, through the same handler as a click; other step
      // numbers are ignored.
      if (message.WParam == 3) btnSBBBSClick(btnSBBBS);
      return;
    case CONST_UI_MSG_FJMRefreshDeclare:
      // Failures here are reported under the name WMRefreshDeclare, not WndProc, which tells them
      // apart from those of the data change.
      Handled("WMRefreshDeclare", [&] { LoadDeclareStep(false); });
      return;
    default:
      return;
  }
}
