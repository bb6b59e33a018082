/*
 * Provides the host's small dialogs: a message box with a drawn symbol, a progress window and a
 * one-line input box. ShowMessageBox and AskButtons create the box, run it modally, take its
 * result and free it, so callers get a plain value. The progress window is not modal: the caller
 * calls Start, then reports steps from its own loop, then calls Finish. The input box leaves its
 * text in the edit, to be read through Value.
 */
#include "MessageBoxForm.h"

#include "Platform/UI/Edit.h"
#include "Platform/UI/MessageQueue.h"
#include "Platform/UI/UIApplication.h"

#include <algorithm>

namespace {

// A choice's modal result is this base plus the button's index.
constexpr TModalResult kChoiceBase = 100;

struct TKindLook {
  TMessageKind Kind;
  const char* Caption;
  const char* Symbol;
  TColor Color;
};

constexpr TKindLook kLooks[] = {
    {mkInformation, "提示", "i", 0xDB7435},
    {mkWarning, "警告", "!", 0x0A9CF5},
    {mkError, "错误", "×", 0x4155FC},
    {mkConfirmation, "确认", "?", 0xDB7435},
};

// A kind without an entry of its own falls back to the first one, the information look.
const TKindLook& LookOf(TMessageKind kind) {
  for (const TKindLook& l : kLooks)
    if (l.Kind == kind) return l;
  return kLooks[0];
}

}  // namespace

TMessageBoxForm::TMessageBoxForm(TComponent* owner, TMessageKind kind, const QString& text, const QString& caption,
                                 const QStringList& buttons)
    : TForm(owner), FKind(kind) {
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  SetColor(clWhite);
  SetHouseFont(Font(), -14, 0x333333);
  SetCaption(caption.isEmpty() ? KindCaption(kind) : caption);

  QStringList captions = buttons;
  QList<TModalResult> results;
  if (captions.isEmpty()) {
    if (kind == mkConfirmation) {
      captions = {QStringLiteral("是"), QStringLiteral("否")};
      results = {mrYes, mrNo};
    } else {
      captions = {QStringLiteral("确定")};
      results = {mrOk};
    }
  } else {
    // Captions and results run in parallel, so the third choice gets 102. Starting at 100 keeps
    // choices apart from the standard results such as mrOk and mrCancel.
    for (int i = 0; i < captions.size(); ++i) results << kChoiceBase + i;
  }
  const int buttonWidth = 88, buttonGap = 12;
  // Each button takes 100 pixels with its gap, and the last gap is taken off: two buttons need
  // 188, four need 388. Four therefore raise the minimum width to 436, while two stay at 400.
  const int rowWidth = static_cast<int>(captions.size()) * (buttonWidth + buttonGap) - buttonGap;
  const int minWidth = std::max(400, rowWidth + 48);

  // The text wraps within the box; the box grows with it, and widens for a
  // line that cannot wrap (the rules of a result file), up to kMaxWidth.
  constexpr int kMaxWidth = 960;
  FText = new TLabel(this);
  FText->SetName(QStringLiteral("lblText"));
  FText->SetParent(this);
  FText->SetWordWrap(true);
  FText->SetShowAccelChar(false);
  FText->SetTransparent(true);
  FText->SetBounds(76, 28, minWidth - 76 - 24, 20);
  // The caption is set after wrapping and bounds, because the label's measured size is used just
  // below.
  FText->SetCaption(text);
  // At the minimum of 400 the label is 300 wide between the margins 76 and 24. The clamp needs a
  // minimum no greater than kMaxWidth, which holds for up to nine buttons (936).
  const int width = std::clamp(FText->Left() + FText->Width() + 24, minWidth, kMaxWidth);
  // A label still too wide at the cap is set back to 860, and its height is read only after that.
  if (FText->Left() + FText->Width() + 24 > width) FText->SetWidth(width - 76 - 24);
  // At least 40 pixels are counted for the text, so even one line ends the text area at 68, below
  // the symbol's lower edge at 56.
  const int textBottom = FText->Top() + std::max(FText->Height(), 40);
  SetClientSize(width, textBottom + 28 + 32 + 20);
  for (int i = 0; i < captions.size(); ++i) {
    auto* b = new TButton(this);
    b->SetName(QStringLiteral("btn%1").arg(i));
    b->SetParent(this);
    b->SetCaption(captions[i]);
    b->SetModalResult(results[i]);
    // The row ends 24 pixels from the right edge: in a box 400 wide, two buttons start at 188 and
    // 288, and the second ends at 376.
    b->SetBounds(width - rowWidth - 24 + i * (buttonWidth + buttonGap), ClientHeight() - 52, buttonWidth, 32);
    FButtons.append(b);
  }
  // Enter takes the first button and Escape the last; a single button answers to both.
  FButtons.first()->SetDefault(true);
  FButtons.last()->SetCancel(true);
  SetActiveControl(nullptr);
}

QString TMessageBoxForm::KindCaption(TMessageKind kind) { return QString::fromUtf8(LookOf(kind).Caption); }

// A result of 102 gives index 2. Results below the base, such as mrCancel, give -1.
int TMessageBoxForm::ButtonIndex(TModalResult result) { return result >= kChoiceBase ? result - kChoiceBase : -1; }

void TMessageBoxForm::Paint() {
  TForm::Paint();
  const TKindLook& look = LookOf(FKind);
  TCanvas* canvas = Canvas();
  canvas->SetAntialiasing(true);
  TGraphicsPath circle;
  circle.AddEllipse(24, 24, 32, 32);
  canvas->FillPath(circle, MakeAlphaColor(255, look.Color));
  canvas->SetAntialiasing(false);
  canvas->Brush()->SetStyle(bsClear);
  SetHouseFont(canvas->Font(), -20, clWhite);
  canvas->Font()->SetStyle(fsBold);
  // This is the circle's own rectangle, so centring the text in it puts the symbol in the middle.
  TRect r = Bounds(24, 24, 32, 32);
  canvas->DrawText(QString::fromUtf8(look.Symbol), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

TModalResult ShowMessageBox(TMessageKind kind, const QString& text, const QString& caption) {
  auto* box = CreateForm<TMessageBoxForm>(nullptr, kind, text, caption);
  const TModalResult result = box->ShowModal();
  FreeObject(box);
  // Kinds other than confirmation report mrOk however the box was closed. For a confirmation,
  // anything but mrYes counts as no.
  if (kind != mkConfirmation) return mrOk;
  return result == mrYes ? mrYes : mrNo;
}

// Returns the index of the chosen button in the given list, or -1 when the box closed without a
// choice.
int AskButtons(const QString& text, const QStringList& buttons, const QString& caption) {
  auto* box = CreateForm<TMessageBoxForm>(nullptr, mkConfirmation, text, caption, buttons);
  const TModalResult result = box->ShowModal();
  FreeObject(box);
  return TMessageBoxForm::ButtonIndex(result);
}

TProgressForm::TProgressForm(TComponent* owner) : TForm(owner) {
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  SetColor(clWhite);
  SetHouseFont(Font(), -14, 0x333333);
  SetClientSize(420, 110);
  FText = new TLabel(this);
  FText->SetName(QStringLiteral("lblText"));
  FText->SetParent(this);
  // The label keeps its fixed size, so changing texts during the work don't alter the layout.
  FText->SetAutoSize(false);
  FText->SetShowAccelChar(false);
  FText->SetTransparent(true);
  FText->SetBounds(24, 22, 372, 22);
  FBar = new TProgressBar(this);
  FBar->SetName(QStringLiteral("pbProgress"));
  FBar->SetParent(this);
  FBar->SetBounds(24, 58, 372, 18);
}

void TProgressForm::Refresh() {
  // The work goes on on this thread: the view shows its state at once.
  if (Visible()) {
    Repaint();
    // Queued messages are handled here, so other handlers can run in the middle of the caller's
    // work, between two of its steps.
    ProcessMessages();
  }
}

void TProgressForm::Start(const QString& text, int maximum, const QString& title) {
  SetCaption(title.isEmpty() ? QStringLiteral("进度") : title);
  FTextValue = text;
  FText->SetCaption(text);
  // A negative maximum is treated as 0. The range is set before the position, so the bar starts at
  // the beginning of the new range.
  FBar->SetRange(0, std::max(0, maximum));
  FBar->SetPosition(0);
  Show();
  Refresh();
}

// The window is only hidden, so Start can be called on it again.
void TProgressForm::Finish() { Hide(); }

void TProgressForm::SetProgress(int position) {
  FBar->SetPosition(position);
  Refresh();
}

void TProgressForm::SetProgressRange(int minimum, int maximum) {
  // A maximum below the minimum is raised to it: 10 and 5 give the range 10 to 10.
  FBar->SetRange(minimum, std::max(minimum, maximum));
  Refresh();
}

void TProgressForm::ShowText(const QString& text) {
  FTextValue = text;
  FText->SetCaption(text);
  Refresh();
}

TInputQueryForm::TInputQueryForm(TComponent* owner, const QString& prompt, const QString& value, bool masked)
    : TForm(owner) {
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  SetColor(clWhite);
  SetHouseFont(Font(), -14, 0x333333);
  SetCaption(QStringLiteral("输入"));
  SetClientSize(400, 150);
  auto* label = new TLabel(this);
  label->SetName(QStringLiteral("lblPrompt"));
  label->SetParent(this);
  label->SetTransparent(true);
  label->SetBounds(24, 20, 352, 20);
  label->SetCaption(prompt);
  FEdit = new TEdit(this);
  FEdit->SetName(QStringLiteral("edtValue"));
  FEdit->SetParent(this);
  FEdit->SetBounds(24, 48, 352, 28);
  FEdit->SetText(value);
  if (masked) FEdit->SetPasswordChar(QLatin1Char('*'));
  // The fixed positions keep the same margin as the message box: 288 plus 88 ends at 376, 24
  // pixels from the edge. Enter confirms and Escape cancels.
  const struct {
    const char* caption;
    TModalResult result;
    int left;
  } buttons[] = {{"确定", mrOk, 188}, {"取消", mrCancel, 288}};
  for (const auto& b : buttons) {
    auto* button = new TButton(this);
    button->SetParent(this);
    button->SetCaption(QString::fromUtf8(b.caption));
    button->SetModalResult(b.result);
    button->SetBounds(b.left, 98, 88, 32);
    button->SetDefault(b.result == mrOk);
    button->SetCancel(b.result == mrCancel);
  }
  // Focus is set when the form shows, not during construction. Selecting the text lets typing
  // replace the given value.
  OnShow = [this](TObject*) {
    FEdit->SetFocus();
    FEdit->SelectAll();
  };
}

// The text is returned whichever way the dialog ended, so the caller has to check the modal result
// first.
QString TInputQueryForm::Value() const { return FEdit->GetText(); }
