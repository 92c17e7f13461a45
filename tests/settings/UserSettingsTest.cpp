/*
 * Tests the single TOVLUserSettings object together with the settings file chosen by OVLConfig.
 * Values are set in memory and stored by two separate calls, one for the user section and one for
 * the report section. Reopen drops the object and builds it again, so what is read afterwards
 * comes from disk. Organisations are stored as IDs and turned into objects through a registered
 * provider, which a fake with in-memory books replaces here.
 */
#include "settings/SettingsTestSupport.h"

#include "Common/OVLSettingsFileU.h"
#include "Common/OVLUserSettingsU.h"

#include "platform/ini/OVLIniFiles.h"

#include <QHash>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Stand-in reference-book items: an ID and whether the organisation dispatches or manages.
class TFakeItem final : public TObject {
 public:
  TFakeItem(int AID, bool ADispatching, bool AManaging)
      : ID(AID), Dispatching(ADispatching), Managing(AManaging) {}
  int ID;
  bool Dispatching;
  bool Managing;
};

// Answers look-ups from nested tables: book class name, then item ID. An unknown book gives an
// empty table and an unknown ID gives null, so both end as "no item".
class TFakeProvider final : public IUserSettingsItemProvider {
 public:
  TObject* GetClassifierItem(int AItemID, const QString& ABookClassName) const override {
    return FBooks.value(ABookClassName).value(AItemID, nullptr);
  }
  // The cast is unchecked, as in the two methods below, so the books may hold only TFakeItem
  // objects.
  int GetClassifierItemID(const TObject* AItem) const override {
    return static_cast<const TFakeItem*>(AItem)->ID;
  }
  bool IsDispatchingOrganization(const TObject* AItem) const override {
    return static_cast<const TFakeItem*>(AItem)->Dispatching;
  }
  bool IsManagingOrganization(const TObject* AItem) const override {
    return static_cast<const TFakeItem*>(AItem)->Managing;
  }
  // The pointers are not owned: a test's items must live as long as they are looked up.
  QHash<QString, QHash<int, TObject*>> FBooks;
};

class UserSettingsTest : public ::testing::Test {
 protected:
  // The object is shared by the whole process, so one left by an earlier test is dropped first.
  void SetUp() override { TOVLUserSettings::ReleaseInstance(); }
  // The settings object goes before the file it reads from is closed, and the provider is cleared
  // so that no later test finds this one's books.
  void TearDown() override {
    TOVLUserSettings::ReleaseInstance();
    OVLCloseConfigIniFile();
    OVLSetUserSettingsItemProvider(nullptr);
  }
  // A new instance reading the settings file, as at the next start.
  TOVLUserSettings* Reopen() {
    // The old object must go first; otherwise OVLUserSettings would hand back the same one with
    // its values still in memory. A pointer obtained earlier is no longer usable after this call,
    // which is why the tests assign the result to s again.
    TOVLUserSettings::ReleaseInstance();
    OVLConfig(IniPath());
    return OVLUserSettings();
  }
  QString IniPath() const { return FDir.filePath(u"OVLClient.ini"_s); }
  QTemporaryDir FDir;
};

TEST_F(UserSettingsTest, MissingSectionsGiveTheDefaults) {
  TOVLUserSettings* s = Reopen();
  EXPECT_EQ(s->UserOrganizationID(), -1);
  EXPECT_EQ(s->UserTESNEnterpriseID(), -1);
  EXPECT_EQ(s->UserTimeZone(), -1);
  // Joined with "or", so a single flag that defaults to true fails the check. The report texts
  // below are added up for the same reason: the sum is empty only if each of them is.
  EXPECT_FALSE(s->HighlightDismountedEquipment() || s->AutoFillSecondEquipmentDates() ||
               s->SaveFilterState() || s->NotShowDismountedSecondEquipmentInFunctionCard() ||
               s->AutoFillEstimationInCards());
  EXPECT_EQ(s->ReportExecutor() + s->ReportExecutorPhone() + s->ReportManager() +
                s->ReportSenderOrganization() + s->ReportSenderMinistry() + s->ReportSenderAddress() +
                s->ReportRecipient() + s->ReportRecipientAddress(),
            QString());
  EXPECT_EQ(s->GetUserOrganization(), nullptr);
  EXPECT_FALSE(s->GetHasFilterSettings());

  s->WriteUserSettings();
  TIniFile ini(IniPath());
  // Saving untouched defaults still writes all eight keys in a fixed order, with -1 for an unset
  // number and 0 for a false flag.
  EXPECT_EQ(ini.ReadSectionValues(u"UserSettings"_s),
            (QStringList{u"UserOrganization=-1"_s, u"UserTESNEnterprise=-1"_s, u"UserTimeZone=-1"_s,
                         u"HighlightDismountedEquipment=0"_s, u"AutoFillSecondEquipmentDates=0"_s,
                         u"SaveFilterState=0"_s, u"NotShowDismountedSecondEquipmentInFunctionCard=0"_s,
                         u"AutoFillEstimationInCards=0"_s}));
}

TEST_F(UserSettingsTest, EveryKeyRoundTrips) {
  TOVLUserSettings* s = Reopen();
  s->SetUserOrganizationID(12);
  s->SetUserTESNEnterpriseID(34);
  // Zero is a real time zone value and must not be confused with the unset -1.
  s->SetUserTimeZone(0);
  s->SetHighlightDismountedEquipment(true);
  s->SetAutoFillSecondEquipmentDates(true);
  s->SetSaveFilterState(true);
  s->SetNotShowDismountedSecondEquipmentInFunctionCard(true);
  s->SetAutoFillEstimationInCards(true);
  s->SetReportExecutor(u"Иванов И.И."_s);
  s->SetReportExecutorPhone(u"+7 (495) 000-00-00"_s);
  s->SetReportManager(u"Петров П.П."_s);
  s->SetReportSenderOrganization(u"АО \"Энерго\""_s);
  s->SetReportSenderMinistry(u"Министерство энергетики"_s);
  // The semicolon inside the value must not start a comment, and the quotes in the organisation
  // name above must come back unchanged.
  s->SetReportSenderAddress(u"Москва; ул. Ленина, д. 1"_s);
  s->SetReportRecipient(u"Диспетчерский центр"_s);
  s->SetReportRecipientAddress(u"Санкт-Петербург"_s);
  s->WriteUserSettings();
  s->WriteReportSettings();

  TIniFile ini(IniPath());
  EXPECT_EQ(ini.ReadSection(u"ReportSettings"_s),
            (QStringList{u"Executor"_s, u"ExecutorPhone"_s, u"Manager"_s, u"SenderOrganization"_s,
                         u"SenderMinistry"_s, u"SenderAddress"_s, u"Recipient"_s, u"RecipientAddress"_s}));

  s = Reopen();
  EXPECT_EQ(s->UserOrganizationID(), 12);
  EXPECT_EQ(s->UserTESNEnterpriseID(), 34);
  EXPECT_EQ(s->UserTimeZone(), 0);
  EXPECT_TRUE(s->HighlightDismountedEquipment() && s->AutoFillSecondEquipmentDates() &&
              s->SaveFilterState() && s->NotShowDismountedSecondEquipmentInFunctionCard() &&
              s->AutoFillEstimationInCards());
  EXPECT_EQ(s->ReportExecutor(), u"Иванов И.И."_s);
  EXPECT_EQ(s->ReportExecutorPhone(), u"+7 (495) 000-00-00"_s);
  EXPECT_EQ(s->ReportManager(), u"Петров П.П."_s);
  EXPECT_EQ(s->ReportSenderOrganization(), u"АО \"Энерго\""_s);
  EXPECT_EQ(s->ReportSenderMinistry(), u"Министерство энергетики"_s);
  EXPECT_EQ(s->ReportSenderAddress(), u"Москва; ул. Ленина, д. 1"_s);
  EXPECT_EQ(s->ReportRecipient(), u"Диспетчерский центр"_s);
  EXPECT_EQ(s->ReportRecipientAddress(), u"Санкт-Петербург"_s);

  // Each write touches its own section only.
  s->SetUserTimeZone(5);
  s->SetReportManager(u"changed"_s);
  // Only the user section is stored. The changed manager stays in memory and is lost in Reopen, so
  // the old name is read back.
  s->WriteUserSettings();
  s = Reopen();
  EXPECT_EQ(s->UserTimeZone(), 5);
  EXPECT_EQ(s->ReportManager(), u"Петров П.П."_s);
}

TEST_F(UserSettingsTest, BadValuesReadAsDefaults) {
  // Names are matched without regard to case. "abc" and the empty value are not numbers and give
  // -1, "yes" gives the default false, while 2 and -1 are non-zero and therefore true.
  WriteFileBytes(IniPath(),
                 "[usersettings]\nuserorganization=abc\nUserTimeZone=\nSaveFilterState=2\n"
                 "HighlightDismountedEquipment=yes\nAutoFillEstimationInCards=-1\n");
  TOVLUserSettings* s = Reopen();
  EXPECT_EQ(s->UserOrganizationID(), -1);
  EXPECT_EQ(s->UserTimeZone(), -1);
  EXPECT_TRUE(s->SaveFilterState());
  EXPECT_FALSE(s->HighlightDismountedEquipment());
  EXPECT_TRUE(s->AutoFillEstimationInCards());
}

TEST_F(UserSettingsTest, ItemsThroughTheRegisteredBooks) {
  TFakeItem dispatcher(5, true, false);
  TFakeItem owner(6, false, true);
  TFakeItem tesn(9, false, false);
  auto provider = std::make_shared<TFakeProvider>();
  // The keys are the book class names that the settings ask the provider for, so they must match
  // exactly.
  provider->FBooks[u"TOVLOrganizations"_s] = {{5, &dispatcher}, {6, &owner}};
  provider->FBooks[u"TOVLTESNEnterprises"_s] = {{9, &tesn}};

  TOVLUserSettings* s = Reopen();
  s->SetUserOrganizationID(5);
  EXPECT_EQ(s->GetUserOrganization(), nullptr);  // no books registered yet
  OVLSetUserSettingsItemProvider(provider);

  EXPECT_EQ(s->GetUserOrganization(), &dispatcher);
  // Both getters start from the same stored ID and return the item only if the provider confirms
  // the role. Item 5 dispatches but does not manage, so the second one gives null.
  EXPECT_EQ(s->GetUserDispatchingOrganization(), &dispatcher);
  EXPECT_EQ(s->GetUserManagingOrganization(), nullptr);
  EXPECT_TRUE(s->GetHasFilterSettings());

  // Passing an object stores its ID, 6 here; the later getters look the item up again.
  s->SetUserOrganization(&owner);
  EXPECT_EQ(s->UserOrganizationID(), 6);
  EXPECT_EQ(s->GetUserDispatchingOrganization(), nullptr);
  EXPECT_EQ(s->GetUserManagingOrganization(), &owner);

  s->SetUserOrganizationID(77);  // an organisation deleted since
  EXPECT_EQ(s->GetUserOrganization(), nullptr);
  // The answer depends on items that are found, not on stored IDs: 77 is set but leads to nothing,
  // and no enterprise is chosen yet. Further down the enterprise alone is enough to make it true.
  EXPECT_FALSE(s->GetHasFilterSettings());
  s->SetUserTESNEnterprise(&tesn);
  EXPECT_EQ(s->UserTESNEnterpriseID(), 9);
  EXPECT_EQ(s->GetUserTESNEnterprise(), &tesn);
  EXPECT_TRUE(s->GetHasFilterSettings());

  s->SetUserOrganization(nullptr);
  s->SetUserTESNEnterprise(nullptr);
  // Choosing no item is stored as -1, the same value as in a fresh file.
  EXPECT_EQ(s->UserOrganizationID(), -1);
  EXPECT_EQ(s->UserTESNEnterpriseID(), -1);
}

TEST_F(UserSettingsTest, ReplacedSettingsFileIsFollowedAndRestartFlag) {
  TOVLUserSettings* s = Reopen();
  OVLConfig(FDir.filePath(u"second.ini"_s));  // frees the object the settings read from
  // The settings object was created while the first file was open. The write must reach the file
  // that is current now and not the object freed by OVLConfig.
  s->SetSaveFilterState(true);
  s->WriteUserSettings();
  EXPECT_TRUE(
      TIniFile(FDir.filePath(u"second.ini"_s)).ReadBool(u"UserSettings"_s, u"SaveFilterState"_s, false));
  OVLCloseConfigIniFile();
  // With no settings file open, the write raises an exception and does not drop the values
  // silently.
  EXPECT_THROW(s->WriteUserSettings(), Exception);

  // The flag belongs to the process, so this check holds only while nothing earlier in the same
  // run has asked for a restart.
  EXPECT_FALSE(OVLNeedsRestart());
  OVLRequestRestart();
  EXPECT_TRUE(OVLNeedsRestart());
}

}  // namespace
