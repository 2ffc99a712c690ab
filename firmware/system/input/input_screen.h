// The input screen: entering it and the control of the input line.
#pragma once

#include <cstdint>

namespace fw {

// Bit 7 of `flags` keeps the line; a non-zero low nibble clears the page first.
void EnterInputScreen(uint8_t flags);

// Whether the line is typed in natural (two-dimensional) input.
bool IsMathInput();

// Whether results are shown in natural form.
bool IsMathOutput();

// The spreadsheet's cell prompt: the line edits a cell's formula below the sheet.
bool IsStateDispHighSub2();

}  // namespace fw
