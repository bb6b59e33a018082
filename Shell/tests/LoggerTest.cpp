// The shell's logger: what reaches the file and what the containers show.

#include "Shell/Logger.h"

#include "Platform/Exceptions.h"
#include "Platform/UI/Graphic.h"
#include "Platform/UI/ListBox.h"
#include "Platform/UI/ListView.h"
#include "Platform/UI/Memo.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/TestDriver/UITest.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <thread>

namespace {

// Runs TLogger against a temporary data folder and against real containers, so both outputs can be
// read back. SetUp points BREVIK_DATA_ROOT at a temporary directory before a test body runs, and
// FileLines reads the result through TLogger::LogFile(). Container tests mostly log at level -1,
// which shows a line without writing it. The last test logs from two threads and judges the file
// after both have joined.
class LoggerTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    before = qgetenv("BREVIK_DATA_ROOT");
    qputenv("BREVIK_DATA_ROOT", root.path().toLocal8Bit());
  }
  void TearDown() override {
    qputenv("BREVIK_DATA_ROOT", before);
    UITest::TearDown();
  }
  // The file is opened without text translation, so the "\r\n" terminators survive for the split.
  // Skipping empty parts drops the piece after the last terminator, which keeps the list size
  // equal to the number of lines. A file that can't be opened gives an empty list.
  QStringList FileLines() const {
    QFile file(TLogger::LogFile());
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  }
  QTemporaryDir root;
  QByteArray before;
};

TEST_F(LoggerTest, LevelsAndTheirPrefixes) {
  TForm* form = NewForm();
  auto* memo = new TMemo(form);
  memo->SetParent(form);
  TLogger logger(memo, QString());
  logger.Log(QStringLiteral("只显示"), -1);
  EXPECT_EQ(memo->Lines()->Count(), 1);
  EXPECT_TRUE(memo->Lines()->Strings(0).endsWith(QStringLiteral(" 只显示")));
  EXPECT_FALSE(QFile::exists(TLogger::LogFile())) << "a negative level writes nothing";

  const struct {
    int level;
    const char* prefix;
  } levels[] = {{0, "[Information] "}, {1, "[Notice] "}, {2, "[Warning] "}, {3, "[Error] "}, {4, ""}};
  for (const auto& l : levels) logger.LogFmt(QStringLiteral("第%d级"), {l.level}, l.level);
  const QStringList lines = FileLines();
  ASSERT_EQ(lines.size(), 5);
  const QRegularExpression stamp(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} "));
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(levels[i].level);
    EXPECT_TRUE(stamp.match(lines[i]).hasMatch()) << lines[i].toStdString();
    // The stamp takes 24 characters: 10 for the date, a space, 12 for the time with milliseconds,
    // and a space. What follows must be exactly the prefix and the message.
    EXPECT_EQ(lines[i].mid(24), QString::fromUtf8(levels[i].prefix) + QStringLiteral("第%1级").arg(levels[i].level));
  }
}

TEST_F(LoggerTest, ContainersAreClearedAtAThousandLines) {
  TForm* form = NewForm(500, 300);
  auto* memo = new TMemo(form);
  memo->SetParent(form);
  TLogger toMemo(memo, QString());
  // Level -1 keeps these thousand lines out of the file.
  for (int i = 0; i < 1000; ++i) toMemo.Log(QStringLiteral("行%1").arg(i), -1);
  EXPECT_EQ(memo->Lines()->Count(), 1000);
  EXPECT_EQ(memo->TopLine(), 1000 - memo->VisibleLineCount()) << "the newest line shows";
  toMemo.Log(QStringLiteral("第1001行"), -1);
  // The count is 0 and not 1, so the line that triggers the clearing is not kept either.
  EXPECT_EQ(memo->Lines()->Count(), 0) << "the 1001st line clears the memo";

  auto* box = new TListBox(form);
  box->SetParent(form);
  TLogger toBox(box, QString());
  for (int i = 0; i < 1000; ++i) toBox.Log(QStringLiteral("行%1").arg(i), -1);
  EXPECT_EQ(box->Count(), 1000);
  EXPECT_GT(box->TopIndex(), 0) << "the newest lines show";
  toBox.Log(QStringLiteral("第1001行"), -1);
  EXPECT_EQ(box->Count(), 0) << "the 1001st line clears the list box";

  auto* view = new TListView(form);
  view->SetParent(form);
  TImageList images(nullptr);
  const TBitmap picture(16, 16);
  // Two images give the indexes 0 and 1. The level serves as the image index, so level 1 finds a
  // picture and level 2 does not.
  for (int i = 0; i < 2; ++i) images.Add(&picture);
  view->SetSmallImages(&images);
  TLogger toView(view, QString());
  toView.Log(QStringLiteral("信息"), 1);
  toView.Log(QStringLiteral("警告"), 2);
  ASSERT_EQ(view->Items()->Count(), 2);
  EXPECT_EQ(view->Items()->Item(0)->SubItems(), QStringList{QStringLiteral("信息")});
  EXPECT_EQ(view->Items()->Item(0)->ImageIndex(), 1);
  EXPECT_EQ(view->Items()->Item(1)->ImageIndex(), -1) << "no third image for level 2";
  // Two items are there already and this adds 997 more, for 999. The list view is emptied one
  // entry earlier than the memo and the list box.
  for (int i = 2; i < 999; ++i) toView.Log(QStringLiteral("行%1").arg(i), -1);
  EXPECT_EQ(view->Items()->Count(), 999);
  toView.Log(QStringLiteral("第1000项"), -1);
  EXPECT_EQ(view->Items()->Count(), 0) << "the 1000th item clears the list view";
  // The image list is a local of this test while the view belongs to the form, so it is detached
  // before it goes out of scope.
  view->SetSmallImages(nullptr);
}

TEST_F(LoggerTest, ContainersShowTheLines) {
  TForm* form = NewForm(920, 260);
  form->SetColor(clWhite);
  auto* memo = new TMemo(form);
  memo->SetParent(form);
  memo->SetBounds(10, 10, 290, 240);
  auto* view = new TListView(form);
  view->SetParent(form);
  view->SetBounds(310, 10, 300, 240);
  auto* box = new TListBox(form);
  box->SetParent(form);
  box->SetBounds(620, 10, 290, 240);
  TLogger toMemo(memo, QString()), toView(view, QString()), toBox(box, QString());
  for (const QString& line :
       {QStringLiteral("开始迁移数据"), QStringLiteral("复制表 KJYWRXXB：12 行"), QStringLiteral("迁移完成")}) {
    toMemo.Log(line, -1);
    toView.Log(line, -1);
    toBox.Log(line, -1);
  }
  TFormDriver::Show(form);
  const QImage shot = TFormDriver::Grab(form);
  TFormDriver::SavePng(shot, QStringLiteral("shell-logger-containers.png"));
  EXPECT_EQ(memo->TopLine(), 0) << "all lines fit: nothing to scroll";
  EXPECT_EQ(view->TopIndex(), 0);
}

TEST_F(LoggerTest, RefusesAFolderItCannotMakeAndOtherContainers) {
  // A plain file takes the name "file", so "file/logs" cannot be created as a folder beneath it.
  QFile blocker(root.filePath(QStringLiteral("file")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  try {
    TLogger logger(nullptr, root.filePath(QStringLiteral("file/logs")));
    FAIL() << "created";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("日志路径错误，日志类对象不能被创建"));
  }
  TForm* form = NewForm();
  auto* panel = new TPanel(form);
  // A path of blanks is accepted, and so is the panel at this point. The container's type is
  // refused when a line is logged, with the class name in the message.
  TLogger logger(panel, QStringLiteral("  "));
  try {
    logger.Log(QStringLiteral("x"), 0);
    FAIL() << "logged";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("日志容器类型不支持:TPanel"));
  }
}

TEST_F(LoggerTest, TwoThreadsLeaveWholeLines) {
  const auto write = [](const QString& who) {
    for (int i = 0; i < 300; ++i) Logger().Log(who + QStringLiteral("-%1-").arg(i) + QString(40, QLatin1Char('x')), 0);
  };
  std::thread a(write, QStringLiteral("A"));
  std::thread b(write, QStringLiteral("B"));
  // Both writers must be finished before the file is read, or the count of 2 × 300 lines would
  // depend on timing.
  a.join();
  b.join();
  const QStringList lines = FileLines();
  ASSERT_EQ(lines.size(), 600);
  // Anchored at both ends, so a line with another thread's text mixed in or with its tail cut off
  // fails to match.
  const QRegularExpression whole(QStringLiteral("^\\S+ \\S+ \\[Information\\] [AB]-\\d+-x{40}$"));
  for (const QString& line : lines) ASSERT_TRUE(whole.match(line).hasMatch()) << line.toStdString();
}

}  // namespace
