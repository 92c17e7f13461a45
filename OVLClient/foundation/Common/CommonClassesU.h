#pragma once

// Singleton framework and class registries.
//
// Every service is a singleton, created on first use through its accessor and kept in the singleton list
// in creation order; at exit the list releases them, last created first. A singleton is identified by its
// exact class: a derived class is a singleton of its own.
//
//   class TOVLFooService : public TBaseSingleton {
//     OVL_SINGLETON(TOVLFooService)
//    protected:
//     TOVLFooService() = default;
//     void InitializeInstance() override;   // creation hook
//     void FinalizeInstance() override;     // destruction hook
//   };
//   OVL_DEFINE_CLASS(TOVLFooService, TBaseSingleton)                    // in the unit
//   TOVLFooService* OVLFooService() { return TOVLFooService::Instance(); }  // the accessor
//
// Creation runs InitializeInstance then DoStartup; destruction DoShutdown, FinalizeInstance. Singletons
// that exist when the core starts the list get DoStartup twice, and every singleton alive at shut-down
// gets DoShutdown twice (from the list, then when it is destroyed): both hooks must be repeatable.
// Window thread only; a worker may use a singleton that exists but must never be the first to ask for it.

#include "Common/OVLClassInfoU.h"
#include "Common/OVLExceptionsU.h"

#include <QHash>
#include <QList>

#include <functional>
#include <memory>
#include <vector>

class ESingleton : public Exception {
  OVL_CLASS(ESingleton)
 public:
  using Exception::Exception;
};

class TBaseSingleton : public TObject {
  OVL_CLASS(TBaseSingleton)
 public:
  // 0: the instance or null, creating nothing; 1: creates the instance when missing. Other codes raise
  // ESingleton. T must be the exact class (its OVL_SINGLETON gives T::Instance() for this).
  template <class T>
  static T* GetInstance(int AAccessCode);
  // Frees the instance of exactly AClass when it exists (DoShutdown, FinalizeInstance, removal).
  static void ReleaseInstanceOf(TClass AClass);
  // Position of exactly AClass in the singleton list, -1 when absent.
  static int IndexOf(TClass AClass);

  // The public constructor of the platform; a singleton is only reached through Instance.
  [[noreturn]] static void Create(TClass AClass);

 protected:
  TBaseSingleton() = default;
  ~TBaseSingleton() override = default;

  virtual void Register();
  virtual void Unregister();
  virtual void FinalizeInstance() {}
  virtual void InitializeInstance() {}
  virtual void DoShutdown() {}
  virtual void DoStartup() {}

 private:
  friend class TSingletonList;
  static TBaseSingleton* FindInstance(TClass AClass);
  static TBaseSingleton* CreateInstance(TClass AClass, const std::function<TBaseSingleton*()>& AConstruct);
  // DoShutdown, FinalizeInstance, Unregister, delete; the object leaves the list even when a hook raises.
  static void Destroy(TBaseSingleton* AInstance);
  [[noreturn]] static void IllegalAccessCode(int AAccessCode);
};

// Declares the class information and the typed Instance/HasInstance/ReleaseInstance of a singleton.
#define OVL_SINGLETON(Name)                                                               \
  OVL_CLASS(Name)                                                                         \
  friend class TBaseSingleton;                                                            \
                                                                                          \
 public:                                                                                  \
  static Name* Instance() { return TBaseSingleton::GetInstance<Name>(1); }                \
  static bool HasInstance() { return TBaseSingleton::GetInstance<Name>(0) != nullptr; }   \
  static void ReleaseInstance() { TBaseSingleton::ReleaseInstanceOf(Name::ClassInfo()); } \
                                                                                          \
 private:

// The live singletons in creation order. The list is not an entry of itself; it exists from the first
// singleton's creation until ReleaseInstance (end of the program), which releases every singleton,
// last created first.
class TSingletonList final : public TBaseSingleton {
  OVL_CLASS(TSingletonList)
  friend class TBaseSingleton;

 public:
  // 0: the list or null; 1: creates the list when missing; 2: forgets the list (frees nothing).
  static TSingletonList* GetInstance(int AAccessCode);
  static TSingletonList* Instance() { return GetInstance(1); }
  static void ReleaseInstance();

  void RegisterSingleton(TBaseSingleton* ASingleton);
  void UnregisterSingleton(TBaseSingleton* ASingleton);
  int IndexOf(TClass AClass) const;
  TBaseSingleton* GetItem(int AIndex) const { return FItems.at(static_cast<size_t>(AIndex)); }
  TClass GetItemClass(int AIndex) const { return GetItem(AIndex)->ClassType(); }
  int GetItemCount() const { return static_cast<int>(FItems.size()); }

  // DoStartup / DoShutdown of the list and of every singleton registered when the loop starts, oldest
  // first. A std::exception of one singleton goes to TApplicationExceptions and the others still run.
  void Startup();
  void Shutdown();

 protected:
  void Register() override {}
  void Unregister() override;
  void FinalizeInstance() override;

 private:
  TSingletonList() = default;
  std::vector<TBaseSingleton*> FItems;
  QHash<TClass, TBaseSingleton*> FByClass;
};

TSingletonList* SingletonList();
bool HasSingletonList();

// The base of the core singleton: starts and stops the singleton list.
class TBaseCore : public TBaseSingleton {
  OVL_CLASS(TBaseCore)
 public:
  void StartUpSingletons();
  void ShutDownSingletons();

 protected:
  TBaseCore() = default;
};

// A singleton list of registered classes; the newest registration is first.
class TCustomClassList : public TBaseSingleton {
  OVL_CLASS(TCustomClassList)
 public:
  // -1 for null; the present position for a class already registered; else inserts at the front (0).
  virtual int RegisterClass(TClass AClass);
  virtual void UnregisterClass(TClass AClass);
  virtual void UnregisterAllClass();

  bool Find(TClass AClass, int& AIndex) const;
  bool Find(TClass AClass) const;
  int GetCount() const { return static_cast<int>(FItems.size()); }
  TClass GetItem(int AIndex) const { return FItems.at(AIndex); }
  // The registered classes, front to back, for which AFilter is true (all without a filter).
  QList<TClass> GetList(const std::function<bool(TClass)>& AFilter = {}) const;

 protected:
  TCustomClassList() = default;
  void InitializeInstance() override;
  void FinalizeInstance() override;

 private:
  QList<TClass> FItems;
};

// A class registered in a class map; PairClass() of a derived class names the class it serves.
class TCustomClassMapItem : public TObject {
  OVL_CLASS(TCustomClassMapItem)
 public:
  static TClass PairClass() { return nullptr; }
};

// Finds the registered map-item class that serves a class or its nearest ancestor.
class TCustomClassMaps : public TCustomClassList {
  OVL_CLASS(TCustomClassMaps)
 public:
  // Registers AItemClass as serving APairClass (RegisterClass semantics for the position).
  int RegisterMapItem(TClass AItemClass, TClass APairClass);
  template <class T>
  int RegisterMapItem() {
    return RegisterMapItem(T::ClassInfo(), T::PairClass());
  }
  int RegisterClass(TClass AClass) override { return RegisterMapItem(AClass, nullptr); }
  void UnregisterClass(TClass AClass) override;
  void UnregisterAllClass() override;

  TClass PairClassOf(TClass AItemClass) const { return FPairClasses.value(AItemClass, nullptr); }
  // The map item serving AClass: the most derived pair class that AClass is or derives from; among equal
  // pair classes the newer registration, except that the oldest registration for exactly AClass wins.
  virtual TClass GetPairClass(TClass AClass) const;

 protected:
  TCustomClassMaps() = default;

 private:
  QHash<TClass, TClass> FPairClasses;
};

// An owning list of objects.
class TCustomCache : public TObject {
  OVL_CLASS(TCustomCache)
 public:
  TCustomCache() = default;
  ~TCustomCache() override;
  TCustomCache(const TCustomCache&) = delete;
  TCustomCache& operator=(const TCustomCache&) = delete;

  int Add(std::unique_ptr<TObject> AObject);
  int GetCount() const { return static_cast<int>(FItems.size()); }
  TObject* GetItem(int AIndex) const { return FItems.at(static_cast<size_t>(AIndex)).get(); }
  // Frees every object and empties the list.
  virtual void Clear();
  void FreeAndNilItems() { Clear(); }

 private:
  std::vector<std::unique_ptr<TObject>> FItems;
};

template <class T>
T* TBaseSingleton::GetInstance(int AAccessCode) {
  static_assert(std::is_base_of_v<TBaseSingleton, T>);
  switch (AAccessCode) {
    case 0:
      return static_cast<T*>(FindInstance(T::ClassInfo()));
    case 1:
      if (TBaseSingleton* existing = FindInstance(T::ClassInfo())) return static_cast<T*>(existing);
      return static_cast<T*>(
          CreateInstance(T::ClassInfo(), [] { return static_cast<TBaseSingleton*>(new T()); }));
    default:
      IllegalAccessCode(AAccessCode);
  }
}
