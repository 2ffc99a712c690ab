// The history of a mode: its calculations, oldest first, each with its result, packed into
// 400 bytes. An entry is a flags byte (StateInputSub, bit 7 when two numbers are kept),
// StateConve, ComplexDispState, the result's first number (and its second with bit 7),
// the executed tokens and the end mark, a statement separator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "firmware/system/text/token_codes.h"

namespace fw {

inline constexpr std::size_t HistoryBytes = 400;
inline constexpr uint8_t HistoryEndMark = TokenStatementSeparator;
inline constexpr uint8_t HistoryTwoNumbers = 0x80;

// The current mode's history; empty for a mode that keeps none.
std::span<uint8_t> HistoryBuffer();

// The offset of the entry after the one at `entry`; none when no whole entry is there.
std::optional<std::size_t> NextHistoryEntry(std::span<const uint8_t> history, std::size_t entry);

// Records the executed statement (from pExecuteDisp) with KEKKADATA, dropping the oldest
// entries as far as it needs room. An entry larger than the history is not recorded.
void AppendHistoryEntry();

// Puts entry DispNo back into the input line with its result shown; nothing for 0 or a
// number past the entries.
void LoadEntryIntoInput();

}  // namespace fw
