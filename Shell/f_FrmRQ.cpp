/*
 * Builds the picker's labels and reports each click on them through OnMonthPicked; a pick does not
 * hide the panel, which is left to the handler. The year is kept only as the caption of lblNF,
 * written by SetYear and parsed back by Year. ShowPicker puts AppMessage in front of the
 * application's message handler, and HidePicker or the destructor puts the earlier handler back.
 */
#include "f_FrmRQ.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Platform/Exceptions.h"
#include "Platform/UI/WinUser.h"

#include <QDate>

namespace {

constexpr TColor kMonthColor = 0xE3AB8D;
constexpr TColor kMonthHotColor = 0x0066FF;

int CurrentYear() { return QDate::currentDate().year(); }

TLabel* PickerLabel(TFrmRQ* owner, const QString& caption, int left, int top, int width) {
  auto* label = new TLabel(owner);
  label->SetParent(owner);
  label->SetAutoSize(false);
  label->SetAlignment(TAlignment::taCenter);
  label->SetTransparent(true);
  SetHouseFont(label->Font(), -12, 0x333333);
  label->SetCaption(caption);
  label->SetBounds(left, top, width, 20);
  label->SetCursor(crHandPoint);
  return label;
}

}  // namespace

TFrmRQ::TFrmRQ(TComponent* owner, TWinControl* parent) : TPanel(owner), FHost(parent) {
  if (!parent) throw Exception(QStringLiteral("AParent can not nil!"));
  SetParent(parent);
  SetAlign(alClient);
  SetBevelOuter(bvNone);
  SetColor(clWhite);
  SetName(QStringLiteral("FrmRQ"));
  btnPagePre = PickerLabel(this, QStringLiteral("<"), 4, 4, 24);
  btnPagePre->SetName(QStringLiteral("btnPagePre"));
  lblNF = PickerLabel(this, QString::number(CurrentYear()), 40, 4, 72);
  lblNF->SetName(QStringLiteral("lblNF"));
  lblNF->SetCursor(crDefault);
  btnPageNext = PickerLabel(this, QStringLiteral(">"), 124, 4, 24);
  btnPageNext->SetName(QStringLiteral("btnPageNext"));
  // Paging reports the new year with an empty month, which tells it apart from a month click.
  btnPagePre->OnClick = [this](TObject*) {
    SetYear(Year() - 1);
    if (OnMonthPicked) OnMonthPicked(lblNF->Caption(), QString());
  };
  btnPageNext->OnClick = [this](TObject*) {
    SetYear(Year() + 1);
    if (OnMonthPicked) OnMonthPicked(lblNF->Caption(), QString());
  };
  for (int i = 0; i < 12; ++i) {
    // Four columns 36 apart and three rows 26 apart: i = 5, the label for 6, lands at left 6 + 36
    // = 42 and top 30 + 26 = 56.
    TLabel* month = PickerLabel(this, QStringLiteral(" %1 ").arg(i + 1), 6 + (i % 4) * 36, 30 + (i / 4) * 26, 34);
    month->SetName(QStringLiteral("lblMonth%1").arg(i + 1));
    month->Font()->SetColor(kMonthColor);
    month->OnMouseEnter = [month](TObject*) { month->Font()->SetColor(kMonthHotColor); };
    month->OnMouseLeave = [month](TObject*) { month->Font()->SetColor(kMonthColor); };
    month->OnClick = [this, i](TObject*) {
      if (OnMonthPicked) OnMonthPicked(lblNF->Caption(), QString::number(i + 1));
    };
    lblMonths[i] = month;
  }
  lblDQSJ = PickerLabel(this, QString(), 4, 112, 145);
  lblDQSJ->SetName(QStringLiteral("lblDQSJ"));
  lblDQSJ->Font()->SetColor(0xE87C1E);
  lblDQSJ->OnClick = [this](TObject*) {
    if (OnMonthPicked) OnMonthPicked(QString(), QString());
  };
}

// The installed handler captures this object, so it must not outlive it.
TFrmRQ::~TFrmRQ() { RestoreHook(); }

int TFrmRQ::Year() const { return lblNF->Caption().toInt(); }

void TFrmRQ::SetYear(int year) { lblNF->SetCaption(QString::number(year)); }

void TFrmRQ::ShowPicker() {
  // The answer is cut as yyyyMM: 202403 gives year 2024 and month 03.
  const QString month = GetBaseFuncs()->GetCurrentIncomeMonth(QDate::currentDate().toString(QStringLiteral("yyyyMM")));
  lblDQSJ->SetCaption(QStringLiteral("当月%1年%2月").arg(month.left(4), month.mid(4, 2)));
  SetYear(CurrentYear());
  FHost->SetVisible(true);
  FHost->BringToFront();
  // A second call while shown must not save the picker's own handler as the earlier one, or
  // AppMessage would call itself without end.
  if (!FHooked) {
    FSavedHook = UIApplication().OnMessage;
    UIApplication().OnMessage = [this](TAppMessage& m, bool& handled) { AppMessage(m, handled); };
    FHooked = true;
  }
}

void TFrmRQ::HidePicker() {
  FHost->SetVisible(false);
  // A year paged beyond the current one is not kept; earlier years stay.
  if (Year() > CurrentYear()) SetYear(CurrentYear());
  RestoreHook();
}

void TFrmRQ::RestoreHook() {
  if (!FHooked) return;
  UIApplication().OnMessage = FSavedHook;
  FSavedHook = nullptr;
  FHooked = false;
}

void TFrmRQ::AppMessage(TAppMessage& message, bool& handled) {
  // The earlier handler still gets each message, and gets it first, because HidePicker below
  // clears FSavedHook. The handled flag is not touched here, so a press outside also reaches what
  // it hit.
  if (FSavedHook) FSavedHook(message, handled);
  if (message.Msg != WM_LBUTTONDOWN || !FHost->Visible()) return;
  const TPoint topLeft = FHost->ClientToScreen({0, 0});
  const TRect window{topLeft.X, topLeft.Y, topLeft.X + FHost->Width(), topLeft.Y + FHost->Height()};
  if (!window.Contains(message.ScreenPos)) HidePicker();
}
