/*
 * Checks the runtime descriptions of published properties: which a class has, in what order, and
 * how values are read and written through them. Small classes declare their properties in
 * BREVIK_PROPERTIES blocks, and the tests reach them through StaticClassInfo or an object's
 * ClassInfo. A derived class's list starts with the very descriptions of its base, so the
 * positions tested here depend on the order of the declarations. The lists are built once and
 * shared, which gBaseDeclarations makes visible.
 */
#include "Platform/Exceptions.h"
#include "Platform/InterfacedObject.h"
#include "Platform/Published.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

// The order fixes the ordinals, tcRed 0 to tcBlue 2, and so the set bits: 0b101 below means tcRed
// and tcBlue.
BREVIK_ENUM(TTestColour, tcRed, tcGreen, tcBlue)

namespace {

// Raised each time the property block of TTestBase runs; the test of shared lists expects it to
// end at one.
int gBaseDeclarations = 0;

class ITestLink : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{6B1F0C5E-2D7A-4E9B-9C31-0A8E5D4F7B21}")
};

// Implements ITestLink but does not descend from TTestBase, so it suits the Link property and must
// be refused by Child.
class TTestLink final : public TInterfaced<TInterfacedObject, ITestLink> {};

// Covers the ways to publish a property: Count through a getter and a clamping setter, Name and
// Amount straight from fields, Summary for reading only and Secret for writing only.
class TTestBase : public TInterfacedObject {
  BREVIK_PUBLISHED(TTestBase, TInterfacedObject)

 public:
  int32_t Count() const { return FCount; }
  // Keeps the count at or above zero.
  void SetCount(int32_t value) { FCount = std::max(value, 0); }
  QString Summary() const { return QStringLiteral("%1 x %2").arg(FCount).arg(FName); }
  void SetSecret(const QString& value) { FSecret = value; }
  const QString& Secret() const { return FSecret; }

  QString FName;
  Currency FAmount;

 private:
  int32_t FCount = 0;
  QString FSecret;
};

// Adds one field for each further type whose kind and type name are checked. The two IntfPtr
// fields hold counted references, so a child or link set through a property stays alive with this
// object.
class TTestDerived : public TTestBase {
  BREVIK_PUBLISHED(TTestDerived, TTestBase)

 public:
  TDate FDay;
  TTime FClock;
  TDateTime FStamp;
  double FRate = 0;
  bool FFlag = false;
  TTestColour FColour = tcRed;
  TSet<TTestColour> FColours;
  int64_t FBig = 0;
  uint8_t FSmall = 0;
  uint32_t FWide = 0;
  IntfPtr<TTestBase> FChild;
  IntfPtr<ITestLink> FLink;
};

// Publishes nothing of its own: it shows the properties of TTestDerived.
class TTestUnpublished final : public TTestDerived {};

// Publishes a second property named as one of its base class.
class TTestRepeated final : public TTestBase {
  BREVIK_PUBLISHED(TTestRepeated, TTestBase)

 public:
  QString FOtherName;
};

}  // namespace

BREVIK_PROPERTIES(TTestBase) {
  ++gBaseDeclarations;
  Property("Count", &Self::Count, &Self::SetCount);
  Field("Name", &Self::FName);
  Field("Amount", &Self::FAmount);
  ReadOnly("Summary", &Self::Summary);
  WriteOnly("Secret", &Self::SetSecret);
}

// Differs from the inherited "Name" only by case. Both stay in the list, giving 5 + 1 = 6 entries,
// and a lookup by name stops at the inherited one, index 1.
BREVIK_PROPERTIES(TTestRepeated) { Field("NAME", &Self::FOtherName); }

BREVIK_PROPERTIES(TTestDerived) {
  Field("Day", &Self::FDay);
  Field("Clock", &Self::FClock);
  Field("Stamp", &Self::FStamp);
  Field("Rate", &Self::FRate);
  Field("Flag", &Self::FFlag);
  Field("Colour", &Self::FColour);
  Field("Colours", &Self::FColours);
  Field("Big", &Self::FBig);
  Field("Small", &Self::FSmall);
  Field("Wide", &Self::FWide);
  Field("Child", &Self::FChild);
  Field("Link", &Self::FLink);
}

TEST(TypeInfo, PropertiesComeInDeclarationOrderBaseClassFirstWithTheirTypes) {
  struct Expected {
    const char* name;
    TTypeKind kind;
    const char* typeName;
    bool readable, writable;
  };
  // Five rows from TTestBase, then twelve from TTestDerived, in the order of their blocks.
  // Inserting a property in either block shifts the rows after it and the index expected for
  // COLOUR, 5 + 5 = 10.
  const Expected expected[] = {
      {"Count", tkInteger, "Integer", true, true},
      {"Name", tkWString, "WideString", true, true},
      {"Amount", tkFloat, "Currency", true, true},
      {"Summary", tkWString, "WideString", true, false},
      {"Secret", tkWString, "WideString", false, true},
      {"Day", tkFloat, "TDate", true, true},
      {"Clock", tkFloat, "TTime", true, true},
      {"Stamp", tkFloat, "TDateTime", true, true},
      {"Rate", tkFloat, "Double", true, true},
      {"Flag", tkEnumeration, "Boolean", true, true},
      {"Colour", tkEnumeration, "TTestColour", true, true},
      {"Colours", tkSet, "set of TTestColour", true, true},
      {"Big", tkInt64, "Int64", true, true},
      {"Small", tkInteger, "Byte", true, true},
      {"Wide", tkInteger, "Cardinal", true, true},
      {"Child", tkClass, "TTestBase", true, true},
      {"Link", tkInterface, "ITestLink", true, true},
  };
  const TPropList& props = TTestDerived::StaticClassInfo().Properties();
  // Must stop the test on a mismatch, because the loop uses the same index for both lists.
  ASSERT_EQ(props.size(), std::size(expected));
  for (std::size_t i = 0; i < props.size(); ++i) {
    const Expected& e = expected[i];
    EXPECT_EQ(props[i]->Name(), QString::fromLatin1(e.name));
    EXPECT_EQ(props[i]->Kind(), e.kind) << e.name;
    EXPECT_EQ(props[i]->PropType().Name, QString::fromLatin1(e.typeName)) << e.name;
    EXPECT_EQ(props[i]->IsReadable(), e.readable) << e.name;
    EXPECT_EQ(props[i]->IsWritable(), e.writable) << e.name;
  }
  EXPECT_EQ(TTestBase::StaticClassInfo().PropCount(), 5);
  // The base class's descriptions are shared, not copied.
  EXPECT_EQ(props[0], TTestBase::StaticClassInfo().Properties()[0]);
  // The largest Cardinal does not fit a signed 32-bit integer, so the limits have to be held in 64
  // bits.
  EXPECT_EQ(TTypeInfoOf<uint32_t>::Get().MaxValue, 4294967295LL);
  EXPECT_EQ(TTestDerived::StaticClassInfo().IndexOfProperty(u"COLOUR"), 10);
  EXPECT_EQ(TTestDerived::StaticClassInfo().FindProperty(u"nothing"), nullptr);
  EXPECT_EQ(TTestRepeated::StaticClassInfo().PropCount(), 6);
  EXPECT_EQ(TTestRepeated::StaticClassInfo().IndexOfProperty(u"name"), 1);  // the first of that name
}

TEST(TypeInfo, AccessorsReachTheValueByCategory) {
  IntfPtr<TTestDerived> obj(new TTestDerived());
  const TClassInfo& cls = obj->ClassInfo();
  // Dereferences the lookup directly, and an unknown name answers null, so pass published names
  // only.
  const auto prop = [&](const char* name) -> const TPropInfo& { return *cls.FindProperty(QString::fromLatin1(name)); };

  // The setter turns -5 into 0; writing the field directly would have left -5.
  prop("Count").SetOrd(*obj, -5);  // through the setter
  EXPECT_EQ(obj->Count(), 0);
  prop("Count").SetOrd(*obj, 7);
  prop("Name").SetStr(*obj, QStringLiteral("张三"));
  EXPECT_EQ(prop("Summary").GetStr(*obj), QStringLiteral("7 x 张三"));
  prop("Secret").SetStr(*obj, QStringLiteral("s"));
  EXPECT_EQ(obj->Secret(), QStringLiteral("s"));

  prop("Amount").SetCurr(*obj, Currency::Parse(u"1234567.89"));
  EXPECT_EQ(obj->FAmount, Currency::Parse(u"1234567.89"));
  prop("Amount").SetFloat(*obj, 0.12346);  // money from a float is rounded to four decimals
  EXPECT_EQ(prop("Amount").GetCurr(*obj), Currency::Parse(u"0.1235"));
  // Money and float accessors work on either kind of property and convert. 0.25 is exact in
  // binary, so the plain comparison holds.
  prop("Rate").SetCurr(*obj, Currency::Parse(u"0.25"));
  EXPECT_EQ(obj->FRate, 0.25);
  prop("Day").SetFloat(*obj, 45296.5);
  EXPECT_EQ(static_cast<double>(obj->FDay), 45296.5);

  prop("Flag").SetOrd(*obj, 1);
  EXPECT_TRUE(obj->FFlag);
  prop("Colour").SetOrd(*obj, 2);
  EXPECT_EQ(obj->FColour, tcBlue);
  prop("Colours").SetOrd(*obj, 0b101);
  EXPECT_EQ(obj->FColours, (TSet<TTestColour>{tcRed, tcBlue}));
  prop("Big").SetOrd(*obj, INT64_MIN);
  EXPECT_EQ(obj->FBig, INT64_MIN);
  // Would come back as -1 if the value passed through a signed 32-bit integer on the way.
  prop("Wide").SetOrd(*obj, 4294967295LL);
  EXPECT_EQ(prop("Wide").GetOrd(*obj), 4294967295LL);

  IntfPtr<TTestBase> child(new TTestBase());
  prop("Child").SetObject(*obj, child.get());
  EXPECT_EQ(prop("Child").GetObject(*obj), child.get());
  IntfPtr<IInterface> link(static_cast<ITestLink*>(new TTestLink()));
  prop("Link").SetInterface(*obj, link);
  EXPECT_EQ(prop("Link").GetInterface(*obj).get(), link.get());

  // Wrong category, wrong direction, wrong class or interface.
  EXPECT_THROW(prop("Name").GetOrd(*obj), EPropertyError);
  EXPECT_THROW(prop("Amount").GetStr(*obj), EPropertyError);
  EXPECT_THROW(prop("Summary").SetStr(*obj, {}), EPropertyError);
  EXPECT_THROW(prop("Secret").GetStr(*obj), EPropertyError);
  TTestLink* notABase = new TTestLink();
  // Owns the object for the rest of the test: a new object starts without references, and the
  // refused SetObject takes none.
  IntfPtr<ITestLink> holdsIt(notABase);
  EXPECT_THROW(prop("Child").SetObject(*obj, notABase), EPropertyError);
  // A TTestBase is an IInterface but does not offer ITestLink, so the property cannot take it.
  EXPECT_THROW(prop("Link").SetInterface(*obj, IntfPtr<IInterface>(static_cast<TTestBase*>(child.get()))),
               EPropertyError);
  // Null is accepted for a class property and empties it, unlike an object of the wrong class.
  prop("Child").SetObject(*obj, nullptr);
  EXPECT_FALSE(obj->FChild);
}

TEST(TypeInfo, EnumerationAndSetElementsHaveNames) {
  const TTypeInfo& colour = TypeInfoOf<TTestColour>();
  EXPECT_EQ(colour.EnumNames, (QStringList{"tcRed", "tcGreen", "tcBlue"}));
  EXPECT_EQ(colour.MaxValue, 2);
  EXPECT_EQ(colour.EnumName(1), QStringLiteral("tcGreen"));
  // An ordinal past the last element gives an empty text, and an unknown name gives -1; neither
  // raises.
  EXPECT_EQ(colour.EnumName(3), QString());
  EXPECT_EQ(colour.EnumValue(u"TCBLUE"), 2);
  EXPECT_EQ(colour.EnumValue(u"tcPink"), -1);
  EXPECT_EQ(TypeInfoOf<bool>().EnumNames, (QStringList{"False", "True"}));

  const TTypeInfo& colours = TypeInfoOf<TSet<TTestColour>>();
  EXPECT_EQ(colours.SetToString(0b101), QStringLiteral("tcRed,tcBlue"));
  EXPECT_EQ(colours.SetToString(0), QString());
  // Starts with a value that no expected result has, so the checks show that the call wrote it.
  uint64_t bits = 99;
  // Brackets, blanks and case do not matter: tcBlue is bit 2 and tcGreen bit 1, together 0b110.
  EXPECT_TRUE(colours.StringToSet(u"[tcBlue, tcgreen]", bits));
  EXPECT_EQ(bits, 0b110u);
  EXPECT_TRUE(colours.StringToSet(u"", bits));
  EXPECT_EQ(bits, 0u);
  // One unknown name fails the whole text, even though tcRed is valid.
  EXPECT_FALSE(colours.StringToSet(u"tcRed,tcPink", bits));
}

TEST(TypeInfo, TheListOfAClassIsBuiltOnceAndSharedByAllItsObjects) {
  std::vector<IntfPtr<TTestBase>> objects;
  // Even indexes hold TTestDerived, so objects[0] is a derived object and the Parent() below is
  // the info of TTestBase.
  for (int i = 0; i < 1000; ++i) objects.emplace_back(i % 2 ? new TTestBase() : new TTestDerived());
  const TPropList* baseList = &objects[0]->ClassInfo().Parent()->Properties();
  for (const IntfPtr<TTestBase>& obj : objects) {
    const TClassInfo& cls = obj->ClassInfo();
    EXPECT_EQ(&cls.Properties(), cls.InheritsFrom(TTestDerived::StaticClassInfo())
                                     ? &TTestDerived::StaticClassInfo().Properties()
                                     : &TTestBase::StaticClassInfo().Properties());
  }
  EXPECT_EQ(baseList, &TTestBase::StaticClassInfo().Properties());
  // The derived classes take over the finished base list, so neither they nor the thousand objects
  // run the block again.
  EXPECT_EQ(gBaseDeclarations, 1);
}

TEST(TypeInfo, EveryObjectKnowsItsClassName) {
  IntfPtr<TTestDerived> derived(new TTestDerived());
  IntfPtr<TTestDerived> unpublished(new TTestUnpublished());
  EXPECT_EQ(derived->ClassName(), QStringLiteral("TTestDerived"));
  EXPECT_EQ(unpublished->ClassName(), QStringLiteral("TTestUnpublished"));
  // Without a block of its own the class shares the info of TTestDerived, yet ClassName above
  // still tells the two apart. Comparing ClassInfo is therefore not enough to identify an exact
  // class.
  EXPECT_EQ(&unpublished->ClassInfo(), &TTestDerived::StaticClassInfo());
  EXPECT_TRUE(unpublished->InheritsFrom(TTestBase::StaticClassInfo()));
  EXPECT_TRUE(derived->InheritsFrom(TObject::StaticClassInfo()));
  EXPECT_FALSE(TTestBase::StaticClassInfo().InheritsFrom(TTestDerived::StaticClassInfo()));
  IntfPtr<TTestLink> plain(new TTestLink());
  EXPECT_EQ(plain->ClassName(), QStringLiteral("TTestLink"));
  EXPECT_EQ(TObject::StaticClassInfo().ClassName(), QStringLiteral("TObject"));
}
