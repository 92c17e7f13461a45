/*
 * Implements reference books that own their items, flat or as trees, with lookup by ID and by
 * short name, and the registry that finds a book by its class. Items sit in slots: taking one out
 * leaves a gap, so the other slots stay valid, and a position is worked out from the slot and the
 * gaps before it. Adding or removing an item usually runs as a notice to the observers, the change
 * of the list, the index upkeep in ItemsAdded or ItemsRemoved, and then the end of the notice.
 * Items in turn report changes of ID, short name and book to the book they name, so that its
 * indexes match the stored values.
 */
#include "Classifiers/BaseClassifierU.h"
#include "Classifiers/OVLBookJournalU.h"

#include "Classifiers/OVLBookRegistryGenerationU.h"
#include "Common/HashCodeU.h"
#include "Common/OVLExceptionsU.h"
#include "Common/OVLObjectStorageU.h"

#include <QHashFunctions>

#include <algorithm>
#include <atomic>
#include <optional>
#include <stdexcept>

namespace {

// An item a book deletes is freed, unless a book journal keeps it so that a failed save can put it back.
void Discard(TBaseClassifier* ABook, std::unique_ptr<TBaseClassifierItem> AnItem, int ARow) {
  // Without an active journal AnItem is freed when this function returns, and with a tree item its
  // whole subtree.
  if (TOVLBookJournal* journal = TOVLBookJournal::Active())
    journal->ItemDeleted(ABook, std::move(AnItem), ARow);
}

// Hashes the address and not the content, so the value means something only while the object
// lives.
int ObjectHash(const void* AObject) {
  return static_cast<int>(qHash(reinterpret_cast<quintptr>(AObject), 0));
}

}  // namespace

// ---- observers ------------------------------------------------------------------------------------------

TOVLItemsObservers::~TOVLItemsObservers() {
  // The list is moved out first, so an observer that calls Remove from ObservedDestroyed works on
  // the emptied member and does not disturb this loop.
  const std::vector<IOVLItemsObserver*> observers = std::move(FItems);
  for (IOVLItemsObserver* observer : observers) observer->ObservedDestroyed();
}

void TOVLItemsObservers::Add(IOVLItemsObserver* AnObserver) {
  // Null and observers already in the list are skipped, so an observer hears each change once
  // however often it was added.
  if (AnObserver && std::find(FItems.begin(), FItems.end(), AnObserver) == FItems.end())
    FItems.push_back(AnObserver);
}

void TOVLItemsObservers::Remove(IOVLItemsObserver* AnObserver) {
  FItems.erase(std::remove(FItems.begin(), FItems.end(), AnObserver), FItems.end());
}

namespace {

// Tells the observers of a book an insertion or removal of rows AFirst..ALast under AParent: the
// announcement at construction, its end when the change is done.
class TRowsNotice final {
 public:
  // AFirst and ALast are rows as they stand before the change. The callers pass a null list when
  // the book does not announce, and the notice then stays silent.
  TRowsNotice(const TOVLItemsObservers* AObservers, bool AnInsert, TBaseClassifierItem* AParent, int AFirst,
              int ALast)
      : FObservers(AObservers), FInsert(AnInsert) {
    if (!FObservers) return;
    FObservers->Tell([&](IOVLItemsObserver& AnObserver) {
      if (FInsert)
        AnObserver.ItemsAboutToBeInserted(AParent, AFirst, ALast);
      else
        AnObserver.ItemsAboutToBeRemoved(AParent, AFirst, ALast);
    });
  }
  // Telling the end from the destructor keeps the two calls paired even when the change leaves by
  // an exception. The callers declare the notice before they change anything, so observers hear
  // the end when the list and the indexes are already up to date.
  ~TRowsNotice() {
    if (!FObservers) return;
    FObservers->Tell([&](IOVLItemsObserver& AnObserver) {
      if (FInsert)
        AnObserver.ItemsInserted();
      else
        AnObserver.ItemsRemoved();
    });
  }
  TRowsNotice(const TRowsNotice&) = delete;
  TRowsNotice& operator=(const TRowsNotice&) = delete;

 private:
  // Not owned; null for a silent notice.
  const TOVLItemsObservers* FObservers;
  bool FInsert;
};

// The counterpart of TRowsNotice for one row that moves among its siblings, paired in the same
// way.
class TMoveNotice final {
 public:
  TMoveNotice(const TOVLItemsObservers* AObservers, TBaseClassifierItem* AParent, int AFrom, int ATo)
      : FObservers(AObservers) {
    if (!FObservers) return;
    // The destination is the row in front of which the item lands, counted before the move, as in
    // Qt's beginMoveRows: moving 1 to 3 announces 4, moving 3 to 1 announces 1.
    const int destination = ATo > AFrom ? ATo + 1 : ATo;
    FObservers->Tell([&](IOVLItemsObserver& AnObserver) {
      AnObserver.ItemsAboutToBeMoved(AParent, AFrom, AFrom, AParent, destination);
    });
  }
  ~TMoveNotice() {
    if (FObservers) FObservers->Tell([](IOVLItemsObserver& AnObserver) { AnObserver.ItemsMoved(); });
  }
  TMoveNotice(const TMoveNotice&) = delete;
  TMoveNotice& operator=(const TMoveNotice&) = delete;

 private:
  const TOVLItemsObservers* FObservers;
};

// std::rotate of one element from AFrom to ATo.
template <class V>
void MoveElement(V& AVector, int AFrom, int ATo) {
  // Elements between the two places shift by one and the rest stay: in A, B, C, D moving 0 to 2
  // gives B, C, A, D, and moving 2 to 0 gives C, A, B, D.
  const auto from = AVector.begin() + AFrom;
  const auto to = AVector.begin() + ATo;
  if (AFrom < ATo)
    std::rotate(from, from + 1, to + 1);
  else
    std::rotate(to, from, from + 1);
}

}  // namespace

// ---- TBaseClassifierItem ------------------------------------------------------------------------------

TClass TBaseClassifierItem::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TBaseClassifierItem>(
      QStringLiteral("TBaseClassifierItem"), TObject::ClassInfo(), [](auto& c) {
        c.Property(QStringLiteral("ID"), &TBaseClassifierItem::GetID, &TBaseClassifierItem::SetID)
            .IdentProperty(QStringLiteral("ID"));
      });
  return &info;
}

TBaseClassifierItem::~TBaseClassifierItem() {
  // Entries in FRekeyedHashes are keyed by the item's address. Removing this one keeps a later
  // item at the same address from meeting an old hash.
  if (FListed) FRekeyedHashes.remove(this);
}

std::unique_ptr<TBaseClassifierItem> TBaseClassifierItem::CreateOfClass(TClass AClass,
                                                                        bool ANoUseCheckUniqueConstraint,
                                                                        TBaseClassifier* AClassifier) {
  // This check is what makes the static_cast below valid; a null class raises as well.
  if (!AClass || !AClass->InheritsFrom(TBaseClassifierItem::ClassInfo()))
    throw std::logic_error("not a reference-book item class");
  std::unique_ptr<TObject> object = AClass->Create();
  std::unique_ptr<TBaseClassifierItem> item(static_cast<TBaseClassifierItem*>(object.release()));
  item->FNoUseCheckUniqueConstraint = ANoUseCheckUniqueConstraint;
  // The item only names the book here. It is not in the book's list or indexes until AddItem or
  // Insert takes it.
  item->FClassifier = AClassifier;
  return item;
}

// The ID is not copied at this level. Taking over the source's book goes through SetClassifier, so
// a former book gets the chance to give up indexes that hold this item.
void TBaseClassifierItem::Assign(const TBaseClassifierItem& ASource) {
  FTag = ASource.FTag;
  SetClassifier(ASource.FClassifier);
}

std::unique_ptr<TBaseClassifierItem> TBaseClassifierItem::Clone() const {
  // Created with the uniqueness check switched off, since a clone may carry the same short name as
  // its source. The clone names the source's book without being in it, which is why the index
  // upkeep looks for an entry before it changes one.
  std::unique_ptr<TBaseClassifierItem> clone = CreateOfClass(ClassType(), true);
  clone->Assign(*this);
  return clone;
}

bool TBaseClassifierItem::IsEqual(const TBaseClassifierItem*) const { return true; }

bool TBaseClassifierItem::IsRequiredFieldFilling() const { return true; }

QString TBaseClassifierItem::ConvertToString() const { return QString::number(FID); }

void TBaseClassifierItem::Read() {
  // Without a storage nothing is read and nothing is raised; Save behaves the same way.
  if (IClassifierStorage* storage = ClassifierStorage()) storage->ReadObject(this);
}

void TBaseClassifierItem::Save() {
  if (IClassifierStorage* storage = ClassifierStorage()) storage->SaveObject(this, false);
}

void TBaseClassifierItem::Validate() {}

QString TBaseClassifierItem::GetItemName() const { return {}; }

void TBaseClassifierItem::ForEachInSubtree(const std::function<void(TBaseClassifierItem*)>& AProc) {
  AProc(this);
}

// Two nulls are the same, one null is not. Items without a book compare by class name and ID,
// items with one by the book's hash and ID, and an item with a book never equals one without. The
// book's hash comes from its class name, so a clone with its source's ID and book counts as the
// same.
bool TBaseClassifierItem::IsSame(const TBaseClassifierItem* ALeft, const TBaseClassifierItem* ARight) {
  if (!ALeft && !ARight) return true;
  if (!ALeft || !ARight) return false;
  if (!ALeft->FClassifier && !ARight->FClassifier)
    return ALeft->ClassName() == ARight->ClassName() && ALeft->FID == ARight->FID;
  if (!ALeft->FClassifier || !ARight->FClassifier) return false;
  return ALeft->FClassifier->GetHashCode() == ARight->FClassifier->GetHashCode() && ALeft->FID == ARight->FID;
}

// The value depends on the ID and therefore changes in SetID. An item without a book also mixes in
// its address.
int TBaseClassifierItem::GetHashCode() const {
  if (FClassifier) return THashCode::Combine(FID, FClassifier, 0);
  return THashCode::Combine(THashCode::Combine(42, FID), ObjectHash(this));
}

void TBaseClassifierItem::SetID(int AValue) {
  // The old ID is kept because the book finds its index entry under it. Setting the same ID again
  // tells nobody.
  const int old = FID;
  FID = AValue;
  if (old == AValue) return;
  if (FListed) {
    // Must follow the assignment of FID, since GetHashCode reads it and the new hash is the one to
    // record.
    FRekeyedHashes.insert(this, GetHashCode());
    ++FListedIDChanges;
  }
  if (FClassifier) FClassifier->ItemIDChanged(this, old);
}

void TBaseClassifierItem::SetClassifier(TBaseClassifier* AValue) {
  if (FClassifier == AValue) return;
  // The former book only gives up indexes that hold the item; it does not take the item out of its
  // list. The new book is not told here: putting the item in is the caller's step.
  if (FClassifier) FClassifier->ItemLeft(this);
  FClassifier = AValue;
}

// Saves at once, whether the flag is set or cleared and even when it does not change.
void TBaseClassifierItem::SetModified(bool AValue) {
  FModified = AValue;
  Save();
}

void TBaseClassifierItem::ShortNameChanged(const QString& AOldValue) {
  if (FClassifier) FClassifier->ItemShortNameChanged(this, AOldValue);
}

// Call it before the new name is stored: afterwards AValue equals the stored name and the check
// passes without looking. It also passes for an item without a book, and for one created with the
// check switched off when AHonourNoCheckFlag is set. Otherwise another item with that name in
// AScope raises EOVLDBUniqueConstraint with AMessage.
void TBaseClassifierItem::CheckUniqueShortName(const QString& AValue, TShortNameComparison AComparison,
                                               TShortNameScope AScope, bool AHonourNoCheckFlag,
                                               const QString& AMessage) const {
  if (AHonourNoCheckFlag && FNoUseCheckUniqueConstraint) return;
  if (AValue == GetStoredShortName() || !FClassifier) return;
  if (FClassifier->IsShortNameTaken(AValue, this, AComparison, AScope))
    throw EOVLDBUniqueConstraint(AMessage);
}

// ---- TBaseClassifier -------------------------------------------------------------------------------------

TClass TBaseClassifier::ClassInfo() {
  static const TClassInfo info(QStringLiteral("TBaseClassifier"), TObject::ClassInfo(),
                               TClassInfo::FactoryOf<TBaseClassifier>());
  return &info;
}

TBaseClassifier::TBaseClassifier() = default;

TBaseClassifier::~TBaseClassifier() {
  // The indexes hold plain pointers to the items, so they are emptied before the items die. The
  // items then go one at a time from the last slot to the first.
  FIdIndex.Clear();
  DropShortNameIndexes();
  while (!FItems.empty()) FItems.pop_back();
}

TClass TBaseClassifier::GetItemClass() const { return TBaseClassifierItem::ClassInfo(); }

QString TBaseClassifier::GetClassifierName() const {
  // A concrete book has to override this; the message carries its class name, so the missing
  // override is easy to find.
  throw ENotImplemented(ClassName() + QStringLiteral(".GetClassifierName"));
}

void TBaseClassifier::EnsureIdIndex() const {
  // The ID index is built on demand. While it is stale, additions, removals and ID changes leave
  // it alone, and the next lookup rebuilds it from the whole book, in a tree book with the items
  // below the roots.
  if (!FIdIndexStale) return;
  FIdIndex.Clear();
  FIdIndex.Reserve(static_cast<size_t>(GetFlatItemCount()));
  ForEachItem([this](TBaseClassifierItem* item) { FIdIndex.Insert(item->GetID(), item); });
  FIdIndexStale = false;
}

int TBaseClassifier::IdCount(int AID) const {
  EnsureIdIndex();
  return FIdIndex.Count(AID);
}

int TBaseClassifier::IdCount(int AID, TBaseClassifierItem*& AnItem) const {
  EnsureIdIndex();
  return FIdIndex.Count(AID, AnItem);
}

TBaseClassifierItem* TBaseClassifier::ResolveDuplicateID(int AID) const {
  // A later item replaces an earlier one with the same ID.
  for (auto it = FItems.rbegin(); it != FItems.rend(); ++it)
    if (*it && (*it)->GetID() == AID) return it->get();
  return nullptr;
}

TBaseClassifierItem* TBaseClassifier::GetItemByID(int AID) const {
  TBaseClassifierItem* item = nullptr;
  const int count = IdCount(AID, item);
  // The index alone answers for a unique ID. It gives no book order, so only duplicates cost the
  // scan in ResolveDuplicateID.
  if (count <= 1) return item;
  return ResolveDuplicateID(AID);
}

int TBaseClassifier::GetFlatItemCount() const { return GetItemCount(); }

TBaseClassifierItem* TBaseClassifier::GetFlatItem(int AnIndex) const { return GetItem(AnIndex); }

TBaseClassifierItem* TBaseClassifier::Add() { return AddItem(CreateItem(false)); }

// Makes this book the item's book and puts the item at the end, so its row is the item count
// before the append. The journal hears of it before the observers hear the end of the insertion.
TBaseClassifierItem* TBaseClassifier::AddItem(std::unique_ptr<TBaseClassifierItem> AnItem) {
  TBaseClassifierItem* item = AnItem.get();
  // Done before the item goes in, so that leaving a former book is settled while this book's
  // indexes do not yet hold the item.
  item->SetClassifier(this);
  const int row = GetItemCount();
  TRowsNotice notice(Announces() ? &FObservers : nullptr, true, nullptr, row, row);
  Append(std::move(AnItem));
  ItemsAdded(item);
  if (TOVLBookJournal* journal = TOVLBookJournal::Active()) journal->ItemAdded(this, item);
  return item;
}

// Unlike AddItem it leaves the item's link to a book as it is. The result is the row the item got,
// which is the last one.
int TBaseClassifier::Insert(std::unique_ptr<TBaseClassifierItem> AnItem) {
  TBaseClassifierItem* item = AnItem.get();
  const int row = GetItemCount();
  TRowsNotice notice(Announces() ? &FObservers : nullptr, true, nullptr, row, row);
  Append(std::move(AnItem));
  ItemsAdded(item);
  if (TOVLBookJournal* journal = TOVLBookJournal::Active()) journal->ItemAdded(this, item);
  return row;
}

void TBaseClassifier::Append(std::unique_ptr<TBaseClassifierItem> AnItem) {
  // The item remembers its own slot, so SlotOf needs no search. Any code that moves entries within
  // FItems has to renumber them.
  AnItem->FBookSlot = static_cast<int>(FItems.size());
  FItems.push_back(std::move(AnItem));
  FGaps.SlotAppended(FItems.size());
}

int TBaseClassifier::SlotOfPosition(int AnIndex) const {
  if (AnIndex < 0 || AnIndex >= GetItemCount()) return static_cast<int>(FItems.size());  // at() throws
  // Positions count items only: with slots A, gap, B, C position 1 is slot 2, which holds B.
  return FGaps.SlotOfPosition(AnIndex);
}

int TBaseClassifier::SlotOf(const TBaseClassifierItem* AnItem) const {
  if (!AnItem) return -1;
  // The remembered slot is only a hint and is confirmed by comparing pointers. A clone, a removed
  // item, a child in a tree or an item of another book gives -1, and the callers take that as "not
  // in this book".
  const int slot = AnItem->FBookSlot;
  const bool held = slot >= 0 && static_cast<size_t>(slot) < FItems.size() &&
                    FItems[static_cast<size_t>(slot)].get() == AnItem;
  return held ? slot : -1;
}

std::unique_ptr<TBaseClassifierItem> TBaseClassifier::RemoveSlot(int ASlot) {
  std::optional<TRowsNotice> notice;
  if (Announces()) {
    // Observers count rows without gaps: slot 5 with gaps at slots 1 and 3 is row 3.
    const int row = ASlot - FGaps.GapsBefore(ASlot);
    notice.emplace(&FObservers, false, nullptr, row, row);
  }
  std::unique_ptr<TBaseClassifierItem> item = std::move(FItems[static_cast<size_t>(ASlot)]);
  // From here on SlotOf gives -1 for the item. The entry in the vector stays behind as a null, so
  // no other item's slot changes.
  item->FBookSlot = -1;
  FGaps.MarkGap(ASlot, FItems.size());
  // Trailing gaps go at once.
  while (!FItems.empty() && !FItems.back()) {
    FItems.pop_back();
    FGaps.TrailingGapDropped();
  }
  // Closing the gaps costs a pass over the slots, so it waits until there are more than 64 and
  // they fill more than half of them. 70 gaps in 130 slots are closed, while 70 in 200 or 60 in
  // 100 stay.
  if (FGaps.Holes() > 64 && static_cast<size_t>(FGaps.Holes()) * 2 > FItems.size()) Compact();
  // The item is out of the list but still alive, and has to be: the index upkeep reads its ID and
  // short name to find the entries.
  ItemsRemoved(item.get());
  return item;
}

// Changes slot numbers but no positions, so it can run in a const book without a notice to
// observers.
void TBaseClassifier::Compact() const {
  if (FGaps.Empty()) return;
  // Items before the first gap keep their slots, so only the rest is moved and renumbered: A, B,
  // gap, C is renumbered from slot 2.
  const auto firstHole = std::find(FItems.begin(), FItems.end(), nullptr);
  const size_t from = static_cast<size_t>(firstHole - FItems.begin());
  FItems.erase(std::remove(firstHole, FItems.end(), nullptr), FItems.end());
  FGaps.Clear();
  RenumberFrom(from);
}

// No gap may be left from ASlot on, because each entry is dereferenced.
void TBaseClassifier::RenumberFrom(size_t ASlot) const {
  for (size_t i = ASlot; i < FItems.size(); ++i) FItems[i]->FBookSlot = static_cast<int>(i);
}

std::unique_ptr<TBaseClassifierItem> TBaseClassifier::RemoveAt(int AIndex) {
  return RemoveSlot(SlotOfPosition(AIndex));
}

void TBaseClassifier::Delete(int AIndex) {
  if (AIndex < 0 || AIndex >= GetItemCount()) throw EArgumentOutOfRangeException();
  Discard(this, RemoveAt(AIndex), AIndex);
}

void TBaseClassifier::DeleteItemByID(int AId) {
  EnsureIdIndex();
  // The first in book order among the items with that ID (a clone that only names the book is none).
  int first = -1;
  // The index lists the matches in no particular order, so the lowest slot is picked by
  // comparison. With IDs 5, 7, 5 the first 5 goes, whereas GetItemByID gives the last.
  FIdIndex.ForEach(AId, [&](const TBaseClassifierItem* AnItem) {
    const int slot = SlotOf(AnItem);
    if (slot >= 0 && (first < 0 || slot < first)) first = slot;
  });
  if (first < 0) return;
  // The row is worked out before the removal, because RemoveSlot may close gaps and change slot
  // numbers. Only a journal uses it, hence -1 without one.
  const int row = TOVLBookJournal::Active() ? first - FGaps.GapsBefore(first) : -1;
  Discard(this, RemoveSlot(first), row);
}

void TBaseClassifier::DeleteItemsByIDs(const QSet<int>& AIds) {
  if (AIds.isEmpty()) return;
  if (TOVLBookJournal::Active()) {
    // One by one, so that the journal knows every row.
    for (const int id : AIds) TBaseClassifier::DeleteItemByID(id);
    return;
  }
  // Anywhere in the book at once: told as a reset.
  TResetScope reset(*this);
  QSet<int> pending = AIds;  // the first item of each ID goes, as DeleteItemByID would take it
  TItemList kept;
  kept.reserve(FItems.size());
  std::vector<std::unique_ptr<TBaseClassifierItem>> removed;
  for (auto& item : FItems) {
    if (!item) continue;
    if (pending.remove(item->GetID()))
      removed.push_back(std::move(item));
    else
      kept.push_back(std::move(item));
  }
  // The list, the gaps and the slots are final before the first ItemsRemoved, so the upkeep for
  // each removed item already meets the book as it will stay.
  FItems = std::move(kept);
  FGaps.Clear();
  RenumberFrom(0);
  // The removed items are freed when the function ends, and still before the reset scope tells the
  // observers ItemsReset, since locals die in reverse order.
  for (auto& item : removed) {
    item->FBookSlot = -1;
    ItemsRemoved(item.get());
  }
}

void TBaseClassifier::DeleteItems(const QList<TBaseClassifierItem*>& AnItems) {
  for (TBaseClassifierItem* item : AnItems) {
    // Looked up anew for each item, as the removal before it may have closed gaps and renumbered
    // the slots.
    const int slot = SlotOf(item);
    if (slot < 0) continue;
    const int row = TOVLBookJournal::Active() ? slot - FGaps.GapsBefore(slot) : -1;
    Discard(this, RemoveSlot(slot), row);
  }
}

void TBaseClassifier::MoveItem(int AFrom, int AnIndex) {
  const int count = GetItemCount();
  if (AFrom < 0 || AFrom >= count || AnIndex < 0 || AnIndex >= count) throw EArgumentOutOfRangeException();
  if (AFrom == AnIndex) return;
  // Without gaps a position and a slot are the same number, so AFrom and AnIndex can index FItems
  // directly.
  Compact();
  TMoveNotice notice(Announces() ? &FObservers : nullptr, nullptr, AFrom, AnIndex);
  MoveElement(FItems, AFrom, AnIndex);
  // Slots below the lower of the two places did not change.
  RenumberFrom(static_cast<size_t>(std::min(AFrom, AnIndex)));
  // No item came or went, so the ID and short-name indexes stay valid; duplicates are resolved
  // from the live order anyway.
  ++FStructureVersion;
  ItemsChanged();
}

// Scopes may nest: only the outermost one tells the observers, so a Read inside another reset
// still gives them a single pair of calls.
TBaseClassifier::TResetScope::TResetScope(TBaseClassifier& ABook) : FBook(ABook) {
  if (FBook.FResetDepth++ == 0)
    FBook.FObservers.Tell([](IOVLItemsObserver& AnObserver) { AnObserver.ItemsAboutToBeReset(); });
}

TBaseClassifier::TResetScope::~TResetScope() {
  if (--FBook.FResetDepth == 0)
    FBook.FObservers.Tell([](IOVLItemsObserver& AnObserver) { AnObserver.ItemsReset(); });
}

// Hands the item to the caller without telling the journal. Null comes back for an item that holds
// no slot of this book, such as a child in a tree.
std::unique_ptr<TBaseClassifierItem> TBaseClassifier::ExtractItem(TBaseClassifierItem* AnItem) {
  const int slot = SlotOf(AnItem);
  if (slot < 0) return nullptr;
  return RemoveSlot(slot);
}

void TBaseClassifier::Read() {
  // Observers see the whole read as one reset, which they are told even when there is no storage
  // to read from.
  TResetScope reset(*this);
  if (IClassifierStorage* storage = ClassifierStorage()) storage->ReadObject(this);
}

void TBaseClassifier::Save() {
  if (IClassifierStorage* storage = ClassifierStorage()) storage->SaveObject(this, false);
}

void TBaseClassifier::Update() { Read(); }

QString TBaseClassifier::GetItemHintPart() const {
  // The name belongs to the item class, so a throwaway item without a book is created just to ask
  // for it.
  std::unique_ptr<TBaseClassifierItem> prototype = CreateItem(true);
  return u'"' + prototype->GetItemName() + u'"';
}

// Only marks the index; EnsureIdIndex rebuilds it on the next lookup.
void TBaseClassifier::ResetIdCache() { FIdIndexStale = true; }

int TBaseClassifier::IndexOfItem(const TBaseClassifierItem* AnItem) const {
  const int slot = SlotOf(AnItem);
  if (slot < 0) return -1;
  return slot - FGaps.GapsBefore(slot);
}

bool TBaseClassifier::Find(const TBaseClassifierItem* AValue, int& AnItemIndex) const {
  AnItemIndex = IndexOfItem(AValue);
  return AnItemIndex >= 0;
}

bool TBaseClassifier::Find(const TBaseClassifierItem* AValue) const { return IndexOfItem(AValue) >= 0; }

std::unique_ptr<TBaseClassifierItem> TBaseClassifier::CreateItem(bool ANoUseCheckUniqueConstraint) const {
  return TBaseClassifierItem::CreateOfClass(GetItemClass(), ANoUseCheckUniqueConstraint);
}

void TBaseClassifier::DeleteItem(TBaseClassifierItem* AValue) {
  const int slot = SlotOf(AValue);
  if (slot < 0) return;
  const int row = TOVLBookJournal::Active() ? slot - FGaps.GapsBefore(slot) : -1;
  Discard(this, RemoveSlot(slot), row);
}

// Copies into the item that is there, so its slot and the pointers others hold to it stay valid.
void TBaseClassifier::SetItem(int AIndex, const TBaseClassifierItem& AValue) {
  GetItem(AIndex)->Assign(AValue);
}

int TBaseClassifier::GetHashCode() const {
  // Made when first asked for, possibly on two threads at once: both make the same value.
  if (!FHashComputed.load(std::memory_order_acquire)) {
    // The value is stored before the flag is released, so a thread that sees the flag set also
    // sees the value. It depends on the class name alone, so two books of one class share it.
    FHashCode.store(static_cast<int>(qHash(ClassName(), 0)), std::memory_order_relaxed);
    FHashComputed.store(true, std::memory_order_release);
  }
  return FHashCode.load(std::memory_order_relaxed);
}

// Skips the gaps and visits each item with its subtree in book order. AProc must not add or remove
// items, because the loop runs over the live list.
void TBaseClassifier::ForEachItem(const std::function<void(TBaseClassifierItem*)>& AProc) const {
  for (const auto& item : FItems)
    if (item) item->ForEachInSubtree(AProc);
}

// ---- index upkeep ---------------------------------------------------------------------------------------

void TBaseClassifier::ItemsAdded(TBaseClassifierItem* ASubtreeRoot) {
  ++FStructureVersion;
  const bool anyShortNameIndex = std::any_of(FShortNameIndexes.begin(), FShortNameIndexes.end(),
                                             [](const auto& p) { return p != nullptr; });
  // No index to follow (a read drops the ID index and may keep no short-name index): no walk either.
  if (FIdIndexStale && !anyShortNameIndex) {
    // The hook runs on this short path too, so an override hears of each addition whatever the
    // state of the indexes.
    SubtreeAdded(ASubtreeRoot);
    return;
  }
  // A subtree built up while detached from the book (but still naming it) is announced once per insert:
  // the indexes take each item once.
  ASubtreeRoot->ForEachInSubtree([&](TBaseClassifierItem* item) {
    if (!FIdIndexStale) FIdIndex.Insert(item->GetID(), item);
    if (!anyShortNameIndex) return;
    const QString shortName = item->GetStoredShortName();
    for (size_t i = 0; i < FShortNameIndexes.size(); ++i)
      if (TShortNameIndex* index = FShortNameIndexes[i].get()) {
        const auto comparison = static_cast<TShortNameComparison>(i);
        // Each kind of comparison has its own index and its own folding. The function handed to
        // Insert compares the folded texts, as a hash alone cannot tell two names apart.
        const TFoldedKey key = Folded(shortName, comparison);
        index->Insert(
            key.Hash, item,
            [&](const TBaseClassifierItem* AnOther) { return HasKey(AnOther, key.Key, comparison); },
            key.Tag);
      }
  });
  SubtreeAdded(ASubtreeRoot);
}

void TBaseClassifier::ItemsRemoved(TBaseClassifierItem* ASubtreeRoot) {
  ++FStructureVersion;
  const bool anyShortNameIndex = std::any_of(FShortNameIndexes.begin(), FShortNameIndexes.end(),
                                             [](const auto& p) { return p != nullptr; });
  // With no index to maintain the subtree is not walked at all.
  if (!FIdIndexStale || anyShortNameIndex)
    ASubtreeRoot->ForEachInSubtree([&](TBaseClassifierItem* item) {
      if (!FIdIndexStale) FIdIndex.Remove(item->GetID(), item);
      if (!anyShortNameIndex) return;
      // An item is indexed under the key of its stored short name: every change of it is told.
      const QString shortName = item->GetStoredShortName();
      for (size_t i = 0; i < FShortNameIndexes.size(); ++i)
        if (TShortNameIndex* index = FShortNameIndexes[i].get()) {
          const TFoldedKey key = Folded(shortName, static_cast<TShortNameComparison>(i));
          index->Remove(key.Hash, item, key.Tag);
        }
    });
  SubtreeRemoved(ASubtreeRoot);
}

void TBaseClassifier::ItemIDChanged(TBaseClassifierItem* AnItem, int AOldID) {
  // A stale index needs no correction: it is rebuilt from the current IDs.
  if (FIdIndexStale) return;
  // Only items of this book are followed (a clone names its source's book but is not in it).
  if (FIdIndex.Remove(AOldID, AnItem)) FIdIndex.Insert(AnItem->GetID(), AnItem);
}

void TBaseClassifier::ItemShortNameChanged(TBaseClassifierItem* AnItem, const QString& AOldValue) {
  for (size_t i = 0; i < FShortNameIndexes.size(); ++i) {
    TShortNameIndex* index = FShortNameIndexes[i].get();
    if (!index) continue;
    const auto comparison = static_cast<TShortNameComparison>(i);
    // The entry lies under the key of the old name, while the new name is read back from the item.
    // The caller therefore has to store the new name first and pass the previous one.
    const TFoldedKey old = Folded(AOldValue, comparison);
    if (!index->Remove(old.Hash, AnItem, old.Tag)) continue;  // not in the book (a clone)
    const TFoldedKey key = Folded(AnItem->GetStoredShortName(), comparison);
    index->Insert(
        key.Hash, AnItem,
        [&](const TBaseClassifierItem* AnOther) { return HasKey(AnOther, key.Key, comparison); }, key.Tag);
  }
}

// Indexes that hold the item are given up rather than edited: the ID index turns stale, and a hit
// in one short-name index drops them all. The next lookup builds them again from the list. A clone
// is in no index, so it costs the book nothing when it leaves.
void TBaseClassifier::ItemLeft(TBaseClassifierItem* AnItem) {
  if (!FIdIndexStale && FIdIndex.Contains(AnItem->GetID(), AnItem)) FIdIndexStale = true;
  for (size_t i = 0; i < FShortNameIndexes.size(); ++i) {
    const TShortNameIndex* index = FShortNameIndexes[i].get();
    if (!index) continue;
    const TFoldedKey key = Folded(AnItem->GetStoredShortName(), static_cast<TShortNameComparison>(i));
    if (index->Contains(key.Hash, AnItem, key.Tag)) {
      // This frees the object that index points to, so the loop has to end here.
      DropShortNameIndexes();
      break;
    }
  }
}

void TBaseClassifier::DropShortNameIndexes() const {
  for (auto& index : FShortNameIndexes) index.reset();
}

// CaseBlind folds letters of all alphabets, LatinCaseBlind only A to Z: "AbЖ" becomes "abж" with
// the first and "abЖ" with the second.
QString TBaseClassifier::FoldKey(const QString& AValue, TShortNameComparison AComparison) {
  switch (AComparison) {
    case TShortNameComparison::Exact:
      return AValue;
    case TShortNameComparison::CaseBlind:
      return AValue.toCaseFolded();
    case TShortNameComparison::LatinCaseBlind: {
      QString folded = AValue;
      for (QChar& ch : folded)
        if (ch >= u'A' && ch <= u'Z') ch = QChar(ch.unicode() + (u'a' - u'A'));
      return folded;
    }
  }
  return AValue;
}

TBaseClassifier::TFoldedKey TBaseClassifier::Folded(const QString& AValue, TShortNameComparison AComparison,
                                                    bool ARemember) const {
  const int comparison = static_cast<int>(AComparison);
  // One remembered value answers repeated questions for the same name and comparison. Texts that
  // share their data are equal without being compared character by character.
  if (comparison == FFoldedComparison && AValue.size() == FFoldedValue.size() &&
      (AValue.constData() == FFoldedValue.constData() || AValue == FFoldedValue))
    return FFoldedKey;
  TFoldedKey folded;
  folded.Key = FoldKey(AValue, AComparison);
  const TOVLTextIndexKey indexKey = OVLTextIndexKey(folded.Key);
  folded.Hash = indexKey.Hash;
  folded.Tag = indexKey.Tag;
  // Only IsShortNameTaken asks to remember. Walks over the book fold a different name for each
  // item and would push its value out.
  if (ARemember) {
    FFoldedValue = AValue;
    FFoldedKey = folded;
    FFoldedComparison = comparison;
  }
  return folded;
}

bool TBaseClassifier::HasKey(const TBaseClassifierItem* AnItem, const QString& AKey,
                             TShortNameComparison AComparison) {
  // AKey has to be folded with the same comparison already; only the item's side is folded here.
  const QString shortName = AnItem->GetStoredShortName();
  // Folding keeps the length of the texts in use; a text of another length is another key at once.
  if (AComparison != TShortNameComparison::CaseBlind && shortName.size() != AKey.size()) return false;
  return FoldKey(shortName, AComparison) == AKey;
}

TBaseClassifier::TShortNameIndex& TBaseClassifier::ShortNameIndex(TShortNameComparison AComparison) const {
  std::unique_ptr<TShortNameIndex>& index = FShortNameIndexes[static_cast<size_t>(AComparison)];
  // Built on the first question for this comparison, from all items including those below the
  // roots, and kept up to date afterwards by the additions, removals and renames until it is
  // dropped.
  if (!index) {
    index = std::make_unique<TShortNameIndex>();
    index->Reserve(static_cast<size_t>(GetFlatItemCount()));
    ForEachItem([&](TBaseClassifierItem* item) {
      const TFoldedKey key = Folded(item->GetStoredShortName(), AComparison);
      index->Insert(
          key.Hash, item,
          [&](const TBaseClassifierItem* AnOther) { return HasKey(AnOther, key.Key, AComparison); }, key.Tag);
    });
  }
  return *index;
}

namespace {
// The indexes hold all items whatever their level, so the restriction to roots is applied to each
// match.
bool InScope(const TBaseClassifierItem* AnItem, TShortNameScope AScope) {
  return AScope == TShortNameScope::AllItems || AnItem->IsRootItem();
}
}  // namespace

bool TBaseClassifier::IsShortNameTaken(const QString& AValue, const TBaseClassifierItem* AExcept,
                                       TShortNameComparison AComparison, TShortNameScope AScope) const {
  const TShortNameIndex& index = ShortNameIndex(AComparison);
  const TFoldedKey key = Folded(AValue, AComparison, true);
  // The first function confirms the text behind an equal hash, the second decides whether the
  // match counts. AExcept is the item being renamed, whose own entry is no conflict.
  return index.AnyOf(
      key.Hash, [&](const TBaseClassifierItem* AnItem) { return HasKey(AnItem, key.Key, AComparison); },
      [&](const TBaseClassifierItem* item) { return item != AExcept && InScope(item, AScope); }, key.Tag);
}

QList<TBaseClassifierItem*> TBaseClassifier::FindByShortName(const QString& AValue,
                                                             TShortNameComparison AComparison,
                                                             TShortNameScope AScope) const {
  const TFoldedKey key = Folded(AValue, AComparison);
  QList<TBaseClassifierItem*> found;
  ShortNameIndex(AComparison)
      .AnyOf(
          key.Hash, [&](const TBaseClassifierItem* AnItem) { return HasKey(AnItem, key.Key, AComparison); },
          [&](TBaseClassifierItem* item) {
            if (InScope(item, AScope)) found.append(item);
            // False keeps AnyOf going, so all matches are collected and not just the first.
            return false;
          },
          key.Tag);
  return found;
}

// ---- TBaseHierarchyClassifierItem ----------------------------------------------------------------------

TClass TBaseHierarchyClassifierItem::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TBaseHierarchyClassifierItem>(
      QStringLiteral("TBaseHierarchyClassifierItem"), TBaseClassifierItem::ClassInfo(), [](auto& c) {
        c.Property(QStringLiteral("Parent"), &TBaseHierarchyClassifierItem::GetParent,
                   &TBaseHierarchyClassifierItem::SetParent)
            .HierarchyClassifierParentDALSupport(QStringLiteral("ParentID"))
            .UndoField()
            .ParentRecordField()
            .PropertyInfo(QStringLiteral("Родительская запись"), 2);
      });
  return &info;
}

std::unique_ptr<TBaseHierarchyClassifierItem> TBaseHierarchyClassifierItem::CreateWithParent(
    TClass AClass, TBaseHierarchyClassifierItem* AParent, bool ANoUseCheckUniqueConstraint) {
  if (!AClass || !AClass->InheritsFrom(TBaseHierarchyClassifierItem::ClassInfo()))
    throw std::logic_error("not a tree item class");
  std::unique_ptr<TBaseClassifierItem> item = CreateOfClass(AClass, ANoUseCheckUniqueConstraint);
  std::unique_ptr<TBaseHierarchyClassifierItem> result(
      static_cast<TBaseHierarchyClassifierItem*>(item.release()));
  // Sets the upward link only; the parent owns the item once AddChild has put it into its list.
  result->FParent = AParent;
  return result;
}

void TBaseHierarchyClassifierItem::Assign(const TBaseClassifierItem& ASource) {
  // Tested before anything is copied, so a source of the wrong class leaves this item unchanged.
  const auto* source = ObjectCast<TBaseHierarchyClassifierItem>(&ASource);
  if (!source) throw std::logic_error("TBaseHierarchyClassifierItem.Assign: the source is no tree item");
  TBaseClassifierItem::Assign(ASource);
  // Only the link is copied: the parent's child list does not change, and the source's children
  // are not copied.
  FParent = source->FParent;
}

// An item comes before its children and a child's subtree before the next child: A with children
// B, which has C, and D gives A, B, C, D. The flat list of a tree book has this order.
void TBaseHierarchyClassifierItem::ForEachInSubtree(const std::function<void(TBaseClassifierItem*)>& AProc) {
  AProc(this);
  for (const auto& child : FChilds) child->ForEachInSubtree(AProc);
}

TBaseHierarchyClassifierItem* TBaseHierarchyClassifierItem::AddChild() {
  TBaseClassifier* book = GetClassifier();
  // The book decides the class of its items; an item without a book makes children of its own
  // class.
  TClass itemClass = book ? book->GetItemClass() : ClassType();
  std::unique_ptr<TBaseHierarchyClassifierItem> child = CreateWithParent(itemClass, this, false);
  TBaseHierarchyClassifierItem* result = child.get();
  result->SetClassifier(book);
  TBaseClassifier* announcing = AnnouncingBook();
  const int row = GetChildCount();
  TRowsNotice notice(announcing ? &announcing->Observers() : nullptr, true, this, row, row);
  FChilds.push_back(std::move(child));
  // Told to the book the item names even when the tree above it is not in that book yet.
  if (book) book->ItemsAdded(result);
  return result;
}

// Observers can place a row only if they know its parent, so the climb to the root checks that the
// book really holds this tree. A clone or a subtree still being built names the book but gets
// null, and its changes go unannounced.
TBaseClassifier* TBaseHierarchyClassifierItem::AnnouncingBook() const {
  TBaseClassifier* book = GetClassifier();
  if (!book || !book->Announces()) return nullptr;
  const TBaseHierarchyClassifierItem* root = this;
  while (root->FParent) root = root->FParent;
  return book->HoldsItem(root) ? book : nullptr;
}

void TBaseHierarchyClassifierItem::MoveChild(int AFrom, int AnIndex) {
  const int count = GetChildCount();
  if (AFrom < 0 || AFrom >= count || AnIndex < 0 || AnIndex >= count) throw EArgumentOutOfRangeException();
  if (AFrom == AnIndex) return;
  TBaseClassifier* announcing = AnnouncingBook();
  TMoveNotice notice(announcing ? &announcing->Observers() : nullptr, this, AFrom, AnIndex);
  MoveElement(FChilds, AFrom, AnIndex);
  // The order of children matters to no ID or short-name entry, so the book is told of a change
  // only.
  if (TBaseClassifier* book = GetClassifier()) book->ItemsChanged();
}

int TBaseHierarchyClassifierItem::IndexOfChild(const TBaseHierarchyClassifierItem* AChild) const {
  for (size_t i = 0; i < FChilds.size(); ++i)
    if (FChilds[i].get() == AChild) return static_cast<int>(i);
  return -1;
}

void TBaseHierarchyClassifierItem::DeleteChild(TBaseHierarchyClassifierItem* AChild) {
  // The extracted child and its subtree are freed when this returns, after the indexes have been
  // updated and the observers told.
  std::unique_ptr<TBaseHierarchyClassifierItem> child = TBaseHierarchyClassifierItem::ExtractChild(AChild);
}

std::unique_ptr<TBaseHierarchyClassifierItem> TBaseHierarchyClassifierItem::ExtractChild(
    TBaseHierarchyClassifierItem* AChild) {
  const int index = IndexOfChild(AChild);
  if (index < 0) return nullptr;
  TBaseClassifier* announcing = AnnouncingBook();
  TRowsNotice notice(announcing ? &announcing->Observers() : nullptr, false, this, index, index);
  auto it = FChilds.begin() + index;
  // Moved out before the erase so that it survives, since ItemsRemoved reads the IDs and names of
  // its subtree.
  std::unique_ptr<TBaseHierarchyClassifierItem> child = std::move(*it);
  FChilds.erase(it);
  if (TBaseClassifier* book = GetClassifier()) book->ItemsRemoved(child.get());
  return child;
}

// Sets neither the parent link nor the book: the child has to carry both already, as ExtractChild
// itself leaves them in place.
void TBaseHierarchyClassifierItem::InsertChild(std::unique_ptr<TBaseHierarchyClassifierItem> AChild) {
  TBaseHierarchyClassifierItem* child = AChild.get();
  TBaseClassifier* announcing = AnnouncingBook();
  const int row = GetChildCount();
  TRowsNotice notice(announcing ? &announcing->Observers() : nullptr, true, this, row, row);
  FChilds.push_back(std::move(AChild));
  if (TBaseClassifier* book = GetClassifier()) book->ItemsAdded(child);
}

// The direct children are tried before any deeper item: with children A, whose child has ID 7, and
// B, which has ID 7 itself, B is found. The item it is called on is not tested.
TBaseHierarchyClassifierItem* TBaseHierarchyClassifierItem::GetItemByID(int AID) const {
  if (TBaseHierarchyClassifierItem* direct = GetChildByID(AID)) return direct;
  for (const auto& child : FChilds)
    if (TBaseHierarchyClassifierItem* found = child->GetItemByID(AID)) return found;
  return nullptr;
}

TBaseHierarchyClassifierItem* TBaseHierarchyClassifierItem::GetChildByID(int AnID) const {
  for (const auto& child : FChilds)
    if (child->GetID() == AnID) return child.get();
  return nullptr;
}

// Null without a book; a book that is no tree raises EConvertError.
TBaseHierarchyClassifier* TBaseHierarchyClassifierItem::GetHierarchyClassifier() const {
  TBaseClassifier* book = GetClassifier();
  if (!book) return nullptr;
  auto* tree = ObjectCast<TBaseHierarchyClassifier>(book);
  if (!tree)
    throw EConvertError(QStringLiteral("Invalid class typecast: %1 is no tree book").arg(book->ClassName()));
  return tree;
}

// ---- TBaseHierarchyClassifier --------------------------------------------------------------------------

OVL_DEFINE_CLASS(TBaseHierarchyClassifier, TBaseClassifier)

TClass TBaseHierarchyClassifier::GetItemClass() const { return TBaseHierarchyClassifierItem::ClassInfo(); }

TBaseClassifierItem* TBaseHierarchyClassifier::ResolveDuplicateID(int AID) const {
  // The roots first (a later root replacing an earlier one), then each root's subtree in root order.
  const TItemList& roots = Items();
  for (auto it = roots.rbegin(); it != roots.rend(); ++it)
    if ((*it)->GetID() == AID) return it->get();
  for (const auto& root : roots)
    if (TBaseHierarchyClassifierItem* found =
            static_cast<TBaseHierarchyClassifierItem*>(root.get())->GetItemByID(AID))
      return found;
  return nullptr;
}

TBaseClassifierItem* TBaseHierarchyClassifier::GetItemByID(int AID) const {
  TBaseClassifierItem* item = nullptr;
  const int count = IdCount(AID, item);
  if (count <= 1) return item;
  return ResolveDuplicateID(AID);
}

const std::vector<TBaseClassifierItem*>& TBaseHierarchyClassifier::FlatItems() const {
  // The list holds plain pointers and is returned by reference, so a caller must not keep it
  // across an addition or removal.
  if (!FFlatValid) {
    FFlatItems.clear();
    ForEachItem([this](TBaseClassifierItem* item) { FFlatItems.push_back(item); });
    FFlatValid = true;
  }
  return FFlatItems;
}

int TBaseHierarchyClassifier::GetFlatItemCount() const { return static_cast<int>(FlatItems().size()); }

TBaseClassifierItem* TBaseHierarchyClassifier::GetFlatItem(int AnIndex) const {
  const auto& items = FlatItems();
  return AnIndex >= 0 && AnIndex < static_cast<int>(items.size()) ? items[static_cast<size_t>(AnIndex)]
                                                                  : nullptr;
}

void TBaseHierarchyClassifier::Delete(int AnIndex) {
  // An index below the root count means a root; from there on it counts in the flat list, and past
  // the end of that nothing is deleted.
  if (AnIndex < GetRootItemCount()) {
    DeleteRootItem(AnIndex);
    return;
  }
  auto* item = static_cast<TBaseHierarchyClassifierItem*>(GetFlatItem(AnIndex));
  if (item && item->GetParent()) item->GetParent()->DeleteChild(item);
}

void TBaseHierarchyClassifier::DeleteItemByID(int AId) {
  for (int i = 0; i < GetRootItemCount(); ++i)
    if (GetItem(i)->GetID() == AId) {
      DeleteRootItem(i);
      return;
    }
  // The index spares the walk through the subtrees when no item has the ID.
  if (IdCount(AId) == 0) return;
  for (const auto& root : Items())
    if (TBaseHierarchyClassifierItem* found =
            static_cast<TBaseHierarchyClassifierItem*>(root.get())->GetItemByID(AId)) {
      if (found->GetParent()) found->GetParent()->DeleteChild(found);
      return;
    }
}

void TBaseHierarchyClassifier::DeleteItemsByIDs(const QSet<int>& AIds) {
  // Collected first: deleting a subtree frees the items below it.
  std::vector<int> ids(AIds.begin(), AIds.end());
  // An ID whose item already went together with its parent is no longer found and does nothing.
  for (int id : ids) DeleteItemByID(id);
}

TBaseHierarchyClassifierItem* TBaseHierarchyClassifier::AddRootItem() {
  // The cast relies on GetItemClass giving a tree item class, so a derived tree book must not
  // return a flat one.
  return static_cast<TBaseHierarchyClassifierItem*>(Add());
}

void TBaseHierarchyClassifier::DeleteRootItem(int AnIndex) { TBaseClassifier::Delete(AnIndex); }

TBaseHierarchyClassifierItem* TBaseHierarchyClassifier::GetRootItems(int AnIndex) const {
  return static_cast<TBaseHierarchyClassifierItem*>(GetItem(AnIndex));
}

// ---- TClassifierController -------------------------------------------------------------------------------

OVL_DEFINE_CLASS(TClassifierController, TBaseSingleton)

namespace {
// Moves on with each ResetCaches, so a changed number tells that a book pointer looked up earlier
// may be out of date.
std::atomic<quint64> TheRegistryGeneration{1};
}  // namespace

quint64 OVLBookRegistryGeneration() { return TheRegistryGeneration.load(std::memory_order_relaxed); }

TClassifierController::~TClassifierController() { Clear(); }

// Has to follow each change of FItems, because the maps hold plain book pointers and also remember
// classes that were not found.
void TClassifierController::ResetCaches() {
  TheRegistryGeneration.fetch_add(1, std::memory_order_relaxed);
  FByClass.clear();
  FByItemClass.clear();
  FByItemClassName.clear();
  FItemMapsBuilt = false;
}

void TClassifierController::RegisterClassifier(TClass AClassifierClass) {
  if (!AClassifierClass || !AClassifierClass->InheritsFrom(TBaseClassifier::ClassInfo()))
    throw std::logic_error("not a reference-book class");
  std::unique_ptr<TObject> object = AClassifierClass->Create();
  FItems.emplace_back(static_cast<TBaseClassifier*>(object.release()));
  ResetCaches();
}

void TClassifierController::UnregisterClassifier(TClass AClassifierClass) {
  int index = -1;
  if (!Find(AClassifierClass, index)) return;
  // Kept alive until the function ends, so the book dies only after it has left the list and the
  // caches.
  std::unique_ptr<TBaseClassifier> book = std::move(FItems[static_cast<size_t>(index)]);
  FItems.erase(FItems.begin() + index);
  ResetCaches();
}

bool TClassifierController::Find(TClass AClassifierClass, int& AIndex) const {
  AIndex = -1;
  if (!AClassifierClass) return false;
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i]->InheritsFrom(AClassifierClass)) {
      AIndex = static_cast<int>(i);
      return true;
    }
  return false;
}

bool TClassifierController::Find(TClass AClassifierClass) const {
  int index = -1;
  return Find(AClassifierClass, index);
}

TBaseClassifier* TClassifierController::Get(TClass AClass) const {
  const auto cached = FByClass.constFind(AClass);
  if (cached != FByClass.constEnd()) return *cached;
  int index = -1;
  TBaseClassifier* book = Find(AClass, index) ? FItems[static_cast<size_t>(index)].get() : nullptr;
  // A miss is stored as null and answers later calls; only ResetCaches lets a book registered
  // afterwards be found.
  FByClass.insert(AClass, book);
  return book;
}

TBaseClassifier* TClassifierController::GetClassifierByItemClass(TClass AClass) const {
  if (!FItemMapsBuilt) {
    for (const auto& book : FItems) {
      TClass itemClass = book->GetItemClass();
      // When two books share an item class, the one registered first answers for it.
      if (!FByItemClass.contains(itemClass)) FByItemClass.insert(itemClass, book.get());
      if (!FByItemClassName.contains(itemClass->Name()))
        FByItemClassName.insert(itemClass->Name(), book.get());
    }
    FItemMapsBuilt = true;
  }
  // Unlike Get this needs the exact class: a class derived from a book's item class gives null.
  return FByItemClass.value(AClass, nullptr);
}

TBaseClassifier* TClassifierController::GetClassifierByItemClassName(const QString& AClassName) const {
  GetClassifierByItemClass(nullptr);  // builds the maps
  return FByItemClassName.value(AClassName, nullptr);
}

// Books die in the reverse order of their registration, and the caches are reset before each one
// goes.
void TClassifierController::Clear() {
  while (!FItems.empty()) {
    // Out of the registry before it dies: the models it tells look their books up again.
    std::unique_ptr<TBaseClassifier> book = std::move(FItems.back());
    FItems.pop_back();
    ResetCaches();
  }
  ResetCaches();
}

TClassifierController* ClassifiersController() { return TClassifierController::Instance(); }
