// Token strings as text: each token's text from the token-text tables, drawn as one line,
// measured and right-aligned.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace fw {

// Callers hand CharCodeToText at least this much room: 32 bytes of text and the terminator.
inline constexpr std::size_t TokenTextBufferSize = 36;

// Writes the text of `code` into `buffer` (terminated) and returns its character count; 0
// with an empty text when the code has none (low byte 0, no table, past the table) or the
// buffer cannot hold it.
uint8_t CharCodeToText(uint16_t code, std::span<char> buffer);

// Converts tokens until the text reaches 17 characters (29 for the wide form; the token
// that reaches it is included) and draws the text at (x, y); return what DrawString does.
int DrawTokenText(int x, int y, std::span<const uint8_t> tokens);
int DrawTokenTextWide(int x, int y, std::span<const uint8_t> tokens);
int DrawTokenTextGrey(int x, int y, std::span<const uint8_t> tokens, uint8_t grey);
// The text DrawTokenText would draw, copied into `destination` as far as it holds it
// (always terminated); returns the character count reached.
uint8_t TokenTextToBuffer(std::span<char> destination, std::span<const uint8_t> tokens);

// Pixels of a display text in the current font, or of the token string being edited while
// StateInput is 1.
uint16_t TextPixelWidth(std::string_view text);

// Draw a text so that it ends at the right edge of the screen; the result form adds the
// engineering mark when IsENGFormat is set.
void DrawTextRightAligned(std::string_view text, int y);
void DrawResultRightAligned(std::string_view text, int y);

// The engineering mark at the right edge on row y: glyph 0xEE (ENGminmax 1), 0xEF (2) or
// 0xED, at x 186 in the small font or 181 in the large one.
void DrawValueCursorMark(int y);

// Cells the token at the start of `token` takes in the input line; never 0.
uint8_t TokenCellCount(std::span<const uint8_t> token);
// The same in pixels of the cursor's font (cCursorSize).
uint16_t TokenPixelWidth(std::span<const uint8_t> token);

}  // namespace fw
