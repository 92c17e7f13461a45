/*
 * Describes the tree of technical reasons and its book for storage, XML import and undo, and
 * guards the short names of the roots. It is built like the tree of organisational reasons but
 * searches a narrower scope for duplicates. The actual flag travels with copies and is an undoable
 * field.
 */
#include "Classifiers/OVLTechnicalReasonClassifierU.h"

TClass TOVLTechnicalReason::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TOVLTechnicalReason>(
      QStringLiteral("TOVLTechnicalReason"), TBaseNameHierarchyClassifierItem::ClassInfo(), [](auto& c) {
        c.HierarchyClassifierItemDALSupport(QStringLiteral("TechnicalReason"));
        c.Property(QStringLiteral("Actual"), &TOVLTechnicalReason::GetActual, &TOVLTechnicalReason::SetActual)
            .PropertyMapping(QStringLiteral("Actual"))
            .PropertyName(QStringLiteral("Актуальность"))
            .PropertyInfo(QStringLiteral("Актуальность"), 3)
            .ClassifierXMLImport(QStringLiteral("Actual"))
            .UndoField();
      });
  return &info;
}

void TOVLTechnicalReason::Assign(const TBaseClassifierItem& ASource) {
  // Fetched first, so a throw here comes before any field changes.
  const auto& source = OVLAssignSource<TOVLTechnicalReason>(ASource);
  TBaseNameHierarchyClassifierItem::Assign(ASource);
  FActual = source.FActual;
}

QString TOVLTechnicalReason::GetItemName() const { return QStringLiteral("Техническая причина"); }

void TOVLTechnicalReason::SetShortName(const QString& AValue) {
  // RootItems limits the search to the top level: a name used solely by a lower item does not
  // block a new root. Case is ignored, and the true lets the no-check flag suspend the check.
  // AllItems here would refuse names that existing trees may repeat.
  OVLCheckUniqueShortName(this, AValue, TShortNameComparison::CaseBlind, TShortNameScope::RootItems, true,
                          OVLUniqueShortNameMessage(QStringLiteral("Техническая причина \""), AValue));
  StoreShortName(AValue);
}

TClass TOVLTechnicalReasons::ClassInfo() {
  // Uses the hierarchy form of the storage call, to match TBaseNameHierarchyClassifier as parent.
  static const TClassInfo info = TClassInfo::Describe<TOVLTechnicalReasons>(
      QStringLiteral("TOVLTechnicalReasons"), TBaseNameHierarchyClassifier::ClassInfo(),
      [](auto& c) { c.HierarchyClassifierDALSupport(QStringLiteral("TechnicalReason")); });
  return &info;
}

QString TOVLTechnicalReasons::GetClassifierName() const { return QStringLiteral("Технические причины"); }

QString TOVLTechnicalReasons::GetItemHintPart() const { return QStringLiteral("техническую причину"); }
