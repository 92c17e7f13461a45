#pragma once

// "Количество повреждений оборудования" (sort number 1 in Отчёты): the short circuits of the event cards
// of a period counted per chosen territory, organisation or energy object by the kind of equipment they
// happened on, the same damage recorded from both ends of a line once, and a chart of the counts.

#include "Reports/Common/OVLReportHelpersU.h"
#include "Reports/OVLBaseReportDataU.h"
#include "Reports/OVLReportFormU.h"
#include "Reports/OVLReportU.h"
#include "Reports/OVLUserDataSetsU.h"
#include "Reports/StatReports/OVLStatReportU.h"

#include <QHash>
#include <QList>
#include <QVarLengthArray>

#include <memory>
#include <vector>

class TOVLShortCircuit;

// One row: its group item (none for the total row), the short circuits that reached it and their counts
// per column.
struct TOVLShortCircuitCountStatItem {
  TBaseClassifierItem* ClassifierItem = nullptr;
  QList<TOVLShortCircuit*> ShortCircuits;
  QHash<QString, int> ShortCircuitCount;

  void Clear() {
    ClassifierItem = nullptr;
    ShortCircuits.clear();
    ShortCircuitCount.clear();
  }
  // Every count is 0, also when there is none.
  bool IsEmpty() const;
  int GetCount(const QString& AColumn) const { return ShortCircuitCount.value(AColumn, 0); }
};

class TOVLShortCircuitCountData final : public TOVLVoltageReportData {
  OVL_CLASS(TOVLShortCircuitCountData)
 public:
  // The columns B to K in letter order.
  static const QStringList& Columns();
  // The column a place short name counts in besides I ("B" to "H", or "J", "K"); empty for "Без КЗ".
  static QString ColumnOfPlace(const QString& APlaceShortName);
  // Two short circuits recorded as one damage from the two ends of a line: same form and place, at most
  // five whole minutes apart, on two line items of one line (same GUID or name regardless of case) whose
  // energy objects do not contain one another. ALineOf is the card whose line is compared.
  static bool AreDuplicates(const TOVLShortCircuit* AFirst, const TOVLShortCircuit* ALineOf,
                            const TOVLShortCircuit* ASecond);
  // Removes the duplicates from the list, the one with the larger count staying in place.
  void RemoveDuplicates(QList<TOVLShortCircuit*>& AList, const std::function<void(int)>& AnAfterEach = {});

  // The rows anew: one per chosen group item that some counted short circuit reached, in the chosen order.
  void Build() override;

  const std::vector<std::unique_ptr<TOVLShortCircuitCountStatItem>>& GetStatData() const { return FStatData; }
  const TOVLShortCircuitCountStatItem& GetTotalDataItem() const { return FTotalDataItem; }
  const TOVLItemNumbers& GetItemNumbers() const { return FItemNumbers; }
  // The chosen group items that kept a row, in the chosen order.
  const TOVLReportItemList& GetRowItems() const { return FRowItems; }

 private:
  void Route(TOVLShortCircuit* AShortCircuit, const QHash<const TBaseClassifierItem*, int>& ARowOf);
  void CountColumns(TOVLShortCircuitCountStatItem& ARow);

  std::vector<std::unique_ptr<TOVLShortCircuitCountStatItem>> FStatData;
  TOVLShortCircuitCountStatItem FTotalDataItem;
  TOVLItemNumbers FItemNumbers;
  TOVLReportItemList FRowItems;
  // The keys under which a short circuit can meet its duplicates (form, place and line name or GUID),
  // made once per build: a short circuit stands in the list of every row it reached.
  using TDuplicateKey = std::pair<std::pair<const void*, const void*>, QString>;
  QHash<TDuplicateKey, int> FDuplicateKeyIds;
  struct TDuplicateInfo {
    QVarLengthArray<int, 2> Keys;
    qint64 Span = 0;  // six-minute span of the event time: duplicates lie in neighbouring spans
  };
  QHash<const TOVLShortCircuit*, TDuplicateInfo> FDuplicateKeys;
  // The column index (into Columns(), -1 for none) of each place met.
  QHash<const void*, int> FColumnOfPlace;
};

// "MasterData": "A", "Number", "B" ... "K".
class TOVLShortCircuitCountDataSet final : public TOVLUserDataSet2<TOVLShortCircuitCountData> {
 public:
  using TOVLUserDataSet2::TOVLUserDataSet2;
  int GetCount() override { return static_cast<int>(FReportData->GetStatData().size()); }
  // EAssertionFailed for another field or a row outside the rows.
  QVariant GetVar(const QString& AName, int AnIndex) override;
};

class TOVLShortCircuitCountReport final
    : public TOVLStatReportOf<TOVLShortCircuitCountData, TOVLShortCircuitCountDataSet> {
  OVL_CLASS(TOVLShortCircuitCountReport)
 public:
  QString GetFastReportPath() override { return QStringLiteral("fr/OVLShortCircuitCountReport.fr3"); }
  QVariant GetVar(const QString& AName) override;
};

class TOVLShortCircuitCountChartReport final
    : public TOVLStatChartReportOf<TOVLShortCircuitCountReport, TOVLShortCircuitCountData,
                                   TOVLShortCircuitCountDataSet> {
  OVL_CLASS(TOVLShortCircuitCountChartReport)
 public:
  QString GetFastReportPath() override { return QStringLiteral("fr/OVLShortCircuitCountChartReport.fr3"); }

 protected:
  QList<TSeries> Series() const override;
};

class TOVLShortCircuitCountReportForm final : public TOVLReportForm {
  OVL_CLASS(TOVLShortCircuitCountReportForm)
 public:
  using TOVLReportForm::TOVLReportForm;
  static TClass ServicedClass() { return TOVLShortCircuitCountReport::ClassInfo(); }
  static QString GetName() { return QStringLiteral("Количество повреждений оборудования"); }
  static QString ResourceID() { return QStringLiteral("IDB_DEFAULT_REPORT_32X32"); }
  static int SortOrder() { return 1; }
  TOVLReportSettingsPageTypeList GetSettingsPages() override;
  TClass ServicedChartReportClass() override { return TOVLShortCircuitCountChartReport::ClassInfo(); }
};
