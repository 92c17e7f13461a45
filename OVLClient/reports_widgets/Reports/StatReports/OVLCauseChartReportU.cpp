/*
 * Counts the actuations of negatively estimated function cards into a table of chart rows by cause
 * series, and serves that table to the chart by field name. A series is a caption, a field and the
 * set of codes it gathers, so totals are simply series with longer code lists. Count does the
 * shared work: it filters the cards, finds the series their codes hit, and asks the function from
 * RowsOfEvent which rows the event belongs to. The derived charts differ in their rows: chosen
 * energy object groups or voltage classes. TOVLCauseChartDataSet then reads labels and counts by
 * row index, which is meaningful once Count has run.
 */
#include "Reports/StatReports/OVLCauseChartReportU.h"

#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLBaseNameHierarchyClassifierU.h"
#include "Classifiers/OVLClassifierCommonU.h"
#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLTechnicalReasonClassifierU.h"
#include "Classifiers/OVLVoltageClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "OVLUndoRecordsU.h"
#include "Reports/Common/OVLReportHelpersU.h"

#include <QSet>

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TOVLCauseChartReport, TOVLStatChartReport)
OVL_DEFINE_CLASS(TOVLCauseStatsChartReport, TOVLCauseChartReport)
OVL_DEFINE_CLASS(TOVLCauseByVoltageChartReport, TOVLCauseChartReport)

QList<TOVLCauseChartSeries> OVLStaffCulpabilityChartSeries(bool AGaplessFields) {
  struct TRow {
    const char16_t* Caption;
    int Field;         // of the distribution chart
    int GaplessField;  // of the voltage chart
    QStringList Codes;
  };
  const QStringList services{u"11"_s, u"12"_s, u"13"_s, u"14"_s, u"15"_s};
  // The lists nest, so one card can hit a cause and its totals. In the distribution chart, codes
  // 11 and 12 on one card hit A3, A4, A8, A13 and A21, once each.
  const QStringList operation = services + QStringList{u"2"_s, u"3"_s, u"4"_s};
  const QStringList others{u"5"_s, u"6"_s, u"7"_s, u"8"_s, u"9"_s, u"10"_s, u"20"_s};
  const TRow rows[] = {
      {u"Непосредственные ошибки при работах", 3, 3, {u"11"_s}},
      {u"Неудовлетворительное состояние", 4, 4, {u"12"_s}},
      {u"Дефект проекта", 5, 5, {u"13"_s}},
      {u"Дефект, оставленный после работ", 6, 6, {u"14"_s}},
      {u"Неправильные указания", 7, 7, {u"15"_s}},
      {u"Всего (ошибки служб VOR)", 8, 8, services},
      {u"Вина оперативного персонала", 9, 9, {u"2"_s}},
      {u"Вина ремонтного персонала", 10, 10, {u"3"_s}},
      {u"Вина прочего персонала эксплуатации", 12, 11, {u"4"_s}},
      {u"Всего по вине эксплуатационного персонала", 13, 12, operation},
      {u"Вина монтажно-наладочных и строительных организаций", 14, 13, {u"5"_s}},
      {u"Вина проектных организаций", 15, 14, {u"6"_s}},
      {u"Вина заводов-изготовителей", 16, 15, {u"7"_s}},
      {u"Вина разработчиков", 17, 16, {u"8"_s}},
      {u"Прочие причины", 18, 17, {u"9"_s}},
      {u"Не выяснено", 19, 18, {u"10"_s}},
      {u"Старение оборудования", 20, 19, {u"20"_s}},
      {u"Всего", 21, 20, operation + others},
  };
  QList<TOVLCauseChartSeries> series;
  // The two numberings differ from code 4 on: it is A12 in the distribution chart, which has no
  // A11, and A11 in the voltage chart.
  for (const TRow& row : rows)
    series.append({QString::fromUtf16(row.Caption),
                   u"A"_s + QString::number(AGaplessFields ? row.GaplessField : row.Field), row.Codes});
  return series;
}

QList<TOVLCauseChartSeries> OVLTechnicalReasonChartSeries() {
  QList<TOVLCauseChartSeries> series;
  QStringList all;
  const auto* book = dynamic_cast<const TBaseHierarchyClassifier*>(
      ClassifiersController()->Get(TOVLTechnicalReasons::ClassInfo()));
  const std::function<void(const TBaseHierarchyClassifierItem*, QStringList&)> codes =
      [&](const TBaseHierarchyClassifierItem* AnItem, QStringList& ACodes) {
        // An item that is not actual ends the descent, so its children are left out even if they
        // are actual themselves.
        if (!OVLIsActualCode(AnItem)) return;
        ACodes.append(OVLCodeShortName(AnItem));
        for (const auto& child : AnItem->Childs()) codes(child.get(), ACodes);
      };
  for (int i = 0; book && i < book->GetItemCount(); ++i) {
    const auto* root = static_cast<const TBaseNameHierarchyClassifierItem*>(book->GetItem(i));
    QStringList rootCodes;
    codes(root, rootCodes);
    if (rootCodes.isEmpty()) continue;
    const QString caption = root->GetName().trimmed().isEmpty() ? root->GetShortName() : root->GetName();
    // The number comes from the series already added, so a skipped root leaves no gap: with three
    // roots and the second not actual, the fields are A1 and A2, and the total is A3.
    series.append({caption, u"A"_s + QString::number(series.size() + 1), rootCodes});
    all += rootCodes;
  }
  // The total is added even without a book or actual codes; it is then the only series, A1, with
  // no codes.
  series.append({u"Всего"_s, u"A"_s + QString::number(series.size() + 1), all});
  return series;
}

// Count, Value and the dataset all go through this one list, so a series index means the same in
// each. If ReadSeries throws, std::call_once stays open and the next call reads again.
const QList<TOVLCauseChartSeries>& TOVLCauseChartReport::CauseSeries() const {
  // The build task may ask first; the window thread waits for it.
  std::call_once(FSeriesRead, [this] { FSeries = ReadSeries(); });
  return FSeries;
}

QList<TOVLStatChartReport::TSeries> TOVLCauseChartReport::Series() const {
  QList<TSeries> series;
  for (const TOVLCauseChartSeries& item : CauseSeries()) series.append({item.Caption, item.Field});
  return series;
}

std::unique_ptr<TfrxUserDataSet> TOVLCauseChartReport::CreateRowDataSet() {
  return std::make_unique<TOVLCauseChartDataSet>(this);
}

int TOVLCauseChartReport::Value(int ARow, int ASeries) const {
  const int seriesCount = static_cast<int>(CauseSeries().size());
  // The row is checked against the number of rows at counting time, which is what FCounts was
  // sized for, not against the present RowCount.
  if (ARow < 0 || ARow >= FCountedRows || ASeries < 0 || ASeries >= seriesCount) return 0;
  // Counts lie row by row: with 18 series, row 2 and series 3 are at 2 * 18 + 3 = 39.
  return FCounts[static_cast<size_t>(ARow * seriesCount + ASeries)];
}

void TOVLCauseChartReport::Count(const TOVLBaseReportData& AData) {
  const QList<TOVLCauseChartSeries>& series = CauseSeries();
  const int seriesCount = static_cast<int>(series.size());
  // The series are turned round into a lookup from code to series indexes, so a card's code finds
  // its cause and its totals in one step. The contains check keeps a code repeated within a series
  // from being listed twice.
  QHash<QString, QList<int>> seriesOfCode;
  for (int i = 0; i < seriesCount; ++i)
    for (const QString& code : series.at(i).Codes)
      if (QList<int>& list = seriesOfCode[code]; !list.contains(i)) list.append(i);
  FCountedRows = RowCount();
  FCounts.assign(static_cast<size_t>(FCountedRows * seriesCount), 0);
  const TRowsOfEvent rowsOf = RowsOfEvent(AData);
  const TOVLCauseBook& book = CauseBook();
  const auto* cards =
      static_cast<const TOVLFunctionCards*>(ovl_detail::RegisteredReportBook(TOVLFunctionCards::ClassInfo()));
  QVarLengthArray<bool, 32> hit(seriesCount);
  TRows rows;
  for (int i = 0; i < cards->GetItemCount(); ++i) {
    // Cancellation is polled at card 0 and then once per 4096 cards. A cancelled count returns
    // with the table sized but only partly filled.
    if ((i & 0xFFF) == 0 && AData.IsBuildCancelled()) return;
    const TOVLFunctionCard* card = cards->GetItem(i);
    const TOVLEventCard* event = card->GetEventCard();
    if (!event || !TReportHelpers::IsNegativeEstimation(card) ||
        !OVLReportFilterByDate(event->GetTimestamp(), AData.GetStartDate(), AData.GetEndDate()) ||
        !TReportHelpers::IsListContains(AData.GetSecondEquipments(), card->GetSecondEquipment()))
      continue;
    // A card naming several codes of one series counts in it once.
    std::fill(hit.begin(), hit.end(), false);
    bool any = false;
    for (const TBaseClassifierItem* code : book.CardCodes(card)) {
      const auto found = seriesOfCode.constFind(OVLCodeShortName(code));
      // A code that belongs to no series is passed over; a card with only such codes is dropped
      // before its rows are looked up.
      if (found == seriesOfCode.cend()) continue;
      for (int s : *found) hit[s] = true;
      any = true;
    }
    if (!any) continue;
    // The row function appends, so the rows of the previous card have to be cleared first.
    rows.clear();
    rowsOf(event, rows);
    for (int row : rows)
      for (int s = 0; s < seriesCount; ++s)
        if (hit[s]) FCounts[static_cast<size_t>(row * seriesCount + s)] += card->GetActuationCount();
  }
}

int TOVLCauseStatsChartReport::RowCount() const {
  const TOVLReportItemList* items = GetReportData()->GetEnergyObjectGroupItems();
  return items ? items->GetCount() : 0;
}

QString TOVLCauseStatsChartReport::RowLabel(int ARow) const {
  const TOVLBaseReportData* data = GetReportData();
  // ARow must lie within RowCount, since the item list is used here without a check; the dataset's
  // GetVar makes that check before it asks for a label.
  const TOVLReportItemList* items = data->GetEnergyObjectGroupItems();
  const TBaseClassifierItem* item = items->GetItemIntf(ARow);
  return OVLReportGetIndent(data->GetEnergyObjectGroupType(), item, items) + OVLGetDisplayText(item);
}

TOVLCauseChartReport::TRowsOfEvent TOVLCauseStatsChartReport::RowsOfEvent(
    const TOVLBaseReportData& AData) const {
  // The rows of each chosen item: an item may be chosen twice.
  auto rowsOfItem = std::make_shared<QHash<const TBaseClassifierItem*, TRows>>();
  const TOVLReportItemList* items = AData.GetEnergyObjectGroupItems();
  for (int i = 0; items && i < items->GetCount(); ++i) (*rowsOfItem)[items->GetItemIntf(i)].append(i);
  const TOVLReportItemList* voltages = AData.GetVoltages();
  const TOVLEnergyObjectsGroupType grouping = AData.GetEnergyObjectGroupType();
  // The returned function shares ownership of the row map, which thus outlives this method, but it
  // holds the voltage list as a plain pointer into AData and must not be used after that data is
  // gone.
  return [rowsOfItem, voltages, grouping](const TOVLEventCard* AnEvent, TRows& ARows) {
    const TOVLPrimaryEquipment* equipment = AnEvent->GetPrimaryEquipment();
    if (!equipment) return;
    // Equipment without a voltage passes this filter; only a known voltage is looked up in the
    // chosen list.
    if (const TOVLVoltageClassifierItem* voltage = equipment->GetVoltage();
        voltage && !TReportHelpers::IsListContains(voltages, voltage))
      return;
    // Objects and groups are gathered without repeats before rows are added. If equipment belongs
    // to two objects of one group, the card counts once in the group's row, and once in the row of
    // each of the two objects if they are chosen.
    QVarLengthArray<const TBaseClassifierItem*, 16> reached;
    auto reach = [&](const TBaseClassifierItem* AnItem) {
      if (!reached.contains(AnItem)) reached.append(AnItem);
    };
    for (const TOVLEnergyObject* object : equipment->GetEnergyObjectsList()) {
      reach(object);
      OVLAnyGroupAncestor(object, grouping, [&](const TBaseClassifierItem* AGroup) {
        reach(AGroup);
        return false;
      });
    }
    for (const TBaseClassifierItem* item : reached)
      if (const auto found = rowsOfItem->constFind(item); found != rowsOfItem->cend())
        ARows.append(found->constData(), found->size());
  };
}

int TOVLCauseByVoltageChartReport::RowCount() const {
  return static_cast<int>(OVLReportVoltageClasses.size());
}

QString TOVLCauseByVoltageChartReport::RowLabel(int ARow) const {
  return OVLReportGetVoltageClassDisplayText(ARow);
}

TOVLCauseChartReport::TRowsOfEvent TOVLCauseByVoltageChartReport::RowsOfEvent(
    const TOVLBaseReportData& /*AData*/) const {
  return [](const TOVLEventCard* AnEvent, TRows& ARows) {
    const TOVLPrimaryEquipment* equipment = AnEvent->GetPrimaryEquipment();
    const TOVLVoltageClassifierItem* voltage = equipment ? equipment->GetVoltage() : nullptr;
    // The loop does not stop at the first match, so a voltage accepted by several classes counts
    // in each of their rows. Equipment without a voltage gets no row.
    for (int i = 0; voltage && i < static_cast<int>(OVLReportVoltageClasses.size()); ++i)
      if (OVLReportFilterByVoltageClass(voltage, i)) ARows.append(i);
  };
}

TOVLCauseChartDataSet::TOVLCauseChartDataSet(const TOVLCauseChartReport* AChart) : FChart(AChart) {
  // Fields are mapped to series indexes once, so reading a cell needs no search through the
  // series. The dataset keeps a plain pointer to the chart, which has to outlive it.
  const QList<TOVLCauseChartSeries>& series = FChart->CauseSeries();
  for (int i = 0; i < series.size(); ++i) FSeriesOfField.insert(series.at(i).Field, i);
}

QVariant TOVLCauseChartDataSet::GetVar(const QString& AName, int AnIndex) {
  if (AnIndex < 0 || AnIndex >= FChart->RowCount())
    throw EAssertionFailed(u"Строка диаграммы вне набора: %1"_s.arg(AnIndex));
  if (AName == u"ID") return FChart->RowLabel(AnIndex);
  const auto found = FSeriesOfField.constFind(AName);
  // An unknown field raises an error instead of reading as 0, so a name in the chart that matches
  // no series does not pass for an empty column.
  if (found == FSeriesOfField.cend()) throw EAssertionFailed(u"Неизвестное поле диаграммы: %1"_s.arg(AName));
  return FChart->Value(AnIndex, *found);
}
