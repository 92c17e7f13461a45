/*
 * Counts functions and function cards into the named cells of the forms 17-энерго and 18-энерго.
 * Gather reduces each function or card to a small set of facts and adds up equal ones, so a cell
 * is just a test over facts, and its number is the sum of the entries that pass. The cell tables
 * are built once per form and hold no report data; the numbers are summed anew whenever a cell is
 * read. Build or Gather therefore has to run before cells are read, otherwise they count nothing.
 */
#include "Reports/Forms/OVLEnergoFormsDataU.h"

#include "Classifiers/OVLEquipmentGroupClassifierU.h"
#include "Common/OVLExceptionsU.h"
#include "Classifiers/OVLEstimationClassifierU.h"
#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLRegistrationGroupClassifierU.h"
#include "Classifiers/OVLSecondEquipmentNameClassifierU.h"
#include "Classifiers/OVLStaffCulpabilityClassifierU.h"
#include "Classifiers/OVLVoltageClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "OVLUndoRecordsU.h"
#include "Reports/Common/OVLCardFilterU.h"
#include "Reports/Common/OVLSecondEquipmentFilterU.h"
#include "Reports/Common/ReportRowsU.h"
#include "Reports/OVLReportProgressBarU.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <optional>

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TOVL17EnergoData, TOVLEnergoReportData)
OVL_DEFINE_CLASS(TOVL18EnergoData, TOVLEnergoReportData)

namespace {

const QString KKiloVolt = u"кВ"_s;

// Both bounds, in кВ, belong to the range.
struct TRange {
  double Min;
  double Max;
};
// The voltage classes of 18-энерго, apart from those of the other reports; class 4 has two ranges.
const std::array<std::vector<TRange>, 5> K18EnergoVoltageClasses{
    {{{6, 10}}, {{20, 35}}, {{110, 154}}, {{220, 330}}, {{400, 500}, {750, 1150}}}};

// Compares whole texts, so the estimation П does not match a list that holds ПУ.
bool InList(const QString& AText, const QStringList& AList) { return AList.contains(AText); }
// Looks for parts inside the text, unlike InList. An empty list gives false, so as an exclusion it
// excludes nothing, but as an inclusion it would reject everything and needs its own check in
// Cell18.
bool ContainsAny(const QString& AText, const QStringList& AParts) {
  return std::any_of(AParts.begin(), AParts.end(),
                     [&](const QString& APart) { return AText.contains(APart); });
}

// Throws instead of wrapping, so a total beyond the int range cannot appear on a form as a wrong
// or negative number.
int CheckedAdd(int ALeft, int ARight) {
  int sum = 0;
  if (__builtin_add_overflow(ALeft, ARight, &sum)) throw EIntOverflow();
  return sum;
}

}  // namespace

// ---- facts
// -------------------------------------------------------------------------------------------------

QString TOVLEnergoFacts::NameText() const { return Name ? Name->GetShortName() : QString(); }

// An empty text results both without a name and without a group; HasRegGroup tells these from a
// group whose short name is empty.
QString TOVLEnergoFacts::RegGroup() const {
  const TOVLRegistrationGroup* group = Name ? Name->GetRegistrationGroup() : nullptr;
  return group ? group->GetShortName() : QString();
}

bool TOVLEnergoFacts::HasRegGroup() const { return Name && Name->GetRegistrationGroup(); }

// Lets the facts be a QHash key. Culpabilities is hashed as a list, so its order counts, which is
// why Gather sorts it.
size_t qHash(const TOVLEnergoFacts& AFacts, size_t ASeed) {
  return qHashMulti(ASeed, AFacts.Name, AFacts.HasDevice, AFacts.HasPrimary, AFacts.OnOverheadLine,
                    AFacts.Classes, AFacts.Estimation, AFacts.HasStaffRows, AFacts.Culpabilities);
}

void TOVLEnergoCounts::Clear() {
  FIndex.clear();
  FEntries.clear();
}

// FIndex maps facts to their position in FEntries, which stays valid because entries are only
// appended until Clear empties both. Two cards with equal facts and the counts 2 and 3 become one
// entry of 5.
void TOVLEnergoCounts::Add(const TOVLEnergoFacts& AFacts, int ACount) {
  const auto found = FIndex.constFind(AFacts);
  if (found != FIndex.cend()) {
    int& count = FEntries[static_cast<size_t>(found.value())].second;
    // If the addition throws, the stored count keeps its old value.
    count = CheckedAdd(count, ACount);
    return;
  }
  FIndex.insert(AFacts, static_cast<int>(FEntries.size()));
  FEntries.emplace_back(AFacts, ACount);
}

// The cost grows with the number of distinct facts, not with the number of cards, which keeps
// reading a whole form cell by cell affordable.
int TOVLEnergoCounts::Sum(const std::function<bool(const TOVLEnergoFacts&)>& ATest) const {
  int sum = 0;
  for (const auto& [facts, count] : FEntries)
    if (ATest(facts)) sum = CheckedAdd(sum, count);
  return sum;
}

// A repeated name throws before anything is stored, so a mistake in the generated names shows up
// when the table is built instead of silently replacing a cell. FNames keeps the order of
// definition.
void TOVLEnergoCellTable::Add(const QString& AName, TOVLEnergoCell ACell) {
  if (FCells.contains(AName)) throw EAssertionFailed(u"Ячейка формы задана дважды: %1"_s.arg(AName));
  FNames << AName;
  FCells.insert(AName, std::move(ACell));
}

// The pointer leads into the table and holds while the table is unchanged, as the static tables of
// the two forms are.
const TOVLEnergoCell* TOVLEnergoCellTable::Find(const QString& AName) const {
  const auto found = FCells.constFind(AName);
  return found != FCells.cend() ? &found.value() : nullptr;
}

// ---- gathering
// ---------------------------------------------------------------------------------------------

bool TOVLEnergoGathering::IsSixKiloVoltsOrMore(const TOVLVoltageClassifierItem* AVoltage) {
  // The unit must be кВ exactly, so 6000 in another unit does not pass. A missing voltage gives
  // false.
  return AVoltage && AVoltage->GetVoltageUnit() == KKiloVolt && AVoltage->GetVoltageValue() >= 6;
}

// Class -1 means 6 кВ or more; 0 to 4 index the table. The classes leave gaps: 15 кВ is in none of
// them and yet passes -1, while 500 and 750 both fall in class 4. An unknown class throws even
// when there is no voltage.
bool TOVLEnergoGathering::IsOfVoltageClass(const TOVLVoltageClassifierItem* AVoltage, int AVoltageClass) {
  if (AVoltageClass == -1) return IsSixKiloVoltsOrMore(AVoltage);
  if (AVoltageClass < 0 || AVoltageClass >= static_cast<int>(K18EnergoVoltageClasses.size()))
    throw EAssertionFailed(u"Неизвестный класс напряжения: %1"_s.arg(AVoltageClass));
  if (!AVoltage || AVoltage->GetVoltageUnit() != KKiloVolt) return false;
  const double value = AVoltage->GetVoltageValue();
  const auto& ranges = K18EnergoVoltageClasses[static_cast<size_t>(AVoltageClass)];
  return std::any_of(ranges.begin(), ranges.end(),
                     [value](const TRange& ARange) { return ARange.Min <= value && value <= ARange.Max; });
}

// Climbs from the equipment's own group to the root, so equipment in a subgroup of ВЛ counts as
// well. The cast relies on the parents of an equipment group being equipment groups too.
bool TOVLEnergoGathering::IsOverheadLine(const TOVLPrimaryEquipment* AnEquipment) {
  if (!AnEquipment) return false;
  for (const auto* group = AnEquipment->GetEquipmentGroup(); group;
       group = static_cast<const TOVLEquipmentGroup*>(group->GetParent()))
    if (group->GetShortName() == u"ВЛ") return true;
  return false;
}

// Works out the facts of a piece of equipment once and keeps them, since many functions and cards
// can share it. The argument must not be null. The reference points into the hash and may be
// invalidated by the next insertion, so callers use it up before asking for another.
const TOVLEnergoGathering::TEquipmentFacts& TOVLEnergoGathering::FactsOf(
    const TOVLPrimaryEquipment* AnEquipment) {
  const auto found = FEquipment.constFind(AnEquipment);
  if (found != FEquipment.cend()) return found.value();
  TEquipmentFacts facts;
  facts.OnOverheadLine = IsOverheadLine(AnEquipment);
  // One bit per class, plus the KAnyClass bit for 6 кВ or more. For 110 кВ the bits 2 and
  // KAnyClass are set; for 15 кВ just KAnyClass.
  for (int c = -1; c < static_cast<int>(K18EnergoVoltageClasses.size()); ++c)
    if (IsOfVoltageClass(AnEquipment->GetVoltage(), c))
      facts.Classes |= 1u << (c < 0 ? TOVLEnergoFacts::KAnyClass : c);
  return FEquipment.insert(AnEquipment, facts).value();
}

// The equipment facts go too: they are keyed by pointer and would otherwise outlive a change of
// voltage or group between two builds.
void TOVLEnergoGathering::Clear() {
  FFunctions.Clear();
  FCards.Clear();
  FEquipment.clear();
}

void TOVLEnergoGathering::Gather(const TOVLSecondEquipmentList& AFunctions,
                                 const QList<TOVLFunctionCard*>& ACards, bool AWithCulpabilities) {
  Clear();
  for (const TOVLSecondEquipment* function : AFunctions) {
    TOVLEnergoFacts facts;
    facts.Name = function->GetSecondEquipmentName();
    facts.HasDevice = function->GetSecondEquipmentPanel() != nullptr;
    // Facts of several pieces of equipment are merged. A function on a 110 кВ line and a 10 кВ
    // transformer has the bits of classes 0 and 2 and counts as being on a line for both.
    for (const TOVLPrimaryEquipment* equipment : function->GetPrimaryEquipments()) {
      if (!equipment) continue;
      const TEquipmentFacts& own = FactsOf(equipment);
      facts.HasPrimary = true;
      facts.OnOverheadLine = facts.OnOverheadLine || own.OnOverheadLine;
      facts.Classes |= own.Classes;
    }
    // A function weighs 1, whereas a card below weighs its actuation count.
    FFunctions.Add(facts, 1);
  }
  for (const TOVLFunctionCard* card : ACards) {
    TOVLEnergoFacts facts;
    const TOVLSecondEquipment* function = card->GetSecondEquipment();
    // A card without a function is gathered all the same, but with no name it has no registration
    // group and passes none of the cells.
    facts.Name = function ? function->GetSecondEquipmentName() : nullptr;
    facts.HasDevice = function && function->GetSecondEquipmentPanel();
    // The equipment of a card comes from its event, not from its function, so there is at most one
    // piece and nothing to merge.
    const TOVLEventCard* event = card->GetEventCard();
    if (const TOVLPrimaryEquipment* equipment = event ? event->GetPrimaryEquipment() : nullptr) {
      const TEquipmentFacts& own = FactsOf(equipment);
      facts.HasPrimary = true;
      facts.OnOverheadLine = own.OnOverheadLine;
      facts.Classes = own.Classes;
    }
    facts.Estimation = card->GetEstimation() ? card->GetEstimation()->GetShortName() : QString();
    // Left out for a form that does not test culpabilities; their combinations would merely split
    // equal facts into more entries.
    if (AWithCulpabilities) {
      facts.HasStaffRows = !card->GetStaffCulpabilities().IsEmpty();
      for (const TOVLBaseStaffCulpability* row : card->GetStaffCulpabilities()) {
        const TOVLStaffCulpability* culpability = row ? row->GetStaffCulpability() : nullptr;
        if (culpability && !facts.Culpabilities.contains(culpability->GetShortName()))
          facts.Culpabilities << culpability->GetShortName();
      }
      // Sorted and free of duplicates, so that cards naming 201 and 12 in either order share one
      // entry.
      facts.Culpabilities.sort();
    }
    FCards.Add(facts, card->GetActuationCount());
  }
}

// The cell chooses the collection, as functions and cards are counted apart.
int TOVLEnergoGathering::Count(const TOVLEnergoCell& ACell) const {
  return (ACell.OverFunctions ? FFunctions : FCards).Sum(ACell.Test);
}

// ---- 17-энерго
// -----------------------------------------------------------------------------------------------

namespace {

const QStringList KRight17{u"П"_s, u"ПУ"_s, u"ПУ1"_s, u"ПУ2"_s, u"ПН"_s};
const QStringList KFalse{u"НЛ"_s};
const QStringList KExcessive{u"НИ"_s};
const QStringList KFailure{u"НО"_s};
const QStringList KNotDetermined{u"??"_s};
const QStringList KWrong{u"НЛ"_s, u"НО"_s, u"НИ"_s};

// Turns the codes into texts because they are compared with the short names of the culpabilities.
QStringList AsArray(std::initializer_list<int> ACodes) {
  QStringList texts;
  for (int code : ACodes) texts << QString::number(code);
  return texts;
}

// Cell names join block, row and column without a separator. That stays unambiguous because the
// last part is a single digit: B122 is row 12, group 2. In block A the group comes first, so A12
// holds the РЗ cards estimated as in KRight17.
TOVLEnergoCellTable Make17EnergoCells() {
  // Part 1: the groups and, per column, functions (none) or the estimations counted.
  const QStringList groups{u"РЗ"_s, u"СА"_s, u"ПА"_s};
  // An absent list marks the column that counts functions; the others count cards whose estimation
  // is listed.
  const QList<std::optional<QStringList>> columns{std::nullopt, KRight17, KWrong,        KFalse,
                                                  KExcessive,   KFailure, KNotDetermined};
  // Part 2: the culpability codes of rows 1 to 12; row 13 counts estimations.
  const QStringList row2 = AsArray({11, 201, 202, 203, 204, 205, 206, 207, 208, 209});
  const QStringList row3 = AsArray({12, 210, 211, 212, 213, 214, 215});
  const QStringList row4 = AsArray({13, 217});
  // Row 1 joins the codes of rows 2 to 4, and some codes stand in several rows, so the rows are
  // not meant to be summed.
  const QList<QStringList> codes{row2 + row3 + row4,
                                 row2,
                                 row3,
                                 row4,
                                 AsArray({2, 216}),
                                 AsArray({4}),
                                 AsArray({7, 218}),
                                 AsArray({6, 217}),
                                 AsArray({5, 219}),
                                 AsArray({8, 218}),
                                 AsArray({9, 20, 220}),
                                 AsArray({10, 211})};
  const QStringList row13{u"Д"_s, u"НЛ"_s, u"НО"_s, u"НИ"_s};

  TOVLEnergoCellTable cells;
  for (int g = 0; g < groups.size(); ++g) {
    const QString group = groups[g];
    for (int c = 0; c < columns.size(); ++c) {
      const QString name = u"A%1%2"_s.arg(g + 1).arg(c + 1);
      if (!columns[c]) {
        // The tests copy what they need, since the table outlives the loop variables.
        cells.Add(name, {true, [group](const TOVLEnergoFacts& F) {
                           return F.HasRegGroup() && F.RegGroup() == group;
                         }});
        continue;
      }
      const QStringList estimations = *columns[c];
      cells.Add(name, {false, [group, estimations](const TOVLEnergoFacts& F) {
                         return F.HasRegGroup() && F.RegGroup() == group && InList(F.Estimation, estimations);
                       }});
    }
  }
  for (int r = 0; r < 13; ++r)
    for (int g = 0; g < groups.size(); ++g) {
      const QString group = groups[g];
      const QString name = u"B%1%2"_s.arg(r + 1).arg(g + 1);
      // Has to come before codes is indexed, as codes ends at index 11. This row asks for neither
      // a device nor staff rows.
      if (r == 12) {
        cells.Add(name, {false, [group, row13](const TOVLEnergoFacts& F) {
                           return F.HasRegGroup() && F.RegGroup() == group && InList(F.Estimation, row13);
                         }});
        continue;
      }
      const QStringList rowCodes = codes[r];
      // A card counts once per row however many of the row's codes it names. With 201 and 210 it
      // is in row 1, row 2 and row 3, each time with its full actuation count.
      cells.Add(name, {false, [group, rowCodes](const TOVLEnergoFacts& F) {
                         return F.HasDevice && F.HasRegGroup() && F.HasStaffRows && F.RegGroup() == group &&
                                std::any_of(F.Culpabilities.begin(), F.Culpabilities.end(),
                                            [&](const QString& ACode) { return rowCodes.contains(ACode); });
                       }});
    }
  return cells;
}

}  // namespace

// Starts with an empty list, so the pointer is not null even before Build.
TOVL17EnergoData::TOVL17EnergoData()
    : FFilteredSecondEquipment(std::make_unique<TOVLSecondEquipmentList>()) {}

// Defined where TOVLSecondEquipmentList is a complete type, which the deleter of unique_ptr
// requires.
TOVL17EnergoData::~TOVL17EnergoData() = default;

// Built on the first call and constant from then on, so all instances share one table.
const TOVLEnergoCellTable& TOVL17EnergoData::Cells() {
  static const TOVLEnergoCellTable cells = Make17EnergoCells();
  return cells;
}

// The codes are those GetNameCell understands: 01 counts functions, the others cards. A new row
// needs an entry in its estimations too.
const QList<std::pair<QString, QString>>& TOVL17EnergoData::NameRows() {
  static const QList<std::pair<QString, QString>> rows{{u"01"_s, u"Количество устройств на конец года"_s},
                                                       {u"02"_s, u"Случаи работы \"правильно\""_s},
                                                       {u"03"_s, u"Случаи работы \"ложно\""_s},
                                                       {u"04"_s, u"Случаи работы \"излишне\""_s},
                                                       {u"05"_s, u"Случаи отказов в работе"_s},
                                                       {u"06"_s, u"Случаи работы \"не выяснено\""_s}};
  return rows;
}

void TOVL17EnergoData::Build() {
  // Dropped before the filters run, so a cancelled build leaves the cells at 0 instead of showing
  // the numbers of the previous one.
  FGathering.Clear();
  FFilteredSecondEquipment = std::make_unique<TOVLSecondEquipmentList>();
  FFilteredFuncCards.clear();
  // The cards report progress in the range 0 to 50, the functions after them in 50 to 100.
  const auto progress = [](int APercent) {
    OVLReportProgressBar()->SetProgress(static_cast<float>(APercent), 0.f, 50.f);
  };
  // Besides the listed criteria, a card is kept only if its event has primary equipment of 6 кВ or
  // more. The 17-энерго cells do not test the voltage themselves, so they depend on this.
  FFilteredFuncCards = TOVLCardFilter::GetCards<TOVLFunctionCard>(
      this, {cftDate, cftEnergyObjectGroupType, cftExecution, cftPanelName, cftHasSecondEquipmentName},
      progress, [](const TOVLFunctionCard* ACard) {
        const TOVLEventCard* event = ACard->GetEventCard();
        const TOVLPrimaryEquipment* equipment = event ? event->GetPrimaryEquipment() : nullptr;
        return equipment && TOVLEnergoGathering::IsSixKiloVoltsOrMore(equipment->GetVoltage());
      });
  if (IsBuildCancelled()) return;
  FFilteredSecondEquipment = TOVLSecondEquipmentFilter::GetSecondEquipments(
      this, {seftEndDate, seftPanelName, seftExecution, seftHasSecondEquipmentName, seftEnergyObject},
      [](int APercent) { OVLReportProgressBar()->SetProgress(static_cast<float>(APercent), 50.f, 100.f); },
      [](const TOVLSecondEquipment* AFunction, const TOVLBaseReportData*) {
        // One piece of equipment of 6 кВ or more is enough; a function without primary equipment
        // is left out.
        for (const TOVLPrimaryEquipment* equipment : AFunction->GetPrimaryEquipments())
          if (equipment && TOVLEnergoGathering::IsSixKiloVoltsOrMore(equipment->GetVoltage())) return true;
        return false;
      });
  // A cancelled filter may have delivered a partial list, so nothing is gathered from it.
  if (IsBuildCancelled()) return;
  FGathering.Gather(*FFilteredSecondEquipment, FFilteredFuncCards, true);
}

// An unknown name gives an unassigned value, which differs from the 0 of a known cell that nothing
// matches.
QVariant TOVL17EnergoData::GetCell(const QString& AName) const {
  const TOVLEnergoCell* cell = Cells().Find(AName);
  return cell ? QVariant(FGathering.Count(*cell)) : QVariant();
}

int TOVL17EnergoData::GetNameCell(const QString& ACode, const QString& AName) const {
  static const QHash<QString, QStringList> estimations{{u"02"_s, KRight17},
                                                       {u"03"_s, KFalse},
                                                       {u"04"_s, KExcessive},
                                                       {u"05"_s, KFailure},
                                                       {u"06"_s, KNotDetermined}};
  if (ACode == u"01")
    return FGathering.Count({true, [&AName](const TOVLEnergoFacts& F) {
                               // Capturing by reference is fine here, unlike in the cell tables,
                               // because the test is used up before Count returns.
                               return F.HasDevice && F.Name && F.NameText() == AName;
                             }});
  // An unknown code yields an empty list, which no estimation is in, so the result is 0.
  const QStringList listed = estimations.value(ACode);
  return FGathering.Count({false, [&AName, &listed](const TOVLEnergoFacts& F) {
                             return F.HasDevice && F.Name && F.NameText() == AName &&
                                    InList(F.Estimation, listed);
                           }});
}

// ---- 18-энерго
// -----------------------------------------------------------------------------------------------

namespace {

// What a cell of 18-энерго demands. OnLine matters only with ByLine set; VoltageClass -1 stands
// for 6 кВ or more; Include and Exclude hold parts of names, and an empty Include admits every
// name.
struct TFilter18 {
  bool ByLine = false;
  bool OnLine = false;
  int VoltageClass = -1;
  QString RegGroup;
  QStringList Include;
  QStringList Exclude;
  // Cards only; none: a count of functions.
  std::optional<QStringList> Estimations;
};

// Makes the test from a filter, which the lambda copies because the cell lives longer than the
// caller's filter. Without estimations the cell counts functions, otherwise cards.
TOVLEnergoCell Cell18(const TFilter18& AFilter) {
  // The same mapping as in FactsOf, where -1 becomes the KAnyClass bit; the two must stay in step.
  const unsigned bit = 1u << (AFilter.VoltageClass < 0 ? TOVLEnergoFacts::KAnyClass : AFilter.VoltageClass);
  return {!AFilter.Estimations.has_value(), [AFilter, bit](const TOVLEnergoFacts& F) {
            if (!F.HasPrimary || (AFilter.ByLine && F.OnOverheadLine != AFilter.OnLine) ||
                !(F.Classes & bit) || !F.HasRegGroup() || F.RegGroup() != AFilter.RegGroup || !F.HasDevice ||
                !F.Name)
              return false;
            const QString name = F.NameText();
            if (!AFilter.Include.isEmpty() && !ContainsAny(name, AFilter.Include)) return false;
            // Exclusion comes after inclusion and wins, so a name that matches both lists is left
            // out.
            if (ContainsAny(name, AFilter.Exclude)) return false;
            return !AFilter.Estimations ||
                   (!F.Estimation.isEmpty() && InList(F.Estimation, *AFilter.Estimations));
          }};
}

TOVLEnergoCellTable Make18EnergoCells() {
  const QString SA = u"СА"_s;
  const QString PA = u"ПА"_s;
  const QStringList PU{u"ПУ"_s}, PN{u"ПН"_s}, PU1{u"ПУ1"_s}, PU2{u"ПУ2"_s}, P{u"П"_s};
  const QStringList rightAvr{u"ПУ"_s, u"ПУ1"_s, u"ПУ2"_s};
  const QStringList right{u"ПУ"_s, u"ПУ1"_s, u"ПУ2"_s, u"ПН"_s};
  const QStringList failure{u"НО"_s};
  const QStringList notDetermined{u"??"_s};
  TOVLEnergoCellTable cells;

  // Block A: the reclosing kinds, the rows' counts and the columns each row prints.
  struct TRowA {
    QString Kind;
    std::optional<QStringList> Estimations;
    QList<int> Columns;
  };
  const QList<int> all{1, 2, 3, 4, 5, 6, 7, 8, 9};
  const QList<int> twoPhase{1, 2, 3, 4, 7, 8, 9};
  // Columns missing from a row get no cell, so A81 is unknown and GetCell returns an empty text
  // for it, not 0.
  const QList<int> singlePhase{3, 4, 5, 9};
  const QList<TRowA> rowsA{{u"ТАПВ1"_s, std::nullopt, all}, {u"ТАПВ1"_s, PU, all},
                           {u"ТАПВ1"_s, PN, all},           {u"ТАПВ2"_s, std::nullopt, twoPhase},
                           {u"ТАПВ2"_s, PU1, twoPhase},     {u"ТАПВ2"_s, PU2, twoPhase},
                           {u"ТАПВ2"_s, PN, twoPhase},      {u"ОАПВ"_s, std::nullopt, singlePhase},
                           {u"ОАПВ"_s, PU, singlePhase},    {u"ОАПВ"_s, PN, singlePhase}};
  for (int r = 0; r < rowsA.size(); ++r) {
    const TRowA& row = rowsA[r];
    const QString k = row.Kind;
    for (int c : row.Columns) {
      // Columns 1 to 5 are the voltage classes 0 to 4 on overhead lines: A23 counts ТАПВ1 cards
      // estimated ПУ at 110 to 154 кВ. For columns 6 to 9 this filter, with a class that would not
      // fit, is replaced before it is used.
      TFilter18 filter{true, true, c - 1, SA, {k}, {}, row.Estimations};
      if (c == 6 || c == 7)
        filter = {true, false, -1, SA, {k + (c == 6 ? u" Ш"_s : u" Т"_s)}, {}, row.Estimations};
      // Column 8 takes what is off the lines and has neither suffix of columns 6 and 7. Column 9
      // is counted on its own, without regard to lines, so it also holds a 15 кВ line that columns
      // 1 to 5 miss.
      if (c == 8) filter = {true, false, -1, SA, {k}, {k + u" Ш"_s, k + u" Т"_s}, row.Estimations};
      if (c == 9) filter = {false, false, -1, SA, {k}, {}, row.Estimations};
      cells.Add(u"A%1%2"_s.arg(r + 1).arg(c), Cell18(filter));
    }
  }
  // Names are matched by part, so АПВ covers ТАПВ1, ТАПВ2 and ОАПВ together.
  cells.Add(u"N1"_s, Cell18({false, false, -1, SA, {u"АПВ"_s}, {}, KWrong}));

  // Block B: automatic transfer of supply.
  const QStringList avrKinds{u"АВР ТрП"_s, u"АВР СВП"_s,  u"АВР ВЛ"_s,
                             u"АВР ТСН"_s, u"АВР СВСН"_s, u"АВР ДСН"_s};
  const QList<std::optional<QStringList>> rowsB{std::nullopt, rightAvr, PN};
  for (int r = 0; r < rowsB.size(); ++r)
    for (int c = 1; c <= 8; ++c) {
      // Columns 1 to 6 take one kind each, column 7 the АВР names that contain none of the six,
      // and column 8 every АВР name.
      QStringList include{c <= 6 ? avrKinds[c - 1] : u"АВР"_s};
      const QStringList exclude = c == 7 ? avrKinds : QStringList();
      cells.Add(u"B%1%2"_s.arg(r + 1).arg(c), Cell18({false, false, -1, SA, include, exclude, rowsB[r]}));
    }
  cells.Add(u"N2"_s, Cell18({false, false, -1, SA, {u"АВР"_s}, {}, KWrong}));

  // Block C: frequency automation; measure 2 is not on the form.
  const QStringList kindsC{u"АЧР"_s, u"ЧАПВ"_s, u"АЧП СЧ"_s, u"ДУСЧ"_s};
  // The number is part of the cell name, so there are C11, C13, C14 and C15 but no C12. Measure 5
  // is contained in measure 4, since НО is also in KWrong.
  const QList<std::pair<int, std::optional<QStringList>>> measuresC{
      {1, std::nullopt}, {3, right}, {4, KWrong}, {5, failure}};
  for (int k = 0; k < kindsC.size(); ++k)
    for (const auto& [m, estimations] : measuresC)
      cells.Add(u"C%1%2"_s.arg(k + 1).arg(m), Cell18({false, false, -1, SA, {kindsC[k]}, {}, estimations}));

  // Block D: emergency control automation; kind 7 is every other function of the group.
  const QStringList kindsD{u"АПНУ"_s, u"АЛАР"_s, u"АОПЧ"_s, u"АОПИ"_s, u"АОСН"_s, u"АРО"_s};
  const QList<std::optional<QStringList>> measuresD{std::nullopt, P, KWrong, notDetermined};
  for (int k = 0; k < 7; ++k)
    for (int m = 0; m < measuresD.size(); ++m) {
      // For kind 7 the empty inclusion admits every name and the exclusion removes the six kinds.
      // As both match by part, a name that contains АПНУ counts in D1 and stays out of D7.
      const QStringList include = k < 6 ? QStringList{kindsD[k]} : QStringList();
      const QStringList exclude = k < 6 ? QStringList() : kindsD;
      cells.Add(u"D%1%2"_s.arg(k + 1).arg(m + 1),
                Cell18({false, false, -1, PA, include, exclude, measuresD[m]}));
    }
  return cells;
}

}  // namespace

TOVL18EnergoCells::TOVL18EnergoCells() : FSecondEquipment(std::make_unique<TOVLSecondEquipmentList>()) {}

TOVL18EnergoCells::~TOVL18EnergoCells() = default;

const TOVLEnergoCellTable& TOVL18EnergoCells::Cells() {
  static const TOVLEnergoCellTable cells = Make18EnergoCells();
  return cells;
}

// Applies no voltage condition while filtering, because each cell tests a class bit itself:
// equipment under 6 кВ is gathered but has no bit and enters no cell. Culpabilities are not
// requested, as no cell here looks at them.
void TOVL18EnergoCells::Gather(const TOVLBaseReportData* AReportData) {
  FSecondEquipment = TOVLSecondEquipmentFilter::GetSecondEquipments(
      AReportData, {seftEndDate, seftPanelName, seftExecution, seftHasSecondEquipmentName, seftEnergyObject});
  FFunctionCards = TOVLCardFilter::GetCards<TOVLFunctionCard>(
      AReportData,
      {cftDate, cftEnergyObjectGroupType, cftExecution, cftPanelName, cftHasSecondEquipmentName});
  FGathering.Gather(*FSecondEquipment, FFunctionCards, false);
}

// A known cell without matches reads "0", an unknown name gives a null text.
QString TOVL18EnergoCells::GetCell(const QString& AName) const {
  const TOVLEnergoCell* cell = Cells().Find(AName);
  return cell ? QString::number(FGathering.Count(*cell)) : QString();
}
