#pragma once

// The user's own settings, kept in the settings file in the sections "UserSettings" and
// "ReportSettings": read once when the singleton is created, written back section by section.
//
//   int zone = OVLUserSettings()->UserTimeZone();          // hours relative to Moscow, -1 by default
//   OVLUserSettings()->SetSaveFilterState(true);
//   OVLUserSettings()->WriteUserSettings();
//
// The settings keep reference-book items by ID. Turning an ID into an item needs the books, which live
// above this layer: the model registers an IUserSettingsItemProvider at start-up; until then the item
// getters give none. Window thread only.

#include "Common/CommonClassesU.h"

#include <QString>

#include <memory>

class TCustomIniFile;

class IUserSettingsItemProvider {
 public:
  virtual ~IUserSettingsItemProvider() = default;
  // The item with AItemID in the registered reference book of the class named ABookClassName
  // ("TOVLOrganizations", "TOVLTESNEnterprises"); null when the book does not hold it.
  virtual TObject* GetClassifierItem(int AItemID, const QString& ABookClassName) const = 0;
  virtual int GetClassifierItemID(const TObject* AItem) const = 0;
  virtual bool IsDispatchingOrganization(const TObject* AOrganization) const = 0;
  virtual bool IsManagingOrganization(const TObject* AOrganization) const = 0;
};

// Null removes the provider.
void OVLSetUserSettingsItemProvider(std::shared_ptr<IUserSettingsItemProvider> AProvider);

class TOVLUserSettings final : public TBaseSingleton {
  OVL_SINGLETON(TOVLUserSettings)

 public:
  static inline const QString OrganizationsClassName = QStringLiteral("TOVLOrganizations");
  static inline const QString TESNEnterprisesClassName = QStringLiteral("TOVLTESNEnterprises");

  // Items of the user's organisation and energy system; null for -1 or an ID the book does not hold.
  TObject* GetUserOrganization() const;
  TObject* GetUserTESNEnterprise() const;
  // Store the item's ID (-1 for null); nothing is written until WriteUserSettings.
  void SetUserOrganization(const TObject* AValue);
  void SetUserTESNEnterprise(const TObject* AValue);
  // The user organisation when it is a dispatching (managing) one, else null.
  TObject* GetUserDispatchingOrganization() const;
  TObject* GetUserManagingOrganization() const;
  // True when either the user organisation or the user energy system gives an item.
  bool GetHasFilterSettings() const;

  // The settings file object (not owned); the settings file routines keep it current when they
  // replace or free that object.
  void SetIniFile(TCustomIniFile* AIniFile) { FIniFile = AIniFile; }

  // Section "UserSettings", then "ReportSettings", key by key.
  void ReadSettings();
  // The eight keys of "UserSettings" / "ReportSettings" in their fixed order.
  void WriteUserSettings();
  void WriteReportSettings();

  int UserOrganizationID() const { return FUserOrganizationID; }
  void SetUserOrganizationID(int AValue) { FUserOrganizationID = AValue; }
  int UserTESNEnterpriseID() const { return FUserTESNEnterpriseID; }
  void SetUserTESNEnterpriseID(int AValue) { FUserTESNEnterpriseID = AValue; }
  // Hours relative to Moscow time; -1 (one hour behind) is a real zone, not "none".
  int UserTimeZone() const { return FUserTimeZone; }
  void SetUserTimeZone(int AValue) { FUserTimeZone = AValue; }

  const QString& ReportExecutor() const { return FReportExecutor; }
  void SetReportExecutor(const QString& AValue) { FReportExecutor = AValue; }
  const QString& ReportExecutorPhone() const { return FReportExecutorPhone; }
  void SetReportExecutorPhone(const QString& AValue) { FReportExecutorPhone = AValue; }
  const QString& ReportManager() const { return FReportManager; }
  void SetReportManager(const QString& AValue) { FReportManager = AValue; }
  const QString& ReportSenderOrganization() const { return FReportSenderOrganization; }
  void SetReportSenderOrganization(const QString& AValue) { FReportSenderOrganization = AValue; }
  const QString& ReportSenderMinistry() const { return FReportSenderMinistry; }
  void SetReportSenderMinistry(const QString& AValue) { FReportSenderMinistry = AValue; }
  const QString& ReportRecipientAddress() const { return FReportRecipientAddress; }
  void SetReportRecipientAddress(const QString& AValue) { FReportRecipientAddress = AValue; }
  const QString& ReportSenderAddress() const { return FReportSenderAddress; }
  void SetReportSenderAddress(const QString& AValue) { FReportSenderAddress = AValue; }
  const QString& ReportRecipient() const { return FReportRecipient; }
  void SetReportRecipient(const QString& AValue) { FReportRecipient = AValue; }

  bool HighlightDismountedEquipment() const { return FHighlightDismountedEquipment; }
  void SetHighlightDismountedEquipment(bool AValue) { FHighlightDismountedEquipment = AValue; }
  bool AutoFillSecondEquipmentDates() const { return FAutoFillSecondEquipmentDates; }
  void SetAutoFillSecondEquipmentDates(bool AValue) { FAutoFillSecondEquipmentDates = AValue; }
  bool SaveFilterState() const { return FSaveFilterState; }
  void SetSaveFilterState(bool AValue) { FSaveFilterState = AValue; }
  bool NotShowDismountedSecondEquipmentInFunctionCard() const {
    return FNotShowDismountedSecondEquipmentInFunctionCard;
  }
  void SetNotShowDismountedSecondEquipmentInFunctionCard(bool AValue) {
    FNotShowDismountedSecondEquipmentInFunctionCard = AValue;
  }
  bool AutoFillEstimationInCards() const { return FAutoFillEstimationInCards; }
  void SetAutoFillEstimationInCards(bool AValue) { FAutoFillEstimationInCards = AValue; }

 protected:
  // Takes the settings file from the core and reads it; a second call does nothing.
  void DoStartup() override;

 private:
  TOVLUserSettings() = default;

  TObject* GetClassifierItem(int AItemID, const QString& AItemClass) const;
  static int GetClassifierItemID(const TObject* AItem);
  void RequireIniFile() const;
  int ReadInt(const QString& AIdent) const;
  void WriteInt(const QString& AIdent, int AValue);
  bool ReadBoolean(const QString& AIdent) const;
  void WriteBoolean(const QString& AIdent, bool AValue);
  QString ReadStr(const QString& AIdent) const;
  void WriteStr(const QString& AIdent, const QString& AValue);

  TCustomIniFile* FIniFile = nullptr;  // not owned
  QString FCurrentSection;
  int FUserOrganizationID = -1;
  int FUserTESNEnterpriseID = -1;
  int FUserTimeZone = -1;
  QString FReportExecutor;
  QString FReportExecutorPhone;
  QString FReportManager;
  QString FReportSenderOrganization;
  QString FReportSenderMinistry;
  QString FReportRecipientAddress;
  QString FReportSenderAddress;
  QString FReportRecipient;
  bool FHighlightDismountedEquipment = false;
  bool FAutoFillSecondEquipmentDates = false;
  bool FSaveFilterState = false;
  bool FNotShowDismountedSecondEquipmentInFunctionCard = false;
  bool FAutoFillEstimationInCards = false;
  bool FStarted = false;
};

TOVLUserSettings* OVLUserSettings();

// The restart flag of the program: the connection page asks for a restart, the entry routine reads it.
void OVLRequestRestart();
bool OVLNeedsRestart();
