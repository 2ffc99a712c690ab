// Walking, counting, searching and copying token strings: the input line, the line being
// calculated, the stored functions, the answer history, and display texts, which follow
// the same byte rules.
//
// A string is bytes up to a zero terminator. A byte of 0xF0 or above starts a two-byte
// token whose second byte may hold any value; the terminator counts only where a token
// starts. Display texts also pair 0x04 with the byte after it, and only the routines that
// count characters know that pair.
//
// Strings live in RAM buffers that are loaded from the user's memory file, so a walker is
// handed the buffer from its position to its end and never reads past it: the end of the
// buffer ends the string as a terminator would, and a two-byte unit cut off by it is not a
// unit.
#pragma once

#include <cstdint>
#include <span>

#include "firmware/system/text/token_codes.h"

namespace fw {

// Display texts: the character after it is drawn narrower.
inline constexpr uint8_t NarrowCharacterPrefix = 0x04;

// The token code at the start of `text`: the byte, or lead x 256 + second byte for a
// two-byte token. 0 at the terminator and for an empty span, which stands for no string.
uint16_t ReadToken(std::span<const uint8_t> text);

// The start of the token before `p` in the string that begins at `start`; null when `p`
// is at or before `start`. It looks only at the byte two places back, as the line editor
// relies on: a one-byte token after a two-byte token whose second byte is 0xF0 or above is
// taken for part of a pair (the editor builds no such string).
const uint8_t* PrevTokenStart(const uint8_t* start, const uint8_t* p);

// Units before the terminator, a unit being a one-byte token, a two-byte token or a 0x04
// pair: tokens and display characters alike.
uint16_t CountTokens(std::span<const uint8_t> text);

// Copies `source` up to and with its terminator into `destination`; returns
// destination.data(). A string longer than the destination holds is cut to fit, and the
// copy is always terminated.
uint8_t* CopyTokenString(std::span<uint8_t> destination, std::span<const uint8_t> source);

// Copies `source` from its n-th token on (n 0 and 1 both mean the first) as
// CopyTokenString does. The skip does not stop at the terminator: callers pass an n of at
// most the token count + 1.
uint8_t* CopyTokensFrom(std::span<uint8_t> destination, std::span<const uint8_t> source, uint16_t n);

// The first token of `text` whose code is `code`, or null. It walks by tokens, so it never
// matches the second byte of a two-byte token on its own, but it does not know the 0x04
// pair.
const uint8_t* FindToken(std::span<const uint8_t> text, uint16_t code);

// 1 when the byte at `p` is part of a number literal (a digit, the point 0x2E or the
// exponent mark 0x2D), else 0. Converted callers read the answer in R0, with the Z flag set
// for 0.
uint8_t IsNumberToken(const uint8_t* p);

}  // namespace fw
