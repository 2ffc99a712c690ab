// The input screen: entering it, the input and output styles, redrawing the line and
// going back from a result to typing.
#pragma once

#include <cstdint>

#include "firmware/system/input/key_handler_context.h"

namespace fw {

// Bit 7 of `flags` keeps the line; a non-zero low nibble clears the page first.
void EnterInputScreen(uint8_t flags);

// The cell entry rows of the list-like screens.
bool IsCellEntryState();
// The spreadsheet's cell prompt: the line edits a cell's formula below the sheet.
bool IsStateDispHighSub2();
// Whether the line is typed in natural (two-dimensional) input.
bool IsMathInput();
// Whether results are shown in natural form.
bool IsMathOutput();

// Lays out and draws the line and hands the host a copy of it.
void RefreshInputLine();
// The host's copy of the line, in linear form, with the line marker when it is not empty.
void CopyLineToHost();

// Back to an empty line; 1 when the plain calculation state was restored, 0 when an input
// that was pending got its result drawn again.
uint8_t ClearInputAndResult(KeyHandlerContext& context);
// A key typed while a result is shown continues from the answer (kind: the mode that
// passes it, else 0).
void ContinueFromAnswer(uint8_t kind);
inline constexpr uint8_t ReeditOpened = 1;
inline constexpr uint8_t ReeditNotApplicable = 4;
// Left, Right or BACK after a result: the line opened again for editing.
uint8_t ReeditAfterResult(KeyHandlerContext& context);
void ResetLineOrigin();
void ClearLineScrollArrows();

// The scroll arrows of the linear line, at their rows.
void EraseLeftScrollArrow(uint8_t row);
void EraseRightScrollArrow(uint8_t row);

}  // namespace fw
