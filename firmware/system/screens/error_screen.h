// Firmware errors: their names as reported to the host, and the error screen.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace fw {

struct ErrorNameRecord {
  uint32_t code;
  uint32_t suffix;  // 1: "ERROR" follows the name directly
  std::string_view name;
};

// In code order, codes 1 to 48.
extern const std::array<ErrorNameRecord, 48> ErrorNameTable;

// The record that names an error number.
uint32_t ErrorRecordCode(uint8_t error);

// Writes the name of an error into the mailbox report text and marks the report.
void ReportErrorText(uint8_t error);

// Shows the error screen on the second page and waits for a key that leaves it: KeyCodeLeft
// to go back to the input at the error, KeyCodeHome (also left for the next key read).
uint16_t ShowError(uint8_t error);

}  // namespace fw
