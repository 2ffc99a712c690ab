// Services: native functions that converted routines call directly for what the native
// firmware does for them (block and string copies, variables, list and sheet cells, the
// break-key poll, the native solver kernels). Each takes its operands from the register
// file (ER0, ER2, R0, R1, R2) and, as a third operand, from the word or byte on top of the
// emulated stack, and leaves its answer in R0 or ER0. PSW is kept unless stated.
//
// Addresses come from converted code and so from RAM: a service never reaches past the end
// of the region an address maps into, and writes only into RAM.
#pragma once

namespace emu {

// ER0 destination, ER2 source, top word n: copies n bytes.
void SvcMemCopy();
// ER0 address, ER2 count: zero-fills.
void SvcMemClear();
// ER0 destination, ER2 source: copies a zero-terminated text (an unmapped source gives an
// empty text); ER0 = the destination, or 0 when it does not lie in RAM.
void SvcStrCopy();
// R0 slot, ER2 a 28-byte value: StoreVariable / RecallVariable.
void SvcStoreAnswerValue();
void SvcLoadAnswerValue();
// R0 slot, ER2 a 28-byte value: the two parts into the slot as they are.
void SvcStoreAnswerPair();
// R0 index: ER0 = entry R0 of ROOTCALWORK.
void SvcRootCalWorkEntry();
// Clears the input states; R0 = 0, Z set, S clear.
void SvcResetInputState();
// R0 = 1 when the natural display applies to the current calculation, else 0; PSW Z alone
// for 0, cleared for 1.
void SvcTestSetup2D();
// R0 = 1 and Z clear when AC was pressed, else R0 = 0 and Z set.
void SvcPollBreakKey();
// ER0 address: ER0 = the character or token code there / the address after it.
void SvcReadCharCode();
void SvcSkipCharCode();
// R0 column, R1 row, ER2 word: R0 = ListCellAddress's answer, [ER2] = the cell's address;
// Z and S from that word.
void SvcListCellAddress();
// ER2 word: R0 = xListLine, [ER2] = the list's address; Z and S from it.
void SvcListTable();
// ER0 buffer: the statistics list's xListLine rows (x, and its frequency when IsFrequency
// is not 0) copied there, each x unmarked and in plain decimal form, sorted ascending by
// x; R0 = the sort's answer (0), or 3 when the rows do not fit in RAM at ER0.
void SvcStatSortedCopy();
// R0 row, R1 column: ER0 = the address of the sheet cell's value, or 0.
void SvcGetCellValue();
// R0 row, R1 column: R0 = 1 and PSW 0 when the cell's flag bit is set, else R0 = 0 and Z.
void SvcCellHasFlag();
// Whether a cell reference meets recalculated values: R0 = 0 while references take stored
// values (SheetEvalMode 1), 1 during a recalculation (2), else IsSetupSS_AutoCalc; PSW Z
// alone for 0, clear otherwise.
void SheetRecalcEnabled();
// The solver kernels: records at ER0 (and ER2), an argument in R2 or on top of the stack.
void SvcMatrixCommandA();
void SvcMatrixCommandB();
void SvcSolveLinearSystem();
void SvcMarkDuplicateRoots();
void SvcPolyRootPairFromSquareRoot();
void SvcPolyRootLoopComplex();
void SvcPolyRootPairFromCoefficients();
void SvcPolyTestRootTerms();

}  // namespace emu
