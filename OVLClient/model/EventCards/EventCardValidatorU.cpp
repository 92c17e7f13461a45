/*
 * Each card kind builds a description of its card and hands it, with a flag telling whether an
 * estimation is required, to ValidateBaseEstimatedCard, which holds the checks the kinds share. A
 * function card puts two checks of its own around that call, so its lines come in the order
 * function, estimation and reasons, short circuit. Text is only ever appended, so one builder can
 * gather the lines of many cards, and a null card adds nothing.
 */
#include "EventCards/EventCardValidatorU.h"

#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentTypeClassifierU.h"
#include "Common/OVLFormatU.h"

const QString TEventCardValidator::ValidationHeading =
    QStringLiteral("Не заполнены следующие обязательные поля:");

namespace {

// No separator is put between the parts: the blank comes from the description, which starts with
// one. "Оценка действия" in quotes and " на карточке 3" give the line "Оценка действия" на
// карточке 3.
void AddLine(QString& ABuilder, const QString& AField, const QString& ADescription) {
  ABuilder += AField + ADescription + QStringLiteral("\r\n");
}

}  // namespace

void TEventCardValidator::ValidateFunctionCard(const TOVLFunctionCard* ACard, QString& ABuilder) {
  if (!ACard) return;
  const QString description = Format(QStringLiteral(" на карточке %d"), {ACard->GetNumber()});
  // The field text ends in a blank, so two blanks stand before "на".
  if (!ACard->GetSecondEquipment())
    AddLine(ABuilder, QStringLiteral("\"Функция устройства VOR\" "), description);
  ValidateBaseEstimatedCard(ACard, ABuilder, description, true);
  // A card that already names a short circuit passes without its equipment being classified at
  // all.
  if (!ACard->GetShortCircuit() && IsSecondEquipmentRZ(ACard->GetSecondEquipment()))
    AddLine(ABuilder, QStringLiteral("Вид, место и количество КЗ"), description);
}

void TEventCardValidator::ValidateSecondEquipmentCard(const TOVLSecondEquipmentCard* ACard,
                                                      QString& ABuilder) {
  if (!ACard) return;
  const TOVLSecondEquipmentPanel* device = ACard->GetSecondEquipment();
  // Without a device the name is an empty string, so the description ends in a pair of empty
  // quotes instead of the null pointer being followed.
  ValidateBaseEstimatedCard(
      ACard, ABuilder,
      Format(QStringLiteral(" на карточке устройства \"%s\""), {device ? device->GetShortName() : QString()}),
      true);
}

void TEventCardValidator::ValidateSecondEquipmentTypeCard(const TOVLSecondEquipmentTypeCard* ACard,
                                                          QString& ABuilder) {
  if (!ACard) return;
  const TOVLSecondEquipmentType* complex = ACard->GetSecondEquipmentType();
  // The card's mark lifts only the demand for an estimation; if a negative one is set all the
  // same, its reasons and culpabilities are still checked.
  ValidateBaseEstimatedCard(ACard, ABuilder,
                            Format(QStringLiteral(" на карточке комплексов VOR \"%s\""),
                                   {complex ? complex->GetShortName() : QString()}),
                            !ACard->GetNotEstimate());
}

void TEventCardValidator::ValidateBaseEstimatedCard(const TOVLBaseEstimatedCard* ACard, QString& ABuilder,
                                                    const QString& ADescription, bool AnEstimationRequired) {
  if (!ACard) return;
  if (AnEstimationRequired && !ACard->GetEstimation())
    AddLine(ABuilder, QStringLiteral("\"Оценка действия\""), ADescription);
  // Reasons and culpabilities are demanded only past this point, so a card without such a negative
  // estimation gets at most the estimation line.
  if (!ACard->IsNegativeEstimationWithoutD()) return;
  if (ACard->GetTechnicalReasons().IsEmpty())
    AddLine(ABuilder, QStringLiteral("\"Технические причины\""), ADescription);
  const TOVLStaffCulpabilityList& entries = ACard->GetStaffCulpabilities();
  if (entries.IsEmpty()) AddLine(ABuilder, QStringLiteral("\"Организационные причины\""), ADescription);
  // One line covers the whole list: three entries of which two lack a cause still add a single
  // line. An empty list has no entry to match here, so this line and the one above never appear
  // together for one card.
  if (entries.Any(
          [](TOVLBaseStaffCulpability* AnEntry) { return AnEntry && !AnEntry->GetStaffCulpability(); }))
    AddLine(ABuilder, QStringLiteral("\"Организационные причины\" (код причины)"), ADescription);
}
