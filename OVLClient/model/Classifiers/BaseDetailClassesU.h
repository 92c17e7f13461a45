#pragma once

// Detail items (rows that belong to one master row of another table, such as the staff culpabilities
// of a card), the generic books that list the entries of one master, and the controller with which an
// editor edits the entries of one master on copies before they are saved with it:
//
//   TBaseDetailController<TOVLFunctionCardStaffCulpability> controller;
//   controller.SetMasterKeyID(card->GetID());
//   controller.SetItems(&storedEntries);        // clones, owned by the controller's data source
//   controller.Add();                           // a new entry with the master key
//   const IBaseClassifierItemList& edited = controller.GetItems();
//
// A concrete detail item maps its master key by redeclaring the property under the same name:
//   c.Property(u"MasterKeyID"_s, &TBaseDetailClassifierItem::GetMasterKeyID,
//   &TBaseDetailClassifierItem::SetMasterKeyID)
//       .PropertyMapping(u"FunctionCardID"_s);

#include "Classifiers/BaseClassifierU.h"
#include "Classifiers/OVLBaseCustomListDataSourceU.h"
#include "Classifiers/OVLBaseItemListU.h"

#include <QHash>
#include <QList>

#include <memory>

class TBaseDetailClassifierItem : public TBaseClassifierItem {
  OVL_CLASS(TBaseDetailClassifierItem)
 public:
  TBaseDetailClassifierItem() = default;
  explicit TBaseDetailClassifierItem(int AMasterKeyID) : FMasterKeyID(AMasterKeyID) {}

  // The base assign, then the ID (SetID) and the master key; EConvertError for a source that is no
  // detail item.
  void Assign(const TBaseClassifierItem& ASource) override;
  // A detail item, equal by the base, with equal ID and master key.
  bool IsEqual(const TBaseClassifierItem* AValue) const override;

  int GetMasterKeyID() const { return FMasterKeyID; }
  void SetMasterKeyID(int AValue);

 private:
  int FMasterKeyID = 0;
};

// A book with items of class T.
template <class T, class Base = TBaseClassifier>
class TBaseClassifierT : public Base {
 public:
  TClass GetItemClass() const override { return T::ClassInfo(); }
  T* GetItem(int AIndex) const { return static_cast<T*>(Base::GetItem(AIndex)); }
};

// The untyped part of the detail book: the entries by master key, built on first use and then kept up
// to date as entries join or leave the book or change their master key (a card's delete looks its
// entries up once per sub-card).
class TBaseDetailClassifierCore : public TBaseClassifier {
  OVL_CLASS(TBaseDetailClassifierCore)
 public:
  const QList<TBaseClassifierItem*>& ItemsOfMaster(int AMasterKeyID) const;
  void InvalidateMasterIndex() { FMasterIndexValid = false; }
  // An entry's master key changed: it moves to its new master's entries, in book order.
  void MasterKeyChanged(const TBaseClassifierItem* AnItem, int AOldMasterKeyID);

 protected:
  // Entries moved: the lists of each master follow book order again.
  void ItemsChanged() override { InvalidateMasterIndex(); }
  void SubtreeAdded(TBaseClassifierItem* AnItem) override;
  void SubtreeRemoved(TBaseClassifierItem* AnItem) override;

 private:
  void IndexEntry(TBaseClassifierItem* AnItem, int AMasterKeyID) const;
  void UnindexEntry(TBaseClassifierItem* AnItem, int AMasterKeyID) const;

  mutable QHash<int, QList<TBaseClassifierItem*>> FByMaster;
  mutable bool FMasterIndexValid = false;
};

template <class T>
class TBaseDetailClassifier : public TBaseClassifierT<T, TBaseDetailClassifierCore> {
 public:
  // The book's entries whose master key is AMasterKeyID, in book order (a copy).
  QList<T*> GetItems(int AMasterKeyID) const {
    QList<T*> result;
    const QList<TBaseClassifierItem*>& items = this->ItemsOfMaster(AMasterKeyID);
    result.reserve(items.size());
    for (TBaseClassifierItem* item : items) result.append(static_cast<T*>(item));
    return result;
  }
};

template <class T>
class TBaseDetailController {
 public:
  TBaseDetailController() = default;
  TBaseDetailController(const TBaseDetailController&) = delete;
  TBaseDetailController& operator=(const TBaseDetailController&) = delete;
  virtual ~TBaseDetailController() = default;

  int GetMasterKeyID() const { return FMasterKeyID; }
  void SetMasterKeyID(int AValue) { FMasterKeyID = AValue; }
  // Made by CreateDataSource on first use.
  TOVLBaseCustomListDataSource<T>& DataSource() {
    if (!FDataSource) FDataSource = CreateDataSource();
    return *FDataSource;
  }

  // A new entry (CreateDetailClassifierItem) added to the data source; duplicates are refused.
  void Add() { DataSource().Add(CreateDetailClassifierItem().release()); }
  void Delete(int ARecordIndex) { DataSource().Delete(ARecordIndex); }
  void Clear() {
    FMasterKeyID = 0;
    DataSource().Clear();
  }
  const IBaseClassifierItemList& GetItems() { return DataSource().GetList(); }
  // The data source takes clones of AValue's entries; none empties it.
  void SetItems(const IBaseClassifierItemList* AValue) { DataSource().SetList(AValue); }

 protected:
  // A list data source that owns its entries and clones on SetList.
  virtual std::unique_ptr<TOVLBaseCustomListDataSource<T>> CreateDataSource() {
    return std::make_unique<TOVLBaseCustomListDataSource<T>>(true, true);
  }
  // A new detail item of T with the controller's master key.
  virtual std::unique_ptr<T> CreateDetailClassifierItem() {
    std::unique_ptr<TBaseClassifierItem> item = TBaseClassifierItem::CreateOfClass(T::ClassInfo(), false);
    auto* detail = static_cast<T*>(item.release());
    detail->SetMasterKeyID(FMasterKeyID);
    return std::unique_ptr<T>(detail);
  }

 private:
  int FMasterKeyID = 0;
  std::unique_ptr<TOVLBaseCustomListDataSource<T>> FDataSource;
};
