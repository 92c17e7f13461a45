/*
 * Hands out expansion maps that are created on demand, one set keyed by book class and another by
 * book class plus view index. Both lookups check the class first, so a wrong class throws before
 * an entry is made for it.
 */
#include "Classifiers/OVLExpandDataControllerU.h"

#include "Classifiers/BaseClassifierU.h"

#include <stdexcept>

OVL_DEFINE_CLASS(TOVLExpandDataController, TBaseSingleton)

TOVLExpandDataController* OVLExpandDataController() { return TOVLExpandDataController::Instance(); }

// Called again when the core starts the singleton list: the maps gathered meanwhile stay.
void TOVLExpandDataController::DoStartup() {}

void TOVLExpandDataController::CheckClass(TClass AClassifierClass) {
  if (!AClassifierClass || !AClassifierClass->InheritsFrom(TBaseClassifier::ClassInfo()))
    throw std::logic_error("TOVLExpandDataController: not a reference-book class");
}

TExpandMap TOVLExpandDataController::GetExpandedData(TClass AClassifierClass) {
  CheckClass(AClassifierClass);
  // The subscript inserts an empty handle for a new class; the reference lets the next line fill
  // that same entry, so later calls find the map.
  TExpandMap& map = FExpandData[AClassifierClass];
  if (!map) map = TCollections::CreateDictionary<int, bool>();
  return map;
}

TExpandMap TOVLExpandDataController::GetExpandedData(TClass AClassifierClass, int AComplexIndex) {
  CheckClass(AClassifierClass);
  TExpandMap& map = FComplexExpandData[AClassifierClass][AComplexIndex];
  if (!map) map = TCollections::CreateDictionary<int, bool>();
  return map;
}
