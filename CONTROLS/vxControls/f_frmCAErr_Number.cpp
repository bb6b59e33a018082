/*
 * Shows a modal dialog with advice for a failed CA certificate, using one of three texts. The
 * constructor builds a hidden panel for each row of a static table, placing its lines, an optional
 * download link and the hotline. ShowKind then makes one panel visible, so it has to run before
 * the dialog is shown. ShowCANumberErr does these steps in order and waits until the dialog
 * closes.
 */
#include "f_frmCAErr_Number.h"

#include "CADialogParts.h"
#include "KelSpeedButton.h"

namespace {

const char16_t kHotline[] = u"若以上方法还没有解决您的问题，请拨打个税服务热线：400-000-0000。";

// The lines of a panel; the line at LinkAfter is followed by the download
// link and "；".
struct TPanelText {
  const char16_t* Panel;
  const char16_t* Link;
  // Counted from 0; -1 matches no line, so the row gets no link and its Link may be null.
  int LinkAfter;
  // The list does not own its strings' array. That array lasts as long as kPanels because it is
  // written inside the table's own initializer.
  std::initializer_list<const char16_t*> Lines;
};

// clang-format off
const TPanelText kPanels[] = {
    {u"pnlDlgClient", u"Label6", 3,
     {u"CA证书初始化失败，请尝试以下解决方法：",
      u"1、确认CA证书是否与电脑连接，若已连接请尝试更换一个USB接口；",
      u"2、确认电脑上是否只连接了一个CA证书，若有多个请拔除多余的证书；",
      u"3、请下载安装最新版本的证书驱动，",
      u"4、"}},
    {u"pnlDlgClient2", nullptr, -1,
     {u"您输入的CA证书密码不正确，请尝试以下解决方法：",
      u"1、确认密码是否正确，如大小写；",
      u"2、确认插入的CA证书是否为当前企业的证书；",
      u"3、"}},
    {u"pnlDlgClient3", u"Label14", 1,
     {u"CA证书初始化失败，请尝试以下解决方法：",
      u"1、请下载安装最新版本的证书驱动，",
      u"2、"}},
};
// clang-format on

constexpr int kLineLeft = 40;
constexpr int kFirstTop = 22;
constexpr int kLineStep = 30;

}  // namespace

Tfrm_CANumberErr::Tfrm_CANumberErr(TComponent* owner) : Tfrm_CustomedDlg(owner) {
  cadlg::Frame(this, QStringLiteral("frm_CANumberErr"), QStringLiteral("提示信息"), 612, 301);

  // Both arrays are filled in table order and hold three entries, so a further row in kPanels
  // needs them enlarged.
  TVandlePanel* panels[3] = {};
  TLabel* links[3] = {};
  int kind = 0;
  for (const TPanelText& text : kPanels) {
    auto* panel = new TVandlePanel(this);
    panel->SetName(QString::fromUtf16(text.Panel));
    panel->SetParent(this);
    panel->SetAlign(alClient);
    panel->SetColor(clWhite);
    panel->SetBevelOuter(bvNone);
    panel->SetVisible(false);
    int line = 0;
    for (const char16_t* lineText : text.Lines) {
      const bool last = line + 1 == static_cast<int>(text.Lines.size());
      // The last line is the hotline's, after its number.
      const QString caption = QString::fromUtf16(lineText) + (last ? QString::fromUtf16(kHotline) : QString());
      // Lines are 30 pixels apart from 22 down, so the fifth line of the first panel sits at 22 +
      // 4 * 30 = 142. The first line is the heading and gets the darker grey.
      TLabel* label = cadlg::Line(this, panel, QStringLiteral("%1Line%2").arg(panel->Name()).arg(line), caption,
                                  kLineLeft, kFirstTop + line * kLineStep, line == 0 ? 0x333333 : 0x666666);
      if (line == text.LinkAfter) {
        TLabel* link = cadlg::Link(this, panel, QString::fromUtf16(text.Link), QStringLiteral("点击下载"), label,
                                   cadlg::kToolDownloadURL);
        // Placed from the link's right edge, so the link must be created first.
        cadlg::Line(this, panel, QStringLiteral("%1Tail").arg(panel->Name()), QStringLiteral("；"),
                    link->Left() + link->Width(), link->Top(), 0x666666);
        links[kind] = link;
      }
      ++line;
    }
    panels[kind++] = panel;
  }
  // These assignments rely on the order of the rows in kPanels. links[1] stays null, as the second
  // row has no link.
  pnlDlgClient = panels[0];
  pnlDlgClient2 = panels[1];
  pnlDlgClient3 = panels[2];
  Label6 = links[0];
  Label14 = links[2];

  btnSaveSBMS = MakeControl<TKelSpeedButton>(this, pnl_Bottom, QStringLiteral("btnSaveSBMS"), 500, 12, 88, 30);
  btnSaveSBMS->SetCaption(QStringLiteral("确定"));
  btnSaveSBMS->OnClick = [this](TObject*) { SetModalResult(mrOk); };
}

// 1 picks the wrong-password panel and 2 the short driver advice; any other value falls back to
// the full list of initialization advice.
void Tfrm_CANumberErr::ShowKind(int kind) {
  const TVandlePanel* shown = kind == 1 ? pnlDlgClient2 : kind == 2 ? pnlDlgClient3 : pnlDlgClient;
  for (TVandlePanel* panel : {pnlDlgClient, pnlDlgClient2, pnlDlgClient3}) panel->SetVisible(panel == shown);
}

// Returns true however the dialog was closed, so the result says nothing about the user's answer.
bool ShowCANumberErr(int kind) {
  const auto dialog = cadlg::NewDialog<Tfrm_CANumberErr>();
  dialog->ShowKind(kind);
  dialog->ShowModal();
  return true;
}
