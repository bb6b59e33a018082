// The person collection as a user meets it in the host window: the menu
// entry opens the view, the dialog adds persons and refuses wrong data with
// a balloon on the field, and the delete rule.

#include "Host/Frame/MainFrame.h"
#include "Host/Persons/PersonViewForm.h"
#include "Host/Services/tests/HostTestSupport.h"
#include "TaxOffice/TaxOfficeServer.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"

#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/WinUser.h"

#include <QImage>

namespace {

// Gives each test a fresh main frame with the person view registered. The tests work it with
// clicks and keys, then check the grid and the person store. What a refusing dialog showed is kept
// in the members at the end, because the dialog has been closed by the time the test looks at it.
class PersonView : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // The application has to exist before the first form is created, and the view has to be
    // registered before OpenFromMenu can find its entry.
    TFormDriver::EnsureApplication();
    GetCurrentKjywr()->SetKJYWRID(7);
    TaxNsrManager()->Reset();
    frame = CreateForm<Tfrm_MainFrame>(nullptr);
    RegisterPersonView(frame);
    TFormDriver::Show(frame);
  }
  void TearDown() override {
    // The frame goes before the base fixture, and the messages left by its end are handled in
    // between, while the host's test state still stands.
    FreeObject(frame);
    TFormDriver::ProcessMessages();
    HostTest::TearDown();
  }

  // Clicks the menu entry as a user does and gives the view it shows.
  Tfrm_PersonView* OpenFromMenu() {
    THostNavigator* nav = frame->Navigator();
    // Probes the middle of each row, so a row height of 30 would give y = 15, 45, 75 and so on. An
    // entry below the navigator's visible height is not found and gives null, which is why the
    // tests assert on the view first.
    for (int y = THostNavigator::RowHeight / 2; y < nav->Height(); y += THostNavigator::RowHeight) {
      if (nav->CodeAt(10, y) != PersonViewCode()) continue;
      TFormDriver::ClickAt(nav, {40, y});
      TFormDriver::ProcessMessages();
      return dynamic_cast<Tfrm_PersonView*>(frame->HostView(PersonViewCode()));
    }
    return nullptr;
  }

  // Adds a person through the view's button and the dialog, with the fields
  // the script fills; the dialog's result.
  TModalResult AddThroughDialog(Tfrm_PersonView* view, const std::function<void(Tfrm_PersonEdit*)>& fill,
                                Tfrm_PersonEdit** shown = nullptr) {
    // Stays mrNone when the button never asks for the dialog, so a test expecting mrOk or mrCancel
    // fails then too.
    TModalResult result = mrNone;
    // The view calls this handler to have its dialog run. It holds this call's locals by reference
    // and must not be used after the method returns, so a later click that opens the dialog needs
    // a handler of its own.
    view->Talk().Edit = [&](Tfrm_PersonEdit* dialog) {
      if (shown) *shown = dialog;
      // The script runs while the dialog is modal, and RunModal returns once a modal result has
      // ended it.
      result = TFormDriver::RunModal(dialog, [&] {
        fill(dialog);
        TFormDriver::Click(dialog->SaveButton());
        TFormDriver::ProcessMessages();
        // A refusal leaves the dialog open: the script closes it after looking.
        if (dialog->Visible() && !dialog->RefusedField().isEmpty()) {
          // Field name and message are joined with a colon, as in "ZZHM:" followed by the text, so
          // that one comparison checks both.
          refusal = dialog->RefusedField() + QLatin1Char(':') + dialog->RefusalText();
          focusedAtRefusal = TFormDriver::Focused();
          // The balloon's window may appear a little later than the refusal, so its visibility is
          // waited for. The test for the balloon comes first because there may be none.
          balloonShown =
              dialog->Balloon() && TFormDriver::WaitFor([&] { return IsWindowVisible(dialog->Balloon()->Handle()); });
          if (balloonShown) TFormDriver::SavePng(dialog->Balloon(), QStringLiteral("Host-PersonEdit-balloon.png"));
          TFormDriver::SavePng(dialog, QStringLiteral("Host-PersonEdit-refused.png"));
          // Without a modal result the refused dialog would stay open and RunModal would not come
          // back. A refused add therefore ends as mrCancel.
          dialog->SetModalResult(mrCancel);
        }
      });
      return result;
    };
    // The whole dialog runs inside this click, so the result is set before the next line returns
    // it.
    TFormDriver::Click(view->Button(QStringLiteral("添加")));
    return result;
  }
  static void Type(TWinControl* control, const QString& text) {
    // A date edit takes its text in its inner edit.
    if (auto* date = dynamic_cast<TvxXPCustomDateEdit*>(control)) control = date->EditControl();
    // TypeText names no control and types into whatever has the focus, so the focus has to be set
    // first.
    control->SetFocus();
    // Emptied first, so that the typed text replaces a default or an earlier entry and is not
    // added to it.
    control->SetText(QString());
    TFormDriver::TypeText(text);
  }
  static void Choose(TWinControl* control, const QString& caption) {
    auto* combo = dynamic_cast<TKelComboBox*>(control);
    // A failed ASSERT leaves only this helper, and the calling test runs on with the field unset.
    // It also needs the function to return void.
    ASSERT_TRUE(combo);
    combo->SetItemIndex(combo->Items()->IndexOf(caption));
    // A caption that is not in the list shows up here as a negative index, and the message names
    // it.
    ASSERT_GE(combo->ItemIndex(), 0) << caption.toStdString();
    // The handler is called by hand, so that whatever the dialog does on a choice has happened
    // before the next field is filled.
    if (combo->OnChange) combo->OnChange(combo);
  }
  // Looks a person up by document type code and number. The codes used here are 201 for the
  // resident card and 208 for the foreign passport. Callers assert on the pointer before they read
  // from it.
  IntfPtr<INsrItem> StoredByNumber(const QString& zzlx, const QString& zzhm) {
    const IntfPtr<ITaxNsrManager> store = TaxNsrManager();
    store->Reset();
    const IntfPtr<INsrItems> persons = store->GetNsrItems();
    return persons->GetNsrItem(persons->IndexOfZZHM(zzlx, zzhm));
  }

  Tfrm_MainFrame* frame = nullptr;
  // Written only when a dialog refuses, and not cleared between two adds of one test.
  QString refusal;
  // Taken while the dialog is still open, since closing it moves the focus.
  TWinControl* focusedAtRefusal = nullptr;
  bool balloonShown = false;
};

}  // namespace

// Follows one person from the typed fields through the store to the grid row. The script chooses
// no document type, country, sex or birth date, so those values in the stored person come from the
// program.
TEST_F(PersonView, AResidentCardFillsBirthAndSexAndTheRowShows) {
  Tfrm_PersonView* view = OpenFromMenu();
  ASSERT_TRUE(view) << "the menu entry opens the host's person view";
  EXPECT_TRUE(view->Visible());
  EXPECT_EQ(frame->Navigator()->SelectedCode(), PersonViewCode());
  EXPECT_EQ(view->FoundCount(), 0);

  Tfrm_PersonEdit* dialog = nullptr;
  const TModalResult result = AddThroughDialog(
      view,
      [&](Tfrm_PersonEdit* d) {
        Type(d->FieldControl(QStringLiteral("XM")), QStringLiteral("张三"));
        Type(d->FieldControl(QStringLiteral("GH")), QStringLiteral("E001"));
        // Digits 7 to 14 of a resident number are the birth date, here 19900307. The 17th digit is
        // odd for a man, here 3, and the last digit is the check digit.
        Type(d->FieldControl(QStringLiteral("ZZHM")), QStringLiteral("110101199003071233"));
        Type(d->FieldControl(QStringLiteral("RZSGRQ")), QStringLiteral("2020-01-01"));
        Type(d->FieldControl(QStringLiteral("LXDH")), QStringLiteral("13900000000"));
        // The number filled in the birth date and the sex.
        EXPECT_EQ(d->FieldControl(QStringLiteral("CSNY"))->GetText(), QStringLiteral("1990-03-07"));
        EXPECT_EQ(d->FieldControl(QStringLiteral("XB"))->GetText(), QStringLiteral("男"));
        TFormDriver::SavePng(d, QStringLiteral("Host-PersonEdit.png"));
      },
      &dialog);
  // On a failure the message shows which field the dialog refused and why.
  ASSERT_EQ(result, mrOk) << refusal.toStdString();

  const IntfPtr<INsrItem> stored = StoredByNumber(QStringLiteral("201"), QStringLiteral("110101199003071233"));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->GetXM(), QStringLiteral("张三"));
  EXPECT_EQ(stored->GetXB(), 1);
  // Both dates are cast to double, so the comparison is between plain numbers.
  EXPECT_EQ(static_cast<double>(stored->GetCSNY()), static_cast<double>(EncodeDate(1990, 3, 7)));
  EXPECT_EQ(stored->GetGJ(), QStringLiteral("156"));
  EXPECT_EQ(stored->GetSFGY(), 1) << "an employee by the employment type";
  EXPECT_FALSE(stored->GetSFWJR());
  // "0" is the state of a person still to be reported, which the grid shows as 待报送.
  EXPECT_EQ(stored->GetSBZT(), QStringLiteral("0"));

  // The view shows the new row with its report state.
  ASSERT_EQ(view->FoundCount(), 1);
  // FoundCount counts the persons found and RootNodeCount the rows of the page shown. With one
  // person the two agree.
  EXPECT_EQ(view->Grid()->RootNodeCount(), 1u);
  TVirtualNode* row = view->Grid()->GetFirst();
  EXPECT_EQ(view->Grid()->Text(row, 1), QStringLiteral("张三"));
  EXPECT_EQ(view->Grid()->Text(row, 2), QStringLiteral("居民身份证"));
  EXPECT_EQ(view->Grid()->Text(row, 8), QStringLiteral("待报送"));
  TFormDriver::SavePng(frame, QStringLiteral("Host-PersonView.png"));
}

TEST_F(PersonView, AForeignPassportHolderIsStoredAsAForeigner) {
  Tfrm_PersonView* view = OpenFromMenu();
  ASSERT_TRUE(view);
  const TModalResult result = AddThroughDialog(view, [&](Tfrm_PersonEdit* d) {
    Type(d->FieldControl(QStringLiteral("XM")), QStringLiteral("John Smith"));
    // The dialog starts on the resident card, as the test above shows by storing 201 without
    // choosing a type. The type is therefore chosen before the passport number is typed.
    Choose(d->FieldControl(QStringLiteral("ZZLX")), QStringLiteral("外国护照"));
    // Typed with a small x, so the lookup under X12345678 below succeeds only if the dialog or the
    // store changes it to a capital.
    Type(d->FieldControl(QStringLiteral("ZZHM")), QStringLiteral("x12345678"));
    // A passport number carries no country, sex or birth date, so the script fills in all three.
    Choose(d->FieldControl(QStringLiteral("GJ")), QStringLiteral("美国"));
    Choose(d->FieldControl(QStringLiteral("XB")), QStringLiteral("男"));
    Type(d->FieldControl(QStringLiteral("CSNY")), QStringLiteral("1985-06-15"));
    Type(d->FieldControl(QStringLiteral("RZSGRQ")), QStringLiteral("2023-05-01"));
  });
  ASSERT_EQ(result, mrOk) << refusal.toStdString();
  // The number is kept in capitals, as the office registers it.
  const IntfPtr<INsrItem> stored = StoredByNumber(QStringLiteral("208"), QStringLiteral("X12345678"));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->GetGJ(), QStringLiteral("840"));
  EXPECT_TRUE(stored->GetSFWJR());
  EXPECT_EQ(static_cast<double>(stored->GetCSNY()), static_cast<double>(EncodeDate(1985, 6, 15)));
  // The store holds the code 840, while the grid shows the country's name in column 4.
  EXPECT_EQ(view->Grid()->Text(view->Grid()->GetFirst(), 4), QStringLiteral("美国"));
}

TEST_F(PersonView, AWrongCheckDigitIsRefusedOnItsField) {
  Tfrm_PersonView* view = OpenFromMenu();
  ASSERT_TRUE(view);
  Tfrm_PersonEdit* dialog = nullptr;
  const TModalResult result = AddThroughDialog(
      view,
      [&](Tfrm_PersonEdit* d) {
        Type(d->FieldControl(QStringLiteral("XM")), QStringLiteral("李四"));
        // Differs from the valid number only in its last digit. The weighted sum of the first 17
        // digits is 174, and 174 mod 11 is 9, which calls for the check digit 3 and not 4.
        Type(d->FieldControl(QStringLiteral("ZZHM")), QStringLiteral("110101199003071234"));
        Type(d->FieldControl(QStringLiteral("RZSGRQ")), QStringLiteral("2020-01-01"));
      },
      &dialog);
  // The cancel comes from the script in AddThroughDialog, which closes the dialog after a refusal.
  EXPECT_EQ(result, mrCancel);
  EXPECT_EQ(refusal, QStringLiteral("ZZHM:居民身份证号码校验位不正确，请检查。"));
  // The balloon points at the number's box, which has the focus.
  ASSERT_TRUE(dialog);
  EXPECT_EQ(focusedAtRefusal, dialog->FieldControl(QStringLiteral("ZZHM")));
  EXPECT_TRUE(balloonShown);
  EXPECT_EQ(TaxNsrManager()->GetNsrItems()->GetCount(), 0) << "nothing was saved";
  EXPECT_EQ(view->FoundCount(), 0);
}

// Puts one reported and one unreported person straight into the store and tries to delete each
// through the view. The first must end in a message, the second in a question.
TEST_F(PersonView, OnlyPersonsNeverReportedAndWithoutItemsAreDeleted) {
  Tfrm_PersonView* view = OpenFromMenu();
  ASSERT_TRUE(view);
  const IntfPtr<ITaxNsrManager> store = TaxNsrManager();
  const IntfPtr<INsrItems> list = store->NewNsrItems();
  for (const char* name : {"甲", "乙"}) {
    const IntfPtr<INsrItem> p = store->NewNsrItem();
    p->SetXM(QString::fromUtf8(name));
    p->SetZZLX(QStringLiteral("208"));
    // The number is built from the name's UTF-8 bytes in hex, which keeps the two apart: 甲 gives
    // Pe794b2 and 乙 gives Pe4b999.
    p->SetZZHM(QStringLiteral("P") + QString::fromUtf8(name).toUtf8().toHex());
    p->SetGJ(QStringLiteral("840"));
    // Only 乙 gets the reported state and an office number. 甲 keeps what NewNsrItem set.
    if (QString::fromUtf8(name) == QStringLiteral("乙")) {
      p->SetSBZT(QStringLiteral("1"));
      p->SetZZRDJXH(QStringLiteral("30000000000000000001"));
    }
    list->Add(p.get());
  }
  ASSERT_EQ(store->SaveNsrItems(list.get(), QStringLiteral("SAVETYPE=INSERT;"), 0, 0), 0);
  // The view was opened before the save, which went past it, so it has to load the list again.
  view->Reload();
  ASSERT_EQ(view->FoundCount(), 2);

  QStringList told;
  QStringList asked;
  // These handlers take the view's messages and questions, so no box waits for a user. They write
  // to the two lists above, which must live as long as the clicks.
  view->Talk().Inform = [&](const QString& text) { told << text; };
  view->Talk().Confirm = [&](const QString& question) {
    asked << question;
    return true;
  };
  // The order of the two rows is not taken for granted. If row 0 holds 乙, reported is 0 and 1 -
  // reported picks row 1, otherwise the other way round.
  const int reported = view->RowPerson(0)->GetXM() == QStringLiteral("乙") ? 0 : 1;
  view->SelectRow(reported);
  TFormDriver::Click(view->Button(QStringLiteral("删除")));
  EXPECT_EQ(told, QStringList{QStringLiteral("人员[乙]已报送税务机关，不能删除。")});
  // The refusal comes before the question, so the user is never asked about a person who cannot be
  // deleted.
  EXPECT_TRUE(asked.isEmpty());
  view->SelectRow(1 - reported);
  TFormDriver::Click(view->Button(QStringLiteral("删除")));
  EXPECT_EQ(asked, QStringList{QStringLiteral("确定要删除人员[甲]吗？")});
  EXPECT_EQ(view->FoundCount(), 1);
  EXPECT_EQ(view->RowPerson(0)->GetXM(), QStringLiteral("乙"));
}

// Saves three persons whose name, number and work number differ enough to show which field a
// search matched.
TEST_F(PersonView, TheSearchFindsByNameNumberOrWorkNumber) {
  Tfrm_PersonView* view = OpenFromMenu();
  ASSERT_TRUE(view);
  const IntfPtr<ITaxNsrManager> store = TaxNsrManager();
  const IntfPtr<INsrItems> list = store->NewNsrItems();
  // Each row is a name, a document number and a work number.
  const char* people[][3] = {{"王五", "P100", "A01"}, {"赵六", "P200", "B02"}, {"王小", "Q300", "C03"}};
  for (const auto& row : people) {
    const IntfPtr<INsrItem> p = store->NewNsrItem();
    p->SetXM(QString::fromUtf8(row[0]));
    p->SetZZLX(QStringLiteral("208"));
    p->SetZZHM(QString::fromUtf8(row[1]));
    p->SetGH(QString::fromUtf8(row[2]));
    list->Add(p.get());
  }
  ASSERT_EQ(store->SaveNsrItems(list.get(), QStringLiteral("SAVETYPE=INSERT;"), 0, 0), 0);
  view->Reload();
  // 王 is in two names, 王五 and 王小. A small p2 finds P200, so case does not count. C03 occurs only
  // as a work number, and 无此人 matches nobody.
  const std::pair<const char*, int> searches[] = {{"王", 2}, {"p2", 1}, {"C03", 1}, {"", 3}, {"无此人", 0}};
  for (const auto& [text, found] : searches) {
    SCOPED_TRACE(text);
    // Type empties the box first, so each search stands alone.
    Type(view->SearchEdit(), QString::fromUtf8(text));
    TFormDriver::Click(view->Button(QStringLiteral("查询")));
    EXPECT_EQ(view->FoundCount(), found);
    EXPECT_EQ(view->Grid()->RootNodeCount(), static_cast<unsigned>(found));
  }
}

TEST_F(PersonView, TheListIsShownAPageAtATime) {
  // Written before the view is opened, so that the view comes up with pages of two.
  GetSubAppInfo()->WriteConfigText(QStringLiteral("SysConfig"), QStringLiteral("PageSize"), QStringLiteral("2"));
  const IntfPtr<ITaxNsrManager> store = TaxNsrManager();
  const IntfPtr<INsrItems> list = store->NewNsrItems();
  for (int i = 1; i <= 5; ++i) {
    const IntfPtr<INsrItem> p = store->NewNsrItem();
    p->SetGH(QStringLiteral("E%1").arg(i));
    p->SetXM(QStringLiteral("人员%1").arg(i));
    p->SetZZLX(QStringLiteral("208"));
    p->SetZZHM(QStringLiteral("P%1").arg(i));
    list->Add(p.get());
  }
  ASSERT_EQ(store->SaveNsrItems(list.get(), QStringLiteral("SAVETYPE=INSERT;"), 0, 0), 0);
  Tfrm_PersonView* view = OpenFromMenu();
  ASSERT_TRUE(view);
  // Five persons at two a page make pages of 2, 2 and 1.
  EXPECT_EQ(view->PageCount(), 3);
  // The grid holds only the rows of the current page, not all five persons.
  EXPECT_EQ(view->Grid()->RootNodeCount(), 2u);
  EXPECT_EQ(view->PageLabel()->Caption(), QStringLiteral("共 5 人，第 1/3 页"));
  TFormDriver::Click(view->Button(QStringLiteral("末页")));
  EXPECT_EQ(view->Page(), 3);
  // The next line reads the first row, so the test stops here if the page does not hold exactly
  // one.
  ASSERT_EQ(view->Grid()->RootNodeCount(), 1u);
  EXPECT_EQ(view->Grid()->Text(view->Grid()->GetFirst(), 1), QStringLiteral("人员5"));
  TFormDriver::Click(view->Button(QStringLiteral("下一页")));
  EXPECT_EQ(view->Page(), 3) << "no page after the last";
  TFormDriver::Click(view->Button(QStringLiteral("上一页")));
  EXPECT_EQ(view->Page(), 2);
  // RowPerson counts from the top of the page shown. Page 2 holds persons 3 and 4, so row 0 is
  // 人员3.
  EXPECT_EQ(view->RowPerson(0)->GetXM(), QStringLiteral("人员3"));
}

// Reports two persons to a tax office running inside the test, then stops the office and reports a
// third, to see both the good and the failed answer in the view.
TEST_F(PersonView, TheReportShowsEachPersonsStateFromTheTaxOffice) {
  TTaxOfficeServer office(root.Path() + QStringLiteral("/taxoffice"));
  // Port 0 lets the system pick a free port, and Start returns the one to connect to.
  UseTaxOfficePort(office.Start(0));
  GetCurrentKjywr()->SetKJYWRBM(QStringLiteral("110108000000001"));
  GetCurrentKjywr()->SetDJXH(QStringLiteral("10111010800000001"));
  Tfrm_PersonView* view = OpenFromMenu();
  ASSERT_TRUE(view);
  for (const char* name : {"张三", "John Smith"}) {
    const bool resident = QString::fromUtf8(name) == QStringLiteral("张三");
    ASSERT_EQ(AddThroughDialog(view,
                               [&](Tfrm_PersonEdit* d) {
                                 Type(d->FieldControl(QStringLiteral("XM")), QString::fromUtf8(name));
                                 // The resident's country, sex and birth date are left to the
                                 // dialog. The foreigner's are given here, with the document type
                                 // set before the number below.
                                 if (!resident) {
                                   Choose(d->FieldControl(QStringLiteral("ZZLX")), QStringLiteral("外国护照"));
                                   Choose(d->FieldControl(QStringLiteral("GJ")), QStringLiteral("美国"));
                                   Choose(d->FieldControl(QStringLiteral("XB")), QStringLiteral("男"));
                                   Type(d->FieldControl(QStringLiteral("CSNY")), QStringLiteral("1985-06-15"));
                                 }
                                 Type(d->FieldControl(QStringLiteral("ZZHM")),
                                      resident ? QStringLiteral("110101199003071233") : QStringLiteral("X12345678"));
                                 Type(d->FieldControl(QStringLiteral("RZSGRQ")), QStringLiteral("2023-05-01"));
                               }),
              mrOk)
        << refusal.toStdString();
  }
  QStringList told;
  view->Talk().Inform = [&](const QString& text) { told << text; };
  TFormDriver::Click(view->Button(QStringLiteral("报送")));
  EXPECT_EQ(told, QStringList{QStringLiteral("报送成功2人。")});
  ASSERT_EQ(view->FoundCount(), 2);
  // The row order is left open: the expected text in column 9 follows from each row's own document
  // type, 验证通过 for 201 and 待验证 for the passport.
  for (int row = 0; row < 2; ++row) {
    TVirtualNode* node = view->Grid()->RootNode(static_cast<unsigned>(row));
    SCOPED_TRACE(view->Grid()->Text(node, 1).toStdString());
    EXPECT_EQ(view->Grid()->Text(node, 8), QStringLiteral("报送成功"));
    EXPECT_EQ(view->Grid()->Text(node, 9), view->RowPerson(row)->GetZZLX() == QLatin1String("201")
                                               ? QStringLiteral("验证通过")
                                               : QStringLiteral("待验证"));
  }
  TFormDriver::SavePng(frame, QStringLiteral("Host-PersonView-reported.png"));

  // With the office stopped the channel's message is shown and nothing changes.
  office.Stop();
  ASSERT_EQ(AddThroughDialog(view,
                             [&](Tfrm_PersonEdit* d) {
                               Type(d->FieldControl(QStringLiteral("XM")), QStringLiteral("李四"));
                               // A valid resident number ending in X: the weighted sum is 167, and
                               // 167 mod 11 is 2, for which the check character is X.
                               Type(d->FieldControl(QStringLiteral("ZZHM")), QStringLiteral("11010519491231002X"));
                               Type(d->FieldControl(QStringLiteral("RZSGRQ")), QStringLiteral("2023-05-01"));
                             }),
            mrOk)
      << refusal.toStdString();
  // The list still holds the message of the first report, and the count below must see only the
  // new one.
  told.clear();
  TFormDriver::Click(view->Button(QStringLiteral("报送")));
  ASSERT_EQ(told.size(), 1);
  // Only the beginning is compared, because the rest is the reason given by the channel.
  EXPECT_TRUE(told[0].startsWith(QStringLiteral("人员信息报送失败："))) << told[0].toStdString();
  // The two persons reported before the stop stay reported, and only the third is still unsent.
  EXPECT_EQ(TaxNsrManager()->GetUnsentCount(), 1);
}

// Starts from a person stored as already reported, changes only the phone number in the dialog,
// and expects the report state to fall back while identity and office number stay.
TEST_F(PersonView, AChangedReportedPersonIsToBeReportedAgain) {
  const IntfPtr<ITaxNsrManager> store = TaxNsrManager();
  const IntfPtr<INsrItem> person = store->NewNsrItem();
  person->SetXM(QStringLiteral("张三"));
  person->SetZZLX(QStringLiteral("201"));
  person->SetZZHM(QStringLiteral("110101199003071233"));
  person->SetGJ(QStringLiteral("156"));
  person->SetXB(1);
  person->SetCSNY(EncodeDate(1990, 3, 7));
  person->SetRZSGCYLX(10);
  person->SetRZSGRQ(QStringLiteral("2020-01-01"));
  person->SetSBZT(QStringLiteral("1"));
  person->SetRZZT(QStringLiteral("1"));
  person->SetZZRDJXH(QStringLiteral("30000000000000000001"));
  const IntfPtr<INsrItems> list = store->NewNsrItems();
  list->Add(person.get());
  ASSERT_EQ(store->SaveNsrItems(list.get(), QStringLiteral("SAVETYPE=INSERT;"), 0, 0), 0);
  Tfrm_PersonView* view = OpenFromMenu();
  ASSERT_TRUE(view);
  view->SelectRow(0);
  TModalResult result = mrNone;
  // AddThroughDialog clicks the add button, so this test sets its own handler for the edit button
  // and looks at the loaded fields before it types.
  view->Talk().Edit = [&](Tfrm_PersonEdit* dialog) {
    result = TFormDriver::RunModal(dialog, [&] {
      // The dialog shows the stored person.
      EXPECT_EQ(dialog->FieldControl(QStringLiteral("XM"))->GetText(), QStringLiteral("张三"));
      EXPECT_EQ(dialog->FieldControl(QStringLiteral("CSNY"))->GetText(), QStringLiteral("1990-03-07"));
      Type(dialog->FieldControl(QStringLiteral("LXDH")), QStringLiteral("13900000000"));
      TFormDriver::Click(dialog->SaveButton());
    });
    return result;
  };
  TFormDriver::Click(view->Button(QStringLiteral("修改")));
  ASSERT_EQ(result, mrOk);
  const IntfPtr<INsrItem> stored = StoredByNumber(QStringLiteral("201"), QStringLiteral("110101199003071233"));
  ASSERT_TRUE(stored);
  // The same id shows that the edit changed the stored person and did not add a second one under
  // the same number.
  EXPECT_EQ(stored->GetNSRID(), person->GetNSRID());
  EXPECT_EQ(stored->GetLXDH(), QStringLiteral("13900000000"));
  EXPECT_EQ(stored->GetSBZT(), QStringLiteral("0"));
  EXPECT_EQ(stored->GetZZRDJXH(), QStringLiteral("30000000000000000001")) << "the office's number stays";
  EXPECT_EQ(view->Grid()->Text(view->Grid()->GetFirst(), 8), QStringLiteral("待报送"));
}
