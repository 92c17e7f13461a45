/*
 * Builds the records of the undo stack from live items. Each constructor reads its values at once,
 * so a record of an old value or of a deletion has to be made beforehand. Snapshot supplies the
 * property values for the delete and complex records, and object values pass through
 * TUndoObjectRef, which can later look its item up by ID. Items without an ID draw temporary ones
 * from one shared counter when a delete record is made for them. The card records are built from
 * nested delete records, one for the card and one for each part they keep.
 */
#include "OVLUndoRecordsU.h"

#include "Classifiers/OVLBaseItemListU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLTechnicalReasonClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLIdlePeriodClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentTypeClassifierU.h"
#include "EventCards/OVLCardStaffCulpabilitiesU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "OVLUndoControllerU.h"

OVL_DEFINE_CLASS(EAssertionFailed, Exception)

namespace {

// Last temporary ID handed out. It counts down from 0, so temporary IDs are negative and stay
// apart from the positive IDs that Resolve looks up in a book.
qint32 UniqueUndoNoSavedItemIndex = 0;

bool IsSnapshotProperty(const TPropertyInfo& AProperty) {
  return AProperty.HasAttribute(TOVLAttributeKind::UndoField) &&
         !AProperty.HasAttribute(TOVLAttributeKind::UndoListField) && !AProperty.IsList();
}

// The marked properties of an item in class order; lists are kept by the complex records by ID, and a
// list object itself would not outlive a deleted item.
TUndoPropertyList Snapshot(const TBaseClassifierItem* AnItem) {
  TUndoPropertyList result;
  for (const TPropertyInfo* p : AnItem->ClassType()->Properties()) {
    if (!IsSnapshotProperty(*p)) continue;
    // An object value is stored with its book and ID, so that after a delete and re-create the
    // lookup finds the new object and not the old pointer. Other values are copied as they are.
    if (p->IsObject())
      result.Add(p->Name(), QVariant::fromValue(TUndoObjectRef::Of(p->GetObject(AnItem))));
    else
      result.Add(p->Name(), p->GetValue(AnItem));
  }
  return result;
}

}  // namespace

// Lowers the counter first, then returns it: the first call gives -1, the second -2. 0 is skipped
// because it means that an item has no ID yet.
int GetNewUniqueUndoNoSavedItemIndex() { return --UniqueUndoNoSavedItemIndex; }

TUndoObjectRef TUndoObjectRef::Of(TObject* AObject) {
  TUndoObjectRef result;
  result.Object = AObject;
  // For an object that is not a classifier item the book stays null and the ID 0, which makes
  // Resolve hand back the stored pointer.
  if (auto* item = ObjectCast<TBaseClassifierItem>(AObject)) {
    result.Classifier = item->GetClassifier();
    result.ID = item->GetID();
  }
  return result;
}

// With a book and ID 42 the item is looked up afresh and the old pointer is not followed. With ID
// 0 or a temporary ID such as -3 the stored pointer itself is returned, so it is usable only while
// that object lives.
TObject* TUndoObjectRef::Resolve() const {
  if (!Object) return nullptr;
  if (Classifier && ID > 0) return Classifier->GetItemByID(ID);
  return Object;
}

// Linear search; the first entry of that name wins, and null means the name is not in the
// snapshot. The pointer leads into the vector, so a later Add may invalidate it.
const QVariant* TUndoPropertyList::Find(const QString& AName) const {
  for (const auto& [name, value] : FItems)
    if (name == AName) return &value;
  return nullptr;
}

// Reads the property's present value, so the record must be built before the new value is set.
TSimpleUndoItem::TSimpleUndoItem(TBaseClassifierItem* AnItem, const TPropertyInfo& AProperty)
    : FPropertyName(AProperty.Name()),
      FValue(AProperty.IsObject() ? QVariant::fromValue(TUndoObjectRef::Of(AProperty.GetObject(AnItem)))
                                  : AProperty.GetValue(AnItem)) {
  FClassifierItemID = AnItem->GetID();
}

TDeleteUndoItem::TDeleteUndoItem(TBaseClassifierItem* AnClassifierItem, bool ADoNotUseItemClassifierClass) {
  // This changes the item itself, not just the record. Without it all unsaved items would be
  // recorded under 0 and could not be told apart. It must come before the ID is copied below.
  if (AnClassifierItem->GetID() == 0) AnClassifierItem->SetID(GetNewUniqueUndoNoSavedItemIndex());
  FClassifierItemID = AnClassifierItem->GetID();
  if (!ADoNotUseItemClassifierClass && AnClassifierItem->GetClassifier())
    FClassifierClass = AnClassifierItem->GetClassifier()->ClassType();
  if (auto* treeItem = ObjectCast<TBaseHierarchyClassifierItem>(AnClassifierItem);
      treeItem && treeItem->GetParent())
    FParentItemID = treeItem->GetParent()->GetID();
  FPropertyList = Snapshot(AnClassifierItem);
}

// Takes the parent the item has now, so it must run before the move; 0 stands for no parent.
TChangeParentUndoItem::TChangeParentUndoItem(TBaseHierarchyClassifierItem* AnItem) {
  FClassifierItemID = AnItem->GetID();
  FParentID = AnItem->GetParent() ? AnItem->GetParent()->GetID() : 0;
}

// Unlike a delete record, this one gives the item no temporary ID. The link lists start out empty
// and are filled by the Save methods.
TComplexUndoItem::TComplexUndoItem(TBaseClassifierItem* AnClassifierItem) {
  FClassifierItemID = AnClassifierItem->GetID();
  FSimpleProperties = Snapshot(AnClassifierItem);
}

namespace {
// Takes both plain lists and what GetEnumerable returns. The order of the list is kept, and
// entries must not be null, as each is asked for its ID.
template <class L>
QList<int> IdsOf(const L& AList) {
  QList<int> result;
  result.reserve(AList.size());
  for (const auto* item : AList) result.append(item->GetID());
  return result;
}
}  // namespace

// As in the other Save methods, saving a kind again replaces its IDs. An empty list still makes an
// entry, so "was empty" differs from "not saved".
void TComplexUndoItem::SaveAuthorityList(TComplexLinkType ALinkType, const TOVLAuthorityList& AList) {
  FListProperties[ALinkType] = IdsOf(AList.GetEnumerable());
}
void TComplexUndoItem::SaveAuthorityList(TComplexLinkType ALinkType, const QList<TOVLOrganization*>& AList) {
  FListProperties[ALinkType] = IdsOf(AList);
}
void TComplexUndoItem::SaveEnergyObjectList(const TOVLBaseItemList<TOVLEnergyObject>& AList) {
  FListProperties[cltPrimaryToEnergyObject] = IdsOf(AList.GetEnumerable());
}
void TComplexUndoItem::SaveEnergyObjectList(const QList<TOVLEnergyObject*>& AList) {
  FListProperties[cltPrimaryToEnergyObject] = IdsOf(AList);
}
void TComplexUndoItem::SavePrimaryEquipmentList(const TOVLBaseItemList<TOVLPrimaryEquipment>& AList) {
  FListProperties[cltSecondToPrimaryEquipment] = IdsOf(AList.GetEnumerable());
}
void TComplexUndoItem::SavePanelSecondEquipmentTypes(const TOVLBaseItemList<TOVLSecondEquipmentType>& AList) {
  FListProperties[cltPanelToSecondEquipmentType] = IdsOf(AList.GetEnumerable());
}
void TComplexUndoItem::SavePanelIdlePeriods(const TOVLBaseItemList<TOVLIdlePeriod>& AList) {
  FListProperties[cltPanelToIdlePeriods] = IdsOf(AList.GetEnumerable());
}

TComplexDeleteUndoItem::TComplexDeleteUndoItem(TBaseClassifierItem* AnClassifierItem)
    : TComplexUndoItem(AnClassifierItem) {
  // A virtual call made in a constructor runs this class's own SaveLinks, even when the object
  // being built is of a derived class that overrides it.
  SaveLinks(AnClassifierItem);
}

void TComplexDeleteUndoItem::SaveLinks(TBaseClassifierItem* AnItem) {
  if (auto* equipment = ObjectCast<TOVLPrimaryEquipment>(AnItem)) {
    SaveEnergyObjectList(equipment->GetEnergyObjectsList());
    SaveAuthorityList(cltPrimaryDispatchersAuthority, equipment->GetDispathersAuthorityList());
    SaveAuthorityList(cltPrimaryTechnologicalAuthority, equipment->GetTechnologicalAuthorityList());
  } else if (auto* device = ObjectCast<TOVLSecondEquipmentPanel>(AnItem)) {
    SavePanelSecondEquipmentTypes(device->GetSecondEquipmentTypes());
    // Only the IDs of the idle periods are kept, not their contents.
    SavePanelIdlePeriods(device->GetIdlePeriods());
    SaveAuthorityList(cltSecondDispatchersAuthority, device->GetDispatchersAuthority());
    SaveAuthorityList(cltSecondTechnologicalAuthority, device->GetTechnologicalAuthority());
  } else if (auto* function = ObjectCast<TOVLSecondEquipment>(AnItem)) {
    SavePrimaryEquipmentList(function->GetPrimaryEquipments());
  }
}

TBaseEstimatedCardDeleteUndoItem::TBaseEstimatedCardDeleteUndoItem(TOVLBaseEstimatedCard* ABaseEstimatedCard)
    : FBaseEstimatedCard(std::make_unique<TDeleteUndoItem>(ABaseEstimatedCard, true)) {
  // The nested record was built in the initialiser list and may just have given the card a
  // temporary ID, so the ID read here is the final one.
  FClassifierItemID = ABaseEstimatedCard->GetID();
  for (TOVLTechnicalReason* reason : ABaseEstimatedCard->GetTechnicalReasons())
    FTechnicalReasons.push_back(std::make_unique<TDeleteUndoItem>(reason, true));
  for (TOVLBaseStaffCulpability* entry : ABaseEstimatedCard->GetStaffCulpabilities())
    FStaffCulpabilities.push_back(std::make_unique<TDeleteUndoItem>(entry, true));
}

TEventCardDeleteUndoItem::TEventCardDeleteUndoItem(TOVLEventCard* AnEventCard)
    : FEventCard(std::make_unique<TDeleteUndoItem>(AnEventCard, true)) {
  FClassifierItemID = AnEventCard->GetID();
  const auto& functionCards = AnEventCard->GetFunctionCards();
  // Function cards are grouped under their short circuit. With circuits A and B and cards 1 on A,
  // 2 on B and 3 on none, the result is A with 1, B with 2, and a last group without a circuit
  // record that holds 3.
  for (TOVLShortCircuit* circuit : AnEventCard->GetShortCircuits()) {
    TCardRecords cards;
    for (TOVLFunctionCard* card : functionCards)
      if (card->GetShortCircuit() == circuit)
        cards.push_back(std::make_unique<TBaseEstimatedCardDeleteUndoItem>(card));
    FShortCurcuits.emplace_back(std::make_unique<TDeleteUndoItem>(circuit, true), std::move(cards));
  }
  TCardRecords withoutCircuit;
  for (TOVLFunctionCard* card : functionCards)
    if (!card->GetShortCircuit())
      withoutCircuit.push_back(std::make_unique<TBaseEstimatedCardDeleteUndoItem>(card));
  // The group without a circuit is added only when it has cards; whoever walks the groups must
  // expect a null first member.
  if (!withoutCircuit.empty()) FShortCurcuits.emplace_back(nullptr, std::move(withoutCircuit));
  for (TOVLSecondEquipmentCard* card : AnEventCard->GetSecondEquipmentCards())
    FSecondEquipmentCards.push_back(std::make_unique<TBaseEstimatedCardDeleteUndoItem>(card));
  for (TOVLSecondEquipmentTypeCard* card : AnEventCard->GetSecondEquipmentTypeCards())
    FSecondEquipmentTypeCards.push_back(std::make_unique<TBaseEstimatedCardDeleteUndoItem>(card));
}

// An aggregate stands for no single item, so it carries -1; the item IDs are in the records it
// holds.
TAggregateUndoItem::TAggregateUndoItem() { FClassifierItemID = -1; }
