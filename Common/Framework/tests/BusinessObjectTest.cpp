/*
 * Exercises the property layer of TBusinessObject through two small classes, a person and an item,
 * whose fields are registered by name in the property blocks. Text goes in through SetValue, is
 * converted according to the type of the registered field, and comes back through GetValue or by
 * index; a dotted name passes the request on to the object an item holds. Other tests cover
 * clearing, copying between objects, reference counts with their trace output, and the property
 * list that objects of one class share. Two global counters record declarations and destructions,
 * and the test that compares destructions zeroes its counter first.
 */
#include "RecordingDebugger.h"

#include "Common/Framework/f_BusinessIntf.h"

#include "Platform/Exceptions.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

// The order gives the ordinals 0, 1 and 2, which the conversion test relies on: "1" must select
// tsSaved, and "3" is out of range.
BREVIK_ENUM(TTestState, tsNew, tsSaved, tsDeclared)

namespace {

// Counts runs of the TTestItem property block, and is never reset: the sharing test expects
// exactly one run however many items the process has created.
int gItemDeclarations = 0;
// Counts destroyed items, including those from other tests in the same process, so a test must
// zero it before comparing.
int gDestroyed = 0;

class ITestPerson : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{3C0F4B8E-71D2-4A69-B5E3-9D12A4C6E801}")
  virtual QString Name() = 0;
};

class ITestItem : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{3C0F4B8E-71D2-4A69-B5E3-9D12A4C6E802}")
  virtual Currency Income() = 0;
};

// Implemented by neither test class, so a query for it has to come back empty.
class IUnrelated : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{3C0F4B8E-71D2-4A69-B5E3-9D12A4C6E803}")
};

class TTestPerson final : public TInterfaced<TBusinessObject, ITestPerson> {
  BREVIK_PUBLISHED(TTestPerson, TBusinessObject)

 public:
  QString Name() override { return FXM; }

  QString FXM;
  QString FID;  // text here, an integer on the item
};

// Carries a field for each kind of property under test. FNSR holds an interface and FOWNER an
// object, because the two have different data type codes although dotted names work through both.
class TTestItem : public TInterfaced<TBusinessObject, ITestItem> {
  BREVIK_PUBLISHED(TTestItem, TBusinessObject)

 public:
  ~TTestItem() override { ++gDestroyed; }
  Currency Income() override { return FSRE; }
  // Computed from FXM, so on a new item it is the bare suffix. That is why the CAPTION case reads
  // the suffix back after its write is ignored.
  QString Caption() const { return FXM + QStringLiteral("的收入"); }

  int32_t FID = 0;
  int64_t FBIGID = 0;
  QString FXM;
  Currency FSRE;
  double FSL = 0;
  TDate FSDRQ;
  TTime FSJ;
  TDateTime FGXSJ;
  bool FSFQY = false;
  TTestState FSTATE = tsNew;
  TSet<TTestState> FSTATES;
  IntfPtr<ITestPerson> FNSR;
  IntfPtr<TTestPerson> FOWNER;
};

// Adds a single property to the item, to show how inherited and own properties are ordered and
// what happens when one side of a copy lacks a property.
class TTestItemLWBC final : public TTestItem {
  BREVIK_PUBLISHED(TTestItemLWBC, TTestItem)

 public:
  QString FBZ;
};

}  // namespace

BREVIK_PROPERTIES(TTestPerson) {
  Field("XM", &Self::FXM);
  Field("ID", &Self::FID);
}

// The order of these calls fixes the property indexes: XM is 2, CAPTION is 13, and the first
// property of a derived class gets 14. Moving a line breaks the tests that ask by index.
BREVIK_PROPERTIES(TTestItem) {
  ++gItemDeclarations;
  Field("ID", &Self::FID);
  Field("BIGID", &Self::FBIGID);
  Field("XM", &Self::FXM);
  Field("SRE", &Self::FSRE);
  Field("SL", &Self::FSL);
  Field("SDRQ", &Self::FSDRQ);
  Field("SJ", &Self::FSJ);
  Field("GXSJ", &Self::FGXSJ);
  Field("SFQY", &Self::FSFQY);
  Field("STATE", &Self::FSTATE);
  Field("STATES", &Self::FSTATES);
  Field("NSR", &Self::FNSR);
  Field("OWNER", &Self::FOWNER);
  ReadOnly("CAPTION", &Self::Caption);
}

BREVIK_PROPERTIES(TTestItemLWBC) { Field("BZ", &Self::FBZ); }

namespace {

IntfPtr<TTestItem> NewItem() { return IntfPtr<TTestItem>(new TTestItem()); }

QString Utf8(const char* text) { return QString::fromUtf8(text); }

}  // namespace

// Each case writes to a new item, so no value carries over from the case before. A successful
// write is read back by name and by index; a failing one must raise the exact message and leave
// the old value in place.
TEST(BusinessObject, TextIsConvertedByThePropertyType) {
  struct Case {
    const char* name;
    const char* text;
    const char* readBack;  // null: the write fails
    const char* error;     // the failure's text, with the class and property
  };
  // Commas are accepted only as groups of three before the point: "1,234.50" passes, while "12,5",
  // "1,2345.00" and "1.5,00" fail. What is read back is formatted text and may show less than is
  // stored: SRE "12.345" shows as "12.35", and SL "0.12346" as "0.12". An empty text is zero for
  // an amount but an error for an integer. A number outside the range of the type has its own
  // message, different from the one for text that is no number at all.
  const Case cases[] = {
      {"SRE", "1,234.50", "1234.50", nullptr},
      {"SRE", "￥1,234.50", "1234.50", nullptr},
      {"SRE", " ￥ 12,345,678.5 ", "12345678.50", nullptr},
      {"SRE", "", "0.00", nullptr},
      {"SRE", "12.345", "12.35", nullptr},
      {"SRE", "12,5", nullptr, "给[TTestItem.SRE]属性赋值异常，[12,5]不是正确的金额数据格式。"},
      {"SRE", "1,2345.00", nullptr, "给[TTestItem.SRE]属性赋值异常，[1,2345.00]不是正确的金额数据格式。"},
      {"SRE", "1.5,00", nullptr, "给[TTestItem.SRE]属性赋值异常，[1.5,00]不是正确的金额数据格式。"},
      {"SRE", "abc", nullptr, "给[TTestItem.SRE]属性赋值异常，[abc]不是正确的金额数据格式。"},
      {"SL", "0.12346", "0.12", nullptr},
      {"SL", "1,000", "1000.00", nullptr},
      {"SDRQ", "2024年1月5日", "2024-01-05", nullptr},
      {"SDRQ", "20240105", "2024-01-05", nullptr},
      {"SDRQ", "2024-01-05 10:20:30", "2024-01-05", nullptr},
      {"SDRQ", "不是日期", nullptr, "给[TTestItem.SDRQ]属性赋值异常，[不是日期]不是正确的日期数据格式。"},
      {"GXSJ", "2024.01.05 10:20:30", "2024-01-05 10:20:30", nullptr},
      {"GXSJ", "x", nullptr, "给[TTestItem.GXSJ]属性赋值异常，[x]不是正确的日期/时间数据格式。"},
      {"SJ", "10:20:30", "10:20:30", nullptr},
      {"SJ", "25:00", nullptr, "给[TTestItem.SJ]属性赋值异常，[25:00]不是正确的时间数据格式。"},
      {"ID", "12", "12", nullptr},
      {"ID", " 2.5 ", "2", nullptr},  // halves to the even neighbour
      {"ID", "3.5", "4", nullptr},
      {"ID", "-2.5", "-2", nullptr},
      {"ID", "1e3", "1000", nullptr},
      {"ID", "-2147483648", "-2147483648", nullptr},
      {"ID", "abc", nullptr, "给[TTestItem.ID]属性赋值异常，[abc]不是正确的整型数据格式。"},
      {"ID", "", nullptr, "给[TTestItem.ID]属性赋值异常，[]不是正确的整型数据格式。"},
      {"ID", "2147483648", nullptr, "给[TTestItem.ID]属性赋值异常，[2147483648]数据过大或者过小。"},
      {"BIGID", "9223372036854775807", "9223372036854775807", nullptr},
      {"BIGID", "9223372036854775808", nullptr,
       "给[TTestItem.BIGID]属性赋值异常，[9223372036854775808]数据过大或者过小。"},
      {"SFQY", "true", "1", nullptr},
      {"SFQY", "TRUE", "1", nullptr},
      {"SFQY", "False", "0", nullptr},
      {"SFQY", "1", "1", nullptr},
      {"SFQY", "0.0", "0", nullptr},
      {"SFQY", "2", nullptr, "给[TTestItem.SFQY]属性赋值异常，[2]数据过大或者过小。"},
      {"SFQY", "yes", nullptr, "给[TTestItem.SFQY]属性赋值异常，[yes]不是正确的布尔数据格式。"},
      {"STATE", "1", "tsSaved", nullptr},
      {"STATE", "tsDeclared", "tsDeclared", nullptr},
      {"STATE", "TSNEW", "tsNew", nullptr},
      {"STATE", "3", nullptr, "给[TTestItem.STATE]属性赋值异常，[3]数据过大或者过小。"},
      {"STATE", "tsLost", nullptr, "给[TTestItem.STATE]属性赋值异常，[tsLost]不是正确的枚举数据格式。"},
      {"XM", "张三", "张三", nullptr},
      {"STATES", "tsNew", "", nullptr},     // sets are not written from text
      {"CAPTION", "x", "的收入", nullptr},  // nor read-only properties
  };
  TRecordingDebuggerScope debugger;  // failed dates are logged there, not on the console
  for (const Case& c : cases) {
    IntfPtr<TTestItem> item = NewItem();
    const QString name = Utf8(c.name);
    // Taken before the write, so the failing branch can prove that a refused text changed nothing.
    const QString before = item->GetValue(name);
    if (c.readBack) {
      item->SetValue(name, Utf8(c.text));
      EXPECT_EQ(item->GetValue(name), Utf8(c.readBack)) << c.name << " " << c.text;
      EXPECT_EQ(item->GetPropValue(item->IndexOfProperty(name)), Utf8(c.readBack)) << c.name;
      continue;
    }
    try {
      item->SetValue(name, Utf8(c.text));
      // Without this line a write that wrongly succeeds would pass unnoticed, since the checks of
      // the message sit in the handler.
      ADD_FAILURE() << c.name << " " << c.text << " was accepted";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), Utf8(c.error));
      EXPECT_EQ(item->GetValue(name), before) << c.name << " " << c.text;
    }
  }
}

// Looks at the fields themselves, because the text form of an amount or a float shows two decimals
// and that of a date drops the time.
TEST(BusinessObject, StoredValuesAreRoundedToFourDecimals) {
  IntfPtr<TTestItem> item = NewItem();
  item->SetValue(QStringLiteral("SL"), QStringLiteral("0.12346"));
  EXPECT_EQ(item->FSL, 0.1235);
  // The name is in lower case on purpose, as properties are found regardless of case. The fifth
  // decimal is a tie, and the expected result is the even neighbour: 1234.56785 becomes 1234.5678,
  // not 1234.5679.
  item->SetValue(QStringLiteral("sre"), QStringLiteral("1,234.56785"));
  EXPECT_EQ(item->FSRE, Currency::Parse(u"1234.5678"));
  item->SetValue(QStringLiteral("SDRQ"), QStringLiteral("2024-01-05 12:00:00"));
  // The whole part, 45296, is the day 2024-01-05 and the half is noon.
  EXPECT_EQ(static_cast<double>(item->FSDRQ), 45296.5);  // the time is kept
  // An index outside the list raises, unlike an unknown name, which is passed over quietly. Both
  // ends are tried: 99 is past the last property and -1 before the first.
  EXPECT_THROW(item->SetPropValue(99, QStringLiteral("1")), EListError);
  EXPECT_THROW(item->GetPropName(-1), EListError);
}

// Plain amounts take a short road; every text, on it or beside it, stores
// what the general reading of the number stores.
TEST(BusinessObject, PlainAmountsStoreWhatTheGeneralReadingStores) {
  IntfPtr<TTestItem> item = NewItem();
  // The texts vary the sign, leading zeros, a missing whole or decimal part, the number of
  // decimals and the use of an exponent. The large ones lie on both sides of 100000000000000.
  for (const char* text : {"0", "-0", "7", "-0.5", "0012.3400", "1234.5678", "1234.56785", "-1234.56784",
                           "99999999999999.9999", "-99999999999999", "100000000000000", "5.", ".5", "+5", "1e2"}) {
    SCOPED_TRACE(text);
    // A value that none of the texts stands for, so a write that stored nothing would show up,
    // even for "0".
    item->FSRE = Currency(-1);
    item->SetValue(QStringLiteral("SRE"), QString::fromLatin1(text));
    EXPECT_EQ(item->FSRE, Currency::Parse(QString::fromLatin1(text)));
  }
}

TEST(BusinessObject, DataTypeCodes) {
  IntfPtr<TTestItem> item = NewItem();
  // Listed in declaration order, since the loop below matches names and codes by index.
  const std::vector<std::pair<const char*, int32_t>> expected = {
      {"ID", pdtInteger},       {"BIGID", pdtInt64},       {"XM", pdtText},    {"SRE", pdtCurrency},
      {"SL", pdtFloat},         {"SDRQ", pdtDate},         {"SJ", pdtTime},    {"GXSJ", pdtDateTime},
      {"SFQY", pdtEnumeration}, {"STATE", pdtEnumeration}, {"STATES", pdtSet}, {"NSR", pdtInterface},
      {"OWNER", pdtObject},     {"CAPTION", pdtText},
  };
  // Has to stop the test on a mismatch, or the loop would index past the end of the expected list.
  ASSERT_EQ(item->GetPropCount(), static_cast<int32_t>(expected.size()));
  // SFQY and STATE share a code: to this layer a boolean is an enumeration too.
  for (int32_t i = 0; i < item->GetPropCount(); ++i) {
    EXPECT_EQ(item->GetPropName(i), Utf8(expected[static_cast<std::size_t>(i)].first));
    EXPECT_EQ(item->GetPropDataType(i), expected[static_cast<std::size_t>(i)].second) << expected[i].first;
  }
  // Kinds that no property here has.
  const std::vector<std::pair<TTypeKind, int32_t>> kinds = {
      {tkChar, pdtText},         {tkWChar, pdtText},      {tkString, pdtText},     {tkLString, pdtText},
      {tkMethod, pdtMethod},     {tkArray, pdtArray},     {tkVariant, pdtVariant}, {tkRecord, pdtRecord},
      {tkDynArray, pdtDynArray}, {tkUnknown, pdtUnknown},
  };
  for (const auto& [kind, code] : kinds) EXPECT_EQ(PropDataTypeOf(TTypeInfo::Other(kind, {})), code) << kind;
  // The type name decides here, not the storage: a plain double such as SL is pdtFloat, while a
  // double named as a date is pdtDate.
  EXPECT_EQ(PropDataTypeOf(TTypeInfo::Float(QStringLiteral("TDATE"), ftDouble)), pdtDate);  // names in any case

  EXPECT_EQ(item->GetPropDataTypeByName(QStringLiteral("gxsj")), pdtDateTime);
  EXPECT_EQ(item->GetPropDataTypeByName(QStringLiteral("missing")), -1);
  item->FNSR = IntfPtr<ITestPerson>(new TTestPerson());
  EXPECT_EQ(item->GetPropDataTypeByName(QStringLiteral("NSR.XM")), pdtText);
  // SRE exists on the item but not on the person. The part after the dot is looked up on the held
  // object alone, without falling back to the outer one. ID in the next check holds no object, so
  // it cannot be followed either.
  EXPECT_EQ(item->GetPropDataTypeByName(QStringLiteral("NSR.SRE")), -1);
  EXPECT_EQ(item->GetPropDataTypeByName(QStringLiteral("ID.X")), -1);
}

// A path that cannot be followed is no error: reads give an empty text, writes do nothing and
// HasProperty says no. Only when the first part holds a business object does the rest of the name
// reach it.
TEST(BusinessObject, DottedNamesReachTheHeldBusinessObject) {
  IntfPtr<TTestItem> item = NewItem();
  EXPECT_EQ(item->GetValue(QStringLiteral("NSR.XM")), QString());  // nothing held yet
  item->SetValue(QStringLiteral("NSR.XM"), QStringLiteral("x"));
  EXPECT_FALSE(item->HasProperty(QStringLiteral("NSR.XM")));

  IntfPtr<TTestPerson> person(new TTestPerson());
  IntfPtr<TTestPerson> owner(new TTestPerson());
  // The item and the local pointer now refer to the same person, so a write through the item can
  // be checked directly on person.
  item->FNSR = person.get();
  item->FOWNER = owner;
  item->SetValue(QStringLiteral("nsr.xm"), QStringLiteral("李四"));
  item->SetValue(QStringLiteral("OWNER.XM"), QStringLiteral("王五"));
  EXPECT_EQ(person->FXM, QStringLiteral("李四"));
  EXPECT_EQ(item->GetValue(QStringLiteral("NSR.XM")), QStringLiteral("李四"));
  EXPECT_EQ(item->GetValue(QStringLiteral("OWNER.XM")), QStringLiteral("王五"));

  item->SetValue(QStringLiteral("NOPE.XM"), QStringLiteral("x"));  // unknown first part: nothing
  item->SetValue(QStringLiteral("XM.XM"), QStringLiteral("x"));    // not an object: nothing
  // XM is a text property of the item itself; its staying empty shows that "XM.XM" did not end up
  // as a write to XM.
  EXPECT_EQ(item->FXM, QString());
  EXPECT_EQ(item->GetValue(QStringLiteral("NOPE.XM")), QString());

  EXPECT_TRUE(item->HasProperty(QStringLiteral("NSR.XM")));
  EXPECT_FALSE(item->HasProperty(QStringLiteral("NSR.SRE")));  // asks the person only
  EXPECT_FALSE(item->HasProperty(QStringLiteral("NSR.")));
  EXPECT_FALSE(item->HasProperty(QString()));
  EXPECT_TRUE(item->HasProperty(QStringLiteral("sre")));
  EXPECT_EQ(item->IndexOfProperty(QStringLiteral("NSR.XM")), -1);  // not split
  // The position in the property block, counted from 0: ID, BIGID, XM.
  EXPECT_EQ(item->IndexOfProperty(QStringLiteral("xm")), 2);
  EXPECT_EQ(item->IndexOfProperty(QStringLiteral("missing")), -1);
}

// Numbers, text, dates, booleans and sets are reset. Enumerations other than booleans and
// interface references keep their values, so each field checked gets a value beforehand that
// differs from its cleared one.
TEST(BusinessObject, ClearResetsEveryWritableProperty) {
  IntfPtr<TTestItem> item = NewItem();
  IntfPtr<ITestPerson> person(new TTestPerson());
  item->FID = 5;
  item->FBIGID = 6;
  item->FXM = QStringLiteral("张三");
  item->FSRE = Currency(7);
  item->FSL = 0.5;
  item->FSDRQ = EncodeDate(2024, 1, 5);
  item->FSJ = EncodeTime(8, 0, 0, 0);
  item->FGXSJ = EncodeDate(2024, 1, 5);
  item->FSFQY = true;
  item->FSTATE = tsSaved;
  item->FSTATES = {tsNew, tsDeclared};
  item->FNSR = person;
  item->Clear();
  EXPECT_EQ(item->FID, 0);
  EXPECT_EQ(item->FBIGID, 0);
  EXPECT_EQ(item->FXM, QString());
  EXPECT_EQ(item->FSRE, Currency(0));
  EXPECT_EQ(item->FSL, 0.0);
  // A cleared date is MinDateTime, not the number zero, so it reads as the first day of the year
  // 100.
  EXPECT_EQ(item->GetValue(QStringLiteral("SDRQ")), QStringLiteral("0100-01-01"));
  EXPECT_EQ(item->GetValue(QStringLiteral("SJ")), QStringLiteral("00:00:00"));
  EXPECT_EQ(item->GetValue(QStringLiteral("GXSJ")), QStringLiteral("0100-01-01 00:00:00"));
  EXPECT_EQ(static_cast<double>(item->FSDRQ), static_cast<double>(MinDateTime));
  EXPECT_FALSE(item->FSFQY);
  EXPECT_EQ(item->FSTATE, tsSaved);  // other enumerations stay
  EXPECT_TRUE(item->FSTATES.IsEmpty());
  // Compares the pointers, so a fresh or copied person would fail as well.
  EXPECT_EQ(item->FNSR.get(), person.get());  // interfaces stay
}

// Properties are matched by name, not by class: a derived item, a base item and a person each
// serve as source. Whatever the source lacks keeps its value in the target.
TEST(BusinessObject, AssignFromCopiesPropertiesOfTheSameNameByValue) {
  IntfPtr<TTestItemLWBC> source(new TTestItemLWBC());
  // Four decimals are chosen because a copy made through the text form would arrive as 1.23.
  source->SetValue(QStringLiteral("SRE"), QStringLiteral("1.2345"));
  source->FID = 42;
  source->FXM = QStringLiteral("张三");
  source->FGXSJ = EncodeDateTime(2024, 1, 5, 10, 20, 30, 0);
  source->FSTATE = tsDeclared;
  source->FSTATES = {tsSaved};
  source->FNSR = IntfPtr<ITestPerson>(new TTestPerson());
  source->FBZ = QStringLiteral("备注");

  IntfPtr<TTestItem> target = NewItem();
  target->AssignFrom(source.get());
  EXPECT_EQ(target->FSRE, Currency::Parse(u"1.2345"));  // by value, not through the two-decimal text
  EXPECT_EQ(target->FID, 42);
  EXPECT_EQ(target->FXM, QStringLiteral("张三"));
  EXPECT_EQ(static_cast<double>(target->FGXSJ), static_cast<double>(source->FGXSJ));
  EXPECT_EQ(target->FSTATE, tsDeclared);
  EXPECT_EQ(target->FSTATES, TSet<TTestState>{tsSaved});
  EXPECT_FALSE(target->FNSR);  // interfaces are not copied

  // The other way round the source lacks BZ, which stays as it was.
  IntfPtr<TTestItemLWBC> back(new TTestItemLWBC());
  back->FBZ = QStringLiteral("keep");
  back->AssignFrom(target.get());
  EXPECT_EQ(back->FBZ, QStringLiteral("keep"));
  EXPECT_EQ(back->FID, 42);

  // A property of another type converts through its text, and a failure is raised.
  IntfPtr<TTestPerson> person(new TTestPerson());
  person->FXM = QStringLiteral("李四");
  // ID is text on the person and an integer on the item, so "7" has to be converted on the way and
  // arrives as the number 7.
  person->FID = QStringLiteral("7");
  target->AssignFrom(person.get());
  EXPECT_EQ(target->FXM, QStringLiteral("李四"));
  EXPECT_EQ(target->FID, 7);
  EXPECT_EQ(target->FSRE, Currency::Parse(u"1.2345"));  // missing on the person
  person->FID = QStringLiteral("七");
  // The text is the Chinese numeral for seven, which the integer conversion does not accept.
  EXPECT_THROW(target->AssignFrom(person.get()), EConvertError);
  // A null source is allowed: an exception here would fail the test.
  target->AssignFrom(nullptr);
}

TEST(BusinessObject, ReferenceCounting) {
  // Items of other tests may already have been counted in this process.
  gDestroyed = 0;
  // A new object starts at a count of 0, and the first IntfPtr that takes it becomes its owner.
  // From then on it must not be deleted by hand.
  auto* item = new TTestItem();
  EXPECT_EQ(item->GetRefCount(), 0);
  {
    IntfPtr<ITestItem> ref(item);
    EXPECT_EQ(ref->GetRefCount(), 1);
    // A successful query holds a reference of its own, which raises the count to 2. The queries
    // tested inside the EXPECT lines are temporaries and let go again at the end of their
    // statement.
    IntfPtr<IBusinessObject> second = ref.As<IBusinessObject>();
    EXPECT_EQ(item->GetRefCount(), 2);
    EXPECT_TRUE(ref.As<IInterface>());
    EXPECT_FALSE(ref.As<IUnrelated>());
    EXPECT_FALSE(ref.As<ITestPerson>());
    EXPECT_EQ(second->GetObject(), static_cast<TObject*>(item));
    // Free refuses while references exist. The object stays usable, and the two pointers still
    // release it normally at the end of the block.
    EXPECT_THROW(item->Free(), EInvalidPointer);  // still referenced: not destroyed
    EXPECT_EQ(gDestroyed, 0);
  }
  EXPECT_EQ(gDestroyed, 1);  // the last release destroyed it

  // Never handed to an IntfPtr, so the count is still 0 and Free may destroy it at once.
  auto* unreferenced = new TTestItem();
  unreferenced->Free();
  EXPECT_EQ(gDestroyed, 2);
}

TEST(BusinessObject, CountChangesAreTracedWhenAsked) {
  TRecordingDebuggerScope debugger;
  auto* item = new TTestItemLWBC();
  // Switched on before the first reference is taken, otherwise the step from 0 to 1 would be
  // missing from the trace.
  item->SetLogRefCount(true);
  {
    IntfPtr<ITestItem> first(item);
    IntfPtr<ITestItem> second = first;
  }
  // Two pointers give four lines, each with the count before and after the step: up to 1 and 2,
  // then back to 1 and 0 as the block ends. The class name in the text is that of the actual
  // object, not of the interface.
  EXPECT_EQ(debugger.Lines(), (QStringList{
                                  QStringLiteral("Trace: 对象[TTestItemLWBC]的引用计数[0]加1，现在为[1]"),
                                  QStringLiteral("Trace: 对象[TTestItemLWBC]的引用计数[1]加1，现在为[2]"),
                                  QStringLiteral("Trace: 对象[TTestItemLWBC]的引用计数[2]减1，现在为[1]"),
                                  QStringLiteral("Trace: 对象[TTestItemLWBC]的引用计数[1]减1，现在为[0]"),
                              }));

  IntfPtr<ITestItem> silent(new TTestItem());  // off after construction
  silent = nullptr;
  // Still the four lines from before: the switch belongs to one object and does not carry over to
  // others.
  EXPECT_EQ(debugger.Lines().size(), 4);
}

TEST(BusinessObject, UserTextAndOperationsThroughADerivedInterface) {
  IntfPtr<ITestItem> item(new TTestItemLWBC());
  item->SetUserText(QStringLiteral("备注"));
  EXPECT_EQ(item->GetUserText(), QStringLiteral("备注"));
  item->SetValue(QStringLiteral("BZ"), QStringLiteral("x"));
  item->SetValue(QStringLiteral("SRE"), QStringLiteral("5"));
  EXPECT_EQ(item->Income(), Currency(5));
  // Fourteen properties from TTestItem plus BZ, which therefore has index 14.
  EXPECT_EQ(item->GetPropCount(), 15);
  EXPECT_EQ(item->GetPropName(14), QStringLiteral("BZ"));  // base class properties first
  EXPECT_EQ(item->GetPropValue(14), QStringLiteral("x"));
}

TEST(BusinessObject, ObjectsOfAClassShareOnePropertyList) {
  std::vector<IntfPtr<TTestItem>> items;
  // Odd numbers give base items and even ones derived items, so both classes are in use side by
  // side.
  for (int i = 0; i < 10000; ++i) items.push_back(i % 2 ? NewItem() : IntfPtr<TTestItem>(new TTestItemLWBC()));
  for (const IntfPtr<TTestItem>& item : items) {
    const bool lwbc = item->ClassName() == QStringLiteral("TTestItemLWBC");
    // Compares addresses: equal contents would not be enough, as the point is that no object
    // carries a list of its own.
    EXPECT_EQ(&item->PropList(),
              lwbc ? &TTestItemLWBC::StaticClassInfo().Properties() : &TTestItem::StaticClassInfo().Properties());
  }
  // The derived class also lists the base properties, yet the base block has run only once for
  // both classes.
  EXPECT_EQ(gItemDeclarations, 1);
}
