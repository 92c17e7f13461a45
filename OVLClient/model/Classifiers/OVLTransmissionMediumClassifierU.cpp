/*
 * Describes transmission media and their book for storage under one shared name,
 * "TransmissionMedium", and adds an actual flag to what the name item holds. The flag is declared
 * once in the item's class description, while copying and comparison handle it by hand, so a new
 * stored field has to be added in those places too. A short name is checked against the items of
 * the book before it is stored.
 */
#include "Classifiers/OVLTransmissionMediumClassifierU.h"

TClass TOVLTransmissionMedium::ClassInfo() {
  // Built on the first call and kept for the life of the program, so the returned address stays
  // valid.
  static const TClassInfo info = TClassInfo::Describe<TOVLTransmissionMedium>(
      QStringLiteral("TOVLTransmissionMedium"), TBaseNameClassifierItem::ClassInfo(), [](auto& c) {
        c.ClassifierItemDALSupport(QStringLiteral("TransmissionMedium"));
        c.Property(QStringLiteral("Actual"), &TOVLTransmissionMedium::GetActual,
                   &TOVLTransmissionMedium::SetActual)
            .PropertyMapping(QStringLiteral("Actual"))
            .PropertyName(QStringLiteral("Актуальность"))
            .UndoField();
      });
  return &info;
}

void TOVLTransmissionMedium::Assign(const TBaseClassifierItem& ASource) {
  const auto& source = OVLAssignSource<TOVLTransmissionMedium>(ASource);
  TBaseNameClassifierItem::Assign(ASource);
  // Copied field to field, so SetActual does not run here.
  FActual = source.FActual;
}

bool TOVLTransmissionMedium::IsEqual(const TBaseClassifierItem* AValue) const {
  // The class test has to come before the static_cast below, which checks nothing itself.
  if (!TBaseNameClassifierItem::IsEqual(AValue) || AValue->ClassType() != ClassType()) return false;
  return static_cast<const TOVLTransmissionMedium*>(AValue)->FActual == FActual;
}

QString TOVLTransmissionMedium::GetItemName() const { return QStringLiteral("Среда передачи информации"); }

void TOVLTransmissionMedium::SetShortName(const QString& AValue) {
  // The check comes before the store: when it raises, the old name is still in place.
  OVLCheckUniqueShortName(this, AValue, TShortNameComparison::CaseBlind, TShortNameScope::AllItems, false,
                          OVLUniqueShortNameMessage(QStringLiteral("Среда передачи \""), AValue));
  StoreShortName(AValue);
}

TClass TOVLTransmissionMediums::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TOVLTransmissionMediums>(
      QStringLiteral("TOVLTransmissionMediums"), TBaseNameClassifier::ClassInfo(),
      [](auto& c) { c.ClassifierDALSupport(QStringLiteral("TransmissionMedium")); });
  return &info;
}

QString TOVLTransmissionMediums::GetClassifierName() const {
  return QStringLiteral("Среды передачи информации");
}

QString TOVLTransmissionMediums::GetItemHintPart() const {
  return QStringLiteral("Среды передачи информации");
}
