/*
 * Turns filtered cards into rows of counts per code and lays those rows out as a cross view or as
 * chart series. Build fills the row list, keyed by the display text of the card's item and, inside
 * a row, by the display text of the code. FillCrossView, TotalText and Series name the codes by
 * that same text, so both sides have to use one text function. FillCrossView needs the rows from
 * Build and leaves the column codes in FCols, which TotalText reads while the cells print.
 */
#include "Reports/StatReports/OVLBySecondEquipmentReportU.h"

#include "Classifiers/OVLClassifierCommonU.h"
#include "Classifiers/OVLFunctionsU.h"
#include "OVLUndoRecordsU.h"
#include "Reports/Common/OVLReportHelpersU.h"
#include "Reports/Common/ReportUtilsU.h"
#include "Reports/Common/ReportVariablesU.h"
#include "Reports/OVLUserDataSetsU.h"
#include "Reports/StatReports/OVLCauseCrossViewU.h"
#include "platform/report/OVLReport.h"

OVL_DEFINE_CLASS(TOVLBySecondEquipmentData, TRowStatListData)
OVL_DEFINE_CLASS(TOVLBySecondEquipmentReport, TOVLReport)
OVL_DEFINE_CLASS(TOVLBySecondEquipmentChartReport, TOVLStatChartReport)

void TOVLBySecondEquipmentData::Build() {
  TRowStatList& rows = GetRowStatList();
  rows.Clear();
  TCardFilterTypeSet filters{cftDate,
                             cftCardView,
                             cftStaffCategory,
                             cftEmptyStaffCategory,
                             cftFunctionName,
                             cftWrongEstimation,
                             cftPrimaryEquipment,
                             cftEnergyObjectType,
                             cftRegistrationGroup,
                             cftExecution,
                             cftOrganizationsOVL};
  const TCardFilterTypeSet other = OtherCauseFilters();
  // The twin's criteria are merged by walking the enumeration from cftDate to cftNoNEstimation; a
  // criterion with a value outside that span would not be carried over.
  for (int kind = cftDate; kind <= cftNoNEstimation; ++kind)
    if (other.Contains(TCardFilterType(kind))) filters.Include(TCardFilterType(kind));
  if (GetCardViewType() == cvFunctionCard) filters.Include(cftSE);
  if (GetCardViewType() == cvSecondEquipmentCard) filters.Include(cftPanelName);
  for (TOVLBaseEstimatedCard* card : TOVLCardFilter::GetCards(this, GetCardViewType(), filters)) {
    const int count = TReportUtils::GetActuationCount(card);
    if (count <= 0) continue;
    // The card's full count goes to each code that passes: 2 actuations with codes X and Y add 2
    // to X and 2 to Y, so the row sums to 4.
    for (TBaseClassifierItem* code : CardCodes(card)) {
      if (!code || (!GetAllowNotActual() && !OVLIsActualCode(code))) continue;
      const QString ident = OVLGetDisplayText(card->GetCardItem());
      TRowStat* row = nullptr;
      // A row is made only after a code has passed, so a card without usable codes leaves no empty
      // row. Items with equal display text share one row.
      if (!rows.TryGetRow(ident, row)) row = rows.Add(ident);
      row->Inc(OVLGetDisplayText(code), count);
    }
  }
}

TOVLBySecondEquipmentData* TOVLBySecondEquipmentReport::Data() const {
  // The cast is unchecked: the report data has to be a TOVLBySecondEquipmentData.
  return static_cast<TOVLBySecondEquipmentData*>(GetReportData());
}

TfrxUserDataSet* TOVLBySecondEquipmentReport::GetUserDataSet(const QString& AName) {
  return AName == u"MasterDataNote" ? OVLFillNoteDataSet(this) : nullptr;
}

QVariant TOVLBySecondEquipmentReport::GetVar(const QString& AName) {
  QVariant value;
  TOVLReportVariables::Statistical().TryGetVar(
      GetReportData(), AName, [this] { return Data()->GetRowStatList().GetCount() > 0; }, value);
  return value;
}

TOVLReportSettingsPageTypeList TOVLBySecondEquipmentReport::GetSettingsPages() {
  return CreatePageTypeList({rspDate, rspEnergyObjectType, rspGroupView, rspEquipmentGroups,
                             rspPrimaryEquipment, rspRegistrationGroup, rspExecution, rspOrganizationsOVL,
                             rspCardView, rspSE, rspPanelNameOVL, rspSecondEquipmentNames, OtherCausePage(),
                             rspStaffCategory, rspExecutorName});
}

void TOVLBySecondEquipmentReport::FillCrossView(TfrxCrossView* ACross) {
  const TRowStatList& rows = Data()->GetRowStatList();
  // The columns are read anew at each fill, under the same switch for codes that are not actual as
  // in Build. If the book is not a tree, FCols stays empty and no cells are added.
  FCols.clear();
  if (auto* book = dynamic_cast<TBaseHierarchyClassifier*>(ClassifiersController()->Get(CodeBook())))
    FCols = TReportUtils::GetClassifierItems<TBaseClassifierItem>(*book, true, !Data()->GetAllowNotActual());
  ACross->ClearValues();
  ACross->SetVisible(rows.GetCount() > 0);
  if (rows.GetCount() == 0) return;
  ACross->OnBeforePrintCell = [this](TfrxMemoView* AMemo, int ARowIndex, const QVariant&, const QVariantList&,
                                     const QVariantList&, int, int AColumnIndex) {
    // Null, as opposed to empty, text marks an ordinary cell, whose own text is kept.
    const QString total = TotalText(ARowIndex, AColumnIndex);
    if (!total.isNull()) AMemo->SetText(total);
  };
  const QString heading = ColumnHeading();
  for (int i = 0; i < rows.GetCount(); ++i) {
    const TRowStat* row = rows.GetItem(i);
    for (TBaseClassifierItem* code : FCols) {
      const QString shortName = OVLGetDisplayText(code);
      // Cells are added for zero counts too and in the order of FCols, because TotalText takes the
      // printed column index as an index into FCols.
      ACross->AddValue({i + 1, row->GetRowIdent()}, {heading, shortName}, {row->GetValue(shortName).toInt()});
    }
  }
}

QString TOVLBySecondEquipmentReport::TotalText(int ARowIndex, int AColumnIndex) const {
  const TRowStatList& rows = Data()->GetRowStatList();
  const int rowCount = rows.GetCount();
  const int columnCount = static_cast<int>(FCols.size());
  // With 3 rows and 5 codes, (1, 5) gives the sum of row 1, (3, 2) the total of code 2 and (3, 5)
  // the grand total.
  const bool totalRow = ARowIndex >= rowCount;
  const bool totalColumn = AColumnIndex >= columnCount;
  if (!totalRow && !totalColumn) return {};
  // Every count a row holds, group codes too: they have no column but count in the totals.
  auto rowSum = [](const TRowStat* ARow) {
    int sum = 0;
    for (const auto& [key, value] : *ARow) sum += value.toInt();
    return sum;
  };
  int sum = 0;
  if (totalRow && totalColumn) {
    for (int i = 0; i < rowCount; ++i) sum += rowSum(rows.GetItem(i));
  } else if (totalColumn) {
    sum = rowSum(rows.GetItem(ARowIndex));
  } else {
    sum = rows.GetTotalByCol(OVLGetDisplayText(FCols.at(AColumnIndex)));
  }
  return QString::number(sum);
}

QList<TOVLStatChartReport::TSeries> TOVLBySecondEquipmentChartReport::Series() const {
  QList<TSeries> series;
  if (auto* book = dynamic_cast<TBaseHierarchyClassifier*>(ClassifiersController()->Get(CodeBook())))
    for (TBaseClassifierItem* code :
         TReportUtils::GetClassifierItems<TBaseClassifierItem>(*book, true, true)) {
      const QString shortName = OVLGetDisplayText(code);
      // The second text is the field read from a row, so it must equal the key Build passes to
      // Inc.
      series.append({shortName, shortName});
    }
  // A chart needs at least one series; say so in the user's words rather than fail the dataset's check.
  if (series.isEmpty())
    throw Exception(QStringLiteral("В справочнике нет действующих кодов: диаграмму построить нельзя"));
  return series;
}

std::unique_ptr<TfrxUserDataSet> TOVLBySecondEquipmentChartReport::CreateRowDataSet() {
  return std::make_unique<TOVLRowStatListUserDataSet>(static_cast<TRowStatListData*>(GetReportData()));
}
