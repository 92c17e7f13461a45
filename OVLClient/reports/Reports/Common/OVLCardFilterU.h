#pragma once

// The estimated cards a report counts: the function, device or complex cards of the registered card books
// that pass the criteria a report asks for against its parameter object.
//
//   QList<TOVLBaseEstimatedCard*> cards = TOVLCardFilter::GetCards(
//       data, cvFunctionCard, {cftDate, cftVoltage, cftEnergyObjectGroupType}, progress);
//   QList<TOVLFunctionCard*> repeated = TOVLCardFilter::GetCards<TOVLFunctionCard>(
//       data, {cftDate}, {}, [](const TOVLFunctionCard* c) { return c->GetRepeatedAction(); });
//
// A criterion over a parameter list passes when it is not requested or the list is absent; a present list
// must hold the card's item (an empty list passes nothing). Runs on the build task over books nobody
// changes meanwhile; the progress callback is its only outward effect. Every failure reaches the caller as
// EOVLCardFilter "Ошибка при фильтрации карточек отчета: <cause>".

#include "Common/OVLExceptionsU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "Reports/Common/OVLEnumSetU.h"
#include "Reports/OVLBaseReportDataU.h"

#include <QList>
#include <QSet>

#include <atomic>
#include <functional>

enum TCardFilterType : int {
  cftDate,
  cftVoltage,
  cftCardView,
  cftSE,
  cftSecondEquipmentType,
  cftStaffCategory,
  cftEmptyStaffCategory,
  cftStaffCulpability,
  cftEmptyStaffCulpability,
  cftFunctionName,
  cftWrongEstimation,
  cftPrimaryEquipment,
  cftEnergyObject,
  cftEnergyObjectGroupType,
  cftEnergyObjectGroupTypeStrict,
  cftEnergyObjectType,
  cftRegistrationGroup,
  cftExecution,
  cftFunction,
  cftEstimation,
  cftTechnicalReason,
  cftEquipmentGroup,
  cftEmptyTechnicalReason,
  cftPanelName,
  cftOrganizationsOVL,
  cftHasSecondEquipmentName,
  cftNoSignalEstimations,
  cftNoNEstimation
};
using TCardFilterTypeSet = TOVLEnumSet<TCardFilterType>;

// Progress in percent (0..100); called on the build task.
using TReportProgress = std::function<void(int APercent)>;

class EOVLCardFilter final : public Exception {
  OVL_CLASS(EOVLCardFilter)
 public:
  using Exception::Exception;
};

class TOVLCardFilter final {
 public:
  TOVLCardFilter(const TOVLBaseReportData* AReportData, TCardFilterTypeSet AFilters,
                 TReportProgress AnOnProgressStep = {});
  TOVLCardFilter(const TOVLCardFilter&) = delete;
  TOVLCardFilter& operator=(const TOVLCardFilter&) = delete;

  // The cards of the view that pass, in book order.
  static QList<TOVLBaseEstimatedCard*> GetCards(const TOVLBaseReportData* AReportData,
                                                TOVLCardViewType ACardViewType, TCardFilterTypeSet AFilters,
                                                const TReportProgress& AnOnProgress = {});
  // The cards of T's view that pass, and then AFilterFunction when one is given.
  template <class T>
  static QList<T*> GetCards(const TOVLBaseReportData* AReportData, TCardFilterTypeSet AFilters,
                            const TReportProgress& AnOnProgress = {},
                            const std::function<bool(const T*)>& AFilterFunction = {});

  QList<TOVLBaseEstimatedCard*> DoGetCards(TOVLCardViewType ACardViewType) const;

  // A criterion passes unless it is requested, its list exists and the item is not in it.
  bool CanAddItem(TCardFilterType AFilterType, const TOVLReportItemList* AList,
                  const TBaseClassifierItem* AnItem) const;
  bool CheckEventCard(const TOVLEventCard* AnEventCard) const;
  bool CheckEstimatedCard(const TOVLBaseEstimatedCard* ACard) const;
  bool CheckFunctionCard(const TOVLFunctionCard* ACard) const;
  bool CheckSecondEquipmentCard(const TOVLSecondEquipmentCard* ACard) const;
  bool CheckSecondEquipmentTypeCard(const TOVLSecondEquipmentTypeCard* ACard) const;

  const QSet<const TBaseClassifierItem*>& GetAllSuitableEnergyObjects() const {
    return FAllSuitableEnergyObjects;
  }

 private:
  template <class T>
  static TOVLCardViewType ViewOf();
  // The energy objects a strict group filter keeps: see the constructor.
  void FillAllSuitableEnergyObjects();
  bool Has(TCardFilterType AFilterType) const { return FFilters.Contains(AFilterType); }
  // A function card's own criteria, its event's aside.
  bool CheckFunctionCardItems(const TOVLFunctionCard* ACard) const;
  // Keys every parameter list again if it has to, before threads share the look-ups.
  void KeyLists() const;
  bool CheckStaff(const TOVLBaseEstimatedCard* ACard, bool ACategory) const;
  [[noreturn]] static void Rethrow(const std::exception& AnError);

  TCardFilterTypeSet FFilters;
  const TOVLBaseReportData* FReportData;
  TReportProgress FOnProgressStep;
  QSet<const TBaseClassifierItem*> FAllSuitableEnergyObjects;
  mutable std::atomic<bool> FGroupItemsChecked = false;
  // Books from this size on are filtered by a few threads at once.
  static constexpr int KSharedFrom = 16384;
};

template <>
inline TOVLCardViewType TOVLCardFilter::ViewOf<TOVLFunctionCard>() {
  return cvFunctionCard;
}
template <>
inline TOVLCardViewType TOVLCardFilter::ViewOf<TOVLSecondEquipmentCard>() {
  return cvSecondEquipmentCard;
}
template <>
inline TOVLCardViewType TOVLCardFilter::ViewOf<TOVLSecondEquipmentTypeCard>() {
  return cvSecondEquipmentTypeCard;
}

template <class T>
QList<T*> TOVLCardFilter::GetCards(const TOVLBaseReportData* AReportData, TCardFilterTypeSet AFilters,
                                   const TReportProgress& AnOnProgress,
                                   const std::function<bool(const T*)>& AFilterFunction) {
  const QList<TOVLBaseEstimatedCard*> cards = GetCards(AReportData, ViewOf<T>(), AFilters, AnOnProgress);
  QList<T*> result;
  result.reserve(cards.size());
  for (TOVLBaseEstimatedCard* card : cards) {
    T* typed = static_cast<T*>(card);
    if (!AFilterFunction || AFilterFunction(typed)) result.append(typed);
  }
  return result;
}
