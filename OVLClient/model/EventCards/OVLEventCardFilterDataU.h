#pragma once

// The criteria of the events page: the simple filter (number, dates, territory and organisations, energy
// objects, primary equipment, voltage, needs-correction; an extra export mode for the export for
// analysis) and the extended filter (function, device and complex cards, words of the description).
// Both only hold criteria and test cards; they refer to items owned by their books and own only their
// criterion lists.
//
//   TOVLEventCardFilterData filter;
//   filter.SetVoltage(&chosenVoltages);
//   filter.SetStartDate(TDateTime::EncodeDate(2026, 3, 1));
//   if (filter.DoFilterEventCard(card)) ...
//
// Two notions of an inactive criterion list are used, each where its criterion says:
//   IsListContains (contains-or-empty): a list without entries passes every item; a list holding only a
//     nil entry passes none (a nil item is in no list);
//   IsListEmpty: no entries, or exactly one nil entry.
// Window thread only.

#include "Classifiers/OVLBaseItemListU.h"
#include "Common/DateTimeU.h"
#include "EventCards/StringFilterU.h"

#include <QList>
#include <QString>

#include <memory>

class TOVLEventCard;
class TOVLFunctionCard;
class TOVLSecondEquipmentCard;
class TOVLSecondEquipmentTypeCard;
class TOVLBaseEstimatedCard;
class TOVLSecondEquipmentPanel;

using TOVLCriterionList = TOVLBaseItemList<TBaseClassifierItem>;

class TOVLEventCardFilterCriteria {
 public:
  // False without a list; true for a list without entries; else whether the (non-nil) item is listed.
  static bool IsListContains(const IBaseClassifierItemList* AList, const TBaseClassifierItem* AnItem);
  // No list, no entries, or exactly one nil entry.
  static bool IsListEmpty(const IBaseClassifierItemList* AList);

 protected:
  // Empties ATarget and adds every entry of ASource (none: ATarget stays empty).
  static void CopyList(TOVLCriterionList& ATarget, const IBaseClassifierItemList* ASource);
  static bool IsIn(const TOVLCriterionList& AList, const TBaseClassifierItem* AnItem) {
    return AnItem && AList.ContainsItem(AnItem);
  }
};

class TOVLEventCardFilterData final : public TOVLEventCardFilterCriteria {
 public:
  TOVLEventCardFilterData() = default;
  TOVLEventCardFilterData(const TOVLEventCardFilterData&) = delete;
  TOVLEventCardFilterData& operator=(const TOVLEventCardFilterData&) = delete;

  // Every criterion back to "any"; Enabled and ExportFilteringMode keep their values.
  void Clear();
  // The simple test (the export test first in export mode).
  bool DoFilterEventCard(const TOVLEventCard* AEventCard) const;
  bool FilterEventCardInExport(const TOVLEventCard* AEventCard) const;
  bool IsInAllManagement(const TOVLSecondEquipmentPanel* ASecondEquipment) const;

  TDateTime GetEndDate() const { return FEndDate; }
  void SetEndDate(TDateTime AValue) { FEndDate = AValue; }
  bool GetNeedCorrect() const { return FNeedCorrect; }
  void SetNeedCorrect(bool AValue) { FNeedCorrect = AValue; }
  const QString& GetExternalNumber() const { return FExternalNumber; }
  void SetExternalNumber(const QString& AValue) { FExternalNumber = AValue; }
  int GetInternalNumber() const { return FInternalNumber; }
  void SetInternalNumber(int AValue) { FInternalNumber = AValue; }
  TDateTime GetStartDate() const { return FStartDate; }
  void SetStartDate(TDateTime AValue) { FStartDate = AValue; }
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool AValue) { FEnabled = AValue; }
  bool GetExportFilteringMode() const { return FExportFilteringMode; }
  void SetExportFilteringMode(bool AValue) { FExportFilteringMode = AValue; }

  const TOVLCriterionList& GetTESNEnterprise() const { return FTESNEnterprise; }
  const TOVLCriterionList& GetManagingOrganization() const { return FManagingOrganization; }
  const TOVLCriterionList& GetDispatchingOrganization() const { return FDispatchingOrganization; }
  const TOVLCriterionList& GetPrimaryEquipment() const { return FPrimaryEquipment; }
  const TOVLCriterionList& GetVoltages() const { return FVoltages; }
  const TOVLCriterionList& GetEnergyObject() const { return FEnergyObject; }
  const TOVLCriterionList& GetTechnologicalAccounting() const { return FTechnologicalAccounting; }
  const TOVLCriterionList& GetAllManagement() const { return FAllManagement; }
  const TOVLCriterionList& GetOperationZone() const { return FOperationZone; }
  // Each setter copies the entries of the given list (none: the criterion becomes empty).
  void SetTESNEnterprise(const IBaseClassifierItemList* AValue) { CopyList(FTESNEnterprise, AValue); }
  void SetManagingOrganization(const IBaseClassifierItemList* AValue) {
    CopyList(FManagingOrganization, AValue);
  }
  void SetDispatchingOrganization(const IBaseClassifierItemList* AValue) {
    CopyList(FDispatchingOrganization, AValue);
  }
  void SetPrimaryEquipment(const IBaseClassifierItemList* AValue) { CopyList(FPrimaryEquipment, AValue); }
  void SetVoltage(const IBaseClassifierItemList* AValue) { CopyList(FVoltages, AValue); }
  void SetEnergyObject(const IBaseClassifierItemList* AValue) { CopyList(FEnergyObject, AValue); }
  void SetTechnologicalAccounting(const IBaseClassifierItemList* AValue) {
    CopyList(FTechnologicalAccounting, AValue);
  }
  void SetAllManagement(const IBaseClassifierItemList* AValue) { CopyList(FAllManagement, AValue); }
  void SetOperationZone(const IBaseClassifierItemList* AValue) { CopyList(FOperationZone, AValue); }

 private:
  TDateTime FEndDate;
  bool FNeedCorrect = false;
  QString FExternalNumber;
  int FInternalNumber = 0;
  TDateTime FStartDate;
  TOVLCriterionList FTESNEnterprise;
  TOVLCriterionList FManagingOrganization;
  TOVLCriterionList FDispatchingOrganization;
  TOVLCriterionList FPrimaryEquipment;
  TOVLCriterionList FVoltages;
  TOVLCriterionList FEnergyObject;
  TOVLCriterionList FTechnologicalAccounting;
  TOVLCriterionList FAllManagement;
  TOVLCriterionList FOperationZone;
  bool FEnabled = false;
  bool FExportFilteringMode = false;
};

class TOVLEventCardExtendedFilterData final : public TOVLEventCardFilterCriteria {
 public:
  TOVLEventCardExtendedFilterData() = default;
  TOVLEventCardExtendedFilterData(const TOVLEventCardExtendedFilterData&) = delete;
  TOVLEventCardExtendedFilterData& operator=(const TOVLEventCardExtendedFilterData&) = delete;

  // The card number and every list back to "any"; the words, their mode and Enabled stay.
  void Clear();

  bool DoFilterFunctionCard(const TOVLFunctionCard* AFuncCard) const;
  bool DoFilterSecondEquipmentCard(const TOVLSecondEquipmentCard* ASecondEquipmentCard) const;
  bool DoFilterSecondEquipmentTypeCard(const TOVLSecondEquipmentTypeCard* ASecondEquipmentTypeCard) const;
  // The estimation part of any estimated card: culpabilities with categories, estimation, reasons.
  bool DoFilterBaseEstimatedCard(const TOVLBaseEstimatedCard* ABaseEstimatedCard) const;
  // The whole card; AFuncCardIndexes becomes the positions of the function cards to show under it.
  bool DoFilterEventCard(const TOVLEventCard* AnEventCard, QList<int>& AFuncCardIndexes) const;

  bool HasEstimatedFilter() const;
  // No criterion and no word to look for: such a filter must not be applied, since its card test would
  // still refuse cards without sub-cards and function cards without a function.
  bool IsEmpty() const;
  bool HasFuncFilter() const;
  bool HasSEFilter() const;
  bool HasSeTypeFilter() const;

  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool AValue) { FEnabled = AValue; }
  int GetFuncCardNumber() const { return FFuncCardNumber; }
  void SetFuncCardNumber(int AValue) { FFuncCardNumber = AValue; }
  TStringFilterMode GetDescriptionFilterMode() const { return FDescriptionFilterMode; }
  void SetDescriptionFilterMode(TStringFilterMode AValue);
  const QString& GetDescriptionFilterString() const { return FDescriptionFilterString; }
  void SetDescriptionFilterString(const QString& AValue);

  const TOVLCriterionList& GetStaffCulpability() const { return FStaffCulpability; }
  const TOVLCriterionList& GetShortCircuitForm() const { return FShortCircuitForm; }
  const TOVLCriterionList& GetRegistrationGroup() const { return FRegistrationGroup; }
  const TOVLCriterionList& GetSecondEquipmentName() const { return FSecondEquipmentName; }
  const TOVLCriterionList& GetShortCircuitPlace() const { return FShortCircuitPlace; }
  const TOVLCriterionList& GetSecondEquipment() const { return FSecondEquipment; }
  const TOVLCriterionList& GetExecution() const { return FExecution; }
  const TOVLCriterionList& GetPanelName() const { return FPanelName; }
  const TOVLCriterionList& GetEstimation() const { return FEstimation; }
  const TOVLCriterionList& GetTechnicalReason() const { return FTechnicalReason; }
  const TOVLCriterionList& GetStaffCategory() const { return FStaffCategory; }
  const TOVLCriterionList& GetEquipmentType() const { return FEquipmentType; }
  void SetStaffCulpability(const IBaseClassifierItemList* AValue) { CopyList(FStaffCulpability, AValue); }
  void SetShortCircuitForm(const IBaseClassifierItemList* AValue) { CopyList(FShortCircuitForm, AValue); }
  void SetRegistrationGroup(const IBaseClassifierItemList* AValue) { CopyList(FRegistrationGroup, AValue); }
  void SetSecondEquipmentName(const IBaseClassifierItemList* AValue) {
    CopyList(FSecondEquipmentName, AValue);
  }
  void SetShortCircuitPlace(const IBaseClassifierItemList* AValue) { CopyList(FShortCircuitPlace, AValue); }
  void SetSecondEquipment(const IBaseClassifierItemList* AValue) { CopyList(FSecondEquipment, AValue); }
  void SetExecution(const IBaseClassifierItemList* AValue) { CopyList(FExecution, AValue); }
  void SetPanelName(const IBaseClassifierItemList* AValue) { CopyList(FPanelName, AValue); }
  void SetEstimation(const IBaseClassifierItemList* AValue) { CopyList(FEstimation, AValue); }
  void SetTechnicalReason(const IBaseClassifierItemList* AValue) { CopyList(FTechnicalReason, AValue); }
  void SetStaffCategory(const IBaseClassifierItemList* AValue) { CopyList(FStaffCategory, AValue); }
  void SetEquipmentType(const IBaseClassifierItemList* AValue) { CopyList(FEquipmentType, AValue); }

 private:
  // The parsed word filter, built on first use and dropped when the words or their mode change.
  const TStringFilter& DescriptionFilter() const;

  bool FEnabled = false;
  int FFuncCardNumber = 0;
  TOVLCriterionList FStaffCulpability;
  TOVLCriterionList FShortCircuitForm;
  TOVLCriterionList FRegistrationGroup;
  TOVLCriterionList FSecondEquipmentName;
  TOVLCriterionList FShortCircuitPlace;
  TOVLCriterionList FSecondEquipment;
  TOVLCriterionList FExecution;
  TOVLCriterionList FPanelName;
  TOVLCriterionList FEstimation;
  TOVLCriterionList FTechnicalReason;
  TOVLCriterionList FStaffCategory;
  TOVLCriterionList FEquipmentType;
  TStringFilterMode FDescriptionFilterMode = TStringFilterMode::None;
  QString FDescriptionFilterString;
  mutable std::unique_ptr<TStringFilter> FDescriptionFilter;
};
