/*
 * Describes staff categories and their book for storage, XML import and undo, and adds the actual
 * flag to copying and comparison. The flag goes by the name "IsActual" throughout, where
 * registration groups use "Actual". Short names are checked before they are stored.
 */
#include "Classifiers/OVLStaffCategoryClassifierU.h"

TClass TOVLStaffCategory::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TOVLStaffCategory>(
      QStringLiteral("TOVLStaffCategory"), TBaseNameClassifierItem::ClassInfo(), [](auto& c) {
        c.ClassifierItemDALSupport(QStringLiteral("StaffCategory"));
        // The property name, the column and the XML name are separate strings; renaming one does
        // not rename the others.
        c.Property(QStringLiteral("IsActual"), &TOVLStaffCategory::IsActual, &TOVLStaffCategory::SetActual)
            .PropertyMapping(QStringLiteral("IsActual"))
            .PropertyName(QStringLiteral("Актуальность"))
            .PropertyInfo(QStringLiteral("Актуальность"), 2)
            .ClassifierXMLImport(QStringLiteral("IsActual"))
            .UndoField();
      });
  return &info;
}

void TOVLStaffCategory::Assign(const TBaseClassifierItem& ASource) {
  const auto& source = OVLAssignSource<TOVLStaffCategory>(ASource);
  TBaseNameClassifierItem::Assign(ASource);
  FActual = source.FActual;
}

bool TOVLStaffCategory::IsEqual(const TBaseClassifierItem* AValue) const {
  // The order matters: AValue is dereferenced only after the base comparison has accepted it, and
  // the class test makes the static_cast below valid.
  if (!TBaseNameClassifierItem::IsEqual(AValue) || AValue->ClassType() != ClassType()) return false;
  // Two categories with the same names, one actual and one retired, are therefore unequal.
  return static_cast<const TOVLStaffCategory*>(AValue)->FActual == FActual;
}

QString TOVLStaffCategory::GetItemName() const { return QStringLiteral("Категория персонала"); }

void TOVLStaffCategory::SetShortName(const QString& AValue) {
  // The false keeps the check running even under the no-check flag, so loading or bulk code cannot
  // use that flag to store a repeated name.
  OVLCheckUniqueShortName(this, AValue, TShortNameComparison::CaseBlind, TShortNameScope::AllItems, false,
                          OVLUniqueShortNameMessage(QStringLiteral("Категория \""), AValue));
  StoreShortName(AValue);
}

TClass TOVLStaffCategories::ClassInfo() {
  // The storage name must match the one given for the item above; change both together.
  static const TClassInfo info = TClassInfo::Describe<TOVLStaffCategories>(
      QStringLiteral("TOVLStaffCategories"), TBaseNameClassifier::ClassInfo(),
      [](auto& c) { c.ClassifierDALSupport(QStringLiteral("StaffCategory")); });
  return &info;
}

QString TOVLStaffCategories::GetClassifierName() const { return QStringLiteral("Категории персонала"); }

QString TOVLStaffCategories::GetItemHintPart() const { return QStringLiteral("Категории персонала"); }
