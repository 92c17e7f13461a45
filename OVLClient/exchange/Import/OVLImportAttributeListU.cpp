/*
 * Compares an import item's file object with its stored counterpart and works out from the
 * differences, the user's decisions and the child items whether the item's conflicts are resolved.
 * Two paths lead to that flag: the constructor builds display rows that UpdateImportItem judges,
 * while SettleConflictsResolved compares property values directly and stops at the first undecided
 * difference. Both end in SetConflictsResolved, which settles the children before it writes the
 * flag. The two paths must apply the same rules, or opening a list would change an item's state.
 */
#include "Import/OVLImportAttributeListU.h"

#include "Classifiers/OVLBaseItemListU.h"
#include "Common/OVLRttiFunctionsU.h"

#include <QHash>

#include <cmath>
#include <mutex>
#include <typeinfo>
#include <vector>

namespace {

const QString KConflict = QStringLiteral("Конфликт");

// An item without a file object falls back to its stored object's class, so children present on
// one side only can still be matched by class name.
TClass ClassOf(const TOVLImportItem& AnItem) {
  return AnItem.GetImportObject() ? AnItem.GetImportObjectClass() : AnItem.GetOriginalObjectClass();
}

// A missing object gives an empty text, so with one side absent only the properties that show
// something count as different.
QString TextOf(const TPropertyInfo& AProperty, const TObject* AnObject) {
  return AnObject ? OVLValueToStr(AProperty, AProperty.GetValue(AnObject)) : QString();
}

// The compared properties of a class, one per visible order as the list keeps them (a later property of
// the same order replaces an earlier one); rows of child conflicts always show equal values and are left out.
// Items are also settled off the window thread while a file is read.
const std::vector<const TPropertyInfo*>& ComparedProperties(TClass AClass) {
  static std::mutex lock;
  static QHash<TClass, std::vector<const TPropertyInfo*>> cache;
  std::lock_guard guard(lock);
  auto found = cache.constFind(AClass);
  if (found != cache.cend()) return found.value();
  // A child-conflict property is entered as null, not skipped, so that it still displaces an
  // earlier property of its order: A at 3, then child row B at 3, leaves null there and neither is
  // compared.
  std::map<int, const TPropertyInfo*> byOrder;
  for (const TPropertyInfo* property : AClass->Properties())
    for (const TOVLAttribute& attribute : property->Attributes())
      if (attribute.Kind == TOVLAttributeKind::PropertyInfo)
        byOrder[attribute.VisibleOrder] =
            attribute.ChildImportConflictClassName.isEmpty() ? property : nullptr;
  std::vector<const TPropertyInfo*> compared;
  for (const auto& [order, property] : byOrder)
    if (property) compared.push_back(property);
  return cache.insert(AClass, std::move(compared)).value();
}

// Whether two values of the property certainly show the same text, decided without making it; false
// leaves the texts to decide.
bool SameValue(const TPropertyInfo& AProperty, const QVariant& ALeft, const QVariant& ARight) {
  switch (AProperty.Kind()) {
    case TPropertyKind::Boolean:
      return ALeft.toBool() == ARight.toBool();
    case TPropertyKind::Enumeration:
      return ovl_detail::EnumFromVariant(ALeft, AProperty.EnumNames()) ==
             ovl_detail::EnumFromVariant(ARight, AProperty.EnumNames());
    case TPropertyKind::Integer:
    case TPropertyKind::Int64:
      return ALeft.toLongLong() == ARight.toLongLong();
    case TPropertyKind::Float: {
      const double left = ALeft.toDouble(), right = ARight.toDouble();
      // 0.0 and -0.0 compare equal but may be shown differently, so the signs must match too; NaN
      // never equals itself and goes on to the texts.
      return left == right && std::signbit(left) == std::signbit(right);
    }
    case TPropertyKind::Date:
    case TPropertyKind::DateTime: {
      const double left = ovl_detail::DateTimeFromVariant(ALeft).Value();
      const double right = ovl_detail::DateTimeFromVariant(ARight).Value();
      return left == right && std::signbit(left) == std::signbit(right);
    }
    case TPropertyKind::Object:
      return ALeft.value<TObject*>() == ARight.value<TObject*>();
    case TPropertyKind::List: {
      // Item lists of one kind show their items in order.
      const auto* left = dynamic_cast<const IBaseClassifierItemList*>(ALeft.value<IObjectList*>());
      const auto* right = dynamic_cast<const IBaseClassifierItemList*>(ARight.value<IObjectList*>());
      // Two absent lists also end here, as the casts give null, and are left to the texts.
      if (!left || !right || typeid(*left) != typeid(*right) || left->GetCount() != right->GetCount())
        return false;
      for (int i = 0; i < left->GetCount(); ++i)
        if (left->GetItemIntf(i) != right->GetItemIntf(i)) return false;
      return true;
    }
    case TPropertyKind::Guid:
      return ovl_detail::UuidFromVariant(ALeft) == ovl_detail::UuidFromVariant(ARight);
    case TPropertyKind::String:
      // A variant holding anything but a QString is left to the texts, since its plain conversion
      // need not match what is shown.
      return ALeft.typeId() == QMetaType::QString && ARight.typeId() == QMetaType::QString &&
             ALeft.toString() == ARight.toString();
    default:
      return false;
  }
}

bool HasUndecidedDifference(const TOVLImportItem& AnItem) {
  const TObject* original = AnItem.GetOriginalObject();
  const TObject* imported = AnItem.GetImportObject();
  const TObject* iterated = original ? original : imported;
  if (!iterated) return false;
  for (const TPropertyInfo* property : ComparedProperties(iterated->ClassType())) {
    TOVLDiffAction action = daNone;
    // A recorded daNone counts as undecided, the same as no record at all.
    if (AnItem.TryGetAttributeDiffAction(property->Name(), action) && action != daNone) continue;
    if (original && imported) {
      const QVariant left = property->GetValue(original), right = property->GetValue(imported);
      // The texts are made only when the values do not settle it; they have the last word, so two
      // distinct objects shown alike are no difference.
      if (SameValue(*property, left, right)) continue;
      if (OVLValueToStr(*property, left) != OVLValueToStr(*property, right)) return true;
    } else if (TextOf(*property, original) != TextOf(*property, imported)) {
      return true;
    }
  }
  return false;
}

}  // namespace

TImportAttributeList::TImportAttributeList(TOVLImportItem& AnItem) : FItem(AnItem) {
  const TObject* original = AnItem.GetOriginalObject();
  const TObject* imported = AnItem.GetImportObject();
  const TObject* iterated = original ? original : imported;
  if (iterated)
    for (const TPropertyInfo* property : iterated->ClassType()->Properties()) {
      // Looked up ahead of the loop, so a ParentRecordField attribute gets its visible order even
      // when it precedes the PropertyInfo one.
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
          // The class name must match exactly, and one open child is enough to mark the row.
          for (const auto& child : AnItem.GetChildItems()) {
            const TClass childClass = ClassOf(*child);
            if (childClass && childClass->Name() == attribute.ChildImportConflictClassName &&
                HasConflict(*child)) {
              row->HasConflictInChilds = true;
              break;
            }
          }
          // The same word on both sides shows the conflict yet keeps the row equal, so no decision
          // is awaited on it; the children themselves hold the item open in SetConflictsResolved.
          if (row->HasConflictInChilds) row->OriginalValue = row->ImportedValue = KConflict;
        }
        TOVLDiffAction action = daNone;
        // Decisions already stored in the item survive a rebuild of the list.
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
  // Row and item are written together: UpdateImportItem reads decisions from the rows,
  // SettleConflictsResolved from the item.
  ARow.DiffAction = AnAction;
  FItem.SetAttributeDiffAction(ARow.PropertyName, AnAction);
  // A blank group means the row stands alone; without this test, deciding one ungrouped row would
  // decide all that share its blank group.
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
      // A differing child blocks until it is ready to import, while a stored-only one just needs
      // an action chosen; istNotExist falls to the default and does not block.
      return !AChild.GetIsItemReadyToImport();
    case istExistLocal:
      return AChild.GetDiffAction() == daNone;
    default:
      return false;
  }
}

void TImportAttributeList::UpdateImportItem() {
  bool decided = true;
  // With these statuses one decision covers the whole item, and decisions on single properties are
  // not consulted.
  if (FItem.GetStatus() == istNotExist || FItem.GetStatus() == istExistLocal) {
    decided = FItem.GetDiffAction() != daNone;
  } else {
    for (const auto& [order, row] : FItems)
      if (!row->IsValuesEqual() && row->DiffAction == daNone) decided = false;
  }
  SetConflictsResolved(FItem, decided);
}

void TImportAttributeList::SettleConflictsResolved(TOVLImportItem& AnItem) {
  const bool decided = AnItem.GetStatus() == istNotExist || AnItem.GetStatus() == istExistLocal
                           ? AnItem.GetDiffAction() != daNone
                           : !HasUndecidedDifference(AnItem);
  SetConflictsResolved(AnItem, decided);
}

void TImportAttributeList::SetConflictsResolved(TOVLImportItem& AnItem, bool ADecided) {
  bool openChild = false;
  // No early exit once an open child is found: every child's own flag has to be brought up to
  // date, and through the recursion its children's too.
  for (const auto& child : AnItem.GetChildItems()) {
    SettleConflictsResolved(*child);  // the child's own flag first
    // Only a child with no params at all holds the item open; one carrying some other param does
    // not, nor does an istNotExist child.
    if (child->GetStatus() != istNotExist && child->GetParams() == TOVLImportObjectParams()) openChild = true;
  }
  // istDependsDifferent keeps the flag off even when everything is decided. The flag is also
  // actively removed, so setting a needed decision back to daNone reopens the item.
  if (ADecided && !openChild && AnItem.GetStatus() != istDependsDifferent)
    AnItem.IncludeParam(iopConflictsResolved);
  else
    AnItem.ExcludeParam(iopConflictsResolved);
}
