#pragma once

// Hash combination of the model: Combine(L, R) = L * 33 xor R in wrapping 32-bit arithmetic.
//
//   int h = THashCode::Combine(THashCode::Combine(0, FID), FIsActual);
//   int h = THashCode::Combine(FID, FClassifier, 0);   // object: Combine(Combine(42, L), hash of it)

#include "Common/DateTimeU.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

class THashCode final {
 public:
  static constexpr int Combine(int ALeft, int ARight) {
    return static_cast<int>((static_cast<std::uint32_t>(ALeft) * 33u) ^ static_cast<std::uint32_t>(ARight));
  }
  static constexpr int Combine(int ALeft, bool ARight) { return Combine(ALeft, ARight ? 1 : 0); }
  // The low 32 bits xor the high 32 bits of the value's IEEE-754 pattern.
  static int Combine(int ALeft, TDateTime ARight) {
    const double value = ARight.Value();
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return Combine(
        ALeft, static_cast<int>(static_cast<std::uint32_t>(bits) ^ static_cast<std::uint32_t>(bits >> 32)));
  }
  // H = Combine(42, ALeft); then Combine(H, hash code of AObj), or Combine(H, ANoObjValue) without an object.
  // The hash code of an object is its GetHashCode() when it has one, else derived from its address.
  template <class T>
  static int Combine(int ALeft, const T* AObj, int ANoObjValue) {
    const int h = Combine(42, ALeft);
    if (!AObj) return Combine(h, ANoObjValue);
    if constexpr (requires(const T& o) {
                    { o.GetHashCode() } -> std::convertible_to<int>;
                  })
      return Combine(h, static_cast<int>(AObj->GetHashCode()));
    else
      return Combine(h, static_cast<int>(reinterpret_cast<std::uintptr_t>(AObj)));
  }
};
