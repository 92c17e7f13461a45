#include "Common/OVLUserSettingsU.h"

#include "Common/OVLExceptionsU.h"
#include "Common/OVLSettingsFileU.h"

#include "platform/ini/OVLIniFiles.h"

#include <type_traits>
#include <variant>
#include <vector>

OVL_DEFINE_CLASS(TOVLUserSettings, TBaseSingleton)

namespace {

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

void TOVLUserSettings::DoStartup() {
  if (FStarted) return;
  FStarted = true;
  FIniFile = OVLGetConfigIniFile();
  ReadSettings();
}

TObject* TOVLUserSettings::GetClassifierItem(int AItemID, const QString& AItemClass) const {
  if (AItemID == -1 || !ItemProvider()) return nullptr;
  return ItemProvider()->GetClassifierItem(AItemID, AItemClass);
}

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

void TOVLUserSettings::SetUserOrganization(const TObject* AValue) {
  FUserOrganizationID = GetClassifierItemID(AValue);
}

void TOVLUserSettings::SetUserTESNEnterprise(const TObject* AValue) {
  FUserTESNEnterpriseID = GetClassifierItemID(AValue);
}

TObject* TOVLUserSettings::GetUserDispatchingOrganization() const {
  TObject* organization = GetUserOrganization();
  return organization && ItemProvider()->IsDispatchingOrganization(organization) ? organization : nullptr;
}

TObject* TOVLUserSettings::GetUserManagingOrganization() const {
  TObject* organization = GetUserOrganization();
  return organization && ItemProvider()->IsManagingOrganization(organization) ? organization : nullptr;
}

bool TOVLUserSettings::GetHasFilterSettings() const {
  return GetUserTESNEnterprise() != nullptr || GetUserOrganization() != nullptr;
}

void TOVLUserSettings::RequireIniFile() const {
  if (!FIniFile) throw Exception(QStringLiteral("Assertion failure: TOVLUserSettings has no settings file"));
}

// A key of the settings file, the field it fills and the value a missing key reads as.
template <class T>
struct TSettingKey {
  QString Name;
  T TOVLUserSettings::*Field;
  T Default;
};

struct TOVLUserSettings::TSection {
  QString Name;
  std::vector<std::variant<TSettingKey<int>, TSettingKey<bool>, TSettingKey<QString>>> Keys;
};

const TOVLUserSettings::TSection& TOVLUserSettings::UserSection() {
  using T = TOVLUserSettings;
  static const TSection section{
      QStringLiteral("UserSettings"),
      {TSettingKey<int>{QStringLiteral("UserOrganization"), &T::FUserOrganizationID, -1},
       TSettingKey<int>{QStringLiteral("UserTESNEnterprise"), &T::FUserTESNEnterpriseID, -1},
       TSettingKey<int>{QStringLiteral("UserTimeZone"), &T::FUserTimeZone, -1},
       TSettingKey<bool>{QStringLiteral("HighlightDismountedEquipment"), &T::FHighlightDismountedEquipment,
                         false},
       TSettingKey<bool>{QStringLiteral("AutoFillSecondEquipmentDates"), &T::FAutoFillSecondEquipmentDates,
                         false},
       TSettingKey<bool>{QStringLiteral("SaveFilterState"), &T::FSaveFilterState, false},
       TSettingKey<bool>{QStringLiteral("NotShowDismountedSecondEquipmentInFunctionCard"),
                         &T::FNotShowDismountedSecondEquipmentInFunctionCard, false},
       TSettingKey<bool>{QStringLiteral("AutoFillEstimationInCards"), &T::FAutoFillEstimationInCards,
                         false}}};
  return section;
}

const TOVLUserSettings::TSection& TOVLUserSettings::ReportSection() {
  using T = TOVLUserSettings;
  static const TSection section{
      QStringLiteral("ReportSettings"),
      {TSettingKey<QString>{QStringLiteral("Executor"), &T::FReportExecutor, {}},
       TSettingKey<QString>{QStringLiteral("ExecutorPhone"), &T::FReportExecutorPhone, {}},
       TSettingKey<QString>{QStringLiteral("Manager"), &T::FReportManager, {}},
       TSettingKey<QString>{QStringLiteral("SenderOrganization"), &T::FReportSenderOrganization, {}},
       TSettingKey<QString>{QStringLiteral("SenderMinistry"), &T::FReportSenderMinistry, {}},
       TSettingKey<QString>{QStringLiteral("SenderAddress"), &T::FReportSenderAddress, {}},
       TSettingKey<QString>{QStringLiteral("Recipient"), &T::FReportRecipient, {}},
       TSettingKey<QString>{QStringLiteral("RecipientAddress"), &T::FReportRecipientAddress, {}}}};
  return section;
}

void TOVLUserSettings::ReadSection(const TSection& ASection) {
  for (const auto& entry : ASection.Keys)
    std::visit(
        [&](const auto& AKey) {
          using TValue = std::decay_t<decltype(AKey.Default)>;
          if constexpr (std::is_same_v<TValue, int>)
            this->*AKey.Field = FIniFile->ReadInteger(ASection.Name, AKey.Name, AKey.Default);
          else if constexpr (std::is_same_v<TValue, bool>)
            this->*AKey.Field = FIniFile->ReadBool(ASection.Name, AKey.Name, AKey.Default);
          else
            this->*AKey.Field = FIniFile->ReadString(ASection.Name, AKey.Name, AKey.Default);
        },
        entry);
}

void TOVLUserSettings::WriteSection(const TSection& ASection) {
  for (const auto& entry : ASection.Keys)
    std::visit(
        [&](const auto& AKey) {
          using TValue = std::decay_t<decltype(AKey.Default)>;
          if constexpr (std::is_same_v<TValue, int>)
            FIniFile->WriteInteger(ASection.Name, AKey.Name, this->*AKey.Field);
          else if constexpr (std::is_same_v<TValue, bool>)
            FIniFile->WriteBool(ASection.Name, AKey.Name, this->*AKey.Field);
          else
            FIniFile->WriteString(ASection.Name, AKey.Name, this->*AKey.Field);
        },
        entry);
}

void TOVLUserSettings::ReadSettings() {
  RequireIniFile();
  ReadSection(UserSection());
  ReadSection(ReportSection());
}

void TOVLUserSettings::WriteUserSettings() {
  RequireIniFile();
  WriteSection(UserSection());
}

void TOVLUserSettings::WriteReportSettings() {
  RequireIniFile();
  WriteSection(ReportSection());
}
