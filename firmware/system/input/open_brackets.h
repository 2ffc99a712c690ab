// Closing the bracket groups a typed line leaves open, before a screen that cannot show an
// unbalanced line takes it.
#pragma once

namespace fw {

// Appends one ")" to INPUTBUFTOP for every "(" or bracket function left open, as far as the
// line may grow (MaxInputLength - 1 bytes). Templates in template form are passed whole: a
// group open inside a template part stays open. The cursor is not moved.
void CloseOpenBrackets();

}  // namespace fw
