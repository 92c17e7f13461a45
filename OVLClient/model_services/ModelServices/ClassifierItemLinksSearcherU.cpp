/*
 * Finds the items that use a given book item by turning the stored references round.
 * CreateLinkCaches walks the books once and notes, for each referenced object, who refers to it;
 * TryGetLinkedItemsList then searches outward from the given item through that index.
 * OVLForEachItemReference decides what counts as a reference, judging by property attributes. The
 * index is built anew for each search, so it reflects the books as they are at that moment, at the
 * price of a full pass.
 */
#include "ModelServices/ClassifierItemLinksSearcherU.h"

#include "EventCards/OVLBaseStaffCulpabilitiesU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"

#include <QHash>
#include <QQueue>
#include <QSet>

namespace {

bool IsForeignReference(const TPropertyInfo& AProperty) {
  return AProperty.HasAttribute(TOVLAttributeKind::ForeignPropertyDALSupport) ||
         AProperty.HasAttribute(TOVLAttributeKind::NullableForeignPropertyDALSupport);
}

// The owner reported is the object passed in. For a detail entry that is the entry and not its
// card, a difference CreateLinkCaches relies on.
void ForEachForeignReference(TObject* AOwner, const std::function<void(const TOVLItemReference&)>& AProc) {
  const bool subCard = AOwner->InheritsFrom(TOVLBaseCard::ClassInfo());
  for (const TPropertyInfo* p : AOwner->ClassType()->Properties()) {
    if (!p->IsObject() || !IsForeignReference(*p)) continue;
    TObject* target = p->GetObject(AOwner);
    if (!target) continue;
    // A sub-card belongs to its event card; that is ownership, not a use of the event card.
    if (subCard && target->InheritsFrom(TOVLEventCard::ClassInfo())) continue;
    AProc({AOwner, p, target, false});
  }
}

}  // namespace

bool OVLIsDetailEntry(const TBaseClassifierItem* AnItem) {
  return AnItem && AnItem->InheritsFrom(TOVLBaseStaffCulpability::ClassInfo());
}

void OVLForEachItemReference(TBaseClassifierItem* AnItem,
                             const std::function<void(const TOVLItemReference&)>& AProc) {
  if (!AnItem) return;
  ForEachForeignReference(AnItem, AProc);
  for (const TPropertyInfo* p : AnItem->ClassType()->Properties()) {
    if (!p->IsList()) continue;
    // A link list is marked by its link kind, or carries its link table itself.
    const bool linkList = p->HasAttribute(TOVLAttributeKind::LinkType) ||
                          p->HasAttribute(TOVLAttributeKind::ClassifierLinkDalSupport);
    // A list that carries both kinds of mark counts as a link list, so its entries are reported
    // themselves and not opened.
    const bool detailList = !linkList && p->HasAttribute(TOVLAttributeKind::LinkedWithClassifier);
    if (!linkList && !detailList) continue;
    IObjectList* list = p->GetList(AnItem);
    if (!list) continue;
    for (int i = 0; i < list->GetCount(); ++i) {
      TObject* entry = list->GetObjectIntf(i);
      if (!entry) continue;
      // In a link list the entry is the target. A detail entry is only a carrier: a culpability
      // entry that names an organisation is reported with the entry as owner and the organisation
      // as target.
      if (linkList)
        AProc({AnItem, p, entry, true});
      else
        ForEachForeignReference(entry, AProc);
    }
  }
}

namespace {

class TLinkedClassifierItemSearcher final : public IClassifierItemLinksSearcher {
 public:
  bool TryGetLinkedItemsList(TBaseClassifierItem* ADeletingItem,
                             QList<TBaseClassifierItem*>& AResultLinkedItems) override {
    AResultLinkedItems.clear();
    if (!ADeletingItem) return false;
    const QHash<const TObject*, QList<TBaseClassifierItem*>> users = CreateLinkCaches();
    auto direct = users.constFind(ADeletingItem);
    if (direct == users.cend() || direct->isEmpty()) return false;
    // The starting item is marked beforehand, so a circle of references does not bring it into its
    // own result.
    QSet<const TObject*> marked{ADeletingItem};
    QQueue<TBaseClassifierItem*> queue;
    const auto enqueue = [&](const QList<TBaseClassifierItem*>& AItems) {
      for (TBaseClassifierItem* item : AItems)
        if (!marked.contains(item)) {
          // Marked on entering the queue, not on leaving it, so an item reached by two ways waits
          // there only once. If B and C use A, and D uses both, the result is B, C, D.
          marked.insert(item);
          queue.enqueue(item);
        }
    };
    enqueue(*direct);
    while (!queue.isEmpty()) {
      TBaseClassifierItem* item = queue.dequeue();
      AResultLinkedItems.append(item);
      auto next = users.constFind(item);
      if (next != users.cend()) enqueue(*next);
    }
    return true;
  }

 private:
  // Referenced item -> the items that refer to it, in book order, over every book in one pass.
  static QHash<const TObject*, QList<TBaseClassifierItem*>> CreateLinkCaches() {
    QHash<const TObject*, QList<TBaseClassifierItem*>> users;
    TClassifierController* books = ClassifiersController();
    for (int i = 0; i < books->GetItemCount(); ++i)
      books->GetItem(i)->ForEachItem([&](TBaseClassifierItem* AnItem) {
        // A detail entry would otherwise show up as a user in its own right; its references are
        // noted under its card instead.
        if (OVLIsDetailEntry(AnItem)) return;
        auto* card = ObjectCast<TOVLBaseCard>(AnItem);
        TOVLEventCard* eventCard = card ? card->GetEventCard() : nullptr;
        auto* estimated = ObjectCast<TOVLBaseEstimatedCard>(AnItem);
        OVLForEachItemReference(AnItem, [&](const TOVLItemReference& AReference) {
          QList<TBaseClassifierItem*>& list = users[AReference.Target];
          // An item with two references to the same target is appended twice; the marks in the
          // search drop the repeat.
          list.append(AnItem);
          if (!eventCard) return;
          // The item a card is about, and an organisation culpable on a card, lead on to the event card.
          const bool cardItem =
              estimated && AReference.Owner == AnItem && AReference.Target == estimated->GetCardItem();
          // An owner other than the item means that the reference came out of a detail entry.
          const bool culpableOrganization =
              AReference.Owner != AnItem && AReference.Target->InheritsFrom(TOVLOrganization::ClassInfo());
          // The event card becomes a direct user of the target, right behind the sub-card. Other
          // references of a sub-card add the sub-card alone.
          if (cardItem || culpableOrganization) list.append(eventCard);
        });
      });
    return users;
  }
};

}  // namespace

std::shared_ptr<IClassifierItemLinksSearcher> CreateLinkedClassifierItemSearcher() {
  return std::make_shared<TLinkedClassifierItemSearcher>();
}
