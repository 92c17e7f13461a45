#pragma once

// Runtime class information: the stand-in for class references and RTTI.
//
// Every class that a registry, a factory or the data mapping must know at run time derives from
// TObject and declares itself with OVL_CLASS in its body and OVL_DEFINE_CLASS (or a hand-written
// ClassInfo() that fills a TClassInfo through a builder) in its unit:
//
//   class TOVLFoo : public TBaseThing {
//     OVL_CLASS(TOVLFoo)
//   public: ...
//   };
//   OVL_DEFINE_CLASS(TOVLFoo, TBaseThing)            // in OVLFooU.cpp
//
//   TClass c = TOVLFoo::ClassInfo();
//   c->InheritsFrom(TBaseThing::ClassInfo());         // true
//   std::unique_ptr<TObject> o = c->Create();        // a new TOVLFoo
//   TClassRegistry::Find(u"TOVLFoo"_s) == c          // once the unit's registration function ran
//
// A descriptor lives for the whole run (a function-local static), so TClass pointers never dangle.
// The metadata registry extends TClassInfo with the mapped properties of the class.

#include <QString>

#include <functional>
#include <memory>
#include <type_traits>

class TObject;
class TClassInfo;
using TClass = const TClassInfo*;

class TClassInfo final {
 public:
  using TFactory = std::function<std::unique_ptr<TObject>()>;

  TClassInfo(QString name, TClass parent, TFactory factory = {});
  TClassInfo(const TClassInfo&) = delete;
  TClassInfo& operator=(const TClassInfo&) = delete;

  const QString& Name() const { return FName; }
  TClass Parent() const { return FParent; }
  // True for the class itself and for every class derived from AAncestor.
  bool InheritsFrom(TClass AAncestor) const;
  // Number of steps from this class up to AAncestor, -1 when it is not an ancestor.
  int DistanceTo(TClass AAncestor) const;
  bool CanCreate() const { return static_cast<bool>(FFactory); }
  // A new instance; throws std::logic_error for an abstract class.
  std::unique_ptr<TObject> Create() const;

  template <class T>
  static TFactory FactoryOf() {
    if constexpr (std::is_abstract_v<T> || !std::is_default_constructible_v<T>)
      return {};
    else
      return [] { return std::unique_ptr<TObject>(new T()); };
  }

 private:
  QString FName;
  TClass FParent;
  TFactory FFactory;
};

// Class lookup by name (exchange files and settings name classes by text).
// Filled by the explicit registration functions of each subsystem, never by static initialisers.
class TClassRegistry final {
 public:
  static void Register(TClass AClass);
  static TClass Find(const QString& AName);
};

class TObject {
 public:
  virtual ~TObject() = default;
  static TClass ClassInfo();
  virtual TClass ClassType() const { return ClassInfo(); }
  QString ClassName() const { return ClassType()->Name(); }
  bool InheritsFrom(TClass AClass) const { return ClassType()->InheritsFrom(AClass); }
  template <class T>
  bool Is() const { return InheritsFrom(T::ClassInfo()); }
};

// Declares the class information accessors inside a class body.
#define OVL_CLASS(Name)                                                  \
 public:                                                                 \
  static TClass ClassInfo();                                             \
  TClass ClassType() const override { return Name::ClassInfo(); }        \
                                                                         \
 private:

// Defines ClassInfo() of a class that needs no more than name, parent and factory.
#define OVL_DEFINE_CLASS(Name, Parent)                                                   \
  TClass Name::ClassInfo() {                                                             \
    static const TClassInfo info(QStringLiteral(#Name), Parent::ClassInfo(),             \
                                 TClassInfo::FactoryOf<Name>());                         \
    return &info;                                                                        \
  }

// Checked downcast by class information; nullptr when AObject is not a T.
template <class T>
T* ObjectCast(TObject* AObject) {
  return AObject && AObject->InheritsFrom(T::ClassInfo()) ? static_cast<T*>(AObject) : nullptr;
}
template <class T>
const T* ObjectCast(const TObject* AObject) {
  return AObject && AObject->InheritsFrom(T::ClassInfo()) ? static_cast<const T*>(AObject) : nullptr;
}
