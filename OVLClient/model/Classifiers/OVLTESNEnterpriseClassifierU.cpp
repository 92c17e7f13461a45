/*
 * Maintains the sorted tree of power systems and enterprises and keeps short names unique among
 * the power systems. Whether a name is allowed depends on the enterprise flag too, so both setters
 * go through CheckUniqueConstraint. While rows are read, SetShortName only notes that a name is
 * unchecked, and SetIsEnterprise, which must follow it, makes up for the check.
 */
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"

TClass TOVLTESNEnterprise::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TOVLTESNEnterprise>(
      QStringLiteral("TOVLTESNEnterprise"), TBaseSortedNameHierarchyClassifierItem::ClassInfo(), [](auto& c) {
        c.HierarchyClassifierItemDALSupport(QStringLiteral("TESNEnterprise"));
        c.Property(QStringLiteral("IsEnterprise"), &TOVLTESNEnterprise::GetIsEnterprise,
                   &TOVLTESNEnterprise::SetIsEnterprise)
            .PropertyMapping(QStringLiteral("IsEnterprise"))
            .PropertyName(QStringLiteral("Является предприятием"))
            .PropertyInfo(QStringLiteral("Предприятие"), 3)
            .ClassifierXMLImport(QStringLiteral("IsEnterprise"))
            .UndoField();
      });
  return &info;
}

void TOVLTESNEnterprise::Assign(const TBaseClassifierItem& ASource) {
  const auto& source = OVLAssignSource<TOVLTESNEnterprise>(ASource);
  TBaseSortedNameHierarchyClassifierItem::Assign(ASource);
  // Comes after the base copy because the setter checks the flag against the short name the item
  // holds by then.
  SetIsEnterprise(source.FIsEnterprise);
}

bool TOVLTESNEnterprise::IsEqual(const TBaseClassifierItem* AValue) const {
  if (!TBaseSortedNameHierarchyClassifierItem::IsEqual(AValue)) return false;
  const auto* other = ObjectCast<TOVLTESNEnterprise>(AValue);
  return other && other->FIsEnterprise == FIsEnterprise;
}

QString TOVLTESNEnterprise::GetItemName() const { return QStringLiteral("Энергосистема"); }

// The note is sticky: reading "A" twice into an unnamed item leaves it set, though the second call
// changes nothing.
void TOVLTESNEnterprise::SetShortName(const QString& AValue) {
  // While a row is read its flag column comes after the short name: a changed name is checked by the
  // flag's setter, with the flag of the row. Names the item already holds are not checked again.
  if (OVLIsClassifierLoading())
    FShortNameUnchecked = FShortNameUnchecked || AValue != GetShortName();
  else
    CheckUniqueConstraint(AValue, FIsEnterprise);
  StoreShortName(AValue);
}

void TOVLTESNEnterprise::SetIsEnterprise(bool AValue) {
  // Both fields below change only once the check returns, so a throw keeps the old flag and the
  // pending note.
  CheckUniqueConstraint(GetShortName(), AValue, FShortNameUnchecked);
  FShortNameUnchecked = false;
  FIsEnterprise = AValue;
}

void TOVLTESNEnterprise::CheckUniqueConstraint(const QString& AShortName, bool AIsEnterprise,
                                               bool AForce) const {
  if (GetNoUseCheckUniqueConstraint() || AIsEnterprise) return;
  // AForce bypasses this shortcut. A new item read with name "A" and flag false already holds both
  // values here, so without force its name would never be compared.
  if (!AForce && AShortName == GetShortName() && AIsEnterprise == FIsEnterprise) return;
  TBaseClassifier* book = GetClassifier();
  // An item outside a book has no neighbours to clash with.
  if (!book) return;
  const QList<TBaseClassifierItem*> candidates =
      book->FindByShortName(AShortName, TShortNameComparison::CaseBlind, TShortNameScope::AllItems);
  for (const TBaseClassifierItem* candidate : candidates) {
    const auto* node = ObjectCast<TOVLTESNEnterprise>(candidate);
    // The item itself can be among the candidates, since the flag's setter checks a name already
    // stored. Enterprises are passed over: an enterprise "X" may stand beside a power system "X",
    // but clearing its flag is refused.
    if (node && node != this && !node->FIsEnterprise) {
      OVLRefuseDuplicate(this, OVLUniqueShortNameMessage(QStringLiteral("Энергосистема \""), AShortName));
      return;
    }
  }
}

QString TOVLTESNEnterprise::ToString() const {
  // The three-argument arg fills all places in one pass, so a "%3" inside a name stays as text.
  QString text = QStringLiteral("TESNEnterprise: ID = %1, Name = %2, Identifier = %3")
                     .arg(QString::number(GetID()), GetName(), GetShortName());
  text += GetParent() ? QStringLiteral(", ParentID = ") + QString::number(GetParent()->GetID())
                      : QStringLiteral(", ParentID = null");
  text += QStringLiteral(", IsEnterprise = ") + (FIsEnterprise ? QStringLiteral("-1") : QStringLiteral("0"));
  return text;
}

TClass TOVLTESNEnterprises::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TOVLTESNEnterprises>(
      QStringLiteral("TOVLTESNEnterprises"), TBaseSortedNameHierarchyClassifier::ClassInfo(), [](auto& c) {
        c.HierarchyClassifierDALSupport(QStringLiteral("TESNEnterprise"));
        // The sort column is declared on the book, not in the item's description.
        c.SortOrderDALSupport(QStringLiteral("SortOrder"));
      });
  return &info;
}

QString TOVLTESNEnterprises::GetClassifierName() const { return QStringLiteral("Энергосистемы"); }

QString TOVLTESNEnterprises::GetItemHintPart() const { return QStringLiteral("энергосистему"); }
