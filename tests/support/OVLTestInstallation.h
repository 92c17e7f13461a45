#pragma once

// The client's books over a fresh database of each backend, as after start-up: the books are registered
// once for the suite (the data access service keeps its answers per book for the whole run, so the books
// must outlive every read of the suite), each test seeds its own database, starts the database layer with
// the data access service as the books' storage and empties the books again afterwards. The log is kept
// quiet for the test. Link with ovl_test_installation.
//
//   class DeviceTest : public TOVLInstallationTest {
//    protected:
//     DeviceTest() : TOVLInstallationTest(KSeed, {u"SecondEquipmentPanel"_s}) {}
//     void SetUp() override {
//       TOVLInstallationTest::SetUp();
//       if (!IsInstalled()) return;
//       ReadBooks();                                  // every book, as at start
//     }
//   };
//   OVL_INSTANTIATE_DB_SUITE(DeviceTest);

#include "Common/OVLObjectStorageU.h"
#include "Common/OVLUserSettingsU.h"
#include "DAL/OVLDALU.h"
#include "support/OVLTestDatabase.h"
#include "support/OVLTestLogger.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// Sets one user setting for as long as it lives, then puts the previous value back:
//   TScopedUserSetting zone(&TOVLUserSettings::UserTimeZone, &TOVLUserSettings::SetUserTimeZone, 0);
template <class T>
class TScopedUserSetting final {
 public:
  using TGetter = T (TOVLUserSettings::*)() const;
  using TSetter = void (TOVLUserSettings::*)(T);
  TScopedUserSetting(TGetter AGetter, TSetter ASetter, T AValue)
      : FSetter(ASetter), FPrevious((OVLUserSettings()->*AGetter)()) {
    (OVLUserSettings()->*FSetter)(AValue);
  }
  ~TScopedUserSetting() { (OVLUserSettings()->*FSetter)(FPrevious); }
  TScopedUserSetting(const TScopedUserSetting&) = delete;
  TScopedUserSetting& operator=(const TScopedUserSetting&) = delete;

 private:
  TSetter FSetter;
  T FPrevious;
};

class TOVLInstallationTest : public TOVLDatabaseTest {
 protected:
  // ASeed: the statements that fill the database; ASeededTables: the tables to which it gives IDs of its
  // own, whose identity then moves past them (new rows must follow the seed on PostgreSQL too).
  TOVLInstallationTest(QString ASeed, QStringList ASeededTables);

  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  // False when the backend is skipped or the start failed: a subclass's SetUp returns then.
  bool IsInstalled() const { return FInstalled && !IsSkipped() && !HasFatalFailure(); }

  // Each test starts from the books of its own database only; the last registered go first, so no item
  // is left pointing at one already freed.
  static void EmptyBooks();
  // Reads every registered book in registration order.
  static void ReadBooks();
  // As at the next start: the books registered anew over a new data access service, with AStorage (the
  // data access service when null) as their storage, and read in registration order. With AOnlyUnread a
  // book that an earlier read filled as another's reference is not read again.
  void Restart(IClassifierStorage* AStorage = nullptr, bool AOnlyUnread = false);
  // What the test logged so far.
  const QStringList& LogEntries() const { return FLog->Entries(); }

 private:
  QString FSeed;
  QStringList FSeededTables;
  bool FInstalled = false;
  std::optional<TScopedTestLogger> FLog;
  std::unique_ptr<TScopedClassifierStorage> FStorage;  // set by Restart
};
