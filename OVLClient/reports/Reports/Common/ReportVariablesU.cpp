/*
 * Looks up shared report variables by name in one table of getters. The constructor checks a
 * report's names against KnownNames, which is built from that same table, so a new getter becomes
 * an allowed name without a second list to edit. TryGetVar first asks whether the report listed
 * the name, then either answers "NoData" through the caller's callback or runs the getter on the
 * report parameters.
 */
#include "Reports/Common/ReportVariablesU.h"

#include "Classifiers/OVLFunctionsU.h"
#include "OVLUndoRecordsU.h"
#include "Reports/Common/OVLReportHelpersU.h"

using namespace Qt::StringLiterals;

namespace {

using TGetter = QVariant (*)(const TOVLBaseReportData*);

// Null when the parameters are of another type; the getters that use it then return an empty text,
// and TryGetVar still reports the name as served.
const TOVLEnergoReportData* Energo(const TOVLBaseReportData* AData) {
  return dynamic_cast<const TOVLEnergoReportData*>(AData);
}

// The getters of every known name but "NoData", in the order KnownNames lists them.
const QList<QPair<QString, TGetter>>& Getters() {
  // Built on first use, so a TOVLReportVariables constant in another source file can be
  // constructed during static initialisation, whatever the order of the files. The lambdas capture
  // nothing, as they must to convert to the plain function pointer TGetter. All of them use the
  // parameters without a null check, except those that go through Energo.
  static const QList<QPair<QString, TGetter>> getters{
      {u"U"_s, [](const TOVLBaseReportData* A) -> QVariant { return A->GetVoltageDisplayText(); }},
      {u"Date1"_s, [](const TOVLBaseReportData* A) -> QVariant { return OVLDateToStr(A->GetStartDate()); }},
      {u"Date2"_s, [](const TOVLBaseReportData* A) -> QVariant { return OVLDateToStr(A->GetEndDate()); }},
      {u"GroupType"_s,
       [](const TOVLBaseReportData* A) -> QVariant { return A->EnergyObjectGroupTypeToString(); }},
      {u"GroupItemList"_s,
       [](const TOVLBaseReportData* A) -> QVariant {
         return OVLReportGetGroupItemDescription(A->GetEnergyObjectGroupItems());
       }},
      {u"Executor"_s, [](const TOVLBaseReportData* A) -> QVariant { return A->GetExecutorName(); }},
      {u"ExecutorPhone"_s, [](const TOVLBaseReportData* A) -> QVariant { return A->GetExecutorPhone(); }},
      {u"RegistrationGroup"_s,
       [](const TOVLBaseReportData* A) -> QVariant { return A->GetRegistrationGroupDisplayText(); }},
      {u"Execution"_s, [](const TOVLBaseReportData* A) -> QVariant { return A->GetExecutionDisplayText(); }},
      {u"SecondEquipment"_s,
       [](const TOVLBaseReportData* A) -> QVariant { return A->GetSecondEquipmentDisplayText(); }},
      {u"Manager"_s,
       [](const TOVLBaseReportData* A) -> QVariant {
         const auto* data = Energo(A);
         return data ? data->GetManagerName() : QString();
       }},
      {u"Предприятие"_s,
       [](const TOVLBaseReportData* A) -> QVariant {
         const auto* data = Energo(A);
         return data ? data->GetOrganizationName() : QString();
       }},
      {u"Министерство"_s,
       [](const TOVLBaseReportData* A) -> QVariant {
         const auto* data = Energo(A);
         return data ? data->GetDepartment() : QString();
       }},
      {u"Адрес"_s,
       [](const TOVLBaseReportData* A) -> QVariant {
         const auto* data = Energo(A);
         return data ? data->GetOrganizationAddress() : QString();
       }},
      {u"Получатель"_s,
       [](const TOVLBaseReportData* A) -> QVariant {
         const auto* data = Energo(A);
         return data ? data->GetDestination() : QString();
       }},
      {u"Адрес получателя"_s,
       [](const TOVLBaseReportData* A) -> QVariant {
         const auto* data = Energo(A);
         return data ? data->GetDestinationAddress() : QString();
       }},
  };
  return getters;
}

}  // namespace

TOVLReportVariables::TOVLReportVariables(std::initializer_list<QString> ANames) {
  for (const QString& name : ANames) {
    // A misspelt name fails when the list is constructed, not later when a template prints the
    // variable.
    if (!KnownNames().contains(name))
      throw EAssertionFailed(u"Неизвестная общая переменная отчета: %1"_s.arg(name));
    FNames.insert(name);
  }
}

const TOVLReportVariables& TOVLReportVariables::Statistical() {
  static const TOVLReportVariables vars({u"U"_s, u"Date1"_s, u"Date2"_s, u"GroupType"_s, u"GroupItemList"_s,
                                         u"Executor"_s, u"ExecutorPhone"_s, u"RegistrationGroup"_s,
                                         u"Execution"_s, u"NoData"_s});
  return vars;
}

TOVLReportVariables TOVLReportVariables::With(std::initializer_list<QString> AMore) const {
  // The added names pass the constructor's check; the names already held were checked before and
  // are only merged. This object stays as it is: Statistical().With({u"Manager"_s}) returns a new
  // list of 11 names.
  TOVLReportVariables vars(AMore);
  vars.FNames.unite(FNames);
  return vars;
}

const QStringList& TOVLReportVariables::KnownNames() {
  static const QStringList names = [] {
    QStringList list;
    for (const auto& [name, getter] : Getters()) list.append(name);
    // "NoData" has no getter because its answer depends on the caller's callback, so it is added
    // by hand.
    list.append(u"NoData"_s);
    return list;
  }();
  return names;
}

bool TOVLReportVariables::TryGetVar(const TOVLBaseReportData* AData, const QString& AName,
                                    const std::function<bool()>& AHasData, QVariant& AValue) const {
  // A known name that was not listed is refused too, with AValue untouched, so the handler can go
  // on to its own names.
  if (!FNames.contains(AName)) return false;
  if (AName == u"NoData"_s) {
    // An empty callback counts as no data. AData is not used on this path.
    AValue = NoDataText(AHasData && AHasData());
    return true;
  }
  for (const auto& [name, getter] : Getters()) {
    if (name != AName) continue;
    AValue = getter(AData);
    return true;
  }
  return false;
}

QString TOVLReportVariables::NoDataText(bool AHasData) { return AHasData ? QString() : u"Нет данных"_s; }
