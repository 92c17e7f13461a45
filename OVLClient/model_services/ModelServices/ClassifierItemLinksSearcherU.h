#pragma once

// Every item that refers to a given reference-book item, directly or through other items, down to the
// event cards. Works on the books in memory only; the references are found through the metadata
// registry, so a new mapped reference is followed without touching this unit.
//
//   auto searcher = CreateLinkedClassifierItemSearcher();
//   QList<TBaseClassifierItem*> linked;
//   if (searcher->TryGetLinkedItemsList(organization, linked)) ...   // breadth first, each item once
//
// Window thread only.

#include "Classifiers/BaseClassifierU.h"

#include <QList>

#include <functional>
#include <memory>

class TPropertyInfo;

// One place where an item refers to another: AOwner is the item itself or a detail entry the item keeps
// (a staff-culpability entry of a card); AInList is set when AProperty is a link list of AOwner.
struct TOVLItemReference {
  TObject* Owner = nullptr;
  const TPropertyInfo* Property = nullptr;
  TObject* Target = nullptr;
  bool InList = false;
};

// Calls AProc for each stored reference of AnItem: its foreign references (not the tree parent, not a
// sub-card's event card), the entries of its link lists, and the foreign references of the detail
// entries of its detail lists.
void OVLForEachItemReference(TBaseClassifierItem* AnItem,
                             const std::function<void(const TOVLItemReference&)>& AProc);

// A detail entry (a staff-culpability entry of a card): its references count as its card's, so walks over
// the books pass it by and reach it through the card.
bool OVLIsDetailEntry(const TBaseClassifierItem* AnItem);

class IClassifierItemLinksSearcher {
 public:
  virtual ~IClassifierItemLinksSearcher() = default;
  // True with every item that refers to ADeletingItem directly or transitively, each once, breadth
  // first; false with an empty list when nothing refers to it.
  virtual bool TryGetLinkedItemsList(TBaseClassifierItem* ADeletingItem,
                                     QList<TBaseClassifierItem*>& AResultLinkedItems) = 0;
};

std::shared_ptr<IClassifierItemLinksSearcher> CreateLinkedClassifierItemSearcher();
