/*
 * Fits the second-equipment report family to technical reasons: the data class picks the codes of
 * a card, the table and chart reports name their templates and code book, and the form binds the
 * two reports through its base template's arguments. Table and chart name the same data class, so
 * both are served by one kind of report data.
 */
#pragma once

// The distribution of the technical reasons of wrong actuations over the device functions, devices or
// complexes of the chosen card view (sort number 10 in Отчёты).

#include "Reports/StatReports/OVLBySecondEquipmentReportU.h"

class TOVLTechnicalReasonBySecondEquipmentData final : public TOVLBySecondEquipmentData {
  OVL_CLASS(TOVLTechnicalReasonBySecondEquipmentData)

 protected:
  // Two filter types are listed, one of them for the empty case. They correspond to the staff
  // culpability page that OtherCausePage returns below, so a change to one side has to be matched
  // on the other.
  TCardFilterTypeSet OtherCauseFilters() const override {
    return {cftStaffCulpability, cftEmptyStaffCulpability};
  }
  QList<TBaseClassifierItem*> CardCodes(const TOVLBaseEstimatedCard* ACard) const override;
};

class TOVLTechnicalReasonBySecondEquipmentReport final : public TOVLBySecondEquipmentReport {
  OVL_CLASS(TOVLTechnicalReasonBySecondEquipmentReport)
 public:
  QString GetFastReportPath() override {
    return QStringLiteral("fr/OVLTechnicalReasonBySecondEquipmentReport.fr3");
  }
  TClass GetServicedReportDataClass() override {
    return TOVLTechnicalReasonBySecondEquipmentData::ClassInfo();
  }
  QVariant GetVar(const QString& AName) override;

 protected:
  TClass CodeBook() const override;
  QString ColumnHeading() const override { return QStringLiteral("Коды технических причин"); }
  TOVLReportSettingsPageType OtherCausePage() const override { return rspStaffCulpability; }
};

class TOVLTechnicalReasonBySecondEquipmentChartReport final : public TOVLBySecondEquipmentChartReport {
  OVL_CLASS(TOVLTechnicalReasonBySecondEquipmentChartReport)
 public:
  QString GetFastReportPath() override {
    return QStringLiteral("fr/OVLTechnicalReasonBySecondEquipmentChartReport.fr3");
  }
  TClass GetServicedReportDataClass() override {
    return TOVLTechnicalReasonBySecondEquipmentData::ClassInfo();
  }

 protected:
  // Ties the chart to the table report whose data class it shares.
  TClass ServicedReportClass() const override {
    return TOVLTechnicalReasonBySecondEquipmentReport::ClassInfo();
  }
  // Declared here as well as in the table report because the two classes have separate bases; both
  // must name the same book for their codes to agree.
  TClass CodeBook() const override;
};

class TOVLTechnicalReasonBySecondEquipmentReportForm final
    : public TOVLBySecondEquipmentReportForm<TOVLTechnicalReasonBySecondEquipmentReport,
                                             TOVLTechnicalReasonBySecondEquipmentChartReport> {
  OVL_CLASS(TOVLTechnicalReasonBySecondEquipmentReportForm)
 public:
  using TOVLBySecondEquipmentReportForm::TOVLBySecondEquipmentReportForm;
  static QString GetName() {
    return QStringLiteral(
        "Распределение показателей технических причин неправильной работы VOR по устройствам (комплексам) "
        "VOR");
  }
  static int SortOrder() { return 10; }
};
