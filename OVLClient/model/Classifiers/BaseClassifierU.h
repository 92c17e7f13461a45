#pragma once

// Reference-book core: the item, the book, their tree variants, and the registry of books.
//
// A book owns its items (a tree book its roots, a tree item its children); every other holder of an
// item refers to it. One instance of each registered book class exists, created by the registry:
//
//   ClassifiersController()->RegisterClassifier(TOVLExecutions::ClassInfo());   // from RegisterModelClasses
//   auto* book = ClassifiersController()->Get<TOVLExecutions>();
//   TBaseClassifierItem* item = book->Add();            // in memory only
//   item->SetModified(true);                            // saved at once (INSERT, then the new ID is set)
//   book->GetItemByID(item->GetID()) == item
//
// Lookups by ID and the uniqueness checks of short names are hash lookups. The ID index follows every
// change of the book's structure and of its items' IDs; the short-name indexes are built on their first
// use and follow every addition, removal and rename. Items of a book are expected to name that book as
// their classifier (Add, AddItem and the tree operations see to it); items that name another book are
// not followed by its indexes.
//
// Window thread only; nothing is locked.

#include "Common/CommonClassesU.h"
#include "Common/OVLClassInfoU.h"
#include "Classifiers/OVLGapIndexU.h"
#include "Classifiers/OVLItemIndexU.h"

#include <QHash>
#include <QList>
#include <QMultiHash>
#include <QSet>
#include <QString>

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class TBaseClassifier;
class TBaseClassifierItem;
class TBaseHierarchyClassifier;
class TBaseHierarchyClassifierItem;

// Told of the changes to a book's items (or to the rows of another list of items), each before and after
// it happens, in the order an item model needs them. AParent is the item whose children change, none
// for the top level; rows are positions among those children. A book read anew announces one reset and
// nothing else meanwhile.
class IOVLItemsObserver {
 public:
  virtual void ItemsAboutToBeInserted(TBaseClassifierItem* AParent, int AFirst, int ALast) = 0;
  virtual void ItemsInserted() = 0;
  virtual void ItemsAboutToBeRemoved(TBaseClassifierItem* AParent, int AFirst, int ALast) = 0;
  virtual void ItemsRemoved() = 0;
  // Qt's convention: ADestinationRow counts the rows before the move.
  virtual void ItemsAboutToBeMoved(TBaseClassifierItem* ASourceParent, int AFirst, int ALast,
                                   TBaseClassifierItem* ADestinationParent, int ADestinationRow) = 0;
  virtual void ItemsMoved() = 0;
  virtual void ItemsAboutToBeReset() = 0;
  virtual void ItemsReset() = 0;
  // The observed object is being destroyed; it forgets its observers.
  virtual void ObservedDestroyed() = 0;

 protected:
  ~IOVLItemsObserver() = default;
};

// The observers of one book or list, told in the order they came. An observer may leave while told.
class TOVLItemsObservers final {
 public:
  TOVLItemsObservers() = default;
  TOVLItemsObservers(const TOVLItemsObservers&) = delete;
  TOVLItemsObservers& operator=(const TOVLItemsObservers&) = delete;
  ~TOVLItemsObservers();

  void Add(IOVLItemsObserver* AnObserver);
  void Remove(IOVLItemsObserver* AnObserver);
  bool IsEmpty() const { return FItems.empty(); }
  template <class F>
  void Tell(F AMessage) const {
    const std::vector<IOVLItemsObserver*> observers = FItems;
    for (IOVLItemsObserver* observer : observers)
      if (std::find(FItems.begin(), FItems.end(), observer) != FItems.end()) AMessage(*observer);
  }

 private:
  std::vector<IOVLItemsObserver*> FItems;
};

// How short names are compared in uniqueness checks: exactly; ignoring letter case (Cyrillic
// included); ignoring the case of the Latin letters a to z only.
enum class TShortNameComparison { Exact, CaseBlind, LatinCaseBlind };
// Which items of a book take part: all (every tree item) or the root items only.
enum class TShortNameScope { AllItems, RootItems };

class TBaseClassifierItem : public TObject, public IStringable {
  OVL_CLASS(TBaseClassifierItem)
 public:
  TBaseClassifierItem() = default;
  TBaseClassifierItem(const TBaseClassifierItem&) = delete;
  TBaseClassifierItem& operator=(const TBaseClassifierItem&) = delete;
  ~TBaseClassifierItem() override;

  // A static factory: a new item of AClass (a TBaseClassifierItem class) with the no-check flag, and the
  // book when given, whatever the class.
  static std::unique_ptr<TBaseClassifierItem> CreateOfClass(TClass AClass, bool ANoUseCheckUniqueConstraint,
                                                            TBaseClassifier* AClassifier = nullptr);

  // Copies the tag and the book reference (not the ID, the modified flag or the check flag);
  // subclasses add their values.
  virtual void Assign(const TBaseClassifierItem& ASource);
  // A new item of this item's own class with the no-check flag set, filled by Assign from this item.
  // The flag keeps the clone's setters from refusing the values of the very item it copies.
  virtual std::unique_ptr<TBaseClassifierItem> Clone() const;
  virtual bool IsEqual(const TBaseClassifierItem* AValue) const;
  virtual bool IsRequiredFieldFilling() const;
  QString ConvertToString() const override;  // the ID in decimal
  virtual void Read();
  virtual void Save();
  virtual void Validate();
  // The display name of the item's kind (a class function: answers the same for every instance).
  virtual QString GetItemName() const;
  // The stored short name that the book's short-name indexes use; empty for items without one.
  virtual QString GetStoredShortName() const { return {}; }
  // Whether the item has no parent (always true for flat items).
  virtual bool IsRootItem() const { return true; }
  // Calls AProc for this item and, for tree items, every descendant, depth first.
  virtual void ForEachInSubtree(const std::function<void(TBaseClassifierItem*)>& AProc);

  // Both none: true; one none: false; both without a book: same class name and ID; one without a book:
  // false; else same book hash and ID.
  static bool IsSame(const TBaseClassifierItem* ALeft, const TBaseClassifierItem* ARight);
  // Seed 42 combined with the ID, then with the book's hash (the item's own object hash without a book).
  // Virtual: item lists tell entries apart by it, and some items add their own values.
  virtual int GetHashCode() const;

  int GetID() const { return FID; }
  void SetID(int AValue);
  TBaseClassifier* GetClassifier() const { return FClassifier; }
  void SetClassifier(TBaseClassifier* AValue);
  bool GetModified() const { return FModified; }
  // Stores the flag and saves the item, for false as well as for true.
  void SetModified(bool AValue);
  bool GetNoUseCheckUniqueConstraint() const { return FNoUseCheckUniqueConstraint; }
  void SetUpdateNoUseCheckUniqueConstraint(bool AValue) { FNoUseCheckUniqueConstraint = AValue; }
  int GetTag() const { return FTag; }
  void SetTag(int AValue) { FTag = AValue; }

  // Item lists count their entries under the items' hashes, which follow the ID. A list marks the items
  // it takes; an ID change of a marked item records the item's new hash and moves the counter on, and a
  // list that finds the counter moved counts its entries again before its next lookup. Lists may hold
  // items freed since, so they look the new hashes up by address and never touch the items.
  void MarkListed() const { FListed = true; }
  static quint32 ListedIDChanges() { return FListedIDChanges; }
  // The hash of AnItem as its last ID change left it; AHash when it has not changed its ID while listed.
  static int RekeyedHash(const TBaseClassifierItem* AnItem, int AHash) {
    return FRekeyedHashes.value(AnItem, AHash);
  }

 protected:
  // Named items call this after storing a new short name, so that the book's indexes follow.
  void ShortNameChanged(const QString& AOldValue);
  // The in-memory uniqueness check of a short name: nothing when AHonourNoCheckFlag and the no-check
  // flag is set, when AValue equals the stored short name exactly, or when the item has no book;
  // otherwise EOVLDBUniqueConstraint(AMessage) when another item of the book's scope matches AValue.
  void CheckUniqueShortName(const QString& AValue, TShortNameComparison AComparison, TShortNameScope AScope,
                            bool AHonourNoCheckFlag, const QString& AMessage) const;

 private:
  friend class TBaseClassifier;
  // Ordered so that no padding is left between them: every item of every book carries them.
  TBaseClassifier* FClassifier = nullptr;
  // The item's slot in its book's list (roots only); checked against the list before it is trusted.
  int FBookSlot = -1;
  int FID = 0;
  int FTag = 0;
  bool FModified = false;
  bool FNoUseCheckUniqueConstraint = false;
  mutable bool FListed = false;
  static inline quint32 FListedIDChanges = 0;
  static inline QHash<const TBaseClassifierItem*, int> FRekeyedHashes;
};

class TBaseClassifier : public TObject {
  OVL_CLASS(TBaseClassifier)
 public:
  using TItemList = std::vector<std::unique_ptr<TBaseClassifierItem>>;

  TBaseClassifier();
  TBaseClassifier(const TBaseClassifier&) = delete;
  TBaseClassifier& operator=(const TBaseClassifier&) = delete;
  ~TBaseClassifier() override;

  // Registers book class T with the registry (which creates its one instance) / unregisters it.
  template <class T>
  static void Register();
  template <class T>
  static void Unregister();

  virtual TClass GetItemClass() const;  // a class function
  // Every registered book class returns its display name; ENotImplemented "%s.GetClassifierName" here.
  virtual QString GetClassifierName() const;
  virtual TBaseClassifierItem* GetItemByID(int AID) const;
  virtual int GetFlatItemCount() const;
  virtual TBaseClassifierItem* GetFlatItem(int AnIndex) const;
  // A new item of GetItemClass (check flag false) with this book, appended; nothing is saved.
  virtual TBaseClassifierItem* Add();
  // Sets the item's book and appends it; no duplicate check.
  virtual TBaseClassifierItem* AddItem(std::unique_ptr<TBaseClassifierItem> AnItem);
  virtual void Delete(int AIndex);
  // Deletes the first item in flat order with that ID; nothing when absent.
  virtual void DeleteItemByID(int AId);
  virtual std::unique_ptr<TBaseClassifierItem> ExtractItem(TBaseClassifierItem* AnItem);
  // Appends without setting the item's book; the position.
  virtual int Insert(std::unique_ptr<TBaseClassifierItem> AnItem);
  virtual void Read();
  virtual void Save();
  virtual void Update();
  // The item class's GetItemName in double quotes (a class function).
  virtual QString GetItemHintPart() const;

  // Deletes every item whose ID is in AIds in one pass (what repeated DeleteItemByID does, without
  // searching the book once per ID).
  virtual void DeleteItemsByIDs(const QSet<int>& AIds);
  // Deletes those of AnItems that the book holds (roots of a tree book), keeping the others' order; the
  // cost does not depend on the size of the book while no model observes it.
  void DeleteItems(const QList<TBaseClassifierItem*>& AnItems);
  // Moves the item at AFrom to AnIndex, the others keeping their order (an item put back where it was).
  void MoveItem(int AFrom, int AnIndex);

  // Item models observe the book; an observed book finds the position of every item it removes, which
  // costs a pass over the book.
  void AddObserver(IOVLItemsObserver* AnObserver) { FObservers.Add(AnObserver); }
  void RemoveObserver(IOVLItemsObserver* AnObserver) { FObservers.Remove(AnObserver); }
  // Announces a reset for its lifetime: the book changes wholesale meanwhile (a read, a detailing), and
  // tells nothing else. Nested scopes announce once.
  class TResetScope final {
   public:
    explicit TResetScope(TBaseClassifier& ABook);
    ~TResetScope();
    TResetScope(const TResetScope&) = delete;
    TResetScope& operator=(const TResetScope&) = delete;

   private:
    TBaseClassifier& FBook;
  };

  void ResetIdCache();
  // Linear search for that very object.
  bool Find(const TBaseClassifierItem* AValue, int& AnItemIndex) const;
  bool Find(const TBaseClassifierItem* AValue) const;
  // A new item of GetItemClass, not added and without a book.
  std::unique_ptr<TBaseClassifierItem> CreateItem(bool ANoUseCheckUniqueConstraint = false) const;
  // Deletes the item when the book holds that very object.
  void DeleteItem(TBaseClassifierItem* AValue);
  TBaseClassifierItem* GetItem(int AIndex) const {
    return FItems.at(static_cast<size_t>(SlotOfPosition(AIndex))).get();
  }
  // The item at the position takes the values of AValue (Assign); AValue is not put into the book.
  void SetItem(int AIndex, const TBaseClassifierItem& AValue);
  int GetItemCount() const { return static_cast<int>(FItems.size()) - FGaps.Holes(); }
  int GetCount() const { return GetItemCount(); }
  // The items in order, without gaps.
  const TItemList& Items() const {
    Compact();
    return FItems;
  }
  int GetHashCode() const;  // the hash of the class name; equal for every instance of one book class
  bool GetModified() const { return FModified; }
  void SetModified(bool AValue) { FModified = AValue; }
  // Counts the items joining and leaving the book: views that remember positions in the book must not
  // trust them after it changed.
  quint64 GetStructureVersion() const { return FStructureVersion; }

  // Whether an item of the scope other than AExcept has a stored short name matching AValue.
  bool IsShortNameTaken(const QString& AValue, const TBaseClassifierItem* AExcept,
                        TShortNameComparison AComparison,
                        TShortNameScope AScope = TShortNameScope::AllItems) const;
  // Every item of the scope whose stored short name matches AValue, in no particular order.
  QList<TBaseClassifierItem*> FindByShortName(const QString& AValue, TShortNameComparison AComparison,
                                              TShortNameScope AScope = TShortNameScope::AllItems) const;
  // Calls AProc for every item in flat order (trees: each root, then its subtree depth first).
  void ForEachItem(const std::function<void(TBaseClassifierItem*)>& AProc) const;

 protected:
  friend class TBaseClassifierItem;
  friend class TBaseHierarchyClassifierItem;

  // Whether item-level changes are to be told (observed, and no reset is being announced).
  bool Announces() const { return FResetDepth == 0 && !FObservers.IsEmpty(); }
  const TOVLItemsObservers& Observers() const { return FObservers; }
  // Index upkeep: a subtree joined or left the book, an item's ID or short name changed.
  void ItemsAdded(TBaseClassifierItem* ASubtreeRoot);
  void ItemsRemoved(TBaseClassifierItem* ASubtreeRoot);
  void ItemIDChanged(TBaseClassifierItem* AnItem, int AOldID);
  void ItemShortNameChanged(TBaseClassifierItem* AnItem, const QString& AOldValue);
  // The item leaves this book's care without a structural change (its book reference changed).
  void ItemLeft(TBaseClassifierItem* AnItem);
  // Called after items joined or left the book; books with indexes of their own drop them here.
  virtual void ItemsChanged() {}
  // A subtree joined or left the book: ItemsChanged, unless a book keeps its own index up to date.
  virtual void SubtreeAdded(TBaseClassifierItem*) { ItemsChanged(); }
  virtual void SubtreeRemoved(TBaseClassifierItem*) { ItemsChanged(); }
  // Position of AnItem among the items, -1 when absent.
  int IndexOfItem(const TBaseClassifierItem* AnItem) const;
  // Whether AnItem is one of the book's items (roots of a tree book); constant time.
  bool HoldsItem(const TBaseClassifierItem* AnItem) const { return SlotOf(AnItem) >= 0; }
  // Whether ALeft stands before ARight in the book; both must be its items.
  static bool IsBefore(const TBaseClassifierItem* ALeft, const TBaseClassifierItem* ARight) {
    return ALeft->FBookSlot < ARight->FBookSlot;
  }
  // The first candidate in the order GetItemByID defines when several items share AID.
  virtual TBaseClassifierItem* ResolveDuplicateID(int AID) const;
  int IdCount(int AID) const;
  // The number of items with AID, and one of them when there is any.
  int IdCount(int AID, TBaseClassifierItem*& AnItem) const;
  std::unique_ptr<TBaseClassifierItem> RemoveAt(int AIndex);

  bool FModified = false;

 private:
  // Removal leaves a gap in FItems, so that it costs the same in a book of any size; the gaps are closed
  // when the whole list is asked for (or when they make up half of it). Slots keep the order.
  void Append(std::unique_ptr<TBaseClassifierItem> AnItem);
  int SlotOf(const TBaseClassifierItem* AnItem) const;
  // The slot of the item at a position; past the slots when out of range.
  int SlotOfPosition(int AnIndex) const;
  std::unique_ptr<TBaseClassifierItem> RemoveSlot(int ASlot);
  void Compact() const;
  void RenumberFrom(size_t ASlot) const;

  // Every item of the book under its folded short name; the scope is applied to the (small) bucket.
  using TShortNameIndex = TOVLItemIndex;
  struct TFoldedKey {
    QString Key;
    quint32 Hash = 0;
    quint8 Tag = 0;
  };
  static QString FoldKey(const QString& AValue, TShortNameComparison AComparison);
  // The folded key and its hash. The value of the last uniqueness check is remembered: the item stores
  // that very value next, and its index entry then needs the same key.
  TFoldedKey Folded(const QString& AValue, TShortNameComparison AComparison, bool ARemember = false) const;
  TShortNameIndex& ShortNameIndex(TShortNameComparison AComparison) const;
  // Whether AnItem's stored short name folds to AKey.
  static bool HasKey(const TBaseClassifierItem* AnItem, const QString& AKey,
                     TShortNameComparison AComparison);
  void DropShortNameIndexes() const;
  void EnsureIdIndex() const;

  mutable TItemList FItems;
  mutable TOVLGapIndex FGaps;
  TOVLItemsObservers FObservers;
  int FResetDepth = 0;
  quint64 FStructureVersion = 0;
  mutable std::atomic<int> FHashCode = 0;
  mutable std::atomic<bool> FHashComputed = false;
  mutable TOVLIdItemIndex FIdIndex;
  mutable bool FIdIndexStale = false;
  mutable std::array<std::unique_ptr<TShortNameIndex>, 3> FShortNameIndexes;  // by TShortNameComparison
  mutable QString FFoldedValue;
  mutable TFoldedKey FFoldedKey;
  mutable int FFoldedComparison = -1;
};

// Follows one book for an observer: switches when asked to follow another, forgets a book that is
// destroyed (the observer calls Forget from its ObservedDestroyed), detaches when it goes.
class TOVLObservedBook final {
 public:
  explicit TOVLObservedBook(IOVLItemsObserver* AnObserver) : FObserver(AnObserver) {}
  ~TOVLObservedBook() { Follow(nullptr); }
  TOVLObservedBook(const TOVLObservedBook&) = delete;
  TOVLObservedBook& operator=(const TOVLObservedBook&) = delete;

  void Follow(TBaseClassifier* ABook) {
    if (ABook == FBook) return;
    if (FBook) FBook->RemoveObserver(FObserver);
    FBook = ABook;
    if (FBook) FBook->AddObserver(FObserver);
  }
  void Forget() { FBook = nullptr; }

 private:
  IOVLItemsObserver* FObserver;
  TBaseClassifier* FBook = nullptr;
};

// Tree item: owns its children and so its whole subtree.
class TBaseHierarchyClassifierItem : public TBaseClassifierItem {
  OVL_CLASS(TBaseHierarchyClassifierItem)
 public:
  using TChildList = std::vector<std::unique_ptr<TBaseHierarchyClassifierItem>>;

  TBaseHierarchyClassifierItem() = default;
  ~TBaseHierarchyClassifierItem() override = default;

  // A new item of AClass with the parent reference set; not yet among the parent's children.
  static std::unique_ptr<TBaseHierarchyClassifierItem> CreateWithParent(TClass AClass,
                                                                        TBaseHierarchyClassifierItem* AParent,
                                                                        bool ANoUseCheckUniqueConstraint);

  // The base assign, then the parent reference; children are not copied.
  void Assign(const TBaseClassifierItem& ASource) override;
  bool IsRootItem() const override { return FParent == nullptr; }
  void ForEachInSubtree(const std::function<void(TBaseClassifierItem*)>& AProc) override;

  // A new child of the book's item class (this item's class without a book), appended; nothing saved.
  virtual TBaseHierarchyClassifierItem* AddChild();
  virtual void DeleteChild(TBaseHierarchyClassifierItem* AChild);
  // Removes the child without freeing it; its parent reference stays.
  virtual std::unique_ptr<TBaseHierarchyClassifierItem> ExtractChild(TBaseHierarchyClassifierItem* AChild);
  // Appends the child; its parent and book are not set.
  virtual void InsertChild(std::unique_ptr<TBaseHierarchyClassifierItem> AChild);
  // A direct child with that ID first, then each child's GetItemByID in child order.
  virtual TBaseHierarchyClassifierItem* GetItemByID(int AID) const;
  // Moves the child at AFrom to AnIndex among the children, the others keeping their order.
  void MoveChild(int AFrom, int AnIndex);

  TBaseHierarchyClassifierItem* GetChild(int AnIndex) const {
    return FChilds.at(static_cast<size_t>(AnIndex)).get();
  }
  TBaseHierarchyClassifierItem* GetChildByID(int AnID) const;
  int GetChildCount() const { return static_cast<int>(FChilds.size()); }
  const TChildList& Childs() const { return FChilds; }
  // The book as a tree book; EConvertError when it is another kind of book; nullptr without a book.
  TBaseHierarchyClassifier* GetHierarchyClassifier() const;
  TBaseHierarchyClassifierItem* GetParent() const { return FParent; }
  void SetParent(TBaseHierarchyClassifierItem* AValue) { FParent = AValue; }

 protected:
  // The position of AChild among the children, -1 when absent.
  int IndexOfChild(const TBaseHierarchyClassifierItem* AChild) const;
  // The book when this item is in it and the book tells its changes item by item, else none.
  TBaseClassifier* AnnouncingBook() const;

 private:
  TChildList FChilds;
  TBaseHierarchyClassifierItem* FParent = nullptr;
};

// Tree book: its items are the roots.
class TBaseHierarchyClassifier : public TBaseClassifier {
  OVL_CLASS(TBaseHierarchyClassifier)
 public:
  TClass GetItemClass() const override;
  TBaseClassifierItem* GetItemByID(int AID) const override;
  int GetFlatItemCount() const override;
  // Depth-first pre-order; nullptr beyond the end.
  TBaseClassifierItem* GetFlatItem(int AnIndex) const override;
  // Below the root count: that root; else the item at that flat position, deleted by its parent
  // (nothing when it has none).
  void Delete(int AnIndex) override;
  void DeleteItemByID(int AId) override;
  void DeleteItemsByIDs(const QSet<int>& AIds) override;

  virtual TBaseHierarchyClassifierItem* AddRootItem();
  virtual void DeleteRootItem(int AnIndex);
  int GetRootItemCount() const { return GetItemCount(); }
  TBaseHierarchyClassifierItem* GetRootItems(int AnIndex) const;

 protected:
  TBaseClassifierItem* ResolveDuplicateID(int AID) const override;
  void ItemsChanged() override { FFlatValid = false; }

 private:
  // The flat order, rebuilt after the tree changed, so that walking GetFlatItem(0..n) stays linear.
  const std::vector<TBaseClassifierItem*>& FlatItems() const;
  mutable std::vector<TBaseClassifierItem*> FFlatItems;
  mutable bool FFlatValid = false;
};

// The registry of all books, in registration order; owns them. A singleton (accessor
// ClassifiersController); its books are freed last registered first when it is finalised.
class TClassifierController final : public TBaseSingleton {
  OVL_SINGLETON(TClassifierController)
 public:
  // Creates a book of that class and appends it (no duplicate check).
  void RegisterClassifier(TClass AClassifierClass);
  // Frees and removes the first registered book of that class or derived from it.
  void UnregisterClassifier(TClass AClassifierClass);
  // Position of the first registered book of that class or derived from it.
  bool Find(TClass AClassifierClass, int& AIndex) const;
  bool Find(TClass AClassifierClass) const;
  TBaseClassifier* Get(TClass AClass) const;
  template <class T>
  T* Get() const {
    return static_cast<T*>(Get(T::ClassInfo()));
  }
  // The first book whose item class is exactly AClass.
  TBaseClassifier* GetClassifierByItemClass(TClass AClass) const;
  // The first book whose item class's name equals AClassName exactly.
  TBaseClassifier* GetClassifierByItemClassName(const QString& AClassName) const;
  TBaseClassifier* GetItem(int AIndex) const { return FItems.at(static_cast<size_t>(AIndex)).get(); }
  int GetItemCount() const { return static_cast<int>(FItems.size()); }
  // Frees the books, last registered first.
  void Clear();

 protected:
  TClassifierController() = default;
  ~TClassifierController() override;
  void FinalizeInstance() override { Clear(); }

 private:
  void ResetCaches();

  std::vector<std::unique_ptr<TBaseClassifier>> FItems;
  mutable QHash<TClass, TBaseClassifier*> FByClass;  // Get, memoised (nullptr answers too)
  mutable QHash<TClass, TBaseClassifier*> FByItemClass;
  mutable QHash<QString, TBaseClassifier*> FByItemClassName;
  mutable bool FItemMapsBuilt = false;
};

TClassifierController* ClassifiersController();

template <class T>
void TBaseClassifier::Register() {
  ClassifiersController()->RegisterClassifier(T::ClassInfo());
}
template <class T>
void TBaseClassifier::Unregister() {
  ClassifiersController()->UnregisterClassifier(T::ClassInfo());
}

// The name and short name of the named books' items, flat and tree alike: shown, imported and undone, the
// short name kept in the column "Identifier".
template <class TItem>
void OVLDescribeNameProperties(TClassBuilder<TItem>& c) {
  c.Property(QStringLiteral("Name"), &TItem::GetName, &TItem::SetName)
      .PropertyMapping(QStringLiteral("Name"))
      .PropertyName(QStringLiteral("Наименование"))
      .PropertyInfo(QStringLiteral("Наименование"), 1)
      .ClassifierXMLImport(QStringLiteral("Name"))
      .UndoField();
  c.Property(QStringLiteral("ShortName"), &TItem::GetShortName, &TItem::SetShortName)
      .PropertyMapping(QStringLiteral("Identifier"))
      .PropertyName(QStringLiteral("Идентификатор"))
      .PropertyInfo(QStringLiteral("Идентификатор"), 0)
      .ClassifierXMLImport(QStringLiteral("Identifier"))
      .UndoField();
}
