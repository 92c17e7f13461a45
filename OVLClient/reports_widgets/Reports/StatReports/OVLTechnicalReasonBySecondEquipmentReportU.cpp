/*
 * Supplies the technical reasons of each card as the codes to distribute, and the matching code
 * book to both table and chart. Two template variables are answered here, the rest by the base
 * report.
 */
#include "Reports/StatReports/OVLTechnicalReasonBySecondEquipmentReportU.h"

#include "Classifiers/OVLTechnicalReasonClassifierU.h"

OVL_DEFINE_CLASS(TOVLTechnicalReasonBySecondEquipmentData, TOVLBySecondEquipmentData)
OVL_DEFINE_CLASS(TOVLTechnicalReasonBySecondEquipmentReport, TOVLBySecondEquipmentReport)
OVL_DEFINE_CLASS(TOVLTechnicalReasonBySecondEquipmentChartReport, TOVLBySecondEquipmentChartReport)
OVL_DEFINE_CLASS(TOVLTechnicalReasonBySecondEquipmentReportForm, TOVLEstimatedCardReportForm)

QList<TBaseClassifierItem*> TOVLTechnicalReasonBySecondEquipmentData::CardCodes(
    const TOVLBaseEstimatedCard* ACard) const {
  QList<TBaseClassifierItem*> codes;
  // The reasons are classifier items themselves, so they are appended directly, in card order and
  // without dropping nulls or repeats.
  for (TOVLTechnicalReason* reason : ACard->GetTechnicalReasons()) codes.append(reason);
  return codes;
}

QVariant TOVLTechnicalReasonBySecondEquipmentReport::GetVar(const QString& AName) {
  // The variable names are this template's own: "PanelNameOVL" and "ViewType" here, where the
  // staff culpability report answers "PanelName" and "CardViewType".
  if (AName == u"PanelNameOVL") return GetReportData()->GetPanelNameDisplayText();
  if (AName == u"ViewType") return GetReportData()->GetCardViewTypeDisplayText();
  return TOVLBySecondEquipmentReport::GetVar(AName);
}

TClass TOVLTechnicalReasonBySecondEquipmentReport::CodeBook() const {
  return TOVLTechnicalReasons::ClassInfo();
}

// Repeats the table's book because the chart has a separate base class; keep the two equal.
TClass TOVLTechnicalReasonBySecondEquipmentChartReport::CodeBook() const {
  return TOVLTechnicalReasons::ClassInfo();
}
