#pragma once

// Complex cards that follow the device cards of an event card: with the user setting
// AutoFillEstimationInCards on, every complex card not marked "Не оценивать" takes the aggregate code of
// the estimations of the device cards whose device belongs to its complex (a device in two complexes
// counts for both), when the estimations book has that code.

#include "Classifiers/OVLBaseItemListU.h"
#include "EventCards/OVLEventCardClassifierU.h"

#include <QList>

class TOVLSecondEquipmentTypeCardUtilities final {
 public:
  TOVLSecondEquipmentTypeCardUtilities() = delete;

  // Over an event card's lists, and over the editor's item lists.
  static void UpdateSecondEquipmenTypeCardEstimation(
      const TOVLCardList<TOVLSecondEquipmentTypeCard>& ASETypeCards,
      const TOVLCardList<TOVLSecondEquipmentCard>& ASecondEquipmentCards);
  static void UpdateSecondEquipmenTypeCardEstimation(
      const TOVLBaseItemList<TOVLSecondEquipmentTypeCard>& ASETypeCards,
      const TOVLBaseItemList<TOVLSecondEquipmentCard>& ASecondEquipmentCards);
  static void UpdateSecondEquipmenTypeCardEstimationEx(
      const QList<TOVLSecondEquipmentTypeCard*>& ASETypeCards,
      const QList<TOVLSecondEquipmentCard*>& ASecondEquipmentCards);
};
