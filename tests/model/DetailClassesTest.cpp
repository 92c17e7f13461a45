/*
 * Exercises entries that belong to a master through an integer key, the book that stores them and
 * looks them up by that key, and the controller that edits copies of them. Entries are built
 * detached by one helper and join a book only when their ownership is handed to it. From then on
 * the lookup by master has to follow each insertion, removal and key change and still answer in
 * book order. The controller takes a list of stored entries, clones them and reports changes
 * through its data source.
 */
#include "OVLModelTestClasses.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

using namespace Qt::StringLiterals;

namespace {

// The factory returns a base-class pointer, so ownership is released, downcast and wrapped again.
// The result names ABook but is not stored there: the caller owns it until it is passed to
// AddItem.
std::unique_ptr<TTestDetailItem> Detail(TBaseClassifier* ABook, int AID, int AMaster) {
  auto item = TBaseClassifierItem::CreateOfClass(TTestDetailItem::ClassInfo(), false, ABook);
  auto* detail = static_cast<TTestDetailItem*>(item.release());
  detail->SetID(AID);
  detail->SetMasterKeyID(AMaster);
  return std::unique_ptr<TTestDetailItem>(detail);
}

}  // namespace

TEST(DetailClasses, EqualityAndAssignCopyIdAndMasterKey) {
  TTestDetailBook book;
  auto a = Detail(&book, 1, 10);
  auto sameKeys = Detail(&book, 1, 10);
  sameKeys->SetTag(99);  // values outside ID and master key do not count
  auto otherMaster = Detail(&book, 1, 11);
  EXPECT_TRUE(a->IsEqual(sameKeys.get()));
  EXPECT_FALSE(a->IsEqual(otherMaster.get()));
  EXPECT_FALSE(a->IsEqual(nullptr));
  TTestItem named;
  EXPECT_FALSE(a->IsEqual(&named));

  TTestDetailItem target;
  target.Assign(*otherMaster);
  EXPECT_EQ(target.GetID(), 1);
  EXPECT_EQ(target.GetMasterKeyID(), 11);
  EXPECT_THROW(target.Assign(named), EConvertError);
}

TEST(DetailClasses, BookListsTheEntriesOfOneMasterInOrder) {
  TTestDetailBook book;
  TBaseClassifierItem* first = book.AddItem(Detail(&book, 1, 10));
  book.AddItem(Detail(&book, 2, 20));
  TBaseClassifierItem* third = book.AddItem(Detail(&book, 3, 10));
  EXPECT_EQ(book.GetItems(10), (QList<TTestDetailItem*>{static_cast<TTestDetailItem*>(first),
                                                        static_cast<TTestDetailItem*>(third)}));
  EXPECT_TRUE(book.GetItems(30).isEmpty());
  static_cast<TTestDetailItem*>(third)->SetMasterKeyID(20);  // the index follows a changed master key
  EXPECT_EQ(book.GetItems(10).size(), 1);
  EXPECT_EQ(book.GetItems(20).size(), 2);
  auto copy = Detail(&book, 9, 20);  // names the book without being in it
  copy->SetMasterKeyID(10);
  // The copy moved from key 20 to 10, yet the counts stay 1 and 2, because only stored entries may
  // reach the index.
  EXPECT_EQ(book.GetItems(10).size(), 1);
  EXPECT_EQ(book.GetItems(20).size(), 2);
  // Position 0 holds ID 1, the last entry under master 10 since ID 3 went to 20.
  book.Delete(0);
  EXPECT_TRUE(book.GetItems(10).isEmpty());
}

TEST(DetailClasses, EntriesOfAMasterFollowRemovalsAndNewKeysInBookOrder) {
  TTestDetailBook book;
  QList<TTestDetailItem*> items;
  // Even positions get master 10 and odd ones 20, so the two groups interleave: IDs 1, 3, 5
  // against 2, 4, 6.
  for (int i = 0; i < 6; ++i)
    items.append(static_cast<TTestDetailItem*>(book.AddItem(Detail(&book, i + 1, i % 2 ? 20 : 10))));
  ASSERT_EQ(book.GetItems(10), (QList<TTestDetailItem*>{items[0], items[2], items[4]}));
  book.DeleteItem(items[2]);
  EXPECT_EQ(book.GetItems(10), (QList<TTestDetailItem*>{items[0], items[4]}));
  // A new key puts the entry among its new master's entries where it stands in the book.
  items[3]->SetMasterKeyID(10);
  EXPECT_EQ(book.GetItems(10), (QList<TTestDetailItem*>{items[0], items[3], items[4]}));
  EXPECT_EQ(book.GetItems(20), (QList<TTestDetailItem*>{items[1], items[5]}));
  TTestDetailItem* added = static_cast<TTestDetailItem*>(book.AddItem(Detail(&book, 7, 20)));
  EXPECT_EQ(book.GetItems(20), (QList<TTestDetailItem*>{items[1], items[5], added}));
  book.DeleteItems({items[1], items[5], added});
  EXPECT_TRUE(book.GetItems(20).isEmpty());
}

TEST(DetailClasses, RemovingTheEntriesOfManyMastersStaysLinear) {
  // A card delete looks its entries up and removes them, card after card; a master index rebuilt after
  // every removal made this quadratic in the size of the book.
  TTestDetailBook book;
  constexpr int KMasters = 30000;
  // Both entries of a master lie KMasters positions apart: master 1 owns IDs 1 and 30001.
  for (int i = 0; i < 2 * KMasters; ++i) book.AddItem(Detail(&book, i + 1, i % KMasters + 1));
  QElapsedTimer timer;
  timer.start();
  for (int master = 1; master <= KMasters; ++master) {
    // Held by value, so the second pointer can still be read after the first removal changes the
    // book's index.
    const QList<TTestDetailItem*> entries = book.GetItems(master);
    ASSERT_EQ(entries.size(), 2);
    book.DeleteItem(entries[0]);
    book.DeleteItem(entries[1]);
  }
  // The limit in milliseconds covers 30000 lookups and 60000 removals; filling the book is not
  // timed.
  EXPECT_LT(timer.elapsed(), 3000);
  EXPECT_EQ(book.GetItemCount(), 0);
}

TEST(DetailClasses, ControllerEditsClonesOfTheStoredEntries) {
  TTestDetailBook book;
  TBaseClassifierItem* stored1 = book.AddItem(Detail(&book, 1, 10));
  TBaseClassifierItem* stored2 = book.AddItem(Detail(&book, 2, 10));
  auto duplicateOf1 = Detail(&book, 1, 10);  // same book and ID as stored1
  TOVLBaseItemList<TTestDetailItem> stored;
  stored.AddItem(static_cast<TTestDetailItem*>(stored1));
  stored.AddItem(static_cast<TTestDetailItem*>(stored2));

  TBaseDetailController<TTestDetailItem> controller;
  int changes = 0;
  controller.DataSource().OnChanged = [&] { ++changes; };
  controller.SetMasterKeyID(10);
  controller.SetItems(&stored);
  const IBaseClassifierItemList& items = controller.GetItems();
  ASSERT_EQ(items.GetCount(), 2);
  EXPECT_NE(items.GetItemIntf(0), stored1);  // copies, never the book's entries
  EXPECT_TRUE(items.GetItemIntf(0)->IsEqual(stored1));
  // Setting the key and loading two entries together raise a single notification, not one per
  // entry.
  EXPECT_EQ(changes, 1);

  // Two entries with one ID: the first is kept.
  TOVLBaseItemList<TTestDetailItem> withDuplicate;
  withDuplicate.AddItem(static_cast<TTestDetailItem*>(stored1));
  withDuplicate.AddItem(static_cast<TTestDetailItem*>(stored2));
  // AddItem would refuse a second entry of the same book and ID, so the duplicate gets in by
  // replacing the entry at position 1.
  withDuplicate.SetItem(1, duplicateOf1.get());  // a list holding two entries of one ID
  controller.SetItems(&withDuplicate);
  ASSERT_EQ(controller.GetItems().GetCount(), 1);
  EXPECT_EQ(controller.GetItems().GetItemIntf(0)->GetID(), 1);

  controller.Add();
  EXPECT_EQ(controller.GetItems().GetCount(), 2);
  // A new item takes the controller's current master key, here the 10 set before loading.
  EXPECT_EQ(static_cast<TTestDetailItem*>(controller.GetItems().GetItemIntf(1))->GetMasterKeyID(), 10);
  controller.Delete(0);
  EXPECT_EQ(controller.GetItems().GetCount(), 1);

  controller.Clear();
  EXPECT_EQ(controller.GetMasterKeyID(), 0);
  EXPECT_EQ(controller.GetItems().GetCount(), 0);
  controller.Add();
  // Clear also reset the key, so an item added afterwards carries 0 instead of the earlier 10.
  EXPECT_EQ(static_cast<TTestDetailItem*>(controller.GetItems().GetItemIntf(0))->GetMasterKeyID(), 0);
  EXPECT_EQ(controller.DataSource().GetRecordCount(), 1);
  // The expected value is a QVariant that holds a string; an invalid QVariant would not compare
  // equal to it.
  EXPECT_EQ(controller.DataSource().GetValue(0, 0), QVariant(QString()));  // an item without a short name
  // A null list counts as an empty one: the item added above goes.
  controller.SetItems(nullptr);
  EXPECT_EQ(controller.GetItems().GetCount(), 0);
}
