#pragma once

// The required fields of function, device and complex cards that are still empty, one line per field:
// the field text, the card's description, CR LF. The caller owns the text and shows it after the
// heading ValidationHeading when it is not empty; nothing is changed and nothing raised.
//
//   QString missing;
//   for (TOVLFunctionCard* card : functionCards) TEventCardValidator::ValidateFunctionCard(card, missing);
//   TEventCardValidator::ValidateSecondEquipmentCards(deviceCards, missing);
//   if (!missing.isEmpty()) show(TEventCardValidator::ValidationHeading + u"\r\n"_s + missing);

#include "EventCards/OVLEventCardClassifierU.h"

#include <QString>

class TEventCardValidator final {
 public:
  TEventCardValidator() = delete;

  static const QString ValidationHeading;  // "Не заполнены следующие обязательные поля:"

  // Description " на карточке <Number>": the function, the estimation with its reasons and
  // culpabilities, and the short circuit of a protection function.
  static void ValidateFunctionCard(const TOVLFunctionCard* ACard, QString& ABuilder);
  // Description " на карточке устройства \"<device>\"", the estimation required.
  template <class Range>
  static void ValidateSecondEquipmentCards(const Range& ACards, QString& ABuilder) {
    for (const TOVLSecondEquipmentCard* card : ACards) ValidateSecondEquipmentCard(card, ABuilder);
  }
  // Description " на карточке комплексов VOR \"<complex>\"", the estimation required unless the card is
  // marked not to be estimated.
  template <class Range>
  static void ValidateSecondEquipmentTypeCards(const Range& ACards, QString& ABuilder) {
    for (const TOVLSecondEquipmentTypeCard* card : ACards) ValidateSecondEquipmentTypeCard(card, ABuilder);
  }
  // The estimation (when required), then, for a negative estimation other than the D codes, the
  // technical reasons, the culpability entries and their culpability codes.
  static void ValidateBaseEstimatedCard(const TOVLBaseEstimatedCard* ACard, QString& ABuilder,
                                        const QString& ADescription, bool AnEstimationRequired);

 private:
  static void ValidateSecondEquipmentCard(const TOVLSecondEquipmentCard* ACard, QString& ABuilder);
  static void ValidateSecondEquipmentTypeCard(const TOVLSecondEquipmentTypeCard* ACard, QString& ABuilder);
};
