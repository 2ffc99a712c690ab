// A few bytes on the emulated stack for the life of a scope, where converted routines can
// reach them by address.
#pragma once

#include <cstdint>

#include "runtime/register_file.h"

namespace fw {

class EmulatedRecord {
 public:
  explicit EmulatedRecord(uint16_t bytes) : bytes_(bytes) {
    emu::Regs.SP = static_cast<uint16_t>(emu::Regs.SP - bytes);
    address_ = emu::Regs.SP;
  }
  ~EmulatedRecord() { emu::Regs.SP = static_cast<uint16_t>(emu::Regs.SP + bytes_); }
  EmulatedRecord(const EmulatedRecord&) = delete;
  EmulatedRecord& operator=(const EmulatedRecord&) = delete;

  uint16_t Address() const { return address_; }
  uint16_t Part(int part) const { return static_cast<uint16_t>(address_ + 14 * part); }

 private:
  uint16_t bytes_;
  uint16_t address_ = 0;
};

}  // namespace fw
