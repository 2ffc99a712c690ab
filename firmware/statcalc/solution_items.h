// The solution items of an inequality result.
#pragma once

namespace fw {

// ER0 = the result value: builds its items in APPWORK (byte 0 the count, one code byte per
// item from byte 1, the items' numbers from byte 16 on); R0 := the relation code.
void BuildSolutionItemList();

}  // namespace fw
