/*
 * Describes a flat book and its items under the storage name "Execution" and supplies their texts.
 * The short-name setter lets the shared check throw before anything is stored.
 */
#include "Classifiers/OVLExecutionClassifierU.h"

TClass TOVLExecution::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TOVLExecution>(
      QStringLiteral("TOVLExecution"), TBaseNameClassifierItem::ClassInfo(),
      [](auto& c) { c.ClassifierItemDALSupport(QStringLiteral("Execution")); });
  return &info;
}

QString TOVLExecution::GetItemName() const { return QStringLiteral("Исполнение"); }

void TOVLExecution::SetShortName(const QString& AValue) {
  // The lead text carries the opening quote and the helper adds the closing one: "МП" gives the
  // message: Исполнение "МП" уже существует.
  OVLCheckUniqueShortName(this, AValue, TShortNameComparison::CaseBlind, TShortNameScope::AllItems, true,
                          OVLUniqueShortNameMessage(QStringLiteral("Исполнение \""), AValue));
  StoreShortName(AValue);
}

TClass TOVLExecutions::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TOVLExecutions>(
      QStringLiteral("TOVLExecutions"), TBaseNameClassifier::ClassInfo(),
      [](auto& c) { c.ClassifierDALSupport(QStringLiteral("Execution")); });
  return &info;
}

QString TOVLExecutions::GetClassifierName() const { return QStringLiteral("Исполнения"); }

QString TOVLExecutions::GetItemHintPart() const { return QStringLiteral("исполнение"); }
