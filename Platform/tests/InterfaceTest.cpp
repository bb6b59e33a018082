/*
 * Checks reference-counted interface pointers with a small family: IDog extends IAnimal, while
 * IUnrelated stands apart and must be refused. TDog implements the family and its destructor
 * raises gDestroyed, which both tests share and therefore set to zero first.
 */
#include "Platform/InterfacedObject.h"
#include "Platform/IntfPtr.h"

#include <gtest/gtest.h>

namespace {

class IAnimal : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{11111111-2222-3333-4444-555555555555}")
  virtual int Legs() = 0;
};

class IDog : public virtual IAnimal {
 public:
  BREVIK_INTERFACE(IAnimal, "{11111111-2222-3333-4444-666666666666}")
  virtual QString Bark() = 0;
};

class IUnrelated : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{11111111-2222-3333-4444-777777777777}")
};

int gDestroyed = 0;

class TDog final : public TInterfaced<TInterfacedObject, IDog> {
 public:
  ~TDog() override { ++gDestroyed; }
  int Legs() override { return 4; }
  QString Bark() override { return QStringLiteral("woof"); }
};

}  // namespace

TEST(Interface, QueryAnswersTheInterfaceItsAncestorsAndRefusesOthers) {
  gDestroyed = 0;
  {
    IntfPtr<IDog> dog(new TDog());
    EXPECT_EQ(dog->Bark(), QStringLiteral("woof"));
    IntfPtr<IAnimal> animal = dog.As<IAnimal>();
    ASSERT_TRUE(animal);
    EXPECT_EQ(animal->Legs(), 4);
    EXPECT_TRUE(dog.As<IInterface>());
    EXPECT_FALSE(dog.As<IUnrelated>());
    // Starts as a non-null value, so the check below proves that a refused query clears the output
    // pointer.
    void* raw = reinterpret_cast<void*>(1);
    EXPECT_EQ(dog->QueryInterface(IUnrelated::IID, &raw), E_NOINTERFACE);
    EXPECT_EQ(raw, nullptr);
  }
  EXPECT_EQ(gDestroyed, 1);
}

TEST(Interface, CountStartsAtZeroAndTheLastReleaseDestroys) {
  gDestroyed = 0;
  auto* dog = new TDog();
  // A new object has no owner yet; the first IntfPtr brings the count to one.
  EXPECT_EQ(dog->RefCount(), 0);
  IntfPtr<IDog> a(dog);
  IntfPtr<IDog> b = a;
  EXPECT_EQ(dog->RefCount(), 2);
  a = nullptr;
  EXPECT_EQ(gDestroyed, 0);
  IntfPtr<IDog> moved = std::move(b);
  // Clearing a took one reference away and the move handed b's over without adding another, so 2
  // becomes 1.
  EXPECT_EQ(dog->RefCount(), 1);
  moved.reset();
  EXPECT_EQ(gDestroyed, 1);
}
