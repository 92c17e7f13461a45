#include "Classifiers/OVLBaseItemListU.h"

int IBaseClassifierItemList::AddObjectIntf(TObject* AObject) {
  auto* item = ObjectCast<TBaseClassifierItem>(AObject);
  if (AObject && !item)
    throw EConvertError(
        QStringLiteral("Invalid class typecast: %1 to TBaseClassifierItem").arg(AObject->ClassName()));
  return AddItemIntf(item);
}

namespace ovl_detail {

QString ItemListEntryText(const TBaseClassifierItem* AItem) {
  if (!AItem) return QStringLiteral("<empty item>");
  if (const auto* named = ObjectCast<TBaseNameClassifierItem>(AItem)) return named->GetShortName();
  if (const auto* namedTree = ObjectCast<TBaseNameHierarchyClassifierItem>(AItem))
    return namedTree->GetShortName();
  return AItem->ClassName();
}

void ThrowInvalidItemCast(const TBaseClassifierItem* AItem, TClass ATarget) {
  throw EConvertError(
      QStringLiteral("Invalid class typecast: %1 to %2").arg(AItem->ClassName(), ATarget->Name()));
}

}  // namespace ovl_detail
