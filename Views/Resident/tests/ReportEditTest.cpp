// The resident report editor: the kinds' bindings and layouts, the wage
// entry from the fill view, the person choice, the checks, the rules of
// author's remuneration and early retirement, the modes and closing.

#include "ResidentViewFixture.h"

#include "Views/Resident/YKYJViewKinds.h"
#include "Views/Resident/f_YJYKReportEdit.h"
#include "Views/Resident/f_YKYJViewManager.h"
#include "Views/Resident/f_YKYJView_ReportFill.h"

#include "CONTROLS/Grid/f_VstGridView.h"
#include "CONTROLS/vxControls/KelComboBox.h"
#include "CONTROLS/vxControls/KelEdit.h"
#include "CONTROLS/vxControls/f_IntelligentSearch.h"
#include "CONTROLS/vxControls/f_IntelligentSearchPop.h"
#include "CONTROLS/vxControls/vxXPDateEdit.h"
#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Host/Services/RecordingUIService.h"

#include "Platform/DateTimeText.h"
#include "Platform/UI/Edit.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/ScrollBox.h"
#include "Platform/UI/TestDriver/ContactSheet.h"
#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/Timer.h"
#include "Platform/UI/UIApplication.h"

using namespace Wendle;

namespace {

// Drives the real report editor from inside its modal loop. A test gives Drive a script, then
// opens the dialog through ShowYKYJReportEdit or through an action of the fill view, and the
// installed runner plays the script against the live form. That order matters, because the runner
// must be in place before the dialog opens, and it stays in place for later dialogs until it is
// replaced or TearDown restores the plain one. Outcomes are read from the form during the script,
// and afterwards from the return code, the database rows and the recorded messages. Shown() hands
// over the messages gathered so far and forgets them, so a bare call clears the slate for the next
// check.
class ReportEditTest : public ResidentViewTest {
 protected:
  void TearDown() override {
    // The runner is shared state that outlives a test. Scripts capture locals of their test by
    // reference, so one left installed would touch dead variables when a later test opens the
    // dialog.
    TFrm_YJYKReportEdit::ModalRunner() = [](TFrm_YJYKReportEdit* form) { return form->ShowModal(); };
    ResidentViewTest::TearDown();
  }
  // The editor's script: run once the dialog is up; the dialog is then closed when the script left it open.
  static void Drive(const std::function<void(TFrm_YJYKReportEdit*)>& script) {
    // The script is captured by value because the runner is called after Drive has returned, when
    // the reference parameter may no longer be valid.
    TFrm_YJYKReportEdit::ModalRunner() = [script](TFrm_YJYKReportEdit* form) {
      return TFormDriver::RunModal(form, [&] {
        script(form);
        // A result set during the script is kept; otherwise the cancel ends the modal loop. That
        // cancel passes the closing question, so scripts that leave unsaved values behind queue an
        // answer for it.
        if (form->ModalResult() == mrNone) form->SetModalResult(mrCancel);
      });
    };
  }
  // The state check comes before the manager is handed out, so callers get one whose data is
  // ready. It is an EXPECT because googletest's ASSERT macros need a function that returns void.
  static IntfPtr<IKel_YKYJ_TaxItemManager> ManagerOf(TYKYJViewKind kind) {
    const IntfPtr<IKel_YKYJ_TaxItemManager> manager = YKYJKindManager(Kel_YKYJ_CategoryManager().get(), kind);
    EXPECT_EQ(manager->CheckDataState(), 0);
    return manager;
  }
  static const char* FuncCode(TYKYJViewKind kind) { return YKYJViewKind(kind).FunctionCode; }
  template <class C>
  static C* PartOf(TFrm_YJYKReportEdit* form, const char* name) {
    // Gives null when the form has no part of that name or the part is of another class, so C must
    // match the control's class.
    return dynamic_cast<C*>(form->Part(QString::fromLatin1(name)));
  }
  static TKelEdit* Edit(TFrm_YJYKReportEdit* form, const char* name) { return PartOf<TKelEdit>(form, name); }
  // Types a text into an emptied field key by key; the texts of watched after each key.
  static QStringList TypeInto(TKelEdit* edit, const QString& text, TKelEdit* watched = nullptr) {
    // The click comes first because the keys go to whichever control has the focus. Nothing here
    // moves the focus away afterwards, so a rule that runs on leaving the field needs a separate
    // call of Leave.
    QStringList seen;
    TFormDriver::Click(edit);
    edit->SetText(QString());
    for (const QChar c : text) {
      TFormDriver::TypeText(QString(c));
      if (watched) seen << watched->GetText();
    }
    return seen;
  }
  // Calls the exit handler directly, without moving the focus; a field without a handler is left
  // as it is.
  static void Leave(TKelEdit* edit) {
    if (edit->OnExit) edit->OnExit(edit);
  }
  static void ChoosePerson(TControl* box, const QString& typed, QStringList* offered = nullptr) {
    TFormDriver::Click(box);
    TCustomForm* pop = nullptr;
    // The drop-down is a form of its own and may not be up right after the click, so the screen's
    // visible forms are polled for one that holds the list. A timeout returns from this helper
    // only; the calling script goes on.
    ASSERT_TRUE(TFormDriver::WaitFor([&] {
      for (int i = 0; i < Screen().FormCount(); ++i)
        if (TCustomForm* f = Screen().Forms(i); f->Visible() && f->FindComponent(QStringLiteral("lstListView")))
          pop = f;
      return pop != nullptr;
    }));
    // Setting the text starts the search, and the messages are then processed so that the matches
    // are up to date before they are read or clicked.
    dynamic_cast<TEdit*>(pop->FindComponent(QStringLiteral("Edit")))->SetText(typed);
    TFormDriver::ProcessMessages();
    if (offered) *offered = dynamic_cast<TIntelligentSearch*>(box)->DropDown()->Matches()->ToStringList();
    // The point (10, 8) lies in the top row, so the typed text has to make the wanted person the
    // first match.
    TFormDriver::ClickAt(dynamic_cast<TControl*>(pop->FindComponent(QStringLiteral("lstListView"))), {10, 8});
    TFormDriver::ProcessMessages();
  }
  // Opens the fill view for the given parameters and returns it once it has loaded, or null when
  // no view of that name exists, which callers have to check before using it.
  TFrm_YKYJView_ReportFill* OpenFill(const QString& params = QStringLiteral("SDXM=0101;")) {
    EXPECT_GT(YKYJViewCenter(0, QStringLiteral("06-02-01-00"), params), 0);
    auto* view = dynamic_cast<TFrm_YKYJView_ReportFill*>(
        UIApplication().Owner()->FindComponent(QStringLiteral("Frm_YKYJView_ReportFill")));
    if (!view) return nullptr;
    view->SetBounds(0, 0, 1240, 700);
    TFormDriver::Show(view);
    // Loading is started by a timer. The view is ready when that timer has stopped and the view is
    // enabled again; acting earlier would meet a half-loaded grid.
    EXPECT_TRUE(TFormDriver::WaitFor([&] { return !view->tmrLoad->Enabled() && view->Enabled(); }));
    TFormDriver::ProcessMessages();
    // Drops the messages of the loading, so that a test compares only those it causes itself.
    Shown();
    return view;
  }
  // The tests' UI service also implements the recorder, through which answers are queued before
  // the question that will use them.
  IntfPtr<IUIRecorder> Recorder() { return GetUIService().As<IUIRecorder>(); }
};

// --- the kinds' rows

TEST_F(ReportEditTest, EveryBoundPathReadsFromAFreshItemOfItsKindAndNamesAField) {
  auto* form = CreateForm<TFrm_YJYKReportEdit>(nullptr);
  // Frees the form on every way out of the test, including the early return of a failed ASSERT in
  // the loop below.
  struct TFree {
    TFrm_YJYKReportEdit* Form;
    ~TFree() { FreeObject(Form); }
  } freeForm{form};
  // Counting up to vkCount brings a newly added kind under this test without a change here.
  for (int k = 0; k < vkCount; ++k) {
    const auto kind = static_cast<TYKYJViewKind>(k);
    SCOPED_TRACE(FuncCode(kind));
    const TYKYJEditLayout* layout = YKYJViewKind(kind).Edit;
    ASSERT_NE(layout, nullptr);
    const IntfPtr<IKel_YKYJ_TaxItemManager> manager = ManagerOf(kind);
    IntfPtr<IKel_YKYJ_TaxItem> item;
    ASSERT_EQ(manager->NewTaxItem(item, QString()), 0);
    for (const auto& list : {layout->CommonStart, layout->Bindings})
      for (const TYKYJEditBinding& b : list) {
        // Paths and control names are plain strings that the compiler can't check, so a misspelt
        // one would otherwise surface only when the dialog of that kind is used.
        EXPECT_TRUE(item->HasProperty(QString::fromLatin1(b.Path))) << b.Path;
        EXPECT_NE(form->Part(QString::fromLatin1(b.Control)), nullptr) << b.Control;
      }
    for (const char* group : layout->Groups) EXPECT_NE(form->Part(QString::fromLatin1(group)), nullptr) << group;
  }
}

// One add dialog per kind: the groups it shows, its height, captions and income items.
TEST_F(ReportEditTest, EachKindOpensWithItsOwnLayout) {
  const IntfPtr<ISDXMCodeDict> items = GetSDXMCodeDict();
  struct TCase {
    TYKYJViewKind Kind;
    // Zero means that the height is not checked, as for vkTQTX.
    int Height;
    QStringList Shown;
    QStringList Hidden;
    QList<QPair<const char*, QString>> Captions;
    // Compared as a whole list, so the order counts too; an empty list skips the check.
    QStringList IncomeItems;
  };
  // The two labour kinds share the item group but divide the four items between them: vkLWBC
  // offers smLWBC1 and smLWBC4, vkLWBCAccumulate offers smLWBC2 and smLWBC3. An item moved from
  // one kind to the other has to move in both rows.
  const QList<TCase> cases = {
      {vkGZXJ, 560, {"pnlSRMS", "pnlZXKC", "pnlQT", "pnlZXFJKC", "pnlQTKC"}, {"pnlSDXM", "edtFY"}, {}, {}},
      {vkQNJ,
       525,
       {"pnlSRMS", "pnlQT", "pnlQTKC"},
       {"pnlZXKC", "cbxJCFY", "edtNJ"},
       {{"lbl_SRE", "全年一次性奖金额"}, {"lbl_MSSD", "免税收入："}, {"pnlSRMS_Title", "收入及减除费用"}},
       {}},
      {vkNJLQ, 436, {"pnlQT_NJLQ"}, {"pnlSRMS"}, {}, {}},
      {vkJCHT, 455, {"pnlSRMS", "pnlQT_GCSD"}, {"edtFY"}, {{"lbl_SRE", "一次性补偿收入"}}, {}},
      {vkLWBC,
       528,
       {"pnlSRMS", "pnlSDXM", "pnlQT_LWBC", "edtFY"},
       {"edtYXKCDSF", "edtZYCB", "cbxJCFY1"},
       {},
       {items->GetCaption(items->GetMemberCode(smLWBC1)), items->GetCaption(items->GetMemberCode(smLWBC4))}},
      {vkLWBCAccumulate,
       608,
       {"pnlSRMS", "pnlSDXM", "pnlQT_LWBC", "edtYXKCDSF", "cbxJCFY1"},
       {},
       {},
       {items->GetCaption(items->GetMemberCode(smLWBC2)), items->GetCaption(items->GetMemberCode(smLWBC3))}},
      {vkGCSD, 455, {"pnlSRMS", "pnlQT_GCSD", "edtFY"}, {"pnlQT"}, {}, {}},
      {vkTQTX, 0, {"pnlSRMS", "pnlTQTX_KC", "pnlTQTX"}, {"edtFY"}, {{"lbl_SRE", "一次性补贴收入"}}, {}},
      {vkGQJL, 457, {"pnlGQJL"}, {"pnlSRMS"}, {}, {}},
  };
  TContactSheet sheet(QStringLiteral("resident"), QStringLiteral("report-edit-kinds"), {QStringLiteral("新增")});
  for (const TCase& c : cases) {
    SCOPED_TRACE(FuncCode(c.Kind));
    int shownHeight = 0;
    Drive([&](TFrm_YJYKReportEdit* form) {
      shownHeight = form->Height();
      for (const QString& name : c.Shown) EXPECT_TRUE(form->Part(name)->Visible()) << name.toStdString();
      for (const QString& name : c.Hidden) EXPECT_FALSE(form->Part(name)->Visible()) << name.toStdString();
      for (const auto& [label, caption] : c.Captions) EXPECT_EQ(PartOf<TLabel>(form, label)->Caption(), caption);
      if (!c.IncomeItems.isEmpty()) {
        EXPECT_EQ(form->cbxSDXM->Items()->ToStringList(), c.IncomeItems);
      }
      sheet.AddRow(YKYJViewKind(c.Kind).FunctionCode, {TFormDriver::Grab(form)});
    });
    // A null item with mode 0 opens the dialog for adding. The script saves nothing and Drive
    // cancels, which gives -1.
    EXPECT_EQ(ShowYKYJReportEdit(ManagerOf(c.Kind).get(), nullptr, 0, FuncCode(c.Kind), {}), -1);
    if (c.Height) {
      EXPECT_EQ(shownHeight, c.Height);
    }
  }
  sheet.Save();
}

// --- entering a wage item from the fill view

TEST_F(ReportEditTest, AWageItemIsEnteredFromTheFillViewWithLiveSubtotals) {
  AddPerson(QStringLiteral("E1001"), QStringLiteral("测试一"));
  TFrm_YKYJView_ReportFill* view = OpenFill();
  ASSERT_NE(view, nullptr);
  // Without this flag, a dialog that never opened would skip every expectation in the script and
  // the test could still pass.
  bool ran = false;
  Drive([&](TFrm_YJYKReportEdit* form) {
    ran = true;
    EXPECT_EQ(form->lblSysTitle->Caption(), QStringLiteral("正常工资薪金所得 新增"));
    EXPECT_EQ(form->Height(), 560);
    EXPECT_TRUE(form->jspMain->VertScrollBar()->IsScrollBarVisible());
    EXPECT_GE(form->jspMain->VertScrollBar()->Range(), 570);
    QStringList offered;
    ChoosePerson(form->edtGH, QStringLiteral("E10"), &offered);
    EXPECT_EQ(offered, QStringList{QStringLiteral("E1001[测试一]")});
    EXPECT_EQ(form->edtZZLX->GetText(), GetZZLXCodeDict()->GetCaption(QStringLiteral("201")));
    // The period follows from the report month: March 2024 gives the 1st to the 31st, and the
    // start can't be edited.
    EXPECT_FALSE(form->edtQSRQ->Enabled());
    EXPECT_EQ(FormatDateTime(u"yyyy-mm-dd", form->edtQSRQ->Date()), QStringLiteral("2024-03-01"));
    EXPECT_EQ(FormatDateTime(u"yyyy-mm-dd", form->edtZZRQ->Date()), QStringLiteral("2024-03-31"));
    TKelEdit* subtotal = Edit(form, "edtBQZXKCHJ");
    TypeInto(Edit(form, "edtJBYLAOBXF"), QStringLiteral("800"));
    TypeInto(Edit(form, "edtJBYLBXF"), QStringLiteral("200"));
    TypeInto(Edit(form, "edtSYBXF"), QStringLiteral("50"));
    // The three earlier fields add up to 800 + 200 + 50 = 1050. Typing 1200 passes through 1, 12,
    // 120 and 1200, so the subtotal reads 1051, 1062, 1170 and 2250: it follows each key and does
    // not wait for the field to be left.
    EXPECT_EQ(TypeInto(Edit(form, "edtZFGJJ"), QStringLiteral("1200"), subtotal),
              (QStringList{"1051.00", "1062.00", "1170.00", "2250.00"}));
    TypeInto(Edit(form, "edtSRE"), QStringLiteral("20000"));
    Shown();
    TFormDriver::Click(TFrm_YJYKReportEdit::Control(form->btnSave));
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("新增成功！")});
    // A fresh item: no person, nothing to ask on closing.
    EXPECT_EQ(form->edtGH->GetText(), QString());
    EXPECT_EQ(Edit(form, "edtSRE")->GetText(), QStringLiteral("0.00"));
    // Starts as false, so that true can only come from the handler.
    bool canClose = false;
    form->FormCloseQuery(form, canClose);
    EXPECT_TRUE(canClose);
    EXPECT_EQ(Shown(), QStringList());
  });
  // The click returns only after the dialog has closed, so the whole script has run by the next
  // line.
  TFormDriver::Click(TFrm_YKYJView_ReportFill::Control(view->btnAdd));
  ASSERT_TRUE(ran);
  EXPECT_EQ(Shown(), QStringList());
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Kel_YKYJ_GZXJB WHERE NSRID = 'E1001' AND SRE = 20000 AND "
                                 "ZFGJJ = 1200")),
            1);
  // The view has to reload after the dialog closes: the new row, the head count and the total all
  // come from the item just saved.
  EXPECT_EQ(view->Grid()->DataList()->Count(), 1);
  EXPECT_EQ(view->lblRS->Caption(), QStringLiteral("申报总人数：1 人"));
  EXPECT_EQ(view->lblSRE->Caption(), QStringLiteral("收入总额：20000.00 元"));
  QStringList footer;
  for (const Variant& value : view->Grid()->SummaryValues()) footer << value.AsString();
  // The footer groups thousands, unlike the label above, which shows the same sum as 20000.00.
  EXPECT_TRUE(footer.contains(QStringLiteral("20,000.00"))) << footer.join('|').toStdString();
  TContactSheet::SaveForm(QStringLiteral("resident"), view);
}

TEST_F(ReportEditTest, TheWageDialogLooksAsAUserSeesIt) {
  AddPerson(QStringLiteral("E1001"), QStringLiteral("测试一"));
  Drive([&](TFrm_YJYKReportEdit* form) {
    ChoosePerson(form->edtGH, QStringLiteral("E1001"));
    TypeInto(Edit(form, "edtSRE"), QStringLiteral("20000"));
    TFormDriver::SavePng(form, QStringLiteral("resident-report-edit-salary.png"));
    // The typed 20000 is not saved, so closing asks about it. The answer 2 closes the dialog and
    // discards the change.
    Recorder()->QueueAnswer(QStringLiteral("2"));
  });
  ShowYKYJReportEdit(ManagerOf(vkGZXJ).get(), nullptr, 0, FuncCode(vkGZXJ), {});
}

// --- the person choice and the checks

TEST_F(ReportEditTest, APersonWithAnItemOfTheMonthLoadsItAndSavesAsAnUpdate) {
  AddPerson(QStringLiteral("E1001"), QStringLiteral("测试一"));
  AddPerson(QStringLiteral("E1002"), QStringLiteral("测试二"));
  const IntfPtr<IKel_YKYJ_TaxItemManager> manager = ManagerOf(vkGZXJ);
  // E1001 already has an item in the month and E1002 has none, so choosing one and then the other
  // covers both the loading and the fresh start.
  AddItems(manager.get(), {{QStringLiteral("E1001"), QStringLiteral("8000")}});
  Drive([&](TFrm_YJYKReportEdit* form) {
    // Three empty person fields: no save, the work number to fill.
    Shown();
    TFormDriver::Click(TFrm_YJYKReportEdit::Control(form->btnSave));
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("纳税人信息不全，系统不能进行保存，请检查！")});
    // The work-number field has the focus: it opens its drop-down for the typing.
    TWinControl* focused = TFormDriver::Focused();
    EXPECT_TRUE(focused == form->edtGH || (form->edtGH->DropDown() && focused == form->edtGH->DropDown()->Edit));
    ChoosePerson(form->edtGH, QStringLiteral("E1001"));
    // The dialog was opened for adding, yet choosing this person switches it to the stored item.
    // The save below therefore reports a modification and not an addition.
    EXPECT_TRUE(form->RecordExists());
    EXPECT_EQ(Edit(form, "edtSRE")->GetText(), QStringLiteral("8000.00"));
    TypeInto(Edit(form, "edtSRE"), QStringLiteral("9000"));
    Shown();
    TFormDriver::Click(TFrm_YJYKReportEdit::Control(form->btnSave));
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("修改成功！")});
    // Another person's typed values give way to a fresh item of that person.
    TypeInto(Edit(form, "edtSRE"), QStringLiteral("123"));
    ChoosePerson(form->edtGH, QStringLiteral("E1002"));
    EXPECT_FALSE(form->RecordExists());
    EXPECT_EQ(Edit(form, "edtSRE")->GetText(), QStringLiteral("0.00"));
    EXPECT_EQ(form->edtXM->GetText(), QStringLiteral("测试二"));
    // The hidden income-item group's combo is neither filled nor written: the salary keeps its item.
    EXPECT_EQ(form->EditItem()->GetSDXM(), QStringLiteral("0101"));
    Recorder()->QueueAnswer(QStringLiteral("2"));
  });
  // The result is 0 although the dialog itself ends with a cancel, because a save succeeded while
  // it was open.
  EXPECT_EQ(ShowYKYJReportEdit(manager.get(), nullptr, 0, FuncCode(vkGZXJ), {}), 0);
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Kel_YKYJ_GZXJB WHERE NSRID = 'E1001' AND SRE = 9000")), 1);
  // A single row in the table shows that the save updated the stored item without adding a second
  // one, and that nothing was written for E1002.
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Kel_YKYJ_GZXJB")), 1);
}

TEST_F(ReportEditTest, VerificationMessagesGoToTheirFieldsOrTheLog) {
  AddPerson(QStringLiteral("E1001"), QStringLiteral("测试一"));
  const IntfPtr<IKel_YKYJ_TaxItemManager> manager = ManagerOf(vkGZXJ);
  struct TCase {
    const char* Name;
    QString Info;
    bool Passes;
    QString Balloon;  // on edtSRE
    QStringList Shown;
    QString Logged;
  };
  // Errors block and hints let the save go on. A hint is shown as a message even when it names no
  // property, while an error that no field can show goes to the log. An empty text counts as a
  // failure, not as a pass.
  const QList<TCase> cases = {
      {"an error on a bound path",
       R"([{"PropName":"SRE","ErrorMsg":"收入额不能为负","Type":"Error"}])",
       false,
       "收入额不能为负",
       {},
       {}},
      {"an error no field shows",
       R"([{"PropName":"XYZ","ErrorMsg":"无处显示","Type":"Error"}])",
       false,
       {},
       {},
       "属性[XYZ]的错误，无法在界面上展示:无处显示"},
      {"notices only",
       R"([{"PropName":"SRE","ErrorMsg":"提示一","Type":"Hint"},{"PropName":"","ErrorMsg":"提示二","Type":"Hint"}])",
       true,
       {},
       {"提示一", "提示二"},
       {}},
      {"an empty text", QString(), false, {}, {"错误信息不明确，请确认！"}, "后台无有效的组织错误信息"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Drive([&](TFrm_YJYKReportEdit* form) {
      ChoosePerson(form->edtGH, QStringLiteral("E1001"));
      Shown();
      // The text is put straight on the item, so the check is tried with exact input, independent
      // of what the services would report.
      form->EditItem()->SetVerifyInfo(c.Info);
      EXPECT_EQ(form->DoSetVerifyInfos(), c.Passes);
      // Where no balloon is expected the value is a null QString, which Qt treats as equal to an
      // empty one.
      EXPECT_EQ(Edit(form, "edtSRE")->CustomedHintText(), c.Balloon);
      EXPECT_EQ(Shown(), c.Shown);
      if (!c.Logged.isEmpty()) {
        EXPECT_TRUE(Logged().join('\n').contains(c.Logged));
      }
      Recorder()->QueueAnswer(QStringLiteral("2"));
    });
    ShowYKYJReportEdit(manager.get(), nullptr, 0, FuncCode(vkGZXJ), {});
  }
}

TEST_F(ReportEditTest, AnErrorOfTheServicesBlocksTheSaveOnItsField) {
  AddPerson(QStringLiteral("E1001"), QStringLiteral("测试一"));
  const IntfPtr<IKel_YKYJ_TaxItemManager> manager = ManagerOf(vkGZXJ);
  Drive([&](TFrm_YJYKReportEdit* form) {
    ChoosePerson(form->edtGH, QStringLiteral("E1001"));
    TypeInto(Edit(form, "edtSRE"), QStringLiteral("100"));
    TypeInto(Edit(form, "edtMSSD"), QStringLiteral("200"));
    TFormDriver::Click(TFrm_YJYKReportEdit::Control(form->btnSave));
    // The tax-free 200 exceeds the income of 100. The message lands on the tax-free field, the
    // dialog stays open, and the -1 and the empty table below confirm that nothing was stored.
    EXPECT_EQ(Edit(form, "edtMSSD")->CustomedHintText(), QStringLiteral("免税收入不能大于收入额。"));
    EXPECT_TRUE(form->Visible());
    Recorder()->QueueAnswer(QStringLiteral("2"));
  });
  EXPECT_EQ(ShowYKYJReportEdit(manager.get(), nullptr, 0, FuncCode(vkGZXJ), {}), -1);
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Kel_YKYJ_GZXJB")), 0);
}

// A salesperson's commission is the salesperson's item, a broker's the broker's; the choice is then fixed.
TEST_F(ReportEditTest, TheEmploymentTypeChoosesTheCumulativeLabourItem) {
  AddPerson(QStringLiteral("S1"), QStringLiteral("营销员"), 11);
  AddPerson(QStringLiteral("B1"), QStringLiteral("经纪人"), 12);
  const IntfPtr<ISDXMCodeDict> items = GetSDXMCodeDict();
  // Employment type 11 leads to smLWBC2 and type 12 to smLWBC3. Before a person is chosen the
  // combo is still open to the user.
  for (const auto& [person, member] : {std::pair{"S1", smLWBC2}, std::pair{"B1", smLWBC3}}) {
    SCOPED_TRACE(person);
    Drive([&](TFrm_YJYKReportEdit* form) {
      EXPECT_TRUE(form->cbxSDXM->Enabled());
      ChoosePerson(form->edtGH, QString::fromLatin1(person));
      EXPECT_EQ(form->SDXM(), items->GetMemberCode(member));
      // The code and the visible text are checked separately, since the combo could show one item
      // while the form holds another.
      EXPECT_EQ(form->cbxSDXM->GetText(), items->GetCaption(items->GetMemberCode(member)));
      EXPECT_FALSE(form->cbxSDXM->Enabled());
      Recorder()->QueueAnswer(QStringLiteral("2"));
    });
    ShowYKYJReportEdit(ManagerOf(vkLWBCAccumulate).get(), nullptr, 0, FuncCode(vkLWBCAccumulate), {});
  }
}

// --- the rules of two kinds

TEST_F(ReportEditTest, AuthorsTaxFreeIncomeIsRaisedToTheComputedOne) {
  AddPerson(QStringLiteral("A1"), QStringLiteral("作者"), 90);
  Drive([&](TFrm_YJYKReportEdit* form) {
    ChoosePerson(form->edtGH, QStringLiteral("A1"));
    TKelEdit* income = Edit(form, "edtSRE");
    TKelEdit* free = Edit(form, "edtMSSD");
    // The enter handler runs before the typing and the exit handler after it, in the order a user
    // would trigger them.
    if (income->OnEnter) income->OnEnter(income);
    TypeInto(income, QStringLiteral("3000"));
    Leave(income);
    // Leaving the income field fills this one: 660 is 30 percent of 3000 less 800.
    EXPECT_EQ(free->GetText(), QStringLiteral("660.00"));
    // (typed value, shown after leaving)
    for (const auto& [typed, shown] : {std::pair{"500", "660.00"}, std::pair{"800", "800"}}) {
      // The computed 660 is a lower bound. A typed 500 is raised to it on leaving, while 800 lies
      // above it and stays exactly as typed, without added decimals.
      TypeInto(free, QString::fromLatin1(typed));
      Leave(free);
      EXPECT_EQ(free->GetText(), QString::fromLatin1(shown));
    }
    Recorder()->QueueAnswer(QStringLiteral("2"));
  });
  ShowYKYJReportEdit(ManagerOf(vkGCSD).get(), nullptr, 0, FuncCode(vkGCSD), {});
}

TEST_F(ReportEditTest, TheYearsOfAnEarlyRetirementAreChecked) {
  AddPerson(QStringLiteral("T1"), QStringLiteral("退休"));
  Drive([&](TFrm_YJYKReportEdit* form) {
    ChoosePerson(form->edtGH, QStringLiteral("T1"));
    TKelEdit* years = Edit(form, "edtTQTX_YearNum");
    // (typed, refused)
    for (const auto& [typed, refused] : {std::pair{"0", true}, std::pair{"100", true}, std::pair{"abc", true},
                                         std::pair{"1", false}, std::pair{"99", false}, std::pair{"3", false}}) {
      SCOPED_TRACE(typed);
      Shown();
      // The whole text is set at once, so that abc reaches the exit check without going through
      // the field's key handling.
      years->SetText(QString::fromLatin1(typed));
      Leave(years);
      const QStringList seen = Shown();
      // Both ends of the range, 1 and 99, are accepted. Just the refusal text is looked for, so
      // another message would not count as a refusal.
      EXPECT_EQ(!seen.isEmpty() && seen.last().contains(QStringLiteral("分摊年度数不能小于等于0或大于99")), refused);
    }
    // Depends on 3 being the last value of the loop: 3 years at 60000 each make 180000.
    EXPECT_EQ(Edit(form, "edtTQTX_JCFY")->GetText(), QStringLiteral("180000"));
    Recorder()->QueueAnswer(QStringLiteral("2"));
  });
  ShowYKYJReportEdit(ManagerOf(vkTQTX).get(), nullptr, 0, FuncCode(vkTQTX), {});
}

// --- opening, modes and closing

TEST_F(ReportEditTest, AnItemOfAnUnknownIncomeItemOpensNothing) {
  const IntfPtr<IKel_YKYJ_TaxItemManager> manager = ManagerOf(vkGZXJ);
  IntfPtr<IKel_YKYJ_TaxItem> item;
  ASSERT_EQ(manager->NewTaxItem(item, QString()), 0);
  // A code that the income-item dictionary does not know. The refusal has to come before the
  // dialog is shown, so the script must never run.
  item->SetSDXM(QStringLiteral("9999"));
  bool opened = false;
  Drive([&](TFrm_YJYKReportEdit*) { opened = true; });
  EXPECT_EQ(ShowYKYJReportEdit(manager.get(), item.get(), 1, FuncCode(vkGZXJ), {}), -1);
  EXPECT_FALSE(opened);
  EXPECT_EQ(Shown(), QStringList{QStringLiteral("所得项目基础数据有问题：所得项目为空，请联系服务商！")});
}

TEST_F(ReportEditTest, ModifyStepsThroughThePageAndADeclaredMonthOnlyShows) {
  for (const char* id : {"E1", "E2", "E3"}) AddPerson(QString::fromLatin1(id), QString::fromLatin1(id));
  AddItems(ManagerOf(vkGZXJ).get(), {{"E1", "1000"}, {"E2", "2000"}, {"E3", "3000"}});
  TFrm_YKYJView_ReportFill* view = OpenFill();
  ASSERT_NE(view, nullptr);
  TVirtualStringTree* tree = view->Grid()->MainTree();
  // Modifying works on the checked row, so the dialog starts at the first item.
  tree->SetCheckState(tree->GetFirst(), csCheckedNormal);
  QStringList seen;
  Drive([&](TFrm_YJYKReportEdit* form) {
    EXPECT_EQ(form->lblSysTitle->Caption(), QStringLiteral("正常工资薪金所得 编辑"));
    EXPECT_FALSE(form->edtGH->Enabled());
    // The value is noted before each click on Next: 1000, then 2000. The third item is read after
    // the loop, where Next has run out and is disabled, and one step back gives 2000 again.
    // Nothing was changed, so stepping raises no question.
    for (int i = 0; i < 2; ++i) {
      seen << Edit(form, "edtSRE")->GetText();
      TFormDriver::Click(TFrm_YJYKReportEdit::Control(form->btnBtnNext));
    }
    seen << Edit(form, "edtSRE")->GetText();
    EXPECT_FALSE(TFrm_YJYKReportEdit::Control(form->btnBtnNext)->Enabled());
    EXPECT_TRUE(TFrm_YJYKReportEdit::Control(form->btnBtnPrev)->Enabled());
    TFormDriver::Click(TFrm_YJYKReportEdit::Control(form->btnBtnPrev));
    seen << Edit(form, "edtSRE")->GetText();
  });
  view->DoModify();
  EXPECT_EQ(seen, (QStringList{"1000.00", "2000.00", "3000.00", "2000.00"}));

  // The view is closed and opened again so that it loads under the new declaration state.
  SetDeclareFlags(2, 0);
  view->Close();
  TFormDriver::ProcessMessages();
  view = OpenFill();
  ASSERT_NE(view, nullptr);
  // The tree belongs to the reopened view, so the earlier pointer must not be used any more.
  tree = view->Grid()->MainTree();
  tree->SetCheckState(tree->GetFirst(), csCheckedNormal);
  Drive([&](TFrm_YJYKReportEdit* form) {
    // Mode -1 only shows the item: the fields are read-only and saving is disabled, but stepping
    // through the page remains possible.
    EXPECT_EQ(form->Mode(), -1);
    EXPECT_EQ(form->lblSysTitle->Caption(), QStringLiteral("正常工资薪金所得 浏览"));
    EXPECT_TRUE(Edit(form, "edtSRE")->ReadOnly());
    EXPECT_FALSE(TFrm_YJYKReportEdit::Control(form->btnSave)->Enabled());
    EXPECT_TRUE(TFrm_YJYKReportEdit::Control(form->btnBtnNext)->Visible());
  });
  view->DoModify();
  // Several checked rows of a declared month: the lock text, no batch change.
  tree->SetCheckState(tree->GetNext(tree->GetFirst()), csCheckedNormal);
  Shown();
  view->GridDblClick(nullptr, 0);
  EXPECT_EQ(Shown(), QStringList{QStringLiteral("您本月[2024年03月]数据已经申报，不能修改明细数据！")});
}

TEST_F(ReportEditTest, ChangedValuesAskBeforeTheDialogCloses) {
  AddPerson(QStringLiteral("E1001"), QStringLiteral("测试一"));
  const IntfPtr<IKel_YKYJ_TaxItemManager> manager = ManagerOf(vkGZXJ);
  // (answer, dialog closes, saved)
  struct TCase {
    const char* Answer;
    bool Closes;
    bool Saved;
  };
  // Answer 1 saves and closes, 2 closes without saving, and 3 and 0 both keep the dialog open with
  // nothing saved.
  const TCase cases[] = {{"1", true, true}, {"2", true, false}, {"3", false, false}, {"0", false, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Answer);
    // The first case stores a row. Left in place, it would be loaded when the person is chosen,
    // and the later counts of 0 would fail.
    Exec(QStringLiteral("DELETE FROM Kel_YKYJ_GZXJB"));
    Drive([&](TFrm_YJYKReportEdit* form) {
      ChoosePerson(form->edtGH, QStringLiteral("E1001"));
      TypeInto(Edit(form, "edtSRE"), QStringLiteral("5000"));
      Recorder()->QueueAnswer(QString::fromLatin1(c.Answer));
      // Starts as the opposite of the expected value, so a handler that leaves it untouched fails
      // the check.
      bool canClose = !c.Closes;
      form->FormCloseQuery(form, canClose);
      EXPECT_EQ(canClose, c.Closes);
      if (!c.Saved) {
        // The text is still 5000 and not 5000.00, so staying in the dialog has not reloaded the
        // field.
        EXPECT_EQ(Edit(form, "edtSRE")->GetText(), QStringLiteral("5000"));
      }
      // A saved dialog closes without a question; the others are asked once more.
      if (!c.Saved) Recorder()->QueueAnswer(QStringLiteral("2"));
    });
    ShowYKYJReportEdit(manager.get(), nullptr, 0, FuncCode(vkGZXJ), {});
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Kel_YKYJ_GZXJB")), c.Saved ? 1 : 0);
  }
}

TEST_F(ReportEditTest, AStoredDeductionStandardIsShownAndSavedUnchanged) {
  AddPerson(QStringLiteral("E1001"), QStringLiteral("测试一"));
  const IntfPtr<IKel_YKYJ_TaxItemManager> manager = ManagerOf(vkGZXJ);
  AddItems(manager.get(), {{QStringLiteral("E1001"), QStringLiteral("8000")}});
  // Written directly to the table, so the standard differs from what the item was created with and
  // a save that put a default back would be noticed.
  Exec(QStringLiteral("UPDATE Kel_YKYJ_GZXJB SET JCFY = 7300"));
  Drive([&](TFrm_YJYKReportEdit* form) {
    ChoosePerson(form->edtGH, QStringLiteral("E1001"));
    EXPECT_EQ(form->cbxJCFY->GetText(), QStringLiteral("7300.00"));
    // No answer is queued: after a successful save the form holds a fresh item, and closing asks
    // nothing.
    TFormDriver::Click(TFrm_YJYKReportEdit::Control(form->btnSave));
  });
  ShowYKYJReportEdit(manager.get(), nullptr, 0, FuncCode(vkGZXJ), {});
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Kel_YKYJ_GZXJB WHERE JCFY = 7300")), 1);
}

TEST_F(ReportEditTest, TheWheelScrollsTheGroupsByALine) {
  Drive([&](TFrm_YJYKReportEdit* form) {
    // A failed ASSERT leaves just the script; Drive still closes the dialog.
    ASSERT_TRUE(form->jspMain->VertScrollBar()->IsScrollBarVisible());
    // 120 is one notch of the wheel, negative for down. One notch moves by kWheelLine, and the
    // notch back returns to 0.
    TFormDriver::MouseWheel(form->jspMain, {100, 100}, -120);
    EXPECT_EQ(form->jspMain->VertScrollBar()->Position(), TFrm_YJYKReportEdit::kWheelLine);
    TFormDriver::MouseWheel(form->jspMain, {100, 100}, 120);
    EXPECT_EQ(form->jspMain->VertScrollBar()->Position(), 0);
  });
  ShowYKYJReportEdit(ManagerOf(vkGZXJ).get(), nullptr, 0, FuncCode(vkGZXJ), {});
}

}  // namespace
