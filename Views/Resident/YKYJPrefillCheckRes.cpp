// The prefill's dialog of twice-collected deductions.

#include "YKYJPrefillCheckRes.h"

#include "YKYJViewParts.h"

#include "CONTROLS/vxControls/KelRadioButton.h"
#include "CONTROLS/vxControls/f_VandleImageButton.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Platform/UI/Memo.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/UIApplication.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <memory>

namespace Wendle {

namespace {

// Builds and runs a modal dialog that lists the given lines in a memo and turns two radio buttons
// into a yes-or-no answer. ShowYKYJCheckRes fills the memo, waits, and then asks GoesOn, so the
// radio state and not the modal result decides. The confirm button ends the dialog only once a
// choice is made, while the title bar's close makes the negative choice itself. Saving the memo to
// a text file leaves the dialog open.
constexpr TColor kTextColor = 0x333333;
constexpr TColor kNoteColor = 0x666666;

TLabel* NoteLabel(TComponent* owner, TWinControl* parent, const char16_t* text, int left, int top) {
  TLabel* label = MakeLabel(owner, parent, "", 14, kNoteColor);
  // The caption comes first because the bounds below take their width and height from the
  // captioned label.
  label->SetCaption(QString::fromUtf16(text));
  label->SetBounds(left, top, label->Width(), label->Height());
  return label;
}

}  // namespace

Tfrm_YKYJCheckRes::Tfrm_YKYJCheckRes(TComponent* owner) : Tfrm_CustomedDlg(owner) {
  SetName(QStringLiteral("frm_YKYJCheckRes"));
  SetCaption(QStringLiteral("提示："));
  lblSysTitle->SetCaption(QStringLiteral("提示："));
  SetClientWidth(620);
  SetClientHeight(440);
  TPanel* client = MakePanel(this, this, "pnlClient", alClient);
  TLabel* head = MakeLabel(this, client, "lblHead", 14, kTextColor, true);
  head->SetCaption(QStringLiteral("以下人员的专项附加扣除信息存在重复采集，请选择您需要的处理方式："));
  head->SetBounds(24, 16, head->Width(), head->Height());
  // Neither radio button is checked at the start, so btnCanleClick can insist on a deliberate
  // choice.
  rbJX = Make<TKelRadioButton>(this, client, "rbJX");
  rbJX->SetCaption(QStringLiteral("继续预填，"));
  rbJX->SetBounds(24, 46, 100, 24);
  rbQX = Make<TKelRadioButton>(this, client, "rbQX");
  rbQX->SetCaption(QStringLiteral("取消预填，"));
  rbQX->SetBounds(24, 104, 100, 24);
  // Each explanation selects its own choice.
  for (TLabel* note :
       {NoteLabel(this, client, u"某个月份存在重复信息的，以纳税人采集的为准，房租和房贷同时采集的，", 126, 50),
        NoteLabel(this, client, u"则两项都不预填。", 126, 74)})
    note->OnClick = [this](TObject*) { rbJX->SetChecked(true); };
  NoteLabel(this, client, u"先确认并处理完重复采集的信息后再预填。", 126, 108)->OnClick = [this](TObject*) {
    rbQX->SetChecked(true);
  };
  mmoLines = Make<TMemo>(this, client, "mmoLines");
  mmoLines->SetBounds(24, 140, 572, 230);
  // With the client width of 620 this button spans 512 to 600 and btnSave 412 to 500, a gap of 12;
  // a new width must be carried into both.
  btnCanle = MakeDialogButton(
      this, pnl_Bottom, "btnCanle", QStringLiteral("确定"), {620 - 108, 12, 620 - 20, 44},
      [this](TObject* sender) { btnCanleClick(sender); }, true);
  btnSave = MakeDialogButton(this, pnl_Bottom, "btnSave", QStringLiteral("保存"), {620 - 208, 12, 620 - 120, 44},
                             [this](TObject* sender) { btnSaveClick(sender); });
  btn_Close->OnClick = [this](TObject* sender) { btnCloseClick(sender); };
}

bool Tfrm_YKYJCheckRes::GoesOn() const { return !rbQX->Checked(); }

void Tfrm_YKYJCheckRes::btnCanleClick(TObject*) {
  if (!rbJX->Checked() && !rbQX->Checked()) {
    GetUIService()->ShowInfo(QStringLiteral("请先选择处理方式后，再点击【确定】按钮。"), QString());
    return;
  }
  SetModalResult(mrOk);
}

void Tfrm_YKYJCheckRes::btnCloseClick(TObject*) {
  // ShowYKYJCheckRes ignores mrCancel and looks at rbQX alone. Without this line, closing the
  // dialog with rbJX selected, or with nothing selected, would let the prefill go on.
  rbQX->SetChecked(true);
  SetModalResult(mrCancel);
}

QString CheckResFileName(const QString& chosen) {
  const QFileInfo file(chosen.trimmed());
  // A bare name has the path "." and gets no folder: "list" gives "list.txt", while "./list" keeps
  // its "./". Only the last extension is replaced: "/home/u/a.b.csv" gives "/home/u/a.b.txt".
  const QString folder = file.path() == QLatin1String(".") && !chosen.contains(QLatin1Char('/'))
                             ? QString()
                             : file.path() + QLatin1Char('/');
  const QString base = file.suffix().isEmpty() ? file.fileName() : file.completeBaseName();
  return folder + base + QStringLiteral(".txt");
}

void Tfrm_YKYJCheckRes::btnSaveClick(TObject*) {
  const IntfPtr<IUIService> ui = GetUIService();
  // Proposed in the user's home folder: the client writes nothing into a drive's root.
  QString fileName = QDir::homePath() + QLatin1Char('/');
  if (!ui->SaveFileDialog(fileName, QStringLiteral("保存"), QStringLiteral("*.txt|*.txt"))) return;
  if (fileName.trimmed().isEmpty()) return;
  fileName = CheckResFileName(fileName);
  QSaveFile file(fileName);
  // UTF-8 with a byte-order mark, as the client's other text files.
  bool saved = file.open(QIODevice::WriteOnly);
  if (saved) {
    const QByteArray text = QByteArray("\xEF\xBB\xBF") + mmoLines->Lines()->Text().toUtf8();
    // QSaveFile puts the text under the final name only at commit, so after a short write, which
    // skips the commit, an existing file keeps its old content.
    saved = file.write(text) == text.size() && file.commit();
  }
  ui->ShowInfo(saved ? QStringLiteral("保存成功") : QStringLiteral("保存失败"), QString());
}

bool ShowYKYJCheckRes(const QStringList& lines) {
  std::unique_ptr<Tfrm_YKYJCheckRes, TFreeForm> dialog(CreateForm<Tfrm_YKYJCheckRes>(UIApplication().Owner()));
  for (const QString& line : lines) dialog->mmoLines->Lines()->Add(line);
  dialog->ShowModal();
  // The answer is read while the dialog still exists; the unique_ptr frees it on return.
  return dialog->GoesOn();
}

}  // namespace Wendle
