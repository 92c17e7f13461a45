#pragma once

// A set of the values of a small enumeration (ordinals 0..31), one bit per value.
//
//   TOVLEnumSet<TCardFilterType> filters{cftDate, cftVoltage};
//   filters.Contains(cftDate);      // true
//   filters | cftSE                 // a new set with cftSE added

#include <cstdint>
#include <initializer_list>

template <class E>
class TOVLEnumSet final {
 public:
  constexpr TOVLEnumSet() = default;
  constexpr TOVLEnumSet(std::initializer_list<E> AValues) {
    for (E value : AValues) FBits |= Bit(value);
  }

  constexpr bool Contains(E AValue) const { return (FBits & Bit(AValue)) != 0; }
  constexpr bool IsEmpty() const { return FBits == 0; }
  constexpr std::uint32_t Bits() const { return FBits; }
  constexpr TOVLEnumSet& Include(E AValue) {
    FBits |= Bit(AValue);
    return *this;
  }
  constexpr TOVLEnumSet& Exclude(E AValue) {
    FBits &= ~Bit(AValue);
    return *this;
  }
  friend constexpr TOVLEnumSet operator|(TOVLEnumSet ASet, E AValue) { return ASet.Include(AValue); }
  friend constexpr bool operator==(TOVLEnumSet, TOVLEnumSet) = default;

 private:
  static constexpr std::uint32_t Bit(E AValue) { return std::uint32_t{1} << static_cast<unsigned>(AValue); }
  std::uint32_t FBits = 0;
};
