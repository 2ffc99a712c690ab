// The input screen: entering it and the control of the input line.
#pragma once

#include <cstdint>

#include "firmware/system/input/key_handler_context.h"

namespace fw {

// Bit 7 of `flags` keeps the line; a non-zero low nibble clears the page first.
void EnterInputScreen(uint8_t flags);

// Whether the line is typed in natural (two-dimensional) input.
bool IsMathInput();

// Whether results are shown in natural form.
bool IsMathOutput();

// The spreadsheet's cell prompt: the line edits a cell's formula below the sheet.
bool IsStateDispHighSub2();

// The cell entry rows of the list-like screens.
bool IsCellEntryState();

// Back to an empty line; 1 when the plain calculation state was restored, 0 when an input
// that was pending got its result drawn again.
uint8_t ClearInputAndResult(KeyHandlerContext& context);
inline constexpr uint8_t ReeditOpened = 1;
inline constexpr uint8_t ReeditNotApplicable = 4;
// A key typed while a result is shown continues from the answer (kind: the mode that
// passes it, else 0).
void ContinueFromAnswer(uint8_t kind);
// Left, Right or 0xFC46 after a result: the line opened again for editing.
uint8_t ReeditAfterResult(KeyHandlerContext& context);

}  // namespace fw
