// The history of a mode: its calculations, each with its result.
#pragma once

namespace fw {

// Puts entry DispNo back into the input line with its result shown; nothing for 0 or a
// number past the entries.
void LoadEntryIntoInput();

}  // namespace fw
