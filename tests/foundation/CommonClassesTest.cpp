/*
 * Checks the life cycle of singletons, the class registry with its helper lookup, and a cache that
 * owns its objects. The test services write each hook call to a shared event log, and static
 * switches make chosen hooks raise, so a test can compare the exact order of calls after a success
 * or a failure. Singletons are global, so the fixture releases the singleton list before and after
 * its tests. Failures during a start-up or release of the whole list are read from a message sink,
 * since they don't reach the caller.
 */
#include "Common/CommonClassesU.h"
#include "platform/messages/OVLMessageService.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Filled by the service hooks in call order. Tests clear it after their setup calls so that only
// the step under test is compared.
QStringList Events;

// Entries start with ClassName(), so a derived service that inherits these hooks logs under its
// own name.
class TTestServiceA : public TBaseSingleton {
  OVL_SINGLETON(TTestServiceA)
 public:
  // The derived service shares these statics, so FailStartup and FailInitialize hit both classes.
  // Shutdown is switched by class name instead, to let one service fail while the other succeeds.
  static inline bool FailStartup = false;
  static inline bool FailInitialize = false;
  static inline QString FailShutdownOf;  // the class whose DoShutdown raises

 protected:
  TTestServiceA() = default;
  void InitializeInstance() override {
    // The event is logged before the throw, so a failed call shows up in the log too.
    Events << ClassName() + QStringLiteral(".Initialize");
    if (FailInitialize) throw Exception(QStringLiteral("init failed"));
  }
  void FinalizeInstance() override { Events << ClassName() + QStringLiteral(".Finalize"); }
  void DoStartup() override {
    Events << ClassName() + QStringLiteral(".Startup");
    if (FailStartup) throw Exception(QStringLiteral("startup failed"));
  }
  void DoShutdown() override {
    Events << ClassName() + QStringLiteral(".Shutdown");
    if (FailShutdownOf == ClassName()) throw Exception(ClassName() + QStringLiteral(" shutdown failed"));
  }
};
OVL_DEFINE_CLASS(TTestServiceA, TBaseSingleton)

class TTestServiceB final : public TTestServiceA {
  // Its own declaration gives this class an instance separate from its parent's, although the
  // hooks are inherited.
  OVL_SINGLETON(TTestServiceB)
 protected:
  TTestServiceB() = default;
};
OVL_DEFINE_CLASS(TTestServiceB, TTestServiceA)

class TTestCore final : public TBaseCore {
  OVL_SINGLETON(TTestCore)
 protected:
  TTestCore() = default;
};
OVL_DEFINE_CLASS(TTestCore, TBaseCore)

class Singletons : public ::testing::Test {
 protected:
  void SetUp() override {
    // Releasing runs the hooks, which write to Events, so this has to come before the log is
    // cleared.
    TSingletonList::ReleaseInstance();
    Events.clear();
    TTestServiceA::FailStartup = false;
    TTestServiceA::FailInitialize = false;
    TTestServiceA::FailShutdownOf.clear();
  }
  void TearDown() override { TSingletonList::ReleaseInstance(); }
};

}  // namespace

TEST_F(Singletons, AccessCodeZeroCreatesNothing) {
  // Access code 0 asks for an existing instance without creating one. Even the singleton list must
  // not come into being through the question.
  EXPECT_EQ(TBaseSingleton::GetInstance<TTestServiceA>(0), nullptr);
  EXPECT_FALSE(TTestServiceA::HasInstance());
  EXPECT_FALSE(HasSingletonList());
  EXPECT_TRUE(Events.isEmpty());
}

TEST_F(Singletons, DerivedClassIsASingletonOfItsOwn) {
  TTestServiceA* a = TTestServiceA::Instance();
  TTestServiceB* b = TTestServiceB::Instance();
  EXPECT_NE(static_cast<TTestServiceA*>(b), a);
  EXPECT_EQ(TTestServiceA::Instance(), a);
  EXPECT_EQ(TTestServiceB::Instance(), b);
  EXPECT_EQ(SingletonList()->GetItemCount(), 2);
  // Positions follow the order of creation: A is 0 and B is 1.
  EXPECT_EQ(TBaseSingleton::IndexOf(TTestServiceB::ClassInfo()), 1);
  EXPECT_EQ(SingletonList()->GetItemClass(0), TTestServiceA::ClassInfo());
}

TEST_F(Singletons, HooksRunInOrderAndReleaseGivesAFreshInstance) {
  TTestServiceA::Instance();
  // The first access runs both hooks before Instance returns.
  EXPECT_EQ(Events, QStringList({QStringLiteral("TTestServiceA.Initialize"),
                                 QStringLiteral("TTestServiceA.Startup")}));
  Events.clear();
  TTestServiceA::ReleaseInstance();
  EXPECT_EQ(Events, QStringList({QStringLiteral("TTestServiceA.Shutdown"),
                                 QStringLiteral("TTestServiceA.Finalize")}));
  EXPECT_FALSE(TTestServiceA::HasInstance());
  Events.clear();
  TTestServiceA::Instance();
  EXPECT_EQ(Events.size(), 2);
}

TEST_F(Singletons, FailedInitializeLeavesTheListAndReachesTheCaller) {
  TTestServiceA::FailInitialize = true;
  EXPECT_THROW(TTestServiceA::Instance(), Exception);
  EXPECT_FALSE(TTestServiceA::HasInstance());
  EXPECT_EQ(SingletonList()->GetItemCount(), 0);
  // Finalize runs even after Initialize has raised, so a FinalizeInstance must cope with an
  // instance that is only partly set up.
  EXPECT_EQ(Events.last(), QStringLiteral("TTestServiceA.Finalize"));
}

TEST_F(Singletons, StartupVisitsExistingSingletonsAgainAndAFailureDoesNotStopTheOthers) {
  TTestCore* core = TTestCore::Instance();
  TTestServiceA::Instance();
  TTestServiceB::Instance();
  Events.clear();
  // Set only after both services exist, because creating them runs the same Startup hook and would
  // raise here in the test.
  TTestServiceA::FailStartup = true;  // both A and B raise from the list's start-up
  TScopedMessageSink sink;
  core->StartUpSingletons();
  EXPECT_EQ(Events,
            QStringList({QStringLiteral("TTestServiceA.Startup"), QStringLiteral("TTestServiceB.Startup")}));
  // Both failures arrive as messages, and StartUpSingletons itself returns normally.
  ASSERT_EQ(sink->Messages().size(), 2);
  EXPECT_EQ(sink->Messages()[0].Text, QStringLiteral("startup failed"));

  Events.clear();
  TTestServiceA::FailStartup = false;
  // This shutdown goes in creation order, A then B, and runs no Finalize: the instances stay
  // alive. Releasing the list goes the other way round.
  core->ShutDownSingletons();
  EXPECT_EQ(Events, QStringList({QStringLiteral("TTestServiceA.Shutdown"),
                                 QStringLiteral("TTestServiceB.Shutdown")}));
}

TEST_F(Singletons, ReleasingTheListReleasesLastCreatedFirst) {
  TTestServiceA::Instance();
  TTestServiceB::Instance();
  Events.clear();
  // B may rely on A, which was created earlier, so B is shut down and finalized completely before
  // A is touched.
  TSingletonList::ReleaseInstance();
  EXPECT_EQ(
      Events,
      QStringList({QStringLiteral("TTestServiceB.Shutdown"), QStringLiteral("TTestServiceB.Finalize"),
                   QStringLiteral("TTestServiceA.Shutdown"), QStringLiteral("TTestServiceA.Finalize")}));
  EXPECT_FALSE(HasSingletonList());
}

TEST_F(Singletons, AFailedReleaseAtExitIsReportedAndTheOthersAreStillReleased) {
  TTestServiceA::Instance();
  TTestServiceB::Instance();
  Events.clear();
  TTestServiceA::FailShutdownOf = QStringLiteral("TTestServiceB");
  TScopedMessageSink sink;
  TSingletonList::ReleaseInstance();
  ASSERT_EQ(sink->Messages().size(), 1);
  EXPECT_EQ(sink->Messages()[0].Text, QStringLiteral("TTestServiceB shutdown failed"));
  // B's Finalize is missing because its Shutdown raised first. A still gets both of its hooks.
  EXPECT_EQ(Events,
            QStringList({QStringLiteral("TTestServiceB.Shutdown"), QStringLiteral("TTestServiceA.Shutdown"),
                         QStringLiteral("TTestServiceA.Finalize")}));
  EXPECT_FALSE(HasSingletonList());
}

TEST_F(Singletons, MisuseRaisesESingletonWithItsText) {
  try {
    TBaseSingleton::GetInstance<TTestServiceA>(3);
    FAIL();
  } catch (const ESingleton& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Illegal AccessCode 3 in GetInstance"));
  }
  try {
    TBaseSingleton::Create(TTestServiceA::ClassInfo());
  } catch (const ESingleton& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Access class TTestServiceA through Instance only"));
  }
  EXPECT_THROW(TSingletonList::GetInstance(3), ESingleton);
}

namespace {

// Three classes in one line of descent, so a lookup can match exactly, through a parent or through
// a more distant ancestor.
class TBaseModel : public TObject {
  OVL_CLASS(TBaseModel)
};
OVL_DEFINE_CLASS(TBaseModel, TObject)
class TDerivedModel : public TBaseModel {
  OVL_CLASS(TDerivedModel)
};
OVL_DEFINE_CLASS(TDerivedModel, TBaseModel)
class TMostDerivedModel final : public TDerivedModel {
  OVL_CLASS(TMostDerivedModel)
};
OVL_DEFINE_CLASS(TMostDerivedModel, TDerivedModel)

#define OVL_TEST_MAP_ITEM(Name, Pair)                       \
  class Name final : public TCustomClassMapItem {           \
    OVL_CLASS(Name)                                         \
   public:                                                  \
    static TClass PairClass() { return Pair::ClassInfo(); } \
  };                                                        \
  OVL_DEFINE_CLASS(Name, TCustomClassMapItem)

OVL_TEST_MAP_ITEM(TBaseHelper, TBaseModel)
OVL_TEST_MAP_ITEM(TDerivedHelper, TDerivedModel)
OVL_TEST_MAP_ITEM(TSecondDerivedHelper, TDerivedModel)

class TTestClassMaps final : public TCustomClassMaps {
  OVL_SINGLETON(TTestClassMaps)
 protected:
  TTestClassMaps() = default;
};
OVL_DEFINE_CLASS(TTestClassMaps, TCustomClassMaps)

}  // namespace

TEST_F(Singletons, ClassListKeepsTheFirstPositionOfARepeatedClassAndPutsNewOnesFirst) {
  TTestClassMaps* list = TTestClassMaps::Instance();
  // A new class goes to the front, so TDerivedModel also gets 0 and pushes TBaseModel to 1.
  // Registering TBaseModel again returns that 1 and moves nothing; a null class gives -1.
  EXPECT_EQ(list->RegisterClass(TBaseModel::ClassInfo()), 0);
  EXPECT_EQ(list->RegisterClass(TDerivedModel::ClassInfo()), 0);
  EXPECT_EQ(list->RegisterClass(TBaseModel::ClassInfo()), 1);
  EXPECT_EQ(list->RegisterClass(nullptr), -1);
  EXPECT_EQ(list->GetList(), QList<TClass>({TDerivedModel::ClassInfo(), TBaseModel::ClassInfo()}));
  EXPECT_EQ(list->GetList([](TClass c) { return c == TBaseModel::ClassInfo(); }),
            QList<TClass>({TBaseModel::ClassInfo()}));
  // Starts at 0 so that the -1 below must have been written by the failed Find.
  int index = 0;
  EXPECT_FALSE(list->Find(TMostDerivedModel::ClassInfo(), index));
  EXPECT_EQ(index, -1);
  list->UnregisterClass(TDerivedModel::ClassInfo());
  EXPECT_TRUE(list->Find(TBaseModel::ClassInfo(), index));
  EXPECT_EQ(index, 0);
}

TEST_F(Singletons, PairClassIsTheNearestRegisteredAncestorAndTheOldestForAnExactMatch) {
  TTestClassMaps* maps = TTestClassMaps::Instance();
  // The order of registration matters, because two helpers serve TDerivedModel and the lookup
  // chooses between them by age.
  maps->RegisterMapItem<TBaseHelper>();
  maps->RegisterMapItem<TDerivedHelper>();
  maps->RegisterMapItem<TSecondDerivedHelper>();
  // No helper is registered for this class itself, so its nearest ancestor TDerivedModel decides,
  // and there the newest helper wins. The exact match on the next line gives the oldest one.
  EXPECT_EQ(maps->GetPairClass(TMostDerivedModel::ClassInfo()), TSecondDerivedHelper::ClassInfo());
  EXPECT_EQ(maps->GetPairClass(TDerivedModel::ClassInfo()), TDerivedHelper::ClassInfo());
  EXPECT_EQ(maps->GetPairClass(TBaseModel::ClassInfo()), TBaseHelper::ClassInfo());
  // TObject lies above the registered classes. The search goes from a class up to its ancestors
  // and never down, so nothing is found.
  EXPECT_EQ(maps->GetPairClass(TObject::ClassInfo()), nullptr);
  EXPECT_EQ(maps->GetPairClass(nullptr), nullptr);
}

namespace {
// Counts living instances in the caller's int, which has to outlive the cache that owns the
// objects.
class TCountedObject final : public TObject {
 public:
  explicit TCountedObject(int& ALive) : FLive(ALive) { ++FLive; }
  ~TCountedObject() override { --FLive; }

 private:
  int& FLive;
};
}  // namespace

TEST(CustomCache, OwnsAndFreesItsObjects) {
  int live = 0;
  {
    TCustomCache cache;
    // The unique_ptr passes ownership to the cache, and Add returns the position of the new
    // object.
    EXPECT_EQ(cache.Add(std::make_unique<TCountedObject>(live)), 0);
    EXPECT_EQ(cache.Add(std::make_unique<TCountedObject>(live)), 1);
    cache.Clear();
    EXPECT_EQ(live, 0);
    EXPECT_EQ(cache.GetCount(), 0);
    // Added after Clear so that the cache's destructor has an object left to free.
    cache.Add(std::make_unique<TCountedObject>(live));
  }
  EXPECT_EQ(live, 0);
}
