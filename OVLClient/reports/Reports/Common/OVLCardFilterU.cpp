#include "Reports/Common/OVLCardFilterU.h"

#include "Classifiers/OVLVoltageClassifierU.h"
#include "Classifiers/OVLEquipmentGroupClassifierU.h"
#include "Classifiers/OVLStaffCategoryClassifierU.h"
#include "Classifiers/OVLStaffCulpabilityClassifierU.h"
#include "Classifiers/OVLEnergyObjectTypeClassifierU.h"
#include "Classifiers/OVLExecutionClassifierU.h"
#include "Classifiers/OVLRegistrationGroupClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentTypeClassifierU.h"
#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLEstimationClassifierU.h"
#include "Classifiers/OVLPanelNameClassifierU.h"
#include "Classifiers/OVLSecondEquipmentNameClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Classifiers/ViewHelpersU.h"
#include "EventCards/OVLEventCardHelpersU.h"
#include "OVLUndoControllerU.h"
#include "Reports/Common/OVLReportHelpersU.h"

#include <algorithm>

OVL_DEFINE_CLASS(EOVLCardFilter, Exception)

namespace {

const QString KNEstimation = QStringLiteral("Н");

}  // namespace

TOVLCardFilter::TOVLCardFilter(const TOVLBaseReportData* AReportData, TCardFilterTypeSet AFilters,
                               TReportProgress AnOnProgressStep)
    : FFilters(AFilters), FReportData(AReportData), FOnProgressStep(std::move(AnOnProgressStep)) {
  // Only the strict group criterion reads the set; other filters skip the walk over the view.
  if (FReportData && Has(cftEnergyObjectGroupTypeStrict)) FillAllSuitableEnergyObjects();
}

QList<TOVLBaseEstimatedCard*> TOVLCardFilter::GetCards(const TOVLBaseReportData* AReportData,
                                                       TOVLCardViewType ACardViewType,
                                                       TCardFilterTypeSet AFilters,
                                                       const TReportProgress& AnOnProgress) {
  try {
    const TOVLCardFilter filter(AReportData, AFilters, AnOnProgress);
    return filter.DoGetCards(ACardViewType);
  } catch (const std::exception& e) {
    Rethrow(e);
  }
}

void TOVLCardFilter::Rethrow(const std::exception& AnError) {
  const auto* own = dynamic_cast<const Exception*>(&AnError);
  const QString cause = own ? own->Message() : QString::fromUtf8(AnError.what());
  throw EOVLCardFilter(
      QStringLiteral("%1: %2").arg(QStringLiteral("Ошибка при фильтрации карточек отчета"), cause));
}

QList<TOVLBaseEstimatedCard*> TOVLCardFilter::DoGetCards(TOVLCardViewType ACardViewType) const {
  if (!FReportData) throw EAssertionFailed(QStringLiteral("Не заданы параметры отчета"));
  TClass bookClass = nullptr;
  switch (ACardViewType) {
    case cvFunctionCard:
      bookClass = TOVLFunctionCards::ClassInfo();
      break;
    case cvSecondEquipmentCard:
      bookClass = TOVLSecondEquipmentCardClassifier::ClassInfo();
      break;
    case cvSecondEquipmentTypeCard:
      bookClass = TOVLSecondEquipmentTypeCardClassifier::ClassInfo();
      break;
    default:
      throw EOVLCardFilter(QStringLiteral("Неизвестный тип карточки"));
  }
  const TBaseClassifier* book = ovl_detail::RegisteredReportBook(bookClass);
  const int count = book->GetItemCount();
  QList<TOVLBaseEstimatedCard*> result;
  for (int index = 0; index < count; ++index) {
    if (FOnProgressStep) FOnProgressStep(index * 100 / count);
    TBaseClassifierItem* item = book->GetItem(index);
    bool passes = false;
    switch (ACardViewType) {
      case cvFunctionCard:
        passes = CheckFunctionCard(static_cast<const TOVLFunctionCard*>(item));
        break;
      case cvSecondEquipmentCard:
        passes = CheckSecondEquipmentCard(static_cast<const TOVLSecondEquipmentCard*>(item));
        break;
      case cvSecondEquipmentTypeCard:
        passes = CheckSecondEquipmentTypeCard(static_cast<const TOVLSecondEquipmentTypeCard*>(item));
        break;
    }
    if (passes) result.append(static_cast<TOVLBaseEstimatedCard*>(item));
  }
  return result;
}

bool TOVLCardFilter::CanAddItem(TCardFilterType AFilterType, const TOVLReportItemList* AList,
                                const TBaseClassifierItem* AnItem) const {
  return !Has(AFilterType) || TReportHelpers::IsListContains(AList, AnItem);
}

bool TOVLCardFilter::CheckFunctionCard(const TOVLFunctionCard* ACard) const {
  if (!CheckEventCard(ACard->GetEventCard()) || !CheckEstimatedCard(ACard)) return false;
  const TOVLSecondEquipment* function = ACard->GetSecondEquipment();
  if (!CanAddItem(cftCardView, FReportData->GetCardViewItems(), function)) return false;
  return !Has(cftHasSecondEquipmentName) || (function && function->GetSecondEquipmentName());
}

bool TOVLCardFilter::CheckSecondEquipmentCard(const TOVLSecondEquipmentCard* ACard) const {
  return CheckEstimatedCard(ACard) && CheckEventCard(ACard->GetEventCard()) &&
         CanAddItem(cftCardView, FReportData->GetCardViewItems(), ACard->GetSecondEquipment());
}

bool TOVLCardFilter::CheckSecondEquipmentTypeCard(const TOVLSecondEquipmentTypeCard* ACard) const {
  const TBaseClassifierItem* complex = ACard->GetSecondEquipmentType();
  return CheckEstimatedCard(ACard) && CheckEventCard(ACard->GetEventCard()) &&
         CanAddItem(cftCardView, FReportData->GetCardViewItems(), complex) &&
         CanAddItem(cftSecondEquipmentType, FReportData->GetSecondEquipmentTypes(), complex);
}

bool TOVLCardFilter::CheckEventCard(const TOVLEventCard* AnEventCard) const {
  if (!AnEventCard || !FReportData->CheckNeedCorrect(AnEventCard)) return false;
  if (Has(cftDate) && !OVLReportFilterByDate(AnEventCard->GetTimestamp(), FReportData->GetStartDate(),
                                             FReportData->GetEndDate()))
    return false;
  // The card model requires primary equipment; a card without one has no voltage or group to test.
  const TOVLPrimaryEquipment* equipment = AnEventCard->GetPrimaryEquipment();
  const TBaseClassifierItem* voltage = equipment ? equipment->GetVoltage() : nullptr;
  if (Has(cftVoltage) && voltage && !TReportHelpers::IsListContains(FReportData->GetVoltages(), voltage))
    return false;
  const TBaseClassifierItem* group = equipment ? equipment->GetEquipmentGroup() : nullptr;
  if (Has(cftEquipmentGroup) && group &&
      !TReportHelpers::IsListContains(FReportData->GetEquipmentGroups(), group))
    return false;
  return CanAddItem(cftPrimaryEquipment, FReportData->GetPrimaryEquipments(), equipment);
}

bool TOVLCardFilter::CheckStaff(const TOVLBaseEstimatedCard* ACard, bool ACategory) const {
  const bool allowEmpty = Has(ACategory ? cftEmptyStaffCategory : cftEmptyStaffCulpability);
  const auto& entries = ACard->GetStaffCulpabilities();
  if (entries.IsEmpty()) return allowEmpty;
  const TOVLReportItemList* list =
      ACategory ? FReportData->GetStaffCategories() : FReportData->GetStaffCulpabilities();
  for (const TOVLBaseStaffCulpability* entry : entries) {
    const TBaseClassifierItem* item = nullptr;
    if (entry)
      item = ACategory ? static_cast<const TBaseClassifierItem*>(entry->GetStaffCategory())
                       : static_cast<const TBaseClassifierItem*>(entry->GetStaffCulpability());
    if (item ? TReportHelpers::IsListContains(list, item) : allowEmpty) return true;
  }
  return false;
}

bool TOVLCardFilter::CheckEstimatedCard(const TOVLBaseEstimatedCard* ACard) const {
  if (Has(cftWrongEstimation) && !TReportHelpers::IsNegativeEstimation(ACard)) return false;
  if (Has(cftStaffCategory) && !CheckStaff(ACard, true)) return false;
  if (Has(cftStaffCulpability) && !CheckStaff(ACard, false)) return false;

  // A device or complex card reaches its energy object through the function cards of its event: only the
  // criteria that read it pay for the walk.
  const TOVLEnergyObject* energyObject =
      Has(cftEnergyObject) || Has(cftEnergyObjectGroupTypeStrict) || Has(cftEnergyObjectGroupType)
          ? TOVLEstimatedCardHelpers::GetEnergyObject(ACard)
          : nullptr;
  if (!CanAddItem(cftFunctionName, FReportData->GetSecondEquipmentNames(),
                  Has(cftFunctionName) ? TOVLEstimatedCardHelpers::GetFunctionName(ACard) : nullptr) ||
      !CanAddItem(cftEnergyObject, FReportData->GetEnergyObjectGroupItems(), energyObject) ||
      !CanAddItem(cftEnergyObjectType, FReportData->GetEnergyObjectTypes(),
                  Has(cftEnergyObjectType) ? TOVLEstimatedCardHelpers::GetEnergyObjectType(ACard) : nullptr))
    return false;
  if (Has(cftEnergyObjectGroupTypeStrict) &&
      !(energyObject && FAllSuitableEnergyObjects.contains(energyObject)))
    return false;
  if (Has(cftEnergyObjectGroupType) && energyObject && FReportData->GetEnergyObjectGroupItems()) {
    // The first card walks the list, which checks its items; the others look their object's chain up in
    // the hashed list instead of walking thousands of chosen items per card.
    const bool suitable =
        FGroupItemsChecked
            ? IsSuitableEnergyObject(energyObject, FReportData->GetEnergyObjectGroupItems(),
                                     FReportData->GetEnergyObjectGroupType())
            : OVLReportFilterByGroupItemTotal(energyObject, FReportData->GetEnergyObjectGroupType(),
                                              FReportData->GetEnergyObjectGroupItems());
    FGroupItemsChecked = true;
    if (!suitable) return false;
  }

  // The chain from the card to its device is walked only for the criteria that read it.
  const auto itemFor = [&](TCardFilterType AFilterType, auto AGetter) -> const TBaseClassifierItem* {
    return Has(AFilterType) ? AGetter(ACard) : nullptr;
  };
  if (!CanAddItem(cftFunction, FReportData->GetSecondEquipments(),
                  itemFor(cftFunction, TOVLEstimatedCardHelpers::GetFunction)) ||
      !CanAddItem(cftSE, FReportData->GetSEs(),
                  itemFor(cftSE, TOVLEstimatedCardHelpers::GetSecondEquipment)) ||
      !CanAddItem(cftRegistrationGroup, FReportData->GetRegistrationGroups(),
                  itemFor(cftRegistrationGroup, TOVLEstimatedCardHelpers::GetRegistrationGroup)) ||
      !CanAddItem(cftExecution, FReportData->GetExecutions(),
                  itemFor(cftExecution, TOVLEstimatedCardHelpers::GetExecution)) ||
      !CanAddItem(cftEstimation, FReportData->GetEstimations(), ACard->GetEstimation()))
    return false;

  const TOVLEstimation* estimation = ACard->GetEstimation();
  if (estimation) {
    if (Has(cftNoSignalEstimations) && TEstimationHelpers::IsSignalEstimation(estimation->GetShortName()))
      return false;
    if (Has(cftNoNEstimation) && estimation->GetShortName() == KNEstimation) return false;
  }

  if (Has(cftTechnicalReason)) {
    const auto& reasons = ACard->GetTechnicalReasons();
    if (reasons.IsEmpty()) {
      if (!Has(cftEmptyTechnicalReason)) return false;
    } else {
      const TOVLReportItemList* chosen = FReportData->GetTechnicalReasons();
      if (!std::any_of(reasons.begin(), reasons.end(), [chosen](const TOVLTechnicalReason* AReason) {
            return TReportHelpers::IsListContains(chosen, AReason);
          }))
        return false;
    }
  }

  if (Has(cftPanelName)) {
    TOVLPanelName* panelName = nullptr;
    if (!TOVLEstimatedCardHelpers::TryGetPanelName(ACard, panelName) ||
        !TReportHelpers::IsListContains(FReportData->GetPanelNames(), panelName))
      return false;
  }

  if (Has(cftOrganizationsOVL)) {
    const TOVLSecondEquipmentPanel* device = TOVLEstimatedCardHelpers::GetSecondEquipment(ACard);
    if (!device || !IsSecondEquipmentContainsInOrganizationOVL(FReportData, device)) return false;
  }
  return true;
}

void TOVLCardFilter::FillAllSuitableEnergyObjects() {
  THierarchyView* view = FReportData->GetHierarchyView();
  const TOVLReportItemList* selected = FReportData->GetEnergyObjectGroupItems();
  if (!view || !selected) return;
  const auto isSelected = [selected](const THierarchyViewItem* ANode) {
    return selected->ContainsItem(ANode->GetClassifierItem());
  };
  const IList<THierarchyViewItem*> nodes = view->GetFlatItemList();
  // Nodes above a single chosen energy object: their other objects do not count.
  QSet<const THierarchyViewItem*> withSelectedObject;
  for (const THierarchyViewItem* node : *nodes) {
    if (!ObjectCast<TOVLEnergyObject>(node->GetClassifierItem()) || !isSelected(node)) continue;
    FAllSuitableEnergyObjects.insert(node->GetClassifierItem());
    for (const THierarchyViewItem* parent = node->GetParent(); parent; parent = parent->GetParent())
      withSelectedObject.insert(parent);
  }
  for (const THierarchyViewItem* node : *nodes) {
    if (!ObjectCast<TOVLEnergyObject>(node->GetClassifierItem()) || isSelected(node)) continue;
    const THierarchyViewItem* group = node->GetParent();
    while (group && !isSelected(group)) group = group->GetParent();
    if (group && !withSelectedObject.contains(group))
      FAllSuitableEnergyObjects.insert(node->GetClassifierItem());
  }
}
