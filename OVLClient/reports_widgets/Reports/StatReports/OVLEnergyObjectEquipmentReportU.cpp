/*
 * Counts the devices and functions in service during a period, by row item and voltage class, and
 * writes the counts into the report's three cross views. Build selects the functions once, pairs
 * each with its voltage class and passes the same list to three parts, which differ in what they
 * count, whose dates they use and how they total. Each part first appends empty items for its
 * rows, then adds functions to them through the shared base class. The cross views are filled
 * later from these stored items, matched to the parts by position, so Build has to run first. All
 * dates are compared as whole days.
 */
#include "Reports/StatReports/OVLEnergyObjectEquipmentReportU.h"

#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLRegistrationGroupClassifierU.h"
#include "Classifiers/OVLSecondEquipmentNameClassifierU.h"
#include "Classifiers/OVLTransmissionMediumClassifierU.h"
#include "Classifiers/OVLVoltageClassClassifierU.h"
#include "Classifiers/OVLVoltageClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Reports/Common/OVLReportHelpersU.h"
#include "Reports/Common/OVLSecondEquipmentFilterU.h"
#include "Reports/Common/ReportUtilsU.h"
#include "Reports/Common/ReportVariablesU.h"
#include "Reports/OVLReportProgressBarU.h"
#include "Reports/OVLUserDataSetsU.h"

#include "platform/report/OVLReportCrossView.h"

#include <algorithm>

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TOVLEnergyObjectEquipmentReportData, TOVLBaseReportData)
OVL_DEFINE_CLASS(TOVLEnergyObjectEquipmentReport, TOVLReport)
OVL_DEFINE_CLASS(TOVLEnergyObjectEquipmentReportForm, TOVLReportForm)

namespace {

// Serves both as a filter and as the row order: a group whose short name is not here gets no row
// and no count. The two caption lists below are read by the same index, so an entry added, removed
// or moved here needs the same change in both.
const QStringList KRegGroupOrder{u"РЗ"_s, u"СА"_s, u"ПА"_s, u"РА"_s, u"РАС"_s, u"СМПР"_s, u"ОМП"_s, u"ТА"_s};
// Row captions for the device view, by position in the order list: "РАС" is at index 4 and so
// reads "Устройства РАС".
const QStringList KRegGroupNamesSE{u"Устройства РЗ"_s,  u"Устройства СА"_s,  u"Устройства ПА(кроме УПАСК)"_s,
                                   u"Устройства РА"_s,  u"Устройства РАС"_s, u"Устройства СМПР"_s,
                                   u"Устройства ОМП"_s, u"Устройства ТА"_s};
const QStringList KRegGroupNamesFunc{u"Функции РЗ"_s,  u"Функции СА"_s,  u"Функции ПА(кроме УПАСК)"_s,
                                     u"Функции РА"_s,  u"Функции РАС"_s, u"Функции СМПР"_s,
                                     u"Функции ОМП"_s, u"Функции ТА"_s};
// Short names of the media that are counted, in row order. The caption list below runs parallel to
// it: "КЛС" at index 3 is shown as "Кабелю".
const QStringList KTransmissionMediumOrder{u"ВЧ связь"_s, u"ВОЛС"_s, u"РРЛС"_s, u"КЛС"_s};
const QStringList KTransmissionMediumNames{u"ВЧ каналу"_s, u"ВОЛС"_s, u"Радио каналу"_s, u"Кабелю"_s};
// Column caption for items that carry no voltage class pointer at all.
const QString KNoVoltageClass = u"Без класса напряжения"_s;

// The registered book's items; none while it is not registered.
template <class TBook>
auto ItemsOf() {
  // The element type is taken from GetItem inside decltype, which is not evaluated, so no book is
  // created here.
  std::vector<decltype(std::declval<TBook>().GetItem(0))> items;
  if (const TBook* book = ClassifiersController()->Get<TBook>())
    for (int i = 0; i < book->GetItemCount(); ++i) items.push_back(book->GetItem(i));
  return items;
}

// By the day number: a local QDateTime per date made a build over every function take over a second.
QDate DayOf(TDateTime ADate) {
  if (IsDateEmpty(ADate)) return {};
  qint64 day = 0;
  int msecs = 0;
  ADate.SplitToDayAndMSecs(day, msecs);
  // Day 0 is 30 December 1899, so day 2 gives 1 January 1900. The time of day is dropped, which
  // lets a date on the last day of the period count whatever its hour.
  return QDate(1899, 12, 30).addDays(day);
}

// May be null for a function that belongs to no device; the date methods of the device parts check
// for this.
const TOVLSecondEquipmentPanel* DeviceOf(const TOVLSecondEquipment* AFunction) {
  return AFunction->GetSecondEquipmentPanel();
}

QString ShortNameOf(const TBaseClassifierItem* AnItem) {
  return AnItem ? OVLGetDisplayText(AnItem) : QString();
}

QString ColumnCaption(const TOVLVoltageClassClassifierItem* AVoltage) {
  return AVoltage ? AVoltage->ConvertToString() : KNoVoltageClass;
}

// Columns by lower bound; the undefined class and a missing one last.
double ColumnKey(const TOVLVoltageClassClassifierItem* AVoltage) {
  // 9999 places a column after those with a smaller lower bound. Classes that share this key keep
  // the order in which they were first met, as the sort that uses it is stable.
  return AVoltage && AVoltage->GetMinVoltage() > 0 ? AVoltage->GetMinVoltage() : 9999;
}

// The registration group of the function's standard function when it counts in the first two views.
TOVLRegistrationGroup* CountedGroup(const TOVLSecondEquipment* AFunction, const TOVLBaseReportData* AData) {
  // A function counts when its standard function has a group, that group is in the fixed order
  // list and it is also among the report's chosen groups. A missing link in this chain, or no
  // chosen group list, gives null, and the callers then skip the function.
  const TOVLSecondEquipmentName* name = AFunction->GetSecondEquipmentName();
  TOVLRegistrationGroup* group = name ? name->GetRegistrationGroup() : nullptr;
  if (!group || !KRegGroupOrder.contains(group->GetShortName())) return nullptr;
  if (!AData->GetRegistrationGroups() || !AData->GetRegistrationGroups()->ContainsItem(group)) return nullptr;
  return group;
}

TBaseEnergyObjectEquipmentData::TItemDates DatesOf(TDateTime AStart, TDateTime AStop) {
  return {DayOf(AStart), DayOf(AStop)};
}

}  // namespace

// ---- one cross view's data -----------------------------------------------------------------------------

TBaseEnergyObjectEquipmentData::TBaseEnergyObjectEquipmentData(TTotal ACountTotal, TTotal AChangeTotal,
                                                               TDateTime AStartDate, TDateTime AnEndDate)
    : FCountTotal(ACountTotal),
      FChangeTotal(AChangeTotal),
      FStartDate(DayOf(AStartDate)),
      FEndDate(DayOf(AnEndDate)) {}

// Static because the class depends on the function alone and not on a part; Build calls it once
// per function and shares the result.
TOVLVoltageClassClassifierItem* TBaseEnergyObjectEquipmentData::VoltageClassOf(
    const TOVLSecondEquipment* AFunction) {
  // Over kV values only: compared whatever their unit, 400 V beside 10 kV would leave the function classless.
  const TOVLVoltageClassifierItem* highest = TReportUtils::GetMaxVoltage(AFunction->GetPrimaryEquipments());
  TOVLVoltageClassClassifierItem* found = highest ? OVLGetVoltageClass2(highest) : nullptr;
  if (found) return found;
  // Null remains possible when the voltage class book is not registered; such functions land in
  // the column without a class.
  const auto* classes = ClassifiersController()->Get<TOVLVoltageClassClassifier>();
  return classes ? classes->GetUndefinedVoltageClassItem() : nullptr;
}

TBaseEnergyObjectEquipmentData::TDataItem* TBaseEnergyObjectEquipmentData::Append(
    TBaseClassifierItem* ABaseItem, TOVLVoltageClassClassifierItem* AVoltage) {
  // Items are held by pointer so that the addresses kept in FFirstOf stay valid when the vector
  // grows.
  FList.push_back(std::make_unique<TDataItem>());
  TDataItem* item = FList.back().get();
  item->BaseItem = ABaseItem;
  item->Voltage = AVoltage;
  // The first item of a pair is the one a later count finds.
  if (!FFirstOf.contains({AVoltage, ABaseItem})) FFirstOf.insert({AVoltage, ABaseItem}, item);
  return item;
}

// The dates come from the derived part, so the same test serves functions and devices. For a
// period of 1 to 31 March, a stop date of 15 March raises both Value and ValueDiff, a stop date of
// 5 April raises Value alone, and one of 20 February raises neither.
void TBaseEnergyObjectEquipmentData::AddOrCreate(TOVLVoltageClassClassifierItem* AVoltage,
                                                 TBaseClassifierItem* ABaseItem,
                                                 const TOVLSecondEquipment* AFunction) {
  const TItemDates dates = GetClassifierDate(AFunction);
  // In service at some time in the period; taken out of service within it.
  const bool counted = (dates.StartDate.isNull() || dates.StartDate <= FEndDate) &&
                       (dates.EndDate.isNull() || dates.EndDate >= FStartDate);
  // Both ends of the period are included. With a start date not later than the end date, whatever
  // is taken out here is also counted, so ValueDiff does not exceed Value.
  const bool takenOut = !dates.EndDate.isNull() && dates.EndDate >= FStartDate && dates.EndDate <= FEndDate;
  TDataItem* item = FFirstOf.value({AVoltage, ABaseItem});
  // The item is created even if the function turns out to lie outside the period, so its row and
  // column still appear, with zero numbers.
  if (!item) item = Append(ABaseItem, AVoltage);
  if (counted) {
    ++item->Value;
    // Kept beside the number because the column totals need to trace each counted function back to
    // its device.
    item->FuncList.insert(AFunction);
  }
  if (takenOut) ++item->ValueDiff;
}

void TBaseEnergyObjectEquipmentData::AddOncePerDevice(TOVLVoltageClassClassifierItem* AVoltage,
                                                      TBaseClassifierItem* ABaseItem,
                                                      const TOVLSecondEquipment* AFunction) {
  // Compared by address, so a device counts once in a cell however many functions it has there,
  // yet again in another row or voltage class. Functions without a device share the null key and
  // count together as one.
  const auto key =
      std::make_pair(std::make_pair(static_cast<const void*>(AVoltage), static_cast<const void*>(ABaseItem)),
                     static_cast<const void*>(DeviceOf(AFunction)));
  if (FDevicePairs.contains(key)) return;
  // Marked before the dates are looked at. This loses nothing, since the parts that call this
  // method take the dates from the device, and another function of the same device would give the
  // same answer.
  FDevicePairs.insert(key);
  AddOrCreate(AVoltage, ABaseItem, AFunction);
}

// Run before counting, so a group with no functions still has its row and each voltage class its
// column. The report's chosen groups are not consulted here: a group left out of the choice keeps
// its row, without counts.
void TBaseEnergyObjectEquipmentData::AppendGroupRows() {
  const auto classes = ItemsOf<TOVLVoltageClassClassifier>();
  for (TOVLRegistrationGroup* group : ItemsOf<TOVLRegistrationGroups>())
    if (KRegGroupOrder.contains(group->GetShortName()))
      for (TOVLVoltageClassClassifierItem* voltageClass : classes) Append(group, voltageClass);
}

QString TBaseEnergyObjectEquipmentData::GetBaseItemCaption(const QString& AShortName) const {
  const qsizetype at = Order().indexOf(AShortName);
  // A name outside the order list is shown as it is.
  return at >= 0 ? Captions().value(at) : AShortName;
}

// Works in three steps: collect and sort the distinct rows and columns, index the items by row and
// caption, then write each column from top to bottom with its total row last.
void TBaseEnergyObjectEquipmentData::FillCrossView(TfrxCrossView* ACross) const {
  // Rows by their place in the order list, a name outside it first; columns by lower bound.
  std::vector<TBaseClassifierItem*> rows;
  QList<QString> columns;
  QHash<QString, double> columnKeys;
  QSet<const TBaseClassifierItem*> seenRows;
  for (const auto& item : FList) {
    if (!seenRows.contains(item->BaseItem)) {
      seenRows.insert(item->BaseItem);
      rows.push_back(item->BaseItem);
    }
    // Columns are told apart by caption and not by class pointer, as the caption is what the cross
    // view receives.
    const QString caption = ColumnCaption(item->Voltage);
    if (!columnKeys.contains(caption)) {
      columns.append(caption);
      columnKeys.insert(caption, ColumnKey(item->Voltage));
    }
  }
  std::stable_sort(rows.begin(), rows.end(), [this](TBaseClassifierItem* A, TBaseClassifierItem* B) {
    return Order().indexOf(ShortNameOf(A)) < Order().indexOf(ShortNameOf(B));
  });
  std::stable_sort(columns.begin(), columns.end(), [&columnKeys](const QString& A, const QString& B) {
    return columnKeys[A] < columnKeys[B];
  });
  // The first item of each row and column caption.
  QHash<std::pair<const void*, QString>, const TDataItem*> cellOf;
  for (const auto& item : FList) {
    const auto key = std::make_pair(static_cast<const void*>(item->BaseItem), ColumnCaption(item->Voltage));
    if (!cellOf.contains(key)) cellOf.insert(key, item.get());
  }
  // Clearing first lets the view be filled again from the same data without adding to the earlier
  // values.
  ACross->ClearValues();
  const auto addPair = [ACross](const QVariantList& ARow, const QString& AColumn, int ACount, int AChange) {
    // Dashes appear only when both numbers are zero. A cell with 2 in service and 2 taken out
    // prints 2 and 0, not dashes.
    const bool empty = ACount == 0 && AChange == 0;
    ACross->AddValue(ARow, {AColumn, u"Кол-во"_s}, {empty ? QVariant(u"-"_s) : QVariant(ACount)});
    ACross->AddValue(ARow, {AColumn, u"Изменение"_s}, {empty ? QVariant(u"-"_s) : QVariant(AChange)});
  };
  for (const QString& column : columns) {
    int countSum = 0;
    int changeSum = 0;
    // Fresh sets for each column: a device with functions in two voltage classes counts in the
    // total of both.
    QSet<const TOVLSecondEquipmentPanel*> devices;
    QSet<const TOVLSecondEquipmentPanel*> changedDevices;
    for (size_t r = 0; r < rows.size(); ++r) {
      const TDataItem* item = cellOf.value({rows[r], column});
      const int count = item ? item->Value : 0;
      // With 5 in service and 2 of them taken out within the period, the change is 3.
      const int change = item ? item->Value - item->ValueDiff : 0;
      // The row number follows the sorted order and starts at 1. It is part of the row key, so it
      // must be the same in every column, which holds because rows are not reordered after the
      // sort.
      addPair({QString::number(r + 1), GetBaseItemCaption(ShortNameOf(rows[r]))}, column, count, change);
      countSum += count;
      changeSum += change;
      // A pair without an item has already been written as dashes and has no functions to add to
      // the totals.
      if (!item) continue;
      for (const TOVLSecondEquipment* function : item->FuncList) {
        // A device with functions in two groups adds 1 to each of the two rows but stays a single
        // entry here, so the total is 1 where a plain sum would give 2.
        devices.insert(DeviceOf(function));
        if (change != 0) changedDevices.insert(DeviceOf(function));
      }
    }
    // Each part chooses the kind of total separately for the number and for the change; Sum falls
    // through to the plain column sum.
    const auto total = [&](TTotal AKind, int ASum) {
      switch (AKind) {
        case TTotal::DistinctDevices:
          return static_cast<int>(devices.size());
        case TTotal::DistinctChangedDevices:
          return static_cast<int>(changedDevices.size());
        case TTotal::Sum:
          break;
      }
      return ASum;
    };
    // Uses two row levels like the rows above, with a blank in place of the row number.
    addPair({u" "_s, u"Всего:"_s}, column, total(FCountTotal, countSum), total(FChangeTotal, changeSum));
  }
}

// ---- the three parts -----------------------------------------------------------------------------------

void TRegGroupFunctionData::InitData(const TOVLBaseReportData* AReportData,
                                     const std::vector<TSelected>& AFunctions) {
  // The empty rows come first so that the counts below go into these items instead of creating new
  // ones out of order.
  AppendGroupRows();
  for (const TSelected& selected : AFunctions)
    if (TOVLRegistrationGroup* group = CountedGroup(selected.Function, AReportData))
      AddOrCreate(selected.Voltage, group, selected.Function);
}

TBaseEnergyObjectEquipmentData::TItemDates TRegGroupFunctionData::GetClassifierDate(
    const TOVLSecondEquipment* AFunction) const {
  // Judged by the function's own dates, even if its device was put in or taken out of service at
  // another time.
  return DatesOf(AFunction->GetStartDate(), AFunction->GetStopDate());
}
const QStringList& TRegGroupFunctionData::Order() const { return KRegGroupOrder; }
const QStringList& TRegGroupFunctionData::Captions() const { return KRegGroupNamesFunc; }

void TRegGroupSeData::InitData(const TOVLBaseReportData* AReportData,
                               const std::vector<TSelected>& AFunctions) {
  // Same rows and same group test as the function part, but each device is added once per cell.
  AppendGroupRows();
  for (const TSelected& selected : AFunctions)
    if (TOVLRegistrationGroup* group = CountedGroup(selected.Function, AReportData))
      AddOncePerDevice(selected.Voltage, group, selected.Function);
}

TBaseEnergyObjectEquipmentData::TItemDates TRegGroupSeData::GetClassifierDate(
    const TOVLSecondEquipment* AFunction) const {
  // Without a device both dates are null, which the period test reads as in service throughout and
  // never taken out.
  const TOVLSecondEquipmentPanel* device = DeviceOf(AFunction);
  return device ? DatesOf(device->GetStartDate(), device->GetStopDate()) : TItemDates{};
}
const QStringList& TRegGroupSeData::Order() const { return KRegGroupOrder; }
const QStringList& TRegGroupSeData::Captions() const { return KRegGroupNamesSE; }

void TVoltageSeData::InitData(const TOVLBaseReportData* AReportData,
                              const std::vector<TSelected>& AFunctions) {
  const auto classes = ItemsOf<TOVLVoltageClassClassifier>();
  for (TOVLTransmissionMedium* medium : ItemsOf<TOVLTransmissionMediums>()) {
    if (KTransmissionMediumOrder.contains(medium->GetShortName()))
      for (TOVLVoltageClassClassifierItem* voltageClass : classes) Append(medium, voltageClass);
    // Added for every medium of the book, including those outside the order list. Such a medium
    // therefore gets a row under its short name, without counts, and the column without a voltage
    // class is present whenever the book has a medium.
    Append(medium, nullptr);
  }
  for (const TSelected& selected : AFunctions) {
    TOVLTransmissionMedium* medium = selected.Function->GetTransmissionMedium();
    // Functions with no medium, or with one outside the order list, are left out of the counts.
    // The chosen registration groups play no part in this view.
    if (medium && KTransmissionMediumOrder.contains(medium->GetShortName()))
      AddOncePerDevice(selected.Voltage, medium, selected.Function);
  }
}

TBaseEnergyObjectEquipmentData::TItemDates TVoltageSeData::GetClassifierDate(
    const TOVLSecondEquipment* AFunction) const {
  // The device's dates decide here too, matching the once-per-device counting above.
  const TOVLSecondEquipmentPanel* device = DeviceOf(AFunction);
  return device ? DatesOf(device->GetStartDate(), device->GetStopDate()) : TItemDates{};
}
const QStringList& TVoltageSeData::Order() const { return KTransmissionMediumOrder; }
const QStringList& TVoltageSeData::Captions() const { return KTransmissionMediumNames; }

// ---- report data, handler and page ---------------------------------------------------------------------

void TOVLEnergyObjectEquipmentReportData::Build() {
  // Drops the results of an earlier build; the parts keep running counts and are not meant to be
  // filled twice.
  FData.clear();
  // The order of these three lines is the link to the cross views: index 0 goes to "Cross1", 1 to
  // "Cross2" and 2 to "Cross3". Swapping them would put the numbers under the wrong view.
  FData.push_back(std::make_unique<TRegGroupSeData>(GetStartDate(), GetEndDate()));
  FData.push_back(std::make_unique<TRegGroupFunctionData>(GetStartDate(), GetEndDate()));
  FData.push_back(std::make_unique<TVoltageSeData>(GetStartDate(), GetEndDate()));
  OVLReportProgressBar()->SetProgress(1);
  // One selection for the three parts: the group parts' own criterion, a standard function, is implied by
  // their need of its registration group.
  const auto functions = TOVLSecondEquipmentFilter::GetSecondEquipments(
      this, {seftPanelName, seftEnergyObject, seftEnergyObjectType, seftOrganizationsOVL});
  // The voltage class is worked out once per function here instead of again in each of the three
  // parts.
  std::vector<TBaseEnergyObjectEquipmentData::TSelected> selected;
  selected.reserve(static_cast<size_t>(functions->GetCount()));
  for (const TOVLSecondEquipment* function : *functions)
    selected.push_back({function, TBaseEnergyObjectEquipmentData::VoltageClassOf(function)});
  OVLReportProgressBar()->SetProgress(25);
  int progress = 25;
  for (const auto& part : FData) {
    // Cancelling takes effect between parts, so a part that has started is finished. The parts not
    // reached stay in the list without items, and their cross views come out empty.
    if (IsBuildCancelled()) return;
    part->InitData(this, selected);
    // Selection ends at 25 and each part adds 25, so the steps are 50, 75 and 100.
    progress += 25;
    OVLReportProgressBar()->SetProgress(progress);
  }
}

TfrxUserDataSet* TOVLEnergyObjectEquipmentReport::GetUserDataSet(const QString& AName) {
  return AName == u"MasterDataNote" ? OVLFillNoteDataSet(this) : nullptr;
}

QVariant TOVLEnergyObjectEquipmentReport::GetVar(const QString& AName) {
  // Built on the first call and shared by later ones, since the list of names does not change.
  static const TOVLReportVariables vars({u"Date1"_s, u"Date2"_s, u"GroupType"_s, u"GroupItemList"_s,
                                         u"Executor"_s, u"ExecutorPhone"_s, u"Execution"_s});
  // The names handled here are answered before the common list is tried; a name known to neither
  // gives an invalid QVariant.
  if (AName == u"PanelName") return GetReportData()->GetPanelNameDisplayText();
  if (AName == u"NoData") return QString();
  QVariant value;
  if (vars.TryGetVar(
          GetReportData(), AName, [] { return true; }, value))
    return value;
  return {};
}

void TOVLEnergyObjectEquipmentReport::FillCrossView(TfrxCrossView* ACross) {
  static const QStringList names{u"Cross1"_s, u"Cross2"_s, u"Cross3"_s};
  const qsizetype at = names.indexOf(ACross->Name());
  // The cast relies on this report naming TOVLEnergyObjectEquipmentReportData as its data class;
  // changing that class means changing this line.
  const auto& parts = static_cast<TOVLEnergyObjectEquipmentReportData*>(GetReportData())->GetData();
  // Covers a cross view with another name, where the index is -1, and data not built yet, where
  // the list of parts is empty. The view is then left untouched, not cleared.
  if (at < 0 || at >= static_cast<qsizetype>(parts.size())) return;
  parts[static_cast<size_t>(at)]->FillCrossView(ACross);
}

TOVLReportSettingsPageTypeList TOVLEnergyObjectEquipmentReport::GetSettingsPages() {
  return CreatePageTypeList({rspDate, rspEnergyObjectType, rspGroupView, rspRegistrationGroup, rspExecution,
                             rspOrganizationsOVL, rspPanelNameOVL, rspExecutorName});
}

TOVLReportSettingsPageTypeList TOVLEnergyObjectEquipmentReportForm::GetSettingsPages() {
  // The page list is kept in the report handler alone and the form asks for it, so the two cannot
  // drift apart. If the handler is not registered, the form has no settings pages.
  TOVLReport* handler = OVLReportController()->GetItemByClass(TOVLEnergyObjectEquipmentReport::ClassInfo());
  return handler ? handler->GetSettingsPages() : TOVLReportSettingsPageTypeList();
}
