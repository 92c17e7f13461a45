/*
 * Describes organisation types and the book that holds them to the class registry, and supplies
 * their Russian captions. Each ClassInfo builds its description once, on the first call, from the
 * base class's description, and then returns the same address. A new short name passes the
 * uniqueness check before it is stored.
 */
#include "Classifiers/OVLOrganizationTypeClassifierU.h"

TClass TOVLOrganizationType::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TOVLOrganizationType>(
      QStringLiteral("TOVLOrganizationType"), TBaseNameClassifierItem::ClassInfo(), [](auto& c) {
        c.ClassifierItemDALSupport(QStringLiteral("OrganizationType"));
        // The accessors are the base item's, so this declaration adds a description and no second
        // ID value.
        c.Property(QStringLiteral("ID"), &TBaseClassifierItem::GetID, &TBaseClassifierItem::SetID)
            .IdentProperty(QStringLiteral("ID"))
            .ClassifierXMLImport(QStringLiteral("ID"));
      });
  return &info;
}

QString TOVLOrganizationType::GetItemName() const { return QStringLiteral("Тип организации"); }

void TOVLOrganizationType::SetShortName(const QString& AValue) {
  // LatinCaseBlind makes "ABC" and "abc" clash, while "Тип" and "тип" remain two names.
  OVLCheckUniqueShortName(this, AValue, TShortNameComparison::LatinCaseBlind, TShortNameScope::AllItems, true,
                          OVLUniqueShortNameMessage(QStringLiteral("Тип организации \""), AValue));
  StoreShortName(AValue);
}

TClass TOVLOrganizationTypes::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TOVLOrganizationTypes>(
      QStringLiteral("TOVLOrganizationTypes"), TBaseNameClassifier::ClassInfo(),
      [](auto& c) { c.ClassifierDALSupport(QStringLiteral("OrganizationType")); });
  return &info;
}

QString TOVLOrganizationTypes::GetClassifierName() const { return QStringLiteral("Типы организаций"); }

QString TOVLOrganizationTypes::GetItemHintPart() const { return QStringLiteral("тип организации"); }
