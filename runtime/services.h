// Services: native routines with the calling convention of converted code, by which the
// converted routines reach the native firmware.
#pragma once

namespace emu {

// R0 = variable slot, ER2 = a value: StoreVariable(slot, [ER2]); nothing when ER2 does not
// map.
void SvcStoreAnswerValue();

}  // namespace emu
