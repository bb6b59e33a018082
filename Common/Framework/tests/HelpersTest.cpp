#include "Common/Framework/f_BusinessIntf.h"
#include "Common/Framework/f_CommonIntf.h"
#include "Common/Framework/f_UIIntf.h"

#include "Platform/DataRoot.h"
#include "Platform/Exceptions.h"

#include <QBuffer>
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

// The position in each list is the state number. States outside the named ones fall back to a
// default: state 5 gives the same name as state 0 in the first function and an empty name in the
// second.
TEST(FillStatusName, NamesOfTheStates) {
  const QStringList fill = {QStringLiteral("全部"),   QStringLiteral("未填写"),   QStringLiteral("已填写"),
                            QStringLiteral("待完善"), QStringLiteral("无需填写"), QStringLiteral("全部")};
  const QStringList reduction = {
      QString(), QStringLiteral("未填写"), QStringLiteral("已填写"), QStringLiteral("填写不完整"), QString(),
      QString()};
  for (int state = 0; state <= 5; ++state) {
    EXPECT_EQ(FillStatusName(state), fill[state]) << state;
    EXPECT_EQ(JMFillStatusName(state), reduction[state]) << state;
  }
  EXPECT_EQ(FillStatusName(-1), QStringLiteral("全部"));
}

TEST(FileHelpers, BytesToAndFromFilesAndStreams) {
  const QString path = DataFolder(QStringLiteral("temp")) + QStringLiteral("helpers.txt");
  const QByteArray gbk("\xC4\xE3\xBA\xC3\r\n", 6);  // bytes are written as they are
  // The first content is 27 bytes and the second 6, so a save that did not truncate the file would
  // leave the old tail behind.
  SaveStringToFile(QByteArray("an older and longer content"), path);
  SaveStringToFile(gbk, path);
  QByteArray read;
  ReadFileToString(path, read);
  EXPECT_EQ(read, gbk);

  EXPECT_THROW(ReadFileToString(path + QStringLiteral(".missing"), read), EInOutError);
  // Saving does not create missing folders; it raises the same exception type as reading a missing
  // file.
  EXPECT_THROW(SaveStringToFile(gbk, DataRoot() + QStringLiteral("no/such/folder/x.txt")), EInOutError);

  QBuffer buffer;
  buffer.open(QIODevice::ReadWrite);
  WriteStringToStream("head-", buffer);
  WriteStringToStream("tail", buffer);
  // After the two writes the position is 9, at the end. Going back to 5, just past "head-", shows
  // that reading starts at the current position and not at the beginning.
  buffer.seek(5);
  ReadStreamToString(buffer, read);
  EXPECT_EQ(read, QByteArray("tail"));
  EXPECT_EQ(buffer.data(), QByteArray("head-tail"));
  QFile::remove(path);
}

TEST(NewLocalStringList, TheGuardFreesTheList) {
  // The counter is static because a local class cannot use the automatic variables of its
  // function.
  static int freed = 0;
  struct TLines {
    ~TLines() { ++freed; }
    QStringList lines;
  };
  {
    TLines* list = nullptr;
    IntfPtr<IInterface> guard;
    // The list comes back as a plain pointer for use, while the guard owns it; the caller must not
    // delete it.
    NewLocalStringList(new TLines(), list, guard);
    ASSERT_TRUE(list && guard);
    list->lines << QStringLiteral("a");
    // With a second reference, clearing the first frees nothing. The list goes when second leaves
    // the block, which brings the count to 1.
    IntfPtr<IInterface> second = guard;
    guard = nullptr;
    EXPECT_EQ(freed, 0) << "a reference to the guard is left";
  }
  EXPECT_EQ(freed, 1);
}

TEST(DefaultProgressView, AnswersNeutralValuesAndShowsNothing) {
  // Without a view from the caller a default one is supplied, so code that reports progress can
  // call it without testing for null.
  IntfPtr<IProgressView> view = ProgressViewOrDefault(nullptr);
  view->Start(QStringLiteral("正在导出"), 100, QStringLiteral("进度"));
  view->SetRange(0, 50);
  // The view keeps nothing it is told: after position 40 in a range up to 50, both the position
  // and the maximum read 0.
  view->SetPosition(40);
  view->Step();
  view->SetCaption(QStringLiteral("text"));
  EXPECT_EQ(view->GetPosition(), 0);
  EXPECT_EQ(view->GetMax(), 0);
  EXPECT_EQ(view->GetCaption(), QString());
  EXPECT_EQ(view->GetHint(), QString());
  EXPECT_FALSE(view->IsShowing());
  EXPECT_EQ(view->GetStageIndex(), -1);
  view->Finish();

  IntfPtr<IProgressView> given(new TDefaultProgressView());
  EXPECT_EQ(ProgressViewOrDefault(given.get()), given) << "a caller's view is used as it is";
}

TEST(WithoutAFactory, HelpersAreSilentAndHostObjectsAreNone) {
  // With a factory published the calls below could reach a real service, so the test stops here if
  // one is found.
  ASSERT_FALSE(HasServiceFactory());
  TraceMsg(QStringLiteral("x"));
  // The argument does not match its placeholder, and the later "[%s]" has no argument at all.
  // Neither may raise an exception when nobody is listening.
  TraceFmt(QStringLiteral("%d"), {"not a number"});
  TraceSQL(QStringLiteral("SELECT 1"));
  LogMessageFmt(QStringLiteral("[%s]"), {});
  LogSQLError(QStringLiteral("SELECT 1"), QStringLiteral("failed"));
  {
    TLogScope scope(QStringLiteral("T.Method"));
    try {
      throw EConvertError(QStringLiteral("boom"));
    } catch (...) {
      // The failure text is still built and returned, even though there is no debugger or error
      // list to receive it.
      EXPECT_EQ(scope.LogFailure(), QStringLiteral("[T.Method]boom"));
    }
  }
  // Each creator leaves its pointer empty when no host can make the object, so callers have to
  // test it before use.
  IntfPtr<IErrorInfo> errors;
  CreateErrorInfo(errors);
  IntfPtr<IColumnInfos> columns;
  NewColumnInfos(columns);
  IntfPtr<IPageInfo> pages;
  NewPageInfo(pages);
  IntfPtr<IPagedItems> package;
  NewPagedItems(package);
  EXPECT_FALSE(errors || columns || pages || package);
}
