#pragma once

// The handler of a statistical report whose rows are one dataset, and the chart companion of a statistical
// report: its own parameter object of the report's data class, a row dataset of the report's kind over it,
// and the rows seen as chart series ("Chart"). Its variables are those of the registered report handler, so
// the chart prints what the table prints. A companion names its template, its report and its series:
//
//   class TOVLMyChartReport final : public TOVLStatChartReportOf<TOVLMyReport, TOVLMyData, TOVLMyDataSet> {
//     OVL_CLASS(TOVLMyChartReport)
//    public:
//     QString GetFastReportPath() override { return u"fr/OVLMyChartReport.fr3"_s; }
//    protected:
//     QList<TSeries> Series() const override { return {{u"Всего"_s, u"B"_s}, {u"Правильно"_s, u"C"_s}}; }
//   };
//   TOVLReport::Register<TOVLMyChartReport>();     // after the handler: it goes to the chart registry

#include "Reports/OVLReportU.h"
#include "OVLUndoRecordsU.h"
#include "Reports/OVLUserDataSetsU.h"

#include <QList>
#include <QString>

#include <memory>

// A handler over data TData whose rows TRows serves as "MasterData".
template <class TData, class TRows>
class TOVLStatReportOf : public TOVLReport {
 public:
  TClass GetServicedReportDataClass() override { return TData::ClassInfo(); }
  // The parameter object, then the row dataset over it.
  void Create() override {
    TOVLReport::Create();
    FDataSet = std::make_unique<TRows>(Data());
  }
  // "MasterData"; EAssertionFailed for another name.
  TfrxUserDataSet* GetUserDataSet(const QString& AName) override {
    if (AName == u"MasterData") return FDataSet.get();
    throw EAssertionFailed(QStringLiteral("Неизвестный набор данных отчета: %1").arg(AName));
  }
  TData* Data() const { return static_cast<TData*>(GetReportData()); }

 protected:
  std::unique_ptr<TRows> FDataSet;
};

class TOVLStatChartReport : public TOVLChartReport {
  OVL_CLASS(TOVLStatChartReport)
 public:
  struct TSeries {
    QString Caption;
    QString Column;
  };

  // The chart dataset for "Chart"; nothing for any other name.
  TfrxUserDataSet* GetUserDataSet(const QString& AName) override;
  int GetUserDataSetCount() override { return 1; }
  // The chart dataset; EAssertionFailed for another index.
  TfrxUserDataSet* GetUserDataSetByIndex(int AnIndex) override;
  // The registered report handler's variable; unassigned while it is not registered.
  QVariant GetVar(const QString& AName) override;

  // The row dataset and the chart dataset over it, created at the first request (series read from a
  // book then stay as they were) and the same ones afterwards.
  TOVLChartDataSet* ChartDataSet();

 protected:
  virtual TClass ServicedReportClass() const = 0;
  virtual std::unique_ptr<TfrxUserDataSet> CreateRowDataSet() = 0;
  // The series in their order, each a caption and the row column it shows.
  virtual QList<TSeries> Series() const = 0;
  // The row field that labels a chart row.
  virtual QString LabelField() const { return QStringLiteral("A"); }

 private:
  std::unique_ptr<TfrxUserDataSet> FRows;
  std::unique_ptr<TOVLChartDataSet> FChart;
};

// The companion of report TReport whose data class is TData and whose row dataset is TRows.
template <class TReport, class TData, class TRows>
class TOVLStatChartReportOf : public TOVLStatChartReport {
 public:
  TClass GetServicedReportDataClass() override { return TData::ClassInfo(); }

 protected:
  TClass ServicedReportClass() const override { return TReport::ClassInfo(); }
  std::unique_ptr<TfrxUserDataSet> CreateRowDataSet() override {
    return std::make_unique<TRows>(static_cast<TData*>(GetReportData()));
  }
};
