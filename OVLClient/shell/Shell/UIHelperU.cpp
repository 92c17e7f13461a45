/*
 * Finds the command set that serves a model class and keeps the links from toolbar controls to
 * action IDs. A lookup goes from the cache to the factory, which names the set class, and back to
 * the cache, which reuses its instance of that class or has the factory create one. The cache then
 * binds the shared instance to the requested object or class, so a set must be registered before
 * it is asked for, and its binding lasts only until the next request that lands on it.
 */
#include "Shell/UIHelperU.h"

#include "Common/OVLFormatU.h"

OVL_DEFINE_CLASS(TCustomUIHelper, TCustomClassMapItem)
OVL_DEFINE_CLASS(TUIHelperFactory, TCustomClassMaps)
OVL_DEFINE_CLASS(TUIHelperCache, TBaseSingleton)
OVL_DEFINE_CLASS(TCommandUIController, TBaseSingleton)

// ---- TCustomUIHelper ---------------------------------------------------------------------------------

TCustomUIHelper::TCustomUIHelper(TObject* ATarget) : FTarget(ATarget) {}
TCustomUIHelper::TCustomUIHelper(TClass ATargetClass) : FTargetClass(ATargetClass) {}

void TCustomUIHelper::BuildCommands(TCustomContextCommandGroup* ARoot, int AContext) {
  (void)ARoot;
  (void)AContext;
}

TClass TCustomUIHelper::GetTargetClass() const { return FTarget ? FTarget->ClassType() : FTargetClass; }

void TCustomUIHelper::Unregister(TClass AHelperClass) {
  // With no factory yet there is nothing to remove, so the call does nothing.
  if (TUIHelperFactory::HasInstance()) UIHelperFactory()->UnregisterClass(AHelperClass);
}

void TCustomUIHelper::CreateDirectly(TClass AHelperClass) {
  throw Exception(Format(QStringLiteral("Cannot directly create %s"),
                         {AHelperClass ? AHelperClass->Name() : QStringLiteral("TCustomUIHelper")}));
}

// ---- TUIHelperFactory --------------------------------------------------------------------------------

void TUIHelperFactory::InitializeInstance() {
  TCustomClassMaps::InitializeInstance();
  // The base serves nothing (no pair class), so it never answers a lookup.
  RegisterHelper(TCustomUIHelper::ClassInfo(), nullptr, {});
}

void TUIHelperFactory::RegisterHelper(TClass AHelperClass, TClass APairClass, TCreator ACreator) {
  RegisterMapItem(AHelperClass, APairClass);
  // Registering a set class again replaces its creator.
  FCreators.insert(AHelperClass, std::move(ACreator));
}

void TUIHelperFactory::UnregisterClass(TClass AClass) {
  TCustomClassMaps::UnregisterClass(AClass);
  // The creator is dropped along with the mapping, so the two stay in step.
  FCreators.remove(AClass);
}

TClass TUIHelperFactory::GetHelper(const TObject* AnObject) const {
  return AnObject ? GetHelperByClass(AnObject->ClassType()) : nullptr;
}

std::unique_ptr<TCustomUIHelper> TUIHelperFactory::CreateHelper(TClass AHelperClass,
                                                                TClass ATargetClass) const {
  const TCreator creator = FCreators.value(AHelperClass);
  // An unregistered class yields an empty creator, as does the base, which is registered with one.
  // CreateDirectly throws, so the call below needs no check of its own.
  if (!creator || !ATargetClass) TCustomUIHelper::CreateDirectly(AHelperClass);
  return creator(ATargetClass);
}

TUIHelperFactory* UIHelperFactory() { return TUIHelperFactory::Instance(); }

// ---- TUIHelperCache ----------------------------------------------------------------------------------

int TUIHelperCache::IndexOf(TClass AClass) {
  const TClass helperClass = UIHelperFactory()->GetHelperByClass(AClass);
  if (!helperClass) return -1;
  // The match is on the set class, not the model class. If two model classes map to one set, the
  // first request creates it at index 0 and the second gets 0 again.
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i]->ClassType() == helperClass) return static_cast<int>(i);
  FItems.push_back(UIHelperFactory()->CreateHelper(helperClass, AClass));
  return static_cast<int>(FItems.size()) - 1;
}

TCustomUIHelper* TUIHelperCache::GetHelperByClass(TClass AClass) {
  const int index = IndexOf(AClass);
  if (index < 0) return nullptr;
  TCustomUIHelper* helper = FItems[static_cast<size_t>(index)].get();
  // GetTargetClass prefers the target's class, so a target left from an earlier request would hide
  // AClass.
  helper->SetTarget(nullptr);
  helper->SetTargetClass(AClass);
  return helper;
}

TCustomUIHelper* TUIHelperCache::GetHelper(TObject* AnObject) {
  if (!AnObject) return nullptr;
  const int index = IndexOf(AnObject->ClassType());
  if (index < 0) return nullptr;
  TCustomUIHelper* helper = FItems[static_cast<size_t>(index)].get();
  // The target class can keep its old value here, since GetTargetClass reads the object's class
  // while a target is set.
  helper->SetTarget(AnObject);
  return helper;
}

TUIHelperCache* OVLUIHelperCache() { return TUIHelperCache::Instance(); }

// ---- TCommandUIController ----------------------------------------------------------------------------

TControlActionLink* TCommandUIController::CreateLink(QObject* AControl, const QUuid& AnActionID) {
  FLinks.push_back(std::make_unique<TControlActionLink>(AControl, AnActionID));
  // The vector holds owning pointers, so the returned link stays valid as more are added, until it
  // is deleted or the links are cleared.
  return FLinks.back().get();
}

bool TCommandUIController::FindLink(const QObject* AControl, int& AnIndex) const {
  for (size_t i = 0; i < FLinks.size(); ++i) {
    // A destroyed control reads as null in its link, which then matches no live control.
    if (FLinks[i]->ControlIs(AControl)) {
      AnIndex = static_cast<int>(i);
      return true;
    }
  }
  AnIndex = -1;
  return false;
}

bool TCommandUIController::FindLink(const QUuid& AnActionID, int& AnIndex) const {
  for (size_t i = 0; i < FLinks.size(); ++i) {
    // If several links share an action ID, the earliest one is found.
    if (FLinks[i]->ActionIDIs(AnActionID)) {
      AnIndex = static_cast<int>(i);
      return true;
    }
  }
  AnIndex = -1;
  return false;
}

TControlActionLink* TCommandUIController::GetLinkByControl(const QObject* AControl) const {
  int index = -1;
  return FindLink(AControl, index) ? GetLink(index) : nullptr;
}

TControlActionLink* TCommandUIController::GetLinkByActionID(const QUuid& AnActionID) const {
  int index = -1;
  return FindLink(AnActionID, index) ? GetLink(index) : nullptr;
}

void TCommandUIController::DeleteLink(const QUuid& AnActionID) {
  int index = -1;
  if (FindLink(AnActionID, index)) DeleteLink(index);
}

// AnIndex must be from 0 to GetLinkCount() - 1. Later links move down by one, so indexes found
// before are stale.
void TCommandUIController::DeleteLink(int AnIndex) { FLinks.erase(FLinks.begin() + AnIndex); }

void TCommandUIController::ClearLinks() {
  while (!FLinks.empty()) FLinks.pop_back();
}

TCommandUIController* AppCommandUIController() { return TCommandUIController::Instance(); }
