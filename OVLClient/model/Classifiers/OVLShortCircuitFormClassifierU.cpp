/*
 * Describes the kinds of short circuit and their book for storage, and keeps their short names
 * unique. The items add no fields to the base class, so the base copy and comparison serve them
 * unchanged.
 */
#include "Classifiers/OVLShortCircuitFormClassifierU.h"

TClass TOVLShortCircuitForm::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TOVLShortCircuitForm>(
      QStringLiteral("TOVLShortCircuitForm"), TBaseNameClassifierItem::ClassInfo(),
      [](auto& c) { c.ClassifierItemDALSupport(QStringLiteral("ShortCircuitForm")); });
  return &info;
}

QString TOVLShortCircuitForm::GetItemName() const { return QStringLiteral("Вид короткого замыкания"); }

void TOVLShortCircuitForm::SetShortName(const QString& AValue) {
  // The search covers the whole book and ignores case; the true lets the no-check flag suspend it.
  // The name is stored afterwards, so a throw leaves the old one.
  OVLCheckUniqueShortName(this, AValue, TShortNameComparison::CaseBlind, TShortNameScope::AllItems, true,
                          OVLUniqueShortNameMessage(QStringLiteral("Вид КЗ \""), AValue));
  StoreShortName(AValue);
}

TClass TOVLShortCircuitForms::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TOVLShortCircuitForms>(
      QStringLiteral("TOVLShortCircuitForms"), TBaseNameClassifier::ClassInfo(),
      [](auto& c) { c.ClassifierDALSupport(QStringLiteral("ShortCircuitForm")); });
  return &info;
}

QString TOVLShortCircuitForms::GetClassifierName() const {
  return QStringLiteral("Виды короткого замыкания");
}

QString TOVLShortCircuitForms::GetItemHintPart() const { return QStringLiteral("вид замыкания"); }

// GetItem already returns the derived item type, so callers need no cast.
TOVLShortCircuitForm* TOVLShortCircuitForms::GetItems(int AIndex) const { return GetItem(AIndex); }
