#pragma once

// Named tree items and books, and the sorted variant that keeps a position (SortOrder) among siblings.
// The sorted lists are views over the same children (roots), re-sorted lazily after an addition.

#include "Classifiers/BaseClassifierU.h"

class TBaseNameHierarchyClassifierItem : public TBaseHierarchyClassifierItem {
  OVL_CLASS(TBaseNameHierarchyClassifierItem)
 public:
  // The tree assign, then name and short name straight into the fields. The source must be named.
  void Assign(const TBaseClassifierItem& ASource) override;
  bool IsEqual(const TBaseClassifierItem* AValue) const override;  // stored short names
  bool IsRequiredFieldFilling() const override;
  QString ConvertToString() const override { return FShortName; }
  QString GetStoredShortName() const override { return FShortName; }

  const QString& GetShortName() const { return FShortName; }
  virtual void SetShortName(const QString& AValue) { StoreShortName(AValue); }
  const QString& GetName() const { return FName; }
  virtual void SetName(const QString& AValue) { FName = AValue; }

 protected:
  void StoreShortName(const QString& AValue);

 private:
  QString FName;
  QString FShortName;
};

class TBaseNameHierarchyClassifier : public TBaseHierarchyClassifier {
  OVL_CLASS(TBaseNameHierarchyClassifier)
 public:
  TClass GetItemClass() const override;
  TBaseNameHierarchyClassifierItem* GetRootItem(int AnIndex) const {
    return static_cast<TBaseNameHierarchyClassifierItem*>(GetItem(AnIndex));
  }
  // The first item in flat order whose short name equals AShortName exactly.
  bool TryGetItemByShortName(const QString& AShortName, TBaseNameHierarchyClassifierItem*& AItem) const;
};

// The tree item's null-safe short name: "Не определено" for none.
QString GetShortNameSafe(const TBaseNameHierarchyClassifierItem* AItem);

class TBaseSortedNameHierarchyClassifier;

class TBaseSortedNameHierarchyClassifierItem : public TBaseNameHierarchyClassifierItem {
  OVL_CLASS(TBaseSortedNameHierarchyClassifierItem)
 public:
  // Sort order -1: not placed yet; the first save or the parent's AddChild places it last.
  int GetSortOrder() const { return FSortOrder; }
  void SetSortOrder(int AValue) { FSortOrder = AValue; }  // stores only

  void Save() override;
  TBaseHierarchyClassifierItem* AddChild() override;
  // Closes the gap: the siblings holding the sort orders just above AChild's move down one each and are
  // saved, up to the first sort order no sibling holds; then AChild is deleted.
  void DeleteChild(TBaseHierarchyClassifierItem* AChild) override;
  std::unique_ptr<TBaseHierarchyClassifierItem> ExtractChild(TBaseHierarchyClassifierItem* AChild) override;
  void InsertChild(std::unique_ptr<TBaseHierarchyClassifierItem> AChild) override;

  // 0 without children, else the largest sort order among them.
  int GetMaxChildSortOrder() const;
  TBaseSortedNameHierarchyClassifierItem* GetSortedChild(int AIndex);
  TBaseSortedNameHierarchyClassifierItem* GetSortedChildBySortOrder(int ASortOrder);
  void SortChilds();
  void UpdateSortedItems();

 private:
  std::vector<TBaseSortedNameHierarchyClassifierItem*> FSortedChilds;
  int FSortOrder = -1;
  bool FSortedChildChanged = false;
};

class TBaseSortedNameHierarchyClassifier : public TBaseNameHierarchyClassifier {
  OVL_CLASS(TBaseSortedNameHierarchyClassifier)
 public:
  TClass GetItemClass() const override;
  TBaseHierarchyClassifierItem* AddRootItem() override;
  // Removes the root from the sorted roots, then deletes it; the other roots keep their sort orders.
  void DeleteRootItem(int AnIndex) override;
  std::unique_ptr<TBaseClassifierItem> ExtractItem(TBaseClassifierItem* AnItem) override;
  int Insert(std::unique_ptr<TBaseClassifierItem> AnItem) override;

  int GetMaxItemsSortOrder() const;
  TBaseSortedNameHierarchyClassifierItem* GetSortedItem(int AnIndex);
  TBaseSortedNameHierarchyClassifierItem* GetSortedItemBySortOrder(int ASortOrder);
  void SortItems();
  void UpdateSortedItems();

 private:
  std::vector<TBaseSortedNameHierarchyClassifierItem*> FSortedItems;
  bool FSortedItemChanged = false;
};
