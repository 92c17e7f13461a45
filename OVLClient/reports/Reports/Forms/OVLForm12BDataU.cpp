/*
 * Turns two filtered lists of event cards into two tables of actuation counts, percents and K1 by
 * registration group. The card lists must be built first, because each table keeps a pointer to
 * its list and reads it in its own Build. The shared table code finds a card's row through
 * GetCardRegGroup, adds the card to that row and to the total, and derives the ratios once
 * counting is over. Table 1 first has to work out the report group of the devices, while table 2
 * takes the group straight from the card's function.
 */
#include "Reports/Forms/OVLForm12BDataU.h"

#include "Classifiers/OVLEstimationClassifierU.h"
#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLRegistrationGroupClassifierU.h"
#include "Classifiers/OVLSecondEquipmentNameClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "Reports/Common/OVLCardFilterU.h"
#include "Reports/Common/OVLPanelGroupRulesU.h"
#include "Reports/Common/OVLReportHelpersU.h"
#include "Reports/Common/OVLSecondEquipmentPanelFilterU.h"
#include "Reports/Common/ReportCalculationsU.h"
#include "Reports/OVLReportProgressBarU.h"

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TOVLForm12BData, TReportDataProvider)

namespace {

const QString KTotalLabel = u"Итого:"_s;
// The counters of a row and the percents of T made of them.
const QStringList KPercentOf{u"R"_s, u"NT"_s, u"NL"_s, u"NI"_s, u"NO"_s, u"ND"_s};

QString EstimationOf(const TOVLBaseEstimatedCard* ACard) {
  return ACard->GetEstimation() ? ACard->GetEstimation()->GetShortName() : QString();
}

// Any missing link from function to name to group ends in an empty string, which matches no
// expected group, so such cards drop out without a separate check.
QString RegGroupOf(const TOVLSecondEquipment* AFunction) {
  const TOVLSecondEquipmentName* name = AFunction ? AFunction->GetSecondEquipmentName() : nullptr;
  const TOVLRegistrationGroup* group = name ? name->GetRegistrationGroup() : nullptr;
  return group ? group->GetShortName() : QString();
}

// A wrong actuation raises its own counter and the sum NT: one atFake and one atFail card give
// T=2, NL=1, NO=1, NT=2.
void CountCard(TCountRow& ARow, TActuationType AType) {
  ARow.Inc(u"T"_s);
  switch (AType) {
    case atRight:
      ARow.Inc(u"R"_s);
      break;
    case atFake:
      ARow.Inc(u"NL"_s);
      ARow.Inc(u"NT"_s);
      break;
    case atFail:
      ARow.Inc(u"NO"_s);
      ARow.Inc(u"NT"_s);
      break;
    case atExcessive:
      ARow.Inc(u"NI"_s);
      ARow.Inc(u"NT"_s);
      break;
    case atAllow:
      ARow.Inc(u"ND"_s);
      break;
    // Other kinds still count in T, so R, NT and ND may add up to less than T.
    default:
      break;
  }
}

void CalculatePercents(TCountRow& ARow) {
  // A group without cards has no T to divide by; it gets no percents.
  if (!ARow.GetHasKey(u"T"_s)) return;
  for (const QString& key : KPercentOf)
    if (ARow.GetHasKey(key)) ARow.SetValue(key + u"P"_s, ARow.GetPercent(key, u"T"_s));
}

// The wrong kinds are passed one by one; NT is left out because it already contains them.
void CalculateK1(TCountRow& ARow) {
  auto counters = TIntegerParameters::CreateWithEnum<TActuationType>();
  counters.IncCount(atRight, ARow.GetValue(u"R"_s).toInt());
  counters.IncCount(atFake, ARow.GetValue(u"NL"_s).toInt());
  counters.IncCount(atFail, ARow.GetValue(u"NO"_s).toInt());
  counters.IncCount(atExcessive, ARow.GetValue(u"NI"_s).toInt());
  ARow.SetValue(u"K1"_s, static_cast<double>(TReportCalculations::CalculateK1(counters)));
}

}  // namespace

template <class T>
void TBaseCardData<T>::Build() {
  FCards = TOVLCardFilter::GetCards<T>(
      FReportData, {cftDate, cftVoltage, cftEnergyObjectGroupType, cftEnergyObjectType},
      [](int APercent) { OVLReportProgressBar()->SetProgress(static_cast<float>(APercent), 0.f, 100.f); },
      [this](const T* ACard) { return Filter(ACard); });
}

template <class T>
bool TBaseCardData<T>::HasExpectedEstimation(const T* ACard) const {
  return FExpectedEstimations.contains(EstimationOf(ACard));
}

bool TSecondEquipmentCardData::Filter(const TOVLSecondEquipmentCard* ACard) const {
  if (!HasExpectedEstimation(ACard)) return false;
  const TOVLEventCard* event = ACard->GetEventCard();
  if (!event) return false;
  for (const TOVLFunctionCard* card : event->GetFunctionCards()) {
    const TOVLSecondEquipment* function = card ? card->GetSecondEquipment() : nullptr;
    // Skipping functions without a device also keeps a card with no device from matching them as
    // two equal null pointers.
    if (!function || !function->GetSecondEquipmentPanel()) continue;
    if (function->GetSecondEquipmentPanel() == ACard->GetSecondEquipment() &&
        FExpectedRegGroups.contains(RegGroupOf(function)))
      return true;
  }
  return false;
}

bool TFunctionCardData::Filter(const TOVLFunctionCard* ACard) const {
  return HasExpectedEstimation(ACard) && FExpectedRegGroups.contains(RegGroupOf(ACard->GetSecondEquipment()));
}

template <class T>
TBaseTableData<T>::TBaseTableData(const TBaseCardData<T>* ACardData, const QStringList& AGroups)
    : FCardData(ACardData), FGroups(AGroups) {
  // The index in the group list is also the row index, so the list order fixes the printed order.
  for (int i = 0; i < FGroups.size(); ++i) FRegGroupToRowMap.insert(FGroups[i], i);
}

template <class T>
void TBaseTableData<T>::Build() {
  FRows.clear();
  const QList<T*>& cards = FCardData->GetCards();
  if (cards.isEmpty()) return;
  // One extra row holds the total. The size must not change while the reference to that last row
  // is in use.
  FRows.resize(static_cast<size_t>(FGroups.size()) + 1);
  for (int i = 0; i < FGroups.size(); ++i)
    FRows[static_cast<size_t>(i)].SetValue(u"RG"_s, RowLabel(FGroups[i]));
  TCountRow& total = FRows.back();
  total.SetValue(u"RG"_s, KTotalLabel);
  // Must run before the loop, since table 1 looks its cards up in the map filled here.
  BeforeCalculate();
  bool anyCounted = false;
  const qsizetype count = cards.size();
  for (qsizetype i = 0; i < count; ++i) {
    OVLReportProgressBar()->SetProgress(static_cast<float>(i + 1), static_cast<float>(count), 0.f, 100.f);
    const T* card = cards[i];
    const int row = FRegGroupToRowMap.value(GetCardRegGroup(card), -1);
    // A card without a row is left out of the total too, so the total stays the sum of the rows
    // above it.
    if (row < 0) continue;
    const TActuationType type = OVLGetActuationType(card);
    CountCard(FRows[static_cast<size_t>(row)], type);
    CountCard(total, type);
    anyCounted = true;
  }
  if (!anyCounted) {
    FRows.clear();
    return;
  }
  // The total's percents come from its summed counts, not from the rows' percents: 1 right of 1 in
  // one group and 0 of 3 in another give 25.
  for (TCountRow& row : FRows) {
    CalculatePercents(row);
    CalculateK1(row);
  }
}

// The template bodies live in this source file, so the card types used elsewhere have to be
// instantiated here.
template class TBaseCardData<TOVLSecondEquipmentCard>;
template class TBaseCardData<TOVLFunctionCard>;
template class TBaseTableData<TOVLSecondEquipmentCard>;
template class TBaseTableData<TOVLFunctionCard>;

TTableData1::TTableData1(const TBaseCardData<TOVLSecondEquipmentCard>* ACardData)
    : TBaseTableData(ACardData, {u"РЗ"_s, u"СА"_s, u"ПА"_s, KMfuRegGroup}) {}

void TTableData1::BeforeCalculate() {
  FPanelToRegGroupMap.clear();
  const TPanelToRegGroupMap groups = TOVLSecondEquipmentPanelProvider::GetPanelToRegGroupMap(
      [this](const QString& ARegGroup, bool& ASideGroup, QString& AReportGroup) {
        // Side groups are accepted without naming a report group; a group found in neither table
        // is refused.
        if (FSameRegGroups.contains(ARegGroup)) {
          ASideGroup = true;
          return true;
        }
        const auto found = FRegGroupsToReportRegGroupMap.constFind(ARegGroup);
        if (found == FRegGroupsToReportRegGroupMap.cend()) return false;
        AReportGroup = found.value();
        return true;
      },
      {}, {}, true);
  for (const auto& [device, group] : groups) FPanelToRegGroupMap.insert(device, group);
}

// A device absent from the map yields an empty group, and its card is not counted.
QString TTableData1::GetCardRegGroup(const TOVLSecondEquipmentCard* ACard) const {
  return FPanelToRegGroupMap.value(ACard->GetSecondEquipment());
}

// The asterisk goes only into the printed label; row lookup keeps using the plain group name.
QString TTableData1::RowLabel(const QString& AGroup) const {
  return AGroup == KMfuRegGroup ? AGroup + u"*"_s : AGroup;
}

TTableData2::TTableData2(const TBaseCardData<TOVLFunctionCard>* ACardData)
    : TBaseTableData(ACardData, {u"РЗ"_s, u"СА"_s, u"ПА"_s}) {}

QString TTableData2::GetCardRegGroup(const TOVLFunctionCard* ACard) const {
  const QString group = RegGroupOf(ACard->GetSecondEquipment());
  // This table has no row for УПАСК, so without the mapping its cards would vanish from both ПА
  // and the total.
  return group == u"УПАСК" ? u"ПА"_s : group;
}

TOVLForm12BData::TOVLForm12BData() {
  auto devices = std::make_unique<TSecondEquipmentCardData>(this);
  auto functions = std::make_unique<TFunctionCardData>(this);
  auto table1 = std::make_unique<TTableData1>(devices.get());
  auto table2 = std::make_unique<TTableData2>(functions.get());
  // The pointers are taken before ownership moves into the provider; they stay valid because
  // moving a unique_ptr leaves the object in place.
  FTable1 = table1.get();
  FTable2 = table2.get();
  AddRange(std::move(devices), std::move(functions), std::move(table1), std::move(table2));
}
