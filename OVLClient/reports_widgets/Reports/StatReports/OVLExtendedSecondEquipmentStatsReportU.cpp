/*
 * Counts actuations per chosen card view item, one row per display text, with a lettered column
 * for each kind and for the sums. Build filters the cards once and goes over them twice: the first
 * pass decides which items get a row, the second fills the rows. The report prints the rows
 * through its dataset, and the chart report names the same column letters for its series, so the
 * letters tie the parts together.
 */
#include "Reports/StatReports/OVLExtendedSecondEquipmentStatsReportU.h"

#include "Classifiers/OVLFunctionsU.h"
#include "Reports/Common/OVLCardFilterU.h"
#include "Reports/Common/OVLReportHelpersU.h"
#include "Reports/Common/ReportUtilsU.h"
#include "Reports/Common/ReportVariablesU.h"

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TOVLExtendedSecondEquipmentStatsData, TRowStatListData)
OVL_DEFINE_CLASS(TOVLExtendedSecondEquipmentStatsReport, TOVLReport)
OVL_DEFINE_CLASS(TOVLExtendedSecondEquipmentStatsChartReport, TOVLStatChartReport)
OVL_DEFINE_CLASS(TOVLExtendedSecondEquipmentStatsReportForm, TOVLEstimatedCardReportForm)

namespace {

// The column of a kind of actuation; none for the kinds that count nowhere.
QString ColumnOf(TActuationType AType) {
  // Build sums these letters and Series plots them, so a changed letter has to be changed there
  // too.
  switch (AType) {
    case atRight:
      return u"C"_s;
    case atFake:
      return u"G"_s;
    case atFail:
      return u"K"_s;
    case atExcessive:
      return u"I"_s;
    case atAllow:
      return u"M"_s;
    case atNone:
    case atNegative:
    case atUnknown:
      break;
  }
  return {};
}

}  // namespace

void TOVLExtendedSecondEquipmentStatsData::Build() {
  TRowStatList& rows = GetRowStatList();
  rows.Clear();
  TCardFilterTypeSet filters{cftDate,
                             cftVoltage,
                             cftCardView,
                             cftFunctionName,
                             cftPrimaryEquipment,
                             cftEnergyObjectType,
                             cftRegistrationGroup,
                             cftExecution,
                             cftOrganizationsOVL};
  // Panel names narrow the selection only when the cards viewed are those of second equipment.
  if (GetCardViewType() == cvSecondEquipmentCard) filters.Include(cftPanelName);
  const QList<TOVLBaseEstimatedCard*> cards = TOVLCardFilter::GetCards(this, GetCardViewType(), filters);
  const TOVLReportItemList* chosen = GetCardViewItems();
  // Both passes count only the chosen items: another item may show the same text.
  const auto isChosen = [chosen](const TOVLBaseEstimatedCard* ACard) {
    return TReportHelpers::IsListContains(chosen, ACard->GetCardItem());
  };
  // First pass: an item gets a row once it has a card with a nonzero count and a kind other than
  // none or unknown. Items without such a card are left out instead of printing as empty rows.
  for (const TOVLBaseEstimatedCard* card : cards) {
    const TActuationType type = OVLGetActuationType(card);
    if (!isChosen(card) || TReportUtils::GetActuationCount(card) == 0 || type == atNone || type == atUnknown)
      continue;
    const QString ident = OVLGetDisplayText(card->GetCardItem());
    TRowStat* row = nullptr;
    // The display text is the key, so chosen items that show the same text share one row.
    if (!rows.TryGetRow(ident, row)) rows.Add(ident);
  }
  // Stopping here leaves the rows in place but without any counts.
  if (IsBuildCancelled()) return;
  for (const TOVLBaseEstimatedCard* card : cards) {
    if (!isChosen(card)) continue;
    const QString ident = OVLGetDisplayText(card->GetCardItem());
    TRowStat* row = nullptr;
    // A text without a row had nothing to count in the first pass, so its cards are skipped.
    if (!rows.TryGetRow(ident, row)) continue;
    row->SetValue(u"RowIdent"_s, ident);
    const QString column = ColumnOf(OVLGetActuationType(card));
    // Negative actuations have no column: they can earn an item its row in the first pass but add
    // no number to it.
    if (!column.isEmpty()) row->Inc(column, TReportUtils::GetActuationCount(card));
    // E has to be set before B, which includes it. With C 5, G 2, K 1, I 0 and M 1, E becomes 3
    // and B 9. Both are worked out anew after each card, so they are right whichever card comes
    // last.
    row->SetValue(u"E"_s, row->GetSummaryRow().Sum({u"G"_s, u"K"_s, u"I"_s}));
    row->SetValue(u"B"_s, row->GetSummaryRow().Sum({u"C"_s, u"E"_s, u"M"_s}));
  }
}

TfrxUserDataSet* TOVLExtendedSecondEquipmentStatsReport::GetUserDataSet(const QString& AName) {
  if (AName == u"MasterData") return FDataSet.get();
  if (AName == u"MasterDataNote") return OVLFillNoteDataSet(this);
  // An unknown dataset name gives null here, not an exception.
  return nullptr;
}

QVariant TOVLExtendedSecondEquipmentStatsReport::GetVar(const QString& AName) {
  static const TOVLReportVariables vars({u"Date1"_s, u"Date2"_s, u"Executor"_s, u"ExecutorPhone"_s,
                                         u"RegistrationGroup"_s, u"Execution"_s, u"NoData"_s});
  const TOVLBaseReportData* data = GetReportData();
  QVariant value;
  // Something to show once an item is chosen on the card view page.
  vars.TryGetVar(
      data, AName, [data] { return data->GetCardViewItems() && !data->GetCardViewItems()->IsEmpty(); },
      value);
  // The result of TryGetVar is not looked at: for a name outside the set, value is returned as the
  // call left it.
  return value;
}

TOVLReportSettingsPageTypeList TOVLExtendedSecondEquipmentStatsReport::GetSettingsPages() {
  return CreatePageTypeList({rspDate, rspVoltage, rspEnergyObjectType, rspGroupView, rspEquipmentGroups,
                             rspPrimaryEquipment, rspRegistrationGroup, rspExecution, rspOrganizationsOVL,
                             rspCardView, rspPanelNameOVL, rspSecondEquipmentNames, rspExecutorName});
}

QList<TOVLStatChartReport::TSeries> TOVLExtendedSecondEquipmentStatsChartReport::Series() const {
  return {{u"Общее количество действий"_s, u"B"_s},
          {u"В том числе \"правильно\""_s, u"C"_s},
          {u"В том числе \"неправильно\", всего"_s, u"E"_s},
          {u"В том числе \"неправильно\", ложно"_s, u"G"_s},
          {u"В том числе \"неправильно\", излишне"_s, u"I"_s},
          {u"В том числе \"неправильно\", отказ"_s, u"K"_s},
          {u"В том числе \"допущено\""_s, u"M"_s}};
}

TOVLReportSettingsPageTypeList TOVLExtendedSecondEquipmentStatsReportForm::GetSettingsPages() {
  TOVLReport* handler =
      OVLReportController()->GetItemByClass(TOVLExtendedSecondEquipmentStatsReport::ClassInfo());
  // The form takes its pages from the report handler, so the list is changed in one place; without
  // a registered handler it is empty.
  return handler ? handler->GetSettingsPages() : TOVLReportSettingsPageTypeList();
}
