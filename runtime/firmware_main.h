// The firmware's main routine: it checks the RAM image, brings the system up and then runs
// the calculator's applications one after another, chosen by MODE_Main. It never returns;
// only a stop of the machine ends it (at a wait).
#pragma once

#include <array>
#include <cstdint>

namespace emu {

// The applications in the order of the mode menu; a mode's row is its IconNo.
extern const std::array<uint8_t, 11> ModeTable;

// Which case of the mode loop runs a mode code; codes without a case of their own run the
// calculation application.
enum class ModeCase {
  Calculation,
  Statistics,
  Distribution,
  Spreadsheet,
  Graph,
  Table,
  Equation,
  Vector,
  Ratio,
  MathBox
};
ModeCase ModeCaseOf(uint8_t mode);

// The identification the QR text carries; written at every start, never saved with the RAM.
extern std::array<char, 6> ModelTag;
extern std::array<char, 2> EditionTag;

void FirmwareMain();

// Whether RAM_CHECK_ADR holds the bytes 15 down to 1 that a reset leaves there.
bool RamSignatureHolds();
// Factory state: clears every firmware variable (not the stack area), then the settings.
void RamReset();

// Keys the statistics and vector input loops swallow: the key becomes 0.
uint16_t FilterInputKey(uint16_t key);

// Fills the empty slots of the firmware's native handler tables.
int EmptyHandler();

}  // namespace emu
