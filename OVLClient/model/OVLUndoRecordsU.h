#pragma once

// The records of the undo stack: each kind keeps what its revert needs, naming items by ID (never by
// pointer), so that a re-created item's new ID can be written into every record that names it.

#include "Classifiers/BaseClassifierU.h"
#include "Common/CommonClassesU.h"
#include "Common/OVLExceptionsU.h"

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <map>
#include <memory>
#include <utility>
#include <vector>

class TOVLBaseEstimatedCard;
class TOVLEventCard;
class TOVLOrganization;
class TOVLEnergyObject;
class TOVLPrimaryEquipment;
class TOVLSecondEquipmentType;
class TOVLIdlePeriod;
template <class T>
class TOVLBaseItemList;
class TOVLAuthorityList;
class TUndoJournal;

// A failed internal check of the undo stack (a record or a link kind it does not know, a record pushed
// for the wrong kind of item). The message is the check's text.
class EAssertionFailed : public Exception {
  OVL_CLASS(EAssertionFailed)
 public:
  using Exception::Exception;
};

// The kinds of link list that complex records keep, by holder and member.
enum TComplexLinkType : quint8 {
  cltPrimaryToEnergyObject,          // primary equipment -> energy objects
  cltPrimaryDispatchersAuthority,    // primary equipment -> organisations
  cltPrimaryTechnologicalAuthority,  // primary equipment -> organisations
  cltSecondDispatchersAuthority,     // device -> organisations
  cltSecondTechnologicalAuthority,   // device -> organisations
  cltSecondToPrimaryEquipment,       // device function -> primary equipment
  cltPanelToSecondEquipmentType,     // device -> complexes
  cltPanelToIdlePeriods              // device -> idle periods
};

// A reference held in a record: the item and where to find it again by ID, since the object itself may
// be freed and re-created while the record waits.
struct TUndoObjectRef {
  TObject* Object = nullptr;
  TBaseClassifier* Classifier = nullptr;
  int ID = 0;
  static TUndoObjectRef Of(TObject* AObject);
  // The item the book now holds under the ID; the object itself when it has no book or no ID yet.
  TObject* Resolve() const;
};
Q_DECLARE_METATYPE(TUndoObjectRef)

// A snapshot of an item: property name -> value, in the order of the item's class properties.
class TUndoPropertyList final {
 public:
  void Add(const QString& AName, const QVariant& AValue) { FItems.emplace_back(AName, AValue); }
  const QVariant* Find(const QString& AName) const;
  int GetCount() const { return static_cast<int>(FItems.size()); }
  auto begin() { return FItems.begin(); }
  auto end() { return FItems.end(); }
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

 private:
  std::vector<std::pair<QString, QVariant>> FItems;
};

class TBaseUndoItem {
 public:
  virtual ~TBaseUndoItem() = default;
  TBaseUndoItem(const TBaseUndoItem&) = delete;
  TBaseUndoItem& operator=(const TBaseUndoItem&) = delete;

  int GetClassifierItemID() const { return FClassifierItemID; }
  TClass GetClassifierClass() const { return FClassifierClass; }
  bool GetHasClassifierClass() const { return FClassifierClass != nullptr; }

 protected:
  TBaseUndoItem() = default;
  friend class TOVLUndoController;
  int FClassifierItemID = 0;
  TClass FClassifierClass = nullptr;
};

// The previous value of one property of an item.
class TSimpleUndoItem : public TBaseUndoItem {
 public:
  TSimpleUndoItem(TBaseClassifierItem* AnItem, const TPropertyInfo& AProperty);
  const QString& GetPropertyName() const { return FPropertyName; }
  const QVariant& GetValue() const { return FValue; }

 private:
  friend class TOVLUndoController;
  QString FPropertyName;
  QVariant FValue;
};

// A deleted item: its snapshot and its parent's ID (0 for a root or a flat item).
class TDeleteUndoItem : public TBaseUndoItem {
 public:
  // An item never saved (ID 0) first gets a temporary ID. The book class is left empty with
  // ADoNotUseItemClassifierClass or when the item has no book.
  TDeleteUndoItem(TBaseClassifierItem* AnClassifierItem, bool ADoNotUseItemClassifierClass);
  const TUndoPropertyList& GetPropertyList() const { return FPropertyList; }
  int GetParentItemID() const { return FParentItemID; }

 private:
  friend class TOVLUndoController;
  TUndoPropertyList FPropertyList;
  int FParentItemID = 0;
};

// An added item: undoing deletes it.
class TAddUndoItem : public TDeleteUndoItem {
 public:
  using TDeleteUndoItem::TDeleteUndoItem;
};

class TChangeParentUndoItem : public TBaseUndoItem {
 public:
  explicit TChangeParentUndoItem(TBaseHierarchyClassifierItem* AnItem);
  int GetParentID() const { return FParentID; }

 private:
  friend class TOVLUndoController;
  int FParentID = 0;
};

// An edit in the edit-values form of a complex book: the snapshot without lists, and the lists by ID.
class TComplexUndoItem : public TBaseUndoItem {
 public:
  explicit TComplexUndoItem(TBaseClassifierItem* AnClassifierItem);
  ~TComplexUndoItem() override = default;

  void SaveAuthorityList(TComplexLinkType ALinkType, const TOVLAuthorityList& AList);
  void SaveAuthorityList(TComplexLinkType ALinkType, const QList<TOVLOrganization*>& AList);
  void SaveEnergyObjectList(const TOVLBaseItemList<TOVLEnergyObject>& AList);
  void SaveEnergyObjectList(const QList<TOVLEnergyObject*>& AList);
  void SavePrimaryEquipmentList(const TOVLBaseItemList<TOVLPrimaryEquipment>& AList);
  void SavePanelSecondEquipmentTypes(const TOVLBaseItemList<TOVLSecondEquipmentType>& AList);
  void SavePanelIdlePeriods(const TOVLBaseItemList<TOVLIdlePeriod>& AList);

  const TUndoPropertyList& GetSimpleProperties() const { return FSimpleProperties; }
  const std::map<TComplexLinkType, QList<int>>& GetListProperties() const { return FListProperties; }

 protected:
  friend class TOVLUndoController;
  TUndoPropertyList FSimpleProperties;
  std::map<TComplexLinkType, QList<int>> FListProperties;
};

// A deleted item of a complex book with its link lists.
class TComplexDeleteUndoItem : public TComplexUndoItem {
 public:
  explicit TComplexDeleteUndoItem(TBaseClassifierItem* AnClassifierItem);

 protected:
  // Primary equipment: kinds 0, 1, 2; a device: 6, 7, 3, 4; a device function: 5; other classes nothing.
  virtual void SaveLinks(TBaseClassifierItem* AnItem);
};

// A deleted function, device or complex card with its technical reasons and staff culpabilities.
class TBaseEstimatedCardDeleteUndoItem : public TBaseUndoItem {
 public:
  explicit TBaseEstimatedCardDeleteUndoItem(TOVLBaseEstimatedCard* ABaseEstimatedCard);
  const TDeleteUndoItem& GetBaseEstimatedCard() const { return *FBaseEstimatedCard; }

 private:
  friend class TOVLUndoController;
  std::unique_ptr<TDeleteUndoItem> FBaseEstimatedCard;
  std::vector<std::unique_ptr<TDeleteUndoItem>> FTechnicalReasons;
  std::vector<std::unique_ptr<TDeleteUndoItem>> FStaffCulpabilities;
};

// A deleted event card with its short circuits and sub-cards (attachments are not kept).
class TEventCardDeleteUndoItem : public TBaseUndoItem {
 public:
  using TCardRecords = std::vector<std::unique_ptr<TBaseEstimatedCardDeleteUndoItem>>;
  explicit TEventCardDeleteUndoItem(TOVLEventCard* AnEventCard);

 private:
  friend class TOVLUndoController;
  // Short circuit record (none for the function cards without one) -> its function card records.
  std::vector<std::pair<std::unique_ptr<TDeleteUndoItem>, TCardRecords>> FShortCurcuits;
  TCardRecords FSecondEquipmentCards;
  TCardRecords FSecondEquipmentTypeCards;
  std::unique_ptr<TDeleteUndoItem> FEventCard;
};

// Records undone together, first to last.
class TAggregateUndoItem : public TBaseUndoItem {
 public:
  TAggregateUndoItem();
  void Add(std::unique_ptr<TBaseUndoItem> AnItem) { FItems.push_back(std::move(AnItem)); }
  int GetCount() const { return static_cast<int>(FItems.size()); }
  const TBaseUndoItem* GetItem(int AIndex) const { return FItems.at(static_cast<size_t>(AIndex)).get(); }

 private:
  friend class TOVLUndoController;
  std::vector<std::unique_ptr<TBaseUndoItem>> FItems;
};
