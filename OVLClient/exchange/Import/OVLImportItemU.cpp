/*
 * Keeps the state of one imported object and derives from it what the user sees and whether the
 * item can be imported. Verification status, parameters and the whole-object decision are stored
 * separately; GetVisualStatus folds them into one value, and the three yes/no queries below it
 * read only that value, so they follow each change at once. Objects are referred to by plain
 * pointers, while a separate owning list frees just those handed over to the item or copied for
 * export. CloneForExport builds on both parts, copying the state and giving the clone objects of
 * its own.
 */
#include "Import/OVLImportItemU.h"

#include "Classifiers/BaseClassifierU.h"
#include "EventCards/OVLEventCardClassifierU.h"

#include <array>
#include <stdexcept>

namespace {

// Indexed by the ordinal of TOVLDiffAction, so the order must match the enum: daMerge is 3 and
// finds "daMerge". A new enumerator needs its name at the same position.
const std::array<QString, 6> KDiffActionNames = {
    QStringLiteral("daNone"),  QStringLiteral("daUseOriginal"), QStringLiteral("daUseImported"),
    QStringLiteral("daMerge"), QStringLiteral("daDelete"),      QStringLiteral("daChecked"),
};

}  // namespace

// An ordinal outside 0 to 5 raises std::out_of_range through at().
QString OVLDiffActionName(TOVLDiffAction AValue) { return KDiffActionNames.at(static_cast<size_t>(AValue)); }

// AValue is left untouched when no name matches.
bool OVLTryParseDiffAction(const QString& AText, TOVLDiffAction& AValue) {
  for (size_t i = 0; i < KDiffActionNames.size(); ++i)
    if (KDiffActionNames[i] == AText) {
      AValue = static_cast<TOVLDiffAction>(i);
      return true;
    }
  return false;
}

OVL_DEFINE_CLASS(TOVLImportItem, TObject)

// Room for the one message most items get, not for dozens.
TOVLImportItem::TOVLImportItem() : FMessages(TCollections::CreateHashSet<QString>(1)) {}

TOVLImportItem::~TOVLImportItem() = default;

void TOVLImportItem::SetMessage(const QString& AText) {
  FMessages->Clear();
  FMessages->Add(AText);
}

bool TOVLImportItem::TryGetAttributeDiffAction(const QString& AnAttribute, TOVLDiffAction& AValue) const {
  for (const auto& [name, action] : FAttributeDiffActions)
    if (name == AnAttribute) {
      AValue = action;
      return true;
    }
  return false;
}

// Appending only after the search fails keeps at most one pair per attribute, which lets
// TryGetAttributeDiffAction stop at the first match.
void TOVLImportItem::SetAttributeDiffAction(const QString& AnAttribute, TOVLDiffAction AValue) {
  for (auto& [name, action] : FAttributeDiffActions)
    if (name == AnAttribute) {
      action = AValue;
      return;
    }
  FAttributeDiffActions.append({AnAttribute, AValue});
}

void TOVLImportItem::ClearAttributeDiffActions() { FAttributeDiffActions.clear(); }

TOVLImportItem* TOVLImportItem::AddChildItem(std::unique_ptr<TOVLImportItem> AnItem) {
  FChildItems.push_back(std::move(AnItem));
  return FChildItems.back().get();
}

// Pointers obtained from AddChildItem or GetChildItemsByClass dangle once their child is removed
// here.
void TOVLImportItem::RemoveChildItems(const std::function<bool(const TOVLImportItem&)>& APredicate) {
  std::erase_if(FChildItems,
                [&](const std::unique_ptr<TOVLImportItem>& AChild) { return APredicate(*AChild); });
}

// An import object adopted earlier is not freed by a second call; it stays in the owning list
// until the item goes.
TObject* TOVLImportItem::AdoptImportObject(std::unique_ptr<TObject> AValue) {
  FImportObject = KeepObject(std::move(AValue));
  return FImportObject;
}

// The returned pointer survives later growth of the list, since only the owning pointers move, not
// the objects.
TObject* TOVLImportItem::KeepObject(std::unique_ptr<TObject> AValue) {
  FOwnedObjects.push_back(std::move(AValue));
  return FOwnedObjects.back().get();
}

QList<TOVLImportItem*> TOVLImportItem::GetChildItemsByClass(TClass AClass) const {
  QList<TOVLImportItem*> result;
  for (const auto& child : FChildItems)
    if (child->GetImportObjectClass() == AClass || child->GetOriginalObjectClass() == AClass)
      result.append(child.get());
  return result;
}

// For example, istExistDifferent gives isConflict, and isConflictResolved once
// iopConflictsResolved is set; that parameter has no effect on the other statuses handled above.
TOVLImportStatus TOVLImportItem::GetVisualStatus() const {
  switch (FStatus) {
    case istExistAnalogue:
      return isNoNeedImport;
    case istNotExist:
      return isReadyToImport;
    case istImportComplete:
      return isImportComplete;
    case istExistLocal:
      return FDiffAction == daDelete ? isDeleteLocal : isNotChanged;
    case istExistDifferent:
    case istDependsDifferent:
      break;
  }
  return HasParam(iopConflictsResolved) ? isConflictResolved : isConflict;
}

// isNoNeedImport counts as ready here and also satisfies GetNotNeedImport, so the two answers do
// not exclude each other.
bool TOVLImportItem::GetIsItemReadyToImport() const {
  const TOVLImportStatus status = GetVisualStatus();
  return status == isNoNeedImport || status == isReadyToImport || status == isConflictResolved;
}

bool TOVLImportItem::GetNotNeedImport() const {
  const TOVLImportStatus status = GetVisualStatus();
  return status == isNoNeedImport || status == isImportComplete;
}

bool TOVLImportItem::GetHasConflictOrResolved() const {
  const TOVLImportStatus status = GetVisualStatus();
  return status == isConflict || status == isConflictResolved || status == isNotChanged;
}

TObject* TOVLImportItem::CopyForExport(const TObject* AnObject, bool ANoUseCheckUniqueConstraint) {
  const auto* source = ObjectCast<TBaseClassifierItem>(AnObject);
  if (!source) throw std::logic_error("CloneForExport: the object is not a reference-book item");
  TBaseClassifier* book = ClassifiersController()->GetClassifierByItemClass(source->ClassType());
  if (!book)
    throw std::logic_error("CloneForExport: no book holds items of " + source->ClassName().toStdString());
  std::unique_ptr<TBaseClassifierItem> copy = book->CreateItem(ANoUseCheckUniqueConstraint);
  copy->Assign(*source);
  // The cast relies on the book creating items of the source's own class.
  if (const auto* card = ObjectCast<TOVLEventCard>(source))
    static_cast<TOVLEventCard*>(copy.get())->AssignEventCardEquipmentCards(*card);
  FOwnedObjects.push_back(std::move(copy));
  return FOwnedObjects.back().get();
}

std::unique_ptr<TOVLImportItem> TOVLImportItem::CloneForExport() const {
  // The clone is freed with whatever it already holds when a step raises.
  auto clone = std::make_unique<TOVLImportItem>();
  clone->AddMessages(FMessages);
  clone->FStatus = FStatus;
  clone->FParams = FParams;
  clone->FDiffAction = FDiffAction;
  // The element tree is shared with the source item, not copied.
  clone->FXmlNode = FXmlNode;
  clone->FHasErrorMessage = FHasErrorMessage;
  if (FImportObject) clone->FImportObject = clone->CopyForExport(FImportObject, false);
  if (FOriginalObject) clone->FOriginalObject = clone->CopyForExport(FOriginalObject, true);
  clone->FAttributeDiffActions = FAttributeDiffActions;
  for (const auto& child : FChildItems) clone->AddChildItem(child->CloneForExport());
  return clone;
}
