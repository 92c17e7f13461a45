/*
 * Builds the tables behind the cause distributions and supplies what their reports print. On the
 * report task a data class selects the cards, lays out its rows, adds the cards to them and
 * finally lets the chart companion count; the rows must exist before a card is added. Afterwards
 * the report class gives the window thread the template path, variables, settings pages and cross
 * view for that table. The grouping and voltage variants differ in how rows are chosen and how a
 * card finds its row, while the cause book decides between staff culpabilities and technical
 * reasons.
 */
#include "Reports/StatReports/OVLCauseStatsReportU.h"

#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLVoltageClassClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentTypeClassifierU.h"
#include "OVLUndoRecordsU.h"
#include "Reports/Common/OVLReportHelpersU.h"
#include "Reports/Common/ReportVariablesU.h"
#include "Reports/OVLUserDataSetsU.h"
#include "platform/report/OVLReport.h"

#include <QHash>
#include <QSet>

using namespace Qt::StringLiterals;

// The second argument is the parent in the class registry, which need not be the direct C++ base:
// the chart twins name TOVLCauseStatsChartReport or TOVLCauseByVoltageChartReport, not the
// TOVLCauseChartReportOf template between them, which has no OVL_CLASS of its own.
OVL_DEFINE_CLASS(TOVLCauseStatsData, TOVLBaseReportData)
OVL_DEFINE_CLASS(TOVLCauseByVoltageData, TOVLBaseReportData)
OVL_DEFINE_CLASS(TOVLStaffCulpabilityStatsData, TOVLCauseStatsData)
OVL_DEFINE_CLASS(TOVLTechnicalReasonStatsData, TOVLCauseStatsData)
OVL_DEFINE_CLASS(TOVLStaffCulpabilityByVoltageReportData, TOVLCauseByVoltageData)
OVL_DEFINE_CLASS(TOVLTechnicalReasonByVoltageReportData, TOVLCauseByVoltageData)
OVL_DEFINE_CLASS(TOVLCauseReport, TOVLReport)
OVL_DEFINE_CLASS(TOVLCauseStatsReport, TOVLCauseReport)
OVL_DEFINE_CLASS(TOVLCauseByVoltageReport, TOVLCauseReport)
OVL_DEFINE_CLASS(TOVLStaffCulpabilityStatsReport, TOVLCauseStatsReport)
OVL_DEFINE_CLASS(TOVLTechnicalReasonStatsReport, TOVLCauseStatsReport)
OVL_DEFINE_CLASS(TOVLStaffCulpabilityByVoltageReport, TOVLCauseByVoltageReport)
OVL_DEFINE_CLASS(TOVLTechnicalReasonByVoltageReport, TOVLCauseByVoltageReport)
OVL_DEFINE_CLASS(TOVLStaffCulpabilityStatsChartReport, TOVLCauseStatsChartReport)
OVL_DEFINE_CLASS(TOVLTechnicalReasonStatsChartReport, TOVLCauseStatsChartReport)
OVL_DEFINE_CLASS(TOVLStaffCulpabilityByVoltageChartReport, TOVLCauseByVoltageChartReport)
OVL_DEFINE_CLASS(TOVLTechnicalReasonByVoltageChartReport, TOVLCauseByVoltageChartReport)
OVL_DEFINE_CLASS(TOVLStaffCulpabilityStatsReportForm, TOVLEstimatedCardReportForm)
OVL_DEFINE_CLASS(TOVLTechnicalReasonStatsReportForm, TOVLEstimatedCardReportForm)
OVL_DEFINE_CLASS(TOVLStaffCulpabilityByVoltageReportForm, TOVLEstimatedCardReportForm)
OVL_DEFINE_CLASS(TOVLTechnicalReasonByVoltageReportForm, TOVLEstimatedCardReportForm)

namespace {

// Selects the cards of the report's card view. The caller passes the criteria of its variant;
// those of the other kind of cause come from the book, so a staff report can be narrowed by
// technical reason and the other way round.
QList<TOVLBaseEstimatedCard*> CauseCards(const TOVLBaseReportData* AData, const TOVLCauseBook& ABook,
                                         TCardFilterTypeSet AFilters) {
  // The set is copied kind by kind, so a criterion of the book outside cftDate to cftNoNEstimation
  // would not be taken over.
  for (int kind = cftDate; kind <= cftNoNEstimation; ++kind)
    if (ABook.OtherCauseFilters.Contains(TCardFilterType(kind))) AFilters.Include(TCardFilterType(kind));
  // The panel name narrows the cards only in the device view.
  if (AData->GetCardViewType() == cvSecondEquipmentCard) AFilters.Include(cftPanelName);
  return TOVLCardFilter::GetCards(AData, AData->GetCardViewType(), AFilters);
}

using TPrimaryEquipmentList = TOVLSecondEquipment::TPrimaryEquipmentList;
using TDeviceEquipment = QHash<const TBaseClassifierItem*, std::shared_ptr<TPrimaryEquipmentList>>;

// The primary equipment of every device function of the book, gathered per device.
TDeviceEquipment GetPanelToPrimaryEquipmentsMap() {
  // Made once per build, so that device and complex cards need a lookup each instead of a pass
  // over all functions.
  TDeviceEquipment map;
  const auto* functions = ClassifiersController()->Get<TOVLSecondEquipments>();
  for (int i = 0; functions && i < functions->GetItemCount(); ++i) {
    const auto* function = static_cast<const TOVLSecondEquipment*>(functions->GetItem(i));
    if (!function->GetSecondEquipmentPanel()) continue;
    // The reference points into the hash and holds only until the next insertion, so it is used up
    // within this pass. Each key gets a list here, which lets FindMaxVoltage dereference a found
    // value without a check.
    std::shared_ptr<TPrimaryEquipmentList>& list = map[function->GetSecondEquipmentPanel()];
    if (!list) list = std::make_shared<TPrimaryEquipmentList>();
    for (TOVLPrimaryEquipment* equipment : function->GetPrimaryEquipments()) list->AddItem(equipment);
  }
  return map;
}

// The highest voltage in kV of the equipment the card's device functions protect; none without one.
const TOVLVoltageClassifierItem* FindMaxVoltage(const TOVLBaseEstimatedCard* ACard,
                                                const TDeviceEquipment& ADevices) {
  // A function card knows its equipment directly and needs no map.
  if (const auto* functionCard = ObjectCast<TOVLFunctionCard>(ACard)) {
    const TOVLSecondEquipment* function = functionCard->GetSecondEquipment();
    return function ? TReportUtils::GetMaxVoltage(function->GetPrimaryEquipments()) : nullptr;
  }
  if (const auto* deviceCard = ObjectCast<TOVLSecondEquipmentCard>(ACard)) {
    // Functions without a device were left out of the map, so a card without a device finds
    // nothing and has no voltage.
    const auto found = ADevices.constFind(deviceCard->GetSecondEquipment());
    return found != ADevices.cend() ? TReportUtils::GetMaxVoltage(*found.value()) : nullptr;
  }
  if (const auto* complexCard = ObjectCast<TOVLSecondEquipmentTypeCard>(ACard)) {
    const TOVLSecondEquipmentType* complex = complexCard->GetSecondEquipmentType();
    if (!complex) return nullptr;
    // The equipment of all devices is pooled before the maximum is taken: a complex with one
    // device on 110 kV and another on 220 kV counts as 220 kV. Devices missing from the map add
    // nothing.
    TPrimaryEquipmentList equipment;
    for (const TBaseNameClassifierItem* device : complex->GetSecondEquipments())
      if (const auto found = ADevices.constFind(device); found != ADevices.cend())
        for (TOVLPrimaryEquipment* item : *found.value()) equipment.AddItem(item);
    return TReportUtils::GetMaxVoltage(equipment);
  }
  return nullptr;
}

}  // namespace

void TOVLCauseStatsData::Build() {
  // The cards come first here, because they decide which of the chosen items get a row.
  const QList<TOVLBaseEstimatedCard*> cards =
      CauseCards(this, CauseBook(),
                 {cftDate, cftVoltage, cftCardView, cftStaffCategory, cftEmptyStaffCategory, cftFunctionName,
                  cftWrongEstimation, cftPrimaryEquipment, cftEnergyObjectType, cftRegistrationGroup,
                  cftExecution, cftOrganizationsOVL});
  FilterEnergyObjectGroupItems(cards);
  for (TOVLBaseEstimatedCard* card : cards) {
    // A cancelled build stops with a partly filled table and does not reach the chart count.
    if (IsBuildCancelled()) return;
    AddObjectValueWithParents(card);
  }
  CountChart(*this);
}

// Works in two passes: first it gathers what the cards reach, then it goes through the chosen
// items and keeps those reached. Choosing B, A, B, C with cards under A and B gives the rows B, A.
void TOVLCauseStatsData::FilterEnergyObjectGroupItems(const QList<TOVLBaseEstimatedCard*>& ACards) {
  // Every item a card's energy object matches: the object itself, its group item and that item's
  // ancestors; gathered once, so that choosing many items stays linear.
  QSet<const TBaseClassifierItem*> reached;
  // Kept apart from "reached", which may hold an object merely as the ancestor of another; this
  // set marks the objects whose own ancestors have been walked.
  QSet<const TOVLEnergyObject*> objects;
  for (const TOVLBaseEstimatedCard* card : ACards)
    for (const TOVLEnergyObject* object : GetEnergyObjects(card)) {
      if (objects.contains(object)) continue;
      objects.insert(object);
      reached.insert(object);
      OVLAnyGroupAncestor(object, GetEnergyObjectGroupType(), [&reached](const TBaseClassifierItem* AGroup) {
        reached.insert(AGroup);
        // Returning false keeps the search going, so every ancestor is visited and not just the
        // first.
        return false;
      });
    }
  QList<TBaseClassifierItem*> selected;
  QSet<const TBaseClassifierItem*> seen;
  const TOVLReportItemList* items = GetEnergyObjectGroupItems();
  // Following the chosen list, not the set, gives the columns the user's order. Without a list the
  // table is set up with no items.
  for (int i = 0; items && i < items->GetCount(); ++i) {
    TBaseClassifierItem* item = items->GetItemIntf(i);
    if (seen.contains(item) || !reached.contains(item)) continue;
    seen.insert(item);
    selected.append(item);
  }
  InitTableData(selected);
}

void TOVLCauseByVoltageData::Build() {
  // The rows are the whole class book, whether or not cards fall into them, and must be there
  // before FindTableDataItem looks one up.
  InitTableData(TOVLVoltageClassClassifier::ClassInfo());
  const TDeviceEquipment devices = GetPanelToPrimaryEquipmentsMap();
  // Unlike the grouping variant there is no cftVoltage here, since voltage is what the columns
  // show; cftEquipmentGroup is added instead.
  const QList<TOVLBaseEstimatedCard*> cards =
      CauseCards(this, CauseBook(),
                 {cftDate, cftCardView, cftStaffCategory, cftEmptyStaffCategory, cftFunctionName,
                  cftWrongEstimation, cftPrimaryEquipment, cftEnergyObjectType, cftRegistrationGroup,
                  cftExecution, cftEquipmentGroup, cftOrganizationsOVL});
  for (TOVLBaseEstimatedCard* card : cards) {
    if (IsBuildCancelled()) return;
    // A kV voltage between the classes belongs to none: the card counts nowhere, not in the total either.
    if (TOVLSEBuildedReportTableItem* row =
            FindTableDataItem(OVLGetVoltageClass2(FindMaxVoltage(card, devices)))) {
      // A card goes into one class and once into the total, so the total column equals the sum of
      // the class columns.
      AddObjectValue(row, card);
      AddObjectValue(GetTotalTableItem(), card);
    }
  }
  CountChart(*this);
}

TOVLSEBuildedReportData<TOVLSEBuildedReportTableItem>* TOVLCauseReport::Table() const {
  // The two data families have different direct bases, so the common table type is reached by a
  // cast at run time. It gives null for data of another kind; FillCrossView relies on the report
  // holding its serviced data class.
  return dynamic_cast<TOVLSEBuildedReportData<TOVLSEBuildedReportTableItem>*>(GetReportData());
}

TfrxUserDataSet* TOVLCauseReport::GetUserDataSet(const QString& AName) {
  return AName == u"MasterDataNote" ? OVLFillNoteDataSet(this) : nullptr;
}

void TOVLCauseReport::FillCrossView(TfrxCrossView* ACross) {
  const auto* table = Table();
  OVLFillCauseCrossView(ACross, CauseBook(), GetReportData()->GetAllowNotActual(), table->GetTableData(),
                        table->GetTotalTableItem());
}

TOVLReportSettingsPageTypeList TOVLCauseReport::GetSettingsPages() {
  // The variant's own pages come first. The page of the other cause matches the criteria that
  // CauseCards adds from the same book, so the two fields of a book must be changed together.
  TOVLReportSettingsPageTypeList pages = FilterPages();
  pages << rspEnergyObjectType << rspGroupView << rspEquipmentGroups << rspPrimaryEquipment
        << rspRegistrationGroup << rspExecution << rspOrganizationsOVL << rspCardView << rspPanelNameOVL
        << rspSecondEquipmentNames << CauseBook().OtherCausePage << rspStaffCategory << rspExecutorName;
  return pages;
}

// For the staff twin, ByManagingOrganization gives "fr/OVLStaffCulpabilityStatsReportB.fr3". A new
// grouping type ends in the exception until it is given a template here.
QString TOVLCauseStatsReport::GetFastReportPath() {
  switch (GetReportData()->GetEnergyObjectGroupType()) {
    case TOVLEnergyObjectsGroupType::ByTESNEnterprise:
    case TOVLEnergyObjectsGroupType::ByDispatchingOrganization:
      return TemplateStem() + u"A.fr3"_s;
    case TOVLEnergyObjectsGroupType::ByManagingOrganization:
      return TemplateStem() + u"B.fr3"_s;
    default:
      throw EAssertionFailed(u"%1: группировка не поддерживается"_s.arg(ClassName()));
  }
}

void TOVLCauseStatsReport::FillCrossView(TfrxCrossView* ACross) {
  // The expected name follows from the grouping as it is now. If the loaded template belongs to
  // the other letter, the fill stops before any cell is changed.
  const QString path = GetFastReportPath();
  const QString expected = path.endsWith(u"B.fr3"_s) ? u"CrossB"_s : u"CrossA"_s;
  if (ACross->Name() != expected)
    throw EAssertionFailed(u"%1: кросс-таблица %2 не из шаблона %3"_s.arg(ClassName(), ACross->Name(), path));
  TOVLCauseReport::FillCrossView(ACross);
}

QVariant TOVLCauseStatsReport::GetVar(const QString& AName) {
  // These two names are answered before the shared statistical variables are tried.
  if (AName == u"SecondEquipment") return GetReportData()->GetSecondEquipmentDisplayText();
  if (AName == u"PanelName") return GetReportData()->GetPanelNameDisplayText();
  // Stays an invalid QVariant unless TryGetVar sets it.
  QVariant value;
  TOVLReportVariables::Statistical().TryGetVar(
      GetReportData(), AName, [this] { return TOVLReportVariables::HasGroupItems(GetReportData()); }, value);
  return value;
}

// rspVoltage offers the choice that cftVoltage applies in TOVLCauseStatsData::Build.
QList<TOVLReportSettingsPageType> TOVLCauseStatsReport::FilterPages() const { return {rspDate, rspVoltage}; }

QVariant TOVLCauseByVoltageReport::GetVar(const QString& AName) {
  // Static, so the name list is built once, at the first request, and serves every later call.
  static const TOVLReportVariables KVars({u"Date1"_s, u"Date2"_s, u"GroupType"_s, u"GroupItemList"_s,
                                          u"Executor"_s, u"ExecutorPhone"_s, u"RegistrationGroup"_s,
                                          u"Execution"_s, u"NoData"_s});
  if (AName == u"PanelName") return GetReportData()->GetPanelNameDisplayText();
  QVariant value;
  // Nothing ever asks for "Нет данных" here: the classes are always there.
  KVars.TryGetVar(
      GetReportData(), AName, [] { return true; }, value);
  return value;
}

// No voltage page: the matching Build does not filter by the chosen voltages.
QList<TOVLReportSettingsPageType> TOVLCauseByVoltageReport::FilterPages() const { return {rspDate}; }
