// Screen texts of the firmware: messages of the message table, the texts that refer to
// them, and the screens drawn from them.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace fw {

// Message n (1-686) of the language SETUP_Language; empty for any other number.
std::string_view GetMessage(int n);
// Copies message n with its terminator into `buffer` and returns its length; a message
// longer than the buffer is cut to fit.
int GetMessage(int n, std::span<char> buffer);

// Draws a text in which 0x02 n, 0x04 n and 0x05 n stand for messages n, n + 255 and
// n + 510. A text longer than 34 bytes once expanded is shown as "ERROR". At x 0 in the
// large fonts the line is drawn word-wise: the same cells, written as whole 16-pixel
// words of 13 rows.
void DrawMessageText(int x, int y, std::string_view text);

// Draws the mode's hint over an empty input line, on a copy of the first page.
void ShowEmptyInputHint();

}  // namespace fw
