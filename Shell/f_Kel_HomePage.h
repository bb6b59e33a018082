#pragma once

// The home page shown after the login: the income month with its month
// picker, the grid of business cells and the panel of pending notices. It
// runs the start-up duties after each showing (f_Kel_HomePageDuties.cpp).

#include "f_CustomFormEx.h"
#include "f_FrmRQ.h"
#include "f_MainViewCell.h"

#include "Platform/Fennick/FennickDTPicker.h"
#include "Platform/Fennick/FennickGridPanel.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Timer.h"
#include "Platform/UI/VandlePanel.h"

#include "Common/Framework/NoticeManagerIntf.h"

#include <QList>

// The messages of the home page.
inline constexpr UINT WM_HOME_SETMAINHANDLE = 1041;
inline constexpr UINT WM_HOME_STARTDUTIES = 1042;
inline constexpr UINT WM_HOME_COMPANYSWITCHED = 1043;
inline constexpr UINT WM_HOME_LOGINED = 1044;
inline constexpr UINT WM_HOME_RELOADPERSONS = 3329;

// Shows the reminder to clear the local data of a public computer.
void ShowPublicComputerReminder();
// The session token as the token file carries it: enciphered with the file
// cipher under the host's file key, then base64; empty for none.
QString EncodeToken(const QString& token);

// The notice download of the home page: one run of the notice service's
// refresh on a thread of its own, then the flag "1" under [info] falg of the
// flag file, which the home page polls. It frees itself when it ends.
class TNewsThread {
 public:
  // Starts a thread (the notice service is taken on the calling thread).
  static void Start(const QString& flagFile);
  // Waits until every notice thread has ended.
  static void WaitForAll();

 private:
  TNewsThread(QString flagFile, IntfPtr<INoticeManager> notices);
  void Execute();

  QString FFlagFile;
  IntfPtr<INoticeManager> FNotices;
};

class Tfrm_KelHomePage : public Tfrm_CustomEx {
 public:
  explicit Tfrm_KelHomePage(TComponent* owner);
  ~Tfrm_KelHomePage() override;

  // The one home page of the process, or none yet.
  static Tfrm_KelHomePage* Instance();
  // Made on the user-interface thread; none when that could not be reached.
  static Tfrm_KelHomePage* Create(TComponent* owner);

  // The form's handlers.
  void FormShow(TObject* sender);
  void FormActivate(TObject* sender);
  void imgSDYFClick(TObject* sender);
  void dtSDYFCloseUp(TObject* sender);
  void MsgTimerTimer(TObject* sender);
  void TimerHallEditionTimer(TObject* sender);
  void TimerDisMessTimer(TObject* sender);
  void labMoreClick(TObject* sender);

  // The cells, in the grid's order.
  const QList<TMainViewCell*>& Cells() const { return FCells; }
  // The picked month's rules; false when it was refused (the picker is back at the current month).
  void MonthPicked(const QString& year, const QString& month);
  // The notice lines shown ("【争议申诉】..." and its time), and the count text.
  void GetMessages(bool query);
  // Opens the notice of line k (0-based) in the host's message centre.
  void OpenNotice(int k);
  // The notices of the last query.
  IntfPtr<INoticeInfos> Notices() const { return FNotices; }
  // The flag file of the notice thread.
  QString NoticeFlagFile() const;
  // The status lines of the cells, the host frame's company and the company switch (message 1044).
  void RefreshCellStates();

  TVandlePanel* pnlSDYF;
  TLabel* lbl1;
  TFennickDTPicker* dtSDYF;
  TLabel* imgSDYF;
  TLabel* lblWXTS;
  TPanel* pnlViewList;
  TFennickGridPanel* grdViewers;
  TPanel* pnlNews;
  TLabel* Label1;
  TLabel* labNum;
  TLabel* labMore;
  TPanel* pnlNewCent;
  TPanel* pnlNewDis;
  TLabel* labMess[5];
  TLabel* labdate[5];
  TVandlePanel* pnlSDYFSelect;
  TFrmRQ* FrmRQ;
  TTimer* MsgTimer;
  TTimer* TimerDisMess;
  TTimer* TimerHallEdition;

 protected:
  void DoShow() override;
  void Activate() override;
  void Dispatch(TMessage& message) override;

 private:
  void InitIncomeMonth();
  void InitMenus();
  void BuildCells();
  void PlaceCells();
  void PrepareHomePageDictionary();
  void RestoreMonth();
  void RejectMonth(const QString& month);
  TDateTime MonthDate(const QString& month) const;
  QString PickedMonth() const;
  // --- the notices (f_Kel_HomePageNotices.cpp)
  void StartNewsDownload();
  void RefreshNoticeState();
  void ShowUnreadCount();
  // --- the start-up duties (f_Kel_HomePageDuties.cpp)
  void RunStartupDuties();
  void HandOffToken();

  QString FRememberedCompany = QStringLiteral("nil");
  QList<TMainViewCell*> FCells;
  IntfPtr<INoticeInfos> FNotices;
  TTimer* FMainHandleTimer = nullptr;
};
