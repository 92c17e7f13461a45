/*
 * Describes a flat book and its items to the class system under the storage name "Estimation", and
 * indexes the items by short name on request. Setting a short name runs the uniqueness check
 * before the store, which lets a refusal keep the old value.
 */
#include "Classifiers/OVLEstimationClassifierU.h"

TClass TOVLEstimation::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TOVLEstimation>(
      QStringLiteral("TOVLEstimation"), TBaseNameClassifierItem::ClassInfo(),
      [](auto& c) { c.ClassifierItemDALSupport(QStringLiteral("Estimation")); });
  return &info;
}

QString TOVLEstimation::GetItemName() const { return QStringLiteral("Оценка"); }

void TOVLEstimation::SetShortName(const QString& AValue) {
  OVLCheckUniqueShortName(this, AValue, TShortNameComparison::CaseBlind, TShortNameScope::AllItems, true,
                          OVLUniqueShortNameMessage(QStringLiteral("Оценка \""), AValue));
  StoreShortName(AValue);
}

TClass TOVLEstimations::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TOVLEstimations>(
      QStringLiteral("TOVLEstimations"), TBaseNameClassifier::ClassInfo(),
      [](auto& c) { c.ClassifierDALSupport(QStringLiteral("Estimation")); });
  return &info;
}

QString TOVLEstimations::GetClassifierName() const { return QStringLiteral("Оценки"); }

QString TOVLEstimations::GetItemHintPart() const { return QStringLiteral("оценку"); }

IDictionary<QString, TOVLEstimation*> TOVLEstimations::GetIdentMap() const {
  auto map = TCollections::CreateDictionary<QString, TOVLEstimation*>(GetItemCount());
  // Loading keeps a repeated short name, so a book read from storage can bring the same key here
  // twice, although edits refuse it.
  for (int i = 0; i < GetItemCount(); ++i) map->Add(GetItem(i)->GetShortName(), GetItem(i));
  return map;
}
