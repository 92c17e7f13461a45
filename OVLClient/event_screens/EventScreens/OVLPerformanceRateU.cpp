/*
 * Computes reliability percentages and actuation frequencies from the function cards of the event
 * cards in memory. Gather condenses the cards into a tally keyed by estimation short name and
 * function; the count methods filter that tally by registration group and execution, and the rates
 * combine the counts into formatted text. A rate does its counting through a local TSums object,
 * whose Run holds one tally for the whole computation, so the counts in one value agree with each
 * other. Sums are widened to 64 bits and checked before they return to int.
 */
#include "EventScreens/OVLPerformanceRateU.h"

#include "Classifiers/OVLEstimationClassifierU.h"
#include "Classifiers/OVLExecutionClassifierU.h"
#include "Classifiers/OVLPanelNameClassifierU.h"
#include "Classifiers/OVLRegistrationGroupClassifierU.h"
#include "Classifiers/OVLSecondEquipmentNameClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Common/OVLExceptionsU.h"
#include "EventCards/OVLEventCardClassifierU.h"

#include <QHash>

#include <limits>

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TOVLPerformanceRate, TBaseSingleton)

TOVLPerformanceRate* OVLPerformanceRate() { return TOVLPerformanceRate::Instance(); }

namespace {

// Lower case, so it can be compared only with names that were already lowered.
const QChar KU = QChar(0x0443);  // the Cyrillic "у" of "УРЗ", "УПАСК"

// The actuation counts summed by the estimation's short name and the VOR function of the card, and the
// VOR functions: what every count of one value reads, gathered in one walk.
struct TCounts {
  // The inner key may be null for a card without a function. Such an entry counts only when
  // neither a group nor an execution is asked for.
  QHash<QString, QHash<const TOVLSecondEquipment*, qint64>> ByEstimation;
  std::vector<const TOVLSecondEquipment*> Functions;
};

// Narrows a 64-bit sum to int and throws instead of wrapping round. Callers widen the first
// operand, so the addition itself does not overflow before it gets here.
int Checked(qint64 AValue) {
  if (AValue > std::numeric_limits<int>::max() || AValue < std::numeric_limits<int>::min())
    throw Exception(u"Целочисленное переполнение"_s);
  return static_cast<int>(AValue);
}

// A zero divisor is taken as 1: 12 actuations over 48 devices give 0.25, 5 over none give 5.0, and
// 0 over none give 0.0.
double Quotient(int ACount, int ADivisor) {
  return static_cast<double>(ACount) / static_cast<double>(ADivisor == 0 ? 1 : ADivisor);
}

// With nothing counted the result is 100, not an error. Otherwise 39 right of 40 give 97.5; the
// product is formed in double, so it cannot overflow int.
double Percent(int ARight, int ATotal) {
  return ATotal == 0 ? 100.0 : static_cast<double>(ARight) * 100.0 / static_cast<double>(ATotal);
}

// Whether ALeft is "у" followed by ARight, ARight not starting with "у" itself.
bool IsUPrefixed(const QString& ALeft, const QString& ARight) {
  return !ARight.isEmpty() && !ARight.startsWith(KU) && ALeft.size() == ARight.size() + 1 &&
         ALeft.startsWith(KU) && QStringView(ALeft).mid(1) == ARight;
}

}  // namespace

// Wraps the file-local TCounts, so that the header can declare the tally without showing its
// containers.
struct TBaseRate::TTally {
  TCounts Counts;
};

// The constructor and destructor are defined here, after TTally is complete, because destroying
// the unique_ptr FOwnTally needs the full type.
TBaseRate::TBaseRate() = default;
TBaseRate::~TBaseRate() = default;

// The missing filter is tested first, so it accepts even a null function. With a filter set, a
// function without a panel, a standard name or a registration group does not match. The prefix is
// tried in both directions, so it does not matter which of the two names carries it.
bool TBaseRate::MatchesRegistrationGroup(const TOVLSecondEquipment* AFunction, const TMatch& AGroup) {
  if (!AGroup) return true;
  if (!AFunction || !AFunction->GetSecondEquipmentPanel()) return false;
  const TOVLSecondEquipmentName* standard = AFunction->GetSecondEquipmentName();
  const TOVLRegistrationGroup* group = standard ? standard->GetRegistrationGroup() : nullptr;
  if (!group) return false;
  const QString own = group->GetShortName().toLower();
  const QString wanted = AGroup->toLower();
  return own == wanted || IsUPrefixed(own, wanted) || IsUPrefixed(wanted, own);
}

// Follows function, panel, panel name and execution; a gap anywhere in that chain means no match
// once a filter is set. Only case is ignored here, so "ЭМ" and "ЭлМ" remain different executions.
bool TBaseRate::MatchesExecution(const TOVLSecondEquipment* AFunction, const TMatch& AnExecution) {
  if (!AnExecution) return true;
  const TOVLSecondEquipmentPanel* device = AFunction ? AFunction->GetSecondEquipmentPanel() : nullptr;
  const TOVLPanelName* panelName = device ? device->GetPanelName() : nullptr;
  const TOVLExecution* execution = panelName ? panelName->GetExecution() : nullptr;
  return execution && execution->GetShortName().toLower() == AnExecution->toLower();
}

namespace {

// Adds to whatever ACounts already holds, so it must be given an empty one or the counts double. A
// classifier that is not available leaves its half of the tally empty.
void Gather(TCounts& ACounts) {
  if (auto* cards = ClassifiersController()->Get<TOVLEventCards>()) {
    for (const auto& item : cards->Items()) {
      for (const TOVLFunctionCard* card : static_cast<const TOVLEventCard*>(item.get())->GetFunctionCards()) {
        const TOVLEstimation* estimation = card->GetEstimation();
        // Cards without an estimation enter no count at all, not even the unknown one.
        if (!estimation) continue;
        // The key is the name, so estimations sharing a short name merge. A new entry starts at 0,
        // and the 64-bit total is range-checked only when it is read.
        ACounts.ByEstimation[estimation->GetShortName()][card->GetSecondEquipment()] +=
            card->GetActuationCount();
      }
    }
  }
  if (auto* functions = ClassifiersController()->Get<TOVLSecondEquipments>()) {
    ACounts.Functions.reserve(static_cast<size_t>(functions->GetCount()));
    for (const auto& item : functions->Items())
      ACounts.Functions.push_back(static_cast<const TOVLSecondEquipment*>(item.get()));
  }
}

}  // namespace

// Inside Counted this returns the held tally. Outside it, the reference lasts only until the next
// call on the same object, which replaces FOwnTally.
const TBaseRate::TTally& TBaseRate::Tally() const {
  if (FTally) return *FTally;
  // Outside Counted every count makes a walk of its own.
  FOwnTally = std::make_unique<TTally>();
  Gather(FOwnTally->Counts);
  return *FOwnTally;
}

// The tally lives on this stack frame and FTally points at it only while AValue runs. AValue must
// therefore return finished text and keep no reference to the counts.
QString TBaseRate::Counted(const std::function<QString()>& AValue) const {
  TTally held;
  Gather(held.Counts);
  FTally = &held;
  // Clears the pointer on a normal return and also when AValue throws, for example on overflow.
  // Being declared after held, it is destroyed first, so FTally never points at a dead tally.
  struct TRelease {
    const TTally*& Tally;
    ~TRelease() { Tally = nullptr; }
  } release{FTally};
  return AValue();
}

// The estimation name is matched exactly, case included, and a name no card carries gives 0. The
// range is checked after each addition, so an overflow throws at the step where it happens.
int TBaseRate::GetActuationCount(const QString& AnEstimation, const TMatch& AGroup,
                                 const TMatch& AnExecution) const {
  const TCounts& counts = Tally().Counts;
  const auto found = counts.ByEstimation.constFind(AnEstimation);
  if (found == counts.ByEstimation.cend()) return 0;
  qint64 sum = 0;
  for (auto it = found->cbegin(); it != found->cend(); ++it)
    if (MatchesRegistrationGroup(it.key(), AGroup) && MatchesExecution(it.key(), AnExecution))
      sum = Checked(sum + it.value());
  return Checked(sum);
}

// Counts registered functions whether or not any card mentions them, which makes it the divisor of
// the frequencies.
int TBaseRate::GetSecondEquipmentCount(const TMatch& AGroup, const TMatch& AnExecution) const {
  int count = 0;
  for (const TOVLSecondEquipment* function : Tally().Counts.Functions)
    if (MatchesRegistrationGroup(function, AGroup) && MatchesExecution(function, AnExecution)) ++count;
  return count;
}

// Five estimations count as right. With 10 of "П", 2 of "ПУ" and 1 of "ПН" the result is 13.
int TBaseRate::RightCount(const TMatch& AGroup, const TMatch& AnExecution) const {
  qint64 sum = 0;
  for (const QString& name : {u"П"_s, u"ПУ"_s, u"ПН"_s, u"ПУ1"_s, u"ПУ2"_s})
    sum = Checked(sum + GetActuationCount(name, AGroup, AnExecution));
  return Checked(sum);
}

int TBaseRate::ExcessiveCount(const TMatch& AGroup, const TMatch& AnExecution) const {
  return GetActuationCount(u"НИ"_s, AGroup, AnExecution);
}

int TBaseRate::FakeCount(const TMatch& AGroup, const TMatch& AnExecution) const {
  return GetActuationCount(u"НЛ"_s, AGroup, AnExecution);
}

int TBaseRate::FailCount(const TMatch& AGroup, const TMatch& AnExecution) const {
  return GetActuationCount(u"НО"_s, AGroup, AnExecution);
}

int TBaseRate::UnknownCount(const TMatch& AGroup, const TMatch& AnExecution) const {
  return GetActuationCount(u"??"_s, AGroup, AnExecution);
}

// ---- the rates ----------------------------------------------------------------------------------------

namespace {

using TMatch = TBaseRate::TMatch;

// Which sum a frequency divides.
enum class TFrequencyKind { All, Right, Wrong };

// Sums of one group or execution: all actuations, the right ones, the wrong ones.
class TSums final : public TBaseRate {
 public:
  QString GetDescription() const override { return {}; }
  QString GetFormula() const override { return {}; }
  QString GetLegend() const override { return {}; }
  QString GetValue() const override { return {}; }

  // With 10 right, 1 excessive, 0 fake, 2 failed and 1 unknown, Right gives 10, Wrong 3 and All
  // 14. Unknown actuations enter All only, so Right and Wrong need not add up to it.
  int Of(TFrequencyKind AKind, const TMatch& AGroup, const TMatch& AnExecution) const {
    const int right = RightCount(AGroup, AnExecution);
    const int wrong = Checked(qint64(ExcessiveCount(AGroup, AnExecution)) + FakeCount(AGroup, AnExecution) +
                              FailCount(AGroup, AnExecution));
    switch (AKind) {
      case TFrequencyKind::Right:
        return right;
      case TFrequencyKind::Wrong:
        return wrong;
      default:
        return Checked(qint64(right) + wrong + UnknownCount(AGroup, AnExecution));
    }
  }
  int Devices(const TMatch& AGroup, const TMatch& AnExecution) const {
    return GetSecondEquipmentCount(AGroup, AnExecution);
  }
  // The unfiltered counts, over all groups and executions, from which K1 to K3 are made.
  int Right() const { return RightCount(); }
  int Excessive() const { return ExcessiveCount(); }
  int Fake() const { return FakeCount(); }
  int Fail() const { return FailCount(); }
  int Unknown() const { return UnknownCount(); }
  QString Run(const std::function<QString()>& AValue) const { return Counted(AValue); }
};

// F1 to F3: per registration group "РЗ", "ПА", "ПАСК".
QString GroupFrequencies(int ANumber, TFrequencyKind AKind) {
  TSums sums;
  return sums.Run([&] {
    QList<double> values;
    // The order must match the labels in the format below, since values are picked by index. "РЗ"
    // also takes in functions registered under "УРЗ", and likewise for the other two.
    for (const QString& group : {u"РЗ"_s, u"ПА"_s, u"ПАСК"_s})
      values << Quotient(sums.Of(AKind, group, {}), sums.Devices(group, {}));
    return QString::asprintf("F%d(урз) = %0.2f\rF%d(упа) = %0.2f\rF%d(упаск) = %0.2f", ANumber, values[0],
                             ANumber, values[1], ANumber, values[2]);
  });
}

// F4 to F6: per execution, over the devices of the groups "РЗ", "ПА", "ЭА" and "ПАСК"; "ЭМ" and "ЭлМ"
// are shown as one.
QString ExecutionFrequencies(int ANumber, TFrequencyKind AKind) {
  TSums sums;
  return sums.Run([&] {
    const auto rate = [&](const QString& AnExecution) {
      qint64 devices = 0;
      for (const QString& group : {u"РЗ"_s, u"ПА"_s, u"ЭА"_s, u"ПАСК"_s})
        devices += sums.Devices(group, AnExecution);
      return Quotient(sums.Of(AKind, {}, AnExecution), Checked(devices));
    };
    // "ЭМ" and "ЭлМ" each have their own divisor, and the two quotients are added: 10 over 20 and
    // 3 over 10 show as 0.80.
    return QString::asprintf("F%d(эм) = %0.2f\rF%d(мэ) = %0.2f\rF%d(мп) = %0.2f", ANumber,
                             rate(u"ЭМ"_s) + rate(u"ЭлМ"_s), ANumber, rate(u"МЭ"_s), ANumber, rate(u"МП"_s));
  });
}

// Shared legend lines carry their own punctuation. The first three end in a semicolon and the
// device line in a full stop, so the device line has to come last.
const QString KLegendRight = u"Nп – число правильных срабатываний;"_s;
const QString KLegendExcessive = u"Nни – число излишних срабатываний;"_s;
const QString KLegendFake = u"Nнл – число ложных действий;"_s;
const QString KLegendGroupDevices = u"Nустр - суммарное количество устройств соответствующей группы учёта."_s;

}  // namespace

QString TK1Rate::GetDescription() const { return u"Показатель общей надежности устройств"_s; }
QString TK1Rate::GetFormula() const { return u"K1 = ( Nп  * 100% ) / ( Nп + Nни + Nнл + Nно + Nнвс )"_s; }
QString TK1Rate::GetLegend() const {
  return KLegendRight + u'\r' + KLegendExcessive + u'\r' + KLegendFake +
         u"\rNно – число отказов срабатывания;\rNнвс – число невыясненных срабатываний."_s;
}
// The first term is widened, so the whole sum runs in 64 bits before Checked. 39 right and 1
// failed show as "K1 = 97.50%"; with no actuations at all the value is 100.00%.
QString TK1Rate::GetValue() const {
  TSums sums;
  return sums.Run([&] {
    const qint64 total = qint64(sums.Right()) + sums.Excessive() + sums.Fake() + sums.Fail() + sums.Unknown();
    return QString::asprintf("K1 = %0.2f%%", Percent(sums.Right(), Checked(total)));
  });
}

QString TK2Rate::GetDescription() const {
  return u"Эксплуатационная надежность срабатывания устройств VOR"_s;
}
QString TK2Rate::GetFormula() const { return u"K2 = ( Nп  * 100% ) / ( Nп + Nно )"_s; }
QString TK2Rate::GetLegend() const { return KLegendRight + u"\rNно – число отказов срабатывания."_s; }
// Only failures stand against the right actuations here. Excessive, fake and unknown ones leave K2
// unchanged.
QString TK2Rate::GetValue() const {
  TSums sums;
  return sums.Run([&] {
    return QString::asprintf("K2 = %0.2f%%",
                             Percent(sums.Right(), Checked(qint64(sums.Right()) + sums.Fail())));
  });
}

QString TK3Rate::GetDescription() const { return u"Надежность несрабатывания устройств VOR"_s; }
QString TK3Rate::GetFormula() const { return u"K3 = (Nп  * 100 % ) / ( Nп + Nни + Nнл )"_s; }
QString TK3Rate::GetLegend() const {
  return KLegendRight + u'\r' + KLegendExcessive + u"\rNнл – число ложных действий."_s;
}
// The counterpart of K2: excessive and fake actuations lower it, while failures and unknown ones
// do not enter.
QString TK3Rate::GetValue() const {
  TSums sums;
  return sums.Run([&] {
    const qint64 total = qint64(sums.Right()) + sums.Excessive() + sums.Fake();
    return QString::asprintf("K3 = %0.2f%%", Percent(sums.Right(), Checked(total)));
  });
}

QString TF1Rate::GetDescription() const { return u"Частота срабатываний УРЗ, ПА, УПАСК"_s; }
QString TF1Rate::GetFormula() const { return u"F1 = ( Nп + Nни + Nнл + Nно + Nнвс ) / Nустр"_s; }
QString TF1Rate::GetLegend() const {
  return KLegendRight + u'\r' + KLegendExcessive + u'\r' + KLegendFake +
         u"\rNно – число отказов срабатывания;\rNнвс – число невыясненных срабатываний;\r"_s +
         KLegendGroupDevices;
}
// The one group frequency that includes unknown actuations, matching the last term of its formula.
QString TF1Rate::GetValue() const { return GroupFrequencies(1, TFrequencyKind::All); }

QString TF2Rate::GetDescription() const {
  return u"Частота правильных срабатываний устройств VOR, ПА, УПАСК"_s;
}
QString TF2Rate::GetFormula() const { return u"F2 = Nп / Nустр"_s; }
QString TF2Rate::GetLegend() const { return KLegendRight + u'\r' + KLegendGroupDevices; }
QString TF2Rate::GetValue() const { return GroupFrequencies(2, TFrequencyKind::Right); }

QString TF3Rate::GetDescription() const {
  return u"Частота неправильных срабатываний устройств VOR, ПА, УПАСК"_s;
}
QString TF3Rate::GetFormula() const { return u"F3 = ( Nни + Nнл + Nно ) / Nустр"_s; }
QString TF3Rate::GetLegend() const {
  return KLegendExcessive + u'\r' + KLegendFake + u"\rNно – число отказов срабатывания;\r"_s +
         KLegendGroupDevices;
}
QString TF3Rate::GetValue() const { return GroupFrequencies(3, TFrequencyKind::Wrong); }

namespace {
// Has no closing punctuation because the users differ: F4 goes on with a colon and the breakdown,
// F5 and F6 add a full stop.
const QString KLegendExecutionDevices =
    u"Nустр(эм) – суммарное количество устройств соответствующего аппаратного исполнения"_s;
const QString KLegendExecutionWrong =
    u"Nни – число излишних срабатываний ЭМ (МЭ, МП) устройств;\r"
    u"Nнл – число ложных срабатываний ЭМ (МЭ, МП) устройств;\r"
    u"Nно – число отказов срабатывания ЭМ (МЭ, МП) устройств;"_s;
const QString KLegendExecutionRight = u"Nп – число правильных срабатываний ЭМ (МЭ, МП) устройств;"_s;
}  // namespace

QString TF4Rate::GetDescription() const {
  return u"Частота срабатываний по аппаратному исполнению (ЭМ, МЭ, МП)"_s;
}
QString TF4Rate::GetFormula() const { return u"F4 = ( Nп + Nни + Nнл + Nно + Nнвс ) / Nустр(эм)"_s; }
QString TF4Rate::GetLegend() const {
  return KLegendExecutionRight + u'\r' + KLegendExecutionWrong +
         u"\rNнвс – число невыясненных срабатываний ЭМ (МЭ, МП) устройств;\r"_s + KLegendExecutionDevices +
         u":\rnУСТР(ЭМ) = nУРЗ (ЭМ) + n ПА(ЭМ) + n ЭА(ЭМ) + nУПАСК(ЭМ);\r"
         u"nУСТР(МЭ) = nУРЗ (МЭ) + n ПА(МЭ) + n ЭА(МЭ) + nУПАСК(МЭ);\r"
         u"nУСТР(МП) = nУРЗ (МП) + n ПА(МП) + n ЭА(МП) + nУПАСК(МП)."_s;
}
QString TF4Rate::GetValue() const { return ExecutionFrequencies(4, TFrequencyKind::All); }

QString TF5Rate::GetDescription() const {
  return u"Частота правильных срабатываний устройств по аппаратному исполнению (ЭМ, МЭ, МП)"_s;
}
QString TF5Rate::GetFormula() const { return u"F5 = Nп / Nустр(эм)"_s; }
QString TF5Rate::GetLegend() const { return KLegendExecutionRight + u'\r' + KLegendExecutionDevices + u'.'; }
QString TF5Rate::GetValue() const { return ExecutionFrequencies(5, TFrequencyKind::Right); }

QString TF6Rate::GetDescription() const { return u"Частота неправильных срабатываний устройств"_s; }
QString TF6Rate::GetFormula() const { return u"F6 = ( Nни + Nнл + Nно ) / Nустр(эм)"_s; }
QString TF6Rate::GetLegend() const { return KLegendExecutionWrong + u'\r' + KLegendExecutionDevices + u'.'; }
// Divides the same wrong sum as F3, but filtered by execution instead of by registration group.
QString TF6Rate::GetValue() const { return ExecutionFrequencies(6, TFrequencyKind::Wrong); }

// ---- the list -----------------------------------------------------------------------------------------

namespace {
// Turns a rate type into a list entry. Each call of Create makes a new object owned by the caller,
// so no rate state is shared between users of the list.
template <class T>
TRateClass RateClass() {
  return TRateClass{[] { return std::unique_ptr<TBaseRate>(new T()); }};
}
}  // namespace

// A repeated start keeps the existing entries; after DoShutdown has cleared them, the next start
// fills the list again. The order here is the order on the page, from K1 at index 0 to F6 at index
// 8.
void TOVLPerformanceRate::DoStartup() {
  if (!FRatesList.empty()) return;
  FRatesList = {RateClass<TK1Rate>(), RateClass<TK2Rate>(), RateClass<TK3Rate>(),
                RateClass<TF1Rate>(), RateClass<TF2Rate>(), RateClass<TF3Rate>(),
                RateClass<TF4Rate>(), RateClass<TF5Rate>(), RateClass<TF6Rate>()};
}

// The range is checked before the cast, which would turn a negative index into a huge one. The
// pointer leads into the list itself, so it must not be kept past DoShutdown.
const TRateClass* TOVLPerformanceRate::GetPerformanceRate(int AnIndex) const {
  if (AnIndex < 0 || AnIndex >= GetPerformanceRateCount()) throw EArgumentOutOfRangeException();
  return &FRatesList[static_cast<size_t>(AnIndex)];
}
