/*
 * Brings one import item into the model, with or without storing it. DoImport stops reference
 * loops, holds the lock of a card being merged and opens the session; Run then imports the
 * dependencies, adds or merges the object and details an event card. Dependencies go first because
 * references to file objects are exchanged for their stored counterparts. Their imports come back
 * into DoImport through the import helper and join the running session. Without storing, new
 * objects and copies belong to the import item instead of a book.
 */
#include "Import/OVLOneItemImporterU.h"

#include "Classifiers/BaseClassifierU.h"
#include "Classifiers/OVLBaseItemListU.h"
#include "Classifiers/OVLEstimationClassifierU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLShortCircuitFormClassifierU.h"
#include "Classifiers/OVLShortCircuitPlaceClassifierU.h"
#include "Classifiers/OVLStaffCategoryClassifierU.h"
#include "Classifiers/OVLStaffCulpabilityClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentTypeClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLIdlePeriodClassifierU.h"
#include "Common/OVLExceptionsU.h"
#include "Common/OVLFormatU.h"
#include "Common/OVLMessagesU.h"
#include "DAL/OVLDALU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "EventCards/OVLEventCardLocksManagerU.h"
#include "Import/OVLEventCardImporterU.h"
#include "Import/OVLImportHelperU.h"
#include "Import/OVLImportSessionU.h"

#include <QStringList>

#include <optional>
#include <stdexcept>

namespace {

const QString KSuccess = QStringLiteral("Запись успешно импортирована");

// Null until a handler is set; a request to show open dependencies then shows nothing.
TOVLShowDependenciesHandler ShowDependenciesHandler = nullptr;

// Items whose import runs now: a loop of references through the file comes back to one of them.
QSet<const TOVLImportItem*>& ItemsOnTheWay() {
  // Shared by all importer objects, because a nested import builds an importer of its own. It has
  // no lock, so imports have to stay on one thread.
  static QSet<const TOVLImportItem*> items;
  return items;
}

bool IsReference(const TPropertyInfo& AProperty) { return AProperty.IsObject() || AProperty.IsList(); }

// Null for a property that is no list and also for a list of something other than book items, so
// callers need one test for both.
IBaseClassifierItemList* ItemListOf(const TPropertyInfo& AProperty, const TObject& AnObject) {
  return AProperty.IsList() ? dynamic_cast<IBaseClassifierItemList*>(AProperty.GetList(&AnObject)) : nullptr;
}

// ADefault stands for an undecided property, and the callers choose it differently: the dependency
// search passes daUseImported, so undecided references are collected, while the merge passes
// daUseOriginal, so undecided properties stay as stored.
TOVLDiffAction DecisionOf(const TOVLImportItem* AnItem, const QString& AProperty, TOVLDiffAction ADefault) {
  TOVLDiffAction action = ADefault;
  if (AnItem) AnItem->TryGetAttributeDiffAction(AProperty, action);
  return action;
}

// A member that lives only with its owner (an idle period read from the file) and so belongs to no book.
bool IsOwnedMember(const TBaseClassifierItem* AnItem) {
  return AnItem && !AnItem->GetClassifier() && !OVLImportHelper()->FindItemByImportObject(AnItem);
}

// A copy of such a member for the stored owner: in its book when storing, else kept by the import item.
TBaseClassifierItem* CopyOwnedMember(const TBaseClassifierItem& AMember, bool AStoreToDB,
                                     TOVLImportItem* AKeeper) {
  // Returns a pointer the caller does not own: the copy goes to its book or to AKeeper. A class
  // without a book needs a keeper even when storing, and without either the call throws.
  TBaseClassifier* book = ClassifiersController()->GetClassifierByItemClass(AMember.ClassType());
  std::unique_ptr<TBaseClassifierItem> copy = AMember.Clone();
  copy->SetUpdateNoUseCheckUniqueConstraint(false);
  // Zero marks the copy as not yet saved, which is what SaveNewIdlePeriods looks for.
  copy->SetID(0);
  if (AStoreToDB && book) return book->AddItem(std::move(copy));
  if (!AKeeper) throw std::logic_error("CopyOwnedMember: nothing keeps the copy");
  return static_cast<TBaseClassifierItem*>(AKeeper->KeepObject(std::move(copy)));
}

// The item that keeps the copies a non-storing import makes, while its import runs.
thread_local TOVLImportItem* KeeperOfCopies = nullptr;

// The idle periods of a stored device function are written by the importer: the function's own save
// writes its row and equipment links only.
void SaveNewIdlePeriods(TBaseClassifierItem& AnOwner) {
  auto* function = ObjectCast<TOVLSecondEquipment>(&AnOwner);
  if (!function) return;
  for (TOVLIdlePeriod* period : function->GetIdlePeriods()) {
    // A positive ID means the period already has its row; only the fresh copies are written.
    if (!period || period->GetID() > 0) continue;
    period->SetSecondEquipmentID(function->GetID());
    period->SetModified(true);
  }
}

}  // namespace

// ---- dependencies --------------------------------------------------------------------------------------

void TDependenciesList::FindDependencies(const TObject* AnObject, const TOVLImportItem* AnItem) {
  // Walks the marked references depth first, together with AddDependence. A reference decided as
  // daUseOriginal is left out, because the merge will not copy it and so does not need its target.
  if (!AnObject) return;
  for (const TPropertyInfo* property : AnObject->ClassType()->Properties()) {
    if (!property->HasAttribute(TOVLAttributeKind::PropertyInfo) || !IsReference(*property)) continue;
    if (DecisionOf(AnItem, property->Name(), daUseImported) == daUseOriginal) continue;
    if (property->IsObject()) {
      TObject* value = property->GetObject(AnObject);
      if (!value) continue;
      auto* item = ObjectCast<TBaseClassifierItem>(value);
      // A single reference to something that is no book item stops the import here, whereas such a
      // member of a list is passed over below.
      if (!item)
        throw std::logic_error(
            QString(QStringLiteral("Зависимость не добавлена - ") + value->ClassName()).toStdString());
      AddDependence(item);
      continue;
    }
    if (IObjectList* list = property->GetList(AnObject))
      for (int i = 0; i < list->GetCount(); ++i)
        if (auto* member = ObjectCast<TBaseClassifierItem>(list->GetObjectIntf(i))) AddDependence(member);
  }
  const auto* card = ObjectCast<TOVLEventCard>(AnObject);
  if (!card) return;
  // The references of the sub-objects, whatever the decisions: the card cannot be stored without them.
  auto addEstimated = [this](const TOVLBaseEstimatedCard* ASub) {
    AddDependence(ASub->GetEstimation());
    for (TOVLTechnicalReason* reason : ASub->GetTechnicalReasons()) AddDependence(reason);
    for (const TOVLBaseStaffCulpability* entry : ASub->GetStaffCulpabilities()) {
      AddDependence(entry->GetStaffCulpability());
      AddDependence(entry->GetStaffCategory());
      AddDependence(entry->GetOrganization());
    }
  };
  for (const TOVLShortCircuit* circuit : card->GetShortCircuits()) {
    AddDependence(circuit->GetShortCircuitForm());
    AddDependence(circuit->GetShortCircuitPlace());
  }
  for (const TOVLSecondEquipmentCard* device : card->GetSecondEquipmentCards()) {
    AddDependence(device->GetSecondEquipment());
    addEstimated(device);
  }
  for (const TOVLSecondEquipmentTypeCard* complex : card->GetSecondEquipmentTypeCards()) {
    AddDependence(complex->GetSecondEquipmentType());
    addEstimated(complex);
  }
  for (const TOVLFunctionCard* function : card->GetFunctionCards()) {
    AddDependence(function->GetSecondEquipment());
    AddDependence(function->GetStaffCulpability());
    AddDependence(function->GetCulpableOrganization());
    addEstimated(function);
  }
}

// The object is entered in FListed before its own references are followed, which ends loops: with
// A needing B and B needing A, the second call for A returns at once. An object is listed ahead of
// what it needs, so the list is not an import order. Objects without an import item are listed but
// not followed further.
void TDependenciesList::AddDependence(TBaseClassifierItem* AnObject) {
  if (!AnObject || FListed.contains(AnObject)) return;
  FListed.insert(AnObject);
  FItems.append(AnObject);
  // What an imported item needed is stored already.
  if (TOVLImportItem* item = OVLImportHelper()->FindItemByImportObject(AnObject);
      item && item->GetStatus() != istImportComplete)
    FindDependencies(AnObject, item);
}

// ---- the importer --------------------------------------------------------------------------------------

TOVLOneItemImporter::TOVLOneItemImporter(TOVLImportItem& AnItem)
    : FItem(AnItem), FEventCardImporter(std::make_unique<TOVLEventCardImporter>()) {}

// Defined here because deleting the event card importer through its unique_ptr needs the complete
// type.
TOVLOneItemImporter::~TOVLOneItemImporter() = default;

// Runs once per importer, so FNotImported is a snapshot: an item imported later stays in the list.
// Fresh statuses need a new importer.
void TOVLOneItemImporter::CollectDependencies() {
  if (FDependencies) return;
  FDependencies = std::make_unique<TDependenciesList>();
  FDependencies->FindDependencies(FItem.GetImportObject(), &FItem);
  for (TBaseClassifierItem* object : FDependencies->Items()) {
    TOVLImportItem* item = OVLImportHelper()->FindItemByImportObject(object);
    // The item itself can turn up here: the search starts from its object without entering it in
    // FListed, so a loop of references lists it.
    if (!item || item == &FItem) continue;
    // istExistDifferent still counts as open, since its merge has not been done.
    if (item->GetStatus() == istExistAnalogue || item->GetStatus() == istImportComplete) continue;
    FNotImported.append(item);
  }
}

const QList<TOVLImportItem*>& TOVLOneItemImporter::NotImportedDependencies() {
  CollectDependencies();
  return FNotImported;
}

// Dependencies of the item's own class do not count: a tree item waiting for its parent from the
// same book does not break the order between books.
bool TOVLOneItemImporter::HasNotImportedDependencies() {
  const TClass own = FItem.GetImportObjectClass();
  for (const TOVLImportItem* item : NotImportedDependencies())
    if (item->GetImportObjectClass() != own) return true;
  return false;
}

void TOVLOneItemImporter::ShowImportDependencies() {
  const QList<TOVLImportItem*>& items = NotImportedDependencies();
  if (items.isEmpty()) {
    OVLShowInfoMessage(QStringLiteral("Нет зависимостей для добавления в базу"));
    return;
  }
  if (ShowDependenciesHandler) ShowDependenciesHandler(items);
}

// Puts up the card lock, the on-the-way mark and the session scope, in that order. They are taken
// down in reverse: a rollback is complete before the item leaves the set, and the lock is given up
// last, so no other client can open the card while its values are being put back.
bool TOVLOneItemImporter::DoImport(bool AStoreToDB) {
  // An item whose import is on the way already (a loop of references) is not begun again.
  if (ItemsOnTheWay().contains(&FItem)) return true;
  const TOVLImportObjectStatus status = FItem.GetStatus();
  // A new card has no stored card to protect, so only a merge asks for the lock.
  const bool merging = status == istExistDifferent || status == istDependsDifferent;
  // A card another client edits is not touched; held for the merge so that no editor opens it meanwhile.
  std::optional<int> heldLock;
  if (const auto* card = merging ? ObjectCast<TOVLEventCard>(FItem.GetOriginalObject()) : nullptr;
      card && card->GetID() > 0) {
    // A storing import takes the lock, while one that does not store only asks whether somebody
    // holds it and leaves no lock behind.
    const bool refused = AStoreToDB ? !TOVLEventCardLocksManager::TryOpenEventCard(card->GetID())
                                    : TOVLEventCardLocksManager::IsLocked(card->GetID());
    if (refused)
      throw EOVLImportError(
          Format(QStringLiteral("Событие №%d от %s доступно только для просмотра"),
                 {card->GetID(), card->GetTimestamp().ToString(QStringLiteral("hh:mm dd.MM.yyyy"))}));
    // Set only after the lock was obtained, so that the release below cannot delete the lock of
    // another client.
    if (AStoreToDB) heldLock = card->GetID();
  }
  struct TLockRelease {
    std::optional<int>& Lock;
    ~TLockRelease() {
      if (!Lock) return;
      // An exception leaving a destructor during a rollback would end the program, so a failed
      // release is swallowed.
      try {
        TOVLEventCardLocksManager::DeleteLock(*Lock);
      } catch (const Exception&) {
        // an unreleased lock goes stale on its own
      }
    }
  } release{heldLock};

  ItemsOnTheWay().insert(&FItem);
  // Removes the mark on each way out, exceptions included. An entry left behind would make the
  // next import of this item return true without doing anything.
  struct TLeave {
    TOVLImportItem* Item;
    ~TLeave() { ItemsOnTheWay().remove(Item); }
  } leave{&FItem};

  // No session is opened in this case, so the code reached from Run may use
  // TOVLImportSession::Active() only under AStoreToDB.
  if (!AStoreToDB) return Run(false);
  std::optional<TOVLImportSession::TScope> scope(std::in_place);
  const bool outermost = scope->IsOutermost();
  try {
    (*scope)->RememberItem(FItem);
    const bool result = Run(true);
    // A false result commits too: it means that messages were collected on the item. Only an
    // exception rolls the import back.
    scope->Commit();
    return result;
  } catch (const Exception& e) {
    // A joined import passes its failure on, since only the outermost scope can roll back. The
    // message therefore lands on the item the user started with.
    if (!outermost) throw;
    // Rolled back first: that puts the item's messages back as well.
    scope.reset();
    FItem.AddMessage(e.Message());
    FItem.SetHasErrorMessage(true);
    throw;
  }
}

// Works on three statuses only. An item that is an analogue, complete or local has nothing to
// import and answers with its error flag.
bool TOVLOneItemImporter::Run(bool AStoreToDB) {
  const TOVLImportObjectStatus status = FItem.GetStatus();
  if (status != istNotExist && status != istExistDifferent && status != istDependsDifferent)
    return !FItem.GetHasErrorMessage();
  // Before the object itself, so that CorrectReference finds counterparts for its references.
  // Otherwise storing would turn them into null.
  if (AStoreToDB) ImportDependencies();
  // Takes down the former keeper when constructed, so it has to stand before the assignment below.
  // Restoring it on exit keeps a nested import from leaving its own item behind as keeper.
  struct TKeeper {
    TOVLImportItem* Previous = KeeperOfCopies;
    ~TKeeper() { KeeperOfCopies = Previous; }
  } keeper;
  KeeperOfCopies = &FItem;
  IHashSet<QString> errors = TCollections::CreateHashSet<QString>();
  if (status == istNotExist) {
    TBaseClassifierItem* created = AddNewObject(AStoreToDB);
    DetailEventCard(created, AStoreToDB, errors);
    // From here on CorrectReference answers a reference to the file's object with this one.
    FItem.SetOriginalObject(created);
  } else {
    MergeObject(AStoreToDB);
    DetailEventCard(ObjectCast<TBaseClassifierItem>(FItem.GetOriginalObject()), AStoreToDB, errors);
  }
  // Set even if errors were collected: a later Run returns early on this status, and the error
  // flag alone tells that something went wrong.
  FItem.SetStatus(istImportComplete);
  SetResultMessages(errors);
  return !FItem.GetHasErrorMessage();
}

// Imports the open dependencies class by class. If the priority names X before Y, the items Y1,
// X1, Y2 go in as X1, then Y1 and Y2. The list stays valid through the nested imports, because
// each of them builds its own importer.
void TOVLOneItemImporter::ImportDependencies() {
  const QList<TOVLImportItem*>& items = NotImportedDependencies();
  if (items.isEmpty()) return;
  for (TOVLImportItem* item : items) {
    // All of them are remembered before the first is imported, so the undo brings back the state
    // before this import and not one halfway through it.
    TOVLImportSession::Active()->RememberItem(*item);
    TOVLImportSession::Active()->RememberObject(ObjectCast<TBaseClassifierItem>(item->GetOriginalObject()));
  }
  for (TClass itemClass : TOVLImportHelper::ImportPriority()) {
    QList<TOVLImportItem*> ofClass;
    for (TOVLImportItem* item : items)
      if (item->GetImportObject() && item->GetImportObject()->InheritsFrom(itemClass)) ofClass.append(item);
    // One transaction for the object and what it needs: the first failure ends the whole import.
    OVLImportHelper()->ImportList(&ofClass, true, true);
  }
}

// An object without an import item is returned as it is, for it is a book object or a member owned
// by another object. A file object yields its counterpart; one without a counterpart yields null
// when storing and itself otherwise.
TObject* TOVLOneItemImporter::CorrectReference(TObject* AnObject, bool AStoreToDB) {
  TOVLImportItem* item = OVLImportHelper()->FindItemByImportObject(AnObject);
  if (!item) return AnObject;
  if (item->GetOriginalObject()) return item->GetOriginalObject();
  // An object of the file that is not stored must not reach a stored object.
  return AStoreToDB ? nullptr : AnObject;
}

// Redirects the marked references of a newly created object, which still point to what the file's
// object pointed to. Read-only object properties are skipped because they have no setter; lists
// are changed in place.
void TOVLOneItemImporter::CorrectDependencies(TObject& AnObject, bool AStoreToDB) {
  for (const TPropertyInfo* property : AnObject.ClassType()->Properties()) {
    if (!property->HasAttribute(TOVLAttributeKind::PropertyInfo) || !IsReference(*property)) continue;
    if (property->IsObject()) {
      if (property->IsReadOnly()) continue;
      TObject* value = property->GetObject(&AnObject);
      if (!value) continue;
      if (!ObjectCast<TBaseClassifierItem>(value))
        throw std::logic_error(
            QString(QStringLiteral("Зависимость не заменена - ") + value->ClassName()).toStdString());
      TObject* corrected = CorrectReference(value, AStoreToDB);
      if (corrected != value) property->SetObject(&AnObject, corrected);
      continue;
    }
    IBaseClassifierItemList* list = ItemListOf(*property, AnObject);
    if (!list) continue;
    // The new members are gathered apart, because the list must not change while it is read by
    // index. It is refilled only if something differs.
    QList<TBaseClassifierItem*> members;
    bool changed = false;
    for (int i = 0; i < list->GetCount(); ++i) {
      TBaseClassifierItem* member = list->GetItemIntf(i);
      auto* corrected = static_cast<TBaseClassifierItem*>(CorrectReference(member, AStoreToDB));
      // The second half covers an entry that was null already: corrected equals member, yet
      // storing drops the entry, so the list has to be rebuilt. Storing [A1, null, B], where A1
      // has the counterpart A, gives [A, B].
      if (corrected != member || (!corrected && AStoreToDB)) changed = true;
      // Without a copy the new object would share the member with the file's object, although such
      // a member belongs to one owner.
      if (IsOwnedMember(corrected)) {
        corrected = CopyOwnedMember(*corrected, AStoreToDB, KeeperOfCopies);
        changed = true;
      }
      // A stored list holds no empty entry: a link row cannot point to nothing.
      if (corrected || !AStoreToDB) members.append(corrected);
    }
    if (!changed) continue;
    list->Clear();
    for (TBaseClassifierItem* member : members) list->AddItemIntf(member);
  }
}

// Takes over one property whose decision has been made. For item lists daMerge unites and the
// other decision replaces: with A and B stored, and B1 and C1 imported whose counterparts are B
// and C, daMerge gives A, B, C and daUseImported gives B, C. Other properties are overwritten.
void TOVLOneItemImporter::CopyProperty(TObject& AStored, const TObject& AnImported, bool AStoreToDB,
                                       TOVLDiffAction AnAction, const TPropertyInfo& AProperty) {
  IBaseClassifierItemList* stored = ItemListOf(AProperty, AStored);
  IBaseClassifierItemList* imported = ItemListOf(AProperty, AnImported);
  if (stored && imported) {
    // The link rows follow the list: the owner's save rewrites them in the same transaction.
    QList<TBaseClassifierItem*> removed;
    // Only a replacement fills removed; after a merge it is empty, so no former member can be
    // deleted below.
    if (AnAction != daMerge) {
      for (int i = 0; i < stored->GetCount(); ++i) removed.append(stored->GetItemIntf(i));
      stored->Clear();
    }
    for (int i = 0; i < imported->GetCount(); ++i) {
      auto* member =
          static_cast<TBaseClassifierItem*>(CorrectReference(imported->GetItemIntf(i), AStoreToDB));
      if (!member && AStoreToDB) continue;
      if (IsOwnedMember(member)) member = CopyOwnedMember(*member, AStoreToDB, KeeperOfCopies);
      if (!stored->ContainsItem(member)) stored->AddItemIntf(member);
      // A member that comes back is struck off. Idle periods read from the file come in as new
      // copies, so the former periods stay in removed and are deleted.
      removed.removeAll(member);
    }
    // Members that only the stored owner had (its idle periods) go with their rows.
    if (AStoreToDB)
      for (TBaseClassifierItem* member : removed)
        if (auto* period = ObjectCast<TOVLIdlePeriod>(member); period && period->GetID() > 0) {
          // The row goes first, while the period is still there to name it and its book.
          OVLDALService()->DeleteObject(period);
          if (TBaseClassifier* book = period->GetClassifier()) book->DeleteItem(period);
        }
    return;
  }
  if (AProperty.IsObject()) {
    AProperty.SetObject(&AStored, CorrectReference(AProperty.GetObject(&AnImported), AStoreToDB));
    return;
  }
  AProperty.SetValue(&AStored, AProperty.GetValue(&AnImported));
}

// The caller does not own the result: it belongs to the import item, to its tree parent or to the
// book, depending on AStoreToDB and on whether it has a parent.
TBaseClassifierItem* TOVLOneItemImporter::AddNewObject(bool AStoreToDB) {
  const auto* imported = ObjectCast<TBaseClassifierItem>(FItem.GetImportObject());
  if (!imported) throw std::logic_error("TOVLOneItemImporter: the import object is no reference-book item");
  TBaseClassifier* book = ClassifiersController()->GetClassifierByItemClass(imported->ClassType());
  if (!book)
    throw std::logic_error(
        QString(QStringLiteral("TOVLOneItemImporter: no book holds ") + imported->ClassName()).toStdString());
  std::unique_ptr<TBaseClassifierItem> created = book->CreateItem();
  // Assign comes before the ID is cleared and the references are corrected, since it would
  // otherwise bring the file's values back.
  created->Assign(*imported);
  // The sender's ID is no row here: a new item is inserted.
  created->SetID(0);
  CorrectDependencies(*created, AStoreToDB);
  // Taken before the ownership moves on. The object stays at its address, so the pointer holds
  // whoever owns it afterwards.
  TBaseClassifierItem* result = created.get();
  if (!AStoreToDB) {
    // Nothing of the books changes: the new object is the item's own.
    created->SetClassifier(nullptr);
    return static_cast<TBaseClassifierItem*>(FItem.KeepObject(std::move(created)));
  }
  auto* tree = ObjectCast<TBaseHierarchyClassifierItem>(result);
  if (TBaseHierarchyClassifierItem* parent = tree ? tree->GetParent() : nullptr) {
    // Set by hand, because a child goes to its parent and does not pass through the book's
    // AddItem.
    tree->SetClassifier(book);
    parent->InsertChild(std::unique_ptr<TBaseHierarchyClassifierItem>(tree));
    created.release();
    // The book journal follows the roots only: a new child leaves its parent on failure, and lives on
    // until the books are put back, since later objects may still refer to it.
    auto kept = std::make_shared<std::unique_ptr<TBaseHierarchyClassifierItem>>();
    // The undo is stored as a std::function, which must be copyable, so the extracted child is
    // held through a shared_ptr to its unique_ptr. It lives as long as the undo action does.
    TOVLImportSession::Active()->OnRollback([parent, tree, kept] { *kept = parent->ExtractChild(tree); });
  } else {
    if (tree) tree->SetParent(nullptr);
    book->AddItem(std::move(created));
  }
  // Stays ahead of SaveNewIdlePeriods, which copies the owner's ID into the periods; that ID was
  // set to 0 above.
  result->SetModified(true);
  SaveNewIdlePeriods(*result);
  return result;
}

// Changes the counterpart in place, property by property, as the user decided. Without a
// counterpart or an import object nothing happens.
void TOVLOneItemImporter::MergeObject(bool AStoreToDB) {
  TObject* stored = FItem.GetOriginalObject();
  const TObject* imported = FItem.GetImportObject();
  if (!stored || !imported) return;
  auto* storedItem = ObjectCast<TBaseClassifierItem>(stored);
  // Has to precede the first change, for the undo restores the values as they are at this moment.
  if (AStoreToDB) TOVLImportSession::Active()->RememberObject(storedItem);
  auto* tree = ObjectCast<TBaseHierarchyClassifierItem>(stored);
  // Read before the loop, which may give the item a new parent; the comparison after it needs the
  // old one.
  TBaseHierarchyClassifierItem* previousParent = tree ? tree->GetParent() : nullptr;
  for (const TPropertyInfo* property : imported->ClassType()->Properties()) {
    // Item lists have no setter: they are changed in place.
    if (!property->HasAttribute(TOVLAttributeKind::PropertyInfo) ||
        (property->IsReadOnly() && !property->IsList()))
      continue;
    const TOVLDiffAction action = DecisionOf(&FItem, property->Name(), daUseOriginal);
    if (action == daUseImported || action == daMerge)
      CopyProperty(*stored, *imported, AStoreToDB, action, *property);
  }
  if (AStoreToDB && storedItem) {
    storedItem->SetModified(true);
    SaveNewIdlePeriods(*storedItem);
  }
  // A new parent takes the item among its children once the import holds: the save wrote the row.
  if (AStoreToDB && tree && tree->GetParent() != previousParent && tree->GetClassifier())
    TOVLImportSession::Active()->OnCommit([tree, previousParent] {
      // The merge changed the parent reference only: until now the item still sits among the
      // children of its former parent, or among the roots of the book. It is taken out there and
      // put where the reference points, so a child can become a root and a root a child.
      TBaseClassifier* book = tree->GetClassifier();
      TBaseHierarchyClassifierItem* parent = tree->GetParent();
      std::unique_ptr<TBaseClassifierItem> moved;
      if (previousParent)
        moved = previousParent->ExtractChild(tree);
      else
        moved = book->ExtractItem(tree);
      // The item was not where the former parent suggested, so there is nothing to move.
      if (!moved) return;
      if (parent) {
        parent->InsertChild(std::unique_ptr<TBaseHierarchyClassifierItem>(
            static_cast<TBaseHierarchyClassifierItem*>(moved.release())));
      } else {
        book->AddItem(std::move(moved));
      }
    });
}

// For other classes AnErrors keeps the empty set made by Run, which counts as success; for a card
// it is replaced by the set the card importer returns.
void TOVLOneItemImporter::DetailEventCard(TBaseClassifierItem* ATarget, bool AStoreToDB,
                                          IHashSet<QString>& AnErrors) {
  auto* target = ObjectCast<TOVLEventCard>(ATarget);
  auto* imported = ObjectCast<TOVLEventCard>(FItem.GetImportObject());
  if (!target || !imported) return;
  AnErrors = FEventCardImporter->DoDetailEventCard(FItem, *imported, AStoreToDB, *target);
}

// The error flag set here is what Run returns in negated form, so collected card errors make the
// import answer false without undoing it.
void TOVLOneItemImporter::SetResultMessages(const IHashSet<QString>& AnErrors) {
  if (!AnErrors || AnErrors->GetCount() == 0) {
    FItem.SetMessage(KSuccess);
    return;
  }
  FItem.AddMessages(AnErrors);
  FItem.SetHasErrorMessage(true);
}

// ---- registration --------------------------------------------------------------------------------------

void OVLSetShowDependenciesHandler(TOVLShowDependenciesHandler AHandler) {
  ShowDependenciesHandler = AHandler;
}

// Asks at most once: the first item that needs something of another class puts the question for
// the whole list, and the rest is not examined. Without such an item the answer is true and no
// question appears. Searching the dependencies changes no item.
bool OVLConfirmImportOrder(const QList<TOVLImportItem*>& AnItems) {
  for (TOVLImportItem* item : AnItems) {
    if (!item || item->GetNotNeedImport()) continue;
    if (!TOVLOneItemImporter(*item).HasNotImportedDependencies()) continue;
    return OVLYesNoMessageEx(
        QStringLiteral("Нарушен рекомендуемый порядок импорта"),
        QStringLiteral("Нарушен рекомендуемый порядок импорта, в связи с чем импорт может занять длительное "
                       "время и его остановка будет невозможна. Вы уверены, что хотите импортировать данный "
                       "справочник сейчас?"));
  }
  return true;
}

// Builds a new importer for each call, so its dependency list reflects the statuses of that
// moment. The helper also uses this function for the dependencies, which is how DoImport comes to
// run inside itself.
void OVLRegisterOneItemImporter() {
  OVLImportHelper()->SetOneItemImporter([](TOVLImportItem& AnItem, bool AStoreToDB) {
    return TOVLOneItemImporter(AnItem).DoImport(AStoreToDB);
  });
}
