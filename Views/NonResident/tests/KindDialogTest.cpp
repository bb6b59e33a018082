// The income kinds' edit dialogs as a user drives them: the change column of
// each mode, a person who already has a row, the checks before saving,
// browsing, and the behaviours of the kinds that have their own.

#include "KindViewFixture.h"

#include "Business/NonResident/Items/TaxItemKindIntfs.h"
#include "CONTROLS/vxControls/KelComboBox.h"
#include "CONTROLS/vxControls/KelEdit.h"
#include "CONTROLS/vxControls/KelRadioButton.h"
#include "CONTROLS/vxControls/KelSpeedButton.h"
#include "CONTROLS/vxControls/f_IntelligentSearch.h"
#include "Common/Framework/CodeDictIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Platform/UI/Classes.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TestDriver/FormDriver.h"

namespace {

// The value comes back through an out parameter and starts empty, so a tag that the call leaves
// unfilled compares as an empty string.
QString TagOf(IKel_FJM_TaxItem* item, const char* name) {
  QString value;
  item->GetTagValue(QLatin1String(name), value);
  return value;
}

// Copies the entries out of the combo, so a result stays as it was when the dialog later refills
// the list or closes.
QStringList Items(TKelComboBox* combo) {
  QStringList items;
  for (int i = 0; i < combo->Items()->Count(); ++i) items << combo->Items()->Strings(i);
  return items;
}

// Looks a component up by its name for parts reached without a member of the dialog. The answer is
// null if the name is unknown or the component is not a T, and the tests use it at once, so both
// must match the dialog.
template <class T>
T* PartOf(TComponent* form, const char* name) {
  return dynamic_cast<T*>(form->FindComponent(QLatin1String(name)));
}

// Each test gets two persons, E1001 and E1002, and makes the manager of one income kind, which
// feeds the dialog under test. RunDialog takes the mode, 0 for a new row, 1 for a change and 2 for
// browsing, and a script that acts while the dialog is open. The scripts mostly gather what they
// see in local lists, and the expectations compare these once the dialog has ended.
class KindDialogs : public KindViews {
 protected:
  void SetUp() override {
    KindViews::SetUp();
    AddPerson(QStringLiteral("E1001"), QStringLiteral("测试一"));
    AddPerson(QStringLiteral("E1002"), QStringLiteral("测试二"));
  }
  template <class I>
  IntfPtr<IKel_FJM_TaxItemManager> Manager(IntfPtr<I> kind) {
    // Every kind has its own manager interface, and the dialogs take the common one, so it is
    // queried here. Init must answer 0 before the manager is used. EXPECT is used because an
    // ASSERT cannot stand in a function that returns a value.
    const IntfPtr<IKel_FJM_TaxItemManager> manager = kind.template As<IKel_FJM_TaxItemManager>();
    EXPECT_EQ(manager->Init(), 0);
    return manager;
  }
};

}  // namespace

// The column the user changed: in a change both the column and the donation
// deduction (but a donation alone), in a new row the column alone.
TEST_F(KindDialogs, TheChangedColumnDependsOnTheMode) {
  const auto wages = Manager(Kel_FJM_TaxItemManagerWJRZCGZXJ());
  auto* fresh = NewDialog<TfrmEditWJRZCGZXJ>(wages.get());
  QStringList seen;
  RunDialog(fresh, 0, [&] {
    // The person is chosen before the income is typed, and the tax is there as soon as Type
    // returns: 30000 less 5000 is 25000, times 20% less 1410 gives 3590.00.
    Choose(fresh, Person(QStringLiteral("E1001")).get());
    Type(fresh->edtEdtSRE, QStringLiteral("30000"));
    seen << TagOf(fresh->FTaxItem.get(), "COL_USERCHANGE") << fresh->edtEdtYNSE->GetText();
  });
  EXPECT_EQ(seen, (QStringList{QStringLiteral("SRE"), QStringLiteral("3590.00")}));

  IntfPtr<IKel_FJM_TaxItem> row;
  // This row lives in memory only and is never stored. Handing it to NewDialog and running mode 1
  // is enough to make the dialog treat it as a change.
  ASSERT_EQ(wages->NewTaxItem(row, QString()), 0);
  row->SetNsr(Person(QStringLiteral("E1002")));
  row->SetSRE(Currency(10000));
  auto* change = NewDialog<TfrmEditWJRZCGZXJ>(wages.get(), row.get());
  seen.clear();
  RunDialog(change, 1, [&] {
    seen << PartOf<TControl>(change, "lblSysTitle")->Caption() << change->edtEdtSRE->GetText();
    Type(change->edtEdtSRE, QStringLiteral("20000"));
    seen << TagOf(change->FTaxItem.get(), "COL_USERCHANGE");
    // Typing the donation replaces the earlier "SRE|ZYKCJZE" with "SJJZE" alone, so the tag tells
    // of the last change and does not collect them.
    Type(change->edtEdtSJJZE, QStringLiteral("100"));
    seen << TagOf(change->FTaxItem.get(), "COL_USERCHANGE") << TagOf(change->FTaxItem.get(), "SAVETYPE");
    // A bool becomes "1" or "0" this way, which lets states and texts share one list. The employee
    // number must be disabled, since a change keeps its person.
    seen << QString::number(change->edtGH->Enabled());
  });
  EXPECT_EQ(seen, (QStringList{QStringLiteral("外籍人员正常工资薪金所得 编辑"), QStringLiteral("10000.00"),
                               QStringLiteral("SRE|ZYKCJZE"), QStringLiteral("SJJZE"), QStringLiteral("UPDATE"),
                               QStringLiteral("0")}));
}

TEST_F(KindDialogs, APersonWithARowOfTheMonthTurnsTheNewRowIntoItsChange) {
  // The row is in the table before the manager is made, so the dialog can find it for the person.
  AddRow(QStringLiteral("Kel_FJM_LDSDB"), QStringLiteral("E1001"), QStringLiteral("0102"), 12000);
  const auto wages = Manager(Kel_FJM_TaxItemManagerWJRZCGZXJ());
  auto* dialog = NewDialog<TfrmEditWJRZCGZXJ>(wages.get());
  QStringList seen;
  RunDialog(dialog, 0, [&] {
    Choose(dialog, Person(QStringLiteral("E1001")).get());
    // Nothing is typed into the income here. The 12000.00 can only come from the stored row, and
    // the save type shows that saving would update that row and not add a second one.
    dialog->SetNsrInfoToData();
    seen << dialog->edtEdtSRE->GetText() << TagOf(dialog->FTaxItem.get(), "SAVETYPE");
  });
  EXPECT_EQ(seen, (QStringList{QStringLiteral("12000.00"), QStringLiteral("UPDATE")}));
}

TEST_F(KindDialogs, TheChecksBeforeOpeningAndSaving) {
  // No income item: a message and no dialog.
  const auto wages = Manager(Kel_FJM_TaxItemManagerWJRZCGZXJ());
  // The base dialog is used with no income item set. It is made without an owner, so the test has
  // to free it at the end.
  auto* plain = CreateForm<TfrmFJMEditBase>(nullptr);
  plain->SetData(wages.get(), nullptr);
  bool shown = false;
  // RunDialog answers false and the script is never called, which shown proves: the message comes
  // in place of the dialog.
  EXPECT_FALSE(RunDialog(plain, 0, [&] { shown = true; }));
  EXPECT_FALSE(shown);
  EXPECT_EQ(
      Shown(),
      QStringList{QStringLiteral("ShowInfo||所得项目没有指定或在编码字典中不存在：信息获取不对，请联系服务商！")});
  FreeObject(plain);

  // An annual bonus needs the person's wage row of the month.
  const auto bonus = Manager(Kel_FJM_TaxItemManagerQNJ());
  auto* dialog = NewDialog<TfrmFJMEditQNJ>(bonus.get());
  // It starts as true, so the test also fails if the script never gets as far as DoSave.
  bool saved = true;
  RunDialog(dialog, 0, [&] {
    Choose(dialog, Person(QStringLiteral("E1001")).get());
    Type(dialog->edtEdtSRE, QStringLiteral("50000"));
    // Reading the messages empties the record, so those from choosing and typing are dropped and
    // only what DoSave shows is left for the check.
    Shown();
    saved = dialog->DoSave();
  });
  EXPECT_FALSE(saved);
  EXPECT_EQ(Shown().filter(QStringLiteral("工资薪金")),
            QStringList{QStringLiteral("ShowInfo||检测到该人员不存在工资薪金数据，请先填写。")});
}

// A stored value the list of its combo box lacks is offered, chosen and read
// back unchanged.
TEST_F(KindDialogs, AStoredValueMissingFromItsComboIsKept) {
  const auto wages = Manager(Kel_FJM_TaxItemManagerWJRZCGZXJ());
  auto* dialog = NewDialog<TfrmEditWJRZCGZXJ>(wages.get());
  QStringList seen;
  RunDialog(dialog, 0, [&] {
    // The list gets an entry that differs from the item's 5000.00. If the combo fell back to a
    // listed entry, 4800.00 would turn up in seen.
    dialog->cbbEditJCFY->Items()->Add(QStringLiteral("4800.00"));
    Choose(dialog, Person(QStringLiteral("E1001")).get());
    seen << dialog->cbbEditJCFY->GetText();
    // Moves the controls' texts back into the item, so the second value has gone from the item to
    // the combo and back again.
    dialog->SetViewToData();
    seen << dialog->FTaxItem->GetJCFY().ToFixed(2);
  });
  EXPECT_EQ(seen, (QStringList{QStringLiteral("5000.00"), QStringLiteral("5000.00")}));
}

TEST_F(KindDialogs, BrowsingSavesNothingAndAsksNothing) {
  const auto wages = Manager(Kel_FJM_TaxItemManagerWJRZCGZXJ());
  IntfPtr<IKel_FJM_TaxItem> row;
  ASSERT_EQ(wages->NewTaxItem(row, QString()), 0);
  row->SetNsr(Person(QStringLiteral("E1001")));
  auto* dialog = NewDialog<TfrmEditWJRZCGZXJ>(wages.get(), row.get());
  QStringList seen;
  RunDialog(dialog, 2, [&] {
    seen << PartOf<TControl>(dialog, "lblSysTitle")->Caption();
    seen << QString::number(dialog->btnSave->Visible()) << QString::number(dialog->edtEdtSRE->Enabled());
    // The script closes the dialog itself, so a question asked on closing would be recorded too.
    // The AskButtons filter after the run must find none.
    dialog->Close();
  });
  EXPECT_EQ(seen,
            (QStringList{QStringLiteral("外籍人员正常工资薪金所得 浏览"), QStringLiteral("0"), QStringLiteral("0")}));
  EXPECT_TRUE(Shown().filter(QStringLiteral("AskButtons")).isEmpty());
}

TEST_F(KindDialogs, TheAuctionVoucherSwitchesTheRatesAndAmounts) {
  const auto auctions = Manager(Kel_FJM_TaxItemManagerPMSD());
  auto* dialog = NewDialog<TfrmEditPMSD>(auctions.get());
  QList<QStringList> seen;
  RunDialog(dialog, 0, [&] {
    Choose(dialog, Person(QStringLiteral("E1001")).get());
    // With the voucher the only rate is 20.00. The test goes from yes to no in one dialog, so the
    // second list must replace the first and not add to it.
    TFormDriver::Click(dialog->rbYES);
    seen << Items(dialog->cbbEdtSL);
    // An amount is entered while the voucher is chosen, so that the 0.00 read after the switch to
    // no shows it was cleared and had not been zero all along.
    Type(PartOf<TKelEdit>(dialog, "edtEdtCCYZ"), QStringLiteral("100"));
    TFormDriver::Click(dialog->rbNO);
    // Each QStringList goes in as one element, so the list of rates and the group of three values
    // make two entries, and seen ends with three. The size is asserted before the entries are
    // indexed.
    seen << Items(dialog->cbbEdtSL)
         << QStringList{PartOf<TKelEdit>(dialog, "edtEdtCCYZ")->GetText(),
                        PartOf<TKelEdit>(dialog, "edtEdtYXKCSF")->GetText(),
                        QString::number(dialog->cbbEdtSL->Enabled())};
    TFormDriver::SavePng(dialog, QStringLiteral("nonresident-auction-edit.png"));
  });
  ASSERT_EQ(seen.size(), 3);
  EXPECT_EQ(seen[0], QStringList{QStringLiteral("20.00")});
  EXPECT_EQ(seen[1], (QStringList{QStringLiteral("3.00"), QStringLiteral("2.00")}));
  EXPECT_EQ(seen[2], (QStringList{QStringLiteral("0.00"), QStringLiteral("0.00"), QStringLiteral("1")}));
}

// Outside region "31" the tax-free part of a compensation is capped at three
// annual average wages (90,501 here); in "31" neither rule applies.
TEST_F(KindDialogs, TheCompensationIsTaxFreeUpToThreeAnnualWagesOutsideRegion31) {
  const auto compensations = Manager(Kel_FJM_TaxItemManagerJCLDHTYCXBC());
  for (const char* region : {"", "310101"}) {
    SCOPED_TRACE(region);
    // The region is written before the dialog is made, so each round's dialog works under its own
    // setting. "310101" counts as region "31", and the empty text stands for a place outside it.
    GetSubAppInfo()->WriteConfigText(QStringLiteral("Platform"), QStringLiteral("Region"), QLatin1String(region));
    const bool capped = QLatin1String(region).isEmpty();
    auto* dialog = NewDialog<TfrmEditJCLDHTYCXBC>(compensations.get());
    QStringList seen;
    RunDialog(dialog, 0, [&] {
      Choose(dialog, Person(QStringLiteral("E1001")).get());
      // The income of 300000 lies above the cap of 3 x 90501 = 271503, so the proposed tax-free
      // part is the cap and not the whole income. In region "31" the proposal stays at 0.00.
      Type(dialog->edtEdtSRE, QStringLiteral("300000"));
      seen << dialog->edtEdtMSSD->GetText();
      Shown();
      // One yuan above the cap of 271503, the smallest whole amount that must bring the message.
      // Messages from earlier steps were dropped just before.
      Type(dialog->edtEdtMSSD, QStringLiteral("271504"));
      // Joining makes one entry of the result even when no message matched, so the entries after
      // it keep their places in both regions.
      seen << Shown().filter(QStringLiteral("3倍")).join(QString());
      seen << QString::number(dialog->imgMSSDHint->Visible()) << dialog->lblTips->Caption();
      if (capped) TFormDriver::SavePng(dialog, QStringLiteral("nonresident-compensation-edit.png"));
    });
    EXPECT_EQ(seen.value(0), capped ? QStringLiteral("271503.00") : QStringLiteral("0.00"));
    EXPECT_EQ(seen.value(1), capped ? QStringLiteral("ShowInfo||免税所得不能大于年平均工资的3倍！") : QString());
    EXPECT_EQ(seen.value(2), capped ? QStringLiteral("1") : QStringLiteral("0"));
    // The tip is the same in both regions, and its figures agree: 7541.75 x 12 = 90501.00.
    EXPECT_EQ(seen.value(3), QStringLiteral("温馨提示：本地区月平均工资为：7541.75元，年平均工资为：90501.00元"));
  }
}

TEST_F(KindDialogs, TheEquityIncentiveAndRoyaltyCombosShowTheirDefaults) {
  const auto incentives = Manager(Kel_FJM_TaxItemManagerGPQQXQSR());
  auto* incentive = NewDialog<TfrmEditGPQQXQSR>(incentives.get());
  QStringList seen;
  RunDialog(incentive, 0, [&] {
    Choose(incentive, Person(QStringLiteral("E1001")).get());
    // Without a choice the combo shows its prompt "－请选择－", so no entry has been picked for the
    // user.
    seen << PartOf<TKelComboBox>(incentive, "cbbEdtGDYFS")->GetText();
    TFormDriver::SavePng(incentive, QStringLiteral("nonresident-incentive-edit.png"));
  });
  const auto royalties = Manager(Kel_FJM_TaxItemManagerTXQSYFSD());
  auto* royalty = NewDialog<TfrmEditTXQSYFSD>(royalties.get());
  RunDialog(royalty, 0, [&] {
    Choose(royalty, Person(QStringLiteral("E1001")).get());
    // The royalty dialog shows "不享受" as its rate. Its deduction combo is hidden but still holds
    // one entry, which the count checks apart from the visibility.
    seen << PartOf<TKelComboBox>(royalty, "cbbXDSL")->GetText() << QString::number(royalty->cbbEditJCFY->Visible())
         << QString::number(royalty->cbbEditJCFY->Items()->Count());
  });
  EXPECT_EQ(seen, (QStringList{QStringLiteral("－请选择－"), QStringLiteral("不享受"), QStringLiteral("0"),
                               QStringLiteral("1")}));
}

// Labour remuneration offers the items of the person's employment type: the
// other type general and other labour remuneration, an insurance salesperson
// only the commission item with the allowed taxes editable, an employee none.
TEST_F(KindDialogs, LabourRemunerationOffersTheItemsOfTheEmploymentType) {
  const auto codes = CodeDictManager()->GetRZSGCYLXCodeDict();
  // The employment type is passed as the number of its dictionary code, looked up by member, so
  // the test holds no code of its own.
  AddPerson(QStringLiteral("Q1"), QStringLiteral("其他甲"), codes->GetMemberCode(rmQT).toInt());
  AddPerson(QStringLiteral("B1"), QStringLiteral("保险乙"), codes->GetMemberCode(rmBXYXY).toInt());
  const auto labour = Manager(Kel_FJM_TaxItemManagerLWBC());
  const auto names = CodeDictManager()->GetSDXMCodeDict();
  // Goes from the member to its code and on to the caption, the text that the combo lists.
  const auto name = [&](TSDXMMember m) { return names->GetCaption(names->GetMemberCode(m)); };
  struct {
    const char* Person;
    QStringList Items;
    bool Enabled;
    bool FeesEditable;
  } cases[] = {
      {"Q1", {name(smLWBC1), name(smLWBC4)}, true, false},
      {"B1", {name(smLWBC2)}, true, true},
      // An employee chooses nothing: the written view shows the general items, disabled.
      {"E1001", {name(smLWBC1), name(smLWBC4)}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Person);
    auto* dialog = NewDialog<TfrmEditLWBC>(labour.get());
    QStringList items;
    QString chosen;
    bool editable = false, enabled = false;
    RunDialog(dialog, 0, [&] {
      Choose(dialog, Person(QLatin1String(c.Person)).get());
      auto* combo = PartOf<TKelComboBox>(dialog, "cbbEdtSDXM");
      items = Items(combo);
      chosen = combo->GetText();
      enabled = combo->Enabled();
      // The field is asked whether it is read-only, so the answer is turned round to compare with
      // FeesEditable.
      editable = !PartOf<TKelEdit>(dialog, "edtYXKCDSF")->ReadOnly();
      if (c.FeesEditable) TFormDriver::SavePng(dialog, QStringLiteral("nonresident-labour-edit.png"));
    });
    EXPECT_EQ(items, c.Items);
    // The first item offered is also the chosen one, even for the employee, whose combo is
    // disabled.
    EXPECT_EQ(chosen, c.Items.value(0));
    EXPECT_EQ(enabled, c.Enabled);
    EXPECT_EQ(editable, c.FeesEditable);
  }
}

// Another income item of the person's that has a row this month: its amounts
// replace what was typed, and the save becomes that row's update.
TEST_F(KindDialogs, SwitchingTheIncomeItemLoadsThePersonsRowOfIt) {
  const auto codes = CodeDictManager()->GetRZSGCYLXCodeDict();
  AddPerson(QStringLiteral("Q1"), QStringLiteral("其他甲"), codes->GetMemberCode(rmQT).toInt());
  const auto names = CodeDictManager()->GetSDXMCodeDict();
  // The stored row belongs to the item that the dialog does not start with, so it comes into play
  // only when the item is switched.
  AddRow(QStringLiteral("Kel_FJM_LDSDB"), QStringLiteral("Q1"), names->GetMemberCode(smLWBC4), 7000);
  const auto labour = Manager(Kel_FJM_TaxItemManagerLWBC());
  auto* dialog = NewDialog<TfrmEditLWBC>(labour.get());
  QStringList seen;
  RunDialog(dialog, 0, [&] {
    Choose(dialog, Person(QStringLiteral("Q1")).get());
    // 300 is typed under the first item, where the person has no row, so the save type is still
    // INSERT. This is the amount that the stored 7000 must replace.
    Type(dialog->edtEdtSRE, QStringLiteral("300"));
    seen << TagOf(dialog->FTaxItem.get(), "SAVETYPE");
    auto* combo = PartOf<TKelComboBox>(dialog, "cbbEdtSDXM");
    combo->SetItemIndex(combo->Items()->IndexOf(names->GetCaption(names->GetMemberCode(smLWBC4))));
    // The index was set by code, so the test raises the change itself. This loads the stored row,
    // and SetViewToData then brings the chosen item into the data before its code is read.
    dialog->DoDataChangeEvent(combo);
    dialog->SetViewToData();
    seen << dialog->FTaxItem->GetSDXM() << dialog->edtEdtSRE->GetText() << TagOf(dialog->FTaxItem.get(), "SAVETYPE");
  });
  EXPECT_EQ(seen, (QStringList{QStringLiteral("INSERT"), names->GetMemberCode(smLWBC4), QStringLiteral("7000.00"),
                               QStringLiteral("UPDATE")}));
}

// Interest and dividends: the reduced ratio of a stored row is chosen among
// the item's ratios, and a row without a treaty rate shows "不享受".
TEST_F(KindDialogs, InterestShowsTheStoredRatioAndNoTreatyRate) {
  const auto interest = Manager(Kel_FJM_TaxItemManagerLGH());
  IntfPtr<IKel_FJM_TaxItem> row;
  ASSERT_EQ(interest->NewTaxItem(row, QString()), 0);
  row->SetNsr(Person(QStringLiteral("E1001")));
  // The ratio is set by its column name, and no treaty rate is set at all, so the row covers both
  // cases of the test.
  row->SetValue(QStringLiteral("JJBL"), QStringLiteral("50"));
  auto* dialog = NewDialog<TfrmEditLGH>(interest.get(), row.get());
  QStringList ratios;
  QString ratio, treaty;
  bool ratioEnabled = false;
  RunDialog(dialog, 1, [&] {
    auto* jjbl = PartOf<TKelComboBox>(dialog, "cbbEdtJJBL");
    ratios = Items(jjbl);
    ratio = jjbl->GetText();
    ratioEnabled = jjbl->Enabled();
    treaty = PartOf<TKelComboBox>(dialog, "cbbXDSL")->GetText();
  });
  EXPECT_EQ(ratios, (QStringList{"0", "50", "100"}));
  EXPECT_EQ(ratio, QStringLiteral("50"));
  EXPECT_TRUE(ratioEnabled);
  EXPECT_EQ(treaty, QStringLiteral("不享受"));
}

// The checks' result: hints alone let the save through; an error goes as a
// balloon to its control and saves nothing.
TEST_F(KindDialogs, HintsAloneSaveAndAnErrorIsABalloonOnItsControl) {
  const auto wages = Manager(Kel_FJM_TaxItemManagerWJRZCGZXJ());
  auto* dialog = NewDialog<TfrmEditWJRZCGZXJ>(wages.get());
  // The start values are the opposite of what is expected, so a script that does not run cannot
  // pass.
  int hintsOnly = -1;
  bool saved = true;
  QString balloon;
  RunDialog(dialog, 0, [&] {
    Choose(dialog, Person(QStringLiteral("E1001")).get());
    // The item gets a finding of type Hint for SRE, as JSON. DoSetVerifyInfos must answer 0 for
    // it, which means nothing stands in the way of saving.
    dialog->FTaxItem->SetErrorMsg(QStringLiteral(R"([{"PropName":"SRE","ErrorMsg":"请注意","Type":"Hint"}])"));
    hintsOnly = dialog->DoSetVerifyInfos();
    // A negative income gives a real error. DoSave must then answer false, and the message must be
    // the hint text of the income's own edit.
    Type(dialog->edtEdtSRE, QStringLiteral("-100"));
    saved = dialog->DoSave();
    balloon = dialog->edtEdtSRE->CustomedHintText();
  });
  EXPECT_EQ(hintsOnly, 0);
  EXPECT_FALSE(saved);
  EXPECT_TRUE(balloon.contains(QStringLiteral("不能小于零"))) << balloon.toStdString();
  const IntfPtr<IDBQuery> rows = GetDBMechanism()->NewQuery();
  ASSERT_TRUE(rows->OpenSQL(QStringLiteral("SELECT count(*) FROM Kel_FJM_LDSDB")));
  // The table is counted directly, so the refusal is proved by the missing row and not just by the
  // answer of DoSave.
  EXPECT_EQ(rows->Fields(0)->AsInteger(), 0);
}
