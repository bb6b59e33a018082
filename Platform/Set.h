#pragma once

#include <cstdint>
#include <initializer_list>
#include <type_traits>

// The class library's set of an enumeration: a member per element, for
// enumerations of up to 64 elements.
template <class E>
class TSet {
  static_assert(std::is_enum_v<E>, "a set is a set of an enumeration");

 public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> elements) {
    for (E e : elements) Include(e);
  }

  static constexpr TSet FromBits(uint64_t bits) {
    TSet s;
    s.FBits = bits;
    return s;
  }
  // Bit n stands for the element of ordinal n.
  constexpr uint64_t Bits() const { return FBits; }

  constexpr bool Contains(E e) const { return (FBits & Bit(e)) != 0; }
  constexpr bool IsEmpty() const { return FBits == 0; }
  constexpr TSet& Include(E e) {
    FBits |= Bit(e);
    return *this;
  }
  constexpr TSet& Exclude(E e) {
    FBits &= ~Bit(e);
    return *this;
  }

  friend constexpr bool operator==(TSet, TSet) = default;
  // Union, difference and intersection.
  friend constexpr TSet operator+(TSet a, TSet b) { return FromBits(a.FBits | b.FBits); }
  friend constexpr TSet operator-(TSet a, TSet b) { return FromBits(a.FBits & ~b.FBits); }
  friend constexpr TSet operator*(TSet a, TSet b) { return FromBits(a.FBits & b.FBits); }
  constexpr TSet& operator+=(TSet b) { return *this = *this + b; }
  constexpr TSet& operator-=(TSet b) { return *this = *this - b; }

 private:
  static constexpr uint64_t Bit(E e) {
    const auto ordinal = static_cast<uint64_t>(e);
    return ordinal < 64 ? uint64_t{1} << ordinal : 0;
  }

  uint64_t FBits = 0;
};
