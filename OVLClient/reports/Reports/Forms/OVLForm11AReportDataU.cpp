/*
 * Builds the rows of form 11A from cards, devices and functions. Table 1 is a flat list of
 * device-card lines, each followed by the function cards of the same event, device and repeated
 * flag, with border bits and text suffixes marking where blocks change. The first part of table 2
 * is a numbered tree of zone, energy object and device. The second-part tables are filled by one
 * pass over the function book: collectors gather devices or functions, then each table counts them
 * by row caption and voltage column. The energy-object verdict is remembered per object during a
 * build, so it must be cleared before the next one.
 */
#include "Reports/Forms/OVLForm11AReportDataU.h"

#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLVoltageClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Classifiers/OVLShortCircuitFormClassifierU.h"
#include "Classifiers/OVLShortCircuitPlaceClassifierU.h"
#include "Classifiers/OVLStaffCategoryClassifierU.h"
#include "Classifiers/OVLStaffCulpabilityClassifierU.h"
#include "Classifiers/OVLTechnicalReasonClassifierU.h"
#include "EventCards/OVLBaseStaffCulpabilitiesU.h"
#include "Reports/Common/ReportCalculationsU.h"
#include "Reports/Common/ReportRowNumeratorU.h"
#include "Reports/Common/ReportUtilsU.h"
#include "Reports/Common/ReportValueFormatterU.h"

#include <algorithm>
#include <tuple>

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TOVLForm11AData, TReportDataProvider)

namespace ovl_form11a {

namespace {

const QString KUndefined = u"Не определено"_s;
const QString KLineBreak = u"\r\n"_s;
// Serves both as the group given to a device with several report groups and as the key of the
// captions that count such devices, so the two uses must stay the same text.
const QString KMfu = u"МФУ"_s;

const QSet<QString>& NoReasonsEstimations() {
  static const QSet<QString> set{u"НЛ"_s, u"НО"_s, u"НИ"_s, u"НЛ сигнал"_s, u"НО сигнал"_s, u"НИ сигнал"_s};
  return set;
}

// For a card without reasons or staff rows: a dash where the estimation is in the set above,
// otherwise blank. "НЛ" gives "-", "П" gives an empty text.
QString EmptyText(const TOVLBaseEstimatedCard* ACard) {
  return NoReasonsEstimations().contains(ACard->GetEstimationShortName()) ? u"-"_s : QString();
}

template <class T>
QString ShortNameOf(const T* AnItem) {
  return AnItem ? AnItem->GetShortName() : QString();
}

// Sort key of a card's event. A card without event gets a default timestamp and ID 0, so such
// cards compare equal here and fall through to the caller's own tie-break.
template <class TCard>
std::tuple<TDateTime, int, bool> EventKey(const TCard* ACard) {
  const TOVLEventCard* event = ACard->GetEventCard();
  return {event ? event->GetTimestamp() : TDateTime(), event ? event->GetID() : 0,
          ACard->GetRepeatedAction()};
}

// Strict order by time, then event ID, then first action before repeated one (false < true). The
// table 1 lines rely on cards of one event being adjacent.
bool EarlierEvent(const std::tuple<TDateTime, int, bool>& ALeft,
                  const std::tuple<TDateTime, int, bool>& ARight) {
  if (std::get<0>(ALeft).Value() != std::get<0>(ARight).Value())
    return std::get<0>(ALeft).Value() < std::get<0>(ARight).Value();
  if (std::get<1>(ALeft) != std::get<1>(ARight)) return std::get<1>(ALeft) < std::get<1>(ARight);
  return std::get<2>(ALeft) < std::get<2>(ARight);
}

QString OperationZoneOf(const TOVLSecondEquipmentPanel* ADevice) {
  const TOVLEnergyObject* object = ADevice ? ADevice->GetEnergyObject() : nullptr;
  return object ? object->GetDispatchingOrganizationShortName() : KUndefined;
}

QString EnergyObjectOf(const TOVLSecondEquipmentPanel* ADevice) {
  return ADevice ? ADevice->GetEnergyObjectShortName() : KUndefined;
}

// Two or more characters become one no-break space, anything else two.
void SwitchSuffix(QString& ASuffix) { ASuffix = ASuffix.size() >= 2 ? u"\u00A0"_s : u"\u00A0\u00A0"_s; }

// ORs the sides into what the field already holds, so a top edge added later does not erase the
// left and right ones set before.
void AddBorders(TDataRow& ARow, std::initializer_list<QString> AFields, int ASides) {
  for (const QString& field : AFields) ARow.SetValue(field, ARow.GetValue(field).toInt() | ASides);
}

const QString KEventBorders = u"EventCardBorders"_s;
const QString KZoneBorders = u"OperationZoneBorders"_s;
const QString KObjectBorders = u"EnergyObjectBorders"_s;
const QString KEquipmentBorders = u"PrimaryEquipmentBorders"_s;
// The lists nest from event to equipment: a change at an outer level also draws the edge for the
// levels inside it.
#define OVL_ALL_BORDERS \
  { KEventBorders, KZoneBorders, KObjectBorders, KEquipmentBorders }
#define OVL_ZONE_BORDERS \
  { KZoneBorders, KObjectBorders, KEquipmentBorders }
#define OVL_OBJECT_BORDERS \
  { KObjectBorders, KEquipmentBorders }

// Ties function cards to their device card. Event and device are compared by pointer, so both
// cards must refer to the same objects, not merely equal ones.
struct TGroupKey {
  const TOVLEventCard* Event;
  const TOVLSecondEquipmentPanel* Device;
  bool Repeated;
  friend bool operator==(const TGroupKey&, const TGroupKey&) = default;
};
size_t qHash(const TGroupKey& AKey, size_t ASeed = 0) {
  return qHashMulti(ASeed, AKey.Event, AKey.Device, AKey.Repeated);
}

QString PrimaryEquipmentText(const TOVLSecondEquipment* AFunction) {
  QStringList names;
  if (AFunction)
    for (int i = 0; i < AFunction->GetPrimaryEquipmentItemCount(); ++i)
      names << ShortNameOf(AFunction->GetPrimaryEquipmentItems(i));
  return names.join(u", "_s);
}

// Date, energy object (through the criterion's memory), then voltage.
std::unique_ptr<TOVLSecondEquipmentCustomFilter> InServiceFilter(
    const std::shared_ptr<TEnergyObjectCriterion>& AnEnergyObjects) {
  // The lambda holds the criterion by shared pointer, so the memory lives as long as the filter,
  // while the owner can still clear it between builds.
  auto chain = TOVLSecondEquipmentFilter::GetFilter({seftDate});
  chain->AppendFilter(
      [AnEnergyObjects](const TOVLSecondEquipment* AFunction, const TOVLBaseReportData* AData) {
        return AnEnergyObjects->PassesFunction(AFunction, AData);
      });
  chain->AppendFilter(TOVLSecondEquipmentFilter::FilterByVoltage);
  return chain;
}

}  // namespace

// Runs the energy-object filter once per object and reuses the verdict for the other functions
// there. This holds only while the report parameters stay the same, hence the clearing at the
// start of a build.
bool TEnergyObjectCriterion::PassesFunction(const TOVLSecondEquipment* AFunction,
                                            const TOVLBaseReportData* AReportData) {
  const TOVLSecondEquipmentPanel* device = AFunction->GetSecondEquipmentPanel();
  const TOVLEnergyObject* object = device ? device->GetEnergyObject() : nullptr;
  // Without an object there is no key to remember the verdict under, so the filter runs each time.
  if (!object) return TOVLSecondEquipmentFilter::FilterByEnergyObject(AFunction, AReportData);
  const auto found = FPasses.constFind(object);
  if (found != FPasses.cend()) return found.value();
  return FPasses[object] = TOVLSecondEquipmentFilter::FilterByEnergyObject(AFunction, AReportData);
}

// Shares the memory with PassesFunction: a verdict stored by either method answers for the other,
// so both filters must judge an object alike. The panel must not be null.
bool TEnergyObjectCriterion::PassesPanel(const TOVLSecondEquipmentPanel* APanel,
                                         const TOVLBaseReportData* AReportData) {
  const TOVLEnergyObject* object = APanel->GetEnergyObject();
  if (!object) return TOVLSecondEquipmentPanelFilter::CanAddItemByEnergyObject(APanel, AReportData);
  const auto found = FPasses.constFind(object);
  if (found != FPasses.cend()) return found.value();
  return FPasses[object] = TOVLSecondEquipmentPanelFilter::CanAddItemByEnergyObject(APanel, AReportData);
}

const QStringList& OVLForm11AExpectedEstimations() {
  static const QStringList list{u"П"_s,         u"ПУ"_s,        u"ПУ1"_s,       u"ПУ2"_s,     u"ПН"_s,
                                u"НЛ"_s,        u"НО"_s,        u"НИ"_s,        u"Д"_s,       u"П сигнал"_s,
                                u"НЛ сигнал"_s, u"НО сигнал"_s, u"НИ сигнал"_s, u"Д сигнал"_s};
  return list;
}

// Tells two kinds of blank apart: an unset value when the table has no rows or the row does not
// exist, and a dash when the row exists but nothing was stored under that name.
QVariant TBaseCountRowTableData::GetValue(const QString& AName, int ARow) const {
  if (FRows.empty()) return {};
  const TDataRow* row = Row(ARow);
  if (!row) return {};
  return row->GetHasKey(AName) ? row->GetValue(AName) : QVariant(u"-"_s);
}

void TTable1Part1FunctionCardData::DoSort(QList<TOVLFunctionCard*>& ACards) const {
  std::sort(ACards.begin(), ACards.end(), [](const TOVLFunctionCard* ALeft, const TOVLFunctionCard* ARight) {
    const auto left = EventKey(ALeft), right = EventKey(ARight);
    if (left != right) return EarlierEvent(left, right);
    // std::sort does not keep the order of equal elements, so the number settles ties within one
    // event.
    return ALeft->GetNumber() < ARight->GetNumber();
  });
}

void TTable1Part1SecondEquipmentCardData::DoSort(QList<TOVLSecondEquipmentCard*>& ACards) const {
  std::sort(ACards.begin(), ACards.end(),
            [](const TOVLSecondEquipmentCard* ALeft, const TOVLSecondEquipmentCard* ARight) {
              const auto left = EventKey(ALeft), right = EventKey(ARight);
              if (left != right) return EarlierEvent(left, right);
              return ALeft->GetID() < ARight->GetID();
            });
}

QString TCardUtilities::GetTechnicalReasons(const TOVLBaseEstimatedCard* ACard) {
  QStringList lines;
  for (const TOVLTechnicalReason* reason : ACard->GetTechnicalReasons()) lines << ShortNameOf(reason);
  return lines.isEmpty() ? EmptyText(ACard) : lines.join(KLineBreak);
}

// Walks the same entries in the same order as GetStaffCategories, and an entry without a
// culpability still adds an empty line. Line n of one cell therefore belongs to line n of the
// other.
QString TCardUtilities::GetStaffCulpabilities(const TOVLBaseEstimatedCard* ACard) {
  QStringList lines;
  for (const TOVLBaseStaffCulpability* entry : ACard->GetStaffCulpabilities())
    lines << ShortNameOf(entry->GetStaffCulpability());
  return lines.isEmpty() ? EmptyText(ACard) : lines.join(KLineBreak);
}

QString TCardUtilities::GetStaffCategories(const TOVLBaseEstimatedCard* ACard) {
  QStringList lines;
  for (const TOVLBaseStaffCulpability* entry : ACard->GetStaffCulpabilities())
    lines << ShortNameOf(entry->GetStaffCategory());
  return lines.isEmpty() ? EmptyText(ACard) : lines.join(KLineBreak);
}

// Filled only for functions of group "РЗ" that have a short circuit. A missing form or place
// leaves its side of the comma empty.
QString TCardUtilities::GetShortCircuit(const TOVLFunctionCard* ACard) {
  const TOVLSecondEquipment* function = ACard->GetSecondEquipment();
  const TOVLShortCircuit* shortCircuit = ACard->GetShortCircuit();
  if (!function || !shortCircuit || function->GetRegistrationGroupShortName() != u"РЗ") return {};
  return u"%1, %2"_s.arg(ShortNameOf(shortCircuit->GetShortCircuitForm()),
                         ShortNameOf(shortCircuit->GetShortCircuitPlace()));
}

// Both lists should come sorted by event, since each line is compared only with the one before it.
// Function cards appear under a device card with the same key, in the order given; those matching
// no device card are left out.
std::vector<TDataRow> OVLForm11ATable11Lines(const QList<TOVLFunctionCard*>& AFunctionCards,
                                             const QList<TOVLSecondEquipmentCard*>& ADeviceCards) {
  std::vector<TDataRow> lines;
  // Without device cards the result is one blank, fully framed line, even if function cards were
  // passed.
  if (ADeviceCards.isEmpty()) {
    lines.emplace_back();
    AddBorders(lines.back(), OVL_ALL_BORDERS, tbLeft | tbRight | tbTop | tbBottom);
    return lines;
  }
  QHash<TGroupKey, QList<const TOVLFunctionCard*>> groups;
  for (const TOVLFunctionCard* card : AFunctionCards) {
    const TOVLSecondEquipment* function = card->GetSecondEquipment();
    groups[{card->GetEventCard(), function ? function->GetSecondEquipmentPanel() : nullptr,
            card->GetRepeatedAction()}]
        .append(card);
  }
  // Only a size hint. Later growth may still move the lines, which is why earlier ones are reached
  // by index and not through kept references.
  lines.reserve(static_cast<size_t>(ADeviceCards.size() + AFunctionCards.size()));
  // Each suffix alternates between two and one no-break spaces: empty becomes two, two becomes
  // one, one becomes two. Neighbouring blocks with the same visible text thus still hold different
  // strings.
  QString dateSuffix, zoneSuffix, objectSuffix, equipmentSuffix;
  int lastEvent = 0;
  QString lastZone, lastObject, lastEquipment;
  // Index of the line written last, of a device or a function; -1 while there is none.
  qsizetype previous = -1;
  const auto fillCommon = [](TDataRow& ALine, const TOVLBaseEstimatedCard* ACard) {
    ALine.SetValue(u"A9"_s, ACard->GetEstimationShortName());
    ALine.SetValue(u"A10"_s, TCardUtilities::GetTechnicalReasons(ACard));
    ALine.SetValue(u"A11"_s, TCardUtilities::GetStaffCulpabilities(ACard));
    ALine.SetValue(u"A12"_s, TCardUtilities::GetStaffCategories(ACard));
    ALine.SetValue(u"A13"_s, 1);
  };
  for (const TOVLSecondEquipmentCard* deviceCard : ADeviceCards) {
    const TOVLEventCard* event = deviceCard->GetEventCard();
    const TOVLSecondEquipmentPanel* device = deviceCard->GetSecondEquipment();
    lines.emplace_back();
    const qsizetype current = static_cast<qsizetype>(lines.size()) - 1;
    AddBorders(lines.back(), OVL_ALL_BORDERS, tbLeft | tbRight);
    // A device line sets no primary equipment, so that cell is closed above and below on its own.
    AddBorders(lines.back(), {KEquipmentBorders}, tbTop | tbBottom);
    const QString zone = OperationZoneOf(device);
    const QString object = EnergyObjectOf(device);
    const int eventID = event ? event->GetID() : 0;
    // Draws a boundary from both sides: the top of the current line and the bottom of the line
    // before it, which may be the last function line of the previous device.
    const auto separate = [&](std::initializer_list<QString> AFields) {
      AddBorders(lines[size_t(current)], AFields, tbTop);
      if (previous >= 0) AddBorders(lines[size_t(previous)], AFields, tbBottom);
    };
    if (eventID != lastEvent) {
      lastEvent = eventID;
      // A new event also restarts zone and object. Were they not stored here, the next card of the
      // event would be compared with values from the previous event and get a false boundary.
      lastZone = zone;
      lastObject = object;
      SwitchSuffix(zoneSuffix);
      SwitchSuffix(objectSuffix);
      SwitchSuffix(dateSuffix);
      separate(OVL_ALL_BORDERS);
    } else if (zone != lastZone) {
      lastZone = zone;
      lastObject = object;
      // The zone text itself has changed, so its suffix stays. The object may carry the same text
      // in both zones, so its suffix has to switch.
      SwitchSuffix(objectSuffix);
      separate(OVL_ZONE_BORDERS);
    } else if (object != lastObject) {
      // Only the object differs here, so its own text already sets the blocks apart and no suffix
      // changes.
      lastObject = object;
      separate(OVL_OBJECT_BORDERS);
    }
    TDataRow& line = lines.back();
    line.SetValue(u"A1"_s, eventID);
    line.SetValue(
        u"A2"_s,
        QString((event ? event->GetTimestamp().ToString(u"dd.MM.yyyy HH:mm"_s) : QString()) + dateSuffix));
    line.SetValue(u"A3"_s, QString(zone + zoneSuffix));
    line.SetValue(u"A4"_s, QString(object + objectSuffix));
    line.SetValue(u"A6"_s, OVLGetDisplayText(device));
    line.SetValue(u"A7"_s, device ? device->GetExecutionShortName() : QString());
    fillCommon(line, deviceCard);
    line.SetValue(u"A15"_s, event ? event->GetDescription() : QString());
    // Set before the function lines, so that the first of them closes the bottom edge of the
    // device line.
    previous = current;
    const auto group = groups.constFind({event, device, deviceCard->GetRepeatedAction()});
    if (group == groups.cend()) continue;
    for (const TOVLFunctionCard* functionCard : *group) {
      // Starts as a copy of the device line to carry over the event, date, zone, object and
      // description. Borders are then zeroed, because the copied top edges belong to the device
      // line, and the two device columns are emptied.
      TDataRow functionLine = lines[size_t(current)];
      for (const QString& field : OVL_ALL_BORDERS) functionLine.SetValue(field, 0);
      functionLine.SetValue(u"A6"_s, QVariant());
      functionLine.SetValue(u"A7"_s, QVariant());
      lines.push_back(std::move(functionLine));
      const qsizetype at = static_cast<qsizetype>(lines.size()) - 1;
      TDataRow& fline = lines.back();
      AddBorders(fline, OVL_ALL_BORDERS, tbLeft | tbRight);
      const TOVLSecondEquipment* function = functionCard->GetSecondEquipment();
      const QString equipment = PrimaryEquipmentText(function);
      // The last equipment is kept across device cards. If the next device begins with the same
      // equipment, no edge is added here, but the device line between them already has both edges.
      if (equipment != lastEquipment) {
        lastEquipment = equipment;
        SwitchSuffix(equipmentSuffix);
        AddBorders(fline, {KEquipmentBorders}, tbTop);
        AddBorders(lines[size_t(previous)], {KEquipmentBorders}, tbBottom);
      }
      fline.SetValue(u"A5"_s, QString(equipment + equipmentSuffix));
      fline.SetValue(u"A8"_s, functionCard->GetSecondEquipmentShortName());
      fillCommon(fline, functionCard);
      fline.SetValue(u"A14"_s, TCardUtilities::GetShortCircuit(functionCard));
      previous = at;
    }
  }
  // Closes the frame under the last line; there is at least one, because the empty case returned
  // earlier.
  AddBorders(lines.back(), OVL_ALL_BORDERS, tbBottom);
  return lines;
}

TTable2Part1TableData::TTable2Part1TableData(TOVLForm11AData* AReportData)
    : TBaseTableData(AReportData),
      FValidRegGroups{u"РА"_s, u"РАС"_s, u"СМПР"_s, u"ОМП"_s},
      FEnergyObjects(std::make_shared<TEnergyObjectCriterion>()),
      FPanelFilter(TOVLSecondEquipmentPanelFilter::GetFilter({sepftDate})),
      FSecondEquipmentFilter(TOVLSecondEquipmentFilter::GetFilter({seftVoltage})) {
  // The panel filter gets its date test first and then the remembered energy-object test.
  // Functions are tested by voltage only, through their own filter.
  FPanelFilter->AppendFilter(
      [objects = FEnergyObjects](const TOVLSecondEquipmentPanel* APanel, const TOVLBaseReportData* AData) {
        return objects->PassesPanel(APanel, AData);
      });
}

// A listed group is reported under its own name and none counts as a side group; for other groups
// the answer is false.
bool TTable2Part1TableData::GetRegGroupForPanel(const QString& ARegGroup, bool& ASideGroup,
                                                QString& AReportGroup) const {
  ASideGroup = false;
  AReportGroup = ARegGroup;
  return FValidRegGroups.contains(ARegGroup);
}

// Writes a header row when the zone changes, another when the object changes, and one row per
// device. Numbering runs on the matching levels 1, 2 and 3.
void TTable2Part1TableData::FillRows() {
  const TOVLForm11AData* data = FReportData;
  FEnergyObjects->Clear();
  const TPanelToRegGroupMap map = TOVLSecondEquipmentPanelProvider::GetPanelToRegGroupMap(
      [this](const QString& AGroup, bool& ASide, QString& AReportGroup) {
        return GetRegGroupForPanel(AGroup, ASide, AReportGroup);
      },
      [this, data](const TOVLSecondEquipmentPanel* APanel) { return FPanelFilter->IsSuitable(APanel, data); },
      [this, data](const TOVLSecondEquipment* AFunction) {
        return FSecondEquipmentFilter->IsSuitable(AFunction, data);
      },
      true);
  struct TDevice {
    QString Zone, Object, Name;
    const TOVLSecondEquipmentPanel* Device;
  };
  // The texts are taken once per device, so the sort compares stored strings instead of asking for
  // them at each comparison.
  std::vector<TDevice> devices;
  for (const auto& [device, group] : map)
    devices.push_back({OperationZoneOf(device), EnergyObjectOf(device), device->GetShortName(), device});
  // Devices of one zone, and of one object within it, must be adjacent; otherwise the loop below
  // would repeat their header rows.
  std::sort(devices.begin(), devices.end(), [](const TDevice& ALeft, const TDevice& ARight) {
    if (int c = ALeft.Zone.compare(ARight.Zone); c != 0) return c < 0;
    if (int c = ALeft.Object.compare(ARight.Object); c != 0) return c < 0;
    return ALeft.Name.compare(ARight.Name) < 0;
  });
  TReportRowNumerator numbers;
  QString lastZone, lastObject;
  bool first = true;
  for (const TDevice& device : devices) {
    // The flag is needed because the remembered zone starts empty: a first zone with an empty text
    // would otherwise get no header row.
    if (first || device.Zone != lastZone) {
      numbers.Next(1);
      TDataRow* row = CreateRow();
      row->SetValue(u"OZ"_s, device.Zone);
      row->SetValue(u"N"_s, numbers.GetFullNumber());
      lastZone = device.Zone;
      // Forgets the object, so that an object of the same name in the next zone gets its own row.
      lastObject.clear();
      first = false;
    }
    if (device.Object != lastObject) {
      numbers.Next(2);
      TDataRow* row = CreateRow();
      row->SetValue(u"EO"_s, device.Object);
      row->SetValue(u"N"_s, numbers.GetFullNumber());
      lastObject = device.Object;
    }
    numbers.Next(3);
    TReportCofficientValue value;
    TReportCalculations::CalculateKgotovn(device.Device, value, data->GetStartDate(), data->GetEndDate());
    TDataRow* row = CreateRow();
    row->SetValue(u"D"_s, OVLGetDisplayText(device.Device));
    row->SetValue(u"N"_s, numbers.GetFullNumber());
    row->SetValue(u"K"_s, TReportValueFormatter::GetFormattedValue(value));
  }
}

const TOVLVoltageClassifierItem* OVLForm11AFunctionVoltage(const TOVLSecondEquipment* AFunction) {
  return TReportUtils::GetMaxVoltage(AFunction->GetPrimaryEquipments());
}

void TPanelData::Clear() {
  FPanelToRegGroupListMap.Clear();
  FNotShownPanels.clear();
  FPanelToMaxVoltageMap.clear();
}

// Excludes the device until the next Clear and drops the groups gathered so far. Its voltage entry
// may stay, because GetPanelParameters starts from the group map.
void TPanelData::NotShowPanel(const TOVLSecondEquipmentPanel* APanel) {
  FNotShownPanels.insert(APanel);
  FPanelToRegGroupListMap.Remove(APanel);
}

// Has three outcomes. With the first map and side groups, "УПАСК" is accepted and reported as
// "ПА", "РАС" is accepted as a side group without report group, and an unlisted group is refused.
// Side groups are tested first and may be absent (null).
bool TPanelData::GetRegGroupForPanel(const QString& ARegGroup, bool& ASideGroup,
                                     QString& AReportGroup) const {
  ASideGroup = FSameRegGroups && FSameRegGroups->contains(ARegGroup);
  AReportGroup.clear();
  if (ASideGroup) return true;
  const auto found = FRegGroupsToReportRegGroupMap->constFind(ARegGroup);
  if (found == FRegGroupsToReportRegGroupMap->cend()) return false;
  AReportGroup = found.value();
  return true;
}

TForm11AFunction::TForm11AFunction(const TOVLSecondEquipment* AFunction)
    : FFunction(AFunction), FRegGroup(AFunction->GetRegistrationGroupShortName()) {}

const TOVLVoltageClassifierItem* TForm11AFunction::Voltage() const {
  // The flag is separate from the pointer because null is a valid result, which would otherwise be
  // looked up again by each collector.
  if (!FVoltageKnown) {
    FVoltage = OVLForm11AFunctionVoltage(FFunction);
    FVoltageKnown = true;
  }
  return FVoltage;
}

void TPanelData::AddToMaxVoltageMap(const TOVLSecondEquipmentPanel* ADevice,
                                    const TOVLVoltageClassifierItem* AVoltage) {
  // Leaves no entry for a device without a known voltage, and GetPanelParameters then skips it.
  if (!AVoltage) return;
  const TOVLVoltageClassifierItem*& kept = FPanelToMaxVoltageMap[ADevice];
  kept = TReportUtils::GetMaxVoltage(kept, AVoltage);
}

// Must see functions that fail the filter too: they still decide the device's groups and its
// exclusion, and only the voltage depends on passing. A device with "РЗ" and "РАС" functions
// becomes "РЗ" in the first collector, where "РАС" is a side group, and is excluded from the
// second, where "РЗ" is not listed.
void TPanelData::FillData(const TForm11AFunction& AFunction, bool APasses) {
  const TOVLSecondEquipmentPanel* device = AFunction.Function()->GetSecondEquipmentPanel();
  if (!device || FNotShownPanels.contains(device)) return;
  bool side = false;
  QString group;
  // One refused group rules out the whole device, whatever its other functions added before or
  // would add later.
  if (!GetRegGroupForPanel(AFunction.RegGroup(), side, group)) {
    NotShowPanel(device);
    return;
  }
  if (side) return;
  if (APasses) AddToMaxVoltageMap(device, AFunction.Voltage());
  QStringList& groups = FPanelToRegGroupListMap.GetOrAdd(device);
  // Stores each report group once, so a device with "ПА" and "УПАСК" functions has the single
  // group "ПА" and does not turn into "МФУ".
  if (!groups.contains(group)) groups << group;
}

TOVLOrderedMap<const TOVLSecondEquipmentPanel*, QString> TPanelData::GetPanelToRegGroupMap() const {
  TOVLOrderedMap<const TOVLSecondEquipmentPanel*, QString> result;
  for (const auto& [device, groups] : FPanelToRegGroupListMap)
    if (!groups.isEmpty()) result.GetOrAdd(device) = groups.size() == 1 ? groups.first() : KMfu;
  return result;
}

std::vector<TEquipmentParameters> TPanelData::GetPanelParameters() const {
  std::vector<TEquipmentParameters> result;
  // A device counts only if it has both a group and a voltage, so one whose functions all failed
  // the filter drops out here.
  for (const auto& [device, group] : GetPanelToRegGroupMap())
    if (const TOVLVoltageClassifierItem* voltage = FPanelToMaxVoltageMap.value(device))
      result.push_back({device->GetExecutionShortName(), group, voltage});
  return result;
}

// Adds one entry per passing function, not per device. The group stays as it is, so "УПАСК" is not
// turned into "ПА" here; the "ПА" caption lists it as an additional key.
void TSecondEquipmentData::FillData(const TForm11AFunction& AFunction, bool APasses) {
  if (!APasses || !FRegGroupsToReportRegGroupMap->contains(AFunction.RegGroup())) return;
  const TOVLSecondEquipmentPanel* device = AFunction.Function()->GetSecondEquipmentPanel();
  FSecondEquipmentParameters.push_back(
      {device ? device->GetExecutionShortName() : QString(), AFunction.RegGroup(), AFunction.Voltage()});
}

// Maps a voltage to a column group by value alone: 10 gives 0, 220 gives 1, 330 gives 2. Values
// between the bands, such as 60, and a missing voltage give -1.
int TBaseTableData2::VoltageBand(const TOVLVoltageClassifierItem* AVoltage) {
  if (!AVoltage) return -1;
  const double value = AVoltage->GetVoltageValue();
  if (value >= 3 && value <= 35) return 0;
  if (value >= 110 && value <= 220) return 1;
  if (value == 330) return 2;
  if (value == 500) return 3;
  if (value == 750) return 4;
  return -1;
}

// Three columns per voltage band, one per kind of execution. "МП" at 110 gives 3 * 1 + 2 = "A5";
// "ЭМ" at 750 gives 3 * 4 + 0 = "A12". An unknown execution returns false, while a known one
// outside the bands returns true with an empty column.
bool TBaseTableData2::ColumnByExecution(const TEquipmentParameters& AParameters, QString& AColumn) {
  static const QHash<QString, int> offsets{{u"ЭМ"_s, 0}, {u"ЭлМ"_s, 0}, {u"МЭ"_s, 1}, {u"МП"_s, 2}};
  const auto offset = offsets.constFind(AParameters.Execution);
  if (offset == offsets.cend()) return false;
  const int band = VoltageBand(AParameters.Voltage);
  AColumn = band < 0 ? QString() : u"A"_s + QString::number(3 * band + offset.value());
  return true;
}

// Execution plays no part: the band is the column, "A0" to "A4". The result is true even without a
// band, so the item still counts as found.
bool TTableData2_2::TryGetColumnByEquipmentParameters(const TEquipmentParameters& AParameters,
                                                      QString& AColumn) const {
  const int band = VoltageBand(AParameters.Voltage);
  AColumn = band < 0 ? QString() : u"A"_s + QString::number(band);
  return true;
}

void TBaseTableData2::FillRows() {
  // Captions do not depend on the report data, so they are made once and kept for later builds.
  if (FRowCaptions.empty()) FillRowCaptions(FRowCaptions);
  const std::vector<TEquipmentParameters> items = Parameters();
  bool counted = false;
  for (const auto& caption : FRowCaptions) {
    // The cast is unchecked, so CreateRow of these tables has to return a TCountRow.
    auto* row = static_cast<TCountRow*>(CreateRow());
    row->SetValue(u"IdentRow"_s, caption->GetCaption());
    for (const TEquipmentParameters& item : items) {
      QString column;
      if (!caption->ContainsKey(item.RegGroup) || !TryGetColumnByEquipmentParameters(item, column)) continue;
      // Set before the column is looked at: an item with a matching group but no voltage band adds
      // to no cell, yet keeps the table's rows from being cleared.
      counted = true;
      if (!column.isEmpty()) row->Inc(column);
    }
  }
  if (!counted) ClearRows();
}

namespace {

// The order here is the order of the rows. The first text is the key that the collected groups are
// matched with, the second is what the row shows.
void DeviceKindCaptions(std::vector<std::shared_ptr<IReportColumn>>& ACaptions) {
  ACaptions.push_back(TReportColumn::CreateColumn(u"РЗ"_s, u"Релейная защита"_s));
  ACaptions.push_back(TReportColumn::CreateColumn(u"СА"_s, u"Сетевая автоматика"_s));
  ACaptions.push_back(TReportColumn::CreateColumn(u"ПА"_s, u"Противоаварийная автоматика"_s, {u"УПАСК"_s}));
  ACaptions.push_back(TReportColumn::CreateColumn(u"РА"_s, u"Режимная автоматика"_s));
  ACaptions.push_back(
      TReportColumn::CreateColumn(u"ТА"_s, u"Технологическая автоматика объекта электроэнергетики"_s));
}

}  // namespace

void TTableData2_1::FillRowCaptions(std::vector<std::shared_ptr<IReportColumn>>& ACaptions) const {
  DeviceKindCaptions(ACaptions);
  ACaptions.push_back(TReportColumn::CreateColumn(KMfu, u"Многофункциональные устройства VOR*"_s));
}

void TTableData2_2::FillRowCaptions(std::vector<std::shared_ptr<IReportColumn>>& ACaptions) const {
  for (const QString& group : {u"РАС"_s, u"СМПР"_s, u"ОМП"_s})
    ACaptions.push_back(TReportColumn::CreateColumn(group, group));
  ACaptions.push_back(TReportColumn::CreateColumn(KMfu, u"Многофункциональные устройства РАСП**"_s));
}

// Has no "МФУ" row, because this table counts single functions, each with one group of its own.
void TTableData3_1::FillRowCaptions(std::vector<std::shared_ptr<IReportColumn>>& ACaptions) const {
  DeviceKindCaptions(ACaptions);
}

TTablePart2TableData::TTablePart2TableData(TOVLForm11AData* AReportData)
    : FReportData(AReportData),
      FEnergyObjects(std::make_shared<TEnergyObjectCriterion>()),
      FSecondEquipmentFilter(InServiceFilter(FEnergyObjects)),
      FSameRegGroups{u"РАС"_s, u"ОМП"_s, u"СМПР"_s},
      FRegGroupsToReportRegGroupMap1{{u"РЗ"_s, u"РЗ"_s},    {u"СА"_s, u"СА"_s}, {u"ПА"_s, u"ПА"_s},
                                     {u"УПАСК"_s, u"ПА"_s}, {u"ТА"_s, u"ТА"_s}, {u"РА"_s, u"РА"_s}},
      FRegGroupsToReportRegGroupMap2{{u"РАС"_s, u"РАС"_s}, {u"ОМП"_s, u"ОМП"_s}, {u"СМПР"_s, u"СМПР"_s}} {
  // The collectors keep pointers to this object's maps and side groups, and the tables point to
  // the collectors, so these must outlive them. The second collector gets no side groups, so a
  // group outside its map excludes the device.
  FData2_1 = std::make_unique<TPanelData>(&FRegGroupsToReportRegGroupMap1, &FSameRegGroups);
  FData2_2 = std::make_unique<TPanelData>(&FRegGroupsToReportRegGroupMap2, nullptr);
  FData3_1 = std::make_unique<TSecondEquipmentData>(&FRegGroupsToReportRegGroupMap1);
  FTableData2_1 = std::make_unique<TTableData2_1>(FReportData, FData2_1.get());
  FTableData2_2 = std::make_unique<TTableData2_2>(FReportData, FData2_2.get());
  FTableData3_1 = std::make_unique<TTableData3_1>(FReportData, FData3_1.get());
}

void TTablePart2TableData::Build() {
  FEnergyObjects->Clear();
  FData2_1->Clear();
  FData2_2->Clear();
  FData3_1->Clear();
  // Without a registered book the loop does nothing, and the tables are still built from the
  // emptied collectors.
  const auto* book =
      static_cast<TOVLSecondEquipments*>(ovl_detail::RegisteredReportBook(TOVLSecondEquipments::ClassInfo()));
  // Cancellation is checked at index 0, 4096, 8192 and so on. Stopping leaves the collectors
  // partly filled and the tables not rebuilt; the next Build starts by clearing the collectors.
  for (int i = 0; book && i < book->GetItemCount(); ++i) {
    const TOVLSecondEquipment* function = book->GetItem(i);
    // A build the page stops ends here; the page shows nothing of it.
    if ((i & 0xFFF) == 0 && FReportData->IsBuildCancelled()) return;
    const bool passes = FSecondEquipmentFilter->IsSuitable(function, FReportData);
    // Shared by the three collectors, so the voltage of a function is worked out at most once, and
    // only if one of them asks.
    const TForm11AFunction facts(function);
    FData2_1->FillData(facts, passes);
    FData2_2->FillData(facts, passes);
    FData3_1->FillData(facts, passes);
  }
  // Tables are built only after the whole pass, since a later function can still exclude a device
  // or turn its group into "МФУ".
  FTableData2_1->Build();
  FTableData2_2->Build();
  FTableData3_1->Build();
}

}  // namespace ovl_form11a
