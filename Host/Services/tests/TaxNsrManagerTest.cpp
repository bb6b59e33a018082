/*
 * Exercises the person register against the host's database, with agent 7 current. A typical test
 * builds persons in memory, saves them through the store, drops the store's list with Reset or
 * Reload, and checks what the next GetNsrItems reads back. Between those steps the list is shared:
 * items taken from it are the store's own objects, so changing them changes what the store sees.
 * Some tests write to the table by SQL instead, to produce values or timings the store itself
 * would not.
 */
#include "PersonStoreFixture.h"

#include "Common/Framework/DateParsing.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"

#include <QFile>

#include <chrono>

namespace {

class TaxNsrStore : public PersonStoreTest {
 protected:
  // Builds a person in memory only; the register knows nothing of it until Save. The document type
  // is fixed to "A", which the look-ups by type and number below rely on. An empty nsrid is
  // allowed, and saving then assigns one.
  IntfPtr<INsrItem> Person(const QString& nsrid, const QString& name, const QString& zzhm) {
    const IntfPtr<INsrItem> person = store->NewNsrItem();
    person->SetNSRID(nsrid);
    person->SetXM(name);
    person->SetZZLX(QStringLiteral("A"));
    person->SetZZHM(zzhm);
    return person;
  }
  // Passes all persons in a single SaveNsrItems call, which succeeds or fails as a whole. The type
  // becomes an option text such as "SAVETYPE=UPDATE;", and 0 means success. A failed assertion
  // here leaves only this helper: the calling test is marked as failed but runs on.
  void Save(std::initializer_list<IntfPtr<INsrItem>> persons, const char* type = "INSERT") {
    const IntfPtr<INsrItems> list = store->NewNsrItems();
    for (const IntfPtr<INsrItem>& p : persons) list->Add(p.get());
    ASSERT_EQ(store->SaveNsrItems(list.get(), QStringLiteral("SAVETYPE=%1;").arg(QLatin1String(type)), 0, 0), 0)
        << store->GetErrorInfo()->GetText().toStdString();
  }
  // Keeps the list's order, so comparing the result checks the sorting as well as the content.
  QStringList Names(INsrItems& list) {
    QStringList names;
    for (int i = 0; i < list.GetCount(); ++i) names << list.GetNsrItem(i)->GetXM();
    return names;
  }
};

}  // namespace

TEST_F(TaxNsrStore, PersonsMakeTheRoundTripThroughTheRegister) {
  // The apostrophe checks that a name reaches the database intact and does not end the SQL text
  // early.
  const IntfPtr<INsrItem> person = Person(QStringLiteral("N1"), QStringLiteral("O'Neil"), QStringLiteral("P100"));
  // The leading zeros must survive, so the employee number has to be kept as text.
  person->SetGH(QStringLiteral("002"));
  person->SetSFWJR(true);
  person->SetCSNY(EncodeDate(1980, 6, 1));
  person->SetRZSGCYLX(3);
  person->SetRZSGRQ(QStringLiteral("2019-02-10"));
  Save({person, Person({}, QStringLiteral("First"), QStringLiteral("P200"))});

  QString message;
  ASSERT_EQ(store->Reload(message, nullptr), 0) << message.toStdString();
  const IntfPtr<INsrItems> persons = store->GetNsrItems();
  ASSERT_EQ(persons->GetCount(), 2);
  // Display order: employee number first.
  EXPECT_EQ(Names(*persons), (QStringList{QStringLiteral("First"), QStringLiteral("O'Neil")}));
  // Saved first but listed second: the other person has no employee number, and the empty one
  // sorts before "002".
  const IntfPtr<INsrItem> read = persons->GetNsrItem(1);
  // The test never set this; saving filled in the current agent.
  EXPECT_EQ(read->GetKJYWRID(), 7);
  EXPECT_EQ(read->GetGH(), QStringLiteral("002"));
  EXPECT_TRUE(read->GetSFWJR());
  EXPECT_FALSE(read->GetSFGDTZZ());
  EXPECT_EQ(static_cast<double>(read->GetCSNY()), static_cast<double>(EncodeDate(1980, 6, 1)));
  EXPECT_EQ(read->GetRZSGCYLX(), 3);
  // A value that was never set reads as -1, which keeps it apart from a real 0.
  EXPECT_EQ(read->GetXB(), -1);
  // A person saved without an identifier got one.
  EXPECT_FALSE(persons->GetNsrItem(0)->GetNSRID().isEmpty());
  // The property name is given in lower case on purpose: the look-up by name ignores case.
  EXPECT_EQ(store->GetNsrValue(read.get(), QStringLiteral("zzhm")), QStringLiteral("P100"));

  // The same list until the store is reset; an update keeps the person's place.
  EXPECT_EQ(store->GetNsrItems().get(), persons.get());
  read->SetXM(QStringLiteral("Renamed"));
  Save({read}, "UPDATE");
  // Saving drops the store's list, so the next call builds a new one. The old list is still held
  // by persons, so its address cannot be reused and the comparison is sound.
  EXPECT_NE(store->GetNsrItems().get(), persons.get());
  EXPECT_EQ(Names(*store->GetNsrItems()), (QStringList{QStringLiteral("First"), QStringLiteral("Renamed")}));

  Save({read}, "DELETE");
  EXPECT_EQ(Names(*store->GetNsrItems()), QStringList{QStringLiteral("First")});
  // Another agent sees none of them.
  GetCurrentKjywr()->SetKJYWRID(8);
  // The list at hand was read for agent 7; without the reset the store could answer from it
  // instead of reading for agent 8.
  store->Reset();
  EXPECT_EQ(store->GetNsrItems()->GetCount(), 0);
}

TEST_F(TaxNsrStore, StoredValuesOfAnotherFormLoadAsTheirTextReads) {
  Save({Person(QStringLiteral("N1"), QStringLiteral("Stored"), QStringLiteral("P100"))});
  // Writes to the table directly, past the store and its conversions. There is no WHERE clause, so
  // every row is changed; this test keeps just one person.
  const auto change = [&](const char* assignments) {
    const IntfPtr<IDBCommand> command = GetDBMechanism()->NewCommand();
    ASSERT_TRUE(command->ExecuteSQL(QStringLiteral("UPDATE NSRJCXXZB SET %1").arg(QLatin1String(assignments))))
        << command->GetLastError().toStdString();
  };
  // Amounts with more than four decimals are rounded as their text is; a
  // whole number in an amount column and a text in an integer column read alike.
  change("GRGBZE = 12.34567, GRTZBL = 2, RZSGCYLX = ' 3', XB = 1");
  QString message;
  ASSERT_EQ(store->Reload(message, nullptr), 0) << message.toStdString();
  const IntfPtr<INsrItem> read = store->GetNsrItems()->GetNsrItem(0);
  // 12.34567 has five decimals; the fifth, a 7, rounds the fourth up from 6 to 7, giving 12.3457.
  EXPECT_EQ(read->GetGRGBZE(), Currency::Parse(u"12.3457"));
  EXPECT_EQ(read->GetGRTZBL(), Currency(2));
  // Stored as the text ' 3' with a leading space, which the conversion has to skip.
  EXPECT_EQ(read->GetRZSGCYLX(), 3);
  EXPECT_EQ(read->GetXB(), 1);
  // Dates in the register's own forms read as the general rules read them.
  for (const char* date : {"2019-05-01 12:34:56", "0100-01-01 00:00:00", "2019-05-01", "2019/05/01"}) {
    SCOPED_TRACE(date);
    // The temporary byte array lives until the end of this statement, so the pointer stays valid
    // for the whole call.
    change(QStringLiteral("ZTBGRQ = '%1'").arg(QLatin1String(date)).toLatin1().constData());
    ASSERT_EQ(store->Reload(message, nullptr), 0) << message.toStdString();
    // StrToDateTimeEx supplies the expected value, so any shortcut the loader takes for these
    // forms must agree with the general parser.
    EXPECT_EQ(static_cast<double>(store->GetNsrItems()->GetNsrItem(0)->GetZTBGRQ()),
              static_cast<double>(StrToDateTimeEx(QLatin1String(date))));
  }
  // A flag outside its range fails the load with the property named.
  change("SFWJR = 2");
  // Kept as the last step, since the bad flag stays in the row and would fail every later load
  // too.
  EXPECT_NE(store->Reload(message, nullptr), 0);
  EXPECT_TRUE(message.contains(QStringLiteral("SFWJR")) && message.contains(QStringLiteral("数据过大或者过小")))
      << message.toStdString();
}

TEST_F(TaxNsrStore, SavingRefusesWhatItCannotDoAndWritesNothing) {
  const IntfPtr<INsrItems> list = store->NewNsrItems();
  list->Add(Person(QStringLiteral("N1"), QStringLiteral("A"), QStringLiteral("1")).get());
  // A save type the store does not know is refused with -1.
  EXPECT_EQ(store->SaveNsrItems(list.get(), QStringLiteral("SAVETYPE=MERGE;"), 0, 0), -1);
  // The register is still empty, so there is no row for N1 to update; the store reports that as an
  // error instead of inserting the person.
  EXPECT_EQ(store->SaveNsrItems(list.get(), QStringLiteral("SAVETYPE=UPDATE;"), 0, 0), -1);
  EXPECT_TRUE(store->GetErrorInfo()->GetText().contains(QStringLiteral("无法修改")));
  // The second person's update fails: the first one's is undone with it.
  Save({Person(QStringLiteral("N1"), QStringLiteral("A"), QStringLiteral("1"))});
  list->Clear();
  // N1 exists and could be updated on its own, while N9 does not exist. Placing the good person
  // first means its update has already run when the second one fails.
  list->Add(Person(QStringLiteral("N1"), QStringLiteral("Changed"), QStringLiteral("1")).get());
  list->Add(Person(QStringLiteral("N9"), QStringLiteral("Missing"), QStringLiteral("9")).get());
  EXPECT_EQ(store->SaveNsrItems(list.get(), QStringLiteral("SAVETYPE=UPDATE;"), 0, 0), -1);
  // Forces a read from the table, so the name below shows what was really stored and not a list
  // kept from before.
  store->Reset();
  EXPECT_EQ(Names(*store->GetNsrItems()), QStringList{QStringLiteral("A")});
}

TEST_F(TaxNsrStore, LookUpsByIdentifierAndByDocument) {
  Save({Person(QStringLiteral("N1"), QStringLiteral("A"), QStringLiteral("100")),
        Person(QStringLiteral("N2"), QStringLiteral("B"), QStringLiteral("200"))});
  const IntfPtr<INsrItems> persons = store->GetKeyedNsrItems();
  // Both look-ups must lead to the same place. Two misses would also be equal at -1, so the next
  // check fetches the person through the index.
  EXPECT_EQ(persons->IndexOfNSRID(QStringLiteral("N2")),
            persons->IndexOfZZHM(QStringLiteral("A"), QStringLiteral("200")));
  EXPECT_EQ(persons->GetNsrItem(persons->IndexOfNSRID(QStringLiteral("N2")))->GetXM(), QStringLiteral("B"));
  // Identifiers are matched with case, unlike the names in a query condition.
  EXPECT_EQ(persons->IndexOfNSRID(QStringLiteral("n2")), -1);
  // Number 200 exists, but under type "A": type and number form the key together.
  EXPECT_EQ(persons->IndexOfZZHM(QStringLiteral("B"), QStringLiteral("200")), -1);
  IntfPtr<INsrItem> found;
  store->FindNsrItem(QStringLiteral("N1"), found);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->GetXM(), QStringLiteral("A"));
  // found still holds the person from the look-up before, so this also checks that a miss clears
  // the out parameter.
  store->FindNsrItem(QStringLiteral("none"), found);
  EXPECT_FALSE(found);

  // A list of the caller's follows its changes.
  const IntfPtr<INsrItems> own = store->NewNsrItems();
  own->Add(Person(QStringLiteral("X"), QStringLiteral("X"), QStringLiteral("1")).get());
  // Looking up before the further changes matters: an index built now has to follow every change
  // made below.
  EXPECT_EQ(own->IndexOfNSRID(QStringLiteral("X")), 0);
  own->Add(Person(QStringLiteral("Y"), QStringLiteral("Y"), QStringLiteral("2")).get());
  // The list goes from X, Y to Y, X, so X moves from 0 to 1.
  own->Exchange(0, 1);
  EXPECT_EQ(own->IndexOfNSRID(QStringLiteral("X")), 1);
  // Removes Y, and X moves back from 1 to 0; an index that only dropped the deleted key would
  // still say 1.
  own->Delete(0);
  EXPECT_EQ(own->IndexOfNSRID(QStringLiteral("X")), 0);
  EXPECT_EQ(own->IndexOfNSRID(QStringLiteral("Y")), -1);
  // The identifier changes on the item, not through the list, and the old key must still stop
  // matching.
  own->GetNsrItem(0)->SetNSRID(QStringLiteral("Z"));
  EXPECT_EQ(own->IndexOfNSRID(QStringLiteral("X")), -1);
}

TEST_F(TaxNsrStore, ARegisterReadAheadIsTakenOnlyWhileItIsWhatAReadNowGives) {
  Save({Person(QStringLiteral("N1"), QStringLiteral("A"), QStringLiteral("100")),
        Person(QStringLiteral("N2"), QStringLiteral("B"), QStringLiteral("200"))});
  // Runs a statement on the client's own connection without telling the store, so the store has to
  // notice such a write by itself.
  const auto sql = [](const QString& statement) {
    const IntfPtr<IDBCommand> command = GetDBMechanism()->NewCommand();
    ASSERT_TRUE(command->ExecuteSQL(statement)) << command->GetLastError().toStdString();
  };

  // Read ahead, the register is as read at its use, its look-ups included.
  store->PrefetchNsrItems();
  // The store takes over the list read ahead here, provided nothing has made it outdated since the
  // read began.
  IntfPtr<INsrItems> persons = store->GetNsrItems();
  EXPECT_EQ(Names(*persons), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
  EXPECT_EQ(persons->IndexOfZZHM(QStringLiteral("A"), QStringLiteral("200")), 1);
  EXPECT_EQ(persons->IndexOfNSRID(QStringLiteral("N1")), 0);
  store->PrefetchNsrItems();  // read already: nothing to do
  // A prefetch while a list is already held must not replace it, as callers may be keeping its
  // items.
  EXPECT_EQ(store->GetNsrItems().get(), persons.get());

  // What the client writes after the read began is not missed: through the
  // store, by a statement of its own, or as another agent becomes current.
  store->Reset();
  store->PrefetchNsrItems();
  // The read ahead may have run before this insert and then lacks C; using it would lose the new
  // person.
  Save({Person(QStringLiteral("N3"), QStringLiteral("C"), QStringLiteral("300"))});
  EXPECT_EQ(Names(*store->GetNsrItems()), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
  store->Reset();
  store->PrefetchNsrItems();
  sql(QStringLiteral("UPDATE NSRJCXXZB SET XM = 'Renamed' WHERE NSRID = 'N1'"));
  EXPECT_EQ(Names(*store->GetNsrItems()),
            (QStringList{QStringLiteral("Renamed"), QStringLiteral("B"), QStringLiteral("C")}));
  store->Reset();
  store->PrefetchNsrItems();
  // No Reset follows, on purpose: the rows read ahead belong to agent 7 and must be turned down
  // because of the agent alone.
  GetCurrentKjywr()->SetKJYWRID(8);
  EXPECT_EQ(store->GetNsrItems()->GetCount(), 0);
  GetCurrentKjywr()->SetKJYWRID(7);
  // The store now holds the empty list of agent 8, which has to go before agent 7's persons can be
  // read again.
  store->Reset();

  // Inside a transaction nothing is read ahead: another connection would not
  // see what it wrote.
  ASSERT_TRUE(GetDBMechanism()->BeginTransaction());
  sql(QStringLiteral("UPDATE NSRJCXXZB SET XM = 'Uncommitted' WHERE NSRID = 'N2'"));
  store->PrefetchNsrItems();
  // The uncommitted name shows up because this read uses the connection that wrote it.
  EXPECT_EQ(Names(*store->GetNsrItems()),
            (QStringList{QStringLiteral("Renamed"), QStringLiteral("Uncommitted"), QStringLiteral("C")}));
  ASSERT_TRUE(GetDBMechanism()->Rollback());
  // The rollback restores the row but not the list read during the transaction, which still
  // carries the uncommitted name.
  store->Reset();
  EXPECT_EQ(Names(*store->GetNsrItems()),
            (QStringList{QStringLiteral("Renamed"), QStringLiteral("B"), QStringLiteral("C")}));
}

TEST_F(TaxNsrStore, FillByCondition) {
  // The three persons are made to differ in what the conditions filter on: only the first has
  // SFWJR set, only the second has state 1, and only the third has document type "B" and a birth
  // date. Employee numbers 1 to 3 fix the order of the expected names.
  const IntfPtr<INsrItem> quoted = Person(QStringLiteral("N1"), QStringLiteral("D'Arcy"), QStringLiteral("100"));
  quoted->SetSFWJR(true);
  quoted->SetGH(QStringLiteral("1"));
  const IntfPtr<INsrItem> abnormal = Person(QStringLiteral("N2"), QStringLiteral("Darcy"), QStringLiteral("200"));
  abnormal->SetNSRZT(1);
  abnormal->SetGH(QStringLiteral("2"));
  const IntfPtr<INsrItem> other = Person(QStringLiteral("N3"), QStringLiteral("Li"), QStringLiteral("300"));
  other->SetZZLX(QStringLiteral("B"));
  other->SetGH(QStringLiteral("3"));
  other->SetCSNY(EncodeDate(2000, 1, 1));
  Save({quoted, abnormal, other});

  struct Case {
    const char* name;
    void (*set)(INsrQueryCondition&);
    QStringList expected;
  };
  // Partial and exact name matches both ignore case: "'ar" is found in D'Arcy but not in Darcy,
  // which has no quote. For the state and for ByteFilter4, 0 is a real filter value; the first
  // case shows that leaving them unset filters nothing.
  const Case cases[] = {
      {"no filter", [](INsrQueryCondition&) {}, {"D'Arcy", "Darcy", "Li"}},
      {"name with a quote, partly", [](INsrQueryCondition& c) { c.SetXM(QStringLiteral("'ar")); }, {"D'Arcy"}},
      {"name, exactly and ignoring case",
       [](INsrQueryCondition& c) {
         c.SetXM(QStringLiteral("d'arcy"));
         c.SetPreciseQuery(true);
       },
       {"D'Arcy"}},
      {"name partly", [](INsrQueryCondition& c) { c.SetXM(QStringLiteral("arcy")); }, {"D'Arcy", "Darcy"}},
      {"document type", [](INsrQueryCondition& c) { c.SetZZLX(QStringLiteral("B")); }, {"Li"}},
      {"normal state", [](INsrQueryCondition& c) { c.SetNSRZT(0); }, {"D'Arcy", "Li"}},
      {"from abroad", [](INsrQueryCondition& c) { c.SetByteFilter4(1); }, {"D'Arcy"}},
      {"not from abroad", [](INsrQueryCondition& c) { c.SetByteFilter4(0); }, {"Darcy", "Li"}},
      {"employee numbers 2 to 3",
       [](INsrQueryCondition& c) {
         // Both ends belong to the range, so the persons numbered 2 and 3 are both found.
         c.SetGH_Q(QStringLiteral("2"));
         c.SetGH_Z(QStringLiteral("3"));
       },
       {"Darcy", "Li"}},
      {"ages 18 to 60 (only who has a birth date)",
       [](INsrQueryCondition& c) {
         c.SetAGE_Q(18);
         c.SetAGE_Z(60);
       },
       {"Li"}},
  };
  const IntfPtr<INsrItems> result = store->NewNsrItems();
  for (const Case& c : cases) {
    // A new condition for each case, so that no filter is carried over from the one before.
    const IntfPtr<INsrQueryCondition> condition = store->NewQueryCondition();
    c.set(*condition);
    // The 1 clears the list before filling it, which lets one result list serve every case.
    ASSERT_EQ(store->QueryNsrItems(result.get(), 1, 0, condition.get()), 0) << c.name;
    EXPECT_EQ(Names(*result), c.expected) << c.name;
  }
  // Without clearing the results add up; the persons are the register's own.
  ASSERT_EQ(store->QueryNsrItems(result.get(), 0, 0, nullptr), 0);
  // The last case left one person, Li, and the call without a condition adds all three of the
  // register: 1 + 3 = 4.
  EXPECT_EQ(result->GetCount(), 4);
  // One older entry comes first, so index 3 here is index 2 in the register, and it is the same
  // object, not a copy.
  EXPECT_EQ(result->GetNsrItem(3).get(), store->GetNsrItems()->GetNsrItem(2).get());
  // Without a list to fill, the query reports an error.
  EXPECT_EQ(store->QueryNsrItems(nullptr, 1, 0, nullptr), -1);
}

TEST_F(TaxNsrStore, MonthRecordsFollowTheDaysOfEmployment) {
  const IntfPtr<INsrItem> person = store->NewNsrItem();
  // Employment covers one day of February, the whole of March and one day of April. A single day
  // is enough for a record, so 201902 and 201904 have one while 201901 and 201905 do not.
  person->SetRZSGRQ(QStringLiteral("2019-02-28"));
  person->SetLZRQ(QStringLiteral("2019-04-01"));
  person->SetRZSGCYLX(2);
  person->SetNSRZT(1);
  struct Case {
    const char* month;
    bool exists;
  };
  // The month may be written with or without a hyphen. A year alone or an empty text names no
  // month and gives no record, even though 2019 overlaps the employment.
  for (const Case& c : {Case{"201901", false}, Case{"201902", true}, Case{"2019-03", true}, Case{"201904", true},
                        Case{"201905", false}, Case{"2019", false}, Case{"", false}}) {
    const IntfPtr<INsrMonthInfo> record = person->GetMonthInfo(QString::fromLatin1(c.month));
    EXPECT_EQ(record != nullptr, c.exists) << c.month;
    if (record) {
      EXPECT_EQ(record->GetRZSGCYLX(), 2);
      EXPECT_TRUE(record->IsAbnormal());
      // Six characters for every accepted form: "2019-03" is brought to the form without the
      // hyphen.
      EXPECT_EQ(record->GetSDYF().size(), 6);
    }
  }
  // Without dates of employment every month has a record.
  EXPECT_TRUE(store->NewNsrItem()->GetMonthInfo(QStringLiteral("199912")));
}

TEST_F(TaxNsrStore, AHundredThousandPersonsAreSavedLoadedAndIndexedQuickly) {
  constexpr int kCount = 100000;
  const IntfPtr<INsrItems> list = store->NewNsrItems();
  for (int i = 0; i < kCount; ++i)
    list->Add(Person(QStringLiteral("N%1").arg(i), QStringLiteral("P%1").arg(i), QString::number(i)).get());
  // The clock starts after the list is built, so the limit covers saving, loading, indexing and
  // looking up.
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(store->SaveNsrItems(list.get(), QStringLiteral("SAVETYPE=INSERT;"), 0, 0), 0)
      << store->GetErrorInfo()->GetText().toStdString();
  const IntfPtr<INsrItems> persons = store->GetNsrItems();
  ASSERT_EQ(persons->GetCount(), kCount);
  // Every seventh person is enough: about 14,286 look-ups by each key, which linear searches
  // through 100,000 persons would make plainly slow.
  for (int i = 0; i < kCount; i += 7) {
    ASSERT_EQ(persons->GetNsrItem(persons->IndexOfNSRID(QStringLiteral("N%1").arg(i)))->GetXM(),
              QStringLiteral("P%1").arg(i));
    ASSERT_GE(persons->IndexOfZZHM(QStringLiteral("A"), QString::number(i)), 0);
  }
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Generous for the sanitizer build on a busy machine (40 s there with the
  // register's columns); a per-row transaction or a linear look-up takes many minutes.
  EXPECT_LT(seconds, 120.0);
}

// The texts of a person read from an import file stay with the item and never reach the register.
TEST_F(TaxNsrStore, ImportTextsStayWithThePerson) {
  const IntfPtr<INsrItem> person = Person(QStringLiteral("N9"), QStringLiteral("Imported"), QStringLiteral("P900"));
  const QString errors = QStringLiteral(R"([{"propName":"ZZHM","rowId":"7","errorMsg":"证照号码不能为空"}])");
  const QString cells = QStringLiteral(R"([{"colId":"0","value":"Imported"}])");
  person->SetErrorMsg(errors);
  person->SetExcelContent(cells);
  EXPECT_EQ(person->GetErrorMsg(), errors);
  EXPECT_EQ(person->GetExcelContent(), cells);
  // The text has its own getter but is not reachable as a property by name.
  EXPECT_TRUE(person->GetValue(QStringLiteral("ErrorMsg")).isEmpty());
  Save({person});
  QString message;
  ASSERT_EQ(store->Reload(message, nullptr), 0) << message.toStdString();
  const IntfPtr<INsrItems> persons = store->GetNsrItems();
  ASSERT_EQ(persons->GetCount(), 1);
  // The reloaded person is a new item built from the table; the one saved above still has its
  // texts.
  EXPECT_TRUE(persons->GetNsrItem(0)->GetErrorMsg().isEmpty());
  EXPECT_TRUE(persons->GetNsrItem(0)->GetExcelContent().isEmpty());
}

// Persons never sent (report state empty or "0") are listed in a result
// file in the host's temporary folder; once all are sent there is none.
TEST_F(TaxNsrStore, UnsentPersonsAreListedInAResultFile) {
  // The name itself means "already reported", so its absence from the file can be checked by a
  // text that occurs nowhere else in it.
  const IntfPtr<INsrItem> sent = Person(QStringLiteral("N1"), QStringLiteral("已报送"), QStringLiteral("P1"));
  sent->SetSBZT(QStringLiteral("1"));
  const IntfPtr<INsrItem> unsent = Person(QStringLiteral("N2"), QStringLiteral("张三"), QStringLiteral("P2"));
  unsent->SetSBZT(QStringLiteral("0"));
  // The third person has no report state at all, which covers the empty case next to the "0" of
  // the second.
  Save({sent, unsent, Person(QStringLiteral("N3"), QStringLiteral("李四"), QStringLiteral("P3"))});
  store->Reset();

  ASSERT_TRUE(store->HasUnsentPersons());
  const IntfPtr<IErrorInfo> errors = store->GetErrorInfo();
  EXPECT_EQ(errors->GetCode(), 2);
  // On success the error info carries the path of the result file as its text, not a message.
  const QString file = errors->GetText();
  EXPECT_TRUE(file.startsWith(GetSubAppInfo()->GetTempPath())) << file.toStdString();
  const QString text = QString::fromUtf8(ReadFile(file));
  // The expected text stops at the opening bracket, which leaves the wording of the document type
  // open; the number after it is checked separately.
  EXPECT_TRUE(text.contains(QStringLiteral("姓名【张三】证照类型【"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("】证照号码【P2】。")));
  EXPECT_TRUE(text.contains(QStringLiteral("姓名【李四】")));
  EXPECT_FALSE(text.contains(QStringLiteral("已报送")));
  QFile::remove(file);

  unsent->SetSBZT(QStringLiteral("1"));
  const IntfPtr<INsrItems> rest = store->GetNsrItems();
  // Changes the store's own items without saving them. That is enough, because the next check
  // looks at the list the store holds and does not read the table again.
  for (int i = 0; i < rest->GetCount(); ++i) rest->GetNsrItem(i)->SetSBZT(QStringLiteral("1"));
  EXPECT_FALSE(store->HasUnsentPersons());
  // The entry with the file path from the first check must be gone, or a caller would take it for
  // a new result.
  EXPECT_EQ(store->GetErrorInfo()->GetCount(), 0);
}

TEST_F(TaxNsrStore, ContactAddressAndDeductionDataMakeTheRoundTrip) {
  const IntfPtr<INsrItem> person = Person(QStringLiteral("N1"), QStringLiteral("张三"), QStringLiteral("P100"));
  person->SetLXDZ(QStringLiteral("朝阳路1号"));
  person->SetDZYX(QStringLiteral("a@b.cn"));
  person->SetYHZH(QStringLiteral("6222000000000001"));
  person->SetKHYH(QStringLiteral("工商银行"));
  person->SetNSRBZ(QStringLiteral("备注"));
  // Uses all four decimals a Currency holds, so a loss anywhere on the way to the table and back
  // would show.
  person->SetGRGBZE(Currency::Parse(u"12345.6789"));
  person->SetGRTZBL(Currency::Parse(u"0.25"));
  person->SetAddressCode(naResidence, 2, QStringLiteral("110105"));
  person->SetAddressCode(naHousehold, 0, QStringLiteral("310000"));
  // The second argument is the level of the address, counted from 0, so 3 is the fourth and last
  // one.
  person->SetAddressCode(naContact, 3, QStringLiteral("110105001001"));
  // A level past the last is dropped without an error and must not overwrite level 3.
  person->SetAddressCode(naContact, 4, QStringLiteral("ignored"));
  person->SetHJSZD_XXDZ(QStringLiteral("户籍地址"));
  person->SetNEWLXDZ_XXDZ(QStringLiteral("联系地址"));
  person->SetXLDM(QStringLiteral("20"));
  person->SetZYDM(QStringLiteral("X"));
  person->SetCJZH(QStringLiteral("C1"));
  person->SetLSZH(QStringLiteral("L1"));
  person->SetKCYWRDJXH(QStringLiteral("10111010800000002"));
  person->SetKCBAH(QStringLiteral("B1"));
  person->SetReportState(1);
  person->SetZTBGRQ(EncodeDate(2024, 3, 1));
  person->SetJYBZ(5);
  person->SetSFGL(true);
  Save({person});

  // Without the reset, the checks below might see values that never went through the table.
  store->Reset();
  const IntfPtr<INsrItems> persons = store->GetNsrItems();
  ASSERT_EQ(persons->GetCount(), 1);
  const IntfPtr<INsrItem> read = persons->GetNsrItem(0);
  EXPECT_EQ(read->GetLXDZ(), QStringLiteral("朝阳路1号"));
  EXPECT_EQ(read->GetDZYX(), QStringLiteral("a@b.cn"));
  EXPECT_EQ(read->GetYHZH(), QStringLiteral("6222000000000001"));
  EXPECT_EQ(read->GetKHYH(), QStringLiteral("工商银行"));
  EXPECT_EQ(read->GetNSRBZ(), QStringLiteral("备注"));
  EXPECT_EQ(read->GetGRGBZE(), Currency::Parse(u"12345.6789"));
  EXPECT_EQ(read->GetGRTZBL(), Currency::Parse(u"0.25"));
  EXPECT_EQ(read->GetAddressCode(naResidence, 2), QStringLiteral("110105"));
  EXPECT_EQ(read->GetAddressCode(naHousehold, 0), QStringLiteral("310000"));
  EXPECT_EQ(read->GetAddressCode(naContact, 3), QStringLiteral("110105001001"));
  EXPECT_EQ(read->GetAddressCode(naContact, 4), QString()) << "no fifth level";
  EXPECT_EQ(read->GetHJSZD_XXDZ(), QStringLiteral("户籍地址"));
  EXPECT_EQ(read->GetNEWLXDZ_XXDZ(), QStringLiteral("联系地址"));
  EXPECT_EQ(read->GetXLDM(), QStringLiteral("20"));
  EXPECT_EQ(read->GetZYDM(), QStringLiteral("X"));
  EXPECT_EQ(read->GetCJZH(), QStringLiteral("C1"));
  EXPECT_EQ(read->GetLSZH(), QStringLiteral("L1"));
  EXPECT_EQ(read->GetKCYWRDJXH(), QStringLiteral("10111010800000002"));
  EXPECT_EQ(read->GetKCBAH(), QStringLiteral("B1"));
  EXPECT_EQ(read->GetReportState(), 1);
  EXPECT_EQ(read->GetSBZT(), QStringLiteral("1")) << "stored as text";
  EXPECT_EQ(static_cast<double>(read->GetZTBGRQ()), static_cast<double>(EncodeDate(2024, 3, 1)));
  EXPECT_EQ(read->GetJYBZ(), 5);
  // Only SetSFGL was given a flag above; a single one of the kinds is enough.
  EXPECT_TRUE(read->GetSFCJLSGL()) << "any of the three kinds";
  // The number is derived from the text, so changing the text changes what GetReportState gives;
  // text that cannot be converted counts as 0.
  read->SetSBZT(QStringLiteral("x"));
  EXPECT_EQ(read->GetReportState(), 0) << "a state that is no number";
}
