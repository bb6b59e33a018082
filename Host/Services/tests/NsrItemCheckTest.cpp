// The checks of a person before it is saved, the delete rule and the
// report state that a change to reported data resets.

#include "PersonStoreFixture.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/IdentityNumber.h"
#include "Common/Framework/ServiceAccessors.h"

namespace {

// Fixture whose tests start from Resident, a person without faults, and change it, so that a
// refusal can be traced to the change. Refusal asks the person alone; VerifyNsrItem asks the
// store, which also compares with the register.
class PersonChecks : public PersonStoreTest {
 protected:
  // A resident employee whose data passes every check.
  IntfPtr<INsrItem> Resident(const QString& name = QStringLiteral("张三"),
                             const QString& number = QStringLiteral("110101199003071233")) {
    // The values agree with one another. In 110101199003071233 the digits 7 to 14 give 1990-03-07,
    // the odd 17th digit gives sex 1, and the weighted sum of the first 17 digits is 174; 174 mod
    // 11 is 9, which calls for the check digit 3. A caller that passes another number has to
    // adjust sex and birth date if the person is to pass Verify.
    const IntfPtr<INsrItem> person = store->NewNsrItem();
    person->SetXM(name);
    person->SetZZLX(QStringLiteral("201"));
    person->SetZZHM(number);
    person->SetGJ(QStringLiteral("156"));
    person->SetXB(1);
    person->SetCSNY(EncodeDate(1990, 3, 7));
    person->SetRZSGCYLX(10);
    person->SetRZSGRQ(QStringLiteral("2020-01-01"));
    return person;
  }
  // After a save the item passed in carries the NSRID under which the tests find it again. A
  // failed assertion leaves only Save, not the calling test.
  void Save(INsrItem* person, const char* type = "INSERT") {
    const IntfPtr<INsrItems> list = store->NewNsrItems();
    list->Add(person);
    ASSERT_EQ(store->SaveNsrItems(list.get(), QStringLiteral("SAVETYPE=%1;").arg(QLatin1String(type)), 0, 0), 0)
        << store->GetErrorInfo()->GetText().toStdString();
  }
  // Verify returns 0 for a person who passes, and that becomes a null string here.
  QString Refusal(INsrItem& person) {
    QString message;
    return person.Verify(message, {}) == 0 ? QString() : message;
  }
};

}  // namespace

// 110101199002301236 has the right check digit (the weighted sum is 160, and 160 mod 11 is 6,
// which gives 6), so the date is what must refuse it. In 11010519491231002X the sum is 167 and the
// remainder 2, which is written as X.
TEST(ResidentIdNumber, GivesBirthAndSexOrTheReason) {
  struct TCase {
    const char* number;
    bool valid;
    int sex;
    const char* reason;
  };
  // clang-format off
  const TCase cases[] = {
      {"110101199003071233", true, 1, ""},
      {"11010519491231002X", true, 2, ""},
      {"11010519491231002x", true, 2, ""},                          // a small x is the check character too
      {"110101199003071234", false, 0, "校验位"},                    // wrong check digit
      {"11010119900307123", false, 0, "18位"},                       // too short
      {"1101011990030712A3", false, 0, "前17位"},                    // a letter inside
      {"110101199002301236", false, 0, "出生日期"},                  // 30 February
  };
  // clang-format on
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.number);
    TResidentIdNumber card;
    QString reason;
    const QString number = QString::fromLatin1(c.number);
    const bool valid = ParseResidentIdNumber(number, card, reason);
    EXPECT_EQ(valid, c.valid) << reason.toStdString();
    if (valid)
      EXPECT_EQ(card.Sex, c.sex);
    else
      EXPECT_TRUE(reason.contains(QString::fromUtf8(c.reason))) << reason.toStdString();
  }
  TResidentIdNumber card;
  QString reason;
  ASSERT_TRUE(ParseResidentIdNumber(QStringLiteral("11010519491231002X"), card, reason));
  EXPECT_EQ(static_cast<double>(card.Birth), static_cast<double>(EncodeDate(1949, 12, 31)));
}

TEST_F(PersonChecks, EachFieldIsCheckedByTheRulesOfItsDocumentType) {
  struct TCase {
    const char* rule;
    std::function<void(INsrItem&)> change;
    const char* refusal;  // a part of the message; empty when the person passes
  };
  // A row that changes the document type also replaces what would trip another rule, such as the
  // nationality, unless that is the very point of the row.
  const TCase cases[] = {
      {"a resident passes", [](INsrItem&) {}, ""},
      {"a name is needed", [](INsrItem& p) { p.SetXM(QStringLiteral("  ")); }, "姓名不能为空"},
      {"the group document type is no person's", [](INsrItem& p) { p.SetZZLX(QStringLiteral("901")); }, "不能用于"},
      {"a wrong check digit", [](INsrItem& p) { p.SetZZHM(QStringLiteral("110101199003071234")); }, "校验位"},
      {"the sex comes from the card", [](INsrItem& p) { p.SetXB(2); }, "性别与居民身份证号码不符"},
      {"the birth date comes from the card", [](INsrItem& p) { p.SetCSNY(EncodeDate(1990, 3, 8)); }, "出生日期与"},
      {"a card holder is Chinese", [](INsrItem& p) { p.SetGJ(QStringLiteral("840")); }, "应为中国"},
      {"an unknown country", [](INsrItem& p) { p.SetGJ(QStringLiteral("999")); }, "国籍（地区）[999]不正确"},
      {"an unknown employment type", [](INsrItem& p) { p.SetRZSGCYLX(55); }, "任职受雇从业类型"},
      {"an employee has a first day", [](INsrItem& p) { p.SetRZSGRQ({}); }, "雇员时"},
      {"a first day is a date", [](INsrItem& p) { p.SetRZSGRQ(QStringLiteral("2020-02-30")); }, "yyyy-mm-dd"},
      {"the last day is not before the first", [](INsrItem& p) { p.SetLZRQ(QStringLiteral("2019-12-31")); },
       "离职日期不能早于"},
      {"a telephone is digits", [](INsrItem& p) { p.SetLXDH(QStringLiteral("139 0000")); }, "联系电话"},
      {"a foreign passport holder passes",
       [](INsrItem& p) {
         // Sex and birth date stay as Resident set them; a passport number holds nothing to
         // contradict them.
         p.SetZZLX(QStringLiteral("208"));
         p.SetZZHM(QStringLiteral("X12345678"));
         p.SetGJ(QStringLiteral("840"));
       },
       ""},
      {"a foreign passport holder is not Chinese",
       [](INsrItem& p) {
         // GJ stays at Resident's 156, and that is what must be refused.
         p.SetZZLX(QStringLiteral("208"));
         p.SetZZHM(QStringLiteral("X12345678"));
       },
       "不能为中国"},
      {"a passport number is letters and digits",
       [](INsrItem& p) {
         p.SetZZLX(QStringLiteral("208"));
         p.SetZZHM(QStringLiteral("X-1234"));
         p.SetGJ(QStringLiteral("840"));
       },
       "字母和数字"},
      {"without a card the sex is chosen",
       [](INsrItem& p) {
         p.SetZZLX(QStringLiteral("208"));
         p.SetZZHM(QStringLiteral("X12345678"));
         p.SetGJ(QStringLiteral("840"));
         // -1 means no sex has been chosen, and a passport number gives none to compare with.
         p.SetXB(-1);
       },
       "请选择性别"},
      {"a Hong Kong permit",
       [](INsrItem& p) {
         p.SetZZLX(QStringLiteral("210"));
         p.SetZZHM(QStringLiteral("K1234567"));
         p.SetGJ(QStringLiteral("344"));
       },
       "H或M开头"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.rule);
    const IntfPtr<INsrItem> person = Resident();
    c.change(*person);
    const QString refusal = Refusal(*person);
    if (!*c.refusal)
      EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
    else
      EXPECT_TRUE(refusal.contains(QString::fromUtf8(c.refusal))) << refusal.toStdString();
  }
}

TEST_F(PersonChecks, OnePropertyIsCheckedAloneWhenNamed) {
  const IntfPtr<INsrItem> person = Resident();
  // Two properties are wrong, the name and the telephone; checking ZZHM alone must see neither of
  // them.
  person->SetXM({});
  person->SetLXDH(QStringLiteral("abc"));
  QString message;
  EXPECT_EQ(person->Verify(message, QStringLiteral("VERIFY_PROP=ZZHM;")), 0);
  EXPECT_EQ(person->Verify(message, QStringLiteral("VERIFY_PROP=LXDH;")), -1);
  EXPECT_TRUE(message.contains(QStringLiteral("联系电话")));
  // Without a name, all properties in dialog order: the name comes first.
  EXPECT_EQ(person->Verify(message, {}), -1);
  // An exact match: the message holds the first failure only, so the bad telephone number is not
  // mentioned.
  EXPECT_EQ(message, QStringLiteral("姓名不能为空。"));
}

TEST_F(PersonChecks, TheRegisterHoldsOnePersonPerDocument) {
  const IntfPtr<INsrItem> first = Resident();
  Save(first.get());
  QString message;
  // The stored person itself may be saved again.
  EXPECT_EQ(store->VerifyNsrItem(first.get(), message, {}), 0) << message.toStdString();
  // Same document number as the first, different name, and not saved. The message has to name the
  // stored holder.
  const IntfPtr<INsrItem> second = Resident(QStringLiteral("李四"));
  EXPECT_EQ(store->VerifyNsrItem(second.get(), message, {}), -1);
  EXPECT_TRUE(message.contains(QStringLiteral("张三"))) << message.toStdString();
  EXPECT_EQ(store->GetErrorInfo()->GetText(), message);
  // Another agent's register is another company's.
  store->Reset();
  // Persons are kept per KJYWRID. Under id 8 the number is still free, so the same person passes.
  GetCurrentKjywr()->SetKJYWRID(8);
  EXPECT_EQ(store->VerifyNsrItem(second.get(), message, {}), 0) << message.toStdString();
}

TEST_F(PersonChecks, AnEnteredEmployeeNumberBelongsToOnePersonAndAnUpdateNeedsItsPerson) {
  const IntfPtr<INsrItem> first = Resident();
  first->SetGH(QStringLiteral("001"));
  Save(first.get());
  const IntfPtr<INsrItem> second = Resident(QStringLiteral("李四"), QStringLiteral("11010519491231002X"));
  // Sex and birth date follow the new number (19491231, 17th digit 2); otherwise the person's own
  // checks would refuse it whatever its employee number.
  second->SetXB(2);
  second->SetCSNY(EncodeDate(1949, 12, 31));
  second->SetGH(QStringLiteral("001"));
  QString message;
  // Without EDITGH=1 the duplicate number 001 is let through; with it, the same person is refused
  // and the holder named.
  EXPECT_EQ(store->VerifyNsrItem(second.get(), message, QStringLiteral("SAVETYPE=INSERT;")), 0)
      << "the number was not entered";
  EXPECT_EQ(store->VerifyNsrItem(second.get(), message, QStringLiteral("SAVETYPE=INSERT;EDITGH=1;")), -1);
  EXPECT_EQ(message, QStringLiteral("工号[001]已被[张三]使用。"));
  EXPECT_EQ(store->VerifyNsrItem(first.get(), message, QStringLiteral("EDITGH=1;")), 0) << "its own number";
  // EDITSTATE=3 is treated as an update. The second person was not saved, so there is no one to
  // update, while the first passes below.
  EXPECT_EQ(store->VerifyNsrItem(second.get(), message, QStringLiteral("EDITSTATE=3;")), -1);
  EXPECT_EQ(message, QStringLiteral("人员[李四]不在人员信息中，无法修改。"));
  EXPECT_EQ(store->VerifyNsrItem(first.get(), message, QStringLiteral("EDITSTATE=3;")), 0) << message.toStdString();
}

TEST_F(PersonChecks, OnlyUnreportedPersonsWithoutTaxItemsMayBeDeleted) {
  const IntfPtr<INsrItem> free = Resident();
  const IntfPtr<INsrItem> reported = Resident(QStringLiteral("王五"), QStringLiteral("11010519491231002X"));
  reported->SetXB(2);
  reported->SetCSNY(EncodeDate(1949, 12, 31));
  reported->SetSBZT(QStringLiteral("1"));
  reported->SetZZRDJXH(QStringLiteral("30000000000000000001"));
  const IntfPtr<INsrItem> withItems = Resident(QStringLiteral("赵六"), QStringLiteral("310115198506152415"));
  Save(free.get());
  Save(reported.get());
  Save(withItems.get());
  const IntfPtr<IDBCommand> command = GetDBMechanism()->NewCommand();
  // Goes straight into the table, past the store, so the delete check has to look in the database.
  // KJYWRID 7 must be the current company's id, and the person is saved first so that its NSRID
  // can be used here.
  command->SetSQL(
      QStringLiteral("INSERT INTO Kel_YKYJ_GZXJB (KJYWRID, NSRID, SDYF, SDXM) VALUES (7, :N, '202401', '0101')"));
  command->GetParams()->SetParam(QStringLiteral("N"), withItems->GetNSRID());
  ASSERT_TRUE(command->Execute()) << command->GetLastError().toStdString();

  QString reason;
  EXPECT_TRUE(store->CanDeleteNsrItem(free.get(), reason)) << reason.toStdString();
  EXPECT_FALSE(store->CanDeleteNsrItem(reported.get(), reason));
  EXPECT_EQ(reason, QStringLiteral("人员[王五]已报送税务机关，不能删除。"));
  EXPECT_FALSE(store->CanDeleteNsrItem(withItems.get(), reason));
  EXPECT_EQ(reason, QStringLiteral("人员[赵六]已有综合所得的填报数据，不能删除。"));
}

TEST_F(PersonChecks, AChangeToReportedDataMakesThePersonUnreported) {
  const IntfPtr<INsrItem> person = Resident();
  person->SetSBZT(QStringLiteral("1"));
  person->SetZZRDJXH(QStringLiteral("30000000000000000001"));
  Save(person.get());
  // Resets the store before each read, so the test compares with what was saved and not with the
  // objects it changed itself. The index goes straight into GetNsrItem, so the person must be in
  // the register.
  const auto stored = [&] {
    store->Reset();
    const IntfPtr<INsrItems> persons = store->GetNsrItems();
    return persons->GetNsrItem(persons->IndexOfNSRID(person->GetNSRID()));
  };
  // A copy changed in what the office does not keep stays reported.
  IntfPtr<INsrItem> copy = store->NewNsrItem();
  // AssignFrom has to take over the NSRID too, which ties the update to the stored person.
  copy->AssignFrom(stored().get());
  copy->SetGH(QStringLiteral("E7"));
  Save(copy.get(), "UPDATE");
  EXPECT_EQ(stored()->GetSBZT(), QStringLiteral("1"));
  // A new telephone number is to be reported again; the registration number stays.
  copy = store->NewNsrItem();
  // Starts again from the stored person, so that the telephone number is the only difference.
  copy->AssignFrom(stored().get());
  copy->SetLXDH(QStringLiteral("13900000000"));
  Save(copy.get(), "UPDATE");
  EXPECT_EQ(stored()->GetSBZT(), QStringLiteral("0"));
  EXPECT_EQ(stored()->GetZZRDJXH(), QStringLiteral("30000000000000000001"));
}
