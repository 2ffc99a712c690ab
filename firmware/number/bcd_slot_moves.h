// Copies and exchanges between the work slots and temporaries of CALBIOSWORKTOP.
//
// A move copies 14 bytes through R0-R13 (the source's bytes end there in slot order),
// leaves EA just past the destination, and sets Z when source bytes +12 and +13 are both
// zero and S from bit 7 of the source's lead byte.
//
// A swap exchanges 14 bytes through R0-R15 and EA; Z and S come from the second slot's old
// exponent word (now the first slot's): Z when it is zero.
//
// Leaf routines: SP is not touched.
#pragma once

namespace fw {

void BcdMoveT1ToW1();
void BcdMoveW1ToT1();
void BcdMoveW0ToT1();
void BcdMoveT0ToW0();
void BcdMoveT0ToW1();
void BcdMoveW0ToT0();
void BcdMoveT2ToW1();
void BcdMoveW0ToT2();
void BcdMoveW3ToW1();
void BcdMoveW0ToW3();
void BcdMoveW0ToW1();
void BcdMoveW1ToW0();
void BcdMoveW1ToT2();
void BcdMoveT2ToW0();
void BcdMoveW3ToW0();
void BcdMoveW1ToW3();

void BcdSwapW0W1();
void BcdSwapW0W3();
void BcdSwapW0T2();
void BcdSwapW0W2();
void BcdSwapW3W1();
void BcdSwapT2W1();
void BcdSwapW0T0();
void BcdSwapW0T1();

}  // namespace fw
