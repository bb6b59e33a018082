/*
 * Drives the message box, the progress form and the windowed user interface service through the
 * form driver, as a user would. A modal call blocks its caller, so each test queues the answer
 * first, as a timer or a prepared file-dialog reply, and then makes the call and checks what it
 * returns. The same dialogs are tried directly and through the service, whose conventions differ
 * in places, such as where the counting of buttons starts.
 */
#include "Host/Frame/MessageBoxForm.h"
#include "Host/Frame/WindowedUIService.h"

#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/UIApplication.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace {

class DialogForms : public ::testing::Test {
 protected:
  // The application has to exist before a test creates its first form.
  void SetUp() override { TFormDriver::EnsureApplication(); }
};

// Clicks a button of the message box that is open now, once the modal loop runs.
void ClickWhenShown(const QString& caption) {
  // The timer fires only when an event loop runs, which is the one of the modal call that follows;
  // so this must be called before that call. The caption is captured by value because this
  // function has returned by then.
  QTimer::singleShot(0, [caption] {
    for (int i = 0; i < Screen().FormCount(); ++i) {
      // Other kinds of forms and hidden boxes are passed over. If no button has the caption
      // nothing is clicked, and the modal call goes on waiting.
      auto* box = dynamic_cast<TMessageBoxForm*>(Screen().Forms(i));
      if (!box || !box->Visible()) continue;
      for (int b = 0; b < box->ButtonCount(); ++b)
        if (TButton* button = box->Buttons(b); button && button->Caption() == caption) TFormDriver::Click(button);
    }
  });
}

}  // namespace

TEST_F(DialogForms, KindsCaptionsAndButtons) {
  const struct {
    TMessageKind kind;
    const char* caption;
    QStringList buttons;
  } kinds[] = {{mkInformation, "提示", {QStringLiteral("确定")}},
               {mkWarning, "警告", {QStringLiteral("确定")}},
               {mkError, "错误", {QStringLiteral("确定")}},
               {mkConfirmation, "确认", {QStringLiteral("是"), QStringLiteral("否")}}};
  // Without a title of its own the box takes its caption from the kind, and the kind also decides
  // the buttons and their order; a title that is passed in replaces the caption, as the titled box
  // shows.
  for (const auto& k : kinds) {
    TMessageBoxForm box(nullptr, k.kind, QStringLiteral("文本"));
    EXPECT_EQ(box.Caption(), QString::fromUtf8(k.caption));
    QStringList captions;
    for (int i = 0; i < box.ButtonCount(); ++i)
      if (TButton* button = box.Buttons(i)) captions << button->Caption();
    EXPECT_EQ(captions, k.buttons);
  }
  TMessageBoxForm titled(nullptr, mkInformation, QStringLiteral("文本"), QStringLiteral("导入结果"));
  EXPECT_EQ(titled.Caption(), QStringLiteral("导入结果"));

  TMessageBoxForm shortText(nullptr, mkInformation, QStringLiteral("已保存。"));
  TMessageBoxForm longText(
      nullptr, mkInformation,
      QString(QStringLiteral("本月非居民个人所得税扣缴申报数据尚未填写，请先填写后再申报。")).repeated(4));
  EXPECT_GT(longText.Height(), shortText.Height()) << "a long text wraps and the box grows";
  // The right edge of the label must stay within the client area, so the long text grows downwards
  // and is not cut off at the side.
  EXPECT_LE(longText.TextLabel()->Left() + longText.TextLabel()->Width(), longText.ClientWidth());
}

TEST_F(DialogForms, ModalAnswers) {
  ClickWhenShown(QStringLiteral("否"));
  EXPECT_EQ(ShowMessageBox(mkConfirmation, QStringLiteral("是否删除当前数据？")), mrNo);
  ClickWhenShown(QStringLiteral("是"));
  EXPECT_EQ(ShowMessageBox(mkConfirmation, QStringLiteral("是否删除当前数据？")), mrYes);
  ClickWhenShown(QStringLiteral("确定"));
  EXPECT_EQ(ShowMessageBox(mkWarning, QStringLiteral("请输入CA密码。")), mrOk);
  ClickWhenShown(QStringLiteral("覆盖"));
  // The free function gives the index of the button counted from 0, so the first caption returns
  // 0.
  EXPECT_EQ(AskButtons(QStringLiteral("文件已存在。"),
                       {QStringLiteral("覆盖"), QStringLiteral("跳过"), QStringLiteral("取消")}),
            0);

  // Made on the heap because it is used twice: the modal run ends without destroying it, it is
  // shown again for the picture, and the test frees it.
  auto* box = CreateForm<TMessageBoxForm>(nullptr, mkConfirmation, QStringLiteral("是否继续？"));
  EXPECT_EQ(TFormDriver::RunModal(box, [&] { TFormDriver::KeyPress(VK_ESCAPE); }), mrNo) << "Escape is the last button";
  TFormDriver::Show(box);
  TFormDriver::SavePng(box, QStringLiteral("host-message-box.png"));
  FreeObject(box);
}

TEST_F(DialogForms, ProgressView) {
  TProgressForm progress(nullptr);
  EXPECT_FALSE(progress.Showing());
  progress.Start(QStringLiteral("正在进行CA校验，请稍后..."), 100, QStringLiteral("进度"));
  EXPECT_TRUE(progress.Showing());
  EXPECT_EQ(progress.Caption(), QStringLiteral("进度"));
  EXPECT_EQ(progress.Maximum(), 100);
  // On the form itself each StepIt moves the position by one, so 40 calls give 40.
  for (int i = 0; i < 40; ++i) progress.StepIt();
  EXPECT_EQ(progress.Progress(), 40);
  progress.SetProgress(500);
  EXPECT_EQ(progress.Progress(), 100) << "the position stays in the range";
  progress.ShowText(QStringLiteral("正在进行身份验证，请稍后..."));
  // Moves back from the end, so that the picture shows a bar that is partly filled.
  progress.SetProgress(60);
  TFormDriver::SavePng(&progress, QStringLiteral("host-progress.png"));
  progress.Finish();
  EXPECT_FALSE(progress.Showing());
}

TEST_F(DialogForms, TheWindowedUserInterfaceService) {
  IntfPtr<IUIService> ui(new TWindowedUIService());
  ClickWhenShown(QStringLiteral("是"));
  EXPECT_TRUE(ui->Confirm(QStringLiteral("是否删除当前数据？"), QString()));
  ClickWhenShown(QStringLiteral("否"));
  EXPECT_FALSE(ui->Confirm(QStringLiteral("是否删除当前数据？"), QString()));
  ClickWhenShown(QStringLiteral("跳过"));
  // The service takes the captions as one string parted by semicolons. The second of the three is
  // clicked, which gives 2 here where the free function would give 1.
  EXPECT_EQ(ui->AskButtons(QStringLiteral("导入"), QStringLiteral("文件已存在。"), QStringLiteral("覆盖;跳过;取消")), 2)
      << "buttons count from 1";
  ClickWhenShown(QStringLiteral("关闭"));
  // Nothing is returned to compare: that the call comes back shows that a button with the given
  // caption was there and closed the box.
  ui->NewMessageDialog()->ExecuteText(QStringLiteral("删除成功 3 条。"), QStringLiteral("关闭"),
                                      QStringLiteral("删除结果"));
  ClickWhenShown(QStringLiteral("确定"));
  ui->ShowInfo(QStringLiteral("已成功清除无效数据。"), QString());

  QString value = QStringLiteral("旧值");
  QTimer::singleShot(0, [] {
    // The timer can fire before the edit field has the focus, and keys typed then would be lost;
    // so it waits for a focused control first.
    TFormDriver::WaitFor([] { return TFormDriver::Focused() != nullptr; });
    TFormDriver::TypeText(QStringLiteral("123"));
    TFormDriver::KeyPress(VK_RETURN);
  });
  EXPECT_TRUE(ui->InputQuery(QStringLiteral("请输入编号"), value));
  EXPECT_EQ(value, QStringLiteral("123")) << "the proposed text is selected and typed over";

  IntfPtr<IProgressView> progress = ui->NewProgressView();
  // Both requests give the same object, so a nested operation that asks for a view works on the
  // one already in use.
  EXPECT_EQ(progress.get(), ui->NewProgressView().get()) << "one visible view for an operation";
  progress->Start(QStringLiteral("导入"), 200, QStringLiteral("正在导入，请稍后..."));
  EXPECT_TRUE(progress->IsShowing());
  // The range is a share of the whole in percent: 0 to 50 of a maximum of 200 ends at position
  // 100. StepIt then goes to the end of that range, whereas Step adds a single unit and gives 101.
  progress->SetRange(0, 50);
  progress->StepIt();
  EXPECT_EQ(progress->GetPosition(), 100) << "the first half of the bar";
  progress->Step();
  EXPECT_EQ(progress->GetPosition(), 101);
  progress->ShowText(QStringLiteral("正在保存..."));
  EXPECT_EQ(progress->GetHint(), QStringLiteral("正在保存..."));
  progress->Finish();
  EXPECT_FALSE(progress->IsShowing());
}

TEST_F(DialogForms, TheServicesFileDialogsAreTheLayersDialogs) {
  IntfPtr<IUIService> ui(new TWindowedUIService());
  const QString filter = QStringLiteral("导出EXCEL文件（*.xls）|*.xls");
  QString file = QStringLiteral("/tmp/非居民劳务报酬所得.xls");
  // The reply has to be set before the call, which then returns at once with it. The variable
  // carries the proposed name in and the chosen name out.
  TFormDriver::AnswerNextFileDialog(QStringLiteral("/srv/导出/报酬.xls"));
  ASSERT_TRUE(ui->SaveFileDialog(file, QStringLiteral("保存"), filter));
  EXPECT_EQ(file, QStringLiteral("/srv/导出/报酬.xls"));
  // Kept as a copy, since the calls further down ask for the last dialog again and get a newer
  // one.
  TFileDialogRequest asked = TFormDriver::LastFileDialog();
  EXPECT_EQ(asked.Kind, fdkSave);
  EXPECT_EQ(asked.Title, QStringLiteral("保存"));
  EXPECT_EQ(asked.Filter, filter);
  EXPECT_EQ(asked.FileName, QStringLiteral("/tmp/非居民劳务报酬所得.xls")) << "the proposed name";
  EXPECT_TRUE(asked.Options & ofOverwritePrompt);

  // The variable still holds the answer of the save dialog, so an unchanged value shows that
  // cancelling writes nothing to it.
  TFormDriver::CancelNextFileDialog();
  EXPECT_FALSE(ui->OpenFileDialog(file, QStringLiteral("导入"), filter));
  EXPECT_EQ(file, QStringLiteral("/srv/导出/报酬.xls")) << "a cancelled dialog leaves the name";
  EXPECT_EQ(TFormDriver::LastFileDialog().Kind, fdkOpen);
  EXPECT_TRUE(TFormDriver::LastFileDialog().Options & ofFileMustExist);

  QString folder = QStringLiteral("/srv");
  TFormDriver::AnswerNextFileDialog(QStringLiteral("/srv/备份"));
  ASSERT_TRUE(ui->SelectDirectory(folder, QStringLiteral("选择文件夹")));
  EXPECT_EQ(folder, QStringLiteral("/srv/备份"));
  // The folder passed in is where the dialog starts, and the same variable has been overwritten
  // with the answer by now.
  EXPECT_EQ(TFormDriver::LastFileDialog().InitialDir, QStringLiteral("/srv"));
}
