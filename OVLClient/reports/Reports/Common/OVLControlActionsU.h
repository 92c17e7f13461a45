#pragma once

// The figures of the control-actions reports: per device-type group and unified power system the right,
// false, excessive and failed actuations of emergency-control functions with their control-action volumes
// in MW; the summary of the four standard groups per power system; the volume per group with its share;
// and the right and wrong actuations of each group per power system for the chart by power system.
//
//   TOVLControlActionFigures figures;
//   figures.Build(reportData, groupTable);     // the period, voltages and chosen group items
//   for (const auto& group : figures.GetGroups()) ...

#include "Reports/Common/OVLSEGroupTableU.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>

class TOVLBaseReportData;

// One power system within one group.
struct TGroupDataItem {
  QString FPowerSystemName;
  double FRightActionCount = 0;
  double FRightUV = 0;
  double FWrongFalseCount = 0;
  double FWrongFalseUV = 0;
  double FWrongHighCount = 0;
  double FWrongHighUV = 0;
  double FWrongRefuseCount = 0;
  double FWrongRefuseUV = 0;
  // "PowerSystem", "RightCount", "RightUV", "WrongFalseCount"...; invalid for another name.
  QVariant Value(const QString& AField) const;
};

struct TOVLGroupFigures {
  QString FIdent;                // the group's TypeName
  QList<TGroupDataItem> FItems;  // in the order the power systems first appeared
};

// The four standard groups АЧР, ОН, АЗГ, ОГ of one power system: right and wrong actuation counts.
struct TSummaryTableItem {
  QString FPowerSystemName;
  std::array<int, 4> FRight{};
  std::array<int, 4> FWrong{};
  // "PowerSystem", "A1Right" ... "A4Wrong"; invalid for another name.
  QVariant Value(const QString& AField) const;
};

struct TChartItem {
  QString FGroupName;
  double FSumUValue = 0;
  double FPercent = 0;
  // "<group> (МВт) <percent, two characters at least>%".
  QString Ident() const;
};

// A group's right ("_R") or wrong ("_W") actuations, one value per power system in the fixed order.
struct TPSChartItem {
  QString FGroupIdent;
  std::array<int, 7> FPSValues{};
};

class TOVLControlActionFigures final {
 public:
  // The seven unified power systems in their fixed order.
  static const QStringList& PowerSystemNames();

  void Build(const TOVLBaseReportData* AData, const TOVLSEGroupTable& ATable);

  const QList<TOVLGroupFigures>& GetGroups() const { return FGroups; }
  const QList<TSummaryTableItem>& GetSummary() const { return FSummary; }
  const QList<TChartItem>& GetChart() const { return FChart; }
  const QList<TPSChartItem>& GetPSChart() const { return FPSChart; }
  // The item of a group ident ("АЧР_R"); none when not registered.
  const TPSChartItem* FindGroup(const QString& AGroupIdent) const;

 private:
  TPSChartItem& RegisterGroup(const QString& AGroupIdent);
  TChartItem& ChartItem(const QString& AGroupName);

  QList<TOVLGroupFigures> FGroups;
  QList<TSummaryTableItem> FSummary;
  QList<TChartItem> FChart;
  QList<TPSChartItem> FPSChart;
};
