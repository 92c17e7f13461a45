#pragma once

// Filter criteria of reference-book pages. A filter-data object holds what the user chose on a page's
// filter panel and decides, item by item, whether the item is shown. The objects only read the model and
// refer to items owned by their books.
//
// Calling order of one filtering pass: BeforeFilterItems once (it reduces the criteria that would need a
// scan of another book per item to hash sets), then one test per grid record (DoFilterItem) or per tree
// node that has no shown child (DoFilterItemExtended with the node): a group node is shown when any of
// its children is shown, and only a node without shown children is judged by the test itself.
//
//   TOVLEnergyObjectFilterData filter;
//   filter.SetTESNEnterprise(chosenSystems);
//   const QSet<const THierarchyViewItem*> shown = OVLGetShownViewItems(view, filter);
//
// Criterion lists are inactive in one of two senses, as each criterion says: "empty" (IsListEmpty: no
// entries, or a single nil entry) or "no entries" (a list holding one nil entry is active and matches
// only missing values). Window thread only.

#include "Classifiers/BaseItemListHelperU.h"
#include "Classifiers/OVLBaseItemListU.h"
#include "Classifiers/ViewHelpersU.h"
#include "Common/CollectionsU.h"

#include <QSet>
#include <QString>

using TFilterItemList = TOVLBaseItemList<TBaseClassifierItem>;

class TBaseFilterData {
 public:
  virtual ~TBaseFilterData() = default;
  TBaseFilterData(const TBaseFilterData&) = delete;
  TBaseFilterData& operator=(const TBaseFilterData&) = delete;

  virtual void BeforeFilterItems() {}
  virtual void Clear() = 0;
  virtual bool DoFilterItem(TBaseClassifierItem* AnItem) {
    (void)AnItem;
    return true;
  }
  // The test with the view item of the tree node; the classes without tree context ignore it.
  virtual bool DoFilterItemExtended(TBaseClassifierItem* AnItem, THierarchyViewItem* AInfo) {
    (void)AInfo;
    return DoFilterItem(AnItem);
  }
  // Whether a just-created item may stay visible under the current criteria.
  virtual bool DoFilterNewItem(TBaseClassifierItem* AnItem) = 0;

  // The test of a tree node's record: DoFilterItemExtended with its item and the node itself.
  bool DoFilterNodeItem(THierarchyViewItem* ANode);
  static bool IsListEmpty(const IBaseClassifierItemList* AList) {
    return TBaseItemListHelper::IsFilterListEmpty(AList);
  }
  // True for an empty search text or an identifier containing it, letter case ignored (Cyrillic too).
  static bool FilterIdent(const QString& ATextToFind, const QString& AIdent);
  // FilterIdent on the item's short name, which is asked for only when there is a text to find: the
  // short names of functions and devices are composed at each call, and a page filters whole books.
  template <class TItem>
  static bool FilterShortName(const QString& ATextToFind, const TItem& AnItem) {
    return ATextToFind.isEmpty() || FilterIdent(ATextToFind, AnItem.GetShortName());
  }

  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool AValue) { FEnabled = AValue; }
  TBaseClassifierItem* GetJustAddedItem() const { return FJustAddedItem; }
  void SetJustAddedItem(TBaseClassifierItem* AValue) { FJustAddedItem = AValue; }
  bool GetExportFilteringMode() const { return FExportFilteringMode; }
  void SetExportFilteringMode(bool AValue) { FExportFilteringMode = AValue; }

 protected:
  // Derived constructors create their lists and then call their own Clear.
  explicit TBaseFilterData(bool AEnabled) : FEnabled(AEnabled) {}
  // Replaces a criterion's entries by the given list's (which stays the caller's).
  static void CopyList(TFilterItemList& ATarget, const IBaseClassifierItemList& ASource);
  // Criterion test against a value: "empty" lists pass everything.
  static bool EmptyOrContains(const TFilterItemList& AList, const TBaseClassifierItem* AValue) {
    return IsListEmpty(&AList) || AList.ContainsItem(AValue);
  }
  // "No entries" lists pass everything.
  static bool NoEntriesOrContains(const TFilterItemList& AList, const TBaseClassifierItem* AValue) {
    return AList.GetCount() == 0 || AList.ContainsItem(AValue);
  }
  // Whether some entry of AValues is in AList.
  template <class L>
  static bool ContainsAny(const TFilterItemList& AList, const L& AValues) {
    for (const auto* value : AValues)
      if (AList.ContainsItem(value)) return true;
    return false;
  }
  [[noreturn]] static void InternalError(const char* AWhere);

  bool FEnabled;
  TBaseClassifierItem* FJustAddedItem = nullptr;
  bool FExportFilteringMode = false;
};

// The nodes of the view that a pass of AFilter shows: BeforeFilterItems once, then the group-node rule.
QSet<const THierarchyViewItem*> OVLGetShownViewItems(const THierarchyView& AView, TBaseFilterData& AFilter);

// The voltage page: outside export mode every voltage passes; in it only the chosen ones.
class TOVLVoltageFilterData final : public TBaseFilterData {
 public:
  TOVLVoltageFilterData();
  void Clear() override { FVoltages.Clear(); }
  bool DoFilterItem(TBaseClassifierItem* AnItem) override;
  bool DoFilterNewItem(TBaseClassifierItem* AnItem) override { return DoFilterItem(AnItem); }
  void SetVoltage(const IBaseClassifierItemList& AList) { CopyList(FVoltages, AList); }
  const TFilterItemList& GetVoltages() const { return FVoltages; }

 private:
  TFilterItemList FVoltages;
};
