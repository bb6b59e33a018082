// The module library over the host's frame: the frame's registration,
// module pages in the view container, the frame's notices, the company
// context, the records of the sub-application and the database backup.

#include "Host/Caddow/CaddowHost.h"
#include "Host/Frame/MainFrame.h"

#include "Platform/Application.h"
#include "Platform/UI/MessageQueue.h"
#include "Platform/UI/TestDriver/UITest.h"
#include "Platform/UI/WinUser.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <sqlite3.h>

namespace {

// Exercises the exported functions of the module library, mostly against a real main frame that
// the fixture builds and shows before a test and frees after it. Tests declared without the
// fixture cover what must work, or must be refused, when no frame exists. The frame is driven in
// two ways: by direct library calls and by WM_COPYDATA notices sent through this helper, and
// results are read from the frame's own state. The backup test needs no frame; it points the data
// root at a temporary folder and counts the copies left after repeated closes.
void Notify(HWND frame, uintptr_t kind, const QByteArray& text) {
  // A local copy gives a writable buffer, since lpData takes a non-const pointer.
  QByteArray bytes = text;
  COPYDATASTRUCT data;
  data.dwData = kind;
  // The size includes the terminating zero that QByteArray keeps behind its data: "max" is sent as
  // 4 bytes.
  data.cbData = static_cast<uint32_t>(bytes.size() + 1);
  data.lpData = bytes.data();
  // SendMessage returns only after the frame has handled the notice, so the local buffer outlives
  // its use and a test can check the result on the next line.
  SendMessage(frame, WM_COPYDATA, 0, ToLParam(&data));
}

class Caddow : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    frame = CreateForm<Tfrm_MainFrame>(nullptr);
    frame->SetBounds(0, 0, 1000, 640);
    TFormDriver::Show(frame);
  }
  void TearDown() override {
    FreeObject(frame);
    UITest::TearDown();
  }
  Tfrm_MainFrame* frame = nullptr;
};

// Runs outside the fixture, so it has to set up the application itself. Without a frame the show
// call reports false, and the form remains the test's to free.
TEST(CaddowWithoutFrame, AnswersNothingOfAFrame) {
  TFormDriver::EnsureApplication();
  EXPECT_EQ(GetMainFrameHandle(), 0u);
  auto* form = CreateForm<TForm>(nullptr);
  EXPECT_FALSE(ModuleFormShowProc(0, form, QString(), 0, 0, 0, 1));
  FreeObject(form);
}

TEST_F(Caddow, TheFrameRegistersItselfAndShowsModulePages) {
  EXPECT_EQ(GetMainFrameHandle(), frame->Handle());
  // An ASSERT, because the next line dereferences the pointer.
  ASSERT_NE(GetCurParentForm(), nullptr);
  EXPECT_EQ(GetCurParentForm()->Window, frame->Container()->Handle());

  auto* page = NewForm();
  auto* other = NewForm();
  ASSERT_TRUE(ModuleFormShowProc(0, page, QString(), 0, 0, 0, 1));
  ASSERT_TRUE(ModuleFormShowProc(0, other, QString(), 0, 0, 0, 1));
  const auto* home = TFormDriver::Find<TPanel>(frame, QStringLiteral("pnlHome"));
  EXPECT_FALSE(home->Visible()) << "the page takes the home page's place";
  EXPECT_EQ(GetParent(page->Handle()), frame->Container()->Handle());
  EXPECT_EQ(page->Width(), frame->Container()->ClientWidth());
  // The list follows the order in which the pages were shown.
  EXPECT_EQ(frame->ModuleForms(), (QList<TCustomForm*>{page, other}));

  // A page that goes tells the frame its identity.
  Notify(frame->Handle(), HN_FORMDESTROYED, "M9100|" + QByteArray::number(reinterpret_cast<quintptr>(other)));
  // The notice carries the page's address as a decimal number after the bar. Only the text is sent
  // and the form itself is still alive, so the frame must drop the page on the strength of that
  // number alone.
  EXPECT_EQ(frame->ModuleForms(), QList<TCustomForm*>{page});

  // "max" hides the navigation and the title, so the page fills the window; "reset" brings them back.
  Notify(frame->Handle(), HN_PAGESTATE, "max");
  EXPECT_TRUE(frame->PageMaximized());
  EXPECT_FALSE(frame->Navigator()->Visible());
  EXPECT_EQ(page->Width(), frame->ClientWidth());
  Notify(frame->Handle(), HN_PAGESTATE, "reset");
  EXPECT_TRUE(frame->Navigator()->Visible());
  EXPECT_EQ(page->Width(), frame->Container()->ClientWidth());
}

TEST_F(Caddow, CloseAllOtherFormsKeepsTheCallersPage) {
  auto* keep = NewForm();
  auto* closed = NewForm();
  int closes = 0;
  // The handler counts the closes and picks caHide, so the form is hidden rather than freed and
  // its Visible can still be read after the close.
  closed->OnClose = [&](TObject*, TCloseAction& action) {
    ++closes;
    action = caHide;
  };
  ModuleFormShowProc(0, keep, QString(), 0, 0, 0, 1);
  ModuleFormShowProc(0, closed, QString(), 0, 0, 0, 1);
  CloseALLOtherForm(keep);
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(keep->Visible());
  EXPECT_FALSE(closed->Visible());
}

TEST_F(Caddow, SwitchingTheCompanyShowsItInTheTitle) {
  // One call must reach three places: the library's current company, the company record and the
  // frame's title label, where the code may stand among other text.
  SwitchCompanyContext(QStringLiteral("91310000MA1FL0AB12"), QStringLiteral("UseCache=0"));
  EXPECT_EQ(CaddowCurrentCompany(), QStringLiteral("91310000MA1FL0AB12"));
  EXPECT_EQ(GetCompanyInfoVO()->Code, QStringLiteral("91310000MA1FL0AB12"));
  const auto* title = TFormDriver::Find<TLabel>(frame, QStringLiteral("lblCompany"));
  EXPECT_TRUE(title->Caption().contains(QStringLiteral("91310000MA1FL0AB12")));
}

TEST_F(Caddow, SplashAndBalloonComeAndGo) {
  QString text, title;
  SplashStatus(QStringLiteral("正在加载数据"));
  EXPECT_TRUE(CaddowSplashText(text));
  EXPECT_EQ(text, QStringLiteral("正在加载数据"));
  CloseSplash();
  EXPECT_FALSE(CaddowSplashText(text));
  // A second close with no splash open must be harmless.
  CloseSplash();  // nothing shown: nothing happens

  char scratch[100] = {};
  const char area[16] = {};
  DoPopupBalloon(QStringLiteral("密码不能为空"), QStringLiteral("提示"), 100, 100, area, 0, 200, scratch, 0, 1);
  EXPECT_TRUE(CaddowBalloonText(title, text));
  EXPECT_EQ(title, QStringLiteral("提示"));
  // Title and text are passed again on every poll and may be overwritten, so their values are
  // checked before this wait.
  EXPECT_TRUE(TFormDriver::WaitFor([&] { return !CaddowBalloonText(title, text); })) << "closed after the display time";
  DoPopupBalloon(QStringLiteral("x"), QString(), 10, 10, area, 0, 0, scratch, 2, 1);
  DoCloseBalloon();
  // Checked without waiting: an explicit close must have taken effect by the time it returns.
  EXPECT_FALSE(CaddowBalloonText(title, text));
}

TEST(CaddowRecords, TheSubApplicationAndItsModules) {
  QString code, folder;
  GetCurSubAppCode(code);
  EXPECT_EQ(code, QStringLiteral("M9"));
  GetSubAppPath(code, folder);
  EXPECT_TRUE(folder.endsWith(QLatin1Char('/')));
  EXPECT_TRUE(QFile::exists(folder + QStringLiteral("Common/Caddow.so"))) << folder.toStdString();
  GetSubAppPath(QStringLiteral("M1"), folder);
  // The variable still held the path of M9, so this also shows that an unknown code empties the
  // output instead of leaving the old value.
  EXPECT_TRUE(folder.isEmpty());
  EXPECT_EQ(GetpSubAppInfo(QStringLiteral("M1")), nullptr);
  ASSERT_NE(GetpSubAppInfo(QStringLiteral("M9")), nullptr);

  const QString plugin = QDir(qEnvironmentVariable("BREVIK_STAGE_DIR")).filePath(QStringLiteral("Ostrel.so"));
  EXPECT_EQ(GetSubAppMoudleByPath(plugin), nullptr) << "not loaded by the host";
  // Registration ties a module path to a sub-application code; the lookups before and after it use
  // the same path text.
  CaddowRegisterModule(plugin, QStringLiteral("M9"));
  ASSERT_NE(GetSubAppMoudleByPath(plugin), nullptr);
  EXPECT_EQ(GetSubAppMoudleByPath(plugin)->SubAppCode, QStringLiteral("M9"));
  EXPECT_EQ(vxAppVerTypeCode(), QStringLiteral("01"));
}

// --- the database backup

void MakeDatabase(const QString& file) {
  // SQLite creates a missing database file but not its folders.
  QDir().mkpath(QFileInfo(file).absolutePath());
  sqlite3* db = nullptr;
  // ASSERT works only in a function returning void, and a failure leaves this helper, not the test
  // that called it.
  ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
  sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS KJYWRXXB (KJYWRID TEXT, KJYWRBM TEXT, YXBZ INTEGER)", nullptr, nullptr,
               nullptr);
  sqlite3_close(db);
}

bool HasClientTable(const QString& file) {
  sqlite3* db = nullptr;
  bool found = false;
  // Opening read-only keeps SQLite from creating a missing file, so an absent copy gives false
  // instead of an empty database.
  if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE name = 'KJYWRXXB'", -1, &statement, nullptr);
    // The statement stays null when preparing fails, for instance on a file that is no database.
    found = statement && sqlite3_step(statement) == SQLITE_ROW;
    // Finalizing comes before closing, because sqlite3_close refuses a connection with an open
    // statement. A null statement is accepted.
    sqlite3_finalize(statement);
  }
  // Also runs after a failed open, since SQLite usually hands out a handle even then.
  sqlite3_close(db);
  return found;
}

TEST(CaddowBackup, KeepsTheNewestCopiesWhenTheClientCloses) {
  QTemporaryDir root, backups;
  const QByteArray before = qgetenv("BREVIK_DATA_ROOT");
  // Set before the database is made and the library is called, so that both work below the
  // temporary folder.
  qputenv("BREVIK_DATA_ROOT", root.path().toLocal8Bit());
  MakeDatabase(root.filePath(QStringLiteral("database/brevik.db")));

  // Settings that are refused change nothing.
  const QString folder = backups.filePath(QStringLiteral("copies"));
  // Each text breaks one thing: a count that is no number, a count of zero, no count at all, and
  // an empty backup path.
  for (const QString& refused : {QStringLiteral("Enable=1;HintWhenBak=0;BackupPath=%1;AutoDelete=1;SaveLastCnt=x"),
                                 QStringLiteral("Enable=1;HintWhenBak=0;BackupPath=%1;AutoDelete=1;SaveLastCnt=0"),
                                 QStringLiteral("Enable=1;HintWhenBak=0;BackupPath=%1;AutoDelete=1"),
                                 QStringLiteral("Enable=1;HintWhenBak=0;BackupPath=;AutoDelete=1;SaveLastCnt=2%1")}) {
    // The last text has its placeholder at the very end; filling it with nothing leaves
    // SaveLastCnt=2, so the empty path is the only reason for refusal.
    QString settings = refused.arg(refused.contains(QStringLiteral("BackupPath=;")) ? QString() : folder);
    SCOPED_TRACE(settings.toStdString());
    EXPECT_FALSE(SetAutoDBSaveRestoreEx(settings));
  }
  // Closing succeeds even when there is no backup to make.
  EXPECT_TRUE(CaddowClientClosing());
  EXPECT_FALSE(QDir(folder).exists()) << "nothing set up, nothing copied";

  QString settings = QStringLiteral("Enable=1;HintWhenBak=0;BackupPath=%1;AutoDelete=1;SaveLastCnt=2").arg(folder);
  ASSERT_TRUE(SetAutoDBSaveRestoreEx(settings));
  // Three closes against a limit of two: the third copy must push one out, which leaves two files.
  for (int close = 0; close < 3; ++close) {
    if (close > 0) QThread::msleep(1050);  // copies are named by the second
    EXPECT_TRUE(CaddowClientClosing());
  }
  const QStringList copies = QDir(folder).entryList({QStringLiteral("brevik_*.db")}, QDir::Files, QDir::Name);
  ASSERT_EQ(copies.size(), 2);
  for (const QString& copy : copies) {
    // The length stands for the name pattern: 7 characters of prefix, 14 digits of time and 3 of
    // extension make 24.
    EXPECT_EQ(copy.size(), QStringLiteral("brevik_yyyyMMddhhmmss.db").size());
    EXPECT_TRUE(HasClientTable(QDir(folder).filePath(copy))) << copy.toStdString();
  }
  // The variable belongs to the whole process, so later tests would otherwise see the temporary
  // root.
  qputenv("BREVIK_DATA_ROOT", before);
}

}  // namespace
