/*
 * Describes registration groups and their book for storage, XML import and undo, and guards the
 * short name of a group. Both ClassInfo methods give the storage name "RegistrationGroup", which
 * ties the items to their book. A new short name passes the uniqueness check before it is stored.
 */
#include "Classifiers/OVLRegistrationGroupClassifierU.h"

TClass TOVLRegistrationGroup::ClassInfo() {
  // Names TBaseNameClassifierItem as the parent, although the C++ base is TOVLActuableItem over
  // it; the flag held by that layer is described here.
  static const TClassInfo info = TClassInfo::Describe<TOVLRegistrationGroup>(
      QStringLiteral("TOVLRegistrationGroup"), TBaseNameClassifierItem::ClassInfo(), [](auto& c) {
        c.ClassifierItemDALSupport(QStringLiteral("RegistrationGroup"));
        c.Property(QStringLiteral("Actual"), &TOVLRegistrationGroup::GetActual,
                   &TOVLRegistrationGroup::SetActual)
            .PropertyMapping(QStringLiteral("Actual"))
            .PropertyName(QStringLiteral("Актуальность"))
            .PropertyInfo(QStringLiteral("Актуальность"), 2)
            .ClassifierXMLImport(QStringLiteral("Actual"))
            .UndoField();
      });
  return &info;
}

void TOVLRegistrationGroup::Assign(const TBaseClassifierItem& ASource) {
  // Taken before the base copy, so a throw here leaves this item unchanged.
  const auto& source = OVLAssignSource<TOVLRegistrationGroup>(ASource);
  TBaseNameClassifierItem::Assign(ASource);
  FActual = source.FActual;
}

QString TOVLRegistrationGroup::GetItemName() const { return QStringLiteral("Группа учёта"); }

void TOVLRegistrationGroup::SetShortName(const QString& AValue) {
  // Compares with the whole book, ignoring case; the true lets the no-check flag switch the check
  // off.
  OVLCheckUniqueShortName(this, AValue, TShortNameComparison::CaseBlind, TShortNameScope::AllItems, true,
                          OVLUniqueShortNameMessage(QStringLiteral("Группа учёта \""), AValue));
  StoreShortName(AValue);
}

TClass TOVLRegistrationGroups::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TOVLRegistrationGroups>(
      QStringLiteral("TOVLRegistrationGroups"), TBaseNameClassifier::ClassInfo(),
      [](auto& c) { c.ClassifierDALSupport(QStringLiteral("RegistrationGroup")); });
  return &info;
}

QString TOVLRegistrationGroups::GetClassifierName() const { return QStringLiteral("Группы учёта"); }

QString TOVLRegistrationGroups::GetItemHintPart() const { return QStringLiteral("группу учёта"); }
