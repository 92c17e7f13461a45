/*
 * Keeps voltage levels unique by unit and value, and lets the book answer whether a key is taken
 * from a hash index instead of a scan. An item's setters first ask the book about the new key,
 * then store the field, then report the old key through KeyChanged so that the index follows. The
 * index is built on the first question, extended when one level is added, and dropped when levels
 * leave. While a row is being read, the check of a new unit waits until the value arrives.
 */
#include "Classifiers/OVLVoltageClassifierU.h"

TClass TOVLVoltageClassifierItem::ClassInfo() {
  // Ident comes first: the exchange file writes it before the unit and the value.
  static const TClassInfo info = TClassInfo::Describe<TOVLVoltageClassifierItem>(
      QStringLiteral("TOVLVoltageClassifierItem"), TBaseClassifierItem::ClassInfo(), [](auto& c) {
        c.ClassifierItemDALSupport(QStringLiteral("Voltage"));
        // Registered with a getter alone, since the text is derived from the value and has nothing
        // of its own to store.
        c.Property(QStringLiteral("Ident"), &TOVLVoltageClassifierItem::GetIdent)
            .ClassifierXMLImport(QStringLiteral("Ident"));
        c.Property(QStringLiteral("VoltageUnit"), &TOVLVoltageClassifierItem::GetVoltageUnit,
                   &TOVLVoltageClassifierItem::SetVoltageUnit)
            .PropertyMapping(QStringLiteral("Unit"))
            .PropertyName(QStringLiteral("Единица измерения"))
            .PropertyInfo(QStringLiteral("Единица измерения"), 1)
            .ClassifierXMLImport(QStringLiteral("Unit"))
            .UndoField();
        c.Property(QStringLiteral("VoltageValue"), &TOVLVoltageClassifierItem::GetVoltageValue,
                   &TOVLVoltageClassifierItem::SetVoltageValue)
            .PropertyMapping(QStringLiteral("Value"))
            .PropertyName(QStringLiteral("Значение"))
            .PropertyInfo(QStringLiteral("Значение"), 0, 5)
            .ClassifierXMLImport(QStringLiteral("Value"))
            .UndoField();
      });
  return &info;
}

void TOVLVoltageClassifierItem::Assign(const TBaseClassifierItem& ASource) {
  const auto& source = OVLAssignSource<TOVLVoltageClassifierItem>(ASource);
  TBaseClassifierItem::Assign(ASource);
  SetVoltageUnit(source.FVoltageUnit);
  SetVoltageValue(source.FVoltageValue);
}

bool TOVLVoltageClassifierItem::IsEqual(const TBaseClassifierItem* AValue) const {
  // A failed cast counts as unequal. The unit is compared exactly here, unlike in the key: "кВ"
  // and "КВ" are different levels for this method but clash in the book.
  const auto* other = ObjectCast<TOVLVoltageClassifierItem>(AValue);
  return other && other->FVoltageUnit == FVoltageUnit && other->FVoltageValue == FVoltageValue;
}

bool TOVLVoltageClassifierItem::IsRequiredFieldFilling() const {
  return FVoltageValue != 0 && !FVoltageUnit.trimmed().isEmpty();
}

QString TOVLVoltageClassifierItem::ConvertToString() const { return GetIdent() + u' ' + FVoltageUnit; }

QString TOVLVoltageClassifierItem::GetItemName() const { return QStringLiteral("Уровень напряжения"); }

QString TOVLVoltageClassifierItem::GetIdent() const { return OVLNumberToText(FVoltageValue); }

// Example of a read: a level holding 110 "кВ" receives the row 220 "В". Checking at once would
// test 110 "В", a key that neither the level nor the row has. The flag is set instead, and
// SetVoltageValue then tests 220 "В".
void TOVLVoltageClassifierItem::SetVoltageUnit(const QString& AValue) {
  // While a row is read the value column comes after the unit: a changed unit is checked by the value's
  // setter, with the value of the row. Keys the level already holds are not checked again.
  if (OVLIsClassifierLoading())
    FUnitUnchecked = FUnitUnchecked || AValue != FVoltageUnit;
  else
    CheckUniqueConstraint(AValue, FVoltageValue);
  // The old unit is kept because the book finds the index entry by the old key. The field must
  // change before KeyChanged runs, which reads the new key from the item.
  const QString old = FVoltageUnit;
  FVoltageUnit = AValue;
  if (auto* book = ObjectCast<TOVLVoltageClassifier>(GetClassifier()))
    book->KeyChanged(this, old, FVoltageValue);
}

void TOVLVoltageClassifierItem::SetVoltageValue(double AValue) {
  // The flag forces the check even when the value stays the same, because the new unit is already
  // stored and the key would look unchanged. It is cleared only after the check has passed.
  CheckUniqueConstraint(FVoltageUnit, AValue, FUnitUnchecked);
  FUnitUnchecked = false;
  const double old = FVoltageValue;
  FVoltageValue = AValue;
  if (auto* book = ObjectCast<TOVLVoltageClassifier>(GetClassifier()))
    book->KeyChanged(this, FVoltageUnit, old);
}

void TOVLVoltageClassifierItem::CheckUniqueConstraint(const QString& AUnit, double AValue,
                                                      bool AForce) const {
  const auto* book = ObjectCast<TOVLVoltageClassifier>(GetClassifier());
  // A level outside a book has nothing to clash with.
  if (GetNoUseCheckUniqueConstraint() || !book) return;
  if (!AForce && AUnit == FVoltageUnit && AValue == FVoltageValue) return;
  if (book->IsKeyTaken(AUnit, AValue, this))
    OVLRefuseDuplicate(this, QStringLiteral("Напряжение \"") + OVLNumberToText(AValue) + u' ' + AUnit +
                                 QStringLiteral("\" уже существует."));
}

TClass TOVLVoltageClassifier::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TOVLVoltageClassifier>(
      QStringLiteral("TOVLVoltageClassifier"), TBaseClassifier::ClassInfo(),
      [](auto& c) { c.ClassifierDALSupport(QStringLiteral("Voltage")); });
  return &info;
}

QString TOVLVoltageClassifier::GetClassifierName() const { return QStringLiteral("Уровни напряжения"); }

QString TOVLVoltageClassifier::GetItemHintPart() const { return QStringLiteral("уровень напряжения"); }

// Case folding gives 110 "кВ" and 110 "КВ" one key, while 110 and 110.5 stay apart.
TOVLVoltageClassifier::TKey TOVLVoltageClassifier::KeyOf(const QString& AUnit, double AValue) {
  // +0.0 folds -0.0, which compares equal, into one key.
  return {AUnit.toCaseFolded(), AValue + 0.0};
}

void TOVLVoltageClassifier::EnsureKeyIndex() const {
  if (FKeyIndexBuilt) return;
  FKeyIndex.clear();
  for (const auto& item : Items()) {
    const auto* level = static_cast<const TOVLVoltageClassifierItem*>(item.get());
    FKeyIndex[KeyOf(level->GetVoltageUnit(), level->GetVoltageValue())].append(level);
  }
  // ItemsChanged compares this count with the current one to tell an addition from a removal.
  FIndexedCount = GetItemCount();
  FKeyIndexBuilt = true;
}

void TOVLVoltageClassifier::ItemsChanged() {
  // One call per addition or removal: an addition appends one level, which joins the index; a removal
  // may have freed indexed levels, so the index is rebuilt when next asked.
  if (FKeyIndexBuilt && GetItemCount() == FIndexedCount + 1) {
    if (const auto* level = ObjectCast<TOVLVoltageClassifierItem>(Items().back().get())) {
      FKeyIndex[KeyOf(level->GetVoltageUnit(), level->GetVoltageValue())].append(level);
      // With 5 levels indexed, a sixth joins here. Without this step the seventh would no longer
      // be one more than the count and would cause a rebuild.
      ++FIndexedCount;
      return;
    }
  }
  FKeyIndexBuilt = false;
  FKeyIndex.clear();
}

void TOVLVoltageClassifier::KeyChanged(const TOVLVoltageClassifierItem* AnItem, const QString& AOldUnit,
                                       double AOldValue) {
  // Without an index there is nothing to move: the next build reads the current units and values.
  if (!FKeyIndexBuilt) return;
  auto old = FKeyIndex.find(KeyOf(AOldUnit, AOldValue));
  if (old == FKeyIndex.end() || !old->removeOne(AnItem)) {
    // Not indexed under its old key (it joined the book some other way): rebuild when next asked.
    FKeyIndexBuilt = false;
    FKeyIndex.clear();
    return;
  }
  // Erasing ends the use of this iterator, so the new key is looked up afresh below. That also
  // covers a change of case only, where the level returns to the key it has just left.
  if (old->isEmpty()) FKeyIndex.erase(old);
  FKeyIndex[KeyOf(AnItem->GetVoltageUnit(), AnItem->GetVoltageValue())].append(AnItem);
}

bool TOVLVoltageClassifier::IsKeyTaken(const QString& AUnit, double AValue,
                                       const TOVLVoltageClassifierItem* AExcept) const {
  EnsureKeyIndex();
  const auto bucket = FKeyIndex.constFind(KeyOf(AUnit, AValue));
  if (bucket == FKeyIndex.constEnd()) return false;
  // A key can hold several levels, since the check can be switched off per item. The level being
  // edited is passed over, so it never clashes with itself.
  for (const TOVLVoltageClassifierItem* level : *bucket)
    if (level != AExcept && level->GetClassifier() == this) return true;
  return false;
}
