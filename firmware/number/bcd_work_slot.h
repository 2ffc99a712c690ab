// Typed view of the work slots of CALBIOSWORKTOP (BcdWorkSlot order, see bcd_number.h).
#pragma once

#include <cstdint>
#include <cstring>

#include "firmware/number/bcd_digits.h"
#include "firmware/number/bcd_number.h"
#include "firmware/number/bcd_packed.h"
#include "runtime/emu_memory.h"

namespace fw {

// Copies a slot's 14 bytes in the pieces the machine moves them in and the packed helpers
// store them in: the exponent word (+0..+1), then +2..+9 and +10..+13. A read of a piece
// that a store of another size wrote in part would stall; in equal pieces every read is
// served from the store before it.
inline void CopySlotBytes(uint8_t* to, const uint8_t* from) {
  std::memmove(to, from, 2);
  std::memmove(to + 2, from + 2, 8);
  std::memmove(to + 10, from + 10, 4);
}

class WorkSlot {
 public:
  constexpr explicit WorkSlot(BcdSlot slot) : address_(static_cast<uint16_t>(slot)) {}

  constexpr uint16_t Address() const { return address_; }
  uint8_t* Bytes() const { return &emu::EmuRam[address_ - emu::RamStart]; }

  uint16_t ExponentWord() const { return static_cast<uint16_t>(Bytes()[0] | (Bytes()[1] << 8)); }
  void SetExponentWord(uint16_t word) const {
    Bytes()[0] = static_cast<uint8_t>(word);
    Bytes()[1] = static_cast<uint8_t>(word >> 8);
  }
  bool IsNegative() const { return IsNegativeWord(ExponentWord()); }
  int Exponent() const { return ExponentOfWord(ExponentWord()); }

  uint8_t Lead() const { return Bytes()[BcdSlotLead]; }
  void SetLead(uint8_t lead) const { Bytes()[BcdSlotLead] = lead; }
  bool IsSpecial() const { return Lead() >= BcdSpecialLead; }

  Mantissa ReadMantissa() const { return UnpackDigits<24>(Bytes() + 2); }
  void WriteMantissa(const Mantissa& m) const { PackDigits(Bytes() + 2, m); }
  WideValue ReadWide() const { return UnpackDigits<26>(Bytes() + 1); }
  void WriteWide(const WideValue& w) const { PackDigits(Bytes() + 1, w); }
  // The same groups two words at a time, for the hot loops.
  PackedDigits ReadPackedMantissa() const { return LoadPacked<24>(Bytes() + 2); }
  void WritePackedMantissa(const PackedDigits& m) const { StorePacked<24>(Bytes() + 2, m); }
  // The wide value is byte +1 below the mantissa's pieces, read and written as those are
  // (see CopySlotBytes), so that a mantissa read after a wide write is served from it.
  PackedDigits ReadPackedWide() const {
    const PackedDigits m = ReadPackedMantissa();
    return {m.low << 8 | Bytes()[1], m.high << 8 | m.low >> 56};
  }
  void WritePackedWide(const PackedDigits& w) const {
    Bytes()[1] = static_cast<uint8_t>(w.low);
    WritePackedMantissa({w.low >> 8 | w.high << 56, w.high >> 8});
  }

  // The stored (memory-order) form and back.
  BcdNumber ToNumber() const {
    const uint8_t* s = Bytes();
    BcdNumber n{};
    n[0] = s[13];
    for (std::size_t i = 1; i <= 11; ++i) n[i] = s[13 - i];
    n[12] = s[0];
    n[13] = s[1];
    return n;
  }
  void Set(const BcdNumber& n) const {
    uint8_t* s = Bytes();
    s[0] = n[12];
    s[1] = n[13];
    for (std::size_t i = 1; i <= 11; ++i) s[13 - i] = n[i];
    s[13] = n[0];
  }
  void CopyFrom(const WorkSlot& other) const { CopySlotBytes(Bytes(), other.Bytes()); }
  void Clear() const { std::memset(Bytes(), 0, BcdSlotBytes); }

 private:
  uint16_t address_;
};

inline constexpr WorkSlot SlotW0{BcdSlot::W0};
inline constexpr WorkSlot SlotW1{BcdSlot::W1};
inline constexpr WorkSlot SlotW2{BcdSlot::W2};
inline constexpr WorkSlot SlotW3{BcdSlot::W3};
inline constexpr WorkSlot SlotT0{BcdSlot::T0};
inline constexpr WorkSlot SlotT1{BcdSlot::T1};
inline constexpr WorkSlot SlotT2{BcdSlot::T2};

}  // namespace fw
