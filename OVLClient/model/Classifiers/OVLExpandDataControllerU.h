#pragma once

// Which tree nodes the user expanded, remembered for the whole run so that rebuilt trees open the same
// branches: per reference-book class for the tree pages, and per book class and view tab for the complex
// pages. Keys are item hash codes (book and ID), so the state follows the item, not its position; an item
// that gets a new ID is a new key. Nothing is written to disk. Window thread only.
//
//   auto map = OVLExpandDataController()->GetExpandedData(TOVLOrganizations::ClassInfo());
//   map->AddOrSetValue(item->GetHashCode(), true);

#include "Common/CollectionsU.h"
#include "Common/CommonClassesU.h"

#include <QHash>

using TExpandMap = IDictionary<int, bool>;

class TOVLExpandDataController final : public TBaseSingleton {
  OVL_SINGLETON(TOVLExpandDataController)
 public:
  // The map of a book class (std::logic_error for a class that is not a reference book), created empty on
  // the first request; the same map afterwards.
  TExpandMap GetExpandedData(TClass AClassifierClass);
  // The map of a book class and a view index of a complex page, independent of the class's own map.
  TExpandMap GetExpandedData(TClass AClassifierClass, int AComplexIndex);

 protected:
  TOVLExpandDataController() = default;
  void DoStartup() override;

 private:
  static void CheckClass(TClass AClassifierClass);
  QHash<TClass, TExpandMap> FExpandData;
  QHash<TClass, QHash<int, TExpandMap>> FComplexExpandData;
};

TOVLExpandDataController* OVLExpandDataController();
