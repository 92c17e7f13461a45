/*
 * Feeds a report template that prints archived event cards one after another, with the function
 * cards of each below it. No result is stored before printing: the master dataset picks events
 * with PassesEventTest, and the detail dataset asks the master for its current event and picks
 * that event's cards with IsFilterFuncCard. The master counts the events when a print starts, and
 * the progress bar and the item numbers run on those counters. The report object owns both
 * datasets and answers the variables that belong to no dataset.
 */
#include "Reports/StatReports/OVLEventCardDetailReportU.h"

#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLEstimationClassifierU.h"
#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLVoltageClassifierU.h"
#include "Classifiers/OVLPanelNameClassifierU.h"
#include "Classifiers/OVLSecondEquipmentNameClassifierU.h"
#include "Classifiers/OVLShortCircuitFormClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "Reports/Common/OVLReportHelpersU.h"
#include "Reports/Common/ReportVariablesU.h"
#include "Reports/OVLReportProgressBarU.h"

#include <cmath>

using namespace Qt::StringLiterals;

// Each line pairs with an OVL_CLASS in the header and names the direct base, so a change of base
// class has to be made in both places.
OVL_DEFINE_CLASS(TOVLEventCardDetailReportData, TOVLBaseReportData)
OVL_DEFINE_CLASS(TOVLEventCardDetailReport, TOVLReport)
OVL_DEFINE_CLASS(TOVLEventCardDetailReportForm, TOVLReportForm)

namespace {

// Null when the card has no function or the function has no device, so callers test the result.
const TOVLSecondEquipmentPanel* DeviceOf(const TOVLFunctionCard* ACard) {
  const TOVLSecondEquipment* function = ACard->GetSecondEquipment();
  return function ? function->GetSecondEquipmentPanel() : nullptr;
}

// The equipment, voltage and period tests the event and "NoData" share.
bool PassesEventTest(const TOVLEventCard* AnEvent, const TOVLBaseReportData* AData) {
  const TOVLPrimaryEquipment* equipment = AnEvent->GetPrimaryEquipment();
  if (!TReportHelpers::IsListContains(AData->GetPrimaryEquipments(), equipment)) return false;
  // Equipment without a voltage passes whatever voltages are chosen.
  if (equipment && equipment->GetVoltage() &&
      !TReportHelpers::IsListContains(AData->GetVoltages(), equipment->GetVoltage()))
    return false;
  // The period is tested on the event's own timestamp, not on anything of its function cards.
  return OVLReportFilterByDate(AnEvent->GetTimestamp(), AData->GetStartDate(), AData->GetEndDate()) &&
         AData->CheckNeedCorrect(AnEvent);
}

bool PassesFunctionAndEstimation(const TOVLFunctionCard* ACard, const TOVLBaseReportData* AData) {
  // A card without an estimation is rejected whatever estimations are chosen.
  return TReportHelpers::IsListContains(AData->GetSecondEquipments(), ACard->GetSecondEquipment()) &&
         ACard->GetEstimation() &&
         TReportHelpers::IsListContains(AData->GetEstimations(), ACard->GetEstimation());
}

}  // namespace

// Adds registration group and execution to the shared test. Both are reached through links
// (function, name, group; function, device, panel name, execution), and a missing name, device or
// panel name rejects the card whatever the settings say.
bool IsFilterFuncCard(const TOVLFunctionCard* AFuncCard, const TOVLBaseReportData* AReportData) {
  if (!PassesFunctionAndEstimation(AFuncCard, AReportData)) return false;
  const TOVLSecondEquipmentName* name =
      AFuncCard->GetSecondEquipment() ? AFuncCard->GetSecondEquipment()->GetSecondEquipmentName() : nullptr;
  if (!name ||
      !TReportHelpers::IsListContains(AReportData->GetRegistrationGroups(), name->GetRegistrationGroup()))
    return false;
  const TOVLSecondEquipmentPanel* device = DeviceOf(AFuncCard);
  const TOVLPanelName* panel = device ? device->GetPanelName() : nullptr;
  return panel && TReportHelpers::IsListContains(AReportData->GetExecutions(), panel->GetExecution());
}

// ---- master --------------------------------------------------------------------------------------------

bool TOVLEventCardDataSet::FilterEventCard(TOVLEventCard* AnEventCard) {
  return PassesEventTest(AnEventCard, FReportData);
}

// Restarts the counters for each print and counts ahead of it. With 5 events passing the event
// test, 3 of them with a function card that passes, FCount becomes 5 and FVisibleCount 3.
void TOVLEventCardDataSet::OnFirstHandler() {
  FCount = FVisibleCount = FCurrItem = FVisibleCurrentItem = 0;
  TOVLEventCardUserDataSet::OnFirstHandler();
  for (TOVLEventCard* event : GetEventCardList()) {
    if (!FilterEventCard(event)) continue;
    ++FCount;
    for (const TOVLFunctionCard* card : event->GetFunctionCards())
      if (IsFilterFuncCard(card, FReportData)) {
        ++FVisibleCount;
        // Events are counted here, not cards: without the break an event with two passing cards
        // would count twice.
        break;
      }
  }
}

void TOVLEventCardDataSet::OnNextHandler() {
  // The counter is raised first, so with 3 events the steps show 33, 67 and 100 percent. An empty
  // selection shows 0 instead of dividing by zero.
  ++FCurrItem;
  OVLReportProgressBar()->SetProgress(
      FCount == 0 ? 0 : static_cast<int>(std::lround(FCurrItem * 100.0 / FCount)));
  TOVLEventCardUserDataSet::OnNextHandler();
}

QVariant TOVLEventCardDataSet::GetVar(const QString& AName, TOVLEventCard* ACard) {
  if (AName == u"ID") return ACard->GetID();
  if (AName == u"ExternalNumber")
    return ACard->GetExternalNumber().isEmpty() ? u"-"_s : ACard->GetExternalNumber();
  // Reading this field moves the counter on, so a template has to read it once per printed event:
  // a second read would give "2 / 3" after "1 / 3".
  if (AName == u"ItemNumber") return u"%1 / %2"_s.arg(++FVisibleCurrentItem).arg(FVisibleCount);
  if (AName == u"GroupItem") {
    QString text;
    const TOVLPrimaryEquipment* equipment = ACard->GetPrimaryEquipment();
    if (!equipment) return text;
    const TOVLEnergyObjectsGroupType grouping = FReportData->GetEnergyObjectGroupType();
    // One entry per energy object that has an item for the chosen grouping. The parents are put in
    // front one by one, so item B under parent A gives "A", a line break, then "B;".
    for (const TOVLEnergyObject* object : equipment->GetEnergyObjectsList()) {
      const TBaseClassifierItem* item = GetGroupItemByType(object, grouping);
      if (!item) continue;
      QString path = OVLGetDisplayText(item);
      for (const TBaseClassifierItem* up = OVLReportGetParent(grouping, item); up;
           up = OVLReportGetParent(grouping, up))
        path.prepend(OVLGetDisplayText(up) + u'\n');
      text += path + u';';
    }
    return text;
  }
  if (AName == u"Date") return ACard->GetTimestamp().ToQDateTime().toString(u"dd.MM.yyyy"_s);
  if (AName == u"Time") return ACard->GetTimestamp().ToQDateTime().toString(u"hh:mm"_s);
  if (AName == u"PrimaryEquipment") return OVLGetDisplayText(ACard->GetPrimaryEquipment());
  if (AName == u"ShortCircuitForm") {
    // The first card with a known form speaks for the whole event. The function-card test is not
    // applied, so that card need not be among the printed ones.
    for (const TOVLFunctionCard* card : ACard->GetFunctionCards())
      if (card->GetShortCircuit() && card->GetShortCircuit()->GetShortCircuitForm())
        return card->GetShortCircuit()->GetShortCircuitForm()->GetName();
    return u"-"_s;
  }
  if (AName == u"Description") return ACard->GetDescription();
  throw EAssertionFailed(u"Неизвестное поле отчета: %1"_s.arg(AName));
}

// ---- detail --------------------------------------------------------------------------------------------

std::vector<TOVLEventCard*> TOVLFuncCardDataSet::SourceEventCards() const {
  // The detail has no event selection of its own: it gets the master's current event, or an empty
  // list while there is none.
  TOVLEventCard* current = FMaster->GetCurrentEventCard();
  return current ? std::vector<TOVLEventCard*>{current} : std::vector<TOVLEventCard*>{};
}

QVariant TOVLFuncCardDataSet::GetVar(const QString& AName, TOVLFunctionCard* ACard) {
  if (AName == u"SecondEquipment") return OVLGetDisplayText(ACard->GetSecondEquipment());
  if (AName == u"Estimation") return OVLGetDisplayText(ACard->GetEstimation());
  if (AName == u"EnergyObject") {
    const TOVLSecondEquipmentPanel* device = DeviceOf(ACard);
    return OVLGetDisplayText(device ? device->GetEnergyObject() : nullptr);
  }
  throw EAssertionFailed(u"Неизвестное поле отчета: %1"_s.arg(AName));
}

// ---- handler -------------------------------------------------------------------------------------------

void TOVLEventCardDetailReport::Create() {
  TOVLReport::Create();
  // The detail keeps a plain pointer to the master, so the master is made first. Being the earlier
  // member, it is also destroyed after the detail.
  FMasterDataset = std::make_unique<TOVLEventCardDataSet>(GetReportData());
  FDetailDataset = std::make_unique<TOVLFuncCardDataSet>(GetReportData(), FMasterDataset.get());
}

TfrxUserDataSet* TOVLEventCardDetailReport::GetUserDataSet(const QString& AName) {
  if (AName == u"MasterData") return FMasterDataset.get();
  if (AName == u"DetailData") return FDetailDataset.get();
  throw EAssertionFailed(u"Неизвестный набор данных отчета: %1"_s.arg(AName));
}

QVariant TOVLEventCardDetailReport::GetVar(const QString& AName) {
  static const TOVLReportVariables vars = TOVLReportVariables::Statistical().With({u"SecondEquipment"_s});
  const TOVLBaseReportData* data = GetReportData();
  QVariant value;
  const auto hasData = [data] {
    // Registration groups and executions are not asked here, and cards of no actuation add nothing.
    return OVLReportGetFuncCardCount([data](const TOVLFunctionCard* ACard) {
             const TOVLEventCard* event = ACard->GetEventCard();
             return event && PassesEventTest(event, data) && PassesFunctionAndEstimation(ACard, data);
           }) > 0;
  };
  if (vars.TryGetVar(data, AName, hasData, value)) return value;
  // An unknown variable gives an invalid QVariant, whereas an unknown dataset field throws.
  return {};
}
