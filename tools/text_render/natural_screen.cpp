/*
 * Runs the firmware's natural display layout on an emulated machine and returns the drawn page as
 * per-pixel grey levels. Each call first resets the emulated RAM, registers and display globals,
 * so calls do not affect one another. It then copies the token bytes into the input buffer and
 * lays them out, either as the editable input line or as a result. Finally it reads the two bit
 * planes of the drawing page back, pixel by pixel.
 */
#include "tools/text_render/natural_screen.h"

#include <algorithm>
#include <cctype>
#include <span>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/input/natural_layout.h"
#include "firmware/system/input/token_line.h"
#include "runtime/emu_memory.h"
#include "runtime/ram_areas.h"
#include "runtime/register_file.h"
#include "runtime/startup_registration.h"

namespace devtools {
namespace {

// Each render starts from zeroed RAM and a fresh register file, with the display globals at fixed
// values, so the output depends only on the token bytes.
void ResetMachine() {
  emu::RunStartupRegistration();
  emu::EmuRam.fill(0);
  emu::Regs = emu::RegisterFile{};
  fw::IsWriteVRAM = 1;
  fw::GradationType = 3;
  fw::SETUP_MultiLineFontSize = 14;
  fw::bDispLocateX = 0;
  fw::bDispLocateY = 1;
}

// Pixels are packed most significant bit first. For x = 10, y = 2 the byte is at 2 * kPageRowBytes
// + 1 and the bit is 5. The result is plane1's bit plus twice plane2's bit, giving 0 to 3.
int Level(const fw::PagePlanes& page, int x, int y) {
  const int at = y * fw::kPageRowBytes + x / 8;
  const int bit = 7 - x % 8;
  return ((page.plane1[at] >> bit) & 1) + 2 * ((page.plane2[at] >> bit) & 1);
}

}  // namespace

std::vector<int> NaturalScreenLevels(const std::vector<std::uint8_t>& line, bool result) {
  ResetMachine();
  std::uint8_t* input = emu::INPUTBUFTOP.Data();
  // The >= test leaves at least one buffer byte after the copied line, and the span built below
  // includes that byte.
  if (line.size() >= emu::INPUTBUFTOP.Size()) return {};
  std::copy(line.begin(), line.end(), input);
  fw::pExecuteDisp = emu::INPUTBUFTOP.Address();
  fw::bCursolPos = 0;
  if (result) {
    const fw::TokenLine token_line(std::span<const std::uint8_t>(input, line.size() + 1));
    if (fw::DrawResultLayout(token_line, 0) == fw::ResultLayout::Failed) return {};
  } else {
    fw::LayoutInputLine(fw::LayoutKindInput);
    // Layout may rewrite the buffer. If the bytes differ afterwards, the line counts as not laid
    // out.
    if (!std::equal(line.begin(), line.end(), input)) return {};  // refused and put back
  }
  const fw::PagePlanes page = fw::DrawingPage();
  std::vector<int> levels;
  for (int y = 0; y < fw::kPageRows; ++y)
    for (int x = 0; x < fw::kPageWidth; ++x) levels.push_back(Level(page, x, y));
  return levels;
}

// Blanks may fall anywhere, even inside a byte: "C 81D" gives {0xC8, 0x1D}. On failure, bytes is
// left untouched, because it is only cleared after every digit has passed.
bool ParseTokenHex(const std::string& text, std::vector<std::uint8_t>& bytes) {
  std::string digits;
  for (const char c : text) {
    if (std::isspace(static_cast<unsigned char>(c))) continue;
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    digits += c;
  }
  if (digits.empty() || digits.size() % 2 != 0) return false;
  bytes.clear();
  for (std::size_t i = 0; i < digits.size(); i += 2)
    bytes.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
  return true;
}

}  // namespace devtools
