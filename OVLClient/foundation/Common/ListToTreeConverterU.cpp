/*
 * Owns a flat list of hierarchy elements and finds them by ID or parent through two maps. Adding
 * or deleting an element only marks the maps stale; the next lookup rebuilds them in one pass, so
 * a long run of additions costs a single rebuild.
 */
#include "Common/ListToTreeConverterU.h"

bool THierarchyList::TFilteredEnumerator::MoveNext() {
  const qsizetype count = FList->FItems.size();
  // Also holds once a search has run off the end (FIndex == count), so further calls keep
  // returning false.
  if (FIndex >= count - 1) return false;
  do {
    ++FIndex;
  } while (FIndex < count && FFilterFunction && !FFilterFunction(FList->FItems.at(FIndex)));
  return FIndex < count;
}

TListToTreeConverter::~TListToTreeConverter() {
  // Backwards, so a deletion does not shift the elements still to be deleted.
  for (qsizetype i = FList.Count() - 1; i >= 0; --i) DeleteElement(i);
}

THierarchyElement* TListToTreeConverter::AddElement() {
  auto* element = new THierarchyElement();
  FList.Add(element);
  FIndexed = false;
  return element;
}

void TListToTreeConverter::DeleteElement(qsizetype AnIndex) {
  THierarchyElement* element = FList.At(AnIndex);
  FList.Delete(AnIndex);
  delete element;
  // The maps may still hold the deleted pointer; this forces a rebuild before they are read.
  FIndexed = false;
}

void TListToTreeConverter::BuildIndexes() const {
  if (FIndexed) return;
  FByParent.clear();
  FByID.clear();
  FByID.reserve(FList.Count());
  for (THierarchyElement* e : FList) {
    FByParent[e->FParentID].append(e);
    if (!FByID.contains(e->FID)) FByID.insert(e->FID, e);  // the first in list order wins
  }
  FIndexed = true;
}

THierarchyElement* TListToTreeConverter::GetElementByID(int AnID) const {
  BuildIndexes();
  return FByID.value(AnID, nullptr);
}

std::unique_ptr<THierarchyList> TListToTreeConverter::GetElementsByParentID(int AParentID) {
  FList.SetFilter([AParentID](const THierarchyElement* e) { return e->IsParentID(AParentID); });
  BuildIndexes();
  const auto it = FByParent.constFind(AParentID);
  // No children gives null, not an empty list.
  if (it == FByParent.constEnd() || it->isEmpty()) return nullptr;
  auto result = std::make_unique<THierarchyList>();
  for (THierarchyElement* e : *it) result->Add(e);
  return result;
}
