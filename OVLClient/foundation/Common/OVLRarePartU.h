#pragma once

// Members that few items set, kept in a block of their own that is made at the first write: a book read
// makes hundreds of thousands of items, and most of them would otherwise carry these members empty.
// Reading a part that was never written gives its defaults (one shared, never written instance).
//
//   struct TRare { QString Note; TDateTime StopDate; };
//   TOVLRarePart<TRare> FRare;
//   FRare->Note                              // the default while nothing was written
//   FRare.Edit().Note = AValue;              // makes the block
//   FRare.Set(&TRare::StopDate, AValue);     // makes it only for a value other than the default

#include <memory>
#include <utility>

template <class T>
class TOVLRarePart {
 public:
  TOVLRarePart() = default;
  TOVLRarePart(const TOVLRarePart& AOther) : FPart(Copy(AOther)) {}
  TOVLRarePart& operator=(const TOVLRarePart& AOther) {
    if (this != &AOther) FPart = Copy(AOther);
    return *this;
  }
  TOVLRarePart(TOVLRarePart&&) noexcept = default;
  TOVLRarePart& operator=(TOVLRarePart&&) noexcept = default;
  ~TOVLRarePart() = default;

  const T& operator*() const { return FPart ? *FPart : Defaults(); }
  const T* operator->() const { return &**this; }
  bool IsMade() const { return FPart != nullptr; }
  T& Edit() {
    if (!FPart) FPart = std::make_unique<T>();
    return *FPart;
  }
  template <class V, class A>
  void Set(V T::*AField, A&& AValue) {
    if (FPart || !(Defaults().*AField == AValue)) Edit().*AField = std::forward<A>(AValue);
  }

 private:
  static const T& Defaults() {
    static const T defaults;
    return defaults;
  }
  static std::unique_ptr<T> Copy(const TOVLRarePart& AOther) {
    return AOther.FPart ? std::make_unique<T>(*AOther.FPart) : nullptr;
  }

  std::unique_ptr<T> FPart;
};
