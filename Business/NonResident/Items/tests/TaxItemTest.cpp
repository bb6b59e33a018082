// Keys, persons, copies, tags, value lists and presets of the tax items.

#include "ItemsTestSupport.h"

#include "Business/NonResident/Items/MonthCount.h"
#include "Business/NonResident/Items/NewItemMonths.h"

#include "Common/Framework/ExactAmount.h"

#include "Host/Services/HostConfig.h"

#include "Platform/Exceptions.h"

namespace {

// CountingLoader is a free function with no object to hold its state, so the count lives here. A
// test sets it to zero before it installs the loader.
int gLoaderCalls = 0;
// What the loader hands out; null plays a person who is not found. The test empties it at its end,
// so that the fixture's person is not carried into a later test.
IntfPtr<INsrItem> gLoaderAnswer;

// The found person goes out through nsr. The expected identifier is fixed, so an item using this
// loader must carry NSRID=A1.
void CountingLoader(const QString& nsrId, IntfPtr<INsrItem>& nsr) {
  ++gLoaderCalls;
  EXPECT_EQ(nsrId, QStringLiteral("A1"));
  nsr = gLoaderAnswer;
}

// The list parameter of GetSLList works both ways: it goes in naming the wanted list and comes
// back holding that list. The index starts at -1, which no expected result uses, so a default that
// was not written shows up.
QString RateList(IKel_FJM_TaxItem* item, const QString& ask, int32_t* defaultIndex = nullptr) {
  QString list = ask;
  int32_t index = -1;
  EXPECT_EQ(item->GetSLList(list, index), 0);
  if (defaultIndex) *defaultIndex = index;
  return list;
}

}  // namespace

// The key joins KJYWRID, NSRID, SDYF and SDXM with underscores. Without a person the identifier is
// the stored text A1; once a person is set, P001 replaces it both in the key and in the NSRID
// value, so a key taken earlier no longer matches the item.
TEST_F(ItemsTest, TheUniqueKeyTakesThePersonsIdentifier) {
  const IntfPtr<IKel_FJM_TaxItem> item = NewItem(QStringLiteral("LWBC"), false);
  SetValues(item.get(), QStringLiteral("KJYWRID=12;NSRID=A1;SDYF=201901;SDXM=S1"));
  QString key;
  item->GetUniqueKey(key);
  EXPECT_EQ(key, QStringLiteral("12_A1_201901_S1"));
  item->SetNsr(IntfPtr<INsrItem>(person));
  item->GetUniqueKey(key);
  EXPECT_EQ(key, QStringLiteral("12_P001_201901_S1"));
  EXPECT_EQ(item->GetValue(QStringLiteral("NSRID")), QStringLiteral("P001"));
}

// The item remembers the outcome of a lookup, also an empty one. Reading the name repeatedly must
// not start a new search each time.
TEST_F(ItemsTest, ThePersonLoaderIsAskedOnceUntilThePersonIsCleared) {
  const IntfPtr<IKel_FJM_TaxItem> item = NewItem(QStringLiteral("WJRZCGZXJ"), false);
  SetValues(item.get(), QStringLiteral("NSRID=A1;XM=stored name"));
  gLoaderCalls = 0;
  gLoaderAnswer = nullptr;
  item->SetNsrLoader(&CountingLoader);
  // This first read calls the loader and gets null. GetXM then falls back on the stored name
  // without a second call.
  EXPECT_EQ(item->GetNsr(), nullptr);
  EXPECT_EQ(item->GetXM(), QStringLiteral("stored name"));
  EXPECT_EQ(gLoaderCalls, 1) << "a person not found is not looked for again";

  gLoaderAnswer = IntfPtr<INsrItem>(person);
  // Setting null also forgets the failed lookup. Without this line the new answer would not be
  // asked for, and the name would stay the stored one.
  item->SetNsr(nullptr);
  EXPECT_EQ(item->GetXM(), QStringLiteral("John Smith"));
  EXPECT_EQ(item->GetGJ(), QStringLiteral("USA"));
  // GetXM made the second call; GetGJ used the person it had brought.
  EXPECT_EQ(gLoaderCalls, 2);
  item->SetXM(QStringLiteral("changed"));
  EXPECT_EQ(item->GetXM(), QStringLiteral("John Smith")) << "the person's name wins over the stored one";
  gLoaderAnswer = nullptr;
}

TEST_F(ItemsTest, CopiesClearsAndPresets) {
  const IntfPtr<IKel_FJM_TaxItem> source = NewItem(QStringLiteral("LGH"));
  SetValues(source.get(), QStringLiteral("SDXM=0702;JJBL=50;XDSL=10;SRE=100;BZ=remark;Tag=STATE=1;"));
  // The copy starts without a person, so the one found after AssignFrom must have come from the
  // source.
  const IntfPtr<IKel_FJM_TaxItem> copy = NewItem(QStringLiteral("LGH"), false);
  copy->AssignFrom(source.get());
  EXPECT_EQ(copy->GetNsr(), IntfPtr<INsrItem>(person));
  // WYID is among the compared values: a copy carries the same identifier as its source, so it
  // cannot be used to tell the two apart.
  for (const char* name : {"SDXM", "JJBL", "XDSL", "SRE", "BZ", "WYID"})
    EXPECT_EQ(ExactValue(copy.get(), QString::fromLatin1(name)), ExactValue(source.get(), QString::fromLatin1(name)))
        << name;

  // Clearing keeps the person, months, deductions and remark.
  SetValues(copy.get(), QStringLiteral("SDYF=201903;QT=5;NCXYS=1;YNSE=20;ErrorMsg=x"));
  // The values set just above give each cleared field something to lose: SRE was 100 and YNSE 20,
  // and both must read 0 afterwards.
  copy->ClearTaxData();
  EXPECT_EQ(copy->GetSDXM(), QString());
  EXPECT_EQ(copy->GetSRE(), 0);
  EXPECT_EQ(copy->GetYNSE(), 0);
  EXPECT_EQ(copy->GetErrorMsg(), QString());
  EXPECT_FALSE(copy.As<IKel_FJM_TaxItemLGH>()->GetNCXYS());
  EXPECT_EQ(copy->GetQT(), 5);
  EXPECT_EQ(copy->GetSDYF(), QStringLiteral("201903"));
  EXPECT_EQ(copy->GetBZ(), QStringLiteral("remark"));
  EXPECT_EQ(copy->GetNsr(), IntfPtr<INsrItem>(person));

  // Presets of the kinds, and where each is stored.
  EXPECT_EQ(NewItem(QStringLiteral("WJRZCGZXJ"))->GetJCFY(), 5000);
  EXPECT_EQ(NewItem(QStringLiteral("JCLDHTYCXBC"))->GetJCFY(), 5000);
  EXPECT_EQ(NewItem(QStringLiteral("QTCCZL"))->GetJCFY(), 800);
  EXPECT_EQ(NewItem(QStringLiteral("TXQSYFSD"))->GetSL(), 20);
  // -1 stands for no treaty rate. It differs from a rate of zero and matches the first entry of
  // the treaty list.
  EXPECT_EQ(NewItem(QStringLiteral("TXQSYFSD")).As<IKel_FJM_TaxItemTXQSYFSD>()->GetXDSL(), -1) << "不享受";
  EXPECT_EQ(NewItem(QStringLiteral("LGH")).As<IKel_FJM_TaxItemLGH>()->GetXDSL(), -1);
  EXPECT_TRUE(NewItem(QStringLiteral("QNJ"))->IsLDSD());
  const IntfPtr<IKel_FJM_TaxItem> first = NewItem(QStringLiteral("ORSD"));
  const IntfPtr<IKel_FJM_TaxItem> second = NewItem(QStringLiteral("ORSD"));
  EXPECT_FALSE(first->IsLDSD());
  // Each new item gets its own identifier of 32 characters, so two items made one after the other
  // must differ.
  EXPECT_EQ(first.As<IKel_FJM_TaxItemFLDSD>()->GetWYID().size(), 32);
  EXPECT_NE(first.As<IKel_FJM_TaxItemFLDSD>()->GetWYID(), second.As<IKel_FJM_TaxItemFLDSD>()->GetWYID());
  const IntfPtr<IKel_FJM_TaxItem> lease = NewItem(QStringLiteral("QTCCZL"));
  // Clearing does not bring the preset back: JCFY goes from 800 to 0, and code that reuses a
  // cleared item has to set it again.
  lease->ClearTaxData();
  EXPECT_EQ(lease->GetJCFY(), 0);
}

// Three rules about values that follow from other values: the ratio from the income item, the
// special payee from the person's document, and the auction rate from the proof of original value.
TEST_F(ItemsTest, InterestRatioSpecialPayeeAndAuctionRates) {
  const IntfPtr<IKel_FJM_TaxItemLGH> interest = NewItem(QStringLiteral("LGH")).As<IKel_FJM_TaxItemLGH>();
  interest->SetSDXM(QStringLiteral("0700"));
  interest->SetJJBL(50);
  // Assigning the code it already has is no change, so the 50 survives. A different code, 0702
  // below, puts the ratio back to 100.
  interest->SetSDXM(QStringLiteral("0700"));
  EXPECT_EQ(interest->GetJJBL(), 50) << "the same income item keeps the ratio";
  interest->SetSDXM(QStringLiteral("0702"));
  EXPECT_EQ(interest->GetJJBL(), 100);
  QString list;
  int32_t index = -1;
  EXPECT_EQ(interest->GetJJBLList(list, index), 0);
  EXPECT_EQ(list, QStringLiteral("0\r\n50\r\n100"));
  // The index counts from 0, so 2 points at 100, the ratio the item has just returned to.
  EXPECT_EQ(index, 2);

  // The special interest payee by its document, taxed on half when the setting says so.
  EXPECT_FALSE(interest->GetNCXYS());
  // The person is changed after the item was made, and the item's answer follows. The payee flag
  // is thus worked out from the person when it is read.
  person->SetZZLX(QStringLiteral("901"));
  person->SetZZHM(QStringLiteral("NCXYS0000000000"));
  EXPECT_TRUE(interest->GetNCXYS());
  SetValues(interest.get(), QStringLiteral("SDYF=201903;SRE=10000;XDSL=-1"));
  ASSERT_EQ(interest->CalcTax(QString()), 0);
  EXPECT_EQ(interest->GetYNSSDE(), 10000) << "the halving is off by default";
  // CalcTax reads the setting on each run, so the same item gives another result without being
  // rebuilt. The base falls from 10000 to 5000, and at 20 percent the tax is 1000.
  WriteIniText(UserConfigFile(), QStringLiteral("NonResident"), QStringLiteral("NCXYSHalfTax"), QStringLiteral("1"));
  ASSERT_EQ(interest->CalcTax(QString()), 0);
  // The amounts below were stored by CalcTax, so switching the setting back first does not alter
  // them, and tests that run later find it off again.
  WriteIniText(UserConfigFile(), QStringLiteral("NonResident"), QStringLiteral("NCXYSHalfTax"), QStringLiteral("0"));
  EXPECT_EQ(interest->GetYNSSDE(), 5000);
  EXPECT_EQ(interest->GetYNSE(), 1000);

  const IntfPtr<IKel_FJM_TaxItemPMSD> auction = NewItem(QStringLiteral("PMSD")).As<IKel_FJM_TaxItemPMSD>();
  // The proof flag is not set here. The adjustment therefore lowers the rate from 20 to 3 and
  // wipes the original value of 100 and the costs of 10, which may not be claimed without proof.
  SetValues(auction.get(), QStringLiteral("SL=20;CCYZ=100;YXKCSF=10"));
  EXPECT_EQ(auction->DoAdjustData(), 0);
  EXPECT_EQ(auction->GetSL(), 3);
  EXPECT_EQ(auction->GetCCYZ(), 0);
  EXPECT_EQ(auction->GetYXKCSF(), 0);
  // With the flag set, the next adjustment raises the rate from 3 to 20. The wiped amounts would
  // have to be entered again.
  auction->SetSFTGCCYZPZ(1);
  auction->DoAdjustData();
  EXPECT_EQ(auction->GetSL(), 20);
}

TEST_F(ItemsTest, RateListsOfTheKinds) {
  const QString wageRates = QStringLiteral("3.00\r\n10.00\r\n20.00\r\n25.00\r\n30.00\r\n35.00\r\n45.00");
  // The first entry is a word in place of a number, so code that turns an entry into a rate must
  // treat it apart.
  const QString treatyRates =
      Utf8("不享受\r\n5.00\r\n6.00\r\n7.00\r\n7.50\r\n8.00\r\n10.00\r\n12.00\r\n15.00\r\n20.00");
  struct Case {
    const char* kind;
    const char* input;
    // Empty asks for the kind's ordinary rates and XDSL for the treaty rates. The cases spell it
    // in both upper and lower case, as case does not matter.
    const char* ask;
    QString list;
    int32_t index;
  };
  // A month before the rate table, 200001, gives an empty list but still success and index 0. The
  // QNJ case has that same month and yet gets the full list, because its start date 2019-03-01
  // decides. For PMSD the order matters: 3.00 comes first and is therefore the default.
  const Case cases[] = {
      {"WJRZCGZXJ", "SDXM=0102;SDYF=201903", "", wageRates, 0},
      {"WJRZCGZXJ", "SDXM=0102;SDYF=200001", "", QString(), 0},
      {"LWBC", "SDXM=0401;SDYF=201903", "", wageRates, 0},
      {"TXQSYFSD", "SDXM=0600;SDYF=201903", "", wageRates, 0},
      {"TXQSYFSD", "SDXM=0600;SDYF=201903", "xdsl", treatyRates, 0},
      {"LGH", "SDXM=0700;SDYF=201903", "XDSL", treatyRates, 0},
      {"LGH", "SDXM=0700;SDYF=201903", "", QStringLiteral("20.00"), 0},
      {"QNJ", "SDXM=0103;SDYF=200001;QSRQ=2019-03-01", "", wageRates, 0},
      {"PMSD", "SDXM=0903", "", QStringLiteral("3.00\r\n2.00\r\n20.00"), 0},
      {"QTCCZL", "SDXM=0800", "", QStringLiteral("20.00"), 0},
      {"ORSD", "SDXM=1000", "", QStringLiteral("20.00"), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.input + " " + c.ask);
    const IntfPtr<IKel_FJM_TaxItem> item = NewItem(QString::fromLatin1(c.kind));
    SetValues(item.get(), QString::fromLatin1(c.input));
    int32_t index = -1;
    EXPECT_EQ(RateList(item.get(), QString::fromLatin1(c.ask), &index), c.list);
    EXPECT_EQ(index, c.index);
  }

  const IntfPtr<IKel_FJM_TaxItemJCLDHTYCXBC> compensation =
      NewItem(QStringLiteral("JCLDHTYCXBC")).As<IKel_FJM_TaxItemJCLDHTYCXBC>();
  QString years;
  int32_t index = -1;
  // This list is parted by commas, while the other lists use line breaks, so the two cannot share
  // one splitter. It holds a prompt and 24 steps of one half, from 0.50 to 12.00.
  EXPECT_EQ(compensation->GetSJGZNXSList(years, index), 0);
  EXPECT_EQ(years, Utf8("－请选择－,0.50,1.00,1.50,2.00,2.50,3.00,3.50,4.00,4.50,5.00,5.50,6.00,6.50,7.00,7.50,8.00,"
                        "8.50,9.00,9.50,10.00,10.50,11.00,11.50,12.00"));
  const IntfPtr<IKel_FJM_TaxItemGPQQXQSR> option = NewItem(QStringLiteral("GPQQXQSR")).As<IKel_FJM_TaxItemGPQQXQSR>();
  QString months;
  EXPECT_EQ(option->GetGDYFSList(months, index), 0);
  const QStringList lines = months.split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 14);
  EXPECT_EQ(lines.first(), Utf8("－请选择－"));
  EXPECT_EQ(lines[3], Utf8("3个月"));
  EXPECT_EQ(lines.last(), Utf8("12个月以上"));
}

TEST_F(ItemsTest, TagValuesGoThroughTheParameterText) {
  const IntfPtr<IKel_FJM_TaxItem> item = NewItem(QStringLiteral("ORSD"));
  item->SetTagValue(QStringLiteral("STATE"), QStringLiteral("1"));
  // The value holds a semicolon, which also parts the entries of the tag text. It must come back
  // whole instead of being cut at SRE.
  item->SetTagValue(QStringLiteral("COL_USERCHANGE"), QStringLiteral("SRE;QT"));
  QString value;
  item->GetTagValue(QStringLiteral("COL_USERCHANGE"), value);
  EXPECT_EQ(value, QStringLiteral("SRE;QT"));
  EXPECT_TRUE(item->HasTagValue(QStringLiteral("STATE")));
  item->DeleteTagValue(QStringLiteral("STATE"));
  EXPECT_FALSE(item->HasTagValue(QStringLiteral("STATE")));
  // COL_USERCHANGE is still in the tag at this point, so the empty text shows that all entries go,
  // not just STATE.
  item->ClearVerifyInfo();
  EXPECT_EQ(item->GetTag(), QString());
}

// Items of one list write the same keys on the same text: the writes are
// remembered, so such items end with one shared text, and a write on a text
// changed in between (by hand, or a value written before) follows it.
TEST_F(ItemsTest, TagWritesOnTheSameTextShareTheirResult) {
  const IntfPtr<IKel_FJM_TaxItem> first = NewItem(QStringLiteral("ORSD"));
  const IntfPtr<IKel_FJM_TaxItem> second = NewItem(QStringLiteral("ORSD"));
  for (const IntfPtr<IKel_FJM_TaxItem>& item : {first, second}) {
    item->SetTag(QStringLiteral("STATE=1;EDITSTATE=0;"));
    item->SetTagValue(QStringLiteral("SAVETYPE"), QStringLiteral("INSERT"));
    // A known key is changed where it stands and a new one is added at the end.
    // STATE=1;EDITSTATE=0; first gains SAVETYPE=INSERT; and then has its STATE turned to 0 in
    // first place.
    item->SetTagValue(QStringLiteral("STATE"), QStringLiteral("0"));
  }
  EXPECT_EQ(first->GetTag(), QStringLiteral("STATE=0;EDITSTATE=0;SAVETYPE=INSERT;"));
  // Addresses are compared, not contents: equal texts would pass even if each item held its own
  // copy. QString shares its buffer between copies, which makes one address possible.
  EXPECT_EQ(second->GetTag().constData(), first->GetTag().constData());

  // Another value, another text; the first item's text stays as it was.
  second->SetTagValue(QStringLiteral("SAVETYPE"), QStringLiteral("UPDATE"));
  EXPECT_EQ(second->GetTag(), QStringLiteral("STATE=0;EDITSTATE=0;SAVETYPE=UPDATE;"));
  EXPECT_EQ(first->GetTag(), QStringLiteral("STATE=0;EDITSTATE=0;SAVETYPE=INSERT;"));
  QString value;
  first->GetTagValue(QStringLiteral("SAVETYPE"), value);
  EXPECT_EQ(value, QStringLiteral("INSERT"));
  second->GetTagValue(QStringLiteral("SAVETYPE"), value);
  EXPECT_EQ(value, QStringLiteral("UPDATE"));

  // A text set by hand is read and written as it stands.
  second->SetTag(QStringLiteral("SAVETYPE=DELETE;"));
  second->GetTagValue(QStringLiteral("SAVETYPE"), value);
  EXPECT_EQ(value, QStringLiteral("DELETE"));
  second->SetTagValue(QStringLiteral("STATE"), QStringLiteral("0"));
  EXPECT_EQ(second->GetTag(), QStringLiteral("SAVETYPE=DELETE;STATE=0;"));
  // Written as Note and read as NOTE: keys are matched without regard to case. The value contains
  // both characters that structure the text and still comes back unchanged.
  second->SetTagValue(QStringLiteral("Note"), QStringLiteral("a=b;c"));
  second->GetTagValue(QStringLiteral("NOTE"), value);
  EXPECT_EQ(value, QStringLiteral("a=b;c"));
}

// 13 is the ceiling and stands for anything above twelve, so 15 months reads as 13 and 40 is
// written like 13. Text without a usable number, or with a negative one, counts as 0. Blanks
// around the text and a bare number are accepted.
TEST(MonthCount, TextAndBack) {
  const std::pair<const char*, int> fromText[] = {{"12个月以上", 13}, {"15个月", 13}, {"abc", 0},
                                                  {"-3个月", 0},      {" 7个月 ", 7}, {"3", 3}};
  for (const auto& [text, months] : fromText) EXPECT_EQ(MonthCountFromText(QString::fromUtf8(text)), months) << text;
  const std::pair<int, const char*> toText[] = {{0, ""},        {-1, ""},           {1, "1个月"},
                                                {12, "12个月"}, {13, "12个月以上"}, {40, "12个月以上"}};
  for (const auto& [months, text] : toText) {
    // The old content shows that the text is emptied for 0 and -1 and not merely left alone.
    QString result = QStringLiteral("stale");
    MonthCountToText(months, result);
    EXPECT_EQ(result, QString::fromUtf8(text)) << months;
  }
}

// A raw unit is one ten-thousandth, so 5000 is one half. Raw 1 times one half is 0.5 units and
// goes to 0, while raw 3 gives 1.5 and goes to 2; negative amounts mirror this.
TEST(ExactAmount, RoundsOnceWhenStored) {
  const Currency quarter = Currency::FromRaw(2500);  // 0.25
  // 0.00005 lies halfway: to the even neighbour.
  EXPECT_EQ((TExactAmount(Currency::FromRaw(1)) * Currency::FromRaw(5000)).Stored(), Currency::FromRaw(0));
  EXPECT_EQ((TExactAmount(Currency::FromRaw(3)) * Currency::FromRaw(5000)).Stored(), Currency::FromRaw(2));
  EXPECT_EQ((TExactAmount(Currency::FromRaw(-3)) * Currency::FromRaw(5000)).Stored(), Currency::FromRaw(-2));
  // 123.4567 x 0.25 / 100 - 0.1 keeps every decimal until it is stored.
  EXPECT_EQ(((TExactAmount(Currency::FromRaw(1234567)) * quarter).Hundredth() - Currency::FromRaw(1000)).Stored(),
            Currency::FromRaw(2086));
  EXPECT_EQ(Max0(TExactAmount(Currency(-5))).Stored(), 0);
  // An amount beyond the range must raise an error and not wrap round. The whole expression is
  // under test, whether the sum or the storing notices it.
  EXPECT_THROW((TExactAmount(Currency::Max()) + Currency::FromRaw(1)).Stored(), EOverflow);
}

// SDYF is the month before KJYF, here 201903 against 201904. A new condition opens with SDYF's
// month at both ends of its range.
TEST_F(ItemsTest, NewItemsAndConditionsTakeTheCurrentMonths) {
  QString month;
  NewItemMonths().GetSDYF(month);
  EXPECT_EQ(month, QStringLiteral("201903"));
  NewItemMonths().GetKJYF(month);
  EXPECT_EQ(month, QStringLiteral("201904"));

  const IntfPtr<IKel_FJM_TaxQueryCondition> condition(new TKel_FJM_TaxQueryCondition());
  EXPECT_EQ(condition->GetSDXM(), QString());
  EXPECT_EQ(condition->GetNSRID(), QString());
  EXPECT_EQ(condition->GetSDYF_Q(), QStringLiteral("201903"));
  EXPECT_EQ(condition->GetSDYF_Z(), QStringLiteral("201903"));
  // MinDateTime and -1 are the starting values of these two fields, so a blank condition does not
  // read as zero. The dates are compared as plain numbers.
  EXPECT_EQ(static_cast<double>(condition->GetQSRQ()), static_cast<double>(MinDateTime));
  EXPECT_EQ(condition->GetSE_Z(), -1);
  condition->SetSDXM(QStringLiteral("0102"));
  condition->SetNSRID(QStringLiteral("P001"));
  condition->SetXM(QStringLiteral("John"));
  // With false the income item stays and the person's fields are emptied; Reset below drops the
  // income item too.
  condition->ResetValues(false);
  EXPECT_EQ(condition->GetSDXM(), QStringLiteral("0102"));
  EXPECT_EQ(condition->GetNSRID(), QString());
  EXPECT_EQ(condition->GetXM(), QString());
  condition->Reset();
  EXPECT_EQ(condition->GetSDXM(), QString());
}
