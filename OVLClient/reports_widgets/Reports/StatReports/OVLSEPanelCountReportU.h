#pragma once

// "Количество устройств и реализованных в них функций VOR" (sort number 20 in Отчёты): for the chosen energy
// objects and organisations, the functions and devices installed on the chosen primary equipment, counted
// from the books by their service dates. Per group row: functions ("B"), devices under the management ("C")
// and under the authority ("D") of the row's organisation, devices ("E"); under each energy object one row
// per chosen primary equipment item of it.

#include "Reports/Common/OVLReportHelpersU.h"
#include "Reports/OVLBaseReportDataU.h"
#include "Reports/OVLReportFormU.h"
#include "Reports/OVLReportU.h"
#include "Reports/OVLUserDataSetsU.h"
#include "Reports/StatReports/OVLStatReportU.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

class TOVLPrimaryEquipment;

// One row: a group item's, or a primary equipment item's under its energy object.
class TOVLSEPanelCountStatItem final {
 public:
  TBaseClassifierItem* ClassifierItem = nullptr;  // for a primary-equipment row its energy object
  int Index = 0;                                  // the row's position in the rows
  TOVLPrimaryEquipment* PrimaryEquipment = nullptr;

  // 0 for a letter never set.
  int GetCount(const QString& ALetter) const { return FSecondEquipmentCount.value(ALetter); }
  void Inc(const QString& ALetter, int AnAmount = 1) { FSecondEquipmentCount[ALetter] += AnAmount; }
  void AddOrSetValue(const QString& ALetter, int AValue) { FSecondEquipmentCount[ALetter] = AValue; }
  void Clear() {
    ClassifierItem = nullptr;
    PrimaryEquipment = nullptr;
    FSecondEquipmentCount.clear();
  }

 private:
  QHash<QString, int> FSecondEquipmentCount;
};

class TOVLSEPanelCountData final : public TOVLExtendedReportData {
  OVL_CLASS(TOVLSEPanelCountData)
 public:
  void Build() override;

  // The rows in print order.
  const std::vector<std::unique_ptr<TOVLSEPanelCountStatItem>>& GetStatData() const { return FStatData; }
  // Totals: "A" functions, "B" devices under management, "C" under authority, "D" devices.
  const TOVLSEPanelCountStatItem& GetTotalDataItem() const { return FTotalDataItem; }
  const TOVLItemNumbers& GetItemNumbers() const { return FItemNumbers; }

 private:
  struct TWork;
  void CountChosenEquipment(TWork& AWork) const;
  void MapSelectedOrganizations(TWork& AWork) const;
  void CreateRows(TWork& AWork);
  void CollectChosenOrganizations(TWork& AWork) const;
  void RecordFunctions(TWork& AWork) const;
  void RecordDevices(TWork& AWork) const;
  void FillGroupRows(TWork& AWork);
  void FillManagementColumns(TWork& AWork);
  void InsertEquipmentRows(TWork& AWork);

  std::vector<std::unique_ptr<TOVLSEPanelCountStatItem>> FStatData;
  TOVLSEPanelCountStatItem FTotalDataItem;
  TOVLItemNumbers FItemNumbers;
};

// "MasterData": "A", "B", "C", "D", "E", "Number"; EAssertionFailed for another field or a row outside.
class TOVLSEPanelCountDataSet final : public TOVLUserDataSet2<TOVLSEPanelCountData> {
 public:
  using TOVLUserDataSet2::TOVLUserDataSet2;
  int GetCount() override { return static_cast<int>(FReportData->GetStatData().size()); }
  QVariant GetVar(const QString& AName, int AnIndex) override;
};

// Serves "MasterData"; any other dataset name is an assertion failure.
class TOVLSEPanelCountReport final : public TOVLStatReportOf<TOVLSEPanelCountData, TOVLSEPanelCountDataSet> {
  OVL_CLASS(TOVLSEPanelCountReport)
 public:
  QString GetFastReportPath() override { return QStringLiteral("fr/OVLSEPanelCountReport.fr3"); }
  QVariant GetVar(const QString& AName) override;
  TOVLReportSettingsPageTypeList GetSettingsPages() override;
};

class TOVLSEPanelCountReportForm final : public TOVLReportForm {
  OVL_CLASS(TOVLSEPanelCountReportForm)
 public:
  using TOVLReportForm::TOVLReportForm;
  static TClass ServicedClass() { return TOVLSEPanelCountReport::ClassInfo(); }
  static QString GetName() {
    return QStringLiteral("Количество устройств и реализованных в них функций VOR");
  }
  static QString ResourceID() { return QStringLiteral("IDB_DEFAULT_REPORT_32X32"); }
  static int SortOrder() { return 20; }
  TOVLReportSettingsPageTypeList GetSettingsPages() override;
  TClass ServicedChartReportClass() override { return nullptr; }
};
