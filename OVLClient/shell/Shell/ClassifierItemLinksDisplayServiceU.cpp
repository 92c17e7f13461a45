/*
 * Passes show and hide requests on to the registered panels. Registration keeps a list of shared
 * pointers without nulls or duplicates, and the broadcasts walk a copy of that list. The list
 * exists between InitializeInstance and FinalizeInstance, and the other methods use it without a
 * check.
 */
#include "Shell/ClassifierItemLinksDisplayServiceU.h"

OVL_DEFINE_CLASS(TClassifierItemLinksDisplayController, TBaseSingleton)

TClassifierItemLinksDisplayController* ClassifierItemLinksDisplayController() {
  return TClassifierItemLinksDisplayController::Instance();
}

void TClassifierItemLinksDisplayController::InitializeInstance() {
  FServices = TCollections::CreateInterfaceList<IClassifierItemLinksDisplayServiceImpl>();
}

void TClassifierItemLinksDisplayController::FinalizeInstance() { FServices.reset(); }

void TClassifierItemLinksDisplayController::RegisterDisplayService(
    const IClassifierItemLinksDisplayService& AService) {
  // Refusing null here is what lets Show and Hide call each service untested.
  if (AService && !FServices->Contains(AService)) FServices->Add(AService);
}

void TClassifierItemLinksDisplayController::UnRegisterDisplayService(
    const IClassifierItemLinksDisplayService& AService) {
  const int index = FServices->IndexOf(AService);
  if (index >= 0) FServices->Delete(index);
}

int TClassifierItemLinksDisplayController::ServiceCount() const { return FServices->GetCount(); }

QList<IClassifierItemLinksDisplayService> TClassifierItemLinksDisplayController::Snapshot() const {
  return FServices->Items();
}

void TClassifierItemLinksDisplayController::Show(TBaseClassifierItem* AnItem,
                                                 const QList<TBaseClassifierItem*>& ALinkedItems) {
  // The copy also holds a shared pointer to each panel, so one that unregisters during the loop
  // stays alive until the loop ends.
  for (const IClassifierItemLinksDisplayService& service : Snapshot())
    service->DoShowItems(AnItem, ALinkedItems);
}

void TClassifierItemLinksDisplayController::Hide() {
  for (const IClassifierItemLinksDisplayService& service : Snapshot()) service->DoHideItems();
}
