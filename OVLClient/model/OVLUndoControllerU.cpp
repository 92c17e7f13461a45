/*
 * Keeps a stack of undo records and reverts the newest one on request. UndoLastAction opens a
 * transaction, picks a handler by the record's type, and the handler changes the objects in the
 * books and writes their rows while a journal collects the steps that put memory back. Success
 * commits both and drops the record; an exception undoes both and leaves it on the stack. An
 * object put back may get a new ID, so the handlers that re-create one item then rewrite the old
 * ID in the stored records. The handlers use FJournal without a test and therefore must run inside
 * UndoLastAction.
 */
#include "OVLUndoControllerU.h"

#include "OVLUndoJournalU.h"

#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLBaseItemListU.h"
#include "Classifiers/OVLBaseNameHierarchyClassifierU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLTechnicalReasonClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLIdlePeriodClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentTypeClassifierU.h"
#include "DAL/OVLClassifierExtensionU.h"
#include "DAL/OVLDALU.h"
#include "EventCards/OVLCardStaffCulpabilitiesU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "EventCards/OVLSECardStaffCulpabilitiesU.h"
#include "EventCards/OVLSETypeCardStaffCulpabilitiesU.h"
#include "platform/db/OVLDbConnection.h"

#include <QSet>

#include <algorithm>
#include <functional>
#include <optional>

OVL_DEFINE_CLASS(TOVLUndoController, TBaseSingleton)

TOVLUndoController* OVLUndoController() { return TOVLUndoController::Instance(); }

namespace {

const QString KUnknownUndoKind = QStringLiteral("Неизвестный тип отмены действий");
const QString KUnknownLinkKind = QStringLiteral("Неизвестный тип связи объектов");
const QString KParentProperty = QStringLiteral("Parent");
const QString KSortOrderProperty = QStringLiteral("SortOrder");

// The provider sits in a function-local static, so it exists at first use whatever the order of
// static initialisation. It stays null until OVLSetActivePageClassifier supplies one, which
// GetClassifier allows for.
std::shared_ptr<IOVLActivePageClassifier>& ActivePageClassifier() {
  static std::shared_ptr<IOVLActivePageClassifier> provider;
  return provider;
}

[[noreturn]] void Assert(const QString& AText) { throw EAssertionFailed(AText); }

// A reference to an object is stored as a book and an ID and is resolved at this moment, so a
// property can find an object that was re-created after the record was made, provided
// ChangeReferenceIDs has updated the ID.
void SetUndoValue(TBaseClassifierItem* AnItem, const TPropertyInfo& AProperty, const QVariant& AValue) {
  if (AValue.metaType() == QMetaType::fromType<TUndoObjectRef>())
    AProperty.SetObject(AnItem, AValue.value<TUndoObjectRef>().Resolve());
  else
    AProperty.SetValue(AnItem, AValue);
}

TDbConnection* Connection() { return OVLDALService()->GetConnection(); }

// Roots have no parent to order them, so a null parent sends the request to the book itself. Trees
// that are not of a sorted class are left as they are.
void UpdateSortedItems(TBaseHierarchyClassifierItem* AParent, TBaseClassifier* ABook) {
  if (AParent) {
    if (auto* sorted = ObjectCast<TBaseSortedNameHierarchyClassifierItem>(AParent))
      sorted->UpdateSortedItems();
  } else if (auto* sorted = ObjectCast<TBaseSortedNameHierarchyClassifier>(ABook)) {
    sorted->UpdateSortedItems();
  }
}

int IndexOfChild(const TBaseHierarchyClassifierItem* AParent, const TBaseClassifierItem* AChild) {
  for (int i = 0; i < AParent->GetChildCount(); ++i)
    if (AParent->GetChild(i) == AChild) return i;
  return -1;
}

// Puts the child back at its old position (appended, then moved there).
void InsertChildAt(TBaseHierarchyClassifierItem* AParent,
                   std::unique_ptr<TBaseHierarchyClassifierItem> AChild, int AIndex) {
  AParent->InsertChild(std::move(AChild));
  const int last = AParent->GetChildCount() - 1;
  // With four children after the append, last is 3: an old index of 1 moves the child from 3 to 1,
  // while 3 or -1 leaves it at the end.
  if (AIndex >= 0 && AIndex < last) AParent->MoveChild(last, AIndex);
}

void InsertItemAt(TBaseClassifier* ABook, std::unique_ptr<TBaseClassifierItem> AnItem, int AIndex) {
  const int last = ABook->Insert(std::move(AnItem));
  if (AIndex >= 0 && AIndex < last) ABook->MoveItem(last, AIndex);
}

// Takes a tree item out of its parent or, as a root, out of its book, without freeing it.
std::unique_ptr<TBaseHierarchyClassifierItem> DetachTreeItem(TBaseHierarchyClassifierItem* AnItem,
                                                             TBaseHierarchyClassifierItem* AParent,
                                                             TBaseClassifier* ABook) {
  if (AParent) return AParent->ExtractChild(AnItem);
  std::unique_ptr<TBaseClassifierItem> item = ABook->ExtractItem(AnItem);
  // The extracted object is AnItem itself, which is why the unchecked cast back to the tree type
  // holds; release passes the ownership on, so the object has one owner throughout.
  return std::unique_ptr<TBaseHierarchyClassifierItem>(
      static_cast<TBaseHierarchyClassifierItem*>(item.release()));
}

// A copy equal to the item through every writable property (a clone leaves some, like the sort order,
// to the book): the stand-in that a book's own deletion frees in the item's place.
std::unique_ptr<TBaseClassifierItem> CopyOf(const TBaseClassifierItem* AnItem) {
  std::unique_ptr<TBaseClassifierItem> copy = AnItem->Clone();
  // The copy takes over the same values as an item that still exists, so the uniqueness check is
  // off while they are written; the item's own setting is put on the copy at the end.
  copy->SetUpdateNoUseCheckUniqueConstraint(true);
  for (const TPropertyInfo* p : AnItem->ClassType()->Properties()) {
    if (p->IsReadOnly() || p->IsList() || p->Name() == KParentProperty) continue;
    if (p->IsObject())
      p->SetObject(copy.get(), p->GetObject(AnItem));
    else
      p->SetValue(copy.get(), p->GetValue(AnItem));
  }
  copy->SetID(AnItem->GetID());
  copy->SetUpdateNoUseCheckUniqueConstraint(AnItem->GetNoUseCheckUniqueConstraint());
  return copy;
}

// Throws instead of returning null, so callers use the result without a test; a missing book thus
// stops an undo and sends it into the rollback.
TBaseClassifier* Book(TClass AClass) {
  TBaseClassifier* book = ClassifiersController()->Get(AClass);
  if (!book) Assert(QStringLiteral("Не зарегистрирован справочник ") + AClass->Name());
  return book;
}

}  // namespace

void OVLSetActivePageClassifier(std::shared_ptr<IOVLActivePageClassifier> AProvider) {
  ActivePageClassifier() = std::move(AProvider);
}

// ---- the stack -------------------------------------------------------------------------------------

void TOVLUndoController::Clear() { FUndoItems.clear(); }

void TOVLUndoController::AddUndoAction(TBaseClassifierItem* AnItem, const TPropertyInfo& AProperty) {
  FUndoItems.push_back(std::make_unique<TSimpleUndoItem>(AnItem, AProperty));
}

void TOVLUndoController::AddUndoAction(std::unique_ptr<TBaseUndoItem> AnUndoItem) {
  // A null record is dropped here because UndoLastAction and the ID rewriting dereference the
  // stack's entries without a test.
  if (AnUndoItem) FUndoItems.push_back(std::move(AnUndoItem));
}

void TOVLUndoController::AddDeleteUndoAction(TBaseClassifierItem* AnItem) {
  FUndoItems.push_back(std::make_unique<TDeleteUndoItem>(AnItem, true));
}

void TOVLUndoController::AddAddUndoAction(TBaseClassifierItem* AnItem) {
  FUndoItems.push_back(std::make_unique<TAddUndoItem>(AnItem, true));
}

void TOVLUndoController::AddChangeParentUndoAction(TBaseClassifierItem* AnItem) {
  auto* treeItem = ObjectCast<TBaseHierarchyClassifierItem>(AnItem);
  // Checked before anything is pushed, so a rejected call leaves the stack as it was.
  if (!treeItem)
    Assert(QStringLiteral("Смена родителя возможна только для элемента иерархического справочника"));
  FUndoItems.push_back(std::make_unique<TChangeParentUndoItem>(treeItem));
}

void TOVLUndoController::AddComplexUndoAction(std::unique_ptr<TComplexUndoItem> AnUndoItem) {
  AddUndoAction(std::move(AnUndoItem));
}

void TOVLUndoController::AddComplexDeleteUndoAction(TBaseClassifierItem* AnItem) {
  FUndoItems.push_back(std::make_unique<TComplexDeleteUndoItem>(AnItem));
}

void TOVLUndoController::AddAggregateUndoItem(std::unique_ptr<TAggregateUndoItem> AnUndoItem) {
  AddUndoAction(std::move(AnUndoItem));
}

void TOVLUndoController::RemoveLastDeleteUndoAction() {
  // Looks at the newest record alone: a deletion that lies under a later record of another kind
  // stays on the stack.
  if (!FUndoItems.empty() && dynamic_cast<TDeleteUndoItem*>(FUndoItems.back().get())) FUndoItems.pop_back();
}

// A null result does not mean failure: an undone addition ends with null as well, and so does a
// record whose item is no longer in the book. The record is dropped in these cases too; failures
// arrive as exceptions.
TBaseClassifierItem* TOVLUndoController::UndoLastAction() {
  if (FUndoItems.empty()) return nullptr;
  TBaseUndoItem& record = *FUndoItems.back();
  TUndoJournal journal;
  // The journal is a local object, so both ways out must reset FJournal before it goes out of
  // scope. The ID rewriting methods test the pointer because ChangeItemID can also be called while
  // no undo is running.
  FJournal = &journal;
  TBaseClassifierItem* result = nullptr;
  try {
    // Every statement of the undo, the saves of the items included, joins this one transaction.
    std::optional<TOVLDALTransaction> transaction;
    // The transaction object belongs to the try block, so an exception destroys it before the
    // handler starts; declared outside, it would still be open while memory is being put back.
    // Without an open connection the undo runs with no transaction around it.
    if (TDbConnection* connection = Connection(); connection && connection->IsOpen())
      transaction.emplace(connection);
    result = UndoAction(record);
    if (transaction) transaction->Commit();
  } catch (...) {
    // The transaction is rolled back by now; memory follows it, and the record stays for a retry.
    FJournal = nullptr;
    journal.Rollback();
    throw;
  }
  FJournal = nullptr;
  // Runs after the database commit because its actions free the objects held for a rollback, and
  // from then on memory could not be restored. The record goes last, since record refers to it
  // until here.
  journal.Commit();
  FUndoItems.pop_back();
  return result;
}

TBaseClassifier* TOVLUndoController::GetClassifier(const TBaseUndoItem& AnUndoItem) const {
  // The class named by the record wins, and the active page decides just for records without one.
  // The result can be null, which UndoAction turns into an assertion.
  TClass bookClass = AnUndoItem.GetClassifierClass();
  if (!bookClass && ActivePageClassifier())
    bookClass = ActivePageClassifier()->GetActivePageClassifierClass();
  return bookClass ? ClassifiersController()->Get(bookClass) : nullptr;
}

TBaseClassifierItem* TOVLUndoController::UndoAction(TBaseUndoItem& AnUndoItem) {
  // The book is looked up on demand, inside the branches that need it: event card records name
  // their books themselves and an aggregate leaves the choice to its parts, so neither may fail
  // for want of a book here.
  auto book = [&]() -> TBaseClassifier& {
    TBaseClassifier* result = GetClassifier(AnUndoItem);
    if (!result) Assert(QStringLiteral("Не определён справочник для отмены действия"));
    return *result;
  };
  if (auto* simple = dynamic_cast<TSimpleUndoItem*>(&AnUndoItem)) return UndoSimple(*simple, book());
  if (auto* added = dynamic_cast<TAddUndoItem*>(&AnUndoItem)) return UndoAdd(*added, book());
  if (auto* deleted = dynamic_cast<TDeleteUndoItem*>(&AnUndoItem)) return UndoDelete(*deleted, book());
  if (auto* moved = dynamic_cast<TChangeParentUndoItem*>(&AnUndoItem))
    return UndoChangeParent(*moved, book());
  // RestoreLinks takes this record as a TComplexUndoItem, so it must be tested before that type.
  // In the other order a deleted item would be searched for in the book and not re-created.
  if (auto* complexDeleted = dynamic_cast<TComplexDeleteUndoItem*>(&AnUndoItem))
    return UndoComplexDelete(*complexDeleted, book());
  if (auto* complex = dynamic_cast<TComplexUndoItem*>(&AnUndoItem)) return UndoComplex(*complex, book());
  if (auto* card = dynamic_cast<TEventCardDeleteUndoItem*>(&AnUndoItem)) return UndoDeleteEventCard(*card);
  if (auto* aggregate = dynamic_cast<TAggregateUndoItem*>(&AnUndoItem)) {
    // Many event cards put back reach the card list as one change: told card by card, it re-reads and
    // re-sorts all its rows each time.
    std::optional<TBaseClassifier::TResetScope> reset;
    const bool restoresCards = std::any_of(
        aggregate->FItems.begin(), aggregate->FItems.end(),
        [](auto& AnItem) { return dynamic_cast<const TEventCardDeleteUndoItem*>(AnItem.get()) != nullptr; });
    if (restoresCards) reset.emplace(*Book(TOVLEventCards::ClassInfo()));
    TBaseClassifierItem* result = nullptr;
    // The parts run in stored order within the same journal and transaction, so a failure in the
    // third also takes back the first two. The caller gets the last part's object, or null for an
    // empty aggregate.
    for (auto& item : aggregate->FItems) result = UndoAction(*item);
    return result;
  }
  Assert(KUnknownUndoKind);
}

TBaseClassifierItem* TOVLUndoController::UndoSimple(TSimpleUndoItem& AnUndoItem,
                                                    TBaseClassifier& AClassifier) {
  TBaseClassifierItem* item = AClassifier.GetItemByID(AnUndoItem.FClassifierItemID);
  if (!item) return nullptr;
  // The book's item class is asked first and the item's actual class second, which also finds a
  // property that just a derived class declares. A property unknown to both is an error here,
  // while RestoreProperties passes over it.
  const TPropertyInfo* property = AClassifier.GetItemClass()->FindProperty(AnUndoItem.FPropertyName);
  if (!property) property = item->ClassType()->FindProperty(AnUndoItem.FPropertyName);
  if (!property) Assert(QStringLiteral("Не найдено свойство ") + AnUndoItem.FPropertyName);
  // Recorded before the write, as the journal needs the present value to return to.
  FJournal->KeepProperty(item, property);
  {
    const TUniqueCheckOff unchecked(item);
    SetUndoValue(item, *property, AnUndoItem.FValue);
  }
  // An item without a positive ID is changed in memory only: it is neither saved nor are any
  // records rewritten for it.
  if (item->GetID() <= 0) return item;
  const int oldID = item->GetID();
  FJournal->KeepID(item);
  item->SetModified(true);
  // The save may leave the item with another ID. If 17 became 40, this book's records that name 17
  // are switched to 40 so that they still find the item.
  if (item->GetID() != oldID) ChangeItemIDs(oldID, item->GetID(), false, &AClassifier);
  return item;
}

TBaseClassifierItem* TOVLUndoController::UndoAdd(TAddUndoItem& AnUndoItem, TBaseClassifier& AClassifier) {
  TBaseClassifierItem* item = AClassifier.GetItemByID(AnUndoItem.FClassifierItemID);
  if (!item) return nullptr;
  // The link rows of primary equipment are deleted before its own row, on the same connection as
  // the transaction, so a refused delete brings them back with the rollback.
  if (ObjectCast<TOVLPrimaryEquipment>(item))
    TOVLClassifierExtension::DeletePrimaryEquipmentLinks(Connection(), item->GetID());
  // The row goes first: a refused delete leaves memory untouched.
  OVLDALService()->DeleteObject(item);
  TBaseClassifier* book = item->GetClassifier() ? item->GetClassifier() : &AClassifier;
  if (auto* treeItem = ObjectCast<TBaseHierarchyClassifierItem>(item)) {
    // The book's own deletion (a sorted tree renumbers and saves the siblings) runs on a stand-in copy,
    // so the item itself stays alive for a failed undo to put back; the siblings' sort orders are kept.
    TBaseHierarchyClassifierItem* parent = treeItem->GetParent();
    int index = -1;
    if (parent)
      index = IndexOfChild(parent, treeItem);
    else
      book->Find(treeItem, index);
    if (index < 0) return nullptr;
    const int count = parent ? parent->GetChildCount() : book->GetItemCount();
    for (int i = 0; i < count; ++i) {
      TBaseClassifierItem* sibling = parent ? parent->GetChild(i) : book->GetItem(i);
      if (sibling != treeItem)
        FJournal->KeepProperty(sibling, sibling->ClassType()->FindProperty(KSortOrderProperty));
    }
    auto* standIn = static_cast<TBaseHierarchyClassifierItem*>(CopyOf(treeItem).release());
    standIn->SetParent(parent);
    // Both callbacks below must reach the same ownership, and a lambda holding a unique_ptr could
    // not be copied. The shared holder solves this: a rollback moves the item out of it, a commit
    // frees the item in it.
    auto held = std::make_shared<std::unique_ptr<TBaseHierarchyClassifierItem>>(
        DetachTreeItem(treeItem, parent, book));
    if (parent)
      InsertChildAt(parent, std::unique_ptr<TBaseHierarchyClassifierItem>(standIn), index);
    else
      InsertItemAt(book, std::unique_ptr<TBaseClassifierItem>(standIn), index);
    FJournal->OnRollback([held, parent, book, index] {
      if (!*held) return;
      if (parent)
        InsertChildAt(parent, std::move(*held), index);
      else
        InsertItemAt(book, std::unique_ptr<TBaseClassifierItem>(held->release()), index);
      UpdateSortedItems(parent, book);
    });
    FJournal->OnCommit([held] { held->reset(); });
    if (parent)
      parent->DeleteChild(standIn);
    else if (auto* treeBook = ObjectCast<TBaseHierarchyClassifier>(book))
      treeBook->DeleteRootItem(index);
    return nullptr;
  }
  int index = -1;
  if (!book->Find(item, index)) return nullptr;
  // Held out of the book until the undo is through: on failure it returns to its place, else the book's
  // own deletion frees it (a device also leaves its complexes' lists then).
  auto held = std::make_shared<std::unique_ptr<TBaseClassifierItem>>(book->ExtractItem(item));
  FJournal->OnRollback([book, held, index] {
    if (*held) InsertItemAt(book, std::move(*held), index);
  });
  FJournal->OnCommit([book, held] {
    if (!*held) return;
    // The book deletes by index, so the item is appended once more and then removed as the last
    // entry. Dropping it from held instead would bypass the book's own deletion.
    book->Insert(std::move(*held));
    book->Delete(book->GetItemCount() - 1);
  });
  return nullptr;
}

TBaseClassifierItem* TOVLUndoController::AddNewFlatItem(TBaseClassifier& AClassifier) {
  TBaseClassifierItem* item = AClassifier.Add();
  TBaseClassifier* book = &AClassifier;
  // The index is looked up when the rollback runs, as the item's place may have shifted since it
  // was added; an item that has left the book by then is passed over.
  FJournal->OnRollback([book, item] {
    int index = -1;
    if (book->Find(item, index)) book->Delete(index);
  });
  return item;
}

TBaseClassifierItem* TOVLUndoController::AddNewItem(TBaseClassifier& AClassifier, int AParentItemID) {
  auto* treeBook = ObjectCast<TBaseHierarchyClassifier>(&AClassifier);
  if (!treeBook) return AddNewFlatItem(AClassifier);
  // A parent ID of 0 means a root. A parent that is no longer in the book also gives null, so the
  // item then comes back as a root.
  TBaseHierarchyClassifierItem* parent =
      AParentItemID != 0 ? ObjectCast<TBaseHierarchyClassifierItem>(treeBook->GetItemByID(AParentItemID))
                         : nullptr;
  TBaseHierarchyClassifierItem* item = parent ? parent->AddChild() : treeBook->AddRootItem();
  item->SetParent(parent);
  FJournal->OnRollback([treeBook, item] {
    // The parent is read at rollback time, and membership in its child list is checked as well,
    // because a set parent alone does not prove that the child is stored there.
    TBaseHierarchyClassifierItem* owner = item->GetParent();
    if (owner && IndexOfChild(owner, item) >= 0) {
      owner->ExtractChild(item);  // freed here; no sibling is renumbered or saved
      return;
    }
    int index = -1;
    if (treeBook->Find(item, index)) treeBook->ExtractItem(item);
  });
  return item;
}

void TOVLUndoController::RestoreProperties(TBaseClassifierItem* AnItem,
                                           const TUndoPropertyList& AProperties) {
  for (const auto& [name, value] : AProperties) {
    // The parent was already settled by AddNewItem, and lists come back through RestoreLinks.
    // Properties that are unknown or read-only are passed over silently, so one of them does not
    // stop the whole restoration.
    if (name == KParentProperty) continue;
    const TPropertyInfo* property = AnItem->ClassType()->FindProperty(name);
    if (!property || property->IsReadOnly() || property->IsList()) continue;
    FJournal->KeepProperty(AnItem, property);
    SetUndoValue(AnItem, *property, value);
  }
}

TBaseClassifierItem* TOVLUndoController::UndoDelete(TDeleteUndoItem& AnUndoItem,
                                                    TBaseClassifier& AClassifier) {
  TBaseClassifierItem* item = AddNewItem(AClassifier, AnUndoItem.FParentItemID);
  RestoreProperties(item, AnUndoItem.FPropertyList);
  // The save comes after the properties and before the ID is read, since it may assign the ID that
  // the stored records have to be switched to.
  item->SetModified(true);
  // Copied by value on purpose: the record being undone is still on the stack, so ChangeItemIDs
  // may rewrite this very field, and the two calls after it still need the old number.
  const int oldID = AnUndoItem.FClassifierItemID;
  const int newID = item->GetID();
  // If item 12 comes back as 57, records of this book naming 12 turn to 57, including the parent
  // ID in the records of children deleted before it. Undoing those later then finds the new
  // parent. The next two calls do the same for idle period lists and object references.
  ChangeItemIDs(oldID, newID, true, &AClassifier);
  ChangeListPropertiesId(AnUndoItem, oldID, newID);
  ChangeReferenceIDs(&AClassifier, oldID, newID);
  return item;
}

TBaseClassifierItem* TOVLUndoController::UndoChangeParent(TChangeParentUndoItem& AnUndoItem,
                                                          TBaseClassifier& AClassifier) {
  auto* treeBook = ObjectCast<TBaseHierarchyClassifier>(&AClassifier);
  if (!treeBook) Assert(QStringLiteral("Смена родителя возможна только в иерархическом справочнике"));
  auto* item = ObjectCast<TBaseHierarchyClassifierItem>(treeBook->GetItemByID(AnUndoItem.FClassifierItemID));
  if (!item) return nullptr;
  // A stored parent ID of 0, or one that is not found, makes the item a root again.
  TBaseHierarchyClassifierItem* oldParent =
      AnUndoItem.FParentID != 0
          ? ObjectCast<TBaseHierarchyClassifierItem>(treeBook->GetItemByID(AnUndoItem.FParentID))
          : nullptr;
  TBaseHierarchyClassifierItem* presentParent = item->GetParent();
  int presentIndex = -1;
  if (presentParent)
    presentIndex = IndexOfChild(presentParent, item);
  else
    treeBook->Find(item, presentIndex);

  // Taken before the first reordering, because UpdateSortedItems may change the sort order and the
  // rollback must return to the present value.
  FJournal->KeepProperty(item, item->ClassType()->FindProperty(KSortOrderProperty));
  // Back to the present place, wherever the move got to.
  FJournal->OnRollback([item, treeBook, presentParent, presentIndex] {
    TBaseHierarchyClassifierItem* at = item->GetParent();
    // In the middle of a move the parent pointer and the child lists can disagree, for instance
    // after InsertChild but before SetParent, so the place is decided by where the item is really
    // stored.
    const bool underParent = at && IndexOfChild(at, item) >= 0;
    int rootIndex = -1;
    if (!underParent && !treeBook->Find(item, rootIndex)) return;
    std::unique_ptr<TBaseHierarchyClassifierItem> owned =
        DetachTreeItem(item, underParent ? at : nullptr, treeBook);
    UpdateSortedItems(underParent ? at : nullptr, treeBook);
    item->SetParent(presentParent);
    if (presentParent)
      InsertChildAt(presentParent, std::move(owned), presentIndex);
    else
      InsertItemAt(treeBook, std::unique_ptr<TBaseClassifierItem>(owned.release()), presentIndex);
    UpdateSortedItems(presentParent, treeBook);
  });

  std::unique_ptr<TBaseHierarchyClassifierItem> owned = DetachTreeItem(item, presentParent, treeBook);
  if (!owned) return nullptr;
  // The list the item leaves is reordered while the item is out of it, and the receiving one after
  // the item has been linked to its new parent.
  UpdateSortedItems(presentParent, treeBook);
  if (oldParent) {
    oldParent->InsertChild(std::move(owned));
  } else {
    treeBook->Insert(std::unique_ptr<TBaseClassifierItem>(owned.release()));
  }
  item->SetParent(oldParent);
  UpdateSortedItems(oldParent, treeBook);
  // Saved last, so that the row is written with the restored parent and the final sort order.
  item->SetModified(true);
  return item;
}

TBaseClassifierItem* TOVLUndoController::UndoComplexDelete(TComplexDeleteUndoItem& AnUndoItem,
                                                           TBaseClassifier& AClassifier) {
  TBaseClassifierItem* item = AddNewFlatItem(AClassifier);
  RestoreProperties(item, AnUndoItem.FSimpleProperties);
  // This first save must come before RestoreLinks: the link rows are written with the item's ID,
  // and a re-created item has to be stored before that ID can be used.
  item->SetModified(true);
  RestoreLinks(item, AnUndoItem);
  // A device writes its complex set and idle periods with its own row: saved once more so that the
  // restored lists reach the database with this undo.
  if (ObjectCast<TOVLSecondEquipmentPanel>(item)) item->SetModified(true);
  // Kept by value, because ChangeItemIDs may overwrite the field in this record while
  // ChangeReferenceIDs still needs the old ID.
  const int oldID = AnUndoItem.FClassifierItemID;
  const int newID = item->GetID();
  ChangeItemIDs(oldID, newID, true, &AClassifier);
  ChangeReferenceIDs(&AClassifier, oldID, newID);
  return item;
}

TBaseClassifierItem* TOVLUndoController::UndoComplex(TComplexUndoItem& AnUndoItem,
                                                     TBaseClassifier& AClassifier) {
  TBaseClassifierItem* item = AClassifier.GetItemByID(AnUndoItem.FClassifierItemID);
  if (!item) return nullptr;
  RestoreProperties(item, AnUndoItem.FSimpleProperties);
  // The item still exists under its ID, so its link rows can be changed before it is saved; a
  // re-created item, as in UndoComplexDelete, has to be saved first.
  RestoreLinks(item, AnUndoItem);
  FJournal->KeepID(item);
  item->SetModified(true);
  return item;
}

namespace {

// Adds the saved members the holder lacks and removes the members not saved, one link row at a time.
template <class T>
void RestoreLinkList(TUndoJournal& AJournal, TOVLBaseItemList<T>& AList, TBaseClassifier* AMemberBook,
                     const QList<int>& AIds, const std::function<void(int)>& AnInsertRow,
                     const std::function<void(int)>& ADeleteRow) {
  // The list is recorded whole before the first change, so a rollback needs no account of single
  // additions and removals; the rows return with the transaction.
  AJournal.KeepList(AList);
  // With saved IDs 3, 5, 8 and a present list of 3, 9, this loop adds 5 and 8 with one inserted
  // row each, and the loop below removes 9 with one deleted row. Member 3 is left alone, as is its
  // row. Saved members that no longer exist are skipped.
  for (int id : AIds) {
    T* member = AMemberBook ? ObjectCast<T>(AMemberBook->GetItemByID(id)) : nullptr;
    if (!member || AList.ContainsItem(member)) continue;
    AList.AddItem(member);
    AnInsertRow(id);
  }
  const QSet<int> saved(AIds.begin(), AIds.end());
  // Goes backwards so that Delete(i) does not shift entries still to be visited. The ID is read
  // before the deletion because the row callback needs it afterwards.
  for (int i = AList.GetCount() - 1; i >= 0; --i) {
    const int id = AList.GetItem(i)->GetID();
    if (saved.contains(id)) continue;
    AList.Delete(i);
    ADeleteRow(id);
  }
}

// Stops a link kind that is applied to an object of the wrong class, null included, so callers use
// the result without a test.
template <class T>
T* Holder(TBaseClassifierItem* AnItem) {
  T* holder = ObjectCast<T>(AnItem);
  if (!holder)
    Assert(QStringLiteral("Тип связи не применим к объекту класса ") +
           (AnItem ? AnItem->ClassName() : QString()));
  return holder;
}

}  // namespace

void TOVLUndoController::RestoreLinks(TBaseClassifierItem* AnItem, const TComplexUndoItem& AnUndoItem) {
  TDbConnection* connection = Connection();
  for (const auto& [kind, ids] : AnUndoItem.FListProperties) {
    switch (kind) {
      // The two device kinds have no row callbacks here: the save of the device that follows
      // RestoreLinks in both callers stores its lists.
      case cltPanelToIdlePeriods:
        RestorePanelIdlePeriods(AnItem, ids);
        break;
      case cltPanelToSecondEquipmentType:
        RestorePanelSecondEquipmentTypes(AnItem, ids);
        break;
      case cltPrimaryToEnergyObject: {
        auto* equipment = Holder<TOVLPrimaryEquipment>(AnItem);
        const int owner = equipment->GetID();
        RestoreLinkList(
            *FJournal, equipment->GetEnergyObjectsList(), Book(TOVLEnergyObjects::ClassInfo()), ids,
            [&](int id) {
              TOVLClassifierExtension::AddPrimaryEquipmentToEnergyObjectLink(connection, owner, id);
            },
            [&](int id) {
              TOVLClassifierExtension::DeletePrimaryEquipmentToEnergyObjectLink(connection, owner, id);
            });
        break;
      }
      case cltSecondToPrimaryEquipment: {
        auto* function = Holder<TOVLSecondEquipment>(AnItem);
        const int owner = function->GetID();
        RestoreLinkList(
            *FJournal, function->GetPrimaryEquipments(), Book(TOVLPrimaryEquipments::ClassInfo()), ids,
            [&](int id) {
              TOVLClassifierExtension::AddSecondEquipmentToPrimaryEquipmentLink(connection, owner, id);
            },
            [&](int id) {
              TOVLClassifierExtension::DeleteSecondEquipmentToPrimaryEquipmentLink(connection, owner, id);
            });
        break;
      }
      // The authority kinds share one method; a kind unknown there as well ends in its assertion.
      default:
        RestoreAuthorityList(kind, AnItem, ids);
        break;
    }
  }
}

void TOVLUndoController::RestoreAuthorityList(TComplexLinkType ALinkType, TBaseClassifierItem* AHolder,
                                              const QList<int>& AIds) {
  TDbConnection* connection = Connection();
  TBaseClassifier* organizations = Book(TOVLOrganizations::ClassInfo());
  using TRow = void (*)(TDbConnection*, int, int);
  // The cases differ in the holder's list and the pair of row functions. All three must belong to
  // the same link: the functions share one signature, so a mixed-up pair would compile and write
  // to the wrong link.
  auto restore = [&](TOVLAuthorityList& AList, int AnOwner, TRow AnInsert, TRow ADelete) {
    RestoreLinkList<TOVLOrganization>(
        *FJournal, AList, organizations, AIds, [&](int id) { AnInsert(connection, AnOwner, id); },
        [&](int id) { ADelete(connection, AnOwner, id); });
  };
  switch (ALinkType) {
    case cltPrimaryDispatchersAuthority: {
      auto* holder = Holder<TOVLPrimaryEquipment>(AHolder);
      restore(holder->GetDispathersAuthorityList(), holder->GetID(),
              &TOVLClassifierExtension::AddPrimaryEquipmentToDispathersAuthorityLink,
              &TOVLClassifierExtension::DeletePrimaryEquipmentToDispathersAuthorityLink);
      break;
    }
    case cltPrimaryTechnologicalAuthority: {
      auto* holder = Holder<TOVLPrimaryEquipment>(AHolder);
      restore(holder->GetTechnologicalAuthorityList(), holder->GetID(),
              &TOVLClassifierExtension::AddPrimaryEquipmentToTechnologicalAuthorityLink,
              &TOVLClassifierExtension::DeletePrimaryEquipmentToTechnologicalAuthorityLink);
      break;
    }
    case cltSecondDispatchersAuthority: {
      auto* holder = Holder<TOVLSecondEquipmentPanel>(AHolder);
      restore(holder->GetDispatchersAuthority(), holder->GetID(),
              &TOVLClassifierExtension::AddSecondEquipmentPanelToDispatchersAuthorityLink,
              &TOVLClassifierExtension::DeleteSecondEquipmentPanelToDispatchersAuthorityLink);
      break;
    }
    case cltSecondTechnologicalAuthority: {
      auto* holder = Holder<TOVLSecondEquipmentPanel>(AHolder);
      restore(holder->GetTechnologicalAuthority(), holder->GetID(),
              &TOVLClassifierExtension::AddSecondEquipmentPanelToTechnologicalAuthorityLink,
              &TOVLClassifierExtension::DeleteSecondEquipmentPanelToTechnologicalAuthorityLink);
      break;
    }
    default:
      Assert(KUnknownLinkKind);
  }
}

void TOVLUndoController::RestorePanelSecondEquipmentTypes(TBaseClassifierItem* APanel,
                                                          const QList<int>& AIds) {
  auto* device = Holder<TOVLSecondEquipmentPanel>(APanel);
  TBaseClassifier* complexes = Book(TOVLSecondEquipmentTypeClassifier::ClassInfo());
  auto& list = device->GetSecondEquipmentTypes();
  // The old members are noted before the list is cleared, since the comparison below needs both
  // states.
  const QList<TOVLSecondEquipmentType*> before = list.ToArray();
  FJournal->KeepList(list);
  list.Clear();
  for (int id : AIds)
    if (auto* complex = ObjectCast<TOVLSecondEquipmentType>(complexes->GetItemByID(id)))
      list.AddItem(complex);
  // The complexes list their devices too; a re-created device is a new object they do not know yet.
  const QSet<TOVLSecondEquipmentType*> after(list.begin(), list.end());
  // With complexes A and B before and B and C after, A loses the device here, B is left alone if
  // it already lists the device, and C gains it in the next loop. Each complex's list is recorded
  // just before it changes, so a rollback restores both sides of the relation.
  for (TOVLSecondEquipmentType* complex : before) {
    if (after.contains(complex)) continue;
    FJournal->KeepList(complex->GetSecondEquipments());
    complex->GetSecondEquipments().RemoveItem(device);
  }
  for (TOVLSecondEquipmentType* complex : after) {
    if (complex->GetSecondEquipments().IndexOf(device) >= 0) continue;
    FJournal->KeepList(complex->GetSecondEquipments());
    complex->GetSecondEquipments().AddItem(device);
  }
}

void TOVLUndoController::RestorePanelIdlePeriods(TBaseClassifierItem* APanel, const QList<int>& AIds) {
  auto* device = Holder<TOVLSecondEquipmentPanel>(APanel);
  TBaseClassifier* periods = Book(TOVLIdlePeriods::ClassInfo());
  // Clones are taken while the periods are still in the book, because the update below may drop
  // those whose rows are gone, and then their data would be lost.
  std::vector<std::pair<int, std::unique_ptr<TBaseClassifierItem>>> clones;
  for (int id : AIds)
    if (TBaseClassifierItem* period = periods->GetItemByID(id)) clones.emplace_back(id, period->Clone());
  auto& list = device->GetIdlePeriods();
  FJournal->KeepList(list);
  // Emptied before the update, so the list holds no pointer to a period that the update may
  // remove.
  list.Clear();
  // The read follows the rows of this very transaction, so it changes only what other clients changed.
  periods->Update();
  bool inserted = false;
  for (auto& [id, clone] : clones) {
    // Looked up afresh after the update: a period still in the book is used as it is and its clone
    // is simply freed, while a missing one is re-created from the clone.
    auto* period = ObjectCast<TOVLIdlePeriod>(periods->GetItemByID(id));
    if (!period) {
      period = static_cast<TOVLIdlePeriod*>(periods->AddItem(std::move(clone)));
      FJournal->OnRollback([periods, period] {
        int index = -1;
        if (periods->Find(period, index)) periods->Delete(index);
      });
      // The clone may carry the ID of a device that has since been re-created, so it gets the
      // present one. With its own ID set to 0, the save treats it as a new period.
      period->SetSecondEquipmentPanelID(device->GetID());
      period->SetID(0);
      period->SetModified(true);
      inserted = true;
    }
    list.AddItem(period);
  }
  if (inserted) periods->Update();
}

TBaseClassifierItem* TOVLUndoController::UndoDeleteEventCard(TEventCardDeleteUndoItem& AnUndoItem) {
  auto* card = static_cast<TOVLEventCard*>(AddNewFlatItem(*Book(TOVLEventCards::ClassInfo())));
  RestoreProperties(card, AnUndoItem.FEventCard->FPropertyList);
  // Saved before its parts are built, because circuits and cards refer to the event card and are
  // saved with that reference further down.
  card->SetModified(true);
  TBaseClassifier* circuits = Book(TOVLShortCircuits::ClassInfo());
  for (auto& [circuitRecord, functionCards] : AnUndoItem.FShortCurcuits) {
    // A null circuit record groups the function cards that have no short circuit; circuit then
    // stays null and is passed on as such.
    TOVLShortCircuit* circuit = nullptr;
    if (circuitRecord) {
      circuit = static_cast<TOVLShortCircuit*>(AddNewFlatItem(*circuits));
      RestoreProperties(circuit, circuitRecord->FPropertyList);
      circuit->SetEventCard(card);
      circuit->SetModified(true);
      card->GetShortCircuits().Add(circuit);
    }
    for (auto& record : functionCards) {
      // The card comes back unsaved. Its event card and circuit are set first and SetModified
      // follows, so the first save already contains both references.
      auto* functionCard = static_cast<TOVLFunctionCard*>(UndoDeleteBaseEstimatedCard(
          *record, TOVLFunctionCards::ClassInfo(), TOVLFunctionCardStaffCulpabilityClassifier::ClassInfo()));
      functionCard->SetEventCard(card);
      functionCard->SetShortCircuit(circuit);
      card->GetFunctionCards().Add(functionCard);
      functionCard->SetModified(true);
    }
  }
  for (auto& record : AnUndoItem.FSecondEquipmentCards) {
    // The cast depends on the book class passed along, which has to be the one that creates device
    // cards; the culpability book next to it must belong to the same kind of card.
    auto* deviceCard = static_cast<TOVLSecondEquipmentCard*>(
        UndoDeleteBaseEstimatedCard(*record, TOVLSecondEquipmentCardClassifier::ClassInfo(),
                                    TOVLSECardStaffCulpabilityClassifier::ClassInfo()));
    deviceCard->SetEventCard(card);
    card->GetSecondEquipmentCards().Add(deviceCard);
    deviceCard->SetModified(true);
  }
  for (auto& record : AnUndoItem.FSecondEquipmentTypeCards) {
    auto* complexCard = static_cast<TOVLSecondEquipmentTypeCard*>(
        UndoDeleteBaseEstimatedCard(*record, TOVLSecondEquipmentTypeCardClassifier::ClassInfo(),
                                    TOVLSETypeCardStaffCulpabilityClassifier::ClassInfo()));
    complexCard->SetEventCard(card);
    card->GetSecondEquipmentTypeCards().Add(complexCard);
    complexCard->SetModified(true);
  }
  return card;
}

// Re-creates a card with its reasons and culpabilities but does not save it: the caller still has
// to attach it to the event card and then call SetModified.
TBaseClassifierItem* TOVLUndoController::UndoDeleteBaseEstimatedCard(
    TBaseEstimatedCardDeleteUndoItem& AnUndoItem, TClass ACardBookClass, TClass AStaffCulpabilityBookClass) {
  auto* card = static_cast<TOVLBaseEstimatedCard*>(AddNewFlatItem(*Book(ACardBookClass)));
  RestoreProperties(card, AnUndoItem.FBaseEstimatedCard->FPropertyList);
  TBaseClassifier* reasons = Book(TOVLTechnicalReasons::ClassInfo());
  // Technical reasons are entries of a common book, so they are found by ID and linked again, and
  // those no longer there are skipped. Culpabilities belong to the card itself and are therefore
  // created anew from their records below.
  for (auto& record : AnUndoItem.FTechnicalReasons)
    if (auto* reason = ObjectCast<TOVLTechnicalReason>(reasons->GetItemByID(record->FClassifierItemID)))
      card->AddTechnicalReason(reason);
  TBaseClassifier* culpabilities = Book(AStaffCulpabilityBookClass);
  for (auto& record : AnUndoItem.FStaffCulpabilities) {
    auto* entry = static_cast<TOVLBaseStaffCulpability*>(AddNewFlatItem(*culpabilities));
    RestoreProperties(entry, record->FPropertyList);
    card->AddBaseStaffCulpablity(entry);
  }
  return card;
}

// ---- ID rewriting ----------------------------------------------------------------------------------

void TOVLUndoController::ChangeItemID(int AnOldItemID, int ANewItemID) {
  // A null book switches off the comparison of books, so records with this ID are rewritten
  // whichever book they belong to.
  ChangeItemIDs(AnOldItemID, ANewItemID, true, nullptr);
}

void TOVLUndoController::ChangeItemIDs(int AnOldItemID, int ANewItemID, bool AParentIDsToo,
                                       TBaseClassifier* AClassifier) {
  for (auto& record : FUndoItems) {
    // IDs are unique per book only: a record of another book keeps its ID.
    if (AClassifier && !dynamic_cast<TAggregateUndoItem*>(record.get()) &&
        GetClassifier(*record) != AClassifier)
      continue;
    if (record->FClassifierItemID == AnOldItemID) {
      // The old number is journaled before it is overwritten: when the undo fails, the restored
      // object disappears again and the records must name the old ID as before.
      if (FJournal) FJournal->Keep(record->FClassifierItemID);
      record->FClassifierItemID = ANewItemID;
    }
    if (!AParentIDsToo) continue;
    if (auto* deleted = dynamic_cast<TDeleteUndoItem*>(record.get());
        deleted && deleted->FParentItemID == AnOldItemID) {
      if (FJournal) FJournal->Keep(deleted->FParentItemID);
      deleted->FParentItemID = ANewItemID;
    }
  }
}

void TOVLUndoController::ChangeListPropertiesId(const TBaseUndoItem& AnUndoneItem, int AnOldItemID,
                                                int ANewItemID) {
  for (auto& record : FUndoItems) {
    ChangeComplexUndoListPropertiesId(record.get(), AnUndoneItem, AnOldItemID, ANewItemID);
    if (auto* aggregate = dynamic_cast<TAggregateUndoItem*>(record.get()))
      for (auto& item : aggregate->FItems)
        ChangeComplexUndoListPropertiesId(item.get(), AnUndoneItem, AnOldItemID, ANewItemID);
  }
}

void TOVLUndoController::ChangeComplexUndoListPropertiesId(TBaseUndoItem* ATarget,
                                                           const TBaseUndoItem& AnUndoneItem, int AnOldItemID,
                                                           int ANewItemID) {
  auto* complex = dynamic_cast<TComplexUndoItem*>(ATarget);
  // Idle periods are the one kind of item whose IDs are replaced here, so a record of another
  // class, or one that names no class, leaves the target untouched.
  if (!complex || !AnUndoneItem.GetHasClassifierClass() ||
      AnUndoneItem.GetClassifierClass()->Name() != TOVLIdlePeriods::ClassInfo()->Name())
    return;
  auto it = complex->FListProperties.find(cltPanelToIdlePeriods);
  if (it == complex->FListProperties.end() || !it->second.contains(AnOldItemID)) return;
  if (FJournal) FJournal->Keep(it->second);
  // The new ID goes to the end of the list: 4, 7, 9 with 7 becoming 12 turns into 4, 9, 12.
  it->second.removeOne(AnOldItemID);
  it->second.append(ANewItemID);
}

namespace {

void ChangeReference(QVariant& AValue, TBaseClassifier* AClassifier, int AnOldItemID, int ANewItemID,
                     TUndoJournal* AJournal) {
  if (AValue.metaType() != QMetaType::fromType<TUndoObjectRef>()) return;
  TUndoObjectRef ref = AValue.value<TUndoObjectRef>();
  // The book is compared along with the ID, since the same number in another book means a
  // different object.
  if (ref.Classifier != AClassifier || ref.ID != AnOldItemID) return;
  if (AJournal) AJournal->Keep(AValue);
  ref.ID = ANewItemID;
  // The variant handed out a copy of the reference, so the changed one has to be stored back.
  AValue = QVariant::fromValue(ref);
}

void ChangeReferences(TUndoPropertyList& AList, TBaseClassifier* AClassifier, int AnOldItemID, int ANewItemID,
                      TUndoJournal* AJournal) {
  for (auto& entry : AList) ChangeReference(entry.second, AClassifier, AnOldItemID, ANewItemID, AJournal);
}

}  // namespace

void TOVLUndoController::ChangeReferenceIDs(TBaseClassifier* AClassifier, int AnOldItemID, int ANewItemID) {
  // A std::function, because the visitor calls itself for records nested in cards, event cards and
  // aggregates.
  std::function<void(TBaseUndoItem*)> visit = [&](TBaseUndoItem* ARecord) {
    // Null does occur: function cards without a short circuit are stored under an empty circuit
    // record.
    if (!ARecord) return;
    if (auto* simple = dynamic_cast<TSimpleUndoItem*>(ARecord)) {
      ChangeReference(simple->FValue, AClassifier, AnOldItemID, ANewItemID, FJournal);
    } else if (auto* deleted = dynamic_cast<TDeleteUndoItem*>(ARecord)) {
      ChangeReferences(deleted->FPropertyList, AClassifier, AnOldItemID, ANewItemID, FJournal);
    } else if (auto* complex = dynamic_cast<TComplexUndoItem*>(ARecord)) {
      ChangeReferences(complex->FSimpleProperties, AClassifier, AnOldItemID, ANewItemID, FJournal);
    } else if (auto* card = dynamic_cast<TBaseEstimatedCardDeleteUndoItem*>(ARecord)) {
      visit(card->FBaseEstimatedCard.get());
      for (auto& entry : card->FStaffCulpabilities) visit(entry.get());
    } else if (auto* eventCard = dynamic_cast<TEventCardDeleteUndoItem*>(ARecord)) {
      visit(eventCard->FEventCard.get());
      for (auto& [circuit, cards] : eventCard->FShortCurcuits) {
        visit(circuit.get());
        for (auto& c : cards) visit(c.get());
      }
      for (auto& c : eventCard->FSecondEquipmentCards) visit(c.get());
      for (auto& c : eventCard->FSecondEquipmentTypeCards) visit(c.get());
    } else if (auto* aggregate = dynamic_cast<TAggregateUndoItem*>(ARecord)) {
      for (auto& item : aggregate->FItems) visit(item.get());
    }
  };
  for (auto& record : FUndoItems) visit(record.get());
}
