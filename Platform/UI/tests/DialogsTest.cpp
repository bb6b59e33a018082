// The file and folder dialogs, answered by the test driver.

#include "Platform/UI/Dialogs.h"
#include "Platform/UI/TestDriver/UITest.h"
#include "Platform/UI/WidgetBackend.h"

using Dialogs = UITest;

// The answer has to be queued before Execute, which takes it at once instead of waiting for a
// user. LastFileDialog then tells what the dialog asked for, and the dialog object tells what came
// back.
TEST_F(Dialogs, AnOpenDialogTakesTheQueuedAnswer) {
  TOpenDialog dialog;
  dialog.SetTitle(QStringLiteral("导入"));
  dialog.SetFilter(QStringLiteral("Excel 文件|*.xls;*.xlsx|所有文件|*.*"));
  dialog.SetInitialDir(QStringLiteral("/srv/import"));
  // The 2 is the filter the user switches to, counted from 1. The request still shows 1 below
  // because it holds what was asked, not what was answered.
  TFormDriver::AnswerNextFileDialog(QStringLiteral("/srv/import/人员.xls"), 2);
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.FileName(), QStringLiteral("/srv/import/人员.xls"));
  EXPECT_EQ(dialog.FilterIndex(), 2);
  const TFileDialogRequest asked = TFormDriver::LastFileDialog();
  EXPECT_EQ(asked.Kind, fdkOpen);
  EXPECT_EQ(asked.Title, QStringLiteral("导入"));
  EXPECT_EQ(asked.InitialDir, QStringLiteral("/srv/import"));
  EXPECT_EQ(asked.FilterIndex, 1) << "the first filter unless told otherwise";
  // Nothing above sets this option, so it is one of the defaults.
  EXPECT_TRUE(asked.Options & ofHideReadOnly);

  TFormDriver::CancelNextFileDialog();
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.FileName(), QStringLiteral("/srv/import/人员.xls")) << "a cancelled dialog keeps the last choice";
  // The one cancel was used up by the call before, so this call finds the queue empty.
  EXPECT_FALSE(dialog.Execute()) << "with no answer queued the dialog is cancelled, not shown";
  EXPECT_EQ(TFormDriver::QueuedFileDialogAnswers(), 0);
}

TEST_F(Dialogs, ASaveDialogAddsTheDefaultExtensionToANameWithout) {
  struct Case {
    const char* rule;
    QString answer, expected;
  };
  const Case cases[] = {
      {"a name without an extension takes the default", QStringLiteral("/tmp/报表"), QStringLiteral("/tmp/报表.xls")},
      {"a name with one keeps it", QStringLiteral("/tmp/报表.csv"), QStringLiteral("/tmp/报表.csv")},
      {"a dotted folder does not count as an extension", QStringLiteral("/tmp/a.b/报表"),
       QStringLiteral("/tmp/a.b/报表.xls")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    // A new dialog for each row, so that no file name is carried over from the row before.
    TSaveDialog dialog;
    // The extension is given without its dot; the dialog puts the dot in.
    dialog.SetDefaultExt(QStringLiteral("xls"));
    // Added to the default options rather than replacing them.
    dialog.SetOptions(dialog.Options() | ofOverwritePrompt);
    TFormDriver::AnswerNextFileDialog(c.answer);
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), c.expected);
    EXPECT_EQ(TFormDriver::LastFileDialog().Kind, fdkSave);
    EXPECT_TRUE(TFormDriver::LastFileDialog().Options & ofOverwritePrompt);
  }
}

// The folder is passed by reference: a choice overwrites it, and a cancel returns false and leaves
// it as it was.
TEST_F(Dialogs, AFolderIsChosenOrTheOldOneKept) {
  QString folder;
  TFormDriver::AnswerNextFileDialog(QStringLiteral("/srv/备份"));
  ASSERT_TRUE(SelectDirectory(QStringLiteral("选择文件夹"), QStringLiteral("/srv"), folder));
  EXPECT_EQ(folder, QStringLiteral("/srv/备份"));
  EXPECT_EQ(TFormDriver::LastFileDialog().Kind, fdkFolder);
  EXPECT_EQ(TFormDriver::LastFileDialog().InitialDir, QStringLiteral("/srv"))
      << "starts at the root when none is given";
  TFormDriver::CancelNextFileDialog();
  EXPECT_FALSE(SelectDirectory(QStringLiteral("选择文件夹"), QStringLiteral("/srv"), folder));
  EXPECT_EQ(folder, QStringLiteral("/srv/备份"));
}

// The filter is a flat list of name and pattern pairs split by bars. Qt wants the patterns in
// brackets after the name, spaces for the semicolons between patterns, and two semicolons between
// filters.
TEST_F(Dialogs, TheFilterIsWrittenAsTheToolkitReadsIt) {
  EXPECT_EQ(ToQtFileFilter(QStringLiteral("Excel 文件|*.xls;*.xlsx|所有文件|*.*")),
            QStringLiteral("Excel 文件 (*.xls *.xlsx);;所有文件 (*.*)"));
}
