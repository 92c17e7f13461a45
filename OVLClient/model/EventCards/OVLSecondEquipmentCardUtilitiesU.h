#pragma once

// Device cards that follow the function cards of an event card. T is the function card class, or the
// editor's working copy of it (anything with GetSecondEquipment, GetRepeatedAction and an estimation).
//
//   TOVLSecondEquipmentCardUtilities<TOVLFunctionCard>::UpdateSecondEquipmenCardEstimation(
//       card->GetSecondEquipmentCards(), card->GetFunctionCards());
//
// The estimation of a device card is the aggregate code of its function cards' estimations, grouped by
// device and repeated-action flag, when the user setting AutoFillEstimationInCards is on. An
// aggregation never clears an estimation: a code the estimations book lacks leaves the card as it is.

#include "Classifiers/OVLEstimationClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Common/HashCodeU.h"
#include "Common/OVLUserSettingsU.h"
#include "EventCards/EstimationHelpersU.h"
#include "EventCards/OVLEventCardClassifierU.h"

#include <QHash>
#include <QPair>
#include <QStringList>

#include <iterator>

// The map from estimation short name to estimation of the registered estimations book; empty without it.
IDictionary<QString, TOVLEstimation*> OVLEstimationIdentMap();

// The card takes AnEstimation when it names one and differs from the card's, losing its reasons and
// culpabilities; AnIdent is the aggregate code.
void OVLApplyAggregateEstimation(TOVLBaseEstimatedCard* ACard, const QString& AnIdent,
                                 const IDictionary<QString, TOVLEstimation*>& AMap);

template <class T>
class TOVLSecondEquipmentCardUtilities final {
 public:
  TOVLSecondEquipmentCardUtilities() = delete;

  // 0 for no device, else the device's hash combined with the flag.
  static int GetPanelCardHashCode(const TOVLSecondEquipmentPanel* ASecondEquipment, bool ARepeatedAction) {
    return ASecondEquipment ? THashCode::Combine(ASecondEquipment->GetHashCode(), ARepeatedAction) : 0;
  }

  // Device cards and function cards are ranges of TOVLSecondEquipmentCard* and T*.
  template <class TDeviceCards, class TFunctionCards>
  static void UpdateSecondEquipmenCardEstimation(const TDeviceCards& ASecondEquipmentCards,
                                                 const TFunctionCards& AFunctionCards) {
    if (std::begin(ASecondEquipmentCards) == std::end(ASecondEquipmentCards) ||
        std::begin(AFunctionCards) == std::end(AFunctionCards) ||
        !OVLUserSettings()->AutoFillEstimationInCards())
      return;
    const IDictionary<QString, TOVLEstimation*> map = OVLEstimationIdentMap();
    // Grouped by the device object and the flag (not by a hash of them, which two groups could share).
    QHash<TKey, QStringList> groups;
    for (const T* card : AFunctionCards) {
      const TOVLSecondEquipment* function = card ? card->GetSecondEquipment() : nullptr;
      if (!function) continue;
      groups[TKey(function->GetSecondEquipmentPanel(), card->GetRepeatedAction())].append(
          card->GetEstimationShortName());
    }
    for (TOVLSecondEquipmentCard* card : ASecondEquipmentCards) {
      const auto group = groups.constFind(TKey(card->GetSecondEquipment(), card->GetRepeatedAction()));
      if (group != groups.cend())
        OVLApplyAggregateEstimation(card, TEstimationHelpers::CalculateEstimation(group.value()), map);
    }
  }

  // ---- device cards brought in step with the function cards (OVLSecondEquipmentCardLinksU.h) ----
  static bool IsCardsLinked(const TOVLSecondEquipmentCard* ASecondEquipmentCard, const T* AFunctionCard);
  template <class TFunctionCards>
  static bool AddSecondEquipmentCards(TOVLBaseItemList<TOVLSecondEquipmentCard>& ASecondEquipmentCards,
                                      const TFunctionCards& AFunctionCards, bool AnAddToClassifier,
                                      TOVLEventCard* AnEventCard);
  template <class TFunctionCards>
  static void RemoveUnusedSecondEquipmentCards(
      TOVLBaseItemList<TOVLSecondEquipmentCard>& ASecondEquipmentCards, const TFunctionCards& AFunctionCards,
      TOVLEventCard* AnEventCard);
  template <class TFunctionCards>
  static void AddSecondEquipmentCardsByFunctionCards(
      TOVLCardList<TOVLSecondEquipmentCard>& ASecondEquipmentCards, const TFunctionCards& AFunctionCards,
      TOVLEventCard* AnEventCard);
  template <class TFunctionCards>
  static void RemoveSecondEquipmentCardByFunctionCard(
      TOVLCardList<TOVLSecondEquipmentCard>& ASecondEquipmentCards, const TFunctionCards& AFunctionCards,
      TOVLEventCard* AnEventCard);
  template <class TFunctionCards>
  static void ModifySecondEquipmentCardsByFunctionCards(
      TOVLBaseItemList<TOVLSecondEquipmentCard>& ASecondEquipmentCards, const TFunctionCards& AFunctionCards,
      TOVLEventCard* AnEventCard, bool AUpdateCardsEstimation = false);

 private:
  using TKey = QPair<const TOVLSecondEquipmentPanel*, bool>;
};

// The definitions of the device-card linking operations.
#include "EventCards/OVLSecondEquipmentCardLinksU.h"
