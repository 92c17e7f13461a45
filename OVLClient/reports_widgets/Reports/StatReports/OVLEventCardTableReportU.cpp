/*
 * Counts the actuations of the filtered function cards, groups the cards under their events and
 * hands the result to the template as linked datasets. Build does the selecting, counting and
 * sorting in one go, and the datasets then only read what it stored. The events dataset leads:
 * moving to a row or reading a field of it passes that event to the function and description
 * datasets, which reload only when the event changes. The functions dataset also keeps a marker
 * for joining cells, which lives on from event to event and is reset at the start of a print.
 */
#include "Reports/StatReports/OVLEventCardTableReportU.h"

#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLPanelNameClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "Classifiers/OVLVoltageClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Reports/Common/OVLCardFilterU.h"
#include "Reports/Common/OVLReportHelpersU.h"
#include "Reports/Common/ReportUtilsU.h"
#include "Reports/Common/ReportVariablesU.h"
#include "Reports/OVLReportProgressBarU.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TOVLEventCardTableData, TAbstractReportData)
OVL_DEFINE_CLASS(TOVLEventCardTableReportData, TReportDataProvider)
OVL_DEFINE_CLASS(TOVLEventCardTableReport, TOVLReport)
OVL_DEFINE_CLASS(TOVLEventCardTableReportForm, TOVLReportForm)

namespace {

const TOVLSecondEquipmentPanel* DeviceOf(const TOVLFunctionCard* ACard) {
  const TOVLSecondEquipment* function = ACard->GetSecondEquipment();
  return function ? function->GetSecondEquipmentPanel() : nullptr;
}

// Lets callers pass on a link that may be missing: null prints as an empty cell.
QString ShortNameOrEmpty(const TBaseClassifierItem* AnItem) {
  return AnItem ? OVLGetDisplayText(AnItem) : QString();
}

// Causes print only for the estimations that call for them.
bool ShowsCauses(const TOVLFunctionCard* ACard) {
  // The test compares short names as text, so renaming one of these estimations in the classifier
  // would turn its causes into dashes.
  const QString estimation = ACard->GetEstimationShortName();
  return estimation == u"НЛ" || estimation == u"НИ" || estimation == u"НО";
}

}  // namespace

// ---- build ---------------------------------------------------------------------------------------------

void TOVLEventCardTableData::Build() {
  // Build starts from nothing each time; without the clearing, a second run on the same object
  // would add to the old totals and list events twice.
  FRow.Clear();
  FEventCards.clear();
  FEventCardToFunctionCard.clear();
  const QList<TOVLFunctionCard*> cards = TOVLCardFilter::GetCards<TOVLFunctionCard>(
      FReportData, {cftDate, cftVoltage, cftSE, cftStaffCategory, cftEmptyStaffCategory, cftStaffCulpability,
                    cftEmptyStaffCulpability, cftFunctionName, cftPrimaryEquipment, cftEnergyObjectGroupType,
                    cftEnergyObjectType, cftRegistrationGroup, cftExecution, cftEstimation,
                    cftTechnicalReason, cftEmptyTechnicalReason, cftOrganizationsOVL});
  for (TOVLFunctionCard* card : cards) {
    // A cancelled build keeps what was counted so far, with the sums below not set and the events
    // not yet sorted.
    if (IsBuildCancelled()) return;
    switch (OVLGetActuationType(card)) {
      case atRight:
        FRow.Inc(u"TotalRight"_s, card->GetActuationCount());
        break;
      case atFake:
        FRow.Inc(u"TotalFake"_s, card->GetActuationCount());
        break;
      case atFail:
        // A failure is one whatever the count says.
        FRow.Inc(u"TotalFail"_s, 1);
        break;
      case atExcessive:
        FRow.Inc(u"TotalExcessive"_s, card->GetActuationCount());
        break;
      case atAllow:
        FRow.Inc(u"TotalAllow"_s, card->GetActuationCount());
        break;
      case atNegative:
      // These kinds add nothing to the totals, but the card still goes on to the grouping below
      // and gets its line in the table.
      case atUnknown:
      case atNone:
        break;
    }
    TOVLEventCard* event = card->GetEventCard();
    // The count was already taken above, so a card without an event is part of the totals though
    // no block shows it.
    if (!event) continue;
    // The hash finds the cards of an event but keeps no order, so the vector records each event
    // once, when its first card turns up. The iterator is replaced by the one insert returns,
    // which makes the append below valid for new events too.
    auto found = FEventCardToFunctionCard.find(event);
    if (found == FEventCardToFunctionCard.end()) {
      FEventCards.push_back(event);
      found = FEventCardToFunctionCard.insert(event, {});
    }
    found->append(card);
  }
  // TotalWrong has to be set before Total, which adds it in. With right 10, fake 2, fail 1,
  // excessive 1 and allowed 3, TotalWrong is 4 and Total 17.
  FRow.SetValue(u"TotalWrong"_s, FRow.Sum({u"TotalFail"_s, u"TotalFake"_s, u"TotalExcessive"_s}));
  FRow.SetValue(u"Total"_s, FRow.Sum({u"TotalRight"_s, u"TotalWrong"_s, u"TotalAllow"_s}));
  std::stable_sort(FEventCards.begin(), FEventCards.end(), [](TOVLEventCard* A, TOVLEventCard* B) {
    // Events of the same time are ordered by ID, so their order does not depend on the order in
    // which the filter returned the cards.
    if (A->GetTimestamp() != B->GetTimestamp()) return A->GetTimestamp() < B->GetTimestamp();
    return A->GetID() < B->GetID();
  });
}

QStringList TOVLEventCardTableData::GetDescriptionLines(const TOVLEventCard* AnEvent) {
  return AnEvent ? TReportUtils::WholeWordDelimAddToList(AnEvent->GetDescription()) : QStringList();
}

TOVLEventCardTableReportData::TOVLEventCardTableReportData() {
  // GetCardData reads entry 0 and casts it to this type without a check, so this range has to stay
  // the first one added.
  AddRange(std::make_unique<TOVLEventCardTableData>(this));
}

// ---- datasets ------------------------------------------------------------------------------------------

int TEventCardsDataset::GetCount() {
  return static_cast<int>(FReportData->GetCardData()->GetEventCards().size());
}

void TEventCardsDataset::MakeCurrent(int AnIndex) {
  const auto& events = FReportData->GetCardData()->GetEventCards();
  // With no such row, as in an empty report or after the last event, the details keep the event
  // they had.
  if (AnIndex < 0 || AnIndex >= static_cast<int>(events.size())) return;
  FFunctions->SetEventCard(events[static_cast<size_t>(AnIndex)]);
  FDescriptions->SetEventCard(events[static_cast<size_t>(AnIndex)]);
}

void TEventCardsDataset::OnFirstHandler() {
  // A new print starts afresh: the first device opens a span and the lines are split again.
  FFunctions->ResetSpans();
  // SetEventCard ignores an event it already holds, so null goes in first. Otherwise a second
  // print that begins with the same event would keep the old lines and row index.
  FDescriptions->SetEventCard(nullptr);
  TOVLUserDataSet2::OnFirstHandler();
  MakeCurrent(FIndex);
}

void TEventCardsDataset::OnNextHandler() {
  // The base step comes first because MakeCurrent works from the FIndex it leaves behind.
  TOVLUserDataSet2::OnNextHandler();
  MakeCurrent(FIndex);
}

void TEventCardsDataset::OnProgress(int ACurrent, int ATotal) {
  // Row 1 of 3 shows 33 percent; a total of zero shows 0 instead of dividing by it.
  OVLReportProgressBar()->SetProgress(ATotal == 0 ? 0
                                                  : static_cast<int>(std::lround(ACurrent * 100.0 / ATotal)));
}

QVariant TEventCardsDataset::GetVar(const QString& AName, int AnIndex) {
  const auto& events = FReportData->GetCardData()->GetEventCards();
  if (AnIndex < 0 || AnIndex >= static_cast<int>(events.size()))
    throw EAssertionFailed(u"Неверный номер строки отчета: %1"_s.arg(AnIndex));
  // Reading a field also moves the details to this row, so they match it even if no handler ran
  // before.
  MakeCurrent(AnIndex);
  const TOVLEventCard* event = events[static_cast<size_t>(AnIndex)];
  const TOVLPrimaryEquipment* equipment = event->GetPrimaryEquipment();
  switch (TReportUtils::GetCol(AName)) {
    case 0:
      return event->GetID();
    case 1:
      return event->GetTimestamp().ToQDateTime().toString(u"dd.MM.yyyy\nhh:mm"_s);
    case 2: {
      if (!equipment || equipment->GetEnergyObjectCount() == 0) return u"-"_s;
      QStringList enterprises;
      // One name per energy object, in the equipment's order and with nothing merged; an object
      // without an enterprise leaves an empty place between the commas.
      for (const TOVLEnergyObject* object : equipment->GetEnergyObjectsList())
        enterprises << ShortNameOrEmpty(object->GetTESNEnterprise());
      return enterprises.join(u", "_s);
    }
    case 3:
      return equipment ? equipment->GetEnergyObjectsAsString() : QString();
    case 4: {
      const TOVLVoltageClassifierItem* voltage = equipment ? equipment->GetVoltage() : nullptr;
      // Equipment "T1" with ident 110 and unit "kV" gives "T1, 110 (kV)", and without a voltage
      // "T1, -". Both texts go into a single arg call, so a percent sign in a name is not taken
      // for a placeholder.
      return u"%1, %2"_s.arg(
          equipment ? OVLGetDisplayText(equipment) : u"Не определено"_s,
          voltage ? u"%1 (%2)"_s.arg(voltage->GetIdent(), voltage->GetVoltageUnit()) : u"-"_s);
    }
    default:
      return QString();
  }
}

void TEventCardFunctionsDataset::SetEventCard(TOVLEventCard* AnEvent) {
  // The master calls this on each field read. Without the early return, every such read would sort
  // the cards again and set the detail back to its first row.
  if (AnEvent == FEventCard) return;
  FEventCard = AnEvent;
  FFunctionCards = FReportData->GetCardData()->GetFunctionCards(AnEvent);
  // Cards with equal numbers keep the order in which they were counted.
  std::stable_sort(FFunctionCards.begin(), FFunctionCards.end(),
                   [](TOVLFunctionCard* A, TOVLFunctionCard* B) { return A->GetNumber() < B->GetNumber(); });
  FIndex = 0;
}

void TEventCardFunctionsDataset::ResetSpans() {
  // Forgetting the event makes the next SetEventCard load its cards again, even for the same
  // event.
  FEventCard = nullptr;
  FFunctionCards.clear();
  FPredSE = nullptr;
  FRowSpanChars.clear();
}

QVariant TEventCardFunctionsDataset::GetVar(const QString& AName, int AnIndex) {
  if (AnIndex < 0 || AnIndex >= FFunctionCards.size())
    throw EAssertionFailed(u"Неверный номер строки отчета: %1"_s.arg(AnIndex));
  const TOVLFunctionCard* card = FFunctionCards[AnIndex];
  const TOVLSecondEquipmentPanel* device = DeviceOf(card);
  // Neighbouring cards of one device share a marker, neighbouring devices differ in it, so a template
  // joining equal neighbouring cells joins them per device.
  if (device != FPredSE) {
    // The marker switches between a space and nothing. For devices A, A, B after a reset it is a
    // space, a space, then empty, so B stays apart from A even when both cells hold the same text.
    // The switch depends on the previous read, so rows have to be read in order.
    FRowSpanChars = FRowSpanChars.isEmpty() ? u" "_s : QString();
    FPredSE = device;
  }
  switch (TReportUtils::GetCol(AName)) {
    case 0:
      return device ? ShortNameOrEmpty(device->GetEnergyObject()) : QString();
    case 1: {
      QString text;
      // Equipment types are printed one per line; a device without any falls back to its own
      // display text, and a card without a device leaves just the markers.
      if (device && device->GetSecondEquipmentTypesItemCount() > 0)
        text = device->GetSecondEquipmentTypesItemsAsString().replace(u", "_s, u"\n"_s);
      else if (device)
        text = OVLGetDisplayText(device);
      return QString(FRowSpanChars + text + FRowSpanChars);
    }
    case 2: {
      const TOVLPanelName* panel = device ? device->GetPanelName() : nullptr;
      return QString(FRowSpanChars + ShortNameOrEmpty(panel ? panel->GetExecution() : nullptr) +
                     FRowSpanChars);
    }
    case 3:
      return ShortNameOrEmpty(card->GetSecondEquipment());
    case 4:
      return card->GetEstimationShortName();
    case 5:
      return ShowsCauses(card) ? card->GetTechnicalReasonsShortName() : u"-"_s;
    case 6:
      return ShowsCauses(card) ? card->GetStaffCulpabilitiesShortName() : u"-"_s;
    case 7:
      return ShowsCauses(card) ? card->GetStaffCategoriesShortName() : u"-"_s;
    case 8:
      // This estimation prints 0 whatever count the card holds.
      if (card->GetEstimationShortName() == u"НО") return 0;
      return QString::number(card->GetActuationCount());
    case 9: {
      const TOVLShortCircuit* circuit = card->GetShortCircuit();
      if (!circuit) return QString();
      return u"%1, %2"_s.arg(circuit->GetShortCircuitFormShortName(),
                             circuit->GetShortCircuitPlaceShortName());
    }
    default:
      return QString();
  }
}

void TEventCardDescriptionDataset::SetEventCard(TOVLEventCard* AnEvent) {
  // As in the functions dataset, repeated calls for the same event must not set the line index
  // back.
  if (AnEvent == FEventCard) return;
  FEventCard = AnEvent;
  FDescrList = FReportData->GetCardData()->GetDescriptionLines(AnEvent);
  // The description band prints once even without a description.
  if (FDescrList.isEmpty()) FDescrList << QString();
  FIndex = 0;
}

QVariant TEventCardDescriptionDataset::GetVar(const QString& AName, int AnIndex) {
  // Unlike the other two datasets, this one goes by field name, and it answers a wrong name or
  // line number with an invalid QVariant instead of throwing.
  if (AName != u"Description" || AnIndex < 0 || AnIndex >= FDescrList.size()) return {};
  return FDescrList[AnIndex];
}

// ---- handler and page ----------------------------------------------------------------------------------

void TOVLEventCardTableReport::Create() {
  TOVLReport::Create();
  // The events dataset stores plain pointers to the two details, so they are created first. It is
  // declared after them in the class and is therefore destroyed before them.
  FFunctions = std::make_unique<TEventCardFunctionsDataset>(Data());
  FDescriptions = std::make_unique<TEventCardDescriptionDataset>(Data());
  FEvents = std::make_unique<TEventCardsDataset>(Data(), FFunctions.get(), FDescriptions.get());
  FDatasets.SetDataset(u"MasterData"_s, FEvents.get());
  FDatasets.SetDataset(u"SubMasterData"_s, FFunctions.get());
  FDatasets.SetDataset(u"DescriptionData"_s, FDescriptions.get());
}

TfrxUserDataSet* TOVLEventCardTableReport::GetUserDataSet(const QString& AName) {
  // The note dataset is not registered in FDatasets, so its name has to be caught before the
  // lookup.
  if (AName == u"MasterDataNote") return OVLFillNoteDataSet(this);
  return FDatasets.GetDataset(AName);
}

QVariant TOVLEventCardTableReport::GetVar(const QString& AName) {
  static const TOVLReportVariables vars(
      {u"Date1"_s, u"Date2"_s, u"Executor"_s, u"ExecutorPhone"_s, u"NoData"_s});
  const TOVLEventCardTableData* cards = Data()->GetCardData();
  QVariant value;
  if (vars.TryGetVar(
          Data(), AName, [cards] { return !cards->GetEventCards().empty(); }, value))
    return value;
  // Any name outside the set above is taken as the key of a total, such as "TotalWrong", so these
  // names have to match the ones Build uses.
  return cards->GetRow().GetValue(AName).toInt();
}

TOVLReportSettingsPageTypeList TOVLEventCardTableReport::GetSettingsPages() {
  return TOVLReportSettingsPageTypeList({rspDate, rspVoltage, rspEnergyObjectType, rspGroupView,
                                         rspEquipmentGroups, rspPrimaryEquipment, rspRegistrationGroup,
                                         rspExecution, rspOrganizationsOVL, rspPanelNameOVL, rspSE,
                                         rspSecondEquipmentNames, rspEstimation, rspTechnicalReason,
                                         rspStaffCulpability, rspStaffCategory, rspExecutorName});
}

TOVLReportSettingsPageTypeList TOVLEventCardTableReportForm::GetSettingsPages() {
  // The page list is kept in the report handler alone and the form asks for it; with no handler
  // registered the form has no pages.
  TOVLReport* handler = OVLReportController()->GetItemByClass(TOVLEventCardTableReport::ClassInfo());
  return handler ? handler->GetSettingsPages() : TOVLReportSettingsPageTypeList();
}
