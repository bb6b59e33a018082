/*
 * Builds the client's start page in its constructor and keeps it current through posted messages
 * and timers. Showing it sets the income month, the menus, the nine function cells and the
 * notices, and posts the start-up duties. Activation and an accepted month change post
 * WM_HOME_LOGINED, which reformats the cell captions. A picked month runs from FrmRQ through
 * MonthPicked to dtSDYFCloseUp, which either hands it to the current-period service or puts the
 * old month back. gHomePage points to the live page, and FCells must be filled in grid order
 * because PlaceCells works by index.
 */
#include "f_Kel_HomePage.h"

#include "ShellComponents.h"
#include "ShellFormThreads.h"
#include "f_FrmSelectCA.h"
#include "f_Kel_AppEntry.h"

#include "Business/Senior/Dunmere/MenuManagerIntf.h"
#include "Business/Senior/Dunmere/f_DKDJCompanyMgrIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/GlobalVarsIntf.h"
#include "Common/Framework/HostServiceIntfs.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Common/Framework/TaxNsrManagerIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Host/Caddow/Caddow.h"
#include "Platform/DateTimeText.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/GraphicsObjects.h"
#include "Platform/UI/MessageQueue.h"

#include <QDate>
#include <QDir>
#include <QFile>

namespace {

Tfrm_KelHomePage* gHomePage = nullptr;

constexpr TColor kTextColor = 0x333333;
constexpr TColor kIconColor = 0xE87C1E;
constexpr TColor kWarnColor = 0x3C4CE7;
// Written as yyyyMM like the other month texts here; dtSDYFCloseUp turns away months whose period
// starts before this one.
const QString kFirstMonth = QStringLiteral("201901");

TLabel* NewLabel(TComponent* owner, TWinControl* parent, const char* name, const QString& caption, int size,
                 TColor color) {
  auto* label = ShellComponent<TLabel>(owner, parent, name);
  SetHouseFont(label->Font(), -size, color);
  label->SetTransparent(true);
  label->SetCaption(caption);
  return label;
}

// The cell icons and marks: drawn in the house colours, centred in their rectangle.
void DrawCellIcon(TCanvas* canvas, const QString& name, TRect& rect) {
  if (!canvas || name.isEmpty() || rect.IsEmpty()) return;
  // The icon is a square of at most 36 pixels, shrunk to fit. A rectangle from 10 to 70 across and
  // 0 to 30 down gives size 30, left 25 and top 0.
  const int size = std::min({36, rect.Width(), rect.Height()});
  const int left = (rect.Left + rect.Right - size) / 2;
  const int top = (rect.Top + rect.Bottom - size) / 2;
  canvas->Pen()->SetColor(kIconColor);
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(kIconColor);
  canvas->RoundRect(left, top, left + size, top + size, 10, 10);
  // The brush is left hollow, so shapes drawn later on this canvas are not filled with the icon
  // colour.
  canvas->Brush()->SetStyle(bsClear);
}

void DrawMark(TCanvas* canvas, TColor color, const TRect& rect) {
  if (!canvas || rect.IsEmpty()) return;
  const int size = std::min(8, rect.Height());
  const int left = (rect.Left + rect.Right - size) / 2;
  const int top = (rect.Top + rect.Bottom - size) / 2;
  canvas->Pen()->SetColor(color);
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(color);
  canvas->Ellipse(left, top, left + size, top + size);
  canvas->Brush()->SetStyle(bsClear);
}

// Gives an empty text when no company is current, so callers can compare the result without a null
// check.
QString CompanyTaxNumber() {
  const IntfPtr<IKjywrInfo> company = GlobalVars()->GetCurrentKjywr();
  return company ? company->GetNSRSBH() : QString();
}

// Drops the dashes, so "2024-05" becomes "202405" and can be compared directly with PickedMonth.
QString CurrentIncomeMonth() { return GetCurrentPeriod()->GetIncomeMonth().remove(QLatin1Char('-')); }

}  // namespace

void ShowPublicComputerReminder() {
  GetUIService()->ShowReminder(QStringLiteral("提醒"),
                               QStringLiteral("为了保证数据的安全，关闭系统后请务必使用【Brevik数据清除】工具清除客户端"
                                              "全部本地数据。如有需要备份数据的，请在清除数据前备份好。"),
                               QStringLiteral("知道了"));
}

Tfrm_KelHomePage* Tfrm_KelHomePage::Instance() { return gHomePage; }

Tfrm_KelHomePage* Tfrm_KelHomePage::Create(TComponent* owner) { return CreateShellForm<Tfrm_KelHomePage>(owner); }

Tfrm_KelHomePage::Tfrm_KelHomePage(TComponent* owner) : Tfrm_CustomEx(owner) {
  gHomePage = this;
  SetName(QStringLiteral("frm_KelHomePage"));
  SetCaption(QStringLiteral("首页"));
  SetColor(clWhite);
  SetClientSize(1000, 640);
  ModuleToolbar->SetVisible(false);

  // The header with the income month.
  pnlSDYF = ShellComponent<TVandlePanel>(this, this, "pnlSDYF");
  pnlSDYF->SetAlign(alTop);
  pnlSDYF->SetHeight(41);
  pnlSDYF->SetColor(clWhite);
  pnlSDYF->SetBorderColor(0xEDEDED);
  lbl1 = NewLabel(this, pnlSDYF, "lbl1", QStringLiteral("税款所属月份"), 14, kTextColor);
  lbl1->SetBounds(20, 12, 0, 0);
  dtSDYF = ShellComponent<TFennickDTPicker>(this, pnlSDYF, "dtSDYF");
  dtSDYF->SetBounds(116, 7, 110, 28);
  SetHouseFont(dtSDYF->Font(), -14, kTextColor);
  dtSDYF->SetColor(0xF9F6F4);
  // The picker stays hidden until FormShow has finished its work, so the user does not see it
  // before the month is set.
  dtSDYF->SetVisible(false);
  dtSDYF->OnClick = [this](TObject* s) { imgSDYFClick(s); };
  dtSDYF->OnCloseUp = [this](TObject* s) { dtSDYFCloseUp(s); };
  imgSDYF = NewLabel(this, pnlSDYF, "imgSDYF", QStringLiteral("▾"), 16, 0x999999);
  imgSDYF->SetBounds(230, 9, 0, 0);
  imgSDYF->SetCursor(crHandPoint);
  imgSDYF->OnClick = [this](TObject* s) { imgSDYFClick(s); };
  lblWXTS = NewLabel(
      this, pnlSDYF, "lblWXTS",
      QStringLiteral("温馨提示：本版面只用于办理2019年及之后的申报业务，2018年及之前的业务请在导航栏中切换版面申报"),
      12, 0x3C8CF0);
  lblWXTS->SetBounds(270, 14, 0, 0);

  // The notices at the right.
  pnlNews = ShellComponent<TPanel>(this, this, "pnlNews");
  pnlNews->SetAlign(alRight);
  pnlNews->SetWidth(300);
  pnlNews->SetBevelOuter(bvNone);
  pnlNews->SetColor(clWhite);
  Label1 = NewLabel(this, pnlNews, "Label1", QStringLiteral("待处理事项"), 16, kTextColor);
  Label1->SetBounds(16, 16, 0, 0);
  labNum = NewLabel(this, pnlNews, "labNum", QStringLiteral("(0)"), 16, 0x0000FF);
  labNum->SetBounds(104, 16, 0, 0);
  labMore = NewLabel(this, pnlNews, "labMore", QStringLiteral("更多>>>"), 13, kTextColor);
  labMore->SetBounds(220, 19, 0, 0);
  labMore->SetCursor(crHandPoint);
  pnlNewCent = ShellComponent<TPanel>(this, pnlNews, "pnlNewCent");
  pnlNewCent->SetBounds(0, 52, 300, 200);
  pnlNewCent->SetBevelOuter(bvNone);
  pnlNewCent->SetColor(clWhite);
  SetHouseFont(pnlNewCent->Font(), -13, 0x999999);
  pnlNewDis = ShellComponent<TPanel>(this, pnlNews, "pnlNewDis");
  pnlNewDis->SetBounds(0, 52, 300, 200);
  pnlNewDis->SetBevelOuter(bvNone);
  pnlNewDis->SetColor(clWhite);
  // Five notice rows, 36 pixels apart, with the date 18 pixels below its title: row 2 has its
  // title at 80 and its date at 98. The rows start hidden because there is no notice to show yet.
  for (int i = 0; i < 5; ++i) {
    labMess[i] = NewLabel(this, pnlNewDis, "", QString(), 13, kTextColor);
    labMess[i]->SetName(QStringLiteral("labMess%1").arg(i + 1));
    labMess[i]->SetBounds(16, 8 + i * 36, 0, 0);
    labMess[i]->SetCursor(crHandPoint);
    labMess[i]->SetVisible(false);
    // The index is captured by value because the handler runs long after the loop variable is
    // gone.
    labMess[i]->OnMouseEnter = [this, i](TObject*) { labMess[i]->Font()->SetColor(0xFF0000); };
    labMess[i]->OnMouseLeave = [this, i](TObject*) { labMess[i]->Font()->SetColor(kTextColor); };
    labdate[i] = NewLabel(this, pnlNewDis, "", QString(), 12, 0x999999);
    labdate[i]->SetName(QStringLiteral("labdate%1").arg(i + 1));
    labdate[i]->SetBounds(16, 26 + i * 36, 0, 0);
    labdate[i]->SetVisible(false);
  }
  for (int i = 0; i < 5; ++i) labMess[i]->OnClick = [this, i](TObject*) { OpenNotice(i); };
  labMore->OnClick = [this](TObject* s) { labMoreClick(s); };
  labMore->OnMouseEnter = [this](TObject*) { labMore->Font()->SetColor(0xFF0000); };
  labMore->OnMouseLeave = [this](TObject*) { labMore->Font()->SetColor(kTextColor); };

  // The cell grid.
  pnlViewList = ShellComponent<TPanel>(this, this, "pnlViewList");
  pnlViewList->SetAlign(alClient);
  pnlViewList->SetBevelOuter(bvNone);
  pnlViewList->SetColor(clWhite);
  grdViewers = ShellComponent<TFennickGridPanel>(this, pnlViewList, "grdViewers");
  grdViewers->SetAlign(alClient);
  grdViewers->SetColor(clWhite);
  // Existing columns and rows are cleared first, so the grid ends up with exactly three of each.
  // The percentages add up to 100 in both directions, and the nine places match the nine cells
  // made by BuildCells.
  grdViewers->ClearColumns();
  for (double percent : {33.0, 33.0, 34.0}) grdViewers->AddColumn(percent);
  grdViewers->ClearRows();
  for (double percent : {16.0, 42.0, 42.0}) grdViewers->AddRow(percent);
  // The cells get their bounds from PlaceCells, so they must be placed again whenever the grid
  // changes size.
  grdViewers->OnResize = [this](TObject*) { PlaceCells(); };

  // The month picker's host.
  pnlSDYFSelect = ShellComponent<TVandlePanel>(this, this, "pnlSDYFSelect");
  pnlSDYFSelect->SetBounds(0, 0, 153, 145);
  pnlSDYFSelect->SetBorderColor(14211288);
  pnlSDYFSelect->SetColor(clWhite);
  pnlSDYFSelect->SetVisible(false);
  FrmRQ = new TFrmRQ(this, pnlSDYFSelect);
  // The picker reports through two texts, either of which may be empty; MonthPicked tells the
  // cases apart by which one is missing.
  FrmRQ->OnMonthPicked = [this](const QString& year, const QString& month) { MonthPicked(year, month); };

  MsgTimer = new TTimer(this);
  MsgTimer->SetName(QStringLiteral("MsgTimer"));
  MsgTimer->SetInterval(1000);
  MsgTimer->SetEnabled(false);
  MsgTimer->OnTimer = [this](TObject* s) { MsgTimerTimer(s); };
  TimerDisMess = new TTimer(this);
  TimerDisMess->SetName(QStringLiteral("TimerDisMess"));
  TimerDisMess->SetInterval(1000);
  TimerDisMess->SetEnabled(false);
  TimerDisMess->OnTimer = [this](TObject* s) { TimerDisMessTimer(s); };
  TimerHallEdition = new TTimer(this);
  TimerHallEdition->SetInterval(300);
  TimerHallEdition->SetEnabled(false);
  TimerHallEdition->OnTimer = [this](TObject* s) { TimerHallEditionTimer(s); };
  FMainHandleTimer = new TTimer(this);
  FMainHandleTimer->SetInterval(100);
  FMainHandleTimer->SetEnabled(false);
  // Works once per start: the timer switches itself off before it passes the window handle on, and
  // WM_HOME_SETMAINHANDLE switches it on again.
  FMainHandleTimer->OnTimer = [this](TObject*) {
    FMainHandleTimer->SetEnabled(false);
    GetSubAppInfo()->SetMainHandle(Handle());
  };

  const bool publicComputer = GlobalVars()->IsPublicComputer();
  // A public computer gets the data-clearing reminder 300 milliseconds later instead of the hint
  // about the years this edition covers.
  lblWXTS->SetVisible(!publicComputer);
  TimerHallEdition->SetEnabled(publicComputer);
}

Tfrm_KelHomePage::~Tfrm_KelHomePage() {
  // The notice threads use the host's services: they end before the client is unloaded.
  TNewsThread::WaitForAll();
  // Cleared only while it still points to this page; a page created later has already put itself
  // there and must stay reachable through Instance.
  if (gHomePage == this) gHomePage = nullptr;
}

void Tfrm_KelHomePage::DoShow() {
  Tfrm_CustomEx::DoShow();
  FormShow(this);
}

void Tfrm_KelHomePage::Activate() {
  Tfrm_CustomEx::Activate();
  FormActivate(this);
}

void Tfrm_KelHomePage::FormShow(TObject*) {
  const TLogScope scope(QStringLiteral("Tfrm_KelHomePage.FormShow"));
  // The destructor shows the month picker when FormShow is left, by whatever route, so a failed
  // step below does not leave the header without it.
  struct TShowPicker {
    TFennickDTPicker* picker;
    ~TShowPicker() { picker->SetVisible(true); }
  } showPicker{dtSDYF};
  Guarded(scope, nullptr, [&] {
    InitIncomeMonth();
    CheckCertificateType();
    InitMenus();
    PrepareHomePageDictionary();
    BuildCells();
    GetMessages(false);
    // Posted rather than called, so the start-up duties wait for the message loop and do not hold
    // up the remaining steps of showing the page.
    PostMessage(Handle(), WM_HOME_STARTDUTIES, 0, 0);
    StartNewsDownload();
    HandOffToken();
  });
}

void Tfrm_KelHomePage::FormActivate(TObject*) {
  PostMessage(Handle(), WM_HOME_LOGINED, 0, 0);
  const QString company = CompanyTaxNumber();
  // The notice timer is started only when the tax number differs from the one remembered at the
  // last activation. Returning to the page with the same company therefore refreshes the cells but
  // does not start this timer.
  if (company != FRememberedCompany) {
    TimerDisMess->SetEnabled(true);
    FRememberedCompany = company;
  }
}

// Handles the page's own messages and leaves the rest to the base class. They form a chain at
// start-up: STARTDUTIES posts SETMAINHANDLE, which starts the 100 millisecond timer that finally
// hands over the window handle.
void Tfrm_KelHomePage::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_HOME_SETMAINHANDLE:
      FMainHandleTimer->SetEnabled(true);
      return;
    case WM_HOME_STARTDUTIES:
      // Posted before the duties run, so the message is already queued if one of them opens a
      // dialog with its own message loop.
      PostMessage(Handle(), WM_HOME_SETMAINHANDLE, 0, 0);
      RunStartupDuties();
      return;
    case WM_HOME_COMPANYSWITCHED:
      MsgTimer->SetEnabled(true);
      return;
    case WM_HOME_LOGINED:
      RefreshCellStates();
      return;
    case WM_HOME_RELOADPERSONS: {
      const TLogScope scope(QStringLiteral("Tfrm_KelHomePage.WMReloadPersons"));
      Guarded(scope, nullptr, [&] {
        const IntfPtr<ITaxNsrManager> store = TaxNsrManager();
        store->Reset();
        QString text;
        store->Reload(text, nullptr);
        CloseALLOtherForm(nullptr);
      });
      return;
    }
    default:
      Tfrm_CustomEx::Dispatch(message);
  }
}

void Tfrm_KelHomePage::InitIncomeMonth() {
  dtSDYF->SetFormat(QStringLiteral("yyyy年MM月"));
  const QString month = CurrentIncomeMonth();
  // Without a month the user is told and the picker keeps the date it had, since MonthDate would
  // turn an empty text into a zero date.
  if (month.isEmpty()) {
    GetUIService()->ShowInfo(QStringLiteral("当前所得月份初始化失败。"), QString());
    return;
  }
  dtSDYF->SetDate(MonthDate(month));
}

void Tfrm_KelHomePage::InitMenus() {
  const IntfPtr<IMenuManager> menus = MenuManager();
  // A failure is only logged; the page still opens, and the single menu entry below is still
  // hidden when the configuration asks for it.
  if (menus->SetMenusState(QStringLiteral("00")) != 0) LogMessage(QStringLiteral("初始化菜单失败！"));
  if (!GetSysConfig()->GetKeepMenu300_07_03()) menus->HideMenu(menus->GetCode_300_07_03_00_00());
}

void Tfrm_KelHomePage::BuildCells() {
  // The old cells are freed before new ones are made, so building again does not leave a second
  // set behind in the grid.
  for (TMainViewCell* cell : std::as_const(FCells)) FreeObject(cell);
  FCells.clear();
  // This array and icons below are read with the same index and must keep the same length and
  // order. The position also decides the place in the grid: index 5, IntegratedDeclare, lands in
  // column 2 of row 1.
  const TMainCellKind kinds[] = {TMainCellKind::Title,
                                 TMainCellKind::Plain,
                                 TMainCellKind::SingleSub,
                                 TMainCellKind::NaturalPerson,
                                 TMainCellKind::DeductionCollection,
                                 TMainCellKind::IntegratedDeclare,
                                 TMainCellKind::ClassifiedDeclare,
                                 TMainCellKind::NonResidentDeclare,
                                 TMainCellKind::PayTax};
  const char* const icons[] = {"", "", "", "Clerk", "IncomeFill", "Declare", "Suffix", "Suffix", "PayTax"};
  for (size_t i = 0; i < std::size(kinds); ++i) {
    TMainViewCell* cell = kinds[i] == TMainCellKind::NaturalPerson ? new TNaturalPersonCell(grdViewers)
                                                                   : new TMainViewCell(grdViewers, kinds[i]);
    cell->SetParent(grdViewers);
    const IntfPtr<IFlowCell> flow = cell->GetFlowCell();
    switch (kinds[i]) {
      case TMainCellKind::Title:
        flow->SetCaption(QStringLiteral("常用功能"));
        flow->SetOnDrawIcon([](TCanvas* canvas, const QString&, TRect& rect) {
          if (!canvas || rect.IsEmpty()) return;
          // A bar 4 pixels wide and 18 high, 20 pixels in from the left and centred vertically: a
          // rectangle from 0 to 60 down gives 21 to 39.
          const TRect bar{rect.Left + 20, (rect.Top + rect.Bottom) / 2 - 9, rect.Left + 24,
                          (rect.Top + rect.Bottom) / 2 + 9};
          canvas->Brush()->SetStyle(bsSolid);
          canvas->Brush()->SetColor(kIconColor);
          canvas->FillRect(bar);
          canvas->Brush()->SetStyle(bsClear);
        });
        break;
      case TMainCellKind::SingleSub:
        flow->GetSubList()->SetOneLine(true);
        flow->SetOnClick(nullptr);
        break;
      case TMainCellKind::NaturalPerson: {
        const IntfPtr<ISubList> list = flow->GetSubList();
        for (int k = 1; list->Count() > 1 && k <= 2; ++k)
          list->Items(k)->SetOnDrawMark(
              [](TCanvas* canvas, uint8_t, const TRect& rect) { DrawMark(canvas, kWarnColor, rect); });
        break;
      }
      default:
        break;
    }
    // Cells with an empty icon name keep what the switch gave them; setting DrawCellIcon for them
    // would replace the title's bar.
    if (icons[i][0] != '\0') {
      flow->SetName(QLatin1String(icons[i]));
      flow->SetOnDrawIcon(&DrawCellIcon);
    }
    FCells << cell;
  }
  PlaceCells();
}

void Tfrm_KelHomePage::PlaceCells() {
  for (int i = 0; i < FCells.size(); ++i) {
    // Fills the grid row by row, counting from zero: index 7 gives column 7 % 3 = 1 and row 7 / 3
    // = 2.
    const TRect r = grdViewers->CellRect(i % 3, i / 3);
    FCells.at(i)->SetBounds(r.Left, r.Top, r.Width(), r.Height());
  }
}

// Runs each sub-element's formatter on its template to get a fresh caption. It collects the first
// character of the captions before and after, and uses these two keys to decide whether the
// natural-person cell must switch between its first line and the others.
void Tfrm_KelHomePage::RefreshCellStates() {
  const TLogScope scope(QStringLiteral("Tfrm_KelHomePage.RefreshCellStates"));
  Guarded(scope, nullptr, [&] {
    for (TMainViewCell* cell : std::as_const(FCells)) {
      const IntfPtr<IFlowCell> flow = cell->GetFlowCell();
      if (!flow || !flow->GetActive() || !flow->GetSubList()) continue;
      const IntfPtr<ISubList> list = flow->GetSubList();
      QString oldKey;
      QString newKey;
      int counted = 0;
      for (int i = 0; i < list->Count(); ++i) {
        const IntfPtr<ISubElement> e = list->Items(i);
        const TFormatEvent format = e ? e->GetOnFormat() : TFormatEvent();
        // Elements without a formatter are fixed text; they stay out of both keys and out of the
        // count.
        if (!format) continue;
        oldKey += e->GetCaption().left(1);
        QString caption = e->GetCaption();
        format(i, e->GetTemplate(), caption);
        e->SetCaption(caption);
        newKey += caption.left(1);
        ++counted;
      }
      // Captions are already updated by now; only the switch of lines is skipped. Going from 12 to
      // 15 keeps the first character and needs no switch, while 0 to 3 changes the key.
      if (oldKey == newKey || cell->Kind() != TMainCellKind::NaturalPerson) continue;
      // True when every formatted caption begins with 0. With two of them, "00" shows item 0
      // alone, while "03" hides item 0 and shows the rest.
      const bool nothingToDo = newKey == QString(counted, QLatin1Char('0'));
      for (int i = 0; i < list->Count(); ++i) list->Items(i)->SetVisible(i == 0 ? nothingToDo : !nothingToDo);
      cell->Invalidate();
    }
    DKDJCompanyManager()->RefreshCustomedFrameInfo(GlobalVars()->GetCurrentKjywr().get());
  });
  // Cleared on each pass through here, whether activation or a month change asked for the refresh.
  gCompanySwitching = false;
}

// --- the income month

TDateTime Tfrm_KelHomePage::MonthDate(const QString& month) const {
  // Takes the first day of the month and counts the days from 30 December 1899, the zero of
  // TDateTime: "201901" becomes 1 January 2019, day 43466. A text that is no valid month gives a
  // default date.
  const QDate date = QDate::fromString(month.left(6) + QStringLiteral("01"), QStringLiteral("yyyyMMdd"));
  return date.isValid() ? TDateTime(static_cast<double>(QDate(1899, 12, 30).daysTo(date))) : TDateTime();
}

QString Tfrm_KelHomePage::PickedMonth() const { return FormatDateTime(u"yyyyMM", dtSDYF->Date()); }

void Tfrm_KelHomePage::RestoreMonth() {
  dtSDYF->SetFormat(QStringLiteral("yyyy年MM月"));
  dtSDYF->SetDate(MonthDate(CurrentIncomeMonth()));
}

void Tfrm_KelHomePage::RejectMonth(const QString& month) {
  const QString text = QStringLiteral("您选择的所得月份[%1年%2月]小于系统最小可用月份，请重新选择。")
                           .arg(month.left(4), month.mid(4, 2));
  // The old month is back in the picker before the message opens, so the rejected one is not on
  // show behind it.
  RestoreMonth();
  GetUIService()->ShowInfo(text, QString());
}

void Tfrm_KelHomePage::imgSDYFClick(TObject*) {
  // The drop-down belongs to the form but the picker sits in the header, so the header's top is
  // added. With the header at 0 this gives 0 + 7 + 28 - 2 = 33, a slight overlap with the picker.
  pnlSDYFSelect->SetBounds(dtSDYF->Left() - 2, pnlSDYF->Top() + dtSDYF->Top() + dtSDYF->Height() - 2, 153, 145);
  FrmRQ->ShowPicker();
}

void Tfrm_KelHomePage::MonthPicked(const QString& year, const QString& month) {
  if (!year.isEmpty() && month.isEmpty()) {  // only the year changed
    const QString picked = PickedMonth();
    // Keeps the month and changes the year: "2020" with 202405 on show gives 202005. The drop-down
    // stays open and nothing is applied until a month is picked too.
    dtSDYF->SetDate(MonthDate(year + picked.mid(4, 2)));
  } else if (year.isEmpty() && month.isEmpty()) {  // the current-month link
    const QString current =
        GetBaseFuncs()->GetCurrentIncomeMonth(QDate::currentDate().toString(QStringLiteral("yyyyMM")));
    dtSDYF->SetDate(MonthDate(current));
    dtSDYFCloseUp(dtSDYF);
    FrmRQ->HidePicker();
  } else {
    // The month is padded to two digits because MonthDate needs six in all: "2024" and "3" give
    // "202403", while "20243" would not parse.
    dtSDYF->SetDate(MonthDate(year + QStringLiteral("%1").arg(month.toInt(), 2, 10, QLatin1Char('0'))));
    FrmRQ->HidePicker();
    dtSDYFCloseUp(dtSDYF);
  }
  dtSDYF->SetFormat(QStringLiteral("yyyy年MM月"));
}

// Puts the picked month through its checks and applies it at the end. A refusal returns early with
// the picker set back, so the picker and the current period stay in step.
void Tfrm_KelHomePage::dtSDYFCloseUp(TObject*) {
  const TLogScope scope(QStringLiteral("Tfrm_KelHomePage.dtSDYFCloseUp"));
  Guarded(scope, nullptr, [&] {
    const QString m = PickedMonth();
    // Picking the month already in force does nothing, which spares the user the warnings and the
    // service a needless change.
    if (m == CurrentIncomeMonth()) return;
    const IntfPtr<IBaseFuncs> funcs = GetBaseFuncs();
    const IntfPtr<IKjywrInfo> company = GlobalVars()->GetCurrentKjywr();
    if (funcs->PeriodStart(m) < funcs->PeriodStart(kFirstMonth)) {
      const QString previous =
          QDir(GetSubAppInfo()->GetRootPath()).filePath(QStringLiteral("AppComs/Main/TavolinAppComs.app"));
      RestoreMonth();
      // The offer to switch is made only when the other edition's program is on disk; otherwise
      // the user is just told that earlier years are not handled here.
      if (QFile::exists(previous)) {
        if (GetUIService()->Confirm(QStringLiteral("当前版面只用于办理2019年及之后的业务，是否需要切换版面？"),
                                    QString())) {
          PlatformManager()->Slot17TwoTexts(QStringLiteral("93"), CompanyTaxNumber());
        } else {
          RestoreMonth();
        }
      } else {
        GetUIService()->ShowInfo(QStringLiteral("当前版面只用于办理2019年及之后的业务，不支持2018年及之前的业务办理"),
                                 QString());
      }
      return;
    }
    const QString region = PlatformManager()->GetCurrentXZQHDM().left(2);
    if (region == QLatin1String("31") && company) {
      QString minimum;
      if (company->GetDeclareMode() == 0) {
        minimum = QStringLiteral("201512");
      } else if (company->GetDeclareMode() == 1) {
        minimum = company->GetZGSWJG().mid(1, 6) == QLatin1String("310229") ? QStringLiteral("201512")
                                                                            : QStringLiteral("201601");
      }
      if (!minimum.isEmpty() && m < minimum) {
        RejectMonth(m);
        return;
      }
    }
    const QString configured = GetSysConfig()->GetMinIncomeMonth().remove(QLatin1Char('-'));
    // An empty setting means no configured limit; otherwise the limit month itself is still
    // accepted.
    if (!configured.isEmpty() && funcs->PeriodStart(m) < funcs->PeriodStart(configured)) {
      RejectMonth(m);
      return;
    }
    const QString lastMonth = QDate::currentDate().addMonths(-1).toString(QStringLiteral("yyyyMM"));
    // This is a warning, not a refusal: the change goes on afterwards. In May 2024 lastMonth is
    // 202404, so 202403 brings the message and 202404 does not. As yyyyMM numbers the months also
    // sort correctly across a new year.
    if (GetSysConfig()->GetHistoryMonthWarning() && m.toInt() < lastMonth.toInt() && company &&
        company->GetDeclareMode() == 1) {
      GetUIService()->ShowInfo(
          region == QLatin1String("32")
              ? QStringLiteral(
                    "因税局要求，目前可对近一年内的更正数据进行在线申报发送，近3个月每个月可发送3次，其他月份每月"
                    "可发送1次。其他历史月份无法完成在线申报发送，请在申报发送前，通过【系统设置-申报管理-申报模式"
                    "设置】功能修改为【介质申报】后，导出申报介质包前往税局大厅申报。")
              : QStringLiteral(
                    "因税局要求，历史月份无法完成在线申报发送，请在申报发送前，通过【系统设置-申报管理-申报模式设置】"
                    "功能修改为【介质申报】后，导出申报介质包前往税局大厅申报！"),
          QString());
    }
    // The period service has the last word. On success the cells are refreshed through a posted
    // message, after this handler has returned; on failure the picker goes back to the month still
    // in force.
    if (GetCurrentPeriod()->ChangeIncomeMonth(m, 0, GetUIService()->NewProgressView().get())) {
      PostMessage(Handle(), WM_HOME_LOGINED, 0, 0);
    } else {
      RestoreMonth();
      FrmRQ->HidePicker();
    }
  });
}

void Tfrm_KelHomePage::TimerHallEditionTimer(TObject*) {
  // Stopped before the reminder opens, so the timer cannot fire again and stack a second one while
  // the first is on screen.
  TimerHallEdition->SetEnabled(false);
  ShowPublicComputerReminder();
}
