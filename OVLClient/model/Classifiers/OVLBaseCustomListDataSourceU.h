#pragma once

// The entries of a typed item list as grid records: the model side of a list grid. The screen's item
// model listens to OnChanged (a reset) and asks GetRecordCount / GetValue; detail data sources override
// DoGetValue per column.

#include "Classifiers/CollectionHelpersU.h"
#include "Classifiers/OVLBaseItemListU.h"
#include "Classifiers/OVLFunctionsU.h"

#include <QVariant>

#include <functional>
#include <memory>

template <class T>
class TOVLBaseCustomListDataSource {
 public:
  TOVLBaseCustomListDataSource(bool AOwnsObjects, bool AIsCloneItems)
      : FList(std::make_unique<TOVLBaseItemList<T>>(AOwnsObjects)), FIsCloneItems(AIsCloneItems) {}
  TOVLBaseCustomListDataSource(const TOVLBaseCustomListDataSource&) = delete;
  TOVLBaseCustomListDataSource& operator=(const TOVLBaseCustomListDataSource&) = delete;
  virtual ~TOVLBaseCustomListDataSource() = default;

  // Called after every change of the entries ("the data changed").
  std::function<void()> OnChanged;

  const TOVLBaseItemList<T>& GetList() const { return *FList; }
  // The entries of AList (clones when the data source clones); none empties the list.
  void SetList(const IBaseClassifierItemList* AList) {
    if (AList)
      TCollectionHelpers::Assign(*AList, *FList, FIsCloneItems);
    else
      FList->Clear();
    Changed();
  }
  void Add(T* AItem) {
    FList->AddItem(AItem);
    Changed();
  }
  void Delete(int AIndex) {
    FList->Delete(AIndex);
    Changed();
  }
  void Clear() {
    FList->Clear();
    Changed();
  }

  int GetRecordCount() const { return FList ? FList->GetCount() : 0; }
  QVariant GetValue(int ARecordIndex, int AItemIndex) const {
    return DoGetValue(FList->GetItem(ARecordIndex), ARecordIndex, AItemIndex);
  }

 protected:
  // The entry's display text (OVLGetDisplayText); detail data sources answer per column.
  virtual QVariant DoGetValue(T* AItem, int ARecordIndex, int AItemIndex) const {
    return OVLGetDisplayText(AItem);
  }

 private:
  void Changed() {
    if (OnChanged) OnChanged();
  }

  std::unique_ptr<TOVLBaseItemList<T>> FList;
  bool FIsCloneItems;
};
