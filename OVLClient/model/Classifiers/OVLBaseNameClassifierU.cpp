/*
 * Gives flat classifier items a name and a short name, and one kind a GUID as well. Each ClassInfo
 * describes its class on top of its parent's description and exposes the fields as properties
 * under fixed column and import names. Short-name writes that skip a book's checks, as in Assign,
 * go through StoreShortName, which hands the old value to ShortNameChanged so that indexes can
 * follow.
 */
#include "Classifiers/OVLBaseNameClassifierU.h"

#include "Common/OVLExceptionsU.h"
#include "Common/OVLGuidU.h"

#include <stdexcept>

namespace {
const char* const KNotNamed =
    "TBaseNameClassifierItem.Assign: assigned object not TBaseTBaseNameClassifierItem";
}

TClass TBaseNameClassifierItem::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TBaseNameClassifierItem>(
      QStringLiteral("TBaseNameClassifierItem"), TBaseClassifierItem::ClassInfo(), [](auto& c) {
        c.Property(QStringLiteral("Name"), &TBaseNameClassifierItem::GetName,
                   &TBaseNameClassifierItem::SetName)
            .PropertyMapping(QStringLiteral("Name"))
            .PropertyName(QStringLiteral("Наименование"))
            .PropertyInfo(QStringLiteral("Наименование"), 1)
            .ClassifierXMLImport(QStringLiteral("Name"))
            .UndoField();
        // SetShortName is virtual, so a call through this member pointer reaches an item's
        // override, including any uniqueness check there.
        c.Property(QStringLiteral("ShortName"), &TBaseNameClassifierItem::GetShortName,
                   &TBaseNameClassifierItem::SetShortName)
            .PropertyMapping(QStringLiteral("Identifier"))
            .PropertyName(QStringLiteral("Идентификатор"))
            .PropertyInfo(QStringLiteral("Идентификатор"), 0)
            .ClassifierXMLImport(QStringLiteral("Identifier"))
            .UndoField();
      });
  return &info;
}

void TBaseNameClassifierItem::Assign(const TBaseClassifierItem& ASource) {
  const auto* source = ObjectCast<TBaseNameClassifierItem>(&ASource);
  TBaseClassifierItem::Assign(ASource);
  // The base part is already copied when this throws, so the target is then partly assigned.
  if (!source) throw std::logic_error(KNotNamed);
  FName = source->FName;
  // GetShortName may be overridden to derive the name, so the copy stores the derived text, not
  // the source's raw field.
  StoreShortName(source->GetShortName());
}

bool TBaseNameClassifierItem::IsEqual(const TBaseClassifierItem* AValue) const {
  const auto* other = ObjectCast<TBaseNameClassifierItem>(AValue);
  if (!other) return false;
  return TBaseClassifierItem::IsEqual(AValue) && FName == other->FName &&
         GetShortName() == other->GetShortName();
}

// Blanks count as empty: "  " trims to "" and fails. The full name is not required.
bool TBaseNameClassifierItem::IsRequiredFieldFilling() const { return !GetShortName().trimmed().isEmpty(); }

void TBaseNameClassifierItem::StoreShortName(const QString& AValue) {
  if (AValue == FShortName) return;
  // The old value is kept because ShortNameChanged runs after the field already holds the new one.
  // An equal value returns earlier and notifies nobody.
  const QString old = FShortName;
  FShortName = AValue;
  ShortNameChanged(old);
}

TClass TBaseNameClassifierItemWithGuid::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TBaseNameClassifierItemWithGuid>(
      QStringLiteral("TBaseNameClassifierItemWithGuid"), TBaseNameClassifierItem::ClassInfo(), [](auto& c) {
        c.Property(QStringLiteral("GUID"), &TBaseNameClassifierItemWithGuid::GetGUID,
                   &TBaseNameClassifierItemWithGuid::SetGUID)
            .PropertyMapping(QStringLiteral("GUID"))
            .PropertyName(QStringLiteral("Шифр"))
            .PropertyInfo(QStringLiteral("Шифр"), 2)
            .ClassifierXMLImport(QStringLiteral("GUID"))
            .UndoField();
      });
  return &info;
}

TBaseNameClassifierItemWithGuid::TBaseNameClassifierItemWithGuid() : FGUID(OVLNewGuid()) {}

void TBaseNameClassifierItemWithGuid::Assign(const TBaseClassifierItem& ASource) {
  TBaseNameClassifierItem::Assign(ASource);
  // An unnamed source has already thrown std::logic_error above; this check catches named items
  // without a GUID.
  const auto* source = ObjectCast<TBaseNameClassifierItemWithGuid>(&ASource);
  if (!source)
    throw EConvertError(QStringLiteral("Invalid class typecast: %1 to TBaseNameClassifierItemWithGuid")
                            .arg(ASource.ClassName()));
  // Replaces the GUID drawn by the constructor, so source and copy share one afterwards.
  FGUID = source->FGUID;
}

QString TBaseNameClassifierItemWithGuid::GetGUIDAsString() const {
  // QUuid writes its hex digits in lower case, hence toUpper.
  return FGUID.toString(QUuid::WithBraces).toUpper();
}

OVL_DEFINE_CLASS(TBaseNameClassifier, TBaseClassifier)

TClass TBaseNameClassifier::GetItemClass() const { return TBaseNameClassifierItem::ClassInfo(); }

// The default stands in for a missing item only; an item with an empty short name yields the empty
// string.
QString GetShortNameSafe(const TBaseNameClassifierItem* AItem, const QString& ADefaultValue) {
  return AItem ? AItem->GetShortName() : ADefaultValue;
}

QString GetShortNameSafe(const TBaseNameClassifierItem* AItem) {
  return GetShortNameSafe(AItem, QStringLiteral("Не определено"));
}

QString GetNameSafe(const TBaseNameClassifierItem* AItem) {
  return AItem ? AItem->GetName() : QStringLiteral("Не определено");
}
