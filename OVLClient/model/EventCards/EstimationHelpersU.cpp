/*
 * Sorts estimation codes into groups by fixed sets, reduces a list of codes to one, and maps a
 * code to its TActuationType. The set tests and CalculateEstimation share one lazily built group
 * of sets, while OVLGetActuationType has its own table, so a new code may have to be added in both
 * places.
 */
#include "EventCards/EstimationHelpersU.h"

#include "Classifiers/OVLEstimationClassifierU.h"
#include "Common/CollectionsU.h"

#include <QHash>

const QString TEstimationHelpers::NCode = QStringLiteral("Н");
const QString TEstimationHelpers::PCode = QStringLiteral("П");

namespace {

// Negative and Positive share no code. Signal and D overlap them: a code in either is also in
// Negative or Positive.
struct TEstimationSets {
  IHashSet<QString> Negative = TCollections::CreateHashSet<QString>(
      {QStringLiteral("НЛ"), QStringLiteral("НО"), QStringLiteral("НИ"), QStringLiteral("Д"),
       QStringLiteral("НЛ сигнал"), QStringLiteral("НИ сигнал"), QStringLiteral("НО сигнал"),
       QStringLiteral("Д сигнал"), QStringLiteral("Н")});
  IHashSet<QString> Positive = TCollections::CreateHashSet<QString>(
      {QStringLiteral("ПУ1"), QStringLiteral("ПУ2"), QStringLiteral("ПУ"), QStringLiteral("ПН"),
       QStringLiteral("П"), QStringLiteral("П сигнал")});
  IHashSet<QString> Signal = TCollections::CreateHashSet<QString>(
      {QStringLiteral("НЛ сигнал"), QStringLiteral("НИ сигнал"), QStringLiteral("НО сигнал"),
       QStringLiteral("Д сигнал"), QStringLiteral("П сигнал")});
  IHashSet<QString> D =
      TCollections::CreateHashSet<QString>({QStringLiteral("Д"), QStringLiteral("Д сигнал")});
};

const TEstimationSets& Sets() {
  // Built on the first call and kept for the life of the program.
  static const TEstimationSets sets;
  return sets;
}

// The aggregate of one set of distinct codes: none, the single code, or the group code.
QString Aggregate(const IHashSet<QString>& ACodes, const QString& AGroupCode) {
  // Works on distinct codes, so repeats do not count: НЛ, НЛ gives НЛ, while НЛ, НО gives the
  // group code.
  if (ACodes->GetIsEmpty()) return {};
  return ACodes->GetCount() == 1 ? ACodes->First() : AGroupCode;
}

}  // namespace

bool TEstimationHelpers::IsNegativeEstimation(const QString& AnEstimationIdent) {
  return Sets().Negative->Contains(AnEstimationIdent);
}

bool TEstimationHelpers::IsNegativeEstimationWithoutD(const QString& AnEstimationIdent) {
  // Excludes both Д and its signal form, which the Negative set contains.
  return !Sets().D->Contains(AnEstimationIdent) && Sets().Negative->Contains(AnEstimationIdent);
}

bool TEstimationHelpers::IsNEstimation(const QString& AnEstimationIdent) {
  return AnEstimationIdent == NCode;
}

bool TEstimationHelpers::IsPositiveEstimation(const QString& AnEstimationIdent) {
  return Sets().Positive->Contains(AnEstimationIdent);
}

bool TEstimationHelpers::IsSignalEstimation(const QString& AnEstimationIdent) {
  return Sets().Signal->Contains(AnEstimationIdent);
}

QString TEstimationHelpers::CalculateEstimation(const QStringList& AnEstimationList) {
  if (AnEstimationList.isEmpty()) return {};
  IHashSet<QString> negative = TCollections::CreateHashSet<QString>();
  IHashSet<QString> positive = TCollections::CreateHashSet<QString>();
  for (const QString& ident : AnEstimationList) {
    if (IsNegativeEstimation(ident))
      negative->Add(ident);
    else if (IsPositiveEstimation(ident))
      positive->Add(ident);
  }
  // One negative code outweighs all positive ones: П, ПУ, НО gives НО, and П, ПУ gives П. A code
  // and its signal form are distinct, so НЛ with НЛ сигнал gives Н.
  if (!negative->GetIsEmpty()) return Aggregate(negative, NCode);
  return Aggregate(positive, PCode);
}

TActuationType OVLGetActuationType(const QString& AnEstimationIdent) {
  static const QHash<QString, TActuationType> types = {
      {QStringLiteral("П"), atRight},    {QStringLiteral("ПН"), atRight},     {QStringLiteral("ПУ"), atRight},
      {QStringLiteral("ПУ1"), atRight},  {QStringLiteral("ПУ2"), atRight},    {QStringLiteral("НЛ"), atFake},
      {QStringLiteral("НО"), atFail},    {QStringLiteral("НИ"), atExcessive}, {QStringLiteral("Д"), atAllow},
      {QStringLiteral("Н"), atNegative}, {QStringLiteral("??"), atUnknown}};
  return types.value(AnEstimationIdent, atNone);
}

TActuationType OVLGetActuationType(const TOVLEstimation* AnEstimation) {
  // Looks up by short name; a null estimation counts as atNone, not atUnknown.
  return AnEstimation ? OVLGetActuationType(AnEstimation->GetShortName()) : atNone;
}
