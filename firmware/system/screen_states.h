// The screen states: what StateDisp, StateInput and StateInputSub hold. Every part of the
// firmware that sets or tests one names it from here, and asks the questions below rather
// than masking the byte itself.
#pragma once

#include <cstdint>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/errors.h"

namespace fw {

// StateDisp: the screen in front.
inline constexpr uint8_t DispNone = 0x00;               // cleared RAM: no screen has claimed it
inline constexpr uint8_t DispCalculation = 0x01;        // the input line and its result
inline constexpr uint8_t DispForm = 0x06;               // a form of value rows (ranges, settings)
inline constexpr uint8_t DispValueView = 0x09;          // the distribution's parameter rows
inline constexpr uint8_t DispList = 0x12;               // a data list: statistics, table, distribution
inline constexpr uint8_t DispMatrix = 0x13;             // the matrix editor, or a matrix answer
inline constexpr uint8_t DispVector = 0x14;             // the vector editor, or a vector answer
inline constexpr uint8_t DispCoefficientEditor = 0x15;  // the equation application's coefficients
inline constexpr uint8_t DispRatioEditor = 0x17;
inline constexpr uint8_t DispPolynomialEditor = 0x18;  // polynomial and inequality coefficients
inline constexpr uint8_t DispSheet = 0x1A;
inline constexpr uint8_t DispWorkArea = 0x1B;  // an application's work area, sent whole by QR
inline constexpr uint8_t DispDiceCoin = 0x1C;  // the Reri Zaz dice and coin results
inline constexpr uint8_t DispGraph = 0x1D;     // the graph application's list and plot

// StateDisp bits. The scanner reads the three high ones as the context it evaluates in.
inline constexpr uint8_t DispInputPendingBit = 0x10;  // the screen's own line is being typed
inline constexpr uint8_t DispAssignmentBit = 0x20;    // "A=..." stores into A at the end
inline constexpr uint8_t DispEquationBit = 0x40;      // "=" joins two sides; no Ran#
inline constexpr uint8_t DispEntryRowsBit = 0x80;     // rows that take entries; no stores

// The two entry states with those bits: an assigning entry, and the equation solver's.
inline constexpr uint8_t DispAssignmentEntry = DispEntryRowsBit | DispAssignmentBit;
inline constexpr uint8_t DispSolver = DispEntryRowsBit | DispEquationBit;

// StateInput: its low nibble says what the line shows, its high bits how. The state while or
// after an error is shown, 0x80, is ErrorShown beside the error numbers.
inline constexpr uint8_t InputCleared = 0x00;
inline constexpr uint8_t InputTyping = 0x01;
inline constexpr uint8_t InputResultShown = 0x03;
inline constexpr uint8_t InputListResults = 0x05;  // the distribution list shows its results
inline constexpr uint8_t InputKindMask = 0x0F;
inline constexpr uint8_t InputBrowsingBit = 0x20;    // a history entry is shown
inline constexpr uint8_t InputStatementsBit = 0x40;  // statements remain; the input keys wait
inline constexpr uint8_t InputResultBrowsed = InputResultShown | InputBrowsingBit;

// StateInputSub: how the result was reached, and whether the line is laid out afresh.
inline constexpr uint8_t InputSubNone = 0x00;
inline constexpr uint8_t InputSubOutcomeBit = 0x10;  // a special outcome below: no second number stored
inline constexpr uint8_t InputSubRectangular = 0x11;
inline constexpr uint8_t InputSubPolar = 0x12;
inline constexpr uint8_t InputSubSolved = 0x13;     // the equation solver's answer
inline constexpr uint8_t InputSubRemainder = 0x14;  // a quotient with its remainder
inline constexpr uint8_t InputSubTwoParts = 0x15;
inline constexpr uint8_t InputSubRelayoutBit = 0x20;  // lay the line out from its first byte

// What a StateInput value says the line shows: its low nibble.
constexpr uint8_t InputKindOf(uint8_t state_input) {
  return state_input & InputKindMask;
}

inline bool InputKindIs(uint8_t kind) {
  return InputKindOf(StateInput) == kind;
}

// A result is shown: the input line's, or the distribution list's column.
inline bool IsResultShownState() {
  return InputKindIs(InputResultShown) || InputKindIs(InputListResults);
}

}  // namespace fw
