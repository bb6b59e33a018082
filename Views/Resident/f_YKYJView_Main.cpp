// The resident workspace's form: the step bar, the client panel the steps
// embed their views in, and the refresh message.

#include "f_YKYJView_Main.h"

#include "YKYJSelectView.h"
#include "YKYJViewParts.h"
#include "f_YKYJViewManager.h"

#include "CONTROLS/vxControls/f_GuideButton.h"
#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Platform/DateTime.h"
#include "Platform/DateTimeText.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/Timer.h"
#include "Platform/UI/UIApplication.h"

#include <QFileInfo>

namespace Wendle {

namespace {

// Builds the workspace form, whose four step buttons each send a function code to ShowYKYJFunction
// with the client panel as parent. FormCreate evaluates the month and marks the buttons, FormShow
// lays them out, selects the first step and starts a timer that runs one further check. Clicks go
// through SelectStep, and a refresh message from another view repeats the evaluation and the
// marking. kSteps ties it together: a button's tag is its row number plus one.
constexpr int kPadLeft = 20, kPadTop = 16, kPadRight = 20;
constexpr int kSeparatorWidth = 34;

// The four steps: caption, code dispatched, second line when flagged.
struct TStepRow {
  const char* Name;
  const char16_t* Caption;
  const char* Code;
  const char16_t* FlagLine;
};

// clang-format off
const TStepRow kSteps[4] = {
    {"btnTXBB", u"1 收入及减除填写", "06-02-00-00", u""},
    {"btnTaxCalc", u"2 税款计算", "06-04-00-00", u"(请重新计税)"},
    {"btnTXFB", u"3 附表填写", "06-03-00-00", u"(有附表待完善)"},
    {"btnSBBBS", u"4 申报表报送", "06-05-00-00", u"(请及时获取反馈)"},
};
// clang-format on

// The workspace's entrance row.
const TYKYJViewRow kMainRow("06-01-00-00",
                            [](int32_t hostArgument, const QString&) { return ShowFillYKYJReport(hostArgument); });

TGuideButton* MakeStep(TComponent* owner, TWinControl* parent, int step) {
  const TStepRow& row = kSteps[step];
  auto* button = Make<TGuideButton>(owner, parent, row.Name);
  // SelectStep reads the row back as Tag() - 1, so the tag and the order of kSteps must change
  // together.
  button->SetTag(step + 1);
  button->SetText(QString::fromUtf16(row.Caption));
  // A new button starts at index 0 without its scheme applied: the look of
  // every step is scheme 1 (normal 16381684, down 16024898, border 15921133,
  // text 7431264 and white), scheme 0 where a step is flagged.
  button->SetGuideStyleIndex(1);
  button->SetCursor(crHandPoint);
  return button;
}

TImage* MakeSeparator(TComponent* owner, TWinControl* parent, const char* name) {
  auto* image = Make<TImage>(owner, parent, name);
  image->SetCenter(true);
  const QString file = GetSubAppInfo()->GetImagePath() + QStringLiteral("YKYJStepSeparator.png");
  // A missing picture file leaves the separator blank, and the form still opens.
  if (QFileInfo::exists(file)) image->Picture()->LoadFromFile(file);
  return image;
}

}  // namespace

intptr_t ShowFillYKYJReport(int32_t hostArgument) {
  const TLogScope scope(QStringLiteral("ShowFillYKYJReport"));
  return Guarded(scope, nullptr, intptr_t(-1), [&] {
    // The application's owner holds the form, so nothing here keeps the pointer; the host gets
    // only the handle.
    auto* view = CreateForm<Tfrm_YKYJView_Main>(UIApplication().Owner());
    // Set before the handle goes out, since SelectStep passes this argument on when the form is
    // shown.
    view->SetHostArgument(hostArgument);
    return static_cast<intptr_t>(view->Handle());
  });
}

// --- the form

Tfrm_YKYJView_Main::Tfrm_YKYJView_Main(TComponent* owner) : Tfrm_CustomedViewer(owner) {
  SetName(QStringLiteral("frm_YKYJView_Main"));
  SetCaption(QStringLiteral("预扣预缴主界面"));
  SetBounds(Left(), Top(), 1240, 700);
  SetColor(clWhite);
  BuildLayout();
  OnCreate = [this](TObject* sender) { FormCreate(sender); };
  OnShow = [this](TObject* sender) { FormShow(sender); };
  OnResize = [this](TObject* sender) { FormResize(sender); };
}

void Tfrm_YKYJView_Main::BuildLayout() {
  pnlTop = MakePanel(this, this, "pnlTop", alTop);
  // The height is set before the handler below is attached, so this change cannot reach
  // LayOutSteps while the step buttons are still null.
  pnlTop->SetHeight(52);
  pnlTop->OnResize = [this](TObject*) { LayOutSteps(); };
  btnTXBB = MakeStep(this, pnlTop, 0);
  imgSplt1 = MakeSeparator(this, pnlTop, "imgSplt1");
  btnTaxCalc = MakeStep(this, pnlTop, 1);
  imgSplt2 = MakeSeparator(this, pnlTop, "imgSplt2");
  btnTXFB = MakeStep(this, pnlTop, 2);
  imgSplt3 = MakeSeparator(this, pnlTop, "imgSplt3");
  btnSBBBS = MakeStep(this, pnlTop, 3);
  btnTXBB->OnClick = [this](TObject* sender) { btnTXBBClick(sender); };
  btnTaxCalc->OnClick = [this](TObject* sender) { btnTaxCalcClick(sender); };
  btnTXFB->OnClick = [this](TObject* sender) { btnTXFBClick(sender); };
  btnSBBBS->OnClick = [this](TObject* sender) { btnSBBBSClick(sender); };

  // The client panel's white margins: 20 left and right.
  TPanel* body = MakePanel(this, this, "pnlBody", alClient);
  body->OnResize = [this, body](TObject*) {
    // A body 1240 wide gives a client panel of 1200 starting at 20. The lower bound of 0 keeps a
    // very narrow body from producing a negative width.
    pnlClient->SetBounds(kPadLeft, 0, std::max(0, body->Width() - kPadLeft - kPadRight), body->Height());
  };
  pnlClient = MakePanel(this, body, "pnlClient", alNone);

  tmr1 = new TTimer(this);
  tmr1->SetName(QStringLiteral("tmr1"));
  // Stays off until FormShow, so the check does not run before the form is visible.
  tmr1->SetEnabled(false);
  tmr1->OnTimer = [this](TObject* sender) { tmr1Timer(sender); };
}

void Tfrm_YKYJView_Main::FormCreate(TObject*) {
  const IntfPtr<IKel_DeclareManager> declare = Kel_YKYJ_CategoryManager()->GetDeclareManager();
  FSDYF = declare ? declare->GetSDYF() : QString();
  // An amendment skips the marking; without a declare manager it is done, as for an ordinary
  // month.
  if (!declare || !declare->IsAmendment()) RefreshFGZXJB();
  InitYKYJData();
  // Comes after InitYKYJData because it only copies the flags to the buttons and works nothing out
  // itself.
  ShowFlags();
}

void Tfrm_YKYJView_Main::LayOutSteps() {
  const int height = pnlTop->Height() - kPadTop;
  // Two side margins and three separators come off before the rest is split in four. A client
  // width of 1240 leaves 1240 - 40 - 102 = 1098, so each step is 274 wide: they start at 20, 328,
  // 636 and 944, and the last ends at 1218. The division drops the remainder, here 2 pixels at the
  // right.
  const int width = std::max(0, (pnlTop->ClientWidth() - kPadLeft - kPadRight - 3 * kSeparatorWidth) / 4);
  int x = kPadLeft;
  for (auto [button, separator] : {std::pair<TControl*, TControl*>{btnTXBB, imgSplt1},
                                   {btnTaxCalc, imgSplt2},
                                   {btnTXFB, imgSplt3},
                                   {btnSBBBS, nullptr}}) {
    button->SetBounds(x, kPadTop, width, height);
    x += width;
    // The last step has no separator after it.
    if (!separator) break;
    separator->SetBounds(x, kPadTop, kSeparatorWidth, height);
    x += kSeparatorWidth;
  }
}

void Tfrm_YKYJView_Main::FormResize(TObject*) { LayOutSteps(); }

void Tfrm_YKYJView_Main::FormShow(TObject*) {
  LayOutSteps();
  // Showing the form goes back to the first step and embeds its view again, whichever step was
  // down before.
  SelectStep(btnTXBB);
  // Option "22" takes away the fourth step and the separator before it. The other three keep their
  // widths, because LayOutSteps still counts four.
  const bool hidden = GetPlatform()->CheckOption(QStringLiteral("22"));
  btnSBBBS->SetVisible(!hidden);
  imgSplt3->SetVisible(!hidden);
  tmr1->SetEnabled(true);
}

void Tfrm_YKYJView_Main::tmr1Timer(TObject*) {
  // Switched off first, so the check runs once per showing, even if it takes longer than the
  // interval or lets messages run.
  tmr1->SetEnabled(false);
  CheckZxfjkcXiazStatus();
}

// --- the steps

void Tfrm_YKYJView_Main::SelectStep(TGuideButton* button) {
  if (!button->Down())
    for (TGuideButton* step : {btnTXBB, btnTaxCalc, btnTXFB, btnSBBBS}) step->SetDown(step == button);
  // The step's view is made again, also when the step was down already.
  QString params;
  // The tag picks the row: btnTXFB has tag 3, so kSteps[2] supplies "06-03-00-00", which
  // ShowYKYJFunction looks up in its table.
  GetBaseFuncs()->SetParamValue(params, QStringLiteral("Code"), QString::fromLatin1(kSteps[button->Tag() - 1].Code));
  ShowYKYJFunction(FHostArgument, pnlClient, params);
}

// The handler's name goes in as text so that a failure is reported under the button that was
// clicked, though all clicks share this code.
void Tfrm_YKYJView_Main::StepClick(const char* handler, TGuideButton* button) {
  Guarded(TFailureSite(QStringLiteral("Tfrm_YKYJView_Main.%1").arg(QLatin1String(handler))), nullptr,
          [&] { SelectStep(button); });
}

void Tfrm_YKYJView_Main::btnTXBBClick(TObject*) { StepClick("btnTXBBClick", btnTXBB); }
void Tfrm_YKYJView_Main::btnTaxCalcClick(TObject*) { StepClick("btnTaxCalcClick", btnTaxCalc); }
void Tfrm_YKYJView_Main::btnTXFBClick(TObject*) { StepClick("btnTXFBClick", btnTXFB); }

void Tfrm_YKYJView_Main::btnSBBBSClick(TObject*) {
  Guarded(TFailureSite(QStringLiteral("Tfrm_YKYJView_Main.btnSBBBSClick")), nullptr, [&] {
    // The declaration opens only once the period is over.
    const QString period = GetCurrentPeriod()->GetIncomeMonth();
    // Both sides are year and month as six digits, so comparing text gives calendar order.
    // "202403" is below "202404" and opens the step in April; during March the two are equal and
    // the user gets the message instead.
    if (period < FormatDateTime(u"yyyymm", Now())) {
      SelectStep(btnSBBBS);
      return;
    }
    // "202403" becomes "2024年03月" for the message.
    const QString month = period.left(4) + QStringLiteral("年") + period.mid(4, 2) + QStringLiteral("月");
    GetUIService()->ShowInfo(
        QStringLiteral("当前所选税款所属月份为[%1]，今天还未到法定申报期，您无法提交申报表，请于法定申报期内办理申报。")
            .arg(month),
        QString());
  });
}

void Tfrm_YKYJView_Main::ShowFlag(TGuideButton* button, bool flagged, const QString& line) {
  // Both parts are written in either case, so a step whose flag has gone loses the old colours and
  // the old second line.
  button->SetGuideStyleIndex(flagged ? 0 : 1);
  button->SetTextEx(flagged ? line : QString());
}

void Tfrm_YKYJView_Main::ShowFlags() {
  ShowFlag(btnTaxCalc, FRecalcFlag == 1, QString::fromUtf16(kSteps[1].FlagLine));
  // The schedule state is a value with several meanings, of which only 3 flags the step. It also
  // starts at 3, so the step counts as incomplete until the evaluation says otherwise.
  ShowFlag(btnTXFB, FScheduleState == 3, QString::fromUtf16(kSteps[2].FlagLine));
  ShowFlag(btnSBBBS, FFeedbackFlag == 1, QString::fromUtf16(kSteps[3].FlagLine));
}

// --- messages

void Tfrm_YKYJView_Main::WndProc(TMessage& message) {
  // The refresh message ends here; the rest must reach the base class, which does the form's
  // normal message handling.
  if (message.Msg != CONST_UI_MSG_RefreshMain) {
    Tfrm_CustomedViewer::WndProc(message);
    return;
  }
  Guarded(TFailureSite(QStringLiteral("Tfrm_YKYJView_Main.WndProc")), nullptr, [&] {
    TraceMsg(QStringLiteral("[Tfrm_YKYJView_Main.WndProc]: CONST_UI_MSG_RefreshMain"));
    // The same order as in FormCreate, evaluate and then mark, but without RefreshFGZXJB. The
    // selection views come last, after the month's state has been renewed.
    InitYKYJData();
    ShowFlags();
    RefreshSelectViews();
  });
}

}  // namespace Wendle
