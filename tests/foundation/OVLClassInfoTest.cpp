/*
 * Builds a three-level hierarchy under TObject and checks what its class descriptions answer about
 * ancestry, creation, casts and lookup by name. The descriptions are compared by address, so each
 * class must have exactly one.
 */
#include "Common/OVLClassInfoU.h"

#include <gtest/gtest.h>

namespace {

class TBaseThing : public TObject {
  OVL_CLASS(TBaseThing)
 public:
  // Pure virtual, which leaves the class without a factory: CanCreate is false and Create raises
  // std::logic_error.
  virtual int Kind() const = 0;
};
OVL_DEFINE_CLASS(TBaseThing, TObject)

class TThing : public TBaseThing {
  OVL_CLASS(TThing)
 public:
  int Kind() const override { return 1; }
};
OVL_DEFINE_CLASS(TThing, TBaseThing)

class TSpecialThing final : public TThing {
  OVL_CLASS(TSpecialThing)
 public:
  int Kind() const override { return 2; }
};
OVL_DEFINE_CLASS(TSpecialThing, TThing)

}  // namespace

TEST(ClassInfo, InheritanceAndDistance) {
  TClass special = TSpecialThing::ClassInfo();
  EXPECT_TRUE(special->InheritsFrom(TThing::ClassInfo()));
  EXPECT_TRUE(special->InheritsFrom(special));
  EXPECT_FALSE(TThing::ClassInfo()->InheritsFrom(special));
  EXPECT_FALSE(special->InheritsFrom(nullptr));
  // Counts the steps up: TThing, TBaseThing, TObject. A class that is not an ancestor gives -1.
  EXPECT_EQ(special->DistanceTo(TObject::ClassInfo()), 3);
  EXPECT_EQ(TThing::ClassInfo()->DistanceTo(special), -1);
}

TEST(ClassInfo, FactoryCreatesExactClassAndRefusesAbstract) {
  auto object = TSpecialThing::ClassInfo()->Create();
  ASSERT_TRUE(object);
  EXPECT_EQ(object->ClassType(), TSpecialThing::ClassInfo());
  EXPECT_EQ(object->ClassName(), QStringLiteral("TSpecialThing"));
  EXPECT_FALSE(TBaseThing::ClassInfo()->CanCreate());
  EXPECT_THROW(TBaseThing::ClassInfo()->Create(), std::logic_error);
}

TEST(ClassInfo, ObjectCastAndRegistry) {
  TThing thing;
  TObject* object = &thing;
  EXPECT_EQ(ObjectCast<TBaseThing>(object), &thing);
  EXPECT_EQ(ObjectCast<TSpecialThing>(object), nullptr);
  EXPECT_EQ(ObjectCast<TThing>(static_cast<TObject*>(nullptr)), nullptr);

  // Defining a class does not register it; Find knows the name only after Register.
  EXPECT_EQ(TClassRegistry::Find(QStringLiteral("TThing")), nullptr);
  TClassRegistry::Register(TThing::ClassInfo());
  EXPECT_EQ(TClassRegistry::Find(QStringLiteral("TThing")), TThing::ClassInfo());
}
