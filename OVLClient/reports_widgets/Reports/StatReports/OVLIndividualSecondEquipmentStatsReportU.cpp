/*
 * Counts the actuations on function cards per function short name and feeds them to a report
 * table, its totals and a chart. Build creates rows from the chosen functions, adds the filtered
 * cards to them and drops the rows left at zero; the dataset then reads the rows by index and the
 * report sums them through GetTotal. Both turn column letters into actuation kinds through
 * KindColumns, and the chart series use the same letters, so a letter has to change in all these
 * places together.
 */
#include "Reports/StatReports/OVLIndividualSecondEquipmentStatsReportU.h"

#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Reports/Common/OVLCardFilterU.h"
#include "Reports/Common/OVLReportHelpersU.h"
#include "Reports/Common/ReportVariablesU.h"

#include <QHash>

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TOVLIndividualSecondEquipmentStatsData, TOVLBaseReportData)
OVL_DEFINE_CLASS(TOVLIndividualSecondEquipmentStatsReport, TOVLReport)
OVL_DEFINE_CLASS(TOVLIndividualSecondEquipmentStatsChartReport, TOVLStatChartReport)
OVL_DEFINE_CLASS(TOVLIndividualSecondEquipmentStatsReportForm, TOVLReportForm)

namespace {

// The row fields besides "A", "Number" and "B", with the kind each one counts.
const QHash<QString, TActuationType>& KindColumns() {
  // Built on the first call and shared afterwards. "B" is a sum with no kind of its own, so both
  // GetVar methods answer it before they look here.
  static const QHash<QString, TActuationType> columns{{u"C"_s, atRight},     {u"E"_s, atFake},
                                                      {u"G"_s, atExcessive}, {u"I"_s, atFail},
                                                      {u"K"_s, atAllow},     {u"M"_s, atUnknown}};
  return columns;
}

}  // namespace

// Runs in two passes: the chosen functions create the rows, then the cards add to rows that
// already exist. A cancelled build returns from the second pass with part of the cards counted and
// the zero rows still in place.
void TOVLIndividualSecondEquipmentStatsData::Build() {
  FActuationsList.clear();
  // Functions sharing a short name share the row where the first of them stands. A function's short name
  // is composed: taken once per function.
  QHash<QString, TOVLActuationsBySecondEquipmentStat*> byName;
  // Also remembers functions without a row, as null, so that the name of an unchosen function is
  // not composed again for its next card.
  QHash<const TBaseClassifierItem*, TOVLActuationsBySecondEquipmentStat*> rowOf;
  // AFunction must not be null. The card filter below drops cards without a function, and
  // ObjectCast does the same for the chosen items.
  const auto rowFor = [&](const TOVLSecondEquipment* AFunction, bool ACreate) {
    auto found = rowOf.constFind(AFunction);
    if (found != rowOf.constEnd()) return *found;
    const QString name = AFunction->GetShortName();
    TOVLActuationsBySecondEquipmentStat* row = byName.value(name);
    if (!row && ACreate) {
      FActuationsList.push_back(std::make_unique<TOVLActuationsBySecondEquipmentStat>(name));
      row = FActuationsList.back().get();
      byName.insert(name, row);
    }
    rowOf.insert(AFunction, row);
    return row;
  };
  // Without a chosen list no row is created, so the cards find nothing to add to and the report
  // stays empty.
  if (const TOVLReportItemList* chosen = GetSecondEquipments()) {
    byName.reserve(chosen->GetCount());
    rowOf.reserve(chosen->GetCount());
    for (TBaseClassifierItem* item : *chosen)
      if (const auto* function = ObjectCast<TOVLSecondEquipment>(item)) rowFor(function, true);
  }
  const QList<TOVLFunctionCard*> cards = TOVLCardFilter::GetCards<TOVLFunctionCard>(
      this,
      {cftDate, cftVoltage, cftPrimaryEquipment, cftRegistrationGroup, cftExecution, cftFunction,
       cftHasSecondEquipmentName},
      {}, [](const TOVLFunctionCard* ACard) {
        const TOVLSecondEquipment* function = ACard->GetSecondEquipment();
        const TOVLSecondEquipmentPanel* device = function ? function->GetSecondEquipmentPanel() : nullptr;
        return ACard->GetEstimation() && device && device->GetPanelName();
      });
  for (const TOVLFunctionCard* card : cards) {
    if (IsBuildCancelled()) return;
    // With false no row is made: a card counts when its function, or a chosen one with the same
    // short name, already has a row.
    if (TOVLActuationsBySecondEquipmentStat* row = rowFor(card->GetSecondEquipment(), false))
      row->AddActuations(OVLGetActuationType(card), card->GetActuationCount());
  }
  // Must come last: byName and rowOf hold plain pointers to the rows freed here.
  std::erase_if(FActuationsList, [](const auto& ARow) { return ARow->GetTotalActuations() == 0; });
}

int TOVLIndividualSecondEquipmentStatsData::GetTotal(std::optional<TActuationType> AType) const {
  int total = 0;
  for (const auto& row : FActuationsList)
    total += AType ? row->GetActuations(*AType) : row->GetTotalActuations();
  return total;
}

// AnIndex counts from 0 while "Number" counts from 1: the row at index 0 shows "1".
QVariant TOVLIndividualSecondEquipmentStatsDataSet::GetVar(const QString& AName, int AnIndex) {
  const auto& rows = FReportData->GetActuationsList();
  if (AnIndex < 0 || AnIndex >= static_cast<int>(rows.size()))
    throw EAssertionFailed(u"Неверный номер строки отчета: %1"_s.arg(AnIndex));
  const TOVLActuationsBySecondEquipmentStat& row = *rows[static_cast<size_t>(AnIndex)];
  if (AName == u"A") return row.GetSEName();
  if (AName == u"Number") return QString::number(AnIndex + 1);
  if (AName == u"B") return row.GetTotalActuations();
  const auto kind = KindColumns().constFind(AName);
  if (kind == KindColumns().constEnd()) throw EAssertionFailed(u"Неизвестное поле отчета: %1"_s.arg(AName));
  return row.GetActuations(*kind);
}

// The shared report variables are tried first, then the totals; a name that is neither yields an
// invalid QVariant instead of an exception.
QVariant TOVLIndividualSecondEquipmentStatsReport::GetVar(const QString& AName) {
  static const TOVLReportVariables vars = TOVLReportVariables::Statistical().With({u"SecondEquipment"_s});
  const TOVLIndividualSecondEquipmentStatsData* data = Data();
  QVariant value;
  // Something to show once a function is chosen.
  if (vars.TryGetVar(
          data, AName,
          [data] { return data->GetSecondEquipments() && !data->GetSecondEquipments()->IsEmpty(); }, value))
    return value;
  if (AName == u"TotalB") return data->GetTotal();
  if (!AName.startsWith(u"Total")) return {};
  // The five letters of "Total" are cut off and the rest is looked up as a column: "TotalC"
  // becomes "C" and sums atRight.
  const auto kind = KindColumns().constFind(AName.mid(5));
  return kind != KindColumns().constEnd() ? QVariant(data->GetTotal(*kind)) : QVariant();
}

// The second string of a series is a field of the dataset. Columns "K" and "M" get no series of
// their own.
QList<TOVLStatChartReport::TSeries> TOVLIndividualSecondEquipmentStatsChartReport::Series() const {
  return {{u"Общее количество действий"_s, u"B"_s},
          {u"В том числе \"правильно\""_s, u"C"_s},
          {u"В том числе \"ложно\""_s, u"E"_s},
          {u"В том числе \"излишне\""_s, u"G"_s},
          {u"В том числе \"отказ\""_s, u"I"_s}};
}

TOVLReportSettingsPageTypeList TOVLIndividualSecondEquipmentStatsReportForm::GetSettingsPages() {
  return CreatePageTypeList({rspDate, rspVoltage, rspGroupView, rspPrimaryEquipment, rspRegistrationGroup,
                             rspExecution, rspSecondEquipment, rspExecutorName});
}
