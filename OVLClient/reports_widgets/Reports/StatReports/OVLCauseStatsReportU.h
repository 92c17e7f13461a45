#pragma once

// The distributions of wrong actuations by cause: staff culpabilities or technical reasons over the chosen
// grouping items (sort numbers 4 and 5 in Отчёты) and over the voltage classes of the protected equipment
// (7 and 8). Each prints one cause cross view (OVLCauseCrossViewU) and has a chart (OVLCauseChartReportU);
// a twin names its cause book:
//
//   class TMyData final : public TOVLCauseStatsData { const TOVLCauseBook& CauseBook() const override; };
//
// Build runs on the report task; the handler's operations on the window thread.

#include "Reports/Common/ReportUtilsU.h"
#include "Reports/OVLEstimatedCardReportFormU.h"
#include "Reports/OVLReportU.h"
#include "Reports/StatReports/OVLCauseChartReportU.h"
#include "Reports/StatReports/OVLCauseCrossViewU.h"

// Columns: the chosen grouping items that have cards, in the order chosen.
class TOVLCauseStatsData : public TOVLCardBuildedReportData<TOVLSEBuildedReportTableItem>,
                           public TOVLCauseChartHost {
  OVL_CLASS(TOVLCauseStatsData)
 public:
  virtual const TOVLCauseBook& CauseBook() const = 0;
  void Build() override;
  // One row per chosen grouping item that one of the cards has an energy object in, each item once.
  void FilterEnergyObjectGroupItems(const QList<TOVLBaseEstimatedCard*>& ACards);

 protected:
  void AddCardValue(TOVLSEBuildedReportTableItem* ARow, TOVLBaseEstimatedCard* ACard) override {
    OVLAddCauseValue(CauseBook(), ARow, ACard);
  }
};

// Columns: the voltage classes of the book; a card counts under the class of the highest kV voltage of
// the equipment its device functions protect.
class TOVLCauseByVoltageData : public TOVLEstimatedCardBuildedReportData<TOVLSEBuildedReportTableItem>,
                               public TOVLCauseChartHost {
  OVL_CLASS(TOVLCauseByVoltageData)
 public:
  virtual const TOVLCauseBook& CauseBook() const = 0;
  void Build() override;

 protected:
  void AddCardValue(TOVLSEBuildedReportTableItem* ARow, TOVLBaseEstimatedCard* ACard) override {
    OVLAddCauseValue(CauseBook(), ARow, ACard);
  }
};

// What both kinds of report share: the note dataset, the cross view and the settings pages.
class TOVLCauseReport : public TOVLReport {
  OVL_CLASS(TOVLCauseReport)
 public:
  // "MasterDataNote": the note of the chosen parameters; nothing for any other name.
  TfrxUserDataSet* GetUserDataSet(const QString& AName) override;
  void FillCrossView(TfrxCrossView* ACross) override;
  TOVLReportSettingsPageTypeList GetSettingsPages() override;

 protected:
  virtual const TOVLCauseBook& CauseBook() const = 0;
  // The pages before the card view, after the date.
  virtual QList<TOVLReportSettingsPageType> FilterPages() const = 0;
  TOVLSEBuildedReportData<TOVLSEBuildedReportTableItem>* Table() const;
};

class TOVLCauseStatsReport : public TOVLCauseReport {
  OVL_CLASS(TOVLCauseStatsReport)
 public:
  // The A template for territory and operation zones, the B template for ownership.
  QString GetFastReportPath() override;
  // Only "CrossA" (groupings 0 and 2) or "CrossB" (grouping 1).
  void FillCrossView(TfrxCrossView* ACross) override;
  QVariant GetVar(const QString& AName) override;

 protected:
  // The template's name without the letter and extension.
  virtual QString TemplateStem() const = 0;
  QList<TOVLReportSettingsPageType> FilterPages() const override;
};

class TOVLCauseByVoltageReport : public TOVLCauseReport {
  OVL_CLASS(TOVLCauseByVoltageReport)
 public:
  QVariant GetVar(const QString& AName) override;

 protected:
  QList<TOVLReportSettingsPageType> FilterPages() const override;
};

// The twins.

class TOVLStaffCulpabilityStatsData final : public TOVLCauseStatsData {
  OVL_CLASS(TOVLStaffCulpabilityStatsData)
 public:
  const TOVLCauseBook& CauseBook() const override { return OVLStaffCulpabilityBook(); }
};

class TOVLTechnicalReasonStatsData final : public TOVLCauseStatsData {
  OVL_CLASS(TOVLTechnicalReasonStatsData)
 public:
  const TOVLCauseBook& CauseBook() const override { return OVLTechnicalReasonBook(); }
};

class TOVLStaffCulpabilityByVoltageReportData final : public TOVLCauseByVoltageData {
  OVL_CLASS(TOVLStaffCulpabilityByVoltageReportData)
 public:
  const TOVLCauseBook& CauseBook() const override { return OVLStaffCulpabilityBook(); }
};

class TOVLTechnicalReasonByVoltageReportData final : public TOVLCauseByVoltageData {
  OVL_CLASS(TOVLTechnicalReasonByVoltageReportData)
 public:
  const TOVLCauseBook& CauseBook() const override { return OVLTechnicalReasonBook(); }
};

class TOVLStaffCulpabilityStatsReport final : public TOVLCauseStatsReport {
  OVL_CLASS(TOVLStaffCulpabilityStatsReport)
 public:
  TClass GetServicedReportDataClass() override { return TOVLStaffCulpabilityStatsData::ClassInfo(); }

 protected:
  const TOVLCauseBook& CauseBook() const override { return OVLStaffCulpabilityBook(); }
  QString TemplateStem() const override { return QStringLiteral("fr/OVLStaffCulpabilityStatsReport"); }
};

class TOVLTechnicalReasonStatsReport final : public TOVLCauseStatsReport {
  OVL_CLASS(TOVLTechnicalReasonStatsReport)
 public:
  TClass GetServicedReportDataClass() override { return TOVLTechnicalReasonStatsData::ClassInfo(); }

 protected:
  const TOVLCauseBook& CauseBook() const override { return OVLTechnicalReasonBook(); }
  QString TemplateStem() const override { return QStringLiteral("fr/OVLTechnicalReasonStatsReport"); }
};

class TOVLStaffCulpabilityByVoltageReport final : public TOVLCauseByVoltageReport {
  OVL_CLASS(TOVLStaffCulpabilityByVoltageReport)
 public:
  QString GetFastReportPath() override { return QStringLiteral("fr/OVLStaffCulpabilityByVoltageReport.fr3"); }
  TClass GetServicedReportDataClass() override {
    return TOVLStaffCulpabilityByVoltageReportData::ClassInfo();
  }

 protected:
  const TOVLCauseBook& CauseBook() const override { return OVLStaffCulpabilityBook(); }
};

class TOVLTechnicalReasonByVoltageReport final : public TOVLCauseByVoltageReport {
  OVL_CLASS(TOVLTechnicalReasonByVoltageReport)
 public:
  QString GetFastReportPath() override { return QStringLiteral("fr/OVLTechnicalReasonByVoltageReport.fr3"); }
  TClass GetServicedReportDataClass() override { return TOVLTechnicalReasonByVoltageReportData::ClassInfo(); }

 protected:
  const TOVLCauseBook& CauseBook() const override { return OVLTechnicalReasonBook(); }
};

// The chart companions of the twins.

class TOVLStaffCulpabilityStatsChartReport final
    : public TOVLCauseChartReportOf<TOVLCauseStatsChartReport, TOVLStaffCulpabilityStatsReport,
                                    TOVLStaffCulpabilityStatsData> {
  OVL_CLASS(TOVLStaffCulpabilityStatsChartReport)
 public:
  QString GetFastReportPath() override {
    return QStringLiteral("fr/OVLStaffCulpabilityStatsChartReport.fr3");
  }

 protected:
  const TOVLCauseBook& CauseBook() const override { return OVLStaffCulpabilityBook(); }
  QList<TOVLCauseChartSeries> ReadSeries() const override { return OVLStaffCulpabilityChartSeries(false); }
};

class TOVLTechnicalReasonStatsChartReport final
    : public TOVLCauseChartReportOf<TOVLCauseStatsChartReport, TOVLTechnicalReasonStatsReport,
                                    TOVLTechnicalReasonStatsData> {
  OVL_CLASS(TOVLTechnicalReasonStatsChartReport)
 public:
  QString GetFastReportPath() override { return QStringLiteral("fr/OVLTechnicalReasonStatsChartReport.fr3"); }

 protected:
  const TOVLCauseBook& CauseBook() const override { return OVLTechnicalReasonBook(); }
  QList<TOVLCauseChartSeries> ReadSeries() const override { return OVLTechnicalReasonChartSeries(); }
};

class TOVLStaffCulpabilityByVoltageChartReport final
    : public TOVLCauseChartReportOf<TOVLCauseByVoltageChartReport, TOVLStaffCulpabilityByVoltageReport,
                                    TOVLStaffCulpabilityByVoltageReportData> {
  OVL_CLASS(TOVLStaffCulpabilityByVoltageChartReport)
 public:
  QString GetFastReportPath() override {
    return QStringLiteral("fr/OVLStaffCulpabilityByVoltageChartReport.fr3");
  }

 protected:
  const TOVLCauseBook& CauseBook() const override { return OVLStaffCulpabilityBook(); }
  QList<TOVLCauseChartSeries> ReadSeries() const override { return OVLStaffCulpabilityChartSeries(true); }
};

class TOVLTechnicalReasonByVoltageChartReport final
    : public TOVLCauseChartReportOf<TOVLCauseByVoltageChartReport, TOVLTechnicalReasonByVoltageReport,
                                    TOVLTechnicalReasonByVoltageReportData> {
  OVL_CLASS(TOVLTechnicalReasonByVoltageChartReport)
 public:
  QString GetFastReportPath() override {
    return QStringLiteral("fr/OVLTechnicalReasonByVoltageChartReport.fr3");
  }

 protected:
  const TOVLCauseBook& CauseBook() const override { return OVLTechnicalReasonBook(); }
  QList<TOVLCauseChartSeries> ReadSeries() const override { return OVLTechnicalReasonChartSeries(); }
};

class TOVLStaffCulpabilityStatsReportForm final
    : public TOVLHandlerReportForm<TOVLStaffCulpabilityStatsReport, TOVLEstimatedCardReportForm> {
  OVL_CLASS(TOVLStaffCulpabilityStatsReportForm)
 public:
  using TOVLHandlerReportForm::TOVLHandlerReportForm;
  static QString GetName() {
    return QStringLiteral(
        "Распределение организационных причин неправильной работы устройств (комплексов) VOR");
  }
  static int SortOrder() { return 4; }
  TClass ServicedChartReportClass() override { return TOVLStaffCulpabilityStatsChartReport::ClassInfo(); }
};

class TOVLTechnicalReasonStatsReportForm final
    : public TOVLHandlerReportForm<TOVLTechnicalReasonStatsReport, TOVLEstimatedCardReportForm> {
  OVL_CLASS(TOVLTechnicalReasonStatsReportForm)
 public:
  using TOVLHandlerReportForm::TOVLHandlerReportForm;
  static QString GetName() {
    return QStringLiteral("Распределение технических причин неправильной работы устройств (комплексов) VOR");
  }
  static int SortOrder() { return 5; }
  TClass ServicedChartReportClass() override { return TOVLTechnicalReasonStatsChartReport::ClassInfo(); }
};

class TOVLStaffCulpabilityByVoltageReportForm final
    : public TOVLHandlerReportForm<TOVLStaffCulpabilityByVoltageReport, TOVLEstimatedCardReportForm> {
  OVL_CLASS(TOVLStaffCulpabilityByVoltageReportForm)
 public:
  using TOVLHandlerReportForm::TOVLHandlerReportForm;
  static QString GetName() {
    return QStringLiteral(
        "Распределение показателей организационных причин неправильной работы VOR по классам напряжения");
  }
  static int SortOrder() { return 7; }
  TClass ServicedChartReportClass() override { return TOVLStaffCulpabilityByVoltageChartReport::ClassInfo(); }
};

class TOVLTechnicalReasonByVoltageReportForm final
    : public TOVLHandlerReportForm<TOVLTechnicalReasonByVoltageReport, TOVLEstimatedCardReportForm> {
  OVL_CLASS(TOVLTechnicalReasonByVoltageReportForm)
 public:
  using TOVLHandlerReportForm::TOVLHandlerReportForm;
  static QString GetName() {
    return QStringLiteral(
        "Распределение показателей технических причин неправильной работы VOR по классам напряжения");
  }
  static int SortOrder() { return 8; }
  TClass ServicedChartReportClass() override { return TOVLTechnicalReasonByVoltageChartReport::ClassInfo(); }
};
