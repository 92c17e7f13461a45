/*
 * Describes the places of a short circuit and their book for storage, and keeps their short names
 * unique. The items add no fields of their own, so copying and comparing stay with the base class.
 */
#include "Classifiers/OVLShortCircuitPlaceClassifierU.h"

TClass TOVLShortCircuitPlace::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TOVLShortCircuitPlace>(
      QStringLiteral("TOVLShortCircuitPlace"), TBaseNameClassifierItem::ClassInfo(),
      [](auto& c) { c.ClassifierItemDALSupport(QStringLiteral("ShortCircuitPlace")); });
  return &info;
}

QString TOVLShortCircuitPlace::GetItemName() const { return QStringLiteral("Место короткого замыкания"); }

void TOVLShortCircuitPlace::SetShortName(const QString& AValue) {
  // The false makes this check ignore the no-check flag, unlike the one for short-circuit forms;
  // code that sets the flag for a bulk change can still meet a refusal here.
  OVLCheckUniqueShortName(this, AValue, TShortNameComparison::CaseBlind, TShortNameScope::AllItems, false,
                          OVLUniqueShortNameMessage(QStringLiteral("Место КЗ \""), AValue));
  StoreShortName(AValue);
}

TClass TOVLShortCircuitPlaces::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TOVLShortCircuitPlaces>(
      QStringLiteral("TOVLShortCircuitPlaces"), TBaseNameClassifier::ClassInfo(),
      [](auto& c) { c.ClassifierDALSupport(QStringLiteral("ShortCircuitPlace")); });
  return &info;
}

QString TOVLShortCircuitPlaces::GetClassifierName() const {
  return QStringLiteral("Места короткого замыкания");
}

QString TOVLShortCircuitPlaces::GetItemHintPart() const { return QStringLiteral("место замыкания"); }

// Hands out the item in its derived type, as GetItem supplies it.
TOVLShortCircuitPlace* TOVLShortCircuitPlaces::GetItems(int AIndex) const { return GetItem(AIndex); }
