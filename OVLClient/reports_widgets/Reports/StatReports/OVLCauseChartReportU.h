#pragma once

// The chart companions of the distributions of wrong actuations by cause (staff culpabilities or technical
// reasons) over the chosen grouping items or over the seven report voltage classes. A chart does not reuse
// the cross table: the build of the companion's own data object counts every function card of the book
// anew, whatever card view the report has, into rows by series. A card counts in a cell with its
// actuations when its event lies in the period, its device function is chosen (no list: any), its
// estimation is wrong, it names one of the series' codes (once however many) and its event's primary
// equipment falls in the row. A twin names its report, data, book, series and template:
//
//   class TMyChart final
//       : public TOVLCauseChartReportOf<TOVLCauseStatsChartReport, TMyReport, TMyData> { ... };
//
// Counting runs on the build task; the rows are read on the window thread after it.

#include "Reports/OVLBaseReportDataU.h"
#include "Reports/OVLUserDataSetsU.h"
#include "Reports/StatReports/OVLCauseCrossViewU.h"
#include "Reports/StatReports/OVLStatReportU.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class TOVLEventCard;

// What the build of a cause report's data adds for a chart companion; set on the companion's own data
// object only, so that the report's build counts no chart.
class TOVLCauseChartHost {
 public:
  using TCount = std::function<void(const TOVLBaseReportData&)>;
  void SetChartCount(TCount ACount) { FChartCount = std::move(ACount); }

 protected:
  // The last step of the build.
  void CountChart(const TOVLBaseReportData& AData) const {
    if (FChartCount && !AData.IsBuildCancelled()) FChartCount(AData);
  }

 private:
  TCount FChartCount;
};

// One series of a cause chart: its caption, the row field that reads it and the short names it counts.
struct TOVLCauseChartSeries {
  QString Caption;
  QString Field;
  QStringList Codes;
};

// The eighteen staff-culpability series; the distribution chart has no field "A11", the voltage chart
// numbers its fields without a gap.
QList<TOVLCauseChartSeries> OVLStaffCulpabilityChartSeries(bool AGaplessFields);
// The technical-reason series as the registered book has them now: one per actual root, counting the
// root and every actual code below it (an item that is not actual takes its subtree out), then "Всего"
// over all of them; fields "A1", "A2", ...
QList<TOVLCauseChartSeries> OVLTechnicalReasonChartSeries();

class TOVLCauseChartReport : public TOVLStatChartReport {
  OVL_CLASS(TOVLCauseChartReport)
 public:
  // Read at the first request and kept until the program ends, so the chart's series stay as they were.
  const QList<TOVLCauseChartSeries>& CauseSeries() const;
  virtual int RowCount() const = 0;
  // "ID" of a row.
  virtual QString RowLabel(int ARow) const = 0;
  // The count of the last build; 0 outside the rows counted then.
  int Value(int ARow, int ASeries) const;
  // Every function card of the book into rows by series (on the build task).
  void Count(const TOVLBaseReportData& AData);

 protected:
  using TRows = QVarLengthArray<int, 8>;
  // The rows a card whose event is AnEvent counts in, each once: the row tests prepared for one count.
  using TRowsOfEvent = std::function<void(const TOVLEventCard* AnEvent, TRows& ARows)>;

  virtual const TOVLCauseBook& CauseBook() const = 0;
  virtual QList<TOVLCauseChartSeries> ReadSeries() const = 0;
  virtual TRowsOfEvent RowsOfEvent(const TOVLBaseReportData& AData) const = 0;

  QList<TSeries> Series() const override;
  QString LabelField() const override { return QStringLiteral("ID"); }
  std::unique_ptr<TfrxUserDataSet> CreateRowDataSet() override;

 private:
  mutable std::once_flag FSeriesRead;
  mutable QList<TOVLCauseChartSeries> FSeries;
  std::vector<int> FCounts;  // row by row, a value per series
  int FCountedRows = 0;
};

// Rows: the chosen grouping items of the companion's data, duplicates and items without cards included;
// a card counts in a row when one energy object of its event's primary equipment is the item or lies
// under it in the chosen grouping, and the equipment's voltage is none or among the chosen voltages (no
// list: any).
class TOVLCauseStatsChartReport : public TOVLCauseChartReport {
  OVL_CLASS(TOVLCauseStatsChartReport)
 public:
  int RowCount() const override;
  // The item's indentation in the chosen list and its display text.
  QString RowLabel(int ARow) const override;

 protected:
  TRowsOfEvent RowsOfEvent(const TOVLBaseReportData& AData) const override;
};

// Rows: always the seven report voltage classes; a card counts in the class that holds the kV voltage of
// its event's primary equipment (none for another unit, no voltage or a value between the classes).
class TOVLCauseByVoltageChartReport : public TOVLCauseChartReport {
  OVL_CLASS(TOVLCauseByVoltageChartReport)
 public:
  int RowCount() const override;
  QString RowLabel(int ARow) const override;

 protected:
  TRowsOfEvent RowsOfEvent(const TOVLBaseReportData& AData) const override;
};

// The companion of report TReport over its data class TData (a TOVLCauseChartHost).
template <class TBase, class TReport, class TData>
class TOVLCauseChartReportOf : public TBase {
 public:
  TClass GetServicedReportDataClass() override { return TData::ClassInfo(); }
  // The parameter object, which counts this chart whenever it is built.
  void Create() override {
    TBase::Create();
    static_cast<TData*>(this->GetReportData())->SetChartCount([this](const TOVLBaseReportData& AData) {
      this->Count(AData);
    });
  }

 protected:
  TClass ServicedReportClass() const override { return TReport::ClassInfo(); }
};

// The rows of a cause chart: "ID" and the series fields.
class TOVLCauseChartDataSet final : public TOVLUserDataSet {
 public:
  explicit TOVLCauseChartDataSet(const TOVLCauseChartReport* AChart);
  int GetCount() override { return FChart->RowCount(); }
  // EAssertionFailed for another field or a row outside the rows.
  QVariant GetVar(const QString& AName, int AnIndex) override;

 private:
  const TOVLCauseChartReport* FChart;
  QHash<QString, int> FSeriesOfField;
};
