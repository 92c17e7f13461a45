#pragma once

// Form 11A, "Данные технического учета": the data parts one report-data object builds in order. Table 1.1
// lists the estimated device cards of the period, each followed by its function cards; table 1.2 numbers
// the recording and regime devices with their readiness; tables 2.1, 2.2 and 3.1 count the devices and
// functions in service by kind, voltage band and element base:
//
//   TOVLForm11AData data;  data.AddRange(std::make_unique<TTable1Part1FunctionCardData>(&data), ...);
//   data.Build();
//   OVLForm11ATable11Lines(functionCards->Cards(), deviceCards->Cards());   // the lines of table 1.1
//   table21->GetValue(u"A4"_s, 2);       // a count, "-" without one, unassigned without rows
//
// Build runs on the report task; the tables are read on the window thread afterwards.

#include "EventCards/OVLEventCardClassifierU.h"
#include "Reports/Common/OVLOrderedMapU.h"
#include "Reports/Common/OVLSecondEquipmentFilterU.h"
#include "Reports/Common/OVLSecondEquipmentPanelFilterU.h"
#include "Reports/Common/ReportRowsU.h"
#include "Reports/OVLReportProgressBarU.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class TOVLVoltageClassifierItem;

// The form's parameters and its four parts.
class TOVLForm11AData final : public TReportDataProvider {
  OVL_CLASS(TOVLForm11AData)
};

// The form's parts keep their own namespace: form 12B has table and card bases of the same names.
namespace ovl_form11a {

// The estimations the form reports, in the form's order ("Н" is not among them).
const QStringList& OVLForm11AExpectedEstimations();

// One classified item of a count table.
struct TEquipmentParameters {
  QString Execution;
  QString RegGroup;
  const TOVLVoltageClassifierItem* Voltage = nullptr;
};

// Keyed rows over the report parameters; one empty line is printed without rows.
template <class T>
class TBaseTableData : public TAbstractReportData {
 public:
  explicit TBaseTableData(T* AReportData) : FReportData(AReportData) {}

  void Build() override {
    ClearRows();
    FillRows();
  }
  TDataRow* CreateRow() {
    FRows.push_back(DoCreateRow());
    return FRows.back().get();
  }
  void ClearRows() { FRows.clear(); }
  bool GetHasData() const { return !FRows.empty(); }
  int GetRowCount() const { return FRows.empty() ? 1 : static_cast<int>(FRows.size()); }
  bool GetHasValue(const QString& AName, int ARow) const {
    const TDataRow* row = Row(ARow);
    return row && row->GetHasKey(AName);
  }
  virtual QVariant GetValue(const QString& AName, int ARow) const {
    const TDataRow* row = Row(ARow);
    return row && row->GetHasKey(AName) ? row->GetValue(AName) : QVariant();
  }

 protected:
  virtual std::unique_ptr<TDataRow> DoCreateRow() { return std::make_unique<TDataRow>(); }
  virtual void FillRows() = 0;
  const TDataRow* Row(int ARow) const {
    return ARow >= 0 && ARow < static_cast<int>(FRows.size()) ? FRows[size_t(ARow)].get() : nullptr;
  }

  T* FReportData;
  std::vector<std::unique_ptr<TDataRow>> FRows;
};

// Counter rows: a count cell nothing was added to prints "-", never "0".
class TBaseCountRowTableData : public TBaseTableData<TOVLBaseReportData> {
 public:
  using TBaseTableData::TBaseTableData;
  QVariant GetValue(const QString& AName, int ARow) const override;

 protected:
  std::unique_ptr<TDataRow> DoCreateRow() override { return std::make_unique<TCountRow>(); }
};

// The cards of type T of the period that pass the form's criteria and a predicate, in print order.
template <class T>
class TBaseCardData : public TAbstractReportData {
 public:
  using TPredicate = std::function<bool(const T*)>;
  TBaseCardData(TOVLBaseReportData* AReportData, TPredicate ACardFilter)
      : FReportData(AReportData), FCardFilter(std::move(ACardFilter)) {}

  void Build() override;
  const QList<T*>& Cards() const { return FCards; }

 protected:
  virtual void DoSort(QList<T*>& ACards) const = 0;

  TOVLBaseReportData* FReportData;
  TCardFilterTypeSet FFilterTypes{cftDate, cftVoltage, cftEnergyObjectGroupType, cftEnergyObjectType};
  TPredicate FCardFilter;
  QList<T*> FCards;
};

template <class T>
void TBaseCardData<T>::Build() {
  QList<T*> cards = TOVLCardFilter::GetCards<T>(
      FReportData, FFilterTypes, [](int APercent) { OVLReportProgressBar()->SetProgress(APercent); },
      FCardFilter);
  DoSort(cards);
  FCards = std::move(cards);
}

// Only the cards of one of the expected estimations (exact short names).
template <class T>
class TTable1Part1BaseCardData : public TBaseCardData<T> {
 public:
  explicit TTable1Part1BaseCardData(TOVLBaseReportData* AReportData)
      : TBaseCardData<T>(AReportData, [this](const T* ACard) { return Filter(ACard); }) {
    const QStringList& expected = OVLForm11AExpectedEstimations();
    FExpectedEstimations = QSet<QString>(expected.begin(), expected.end());
  }
  bool Filter(const T* ACard) const { return IsValidEstimations(ACard->GetEstimationShortName()); }
  bool IsValidEstimations(const QString& AShortName) const {
    return FExpectedEstimations.contains(AShortName);
  }

 private:
  QSet<QString> FExpectedEstimations;
};

// By event time, event ID, cards without the repeated-action flag first, card number.
class TTable1Part1FunctionCardData final : public TTable1Part1BaseCardData<TOVLFunctionCard> {
 public:
  using TTable1Part1BaseCardData::TTable1Part1BaseCardData;

 protected:
  void DoSort(QList<TOVLFunctionCard*>& ACards) const override;
};

// By event time, event ID, cards without the repeated-action flag first, card ID.
class TTable1Part1SecondEquipmentCardData final : public TTable1Part1BaseCardData<TOVLSecondEquipmentCard> {
 public:
  using TTable1Part1BaseCardData::TTable1Part1BaseCardData;

 protected:
  void DoSort(QList<TOVLSecondEquipmentCard*>& ACards) const override;
};

// The texts of a card's reasons and culpabilities; lines are separated by CR LF. Without any, a wrongly
// actuated card ("НЛ", "НО", "НИ" and their signal forms) prints "-", any other nothing.
class TCardUtilities final {
 public:
  TCardUtilities() = delete;
  static QString GetTechnicalReasons(const TOVLBaseEstimatedCard* ACard);
  static QString GetStaffCulpabilities(const TOVLBaseEstimatedCard* ACard);
  static QString GetStaffCategories(const TOVLBaseEstimatedCard* ACard);
  // "<form>, <place>" for a relay protection function with a short circuit, else empty.
  static QString GetShortCircuit(const TOVLFunctionCard* ACard);
};

// The frame sides of the group cells of table 1.1, as bits.
enum TTable1Part1Border : int { tbLeft = 1, tbRight = 2, tbTop = 4, tbBottom = 8 };

// The lines of table 1.1: a line per device card, then one per function card of that device, event and
// flag. Equal texts of neighbouring groups differ by a no-break-space suffix, so the template's merging
// of equal cells never joins two groups; the border fields frame each group cell.
std::vector<TDataRow> OVLForm11ATable11Lines(const QList<TOVLFunctionCard*>& AFunctionCards,
                                             const QList<TOVLSecondEquipmentCard*>& ADeviceCards);

// The energy-object criterion of the forms' filters answered once per energy object of a build: the
// forms ask it for every device or function of the books. Clear it before each build.
class TEnergyObjectCriterion final {
 public:
  void Clear() { FPasses.clear(); }
  bool PassesFunction(const TOVLSecondEquipment* AFunction, const TOVLBaseReportData* AReportData);
  bool PassesPanel(const TOVLSecondEquipmentPanel* APanel, const TOVLBaseReportData* AReportData);

 private:
  QHash<const TOVLEnergyObject*, bool> FPasses;
};

// Table 1.2: the devices of РА, РАС, СМПР and ОМП by operation zone and energy object, with readiness.
class TTable2Part1TableData final : public TBaseTableData<TOVLForm11AData> {
 public:
  explicit TTable2Part1TableData(TOVLForm11AData* AReportData);
  // Never a side group; true for the groups of the table.
  bool GetRegGroupForPanel(const QString& ARegGroup, bool& ASideGroup, QString& AReportGroup) const;

 protected:
  void FillRows() override;

 private:
  QSet<QString> FValidRegGroups;
  std::shared_ptr<TEnergyObjectCriterion> FEnergyObjects;
  std::unique_ptr<TOVLSecondEquipmentPanelCustomFilter> FPanelFilter;
  std::unique_ptr<TOVLSecondEquipmentCustomFilter> FSecondEquipmentFilter;
};

// The highest voltage in kV of a function's primary equipment; none without one.
const TOVLVoltageClassifierItem* OVLForm11AFunctionVoltage(const TOVLSecondEquipment* AFunction);

// What the tables read of one function, each found once for all of them: its registration group, and its
// voltage when first asked.
class TForm11AFunction final {
 public:
  explicit TForm11AFunction(const TOVLSecondEquipment* AFunction);
  const TOVLSecondEquipment* Function() const { return FFunction; }
  const QString& RegGroup() const { return FRegGroup; }
  const TOVLVoltageClassifierItem* Voltage() const;

 private:
  const TOVLSecondEquipment* FFunction;
  QString FRegGroup;
  mutable const TOVLVoltageClassifierItem* FVoltage = nullptr;
  mutable bool FVoltageKnown = false;
};

// The devices of a device table and the report groups met among their functions.
class TPanelData final {
 public:
  TPanelData(const QHash<QString, QString>* AMap, const QSet<QString>* ASameRegGroups)
      : FRegGroupsToReportRegGroupMap(AMap), FSameRegGroups(ASameRegGroups) {}

  void Clear();
  // APasses: whether the function passes the tables' filter (asked once per function for all tables).
  void FillData(const TForm11AFunction& AFunction, bool APasses);
  // A device with a function of a group outside the table stays out for the rest of the build.
  void NotShowPanel(const TOVLSecondEquipmentPanel* APanel);
  bool GetRegGroupForPanel(const QString& ARegGroup, bool& ASideGroup, QString& AReportGroup) const;
  void AddToMaxVoltageMap(const TOVLSecondEquipmentPanel* ADevice, const TOVLVoltageClassifierItem* AVoltage);
  // The one report group of a device, "МФУ" for several.
  TOVLOrderedMap<const TOVLSecondEquipmentPanel*, QString> GetPanelToRegGroupMap() const;
  // The devices with a voltage.
  std::vector<TEquipmentParameters> GetPanelParameters() const;

 private:
  TOVLOrderedMap<const TOVLSecondEquipmentPanel*, QStringList> FPanelToRegGroupListMap;
  QSet<const TOVLSecondEquipmentPanel*> FNotShownPanels;
  QHash<const TOVLSecondEquipmentPanel*, const TOVLVoltageClassifierItem*> FPanelToMaxVoltageMap;
  const QHash<QString, QString>* FRegGroupsToReportRegGroupMap;
  const QSet<QString>* FSameRegGroups;
};

// The functions of table 3.1, each under its own registration group.
class TSecondEquipmentData final {
 public:
  explicit TSecondEquipmentData(const QHash<QString, QString>* AMap) : FRegGroupsToReportRegGroupMap(AMap) {}
  void Clear() { FSecondEquipmentParameters.clear(); }
  // APasses as for TPanelData; the function's group must be one of the map's too.
  void FillData(const TForm11AFunction& AFunction, bool APasses);
  const std::vector<TEquipmentParameters>& GetSecondEquipmentParameters() const {
    return FSecondEquipmentParameters;
  }

 private:
  std::vector<TEquipmentParameters> FSecondEquipmentParameters;
  const QHash<QString, QString>* FRegGroupsToReportRegGroupMap;
};

// A count table: a row per caption ("IdentRow"), a column per classified item; no row when nothing was
// counted.
class TBaseTableData2 : public TBaseCountRowTableData {
 public:
  using TBaseCountRowTableData::TBaseCountRowTableData;
  // Whether the item belongs to the table; AColumn is empty when its voltage lies outside the bands.
  virtual bool TryGetColumnByEquipmentParameters(const TEquipmentParameters& AParameters,
                                                 QString& AColumn) const = 0;

 protected:
  void FillRows() override;
  virtual std::vector<TEquipmentParameters> Parameters() const = 0;
  virtual void FillRowCaptions(std::vector<std::shared_ptr<IReportColumn>>& ACaptions) const = 0;
  // 0 to 4 for 3-35, 110-220, 330, 500 and 750 kV; -1 outside.
  static int VoltageBand(const TOVLVoltageClassifierItem* AVoltage);
  // "A" + 3 × band + the offset of the element base: tables 2.1 and 3.1.
  static bool ColumnByExecution(const TEquipmentParameters& AParameters, QString& AColumn);

 private:
  std::vector<std::shared_ptr<IReportColumn>> FRowCaptions;
};

class TTableData2_1 final : public TBaseTableData2 {
 public:
  TTableData2_1(TOVLBaseReportData* AReportData, const TPanelData* APanels)
      : TBaseTableData2(AReportData), FPanelTableData(APanels) {}
  bool TryGetColumnByEquipmentParameters(const TEquipmentParameters& AParameters,
                                         QString& AColumn) const override {
    return ColumnByExecution(AParameters, AColumn);
  }

 protected:
  std::vector<TEquipmentParameters> Parameters() const override {
    return FPanelTableData->GetPanelParameters();
  }
  void FillRowCaptions(std::vector<std::shared_ptr<IReportColumn>>& ACaptions) const override;

 private:
  const TPanelData* FPanelTableData;
};

class TTableData2_2 final : public TBaseTableData2 {
 public:
  TTableData2_2(TOVLBaseReportData* AReportData, const TPanelData* APanels)
      : TBaseTableData2(AReportData), FPanelTableData(APanels) {}
  bool TryGetColumnByEquipmentParameters(const TEquipmentParameters& AParameters,
                                         QString& AColumn) const override;

 protected:
  std::vector<TEquipmentParameters> Parameters() const override {
    return FPanelTableData->GetPanelParameters();
  }
  void FillRowCaptions(std::vector<std::shared_ptr<IReportColumn>>& ACaptions) const override;

 private:
  const TPanelData* FPanelTableData;
};

class TTableData3_1 final : public TBaseTableData2 {
 public:
  TTableData3_1(TOVLBaseReportData* AReportData, const TSecondEquipmentData* AFunctions)
      : TBaseTableData2(AReportData), FTable1Part3TableData(AFunctions) {}
  bool TryGetColumnByEquipmentParameters(const TEquipmentParameters& AParameters,
                                         QString& AColumn) const override {
    return ColumnByExecution(AParameters, AColumn);
  }

 protected:
  std::vector<TEquipmentParameters> Parameters() const override {
    return FTable1Part3TableData->GetSecondEquipmentParameters();
  }
  void FillRowCaptions(std::vector<std::shared_ptr<IReportColumn>>& ACaptions) const override;

 private:
  const TSecondEquipmentData* FTable1Part3TableData;
};

// Parts 2 and 3: the whole device-function book, once per build, into the three count tables.
class TTablePart2TableData final : public TAbstractReportData {
 public:
  explicit TTablePart2TableData(TOVLForm11AData* AReportData);
  void Build() override;

  TTableData2_1* GetTableData2_1() const { return FTableData2_1.get(); }
  TTableData2_2* GetTableData2_2() const { return FTableData2_2.get(); }
  TTableData3_1* GetTableData3_1() const { return FTableData3_1.get(); }

 private:
  TOVLForm11AData* FReportData;
  std::shared_ptr<TEnergyObjectCriterion> FEnergyObjects;
  std::unique_ptr<TOVLSecondEquipmentCustomFilter> FSecondEquipmentFilter;
  QSet<QString> FSameRegGroups;
  QHash<QString, QString> FRegGroupsToReportRegGroupMap1;
  QHash<QString, QString> FRegGroupsToReportRegGroupMap2;
  std::unique_ptr<TPanelData> FData2_1;
  std::unique_ptr<TPanelData> FData2_2;
  std::unique_ptr<TSecondEquipmentData> FData3_1;
  std::unique_ptr<TTableData2_1> FTableData2_1;
  std::unique_ptr<TTableData2_2> FTableData2_2;
  std::unique_ptr<TTableData3_1> FTableData3_1;
};

}  // namespace ovl_form11a
