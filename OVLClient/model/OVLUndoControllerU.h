#pragma once

// The one undo stack of the client: no depth limit, no redo. Pages push a record before each change
// (after an addition) and their undo command reverts the newest one:
//
//   OVLUndoController()->AddUndoAction(item, *item->ClassType()->FindProperty(u"Name"_s));
//   item->SetName(u"new"_s);  item->SetModified(true);
//   ...
//   TBaseClassifierItem* focus = OVLUndoController()->UndoLastAction();   // the old name is saved back
//
// Records name items by ID, never by pointer: undoing a deletion re-creates the item, the database gives
// it a new ID, and every record on the stack that named the old ID is rewritten to the new one. Items that
// were never saved get temporary IDs -1, -2, ... when a record is made of them.
//
// One undo runs in one transaction. When it fails the transaction is rolled back, the books in memory
// are put back as they were before the undo started, and the record stays on top, so a retry starts
// from the same state.
//
// Records without a book class are undone against the book served by the active page, which the shell
// names through IOVLActivePageClassifier. Window thread only.

#include "Classifiers/BaseClassifierU.h"
#include "OVLUndoRecordsU.h"

#include <memory>
#include <vector>

// The shell's answer to "which book does the active page serve".
class IOVLActivePageClassifier {
 public:
  virtual ~IOVLActivePageClassifier() = default;
  // The book class served by the active page; nullptr without one.
  virtual TClass GetActivePageClassifierClass() const = 0;
};
void OVLSetActivePageClassifier(std::shared_ptr<IOVLActivePageClassifier> AProvider);

class TOVLUndoController final : public TBaseSingleton {
  OVL_SINGLETON(TOVLUndoController)
 public:
  void Clear();
  bool HasUndoActions() const { return !FUndoItems.empty(); }
  int GetCount() const { return static_cast<int>(FUndoItems.size()); }
  // The record at that position, 0 the oldest.
  const TBaseUndoItem* GetItem(int AIndex) const { return FUndoItems.at(static_cast<size_t>(AIndex)).get(); }

  // Before the value changes.
  void AddUndoAction(TBaseClassifierItem* AnItem, const TPropertyInfo& AProperty);
  void AddUndoAction(std::unique_ptr<TBaseUndoItem> AnUndoItem);
  // Before the deletion.
  void AddDeleteUndoAction(TBaseClassifierItem* AnItem);
  // After the new item was saved.
  void AddAddUndoAction(TBaseClassifierItem* AnItem);
  // Before the move; the item must be a tree item.
  void AddChangeParentUndoAction(TBaseClassifierItem* AnItem);
  void AddComplexUndoAction(std::unique_ptr<TComplexUndoItem> AnUndoItem);
  void AddComplexDeleteUndoAction(TBaseClassifierItem* AnItem);
  void AddAggregateUndoItem(std::unique_ptr<TAggregateUndoItem> AnUndoItem);

  // Reverts the newest record and returns the item to focus (none for an empty stack, an undone
  // addition, or an item no longer there). On failure the record stays on top, the database and the
  // books are as before, and the error goes on to the caller.
  TBaseClassifierItem* UndoLastAction();
  // Pops the newest record only when it is a delete (or add) record.
  void RemoveLastDeleteUndoAction();
  // Records naming AnOldItemID (as item, or as parent of a delete or add record) name ANewItemID.
  void ChangeItemID(int AnOldItemID, int ANewItemID);

 protected:
  TOVLUndoController() = default;
  void DoStartup() override {}

 private:
  using TRecords = std::vector<std::unique_ptr<TBaseUndoItem>>;

  TBaseClassifier* GetClassifier(const TBaseUndoItem& AnUndoItem) const;
  TBaseClassifierItem* UndoAction(TBaseUndoItem& AnUndoItem);
  TBaseClassifierItem* UndoSimple(TSimpleUndoItem& AnUndoItem, TBaseClassifier& AClassifier);
  TBaseClassifierItem* UndoAdd(TAddUndoItem& AnUndoItem, TBaseClassifier& AClassifier);
  TBaseClassifierItem* UndoDelete(TDeleteUndoItem& AnUndoItem, TBaseClassifier& AClassifier);
  TBaseClassifierItem* UndoChangeParent(TChangeParentUndoItem& AnUndoItem, TBaseClassifier& AClassifier);
  TBaseClassifierItem* UndoComplexDelete(TComplexDeleteUndoItem& AnUndoItem, TBaseClassifier& AClassifier);
  TBaseClassifierItem* UndoComplex(TComplexUndoItem& AnUndoItem, TBaseClassifier& AClassifier);
  TBaseClassifierItem* UndoDeleteEventCard(TEventCardDeleteUndoItem& AnUndoItem);
  TBaseClassifierItem* UndoDeleteBaseEstimatedCard(TBaseEstimatedCardDeleteUndoItem& AnUndoItem,
                                                   TClass ACardBookClass, TClass AStaffCulpabilityBookClass);

  // A new item of the book (tree books: under the recorded parent) that leaves again if the undo fails.
  TBaseClassifierItem* AddNewItem(TBaseClassifier& AClassifier, int AParentItemID);
  TBaseClassifierItem* AddNewFlatItem(TBaseClassifier& AClassifier);
  void RestoreProperties(TBaseClassifierItem* AnItem, const TUndoPropertyList& AProperties);
  void RestoreLinks(TBaseClassifierItem* AnItem, const TComplexUndoItem& AnUndoItem);
  void RestorePanelIdlePeriods(TBaseClassifierItem* APanel, const QList<int>& AIds);
  void RestorePanelSecondEquipmentTypes(TBaseClassifierItem* APanel, const QList<int>& AIds);
  void RestoreAuthorityList(TComplexLinkType ALinkType, TBaseClassifierItem* AHolder, const QList<int>& AIds);
  // With AClassifier only the records undone against that book are rewritten.
  void ChangeItemIDs(int AnOldItemID, int ANewItemID, bool AParentIDsToo, TBaseClassifier* AClassifier);
  void ChangeListPropertiesId(const TBaseUndoItem& AnUndoneItem, int AnOldItemID, int ANewItemID);
  void ChangeComplexUndoListPropertiesId(TBaseUndoItem* ATarget, const TBaseUndoItem& AnUndoneItem,
                                         int AnOldItemID, int ANewItemID);
  // References to the re-created item held in the records' values follow it to its new ID.
  void ChangeReferenceIDs(TBaseClassifier* AClassifier, int AnOldItemID, int ANewItemID);

  TRecords FUndoItems;
  TUndoJournal* FJournal = nullptr;  // the running undo's record of what to put back on failure
};

TOVLUndoController* OVLUndoController();

// The next temporary ID of an item never saved: -1, -2, ... for the whole run.
int GetNewUniqueUndoNoSavedItemIndex();
