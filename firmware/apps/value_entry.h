// The value-entry loop every application screen hands a typed value to.
#pragma once

namespace fw {

// Takes its first key from NowKeyCode and runs until the entry ends; NowKeyCode then holds
// the key that ended it (an execute key after a stored value, HOME, BACK, 0xFC07, AC or
// SETTINGS).
void RunValueEntry();

}  // namespace fw
