#pragma once

// "Показатели работы АПВ" (sort number 3 in Отчёты): the right and wrong actuations of the single- and
// three-phase reclosing functions per chosen territory, organisation, energy object and primary equipment
// at a chosen object, with the share of successful reclosings per primary-equipment event, and a chart.

#include "Reports/Common/OVLReportHelpersU.h"
#include "Reports/OVLBaseReportDataU.h"
#include "Reports/OVLReportFormU.h"
#include "Reports/OVLReportU.h"
#include "Reports/OVLUserDataSetsU.h"
#include "Reports/StatReports/OVLStatReportU.h"

#include <QHash>
#include <QList>
#include <QVarLengthArray>

#include <array>
#include <memory>
#include <utility>
#include <vector>

class TOVLBaseEstimatedCard;
class TOVLEnergyObject;
class TOVLFunctionCard;
class TOVLPrimaryEquipment;

enum class TOVLAPVActuationType { aatOAPV, aatTAPV, aatOther };
enum TActType { atOAPV = 0, atTAPV = 1, atAll = 2 };

// "ОАПВ" in the standard function's short name, regardless of case, before "ТАПВ"; else other.
TOVLAPVActuationType OVLAPVActuationType(const TOVLFunctionCard* ACard);

// The row item of one primary equipment at one energy object.
class TPrimaryEquipmentWithEnergyObjectClassifierItem final : public TBaseClassifierItem {
  OVL_CLASS(TPrimaryEquipmentWithEnergyObjectClassifierItem)
 public:
  TPrimaryEquipmentWithEnergyObjectClassifierItem(TOVLPrimaryEquipment* APrimaryEquipment,
                                                  TOVLEnergyObject* AnEnergyObject)
      : FPrimaryEquipment(APrimaryEquipment), FEnergyObject(AnEnergyObject) {}
  TOVLPrimaryEquipment* GetPrimaryEquipment() const { return FPrimaryEquipment; }
  TOVLEnergyObject* GetEnergyObject() const { return FEnergyObject; }

 private:
  TOVLPrimaryEquipment* FPrimaryEquipment;
  TOVLEnergyObject* FEnergyObject;
};

struct TFunctionEstimationItem {
  int FRightCount = 0;
  int FFalseCount = 0;
  // Right for П, ПН, ПУ, ПУ1, ПУ2; false for НЛ, НО, НИ, Н; nothing for Д and the signal estimations.
  static TFunctionEstimationItem FromCard(const TOVLBaseEstimatedCard* ACard);
};

// One primary-equipment event: whether the reclosing succeeded at each end that reported it.
struct TPEEstimationItem {
  TOVLPrimaryEquipment* FPrimaryEquipment = nullptr;
  QString FEquipmentKey;  // the GUID text, made once per card
  size_t FEquipmentHash = 0;
  TDateTime FDateTime;
  // Per end (energy object) whether it succeeded; an event has one or two ends.
  QVarLengthArray<std::pair<const TOVLEnergyObject*, bool>, 2> FIsSuccses;
  // The same event: equal primary-equipment GUID texts, at most five whole minutes apart.
  bool IsSameEvent(const TPEEstimationItem& AnOther) const;
  // The event of one card: its end succeeded on ПУ, ПУ1, ПУ2.
  static TPEEstimationItem FromCard(const TOVLBaseEstimatedCard* ACard);
  // The same with the card's end and its equipment's key already known.
  static TPEEstimationItem FromCard(const TOVLBaseEstimatedCard* ACard, const TOVLEnergyObject* AnEnd,
                                    const QString& AnEquipmentKey, size_t AnEquipmentHash);
  // The key FromCard gives an equipment.
  static QString KeyOf(const TOVLPrimaryEquipment* AnEquipment);
};

// A counting key: the item of a row, with the primary equipment for a primary-equipment row. Keys are
// compared by both references, never by a hash code alone.
using TOVLAPVKey = std::pair<const TBaseClassifierItem*, const TOVLPrimaryEquipment*>;

class TPEEstimationMap final {
 public:
  // Appends the card's event, or merges its end into the same event of the key.
  void AddOrInc(const TOVLAPVKey& AKey, const TOVLBaseEstimatedCard* ACard) {
    AddOrInc(AKey, TPEEstimationItem::FromCard(ACard));
  }
  void AddOrInc(const TOVLAPVKey& AKey, const TPEEstimationItem& AnEvent);
  bool Contains(const TOVLAPVKey& AKey) const { return FEvents.contains(AKey); }
  int GetCount(const TOVLAPVKey& AKey) const;
  // The events of the key whose every end succeeded.
  int GetRight(const TOVLAPVKey& AKey) const;

 private:
  struct TEvents {
    std::vector<TPEEstimationItem> Items;
    // Once a key holds many events: the events by primary equipment and six-minute span of their time
    // (the same event of a card lies in the card's span or in one of its two neighbours).
    bool Indexed = false;
    struct TChain {
      int First = -1;
      int Last = -1;
    };
    // The first and last event of each (equipment, span), and after each event the next one of its own
    // (equipment, span), in list order: no list per span.
    QHash<std::pair<size_t, qint64>, TChain> BySpan;
    std::vector<int> NextInSpan;
  };
  QHash<TOVLAPVKey, TEvents> FEvents;
};

class TOVLAPVStatsData final : public TOVLSEBuildedReportData<TOVLSEBuildedReportTableItem> {
  OVL_CLASS(TOVLAPVStatsData)
 public:
  TOVLAPVStatsData();
  void Build() override;
  // The rows are filled from the partition maps: an abstract call.
  void AddObjectValue(TOVLSEBuildedReportTableItem* ATableDataItem, TObject* AObject) override;

  const QStringList& GetItemNumbers() const { return FItemNumbers; }

 private:
  // Under the card's primary-equipment key first, then under AKeys.
  void Count(const TOVLFunctionCard* ACard, const TPEEstimationItem& AnEvent,
             const TOVLAPVKey& AnEquipmentKey, const QList<TOVLAPVKey>& AKeys);
  void Fill(TOVLSEBuildedReportTableItem* ARow, const TOVLAPVKey& AKey) const;

  std::array<QHash<TOVLAPVKey, TFunctionEstimationItem>, 3> FActFunctionEstimationMap;
  std::array<TPEEstimationMap, 3> FActPEEstimationMap;
  std::unique_ptr<TBaseClassifierItem> FRootItem;
  // Not an item list: that one tells entries apart by hash code, and the primary-equipment rows have none
  // of their own.
  QList<TBaseClassifierItem*> FReportItems;
  QStringList FItemNumbers;  // by row index
  std::vector<std::unique_ptr<TPrimaryEquipmentWithEnergyObjectClassifierItem>> FFakeClassifierItems;
};

// "MasterData": "A", "Number", the counts, the texts E, K, Q and the percents C, G, I, M, O, S.
class TOVLAPVStatsDataSet final : public TOVLUserDataSet2<TOVLAPVStatsData> {
 public:
  using TOVLUserDataSet2::TOVLUserDataSet2;
  int GetCount() override { return static_cast<int>(FReportData->GetTableData().size()); }
  QVariant GetVar(const QString& AName, int AnIndex) override;
  // A column of the row: counts and texts as stored, percents computed; invalid for another name.
  static QVariant ColumnValue(const TOVLSEBuildedReportTableItem* ARow, const QString& AName);
};

class TOVLAPVStatsReport final : public TOVLStatReportOf<TOVLAPVStatsData, TOVLAPVStatsDataSet> {
  OVL_CLASS(TOVLAPVStatsReport)
 public:
  QString GetFastReportPath() override { return QStringLiteral("fr/OVLAPVStatsReport.fr3"); }
  QVariant GetVar(const QString& AName) override;
};

class TOVLAPVStatsChartReport final
    : public TOVLStatChartReportOf<TOVLAPVStatsReport, TOVLAPVStatsData, TOVLAPVStatsDataSet> {
  OVL_CLASS(TOVLAPVStatsChartReport)
 public:
  QString GetFastReportPath() override { return QStringLiteral("fr/OVLAPVStatsChartReport.fr3"); }

 protected:
  QList<TSeries> Series() const override;
};

class TOVLAPVStatsReportForm final : public TOVLReportForm {
  OVL_CLASS(TOVLAPVStatsReportForm)
 public:
  // The function page lists only the functions of registration group "СА".
  explicit TOVLAPVStatsReportForm(QWidget* AParent = nullptr);
  static TClass ServicedClass() { return TOVLAPVStatsReport::ClassInfo(); }
  static QString GetName() { return QStringLiteral("Показатели работы АПВ"); }
  static QString ResourceID() { return QStringLiteral("IDB_DEFAULT_REPORT_32X32"); }
  static int SortOrder() { return 3; }
  TOVLReportSettingsPageTypeList GetSettingsPages() override;
  TClass ServicedChartReportClass() override { return TOVLAPVStatsChartReport::ClassInfo(); }
};
