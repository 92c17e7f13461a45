#include "Import/OVLImportAttributeListU.h"

#include "Common/OVLRttiFunctionsU.h"

namespace {

const QString KConflict = QStringLiteral("Конфликт");

TClass ClassOf(const TOVLImportItem& AnItem) {
  return AnItem.GetImportObject() ? AnItem.GetImportObjectClass() : AnItem.GetOriginalObjectClass();
}

QString TextOf(const TPropertyInfo& AProperty, const TObject* AnObject) {
  return AnObject ? OVLValueToStr(AProperty, AProperty.GetValue(AnObject)) : QString();
}

}  // namespace

TImportAttributeList::TImportAttributeList(TOVLImportItem& AnItem) : FItem(AnItem) {
  const TObject* original = AnItem.GetOriginalObject();
  const TObject* imported = AnItem.GetImportObject();
  const TObject* iterated = original ? original : imported;
  if (iterated)
    for (const TPropertyInfo* property : iterated->ClassType()->Properties()) {
      const TOVLAttribute* info = property->FindAttribute(TOVLAttributeKind::PropertyInfo);
      for (const TOVLAttribute& attribute : property->Attributes()) {
        if (attribute.Kind == TOVLAttributeKind::ParentRecordField && info)
          FParentRecordIndex = info->VisibleOrder;
        if (attribute.Kind != TOVLAttributeKind::PropertyInfo) continue;
        auto row = std::make_unique<TAttributeDifference>();
        row->AttributeName = attribute.PropertyDescription;
        row->PropertyName = property->Name();
        row->Group = attribute.Group;
        if (attribute.ChildImportConflictClassName.isEmpty()) {
          row->OriginalValue = TextOf(*property, original);
          row->ImportedValue = TextOf(*property, imported);
          row->HasConflictInChilds = !row->IsValuesEqual();
        } else {
          for (const auto& child : AnItem.GetChildItems()) {
            const TClass childClass = ClassOf(*child);
            if (childClass && childClass->Name() == attribute.ChildImportConflictClassName &&
                HasConflict(*child)) {
              row->HasConflictInChilds = true;
              break;
            }
          }
          if (row->HasConflictInChilds) row->OriginalValue = row->ImportedValue = KConflict;
        }
        TOVLDiffAction action = daNone;
        if (AnItem.TryGetAttributeDiffAction(property->Name(), action)) row->DiffAction = action;
        if (property->IsList()) FListRecordsTable.append(attribute.VisibleOrder);
        FItems[attribute.VisibleOrder] = std::move(row);
      }
    }
  UpdateImportItem();
}

TAttributeDifference* TImportAttributeList::TryGetAttributeByVisibleIndex(int AVisibleOrder) const {
  auto found = FItems.find(AVisibleOrder);
  return found == FItems.end() ? nullptr : found->second.get();
}

void TImportAttributeList::ChangeAttributeDiffAction(TAttributeDifference& ARow, TOVLDiffAction AnAction) {
  ARow.DiffAction = AnAction;
  FItem.SetAttributeDiffAction(ARow.PropertyName, AnAction);
  if (!ARow.Group.trimmed().isEmpty())
    for (auto& [order, row] : FItems)
      if (row->Group == ARow.Group) {
        row->DiffAction = AnAction;
        FItem.SetAttributeDiffAction(row->PropertyName, AnAction);
      }
  UpdateImportItem();
}

bool TImportAttributeList::HasConflict(const TOVLImportItem& AChild) {
  switch (AChild.GetStatus()) {
    case istDependsDifferent:
      return true;
    case istExistDifferent:
      return !AChild.GetIsItemReadyToImport();
    case istExistLocal:
      return AChild.GetDiffAction() == daNone;
    default:
      return false;
  }
}

void TImportAttributeList::UpdateImportItem() {
  bool decided = true;
  if (FItem.GetStatus() == istNotExist || FItem.GetStatus() == istExistLocal) {
    decided = FItem.GetDiffAction() != daNone;
  } else {
    for (const auto& [order, row] : FItems)
      if (!row->IsValuesEqual() && row->DiffAction == daNone) decided = false;
  }
  bool openChild = false;
  for (const auto& child : FItem.GetChildItems()) {
    TImportAttributeList childList(*child);  // brings the child's own flag up to date first
    if (child->GetStatus() != istNotExist && child->GetParams() == TOVLImportObjectParams()) openChild = true;
  }
  if (decided && !openChild && FItem.GetStatus() != istDependsDifferent)
    FItem.IncludeParam(iopConflictsResolved);
  else
    FItem.ExcludeParam(iopConflictsResolved);
}
