/*
 * Binds TokenLine views to the emulated RAM areas and provides the token steps the other input
 * code walks with: token lengths going forward, the start of the previous token, and the address
 * of a position.
 */
#include "firmware/system/input/token_line.h"

#include "firmware/system/admin_mcs.h"
#include "firmware/system/input/token_strings.h"
#include "runtime/ram_areas.h"

namespace fw {

TokenLine TokenLine::AtAddress(uint32_t address) {
  for (const emu::NamedRamArea& named : emu::RamAreas) {
    const emu::RamArea& area = named.area;
    // The line is the rest of the first area that contains the address, not just the bytes up to
    // its terminator; an address in no area gives a default-constructed line.
    if (address < area.Address() || address >= area.End()) continue;
    const std::size_t offset = address - area.Address();
    return TokenLine(std::span<const uint8_t>(area.Data() + offset, area.Size() - offset),
                     static_cast<uint16_t>(address));
  }
  return TokenLine();
}

uint16_t TokenLine::TokenAt(std::size_t at) const {
  return ReadToken(From(at));
}

std::size_t TokenLine::TokenLength(std::size_t at) const {
  if (at >= bytes_.size()) return 0;
  // A lead byte in the last position counts as a one-byte token, so a step never leaves the span.
  return bytes_[at] >= TwoByteTokenLead && at + 1 < bytes_.size() ? 2 : 1;
}

std::optional<std::size_t> TokenLine::Previous(std::size_t at) const {
  // Offsets past the end are clamped to the end, so their previous token is the line's last.
  if (at > bytes_.size()) at = bytes_.size();
  if (at == 0) return std::nullopt;
  return static_cast<std::size_t>(PrevTokenStart(bytes_.data(), bytes_.data() + at) - bytes_.data());
}

uint16_t TokenLine::AddressOf(std::size_t at) const {
  // A line whose stored address is 0 reports 0 for every position; otherwise the sum is truncated
  // to 16 bits.
  return address_ == 0 ? 0 : static_cast<uint16_t>(address_ + at);
}

TokenLine CurrentTokenLine() {
  return TokenLine::AtAddress(pExecuteDisp);
}

TokenLine InputTokenLine() {
  return TokenLine::AtAddress(emu::INPUTBUFTOP.Address());
}

}  // namespace fw
