// The table application's list cursor, as the key reader asks after it.
#pragma once

namespace fw {

// On the table's list screen: whether the cursor row lies within the rows in use and its
// cell can be read.
bool TableCursorInRange();

}  // namespace fw
