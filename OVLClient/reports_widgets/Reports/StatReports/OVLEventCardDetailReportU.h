#pragma once

// "Справка по архиву (описание событий)" (sort number 13 in Отчёты): the event cards of a period one after
// another as descriptions, each with the device functions that acted. Nothing is built in advance: the two
// datasets select and read the cards in memory while the template prints.

#include "Reports/OVLReportFormU.h"
#include "Reports/OVLReportU.h"
#include "Reports/OVLUserDataSetsU.h"

#include <memory>

class TOVLEventCardDetailReportData final : public TOVLBaseReportData {
  OVL_CLASS(TOVLEventCardDetailReportData)
 public:
  void Build() override {}
};

// The function-card test both datasets and "NoData" share.
bool IsFilterFuncCard(const TOVLFunctionCard* AFuncCard, const TOVLBaseReportData* AReportData);

// "MasterData": every event card that passes the event test, by event time and ID.
class TOVLEventCardDataSet final : public TOVLEventCardUserDataSet {
 public:
  explicit TOVLEventCardDataSet(const TOVLBaseReportData* AReportData) : FReportData(AReportData) {}
  bool FilterEventCard(TOVLEventCard* AnEventCard) override;
  // EAssertionFailed for another field.
  QVariant GetVar(const QString& AName, TOVLEventCard* ACard) override;

  int GetCount() const { return FCount; }
  int GetVisibleCount() const { return FVisibleCount; }

 protected:
  void OnFirstHandler() override;
  void OnNextHandler() override;

 private:
  const TOVLBaseReportData* FReportData;
  int FCount = 0;
  int FVisibleCount = 0;
  int FCurrItem = 0;
  int FVisibleCurrentItem = 0;
};

// "DetailData": the function cards of the master's current event that pass the function-card test.
class TOVLFuncCardDataSet final : public TOVLFuncCardUserDataSet {
 public:
  TOVLFuncCardDataSet(const TOVLBaseReportData* AReportData, const TOVLEventCardDataSet* AMaster)
      : FReportData(AReportData), FMaster(AMaster) {}
  bool FilterFuncCard(TOVLFunctionCard* AFuncCard) override {
    return IsFilterFuncCard(AFuncCard, FReportData);
  }
  // EAssertionFailed for another field.
  QVariant GetVar(const QString& AName, TOVLFunctionCard* ACard) override;

 protected:
  std::vector<TOVLEventCard*> SourceEventCards() const override;

 private:
  const TOVLBaseReportData* FReportData;
  const TOVLEventCardDataSet* FMaster;
};

class TOVLEventCardDetailReport final : public TOVLReport {
  OVL_CLASS(TOVLEventCardDetailReport)
 public:
  QString GetFastReportPath() override { return QStringLiteral("fr/OVLEventCardDetailReport.fr3"); }
  TClass GetServicedReportDataClass() override { return TOVLEventCardDetailReportData::ClassInfo(); }
  void Create() override;
  // "MasterData" and "DetailData"; EAssertionFailed for another name.
  TfrxUserDataSet* GetUserDataSet(const QString& AName) override;
  QVariant GetVar(const QString& AName) override;

 private:
  std::unique_ptr<TOVLEventCardDataSet> FMasterDataset;
  std::unique_ptr<TOVLFuncCardDataSet> FDetailDataset;
};

class TOVLEventCardDetailReportForm final : public TOVLReportForm {
  OVL_CLASS(TOVLEventCardDetailReportForm)
 public:
  using TOVLReportForm::TOVLReportForm;
  static TClass ServicedClass() { return TOVLEventCardDetailReport::ClassInfo(); }
  static QString GetName() { return QStringLiteral("Справка по архиву (описание событий)"); }
  static QString ResourceID() { return QStringLiteral("IDB_DEFAULT_REPORT_32X32"); }
  static int SortOrder() { return 13; }
  TOVLReportSettingsPageTypeList GetSettingsPages() override {
    return CreatePageTypeList({rspDate, rspVoltage, rspGroupView, rspPrimaryEquipment, rspRegistrationGroup,
                               rspExecution, rspSecondEquipment, rspEstimation, rspExecutorName});
  }
  TClass ServicedChartReportClass() override { return nullptr; }
};
