// The report records the firmware keeps in the mailbox for a host reader: the status of the
// input state, the length and kind of the report text, and numbers written as report text.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace emu {

inline constexpr int StatusRecordSize = 48;
inline constexpr int ReportNumberTextSize = 31;  // at most 30 characters and the terminator

// Fills a 48-byte status record from the system variables and the indicator row of LcdArea.
void FillHostStatusRecord(uint8_t* record);

// Refreshes StatusRecord and writes ReportLength, and the length in ReportMarker, for the
// current ReportText.
void BuildHostReport();

// ReportMarker byte 0: what kind of text ReportText holds.
inline constexpr uint8_t ReportMarkText = 0x22;    // a value or message text
inline constexpr uint8_t ReportMarkTokens = 0x33;  // a line of input tokens

// Marks a non-empty ReportText with `marker`; an empty one is left as it is.
void MarkHostReportText(uint8_t marker = ReportMarkText);

// Puts `text` into ReportText, cut to fit with its terminator and the rest cleared, and
// marks it as MarkHostReportText does.
void SetHostReportText(std::span<const uint8_t> text, uint8_t marker = ReportMarkText);
void SetHostReportText(std::string_view text, uint8_t marker = ReportMarkText);

// Writes a 14-byte number as report text. Returns 1 for a special value ("ERROR"), else 0.
int FormatReportNumber(const uint8_t* number, char (&text)[ReportNumberTextSize]);

}  // namespace emu
