// The report records the firmware keeps in the mailbox for a host reader: the status of the
// input state, the length and kind of the report text, and numbers written as report text.
#pragma once

#include <cstdint>

namespace emu {

inline constexpr int StatusRecordSize = 48;
inline constexpr int ReportNumberTextSize = 31;  // at most 30 characters and the terminator

// Fills a 48-byte status record from the system variables and the indicator row of LcdArea.
void FillHostStatusRecord(uint8_t* record);

// Refreshes StatusRecord and writes ReportLength, and the length in ReportMarker, for the
// current ReportText.
void BuildHostReport();

// Marks a non-empty ReportText as a value or message text.
void MarkHostReportText();

// Writes a 14-byte number as report text. Returns 1 for a special value ("ERROR"), else 0.
int FormatReportNumber(const uint8_t* number, char (&text)[ReportNumberTextSize]);

}  // namespace emu
