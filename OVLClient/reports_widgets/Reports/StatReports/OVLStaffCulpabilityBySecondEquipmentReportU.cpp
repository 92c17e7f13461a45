/*
 * Feeds the shared second-equipment report with the staff culpability codes of each card, answers
 * three template variables with display texts, and gives table and chart the same code book. Other
 * variable names go on to TOVLBySecondEquipmentReport.
 */
#include "Reports/StatReports/OVLStaffCulpabilityBySecondEquipmentReportU.h"

#include "Classifiers/OVLStaffCulpabilityClassifierU.h"
#include "EventCards/OVLBaseStaffCulpabilitiesU.h"

OVL_DEFINE_CLASS(TOVLStaffCulpabilityByCardData, TOVLBySecondEquipmentData)
OVL_DEFINE_CLASS(TOVLStaffCulpabilityBySecondEquipmentReport, TOVLBySecondEquipmentReport)
OVL_DEFINE_CLASS(TOVLStaffCulpabilityBySecondEquipmentChartReport, TOVLBySecondEquipmentChartReport)
OVL_DEFINE_CLASS(TOVLStaffCulpabilityBySecondEquipmentReportForm, TOVLEstimatedCardReportForm)

QList<TBaseClassifierItem*> TOVLStaffCulpabilityByCardData::CardCodes(
    const TOVLBaseEstimatedCard* ACard) const {
  // A null entry still adds a nullptr, so the list keeps one element per entry in card order:
  // entries {a, null, b} give three codes with nullptr in the middle. Whoever reads the list must
  // accept null.
  QList<TBaseClassifierItem*> codes;
  for (TOVLBaseStaffCulpability* entry : ACard->GetStaffCulpabilities())
    codes.append(entry ? entry->GetStaffCulpability() : nullptr);
  return codes;
}

// The names are compared case-sensitively and must match those used in the template.
QVariant TOVLStaffCulpabilityBySecondEquipmentReport::GetVar(const QString& AName) {
  if (AName == u"CardViewType") return GetReportData()->GetCardViewTypeDisplayText();
  if (AName == u"PanelName") return GetReportData()->GetPanelNameDisplayText();
  if (AName == u"SecondEquipment") return GetReportData()->GetSecondEquipmentDisplayText();
  return TOVLBySecondEquipmentReport::GetVar(AName);
}

TClass TOVLStaffCulpabilityBySecondEquipmentReport::CodeBook() const {
  return TOVLStaffCulpabilitys::ClassInfo();
}

TClass TOVLStaffCulpabilityBySecondEquipmentChartReport::CodeBook() const {
  return TOVLStaffCulpabilitys::ClassInfo();
}
