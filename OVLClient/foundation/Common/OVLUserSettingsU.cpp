/*
 * Holds the user and report settings in memory and moves them to and from two sections of the
 * settings file. DoStartup fetches the file and loads everything once; after that changes reach
 * the file only through the two write methods. The chosen organization and enterprise are kept as
 * ids, and a replaceable provider turns them into objects whenever they are asked for. The
 * provider and the restart flag are shared by the whole process.
 */
#include "Common/OVLUserSettingsU.h"

#include "Common/OVLExceptionsU.h"
#include "Common/OVLSettingsFileU.h"

#include "platform/ini/OVLIniFiles.h"

OVL_DEFINE_CLASS(TOVLUserSettings, TBaseSingleton)

namespace {

const QString kUserSettings = QStringLiteral("UserSettings");
const QString kReportSettings = QStringLiteral("ReportSettings");

// Nothing here clears the flag, so a request holds until the process ends.
bool gNeedsRestart = false;

std::shared_ptr<IUserSettingsItemProvider>& ItemProvider() {
  static std::shared_ptr<IUserSettingsItemProvider> provider;
  return provider;
}

}  // namespace

void OVLSetUserSettingsItemProvider(std::shared_ptr<IUserSettingsItemProvider> AProvider) {
  ItemProvider() = std::move(AProvider);
}

TOVLUserSettings* OVLUserSettings() { return TOVLUserSettings::Instance(); }

void OVLRequestRestart() { gNeedsRestart = true; }

bool OVLNeedsRestart() { return gNeedsRestart; }

// Runs its body once. FStarted is set before the file is fetched, because opening the file can
// call back into this object through ReplaceConfigIniFile.
void TOVLUserSettings::DoStartup() {
  if (FStarted) return;
  FStarted = true;
  FIniFile = OVLGetConfigIniFile();
  ReadSettings();
}

// The id -1 means "nothing chosen". Without a provider the result is also nullptr, so callers must
// expect null even for a stored id.
TObject* TOVLUserSettings::GetClassifierItem(int AItemID, const QString& AItemClass) const {
  if (AItemID == -1 || !ItemProvider()) return nullptr;
  return ItemProvider()->GetClassifierItem(AItemID, AItemClass);
}

// The reverse of GetClassifierItem: no item, or no provider, gives -1.
int TOVLUserSettings::GetClassifierItemID(const TObject* AItem) {
  if (!AItem || !ItemProvider()) return -1;
  return ItemProvider()->GetClassifierItemID(AItem);
}

TObject* TOVLUserSettings::GetUserOrganization() const {
  return GetClassifierItem(FUserOrganizationID, OrganizationsClassName);
}

TObject* TOVLUserSettings::GetUserTESNEnterprise() const {
  return GetClassifierItem(FUserTESNEnterpriseID, TESNEnterprisesClassName);
}

// Only the id is kept, so the item itself is not held. The file is not touched until
// WriteUserSettings.
void TOVLUserSettings::SetUserOrganization(const TObject* AValue) {
  FUserOrganizationID = GetClassifierItemID(AValue);
}

void TOVLUserSettings::SetUserTESNEnterprise(const TObject* AValue) {
  FUserTESNEnterpriseID = GetClassifierItemID(AValue);
}

TObject* TOVLUserSettings::GetUserDispatchingOrganization() const {
  TObject* organization = GetUserOrganization();
  // The provider needs no check of its own: GetUserOrganization returns an object only when a
  // provider is set.
  return organization && ItemProvider()->IsDispatchingOrganization(organization) ? organization : nullptr;
}

TObject* TOVLUserSettings::GetUserManagingOrganization() const {
  TObject* organization = GetUserOrganization();
  return organization && ItemProvider()->IsManagingOrganization(organization) ? organization : nullptr;
}

// Tests the resolved objects, not the ids, so a stored id that the provider answers with null does
// not count as a filter.
bool TOVLUserSettings::GetHasFilterSettings() const {
  return GetUserTESNEnterprise() != nullptr || GetUserOrganization() != nullptr;
}

// The read and write helpers use FIniFile unchecked, so each method that calls them starts with
// this test.
void TOVLUserSettings::RequireIniFile() const {
  if (!FIniFile) throw Exception(QStringLiteral("Assertion failure: TOVLUserSettings has no settings file"));
}

void TOVLUserSettings::ReadSettings() {
  RequireIniFile();
  // The helpers take their section from this member, so it has to be set before the first read.
  // With the wrong section a read would quietly return the default.
  FCurrentSection = kUserSettings;
  FUserOrganizationID = ReadInt(QStringLiteral("UserOrganization"));
  FUserTESNEnterpriseID = ReadInt(QStringLiteral("UserTESNEnterprise"));
  FUserTimeZone = ReadInt(QStringLiteral("UserTimeZone"));
  FHighlightDismountedEquipment = ReadBoolean(QStringLiteral("HighlightDismountedEquipment"));
  FAutoFillSecondEquipmentDates = ReadBoolean(QStringLiteral("AutoFillSecondEquipmentDates"));
  FSaveFilterState = ReadBoolean(QStringLiteral("SaveFilterState"));
  FNotShowDismountedSecondEquipmentInFunctionCard =
      ReadBoolean(QStringLiteral("NotShowDismountedSecondEquipmentInFunctionCard"));
  FAutoFillEstimationInCards = ReadBoolean(QStringLiteral("AutoFillEstimationInCards"));

  // From here on the helpers read the report section; a new user setting must be read above this
  // line.
  FCurrentSection = kReportSettings;
  FReportExecutor = ReadStr(QStringLiteral("Executor"));
  FReportExecutorPhone = ReadStr(QStringLiteral("ExecutorPhone"));
  FReportManager = ReadStr(QStringLiteral("Manager"));
  FReportSenderOrganization = ReadStr(QStringLiteral("SenderOrganization"));
  FReportSenderMinistry = ReadStr(QStringLiteral("SenderMinistry"));
  FReportSenderAddress = ReadStr(QStringLiteral("SenderAddress"));
  FReportRecipient = ReadStr(QStringLiteral("Recipient"));
  FReportRecipientAddress = ReadStr(QStringLiteral("RecipientAddress"));
}

// Names and types must match those in ReadSettings, or a saved value comes back as its default at
// the next start. A new setting needs a line in both.
void TOVLUserSettings::WriteUserSettings() {
  RequireIniFile();
  FCurrentSection = kUserSettings;
  WriteInt(QStringLiteral("UserOrganization"), FUserOrganizationID);
  WriteInt(QStringLiteral("UserTESNEnterprise"), FUserTESNEnterpriseID);
  WriteInt(QStringLiteral("UserTimeZone"), FUserTimeZone);
  WriteBoolean(QStringLiteral("HighlightDismountedEquipment"), FHighlightDismountedEquipment);
  WriteBoolean(QStringLiteral("AutoFillSecondEquipmentDates"), FAutoFillSecondEquipmentDates);
  WriteBoolean(QStringLiteral("SaveFilterState"), FSaveFilterState);
  WriteBoolean(QStringLiteral("NotShowDismountedSecondEquipmentInFunctionCard"),
               FNotShowDismountedSecondEquipmentInFunctionCard);
  WriteBoolean(QStringLiteral("AutoFillEstimationInCards"), FAutoFillEstimationInCards);
}

// Sets the section itself instead of relying on the one left by an earlier call, so the two write
// methods can run in either order.
void TOVLUserSettings::WriteReportSettings() {
  RequireIniFile();
  FCurrentSection = kReportSettings;
  WriteStr(QStringLiteral("Executor"), FReportExecutor);
  WriteStr(QStringLiteral("ExecutorPhone"), FReportExecutorPhone);
  WriteStr(QStringLiteral("Manager"), FReportManager);
  WriteStr(QStringLiteral("SenderOrganization"), FReportSenderOrganization);
  WriteStr(QStringLiteral("SenderMinistry"), FReportSenderMinistry);
  WriteStr(QStringLiteral("SenderAddress"), FReportSenderAddress);
  WriteStr(QStringLiteral("Recipient"), FReportRecipient);
  WriteStr(QStringLiteral("RecipientAddress"), FReportRecipientAddress);
}

// A missing number reads as -1, which for the two ids is the "nothing chosen" value. The time zone
// gets the same -1, so its users must allow for it.
int TOVLUserSettings::ReadInt(const QString& AIdent) const {
  return FIniFile->ReadInteger(FCurrentSection, AIdent, -1);
}

void TOVLUserSettings::WriteInt(const QString& AIdent, int AValue) {
  FIniFile->WriteInteger(FCurrentSection, AIdent, AValue);
}

// A missing switch reads as false, so an option absent from the file starts turned off.
bool TOVLUserSettings::ReadBoolean(const QString& AIdent) const {
  return FIniFile->ReadBool(FCurrentSection, AIdent, false);
}

void TOVLUserSettings::WriteBoolean(const QString& AIdent, bool AValue) {
  FIniFile->WriteBool(FCurrentSection, AIdent, AValue);
}

// A missing text reads as an empty string, so it cannot be told from one saved empty.
QString TOVLUserSettings::ReadStr(const QString& AIdent) const {
  return FIniFile->ReadString(FCurrentSection, AIdent, QString());
}

void TOVLUserSettings::WriteStr(const QString& AIdent, const QString& AValue) {
  FIniFile->WriteString(FCurrentSection, AIdent, AValue);
}
