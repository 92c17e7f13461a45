/*
 * Picks the cards of one report book that meet every criterion set in a flag set, with the chosen
 * values taken from the report data. GetCards builds a filter and runs DoGetCards, which selects
 * the book by view type, tests each card and returns the kept ones in book order. A card is judged
 * on its event, its own estimation data and the item the view is about. Large books are split
 * between threads that share this one filter, so whatever a check reads must be prepared before
 * they start; the one flag changed meanwhile is atomic.
 */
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
#include <exception>
#include <future>
#include <thread>
#include <vector>

OVL_DEFINE_CLASS(EOVLCardFilter, Exception)

namespace {

// Compared with the whole short name of an estimation, so a longer name that merely contains this
// letter does not match.
const QString KNEstimation = QStringLiteral("Н");

}  // namespace

// Null report data is accepted here and refused later in DoGetCards. The set of suitable objects
// is filled only at this point and just read afterwards, which lets several threads use it without
// a lock.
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
  // The constructor runs inside the try as well, so a failure while the energy objects are
  // gathered reaches the caller in the same form as one from the filtering itself.
  try {
    const TOVLCardFilter filter(AReportData, AFilters, AnOnProgress);
    return filter.DoGetCards(ACardViewType);
  } catch (const std::exception& e) {
    Rethrow(e);
  }
}

// Turns any standard exception into EOVLCardFilter with a common prefix. An unknown view type, for
// example, arrives as "Ошибка при фильтрации карточек отчета: Неизвестный тип карточки". Both
// parts go into a single arg call, so a "%1" inside the cause is left as it stands.
void TOVLCardFilter::Rethrow(const std::exception& AnError) {
  const auto* own = dynamic_cast<const Exception*>(&AnError);
  const QString cause = own ? own->Message() : QString::fromUtf8(AnError.what());
  throw EOVLCardFilter(
      QStringLiteral("%1: %2").arg(QStringLiteral("Ошибка при фильтрации карточек отчета"), cause));
}

QList<TOVLBaseEstimatedCard*> TOVLCardFilter::DoGetCards(TOVLCardViewType ACardViewType) const {
  // The checks below use the report data without testing it again, so this has to come first.
  if (!FReportData) throw EAssertionFailed(QStringLiteral("Не заданы параметры отчета"));
  TClass bookClass = nullptr;
  // The view type decides the book here and the cast in the passes lambda below. A new type needs
  // a branch in both: without one here the call raises, without one there no card is kept.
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
  // The cards of an event lie side by side in the books: its answer is kept for the next card.
  struct TLastEvent {
    const TOVLEventCard* Card = nullptr;
    bool Passes = false;
  };
  const auto eventPasses = [this](const TOVLEventCard* AnEventCard, TLastEvent& ALast) {
    // A new event card, or none, is checked afresh; a repeated one reuses the stored answer. Three
    // neighbouring cards of one event therefore cost one CheckEventCard call. Each run of cards
    // has its own ALast, so threads do not share it.
    if (!AnEventCard || AnEventCard != ALast.Card) ALast = {AnEventCard, CheckEventCard(AnEventCard)};
    return ALast.Passes;
  };
  // The casts are unchecked and rely on the book holding just the card class that belongs to the
  // view type. The first two branches spell out the checks of CheckFunctionCard and
  // CheckSecondEquipmentCard in order to use the remembered event answer, so a criterion added
  // there must be added here too.
  const auto passes = [&](const TBaseClassifierItem* AnItem, TLastEvent& ALast) {
    switch (ACardViewType) {
      case cvFunctionCard: {
        const auto* card = static_cast<const TOVLFunctionCard*>(AnItem);
        return eventPasses(card->GetEventCard(), ALast) && CheckFunctionCardItems(card);
      }
      case cvSecondEquipmentCard: {
        const auto* card = static_cast<const TOVLSecondEquipmentCard*>(AnItem);
        return CheckEstimatedCard(card) && eventPasses(card->GetEventCard(), ALast) &&
               CanAddItem(cftCardView, FReportData->GetCardViewItems(), card->GetSecondEquipment());
      }
      case cvSecondEquipmentTypeCard:
        return CheckSecondEquipmentTypeCard(static_cast<const TOVLSecondEquipmentTypeCard*>(AnItem));
    }
    return false;
  };
  // The cards of [ABegin, AEnd) that pass, in book order.
  const auto part = [&](int ABegin, int AnEnd, bool AReportsProgress) {
    std::vector<TOVLBaseEstimatedCard*> kept;
    TLastEvent last;
    // Starts at -1 so that 0 percent is reported too. With AnEnd = 200, indexes 0 and 1 give 0,
    // index 2 gives 1 and index 199 gives 99; 100 is never sent.
    int reported = -1;
    for (int index = ABegin; index < AnEnd; ++index) {
      // Each percent once: a progress step posts to the window.
      if (AReportsProgress && FOnProgressStep && index * 100 / AnEnd != reported) {
        reported = index * 100 / AnEnd;
        FOnProgressStep(reported);
      }
      TBaseClassifierItem* item = book->GetItem(index);
      if (passes(item, last)) kept.push_back(static_cast<TOVLBaseEstimatedCard*>(item));
    }
    return kept;
  };

  QList<TOVLBaseEstimatedCard*> result;
  // hardware_concurrency may return 0 when the number is unknown; the clamp makes that 1, and 8
  // cores become 4 parts.
  const int parts =
      count < KSharedFrom ? 1 : std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 4);
  if (parts == 1) {
    for (TOVLBaseEstimatedCard* card : part(0, count, true)) result.append(card);
    return result;
  }
  // A large book is shared out among a few threads, each over one run of cards. The lists are keyed here
  // first, as a look-up may key them anew; the books and lists are only read meanwhile.
  KeyLists();
  std::vector<std::future<std::vector<TOVLBaseEstimatedCard*>>> others;
  // The product is taken in 64 bits so that a large count cannot overflow. Ten cards in four parts
  // give the bounds 0, 2, 5, 7 and 10: the runs meet without gap or overlap, and the last one ends
  // at count.
  const auto bound = [count, parts](int APart) { return static_cast<int>(qint64(count) * APart / parts); };
  // Only the calling thread, which takes part 0 itself, reports progress. The percentages then
  // describe its own run and stand for the whole book, as the runs are of nearly equal length.
  for (int p = 1; p < parts; ++p)
    others.push_back(std::async(std::launch::async, part, bound(p), bound(p + 1), false));
  std::vector<TOVLBaseEstimatedCard*> first;
  // An error in the first run is held back until the other threads have ended, since they work
  // through references to locals of this call. When several runs fail, the error of the earliest
  // run is the one passed on.
  std::exception_ptr error;
  try {
    first = part(0, bound(1), true);
  } catch (...) {
    error = std::current_exception();
  }
  std::vector<std::vector<TOVLBaseEstimatedCard*>> rest;
  for (auto& other : others) {
    try {
      rest.push_back(other.get());
    } catch (...) {
      if (!error) error = std::current_exception();
    }
  }
  if (error) std::rethrow_exception(error);
  qsizetype total = static_cast<qsizetype>(first.size());
  for (const auto& kept : rest) total += static_cast<qsizetype>(kept.size());
  result.reserve(total);
  // Appending the runs in the order of their parts gives the same book order as the
  // single-threaded path.
  result.append(QList<TOVLBaseEstimatedCard*>(first.begin(), first.end()));
  for (const auto& kept : rest) result.append(QList<TOVLBaseEstimatedCard*>(kept.begin(), kept.end()));
  return result;
}

// Every list that a card check looks items up in belongs here. One left out could be keyed by a
// look-up in one thread while another thread is reading it. Lists the report does not have are
// skipped.
void TOVLCardFilter::KeyLists() const {
  for (const TOVLReportItemList* list :
       {FReportData->GetCardViewItems(), FReportData->GetVoltages(), FReportData->GetEquipmentGroups(),
        FReportData->GetPrimaryEquipments(), FReportData->GetStaffCategories(),
        FReportData->GetStaffCulpabilities(), FReportData->GetSecondEquipmentNames(),
        FReportData->GetEnergyObjectGroupItems(), FReportData->GetEnergyObjectTypes(),
        FReportData->GetSecondEquipments(), FReportData->GetSEs(), FReportData->GetRegistrationGroups(),
        FReportData->GetExecutions(), FReportData->GetEstimations(), FReportData->GetTechnicalReasons(),
        FReportData->GetPanelNames(), FReportData->GetOrganizationOVL(),
        FReportData->GetSecondEquipmentTypes()})
    if (list) list->EnsureKeyed();
}

// A criterion that is not set passes at once, without looking at the list or the item. Callers
// rely on this when they hand over nullptr for an item they did not fetch.
bool TOVLCardFilter::CanAddItem(TCardFilterType AFilterType, const TOVLReportItemList* AList,
                                const TBaseClassifierItem* AnItem) const {
  return !Has(AFilterType) || TReportHelpers::IsListContains(AList, AnItem);
}

// The full test of a single card; DoGetCards calls the two halves separately so that the event
// half can be remembered between cards.
bool TOVLCardFilter::CheckFunctionCard(const TOVLFunctionCard* ACard) const {
  return CheckEventCard(ACard->GetEventCard()) && CheckFunctionCardItems(ACard);
}

bool TOVLCardFilter::CheckFunctionCardItems(const TOVLFunctionCard* ACard) const {
  if (!CheckEstimatedCard(ACard)) return false;
  const TOVLSecondEquipment* function = ACard->GetSecondEquipment();
  if (!CanAddItem(cftCardView, FReportData->GetCardViewItems(), function)) return false;
  // This criterion needs both a device function on the card and a name on that function; either
  // one missing refuses the card.
  return !Has(cftHasSecondEquipmentName) || (function && function->GetSecondEquipmentName());
}

bool TOVLCardFilter::CheckSecondEquipmentCard(const TOVLSecondEquipmentCard* ACard) const {
  return CheckEstimatedCard(ACard) && CheckEventCard(ACard->GetEventCard()) &&
         CanAddItem(cftCardView, FReportData->GetCardViewItems(), ACard->GetSecondEquipment());
}

// The complex can be tested twice, against the items of the view and against the chosen complexes,
// each under its own flag. With both flags set it must be in both lists.
bool TOVLCardFilter::CheckSecondEquipmentTypeCard(const TOVLSecondEquipmentTypeCard* ACard) const {
  const TBaseClassifierItem* complex = ACard->GetSecondEquipmentType();
  return CheckEstimatedCard(ACard) && CheckEventCard(ACard->GetEventCard()) &&
         CanAddItem(cftCardView, FReportData->GetCardViewItems(), complex) &&
         CanAddItem(cftSecondEquipmentType, FReportData->GetSecondEquipmentTypes(), complex);
}

// The event half of every card check. A card without an event is refused whatever criteria are
// set, and so is one that the report data's CheckNeedCorrect turns down.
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
  // Unlike a missing voltage or group, missing equipment is not skipped here: with the criterion
  // set, the list look-up decides.
  return CanAddItem(cftPrimaryEquipment, FReportData->GetPrimaryEquipments(), equipment);
}

// Tests the staff entries by category or by culpability, as ACategory says. One fitting entry is
// enough. Suppose a card has two entries, one with category A and one with none, and only B is
// chosen: it passes just when cftEmptyStaffCategory is set, through the second entry. A card with
// no entries at all follows the same flag.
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

// The criteria common to all card kinds, joined by "and": the first one that fails ends the check.
// The flags for empty values only loosen their main criterion and do nothing when set alone.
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
  // The strict criterion refuses a card without an energy object, whereas the plain one below lets
  // it through, as it also does when the report has no group list.
  if (Has(cftEnergyObjectGroupTypeStrict) &&
      !(energyObject && FAllSuitableEnergyObjects.contains(energyObject)))
    return false;
  if (Has(cftEnergyObjectGroupType) && energyObject && FReportData->GetEnergyObjectGroupItems()) {
    // The first card walks the list, which checks its items; the others look their object's chain up in
    // the hashed list instead of walking thousands of chosen items per card.
    // Written once: the threads sharing a book read it every card.
    const bool first = !FGroupItemsChecked.load(std::memory_order_relaxed);
    // Relaxed order is enough because the flag guards no other data. Several threads may still
    // find it unset and each walk the list, which costs only time. It is set after the walk
    // returns, so a walk that throws leaves it unset.
    const bool suitable =
        first ? OVLReportFilterByGroupItemTotal(energyObject, FReportData->GetEnergyObjectGroupType(),
                                                FReportData->GetEnergyObjectGroupItems())
              : IsSuitableEnergyObject(energyObject, FReportData->GetEnergyObjectGroupItems(),
                                       FReportData->GetEnergyObjectGroupType());
    if (first) FGroupItemsChecked.store(true, std::memory_order_relaxed);
    if (!suitable) return false;
  }

  // The chain from the card to its device is walked only for the criteria that read it.
  const auto itemFor = [&](TCardFilterType AFilterType, auto AGetter) -> const TBaseClassifierItem* {
    // The nullptr given for an unset criterion is never judged, because CanAddItem returns before
    // reading it.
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
  // A card without an estimation passes both exclusions; whether it may stay is up to the
  // cftEstimation look-up above.
  if (estimation) {
    if (Has(cftNoSignalEstimations) && TEstimationHelpers::IsSignalEstimation(estimation->GetShortName()))
      return false;
    if (Has(cftNoNEstimation) && estimation->GetShortName() == KNEstimation) return false;
  }

  // A card with reasons needs at least one of them among the chosen ones, and
  // cftEmptyTechnicalReason does not help it. That flag matters only for a card with no reasons.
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

  // A card whose panel name cannot be found is refused, not skipped.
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

// Collects the objects the strict criterion accepts: each chosen object, and each unchosen one
// whose nearest chosen ancestor has no chosen object below it. If group G with objects A and B is
// chosen alone, both count; if A is chosen as well, only A does. Without a view or a list the set
// stays empty, and the strict criterion then refuses every card.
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
  // This pass must be complete before the next one starts, since a chosen object may come later in
  // the flat list than its unchosen neighbours. It marks all ancestors up to the root, not just
  // the direct parent.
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
    // Only the nearest chosen ancestor counts. With G and its subgroup S both chosen, an object
    // chosen in G but outside S marks G alone, so the objects of S are still accepted.
    if (group && !withSelectedObject.contains(group))
      FAllSuitableEnergyObjects.insert(node->GetClassifierItem());
  }
}
