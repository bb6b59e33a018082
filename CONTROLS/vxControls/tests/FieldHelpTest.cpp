// Field help on a form: labels get the help texts of the host's help-text
// dictionary as hints, and the application shows them in balloons.

#include "CONTROLS/vxControls/f_VXDKDJHint.h"
#include "CONTROLS/vxControls/f_VXDKDJHintMgr.h"

#include "Common/Framework/CodeDictIntf.h"
#include "Common/Framework/f_ServiceIntf.h"
#include "Host/Loader/PluginHost.h"

#include "Platform/InterfacedObject.h"
#include "Platform/TextCodec.h"
#include "Platform/UI/TestDriver/UITest.h"
#include "Platform/UI/WinUser.h"

#include <QElapsedTimer>
#include <QHash>

namespace {

// A help-text dictionary over a fixture of texts, recording what it was asked.
class TFixtureHelpTexts final : public TInterfaced<TInterfacedObject, IHelpTextCodeDict> {
 public:
  QHash<QString, QString> Texts;  // "category/key"
  QStringList Asked;
  QString GetCaption(const QString&) override { return {}; }
  QString GetCode(const QString&) override { return {}; }
  QString GetCaptionList() override { return {}; }
  int32_t IndexOfCode(const QString&) override { return -1; }
  QString GetHelpText(const QString& key, const QString& category) override {
    // Each question is noted before the lookup, so those without a text are recorded too. The
    // arguments come as key and category, but the entry is written category first; an unknown
    // entry gives an empty string.
    Asked << category + QLatin1Char('/') + key;
    return Texts.value(category + QLatin1Char('/') + key);
  }
};

// A dictionary manager that can hand out just the help texts; every other dictionary is null. It
// holds a reference to the help dictionary for as long as it lives.
class TFixtureCodeDicts final : public TInterfaced<TInterfacedObject, ICodeDictManager> {
 public:
  explicit TFixtureCodeDicts(IntfPtr<IHelpTextCodeDict> help) : FHelp(std::move(help)) {}
  IntfPtr<IZZLXCodeDict> GetZZLXCodeDict() override { return nullptr; }
  IntfPtr<ISDXMCodeDict> GetSDXMCodeDict() override { return nullptr; }
  IntfPtr<ICodeDict> GetCodeDictByCode(const QString&) override { return nullptr; }
  IntfPtr<ISLCodeDict> GetRateCodeDict() override { return nullptr; }
  IntfPtr<IZHCSCodeDict> GetAmountCodeDict() override { return nullptr; }
  IntfPtr<IListCodeDict> GetListCodeDict() override { return nullptr; }
  IntfPtr<ISDXMParamCodeDict> GetSDXMParamCodeDict() override { return nullptr; }
  IntfPtr<IJMXXCodeDict> GetJMXXCodeDict() override { return nullptr; }
  IntfPtr<ICountCodeDict> GetCountCodeDict() override { return nullptr; }
  IntfPtr<ITreeCodeDict> GetTreeCodeDict() override { return nullptr; }
  IntfPtr<IRZSGCYLXCodeDict> GetRZSGCYLXCodeDict() override { return nullptr; }
  IntfPtr<IErrorInfo> GetErrorInfo() override { return nullptr; }
  int32_t Refresh() override { return 0; }
  IntfPtr<IHelpTextCodeDict> GetHelpTextCodeDict() override { return FHelp; }
  bool GetRulesInPZBNew() override { return false; }

 private:
  IntfPtr<IHelpTextCodeDict> FHelp;
};

// Counts the live windows of the class below, up in the constructor and down in the destructor, so
// a test can tell whether the application is using this class at the moment.
int gStandardWindows = 0;
class TCountedHintWindow : public THintWindow {
 public:
  explicit TCountedHintWindow(TComponent* owner) : THintWindow(owner) { ++gStandardWindows; }
  ~TCountedHintWindow() override { --gStandardWindows; }
};
THintWindow* CreateCountedHintWindow(TComponent* owner) { return new TCountedHintWindow(owner); }

// Puts the fixture dictionary where the managers under test look for it: the host's service
// library is started, its factory is fetched, and the dictionary manager is registered there under
// its interface id. Tests then add labels to the form and read from help which texts were asked
// for.
class FieldHelp : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    // The factory comes from the service library, so this has to succeed first. A failed assertion
    // here keeps the test body from running.
    ASSERT_TRUE(host.StartServiceLibrary()) << host.LastError().toStdString();
    IntfPtr<IServiceFactory> factory;
    GetServiceFactory(factory);
    ASSERT_TRUE(factory);
    help->Texts = {{QStringLiteral("0101/YLBX"), QStringLiteral("基本养老保险费的说明")},
                   {QStringLiteral("NSGLRY/NSGLRY_XM"), QStringLiteral("纳税人姓名的说明")}};
    dictionaries = IntfPtr<ICodeDictManager>(new TFixtureCodeDicts(IntfPtr<IHelpTextCodeDict>(help)));
    factory->RegisterService(ICodeDictManager::IID, dictionaries.get());
    form = NewForm(420, 300);
    form->SetColor(clWhite);
  }
  // A pending hint is cancelled while the form and its labels still exist. The reference to the
  // dictionaries is dropped before the host they were registered with shuts down.
  void TearDown() override {
    UIApplication().CancelHint();
    UITest::TearDown();
    SetWorkAreaOverride(TRect());
    dictionaries = nullptr;
    host.Shutdown();
  }
  TLabel* Label(const QString& name, const QString& caption, int top, int tag = 0) {
    auto* label = new TLabel(form);
    label->SetName(name);
    label->SetParent(form);
    label->SetBounds(20, top, 150, 20);
    label->SetCaption(caption);
    label->SetTag(tag);
    return label;
  }

  // The directory is read from the environment when the fixture is constructed, so the variable
  // must be set before the tests start.
  TPluginHost host{qEnvironmentVariable("BREVIK_STAGE_DIR")};
  // A plain pointer for setting texts and reading Asked. The object is owned through the reference
  // that SetUp passes to the dictionary manager.
  TFixtureHelpTexts* help = new TFixtureHelpTexts();
  IntfPtr<ICodeDictManager> dictionaries;
  TForm* form = nullptr;
};

}  // namespace

TEST(FieldHelpCodes, CodesAndTheirInitials) {
  struct TCase {
    const char* Name;
    const char* Caption;
    const char* Code;
    const char* Key;
  };
  // The code is tried in this order: the name after its prefix, a keyword found in the caption,
  // the caption itself. The key then replaces Chinese characters by their initials and keeps
  // letters and digits, so 证件号码(1) gives Z, J, H, M and 1, while CanUseXdsl passes unchanged.
  const TCase cases[] = {
      {"lbl_YLBX", "养老", "YLBX", "YLBX"},            // the name gives the code
      {"Label3", "基本养老保险费：", "YLBX", "YLBX"},  // a keyword of the caption
      {"Label4", "姓名", "姓名", "XM"},                // the caption itself, by its initials
      {"Label5", "适用协定税率", "CanUseXdsl", "CanUseXdsl"},
      {"Label6", "哦", "哦", "O"},                        // one table: 哦 is in the range of O
      {"Label7", "证件号码(1)", "证件号码(1)", "ZJHM1"},  // punctuation is dropped
      {"Label8", "丂A", "丂A", "丂A"},                    // a GBK/3 character stays whole
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString code = PropertyCode(QString::fromUtf8(c.Name), QString::fromUtf8(c.Caption), QStringLiteral("lbl_"));
    EXPECT_EQ(code, QString::fromUtf8(c.Code));
    EXPECT_EQ(HelpTextInitials(code), QString::fromUtf8(c.Key));
  }
}

TEST_F(FieldHelp, LabelsGetTheirHelpTextsByNameKeywordOrCaption) {
  TLabel* byName = Label(QStringLiteral("lbl_YLBX"), QStringLiteral("养老"), 20);
  TLabel* byKeyword = Label(QStringLiteral("Label3"), QStringLiteral("基本养老保险费："), 50);
  TLabel* skipped = Label(QStringLiteral("Label9"), QStringLiteral("基本养老保险费"), 80, 1);
  TLabel* empty = Label(QStringLiteral("Label10"), QString(), 110);
  {
    // The first manager lives only in this block, so the part below starts with a new one.
    TVXDKDJHintMgr manager;
    manager.RegisterLabels(QStringLiteral("0101"), form);
    EXPECT_EQ(byName->Hint(), QStringLiteral("基本养老保险费的说明"));
    EXPECT_EQ(byKeyword->Hint(), QStringLiteral("基本养老保险费的说明"));
    EXPECT_EQ(skipped->Hint(), QString()) << "a label with Tag 1 is skipped";
    EXPECT_EQ(skipped->Cursor(), crDefault);
    EXPECT_TRUE(empty->ShowHint());
    EXPECT_EQ(empty->Cursor(), crHandPoint) << "a label without a text still gets the hand cursor";
    EXPECT_EQ(empty->Hint(), QString());

    manager.RegisterLabels(QStringLiteral("0101"), form, true);
    EXPECT_EQ(skipped->Hint(), QStringLiteral("基本养老保险费的说明")) << "the all flag takes it too";
  }

  help->Asked.clear();
  TLabel* name = Label(QStringLiteral("Label11"), QStringLiteral("姓名"), 140);
  TVXDKDJHintMgr manager;
  manager.RegisterLabels(QStringLiteral("NSGLRY"), form);
  // The earlier labels are still on the form and ask as well, so the position is searched for. 姓名
  // gives XM; NSGLRY/XM has no text, and the next question, with the prefix, finds one.
  const qsizetype first = help->Asked.indexOf(QStringLiteral("NSGLRY/XM"));
  ASSERT_GE(first, 0);
  EXPECT_EQ(help->Asked.value(first + 1), QStringLiteral("NSGLRY/NSGLRY_XM")) << "then with the register's prefix";
  EXPECT_EQ(name->Hint(), QStringLiteral("纳税人姓名的说明"));
  help->Asked.clear();
  manager.RegisterLabels(QStringLiteral("0400"), form);
  // Label11 is the one label whose key is XM. For this category the second question carries no
  // prefix, so the same entry is asked for twice.
  EXPECT_EQ(help->Asked.count(QStringLiteral("0400/XM")), 2) << "another category asks the same again";
}

TEST_F(FieldHelp, TheBalloonAppearsAfterThePauseOfTheSettingsForm) {
  TLabel* label = Label(QStringLiteral("lbl_YLBX"), QStringLiteral("养老保险"), 20);
  TVXDKDJHintMgr manager;
  manager.RegisterLabels(QStringLiteral("0101"), form);
  // Both pauses are in milliseconds: the balloon comes after a tenth of a second and may stay for
  // ten minutes.
  EXPECT_EQ(UIApplication().HintPause(), 100);
  EXPECT_EQ(UIApplication().HintHidePause(), 600000);
  // The cast succeeds only if the manager has put its own window class in place of the standard
  // one.
  auto* balloon = dynamic_cast<TCustomHint*>(UIApplication().HintWindow());
  ASSERT_NE(balloon, nullptr);
  TFormDriver::Show(form);
  TFormDriver::MouseMove(label, {12, 9});
  ASSERT_TRUE(TFormDriver::WaitFor([&] { return balloon->Showing(); }));
  EXPECT_EQ(balloon->Caption(), QStringLiteral("基本养老保险费的说明"));
  EXPECT_EQ(balloon->Frame().ArrowPos, TDrawFrame::kArrowTop);
  const TPoint pointer = label->ClientToScreen({12, 9});
  EXPECT_GT(balloon->Top(), pointer.Y) << "below the pointer";
  // Halving the width loses a pixel when it is odd, hence the tolerance.
  EXPECT_NEAR(balloon->Left() + balloon->Width() / 2, pointer.X, 2) << "centred on it";
  TFormDriver::SavePng(balloon->Picture()->Image(), QStringLiteral("field-help-balloon.png"));
}

TEST_F(FieldHelp, TextsAreBrokenInto54ByteLinesOrAtTheMarker) {
  // The bitmap only lends its canvas for measuring. The drawer keeps pointers to the font and the
  // canvas, so both are declared before it and outlive it.
  TBitmap bitmap(10, 10, pf32bit);
  TFont font;
  font.SetName(QStringLiteral("微软雅黑"));
  font.SetHeight(-13);
  TDrawHint drawer;
  drawer.Font = &font;
  drawer.Canvas = bitmap.Canvas();
  struct TCase {
    QString Text;
    QList<int> LineBytes;
  };
  // Lengths are in GBK bytes, two for a Chinese character. With abc in front, 25 characters reach
  // 3 + 50 = 53, and one more would make 55, so it moves to the next line. The marker is the
  // letter A and belongs to neither line. The second byte of 婣 is 41, the same as A, so the search
  // must go by characters and not by bytes.
  const TCase cases[] = {
      {QString(30, u'税'), {54, 6}},                                            // 60 bytes without the marker
      {QString(20, u'税'), {40}},                                               // shorter than a line
      {QStringLiteral("税率") + QChar(u'A') + QStringLiteral("扣除"), {4, 4}},  // the marker breaks the line
      {QStringLiteral("abc") + QString(26, u'税'), {53, 2}},                    // a character is never split
      {QStringLiteral("婣税"), {4}},                                            // 8B41 is no marker
      {QStringLiteral("税A"), {2}},                                             // nothing after the last marker
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text.toStdString());
    drawer.Text = c.Text;
    QList<int> bytes;
    for (const QString& line : drawer.Lines()) bytes << GbkWidth(line);
    EXPECT_EQ(bytes, c.LineBytes);
    drawer.Measure();
    EXPECT_GT(drawer.Height, 0);
  }
  drawer.Text = QString(30, u'税');
  drawer.Measure();
  const int twoLines = drawer.Height;
  drawer.Text = QString(20, u'税');
  drawer.Measure();
  // For whole numbers this means at least twice the height of one line: 30 characters take two
  // lines and 20 take one.
  EXPECT_GT(twoLines, drawer.Height * 2 - 1) << "a line height is the character's and a tenth";
}

TEST_F(FieldHelp, NearTheBottomTheBalloonGoesAboveWithItsArrowAtTheBottom) {
  TVXDKDJHintMgr manager;
  auto* balloon = dynamic_cast<TCustomHint*>(UIApplication().HintWindow());
  ASSERT_NE(balloon, nullptr);
  SetWorkAreaOverride(Rect(0, 0, 1000, 400));
  // The anchor reaches down to 410, past the work area's end at 400, so there is no room below.
  // The balloon must then end above the anchor's top at 390. Calling ActivateHint directly needs
  // neither a label nor a pause.
  balloon->ActivateHint(Rect(300, 390, 400, 410),
                        QStringLiteral("填写纳税人的姓名") + QChar(u'A') + QStringLiteral("与证件一致"));
  EXPECT_EQ(balloon->Frame().ArrowPos, TDrawFrame::kArrowBottom);
  EXPECT_EQ(balloon->TextTop(), 15);
  EXPECT_LT(balloon->Top() + balloon->Height(), 390);
  TFormDriver::SavePng(balloon->Picture()->Image(), QStringLiteral("field-help-balloon-above.png"));
  // The same window is used again, so the arrow has to return to the top and not keep its last
  // place.
  balloon->ActivateHint(Rect(300, 100, 400, 120), QStringLiteral("提示"));
  EXPECT_EQ(balloon->Frame().ArrowPos, TDrawFrame::kArrowTop);
  EXPECT_EQ(balloon->Top(), 100);
}

TEST_F(FieldHelp, TheLastManagerGivesBackTheEarlierHintWindowAndShowHint) {
  // A starting state unlike the managers' own, with hints off and another window class, so that
  // giving it back can be seen.
  UIApplication().SetShowHint(false);
  UIApplication().SetHintWindowClass(CreateCountedHintWindow);
  {
    TVXDKDJHintMgr first;
    EXPECT_TRUE(UIApplication().ShowHint());
    EXPECT_TRUE(CustomHintsOn());
    {
      // Both of these end before the first manager does, and neither may restore the earlier state
      // while it still holds on.
      TVXDKDJHintMgr second;
      TVXDKDJHintMgr keeping(true);
    }
    EXPECT_NE(dynamic_cast<TCustomHint*>(UIApplication().HintWindow()), nullptr) << "one holder is left";
    EXPECT_TRUE(UIApplication().ShowHint());
  }
  EXPECT_FALSE(CustomHintsOn());
  EXPECT_FALSE(UIApplication().ShowHint()) << "hints were off before";
  EXPECT_EQ(UIApplication().HintWindow(), nullptr);
  // Turning hints on creates a window of the class now set, which the counter shows to be the
  // counted one.
  UIApplication().SetShowHint(true);
  EXPECT_EQ(gStandardWindows, 1) << "the earlier class is back";
  // The application outlives the test, so the counted class is taken out again. Hints are off
  // during the change, as they were when the class was set.
  UIApplication().SetShowHint(false);
  UIApplication().SetHintWindowClass(nullptr);
  UIApplication().SetShowHint(true);
}
