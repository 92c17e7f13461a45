/*
 * The data class turns a card into codes, and the table report and its chart both name it as their
 * data class, so they work from the same kind of parameters. The form joins the two reports
 * through its template arguments. Nothing is counted here; these classes only fill in the hooks of
 * the shared second-equipment bases.
 */
#pragma once

// The distribution of the staff culpabilities of wrong actuations over the device functions, devices or
// complexes of the chosen card view (sort number 9 in Отчёты).

#include "Reports/StatReports/OVLBySecondEquipmentReportU.h"

class TOVLStaffCulpabilityByCardData final : public TOVLBySecondEquipmentData {
  OVL_CLASS(TOVLStaffCulpabilityByCardData)

 protected:
  // These filters concern technical reasons, the kind of cause this report does not distribute.
  // They pair with OtherCausePage() below, which names the technical reason page; change both
  // together.
  TCardFilterTypeSet OtherCauseFilters() const override {
    return {cftTechnicalReason, cftEmptyTechnicalReason};
  }
  QList<TBaseClassifierItem*> CardCodes(const TOVLBaseEstimatedCard* ACard) const override;
};

class TOVLStaffCulpabilityBySecondEquipmentReport final : public TOVLBySecondEquipmentReport {
  OVL_CLASS(TOVLStaffCulpabilityBySecondEquipmentReport)
 public:
  QString GetFastReportPath() override {
    return QStringLiteral("fr/OVLStaffCulpabilityBySecondEquipmentReport.fr3");
  }
  TClass GetServicedReportDataClass() override { return TOVLStaffCulpabilityByCardData::ClassInfo(); }
  QVariant GetVar(const QString& AName) override;

 protected:
  // Must name the same book as the chart's CodeBook(), or table and chart would show different
  // codes.
  TClass CodeBook() const override;
  QString ColumnHeading() const override { return QStringLiteral("Коды организационных причин"); }
  TOVLReportSettingsPageType OtherCausePage() const override { return rspTechnicalReason; }
};

class TOVLStaffCulpabilityBySecondEquipmentChartReport final : public TOVLBySecondEquipmentChartReport {
  OVL_CLASS(TOVLStaffCulpabilityBySecondEquipmentChartReport)
 public:
  QString GetFastReportPath() override {
    return QStringLiteral("fr/OVLStaffCulpabilityBySecondEquipmentChartReport.fr3");
  }
  TClass GetServicedReportDataClass() override { return TOVLStaffCulpabilityByCardData::ClassInfo(); }

 protected:
  // Ties the chart to its table report by class, so that report must be registered for a lookup by
  // this class to succeed.
  TClass ServicedReportClass() const override {
    return TOVLStaffCulpabilityBySecondEquipmentReport::ClassInfo();
  }
  TClass CodeBook() const override;
};

class TOVLStaffCulpabilityBySecondEquipmentReportForm final
    : public TOVLBySecondEquipmentReportForm<TOVLStaffCulpabilityBySecondEquipmentReport,
                                             TOVLStaffCulpabilityBySecondEquipmentChartReport> {
  OVL_CLASS(TOVLStaffCulpabilityBySecondEquipmentReportForm)
 public:
  using TOVLBySecondEquipmentReportForm::TOVLBySecondEquipmentReportForm;
  static QString GetName() {
    return QStringLiteral(
        "Распределение показателей организационных причин неправильной работы VOR по устройствам "
        "(комплексам) VOR");
  }
  static int SortOrder() { return 9; }
};
