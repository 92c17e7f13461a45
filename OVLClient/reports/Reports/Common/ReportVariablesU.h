#pragma once

// The report variables that read the same in every report that prints them: the period, the voltages,
// the grouping and its items, the executor, the registration groups, executions and device functions
// chosen, the compiling and receiving organisations of the forms, and "NoData". A handler names the ones
// its template may print; any other name stays with the handler.
//
//   const TOVLReportVariables KVars({u"Date1"_s, u"Date2"_s, u"Executor"_s, u"NoData"_s});
//   QVariant TMyReport::GetVar(const QString& AName) {
//     QVariant value;
//     if (KVars.TryGetVar(GetReportData(), AName, [this] { return HasRows(); }, value)) return value;
//     return {};                                   // a name the report does not serve: unassigned
//   }

#include "Reports/OVLBaseReportDataU.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <initializer_list>

class TOVLReportVariables final {
 public:
  // Every name must be one of KnownNames() (EAssertionFailed otherwise).
  TOVLReportVariables(std::initializer_list<QString> ANames);
  // The names of the statistical reports: "U", "Date1", "Date2", "GroupType", "GroupItemList", "Executor",
  // "ExecutorPhone", "RegistrationGroup", "Execution" and "NoData".
  static const TOVLReportVariables& Statistical();
  // The "NoData" rule of most statistical reports: something to show once a group item is chosen.
  static bool HasGroupItems(const TOVLBaseReportData* AData) {
    return AData->GetEnergyObjectGroupItems() && !AData->GetEnergyObjectGroupItems()->IsEmpty();
  }
  // These names and AMore.
  TOVLReportVariables With(std::initializer_list<QString> AMore) const;
  // Every name this class knows.
  static const QStringList& KnownNames();

  bool Serves(const QString& AName) const { return FNames.contains(AName); }
  // True with the value of a served name. "NoData" asks AHasData; the organisations' names are read from
  // the parameters of a regulatory form (empty for other parameters).
  bool TryGetVar(const TOVLBaseReportData* AData, const QString& AName, const std::function<bool()>& AHasData,
                 QVariant& AValue) const;

  // "" when there is something to show, else "Нет данных".
  static QString NoDataText(bool AHasData);

 private:
  QSet<QString> FNames;
};
