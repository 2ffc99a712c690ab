// Typed names for the firmware's variables at fixed emulated RAM addresses.
//
// A variable is declared once with its address and width, e.g.
//   inline constexpr emu::RamU8 MODE_Main{0x91A1};
// and native code reads and assigns it by name:
//   if (MODE_Main == ModeCalculation) MODE_Main = ModeStatistics;
// Values are little-endian in RAM whatever the host is.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/emu_memory.h"

namespace emu {

template <typename T>
class RamVar {
 public:
  constexpr explicit RamVar(uint16_t address) : address_(address) {}
  constexpr RamVar(const RamVar&) = default;

  constexpr uint16_t Address() const { return address_; }
  static constexpr std::size_t Width() { return sizeof(T); }

  T Get() const {
    T value = 0;
    for (std::size_t i = sizeof(T); i-- > 0;) value = static_cast<T>((value << 8) | Byte(i));
    return value;
  }
  void Set(T value) const {
    for (std::size_t i = 0; i < sizeof(T); ++i) Byte(i) = static_cast<uint8_t>(value >> (8 * i));
  }

  operator T() const { return Get(); }
  const RamVar& operator=(T value) const {
    Set(value);
    return *this;
  }
  // `a.x = b.x` between two variables (fields of records handed out by value among them)
  // copies the value in RAM; a variable never takes another's address.
  const RamVar& operator=(const RamVar& other) const {
    Set(other.Get());
    return *this;
  }

 private:
  uint8_t& Byte(std::size_t i) const { return EmuRam[address_ - RamStart + i]; }
  uint16_t address_;
};

using RamU8 = RamVar<uint8_t>;
using RamU16 = RamVar<uint16_t>;
using RamU32 = RamVar<uint32_t>;

// A fixed block of RAM: a buffer, a table or a whole area.
class RamArea {
 public:
  constexpr RamArea(uint16_t address, uint16_t size) : address_(address), size_(size) {}

  constexpr uint16_t Address() const { return address_; }
  constexpr uint16_t Size() const { return size_; }
  constexpr uint32_t End() const { return uint32_t{address_} + size_; }
  uint8_t* Data() const { return &EmuRam[address_ - RamStart]; }
  uint8_t& operator[](std::size_t i) const { return Data()[i]; }

 private:
  uint16_t address_;
  uint16_t size_;
};

// Name, address and width of a declared variable, for listings and layout checks.
struct RamVariableInfo {
  const char* name;
  uint16_t address;
  uint16_t width;
};

}  // namespace emu
