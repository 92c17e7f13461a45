/*
 * Fills the estimations of complex cards from those of device cards. Both overloads hand plain
 * lists to one routine, which gathers the device cards' estimation short names per complex, has
 * each group reduced to one aggregate code and passes that code to OVLApplyAggregateEstimation.
 * With the user setting off, nothing is gathered or changed.
 */
#include "EventCards/OVLSecondEquipmentTypeCardUtilitiesU.h"

#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentTypeClassifierU.h"
#include "Common/OVLUserSettingsU.h"
#include "EventCards/EstimationHelpersU.h"
#include "EventCards/OVLSecondEquipmentCardUtilitiesU.h"

#include <QHash>
#include <QStringList>

IDictionary<QString, TOVLEstimation*> OVLEstimationIdentMap() {
  // Without the registered book an empty dictionary is returned instead of null, so callers can
  // look codes up without a test.
  if (const auto* book = ClassifiersController()->Get<TOVLEstimations>()) return book->GetIdentMap();
  return TCollections::CreateDictionary<QString, TOVLEstimation*>();
}

void OVLApplyAggregateEstimation(TOVLBaseEstimatedCard* ACard, const QString& AnIdent,
                                 const IDictionary<QString, TOVLEstimation*>& AMap) {
  TOVLEstimation* estimation = nullptr;
  // A repeated run with an unchanged aggregate stops here, so the reasons and culpabilities
  // entered meanwhile survive; they are cleared when the estimation really changes.
  if (!AMap->TryGetValue(AnIdent, estimation) || !estimation || estimation == ACard->GetEstimation()) return;
  ACard->SetEstimation(estimation);
  ACard->ClearTechnicalReasonsAndStaffCulpabilities();
}

void TOVLSecondEquipmentTypeCardUtilities::UpdateSecondEquipmenTypeCardEstimation(
    const TOVLCardList<TOVLSecondEquipmentTypeCard>& ASETypeCards,
    const TOVLCardList<TOVLSecondEquipmentCard>& ASecondEquipmentCards) {
  UpdateSecondEquipmenTypeCardEstimationEx(ASETypeCards.Items(), ASecondEquipmentCards.Items());
}

void TOVLSecondEquipmentTypeCardUtilities::UpdateSecondEquipmenTypeCardEstimation(
    const TOVLBaseItemList<TOVLSecondEquipmentTypeCard>& ASETypeCards,
    const TOVLBaseItemList<TOVLSecondEquipmentCard>& ASecondEquipmentCards) {
  UpdateSecondEquipmenTypeCardEstimationEx(ASETypeCards.ToArray(), ASecondEquipmentCards.ToArray());
}

void TOVLSecondEquipmentTypeCardUtilities::UpdateSecondEquipmenTypeCardEstimationEx(
    const QList<TOVLSecondEquipmentTypeCard*>& ASETypeCards,
    const QList<TOVLSecondEquipmentCard*>& ASecondEquipmentCards) {
  if (!OVLUserSettings()->AutoFillEstimationInCards()) return;
  const IDictionary<QString, TOVLEstimation*> map = OVLEstimationIdentMap();
  // A complex gets a key once a device card contributes to it, so a complex without device cards
  // is not found below and its card keeps its estimation.
  QHash<const TOVLSecondEquipmentType*, QStringList> codes;
  for (const TOVLSecondEquipmentCard* card : ASecondEquipmentCards) {
    const TOVLSecondEquipmentPanel* device = card ? card->GetSecondEquipment() : nullptr;
    if (!device) continue;
    for (const TOVLSecondEquipmentType* complex : device->GetSecondEquipmentTypes())
      codes[complex].append(card->GetEstimationShortName());
  }
  for (TOVLSecondEquipmentTypeCard* card : ASETypeCards) {
    if (!card || card->GetNotEstimate()) continue;
    const auto found = codes.constFind(card->GetSecondEquipmentType());
    if (found != codes.cend() && !found->isEmpty())
      OVLApplyAggregateEstimation(card, TEstimationHelpers::CalculateEstimation(found.value()), map);
  }
}
