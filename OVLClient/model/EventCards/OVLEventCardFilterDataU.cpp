/*
 * Decides whether an event card passes the simple filter and the extended one. The simple test
 * reads the card's own numbers, time stamp and primary equipment and, in export mode, its device
 * cards as well. The extended test walks the function, device and complex cards, combines the
 * results and hands back the positions of the function cards to show. In both, a criterion list
 * with no items restricts nothing, and the criteria that are set must hold together. The word
 * filter for the description is built on first use and kept until its text or mode is set again.
 */
#include "EventCards/OVLEventCardFilterDataU.h"

#include "Classifiers/BaseItemListHelperU.h"
#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLExecutionClassifierU.h"
#include "Classifiers/OVLPanelNameClassifierU.h"
#include "Classifiers/OVLRegistrationGroupClassifierU.h"
#include "Classifiers/OVLShortCircuitFormClassifierU.h"
#include "Classifiers/OVLShortCircuitPlaceClassifierU.h"
#include "Classifiers/OVLStaffCategoryClassifierU.h"
#include "Classifiers/OVLStaffCulpabilityClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "Classifiers/OVLTechnologicalAccountingClassifierU.h"
#include "Classifiers/OVLVoltageClassifierU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLEstimationClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentTypeClassifierU.h"
#include "Classifiers/OVLSecondEquipmentNameClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "EventCards/CommonFilterRoutinesU.h"
#include "EventCards/OVLEventCardClassifierU.h"

namespace {

// The last moment of ADay's date that a time stamp may have: the start of the next day, excluded.
TDateTime NextDay(TDateTime ADay) { return ADay.DatePart() + 1.0; }

// True as soon as one item of the range is in the list; null items are skipped. An empty range
// gives false, so the callers first make sure that the criterion is set.
template <class Range>
bool AnyIn(const TOVLCriterionList& AList, const Range& AItems) {
  for (const auto* item : AItems)
    if (item && AList.ContainsItem(item)) return true;
  return false;
}

}  // namespace

// ---- criteria ----

bool TOVLEventCardFilterCriteria::IsListContains(const IBaseClassifierItemList* AList,
                                                 const TBaseClassifierItem* AnItem) {
  // A missing list fails, while a list with no items passes everything, even a null item. That
  // order matters: a card lacking some property is rejected only when a criterion asks about that
  // property.
  if (!AList) return false;
  if (AList->GetCount() == 0) return true;
  return AnItem && AList->ContainsItem(AnItem);
}

bool TOVLEventCardFilterCriteria::IsListEmpty(const IBaseClassifierItemList* AList) {
  return TBaseItemListHelper::IsFilterListEmpty(AList);
}

// Replaces the target's items. The target is emptied before the source is read, so the two must
// not be the same list. A null source leaves the target empty, which as a criterion lets
// everything through.
void TOVLEventCardFilterCriteria::CopyList(TOVLCriterionList& ATarget,
                                           const IBaseClassifierItemList* ASource) {
  ATarget.Clear();
  if (!ASource) return;
  for (int i = 0; i < ASource->GetCount(); ++i) ATarget.AddItem(ASource->GetItemIntf(i));
}

// ---- simple filter ----

void TOVLEventCardFilterData::Clear() {
  // Zero, an empty string and a default date are the values DoFilterEventCard takes as "not set".
  // The export mode flag is not touched here.
  FNeedCorrect = false;
  FInternalNumber = 0;
  FExternalNumber.clear();
  FStartDate = TDateTime();
  FEndDate = TDateTime();
  for (TOVLCriterionList* list :
       {&FTESNEnterprise, &FManagingOrganization, &FDispatchingOrganization, &FPrimaryEquipment, &FVoltages,
        &FEnergyObject, &FTechnologicalAccounting, &FAllManagement, &FOperationZone})
    list->Clear();
}

bool TOVLEventCardFilterData::DoFilterEventCard(const TOVLEventCard* AEventCard) const {
  if (!AEventCard) return false;
  // The cheap tests on the card itself come before the walk over its equipment. Both numbers are
  // compared for equality, so part of an external number does not match.
  if (FExportFilteringMode && !FilterEventCardInExport(AEventCard)) return false;
  if (FInternalNumber != 0 && AEventCard->GetID() != FInternalNumber) return false;
  if (!FExternalNumber.isEmpty() && AEventCard->GetExternalNumber() != FExternalNumber) return false;
  const TDateTime timestamp = AEventCard->GetTimestamp();
  // The start date is compared with its time of day, the end date by its day alone. With an end
  // date of 5 March 10:00, a stamp of 5 March 23:59 passes and one of 6 March 00:00 does not.
  if (FStartDate != TDateTime() && timestamp < FStartDate) return false;
  if (FEndDate != TDateTime() && !(timestamp < NextDay(FEndDate))) return false;

  // The territory and organisation criteria pass only through an energy object of the equipment.
  const TOVLPrimaryEquipment* equipment = AEventCard->GetPrimaryEquipment();
  if (!equipment) return false;
  const bool anySystem = IsListEmpty(&FTESNEnterprise);
  const bool anyManaging = IsListEmpty(&FManagingOrganization);
  const bool anyDispatching = IsListEmpty(&FDispatchingOrganization);
  // The four flags are gathered separately, so different energy objects may satisfy different
  // criteria: if the first matches only the system and the second the remaining three, the card
  // passes. Equipment without energy objects leaves them all false, and its card is rejected even
  // when none of these criteria is set.
  bool system = false, managing = false, dispatching = false, object = false;
  for (const TOVLEnergyObject* energyObject : equipment->GetEnergyObjectsList()) {
    if (!energyObject) continue;
    system = system || anySystem || IsIn(FTESNEnterprise, energyObject->GetTESNEnterprise());
    managing =
        managing || anyManaging || IsIn(FManagingOrganization, energyObject->GetManagingOrganization());
    dispatching = dispatching || anyDispatching ||
                  IsIn(FDispatchingOrganization, energyObject->GetDispatchingOrganization());
    object = object || IsListContains(&FEnergyObject, energyObject);
  }
  if (!(system && managing && dispatching && object)) return false;
  if (!IsListContains(&FPrimaryEquipment, equipment)) return false;
  if (!IsListEmpty(&FVoltages) && !IsIn(FVoltages, equipment->GetVoltage())) return false;
  return TCommonFilterRoutines::CheckNeedCorrection(AEventCard, FNeedCorrect);
}

// The accounting and the management criterion may be met by two different devices of the card.
// Both flags are raised only inside the loop, so a card without device cards fails here even with
// empty criteria.
bool TOVLEventCardFilterData::FilterEventCardInExport(const TOVLEventCard* AEventCard) const {
  bool accounting = false, management = false;
  for (const TOVLSecondEquipmentCard* card : AEventCard->GetSecondEquipmentCards()) {
    const TOVLSecondEquipmentPanel* device = card->GetSecondEquipment();
    accounting = accounting || IsListContains(&FTechnologicalAccounting,
                                              device ? device->GetTechnologicalAccounting() : nullptr);
    management = management || IsInAllManagement(device);
  }
  if (!accounting || !management) return false;
  // The operation zone is matched against the dispatching organisations of the primary equipment's
  // energy objects, not against the devices; one match is enough.
  if (IsListEmpty(&FOperationZone)) return true;
  const TOVLPrimaryEquipment* equipment = AEventCard->GetPrimaryEquipment();
  if (!equipment) return false;
  for (const TOVLEnergyObject* energyObject : equipment->GetEnergyObjectsList())
    if (energyObject && IsIn(FOperationZone, energyObject->GetDispatchingOrganization())) return true;
  return false;
}

// One list is tested against four relations of the device, two with a single holder and two with
// several, and a match in one of them suffices. With the list empty, even a missing device passes.
bool TOVLEventCardFilterData::IsInAllManagement(const TOVLSecondEquipmentPanel* ASecondEquipment) const {
  if (IsListEmpty(&FAllManagement)) return true;
  if (!ASecondEquipment) return false;
  return IsIn(FAllManagement, ASecondEquipment->GetDispatchersManagement()) ||
         AnyIn(FAllManagement, ASecondEquipment->GetDispatchersAuthority()) ||
         IsIn(FAllManagement, ASecondEquipment->GetTechnologyManagement()) ||
         AnyIn(FAllManagement, ASecondEquipment->GetTechnologicalAuthority());
}

// ---- extended filter ----

void TOVLEventCardExtendedFilterData::Clear() {
  // The description text and its mode are left as they are, so IsEmpty can still answer false
  // after this call.
  FFuncCardNumber = 0;
  for (TOVLCriterionList* list :
       {&FStaffCulpability, &FShortCircuitForm, &FRegistrationGroup, &FSecondEquipmentName,
        &FShortCircuitPlace, &FSecondEquipment, &FExecution, &FPanelName, &FEstimation, &FTechnicalReason,
        &FStaffCategory, &FEquipmentType})
    list->Clear();
}

// Resetting the built filter makes the next DescriptionFilter call build it from the new values.
// It also ends the life of the object behind a reference obtained earlier, so such references must
// not be kept across the setters.
void TOVLEventCardExtendedFilterData::SetDescriptionFilterMode(TStringFilterMode AValue) {
  FDescriptionFilterMode = AValue;
  FDescriptionFilter.reset();
}

void TOVLEventCardExtendedFilterData::SetDescriptionFilterString(const QString& AValue) {
  FDescriptionFilterString = AValue;
  FDescriptionFilter.reset();
}

const TStringFilter& TOVLEventCardExtendedFilterData::DescriptionFilter() const {
  if (!FDescriptionFilter)
    FDescriptionFilter = std::make_unique<TStringFilter>(FDescriptionFilterString, FDescriptionFilterMode);
  return *FDescriptionFilter;
}

// Tells DoFilterEventCard whether to run the estimation test on the sub-cards; when false,
// estimations have no say in the result.
bool TOVLEventCardExtendedFilterData::HasEstimatedFilter() const {
  return !IsListEmpty(&FStaffCulpability) || !IsListEmpty(&FEstimation) || !IsListEmpty(&FTechnicalReason) ||
         !IsListEmpty(&FStaffCategory);
}

// The device and complex lists are left out although DoFilterFunctionCard tests them too: they
// have their own conditions in DoFilterEventCard, which a device or complex card meets without any
// matching function card.
bool TOVLEventCardExtendedFilterData::HasFuncFilter() const {
  return FFuncCardNumber > 0 || !IsListEmpty(&FShortCircuitForm) || !IsListEmpty(&FRegistrationGroup) ||
         !IsListEmpty(&FSecondEquipmentName) || !IsListEmpty(&FShortCircuitPlace) ||
         !IsListEmpty(&FExecution) || !IsListEmpty(&FPanelName);
}

// A description filter counts only when it has both a mode other than None and at least one word;
// words stored under mode None restrict nothing.
bool TOVLEventCardExtendedFilterData::IsEmpty() const {
  const TStringFilter& words = DescriptionFilter();
  return !HasFuncFilter() && !HasSEFilter() && !HasSeTypeFilter() && !HasEstimatedFilter() &&
         (words.GetMode() == TStringFilterMode::None || words.GetWords().isEmpty());
}

bool TOVLEventCardExtendedFilterData::HasSEFilter() const { return !IsListEmpty(&FSecondEquipment); }

bool TOVLEventCardExtendedFilterData::HasSeTypeFilter() const { return !IsListEmpty(&FEquipmentType); }

bool TOVLEventCardExtendedFilterData::DoFilterFunctionCard(const TOVLFunctionCard* AFuncCard) const {
  if (!AFuncCard) return false;
  if (FFuncCardNumber != 0 && AFuncCard->GetNumber() != FFuncCardNumber) return false;
  const TOVLSecondEquipment* function = AFuncCard->GetSecondEquipment();
  if (!function) return false;
  // The function, its device and the short circuit are other objects: each is read only where a
  // criterion asks for it.
  const bool byStandard = !IsListEmpty(&FSecondEquipmentName);
  const bool byGroup = !IsListEmpty(&FRegistrationGroup);
  const TOVLSecondEquipmentName* standard =
      byStandard || byGroup ? function->GetSecondEquipmentName() : nullptr;
  if (byStandard && !IsIn(FSecondEquipmentName, standard)) return false;
  // The registration group belongs to the standard name, so a function without one cannot meet
  // this criterion.
  if (byGroup && !(standard && IsIn(FRegistrationGroup, standard->GetRegistrationGroup()))) return false;
  const bool byExecution = !IsListEmpty(&FExecution);
  const bool byPanelName = !IsListEmpty(&FPanelName);
  const bool byDevice = !IsListEmpty(&FSecondEquipment);
  const bool byComplex = !IsListEmpty(&FEquipmentType);
  const TOVLSecondEquipmentPanel* device =
      byExecution || byPanelName || byDevice || byComplex ? function->GetSecondEquipmentPanel() : nullptr;
  const TOVLPanelName* panelName = device && (byExecution || byPanelName) ? device->GetPanelName() : nullptr;
  if (byExecution && !(panelName && IsIn(FExecution, panelName->GetExecution()))) return false;
  if (byPanelName && !IsIn(FPanelName, panelName)) return false;
  const bool byForm = !IsListEmpty(&FShortCircuitForm);
  const bool byPlace = !IsListEmpty(&FShortCircuitPlace);
  const TOVLShortCircuit* circuit = byForm || byPlace ? AFuncCard->GetShortCircuit() : nullptr;
  if (byForm && !(circuit && IsIn(FShortCircuitForm, circuit->GetShortCircuitForm()))) return false;
  if (byPlace && !(circuit && IsIn(FShortCircuitPlace, circuit->GetShortCircuitPlace()))) return false;
  if (byDevice && !IsIn(FSecondEquipment, device)) return false;
  if (!byComplex || !device) return true;
  return AnyIn(FEquipmentType, device->GetSecondEquipmentTypes());
}

// With no device criterion set, any existing device card passes; this is how a card with device
// cards but no function cards can get through DoFilterEventCard.
bool TOVLEventCardExtendedFilterData::DoFilterSecondEquipmentCard(
    const TOVLSecondEquipmentCard* ASecondEquipmentCard) const {
  return ASecondEquipmentCard &&
         IsListContains(&FSecondEquipment, ASecondEquipmentCard->GetSecondEquipment());
}

bool TOVLEventCardExtendedFilterData::DoFilterSecondEquipmentTypeCard(
    const TOVLSecondEquipmentTypeCard* ASecondEquipmentTypeCard) const {
  return ASecondEquipmentTypeCard &&
         IsListContains(&FEquipmentType, ASecondEquipmentTypeCard->GetSecondEquipmentType());
}

bool TOVLEventCardExtendedFilterData::DoFilterBaseEstimatedCard(
    const TOVLBaseEstimatedCard* ABaseEstimatedCard) const {
  if (!ABaseEstimatedCard) return false;
  // One entry has to satisfy both criteria: culpability matched by the first entry and category by
  // the second is a failure. If only one list is set, the other passes every entry. With neither
  // set the entries are not looked at, so a card without entries is not held back.
  if (!IsListEmpty(&FStaffCulpability) || !IsListEmpty(&FStaffCategory)) {
    const bool any =
        ABaseEstimatedCard->GetStaffCulpabilities().Any([this](TOVLBaseStaffCulpability* AnEntry) {
          return AnEntry && IsListContains(&FStaffCulpability, AnEntry->GetStaffCulpability()) &&
                 IsListContains(&FStaffCategory, AnEntry->GetStaffCategory());
        });
    if (!any) return false;
  }
  if (!IsListEmpty(&FEstimation) && !IsIn(FEstimation, ABaseEstimatedCard->GetEstimation())) return false;
  if (!IsListEmpty(&FTechnicalReason) && !AnyIn(FTechnicalReason, ABaseEstimatedCard->GetTechnicalReasons()))
    return false;
  return true;
}

// Fills AFuncCardIndexes with positions in the card's own function list, ascending because the
// list is walked in order. The result can be true with no positions: a function card may pass the
// function test but not the estimation test, while a device card supplies the estimation.
bool TOVLEventCardExtendedFilterData::DoFilterEventCard(const TOVLEventCard* AnEventCard,
                                                        QList<int>& AFuncCardIndexes) const {
  AFuncCardIndexes.clear();
  if (!AnEventCard) return false;
  const bool estimated = HasEstimatedFilter();
  bool anyEstimation = false, anyFunction = false, anyDevice = false, anyComplex = false;
  const auto& functionCards = AnEventCard->GetFunctionCards();
  for (int i = 0; i < functionCards.GetCount(); ++i) {
    const bool function = DoFilterFunctionCard(functionCards[i]);
    bool shown = function;
    if (estimated) {
      // Evaluated for every function card, even after one has passed, because the shown positions
      // depend on it. If cards 0 and 2 pass the function test and cards 1 and 2 the estimation
      // test, only position 2 is listed.
      const bool estimation = DoFilterBaseEstimatedCard(functionCards[i]);
      anyEstimation = anyEstimation || estimation;
      shown = function && estimation;
    }
    if (shown) AFuncCardIndexes.append(i);
    anyFunction = anyFunction || function;
  }
  for (const TOVLSecondEquipmentCard* card : AnEventCard->GetSecondEquipmentCards()) {
    anyDevice = anyDevice || DoFilterSecondEquipmentCard(card);
    if (estimated) anyEstimation = anyEstimation || DoFilterBaseEstimatedCard(card);
  }
  for (const TOVLSecondEquipmentTypeCard* card : AnEventCard->GetSecondEquipmentTypeCards()) {
    anyComplex = anyComplex || DoFilterSecondEquipmentTypeCard(card);
    if (estimated) anyEstimation = anyEstimation || DoFilterBaseEstimatedCard(card);
  }
  // At least one sub-card must pass something, so a card without sub-cards is rejected even when
  // no criterion is set. Beyond that, each group of criteria in use needs a sub-card of its own
  // kind that passes, and these may be different sub-cards.
  const bool passes = (anyEstimation || anyFunction || anyDevice || anyComplex) &&
                      (!estimated || anyEstimation) && (!HasSEFilter() || anyDevice) &&
                      (!HasSeTypeFilter() || anyComplex) && (!HasFuncFilter() || anyFunction);
  // The words last: upper-casing the description costs more than all the sub-card tests.
  if (passes && DescriptionFilter().FilterString(AnEventCard->GetDescription())) return true;
  // Positions were collected before the verdict was known; a rejected card must not leave them
  // with the caller.
  AFuncCardIndexes.clear();
  return false;
}
