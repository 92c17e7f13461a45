#include "Common/CommonClassesU.h"

#include "Common/ExceptionsNotifierU.h"
#include "Common/OVLFormatU.h"

OVL_DEFINE_CLASS(ESingleton, Exception)
OVL_DEFINE_CLASS(TBaseSingleton, TObject)
OVL_DEFINE_CLASS(TSingletonList, TBaseSingleton)
OVL_DEFINE_CLASS(TBaseCore, TBaseSingleton)
OVL_DEFINE_CLASS(TCustomClassList, TBaseSingleton)
OVL_DEFINE_CLASS(TCustomClassMapItem, TObject)
OVL_DEFINE_CLASS(TCustomClassMaps, TCustomClassList)
OVL_DEFINE_CLASS(TCustomCache, TObject)

namespace {
TSingletonList* TheSingletonList = nullptr;
}  // namespace

// --- TBaseSingleton ---

void TBaseSingleton::Create(TClass AClass) {
  throw ESingleton(
      Format(QStringLiteral("Access class %s through Instance only"), {AClass ? AClass->Name() : QString()}));
}

void TBaseSingleton::IllegalAccessCode(int AAccessCode) {
  throw ESingleton(Format(QStringLiteral("Illegal AccessCode %d in GetInstance"), {AAccessCode}));
}

void TBaseSingleton::Register() { SingletonList()->RegisterSingleton(this); }

void TBaseSingleton::Unregister() {
  if (TheSingletonList) TheSingletonList->UnregisterSingleton(this);
}

TBaseSingleton* TBaseSingleton::FindInstance(TClass AClass) {
  return TheSingletonList ? TheSingletonList->FByClass.value(AClass, nullptr) : nullptr;
}

int TBaseSingleton::IndexOf(TClass AClass) {
  return TheSingletonList ? TheSingletonList->IndexOf(AClass) : -1;
}

TBaseSingleton* TBaseSingleton::CreateInstance(TClass AClass,
                                               const std::function<TBaseSingleton*()>& AConstruct) {
  TBaseSingleton* instance = AConstruct();
  try {
    instance->Register();
    instance->InitializeInstance();
    instance->DoStartup();
  } catch (...) {
    // The failed object leaves the list; its own failure is what the caller sees.
    try {
      Destroy(instance);
    } catch (...) {
    }
    throw;
  }
  return FindInstance(AClass);
}

void TBaseSingleton::Destroy(TBaseSingleton* AInstance) {
  struct TReleaseGuard {
    TBaseSingleton* Instance;
    ~TReleaseGuard() {
      Instance->Unregister();
      delete Instance;
    }
  } release{AInstance};
  AInstance->DoShutdown();
  AInstance->FinalizeInstance();
}

void TBaseSingleton::ReleaseInstanceOf(TClass AClass) {
  if (TBaseSingleton* instance = FindInstance(AClass)) Destroy(instance);
}

// --- TSingletonList ---

TSingletonList* TSingletonList::GetInstance(int AAccessCode) {
  switch (AAccessCode) {
    case 0:
      return TheSingletonList;
    case 1:
      if (!TheSingletonList) {
        auto* list = new TSingletonList();
        TheSingletonList = list;
        try {
          list->InitializeInstance();
          list->DoStartup();
        } catch (...) {
          TheSingletonList = nullptr;
          delete list;
          throw;
        }
      }
      return TheSingletonList;
    case 2:
      TheSingletonList = nullptr;
      return nullptr;
    default:
      IllegalAccessCode(AAccessCode);
  }
}

void TSingletonList::ReleaseInstance() {
  if (TheSingletonList) Destroy(TheSingletonList);
}

void TSingletonList::RegisterSingleton(TBaseSingleton* ASingleton) {
  FItems.push_back(ASingleton);
  FByClass.insert(ASingleton->ClassType(), ASingleton);
}

void TSingletonList::UnregisterSingleton(TBaseSingleton* ASingleton) {
  const auto it = std::find(FItems.begin(), FItems.end(), ASingleton);
  if (it == FItems.end()) return;
  FItems.erase(it);
  const TClass c = ASingleton->ClassType();
  if (FByClass.value(c) == ASingleton) FByClass.remove(c);
}

int TSingletonList::IndexOf(TClass AClass) const {
  if (!AClass) return -1;
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i]->ClassType() == AClass) return static_cast<int>(i);
  return -1;
}

void TSingletonList::Startup() {
  DoStartup();
  const int count = GetItemCount();
  for (int i = 0; i < count && i < GetItemCount(); ++i) {
    try {
      GetItem(i)->DoStartup();
    } catch (const std::exception& e) {
      TApplicationExceptions::HandleException(e);
    }
  }
}

void TSingletonList::Shutdown() {
  const int count = GetItemCount();
  for (int i = 0; i < count && i < GetItemCount(); ++i) {
    try {
      GetItem(i)->DoShutdown();
    } catch (const std::exception& e) {
      TApplicationExceptions::HandleException(e);
    }
  }
  DoShutdown();
}

void TSingletonList::Unregister() {
  if (TheSingletonList == this) GetInstance(2);
}

void TSingletonList::FinalizeInstance() {
  while (!FItems.empty()) {
    TBaseSingleton* last = FItems.back();
    try {
      Destroy(last);
    } catch (const std::exception& e) {
      TApplicationExceptions::HandleException(e);
    }
  }
}

TSingletonList* SingletonList() { return TSingletonList::GetInstance(1); }

bool HasSingletonList() { return TSingletonList::GetInstance(0) != nullptr; }

// --- TBaseCore ---

void TBaseCore::StartUpSingletons() { SingletonList()->Startup(); }

void TBaseCore::ShutDownSingletons() { SingletonList()->Shutdown(); }

// --- TCustomClassList ---

void TCustomClassList::InitializeInstance() { FItems.clear(); }

void TCustomClassList::FinalizeInstance() { FItems.clear(); }

int TCustomClassList::RegisterClass(TClass AClass) {
  if (!AClass) return -1;
  const qsizetype present = FItems.indexOf(AClass);
  if (present >= 0) return static_cast<int>(present);
  FItems.prepend(AClass);
  return 0;
}

void TCustomClassList::UnregisterClass(TClass AClass) { FItems.removeAll(AClass); }

void TCustomClassList::UnregisterAllClass() { FItems.clear(); }

bool TCustomClassList::Find(TClass AClass, int& AIndex) const {
  AIndex = AClass ? static_cast<int>(FItems.indexOf(AClass)) : -1;
  return AIndex >= 0;
}

bool TCustomClassList::Find(TClass AClass) const {
  int index;
  return Find(AClass, index);
}

QList<TClass> TCustomClassList::GetList(const std::function<bool(TClass)>& AFilter) const {
  QList<TClass> result;
  for (TClass c : FItems)
    if (!AFilter || AFilter(c)) result.append(c);
  return result;
}

// --- TCustomClassMaps ---

int TCustomClassMaps::RegisterMapItem(TClass AItemClass, TClass APairClass) {
  const int index = TCustomClassList::RegisterClass(AItemClass);
  if (index == 0 && !FPairClasses.contains(AItemClass)) FPairClasses.insert(AItemClass, APairClass);
  return index;
}

void TCustomClassMaps::UnregisterClass(TClass AClass) {
  TCustomClassList::UnregisterClass(AClass);
  FPairClasses.remove(AClass);
}

void TCustomClassMaps::UnregisterAllClass() {
  TCustomClassList::UnregisterAllClass();
  FPairClasses.clear();
}

TClass TCustomClassMaps::GetPairClass(TClass AClass) const {
  if (!AClass) return nullptr;
  TClass result = nullptr;
  TClass resultPair = nullptr;
  for (int i = GetCount() - 1; i >= 0; --i) {  // oldest registration first
    const TClass item = GetItem(i);
    const TClass pair = PairClassOf(item);
    if (!pair || !AClass->InheritsFrom(pair)) continue;
    if (!result || pair->InheritsFrom(resultPair)) {
      result = item;
      resultPair = pair;
    }
    if (resultPair == AClass) break;
  }
  return result;
}

// --- TCustomCache ---

TCustomCache::~TCustomCache() { FItems.clear(); }

int TCustomCache::Add(std::unique_ptr<TObject> AObject) {
  FItems.push_back(std::move(AObject));
  return static_cast<int>(FItems.size()) - 1;
}

void TCustomCache::Clear() { FItems.clear(); }
