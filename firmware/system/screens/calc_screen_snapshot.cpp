/*
 * Copies the calculation screen's input line, result bytes and display state out of RAM into the
 * snapshot, and writes them back. Take and Put move the same fields, so a Put after a Take
 * restores what the Take saw. A Put on a snapshot that was never taken writes zeros everywhere.
 */
#include "firmware/system/screens/calc_screen_snapshot.h"

#include <algorithm>

#include "firmware/system/admin_mcs.h"
#include "runtime/ram_areas.h"

namespace fw {

void CalcScreenSnapshot::Take() {
  // Only the first 200 bytes of the input buffer are kept, so INPUTBUFTOP must hold at least that
  // many.
  std::copy_n(emu::INPUTBUFTOP.Data(), line.size(), line.begin());
  std::copy_n(emu::KEKKADATA.Data(), result.size(), result.begin());
  disp = StateDisp;
  disp_sub = StateDispSub;
  input = StateInput;
  input_sub = StateInputSub;
  cursor = bCursolPos;
  rows = ExpYsize;
  arrows = YajirushiSymbol;
  locate_y = bDispLocateY;
  top_chr = TopPosChr;
  arrow_left = bYArrowLeft;
  arrow_right = bYArrowRight;
  display_type = bSetDispType;
  execute_disp = pExecuteDisp;
}

void CalcScreenSnapshot::Put() const {
  // The whole 200-byte line goes back, including any bytes past the line's end, so the buffer
  // comes back as Take found it.
  std::copy(line.begin(), line.end(), emu::INPUTBUFTOP.Data());
  std::copy(result.begin(), result.end(), emu::KEKKADATA.Data());
  StateDisp = disp;
  StateDispSub = disp_sub;
  StateInput = input;
  StateInputSub = input_sub;
  bCursolPos = cursor;
  ExpYsize = rows;
  YajirushiSymbol = arrows;
  bDispLocateY = locate_y;
  TopPosChr = top_chr;
  bYArrowLeft = arrow_left;
  bYArrowRight = arrow_right;
  bSetDispType = display_type;
  pExecuteDisp = execute_disp;
}

}  // namespace fw
