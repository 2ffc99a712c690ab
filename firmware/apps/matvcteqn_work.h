// APPWORK as the matrix, vector and equation applications use it (MATVCTEQN, 0xBA68-0xC4A3):
// ten 224-byte matrix slots (A, B, C, D, Ans, STACK1-STACK5), each four rows of four
// numbers. The equation executive works in STACK1-STACK3 under names of its own, and the
// echelon forms in the 280 bytes from slot 9 on, rows of five numbers.
#pragma once

#include <cstdint>

#include "firmware/eval/matrix/matrix_copies.h"

namespace fw {

inline constexpr uint16_t MatVctEqnStart = MatrixElementArea;
inline constexpr unsigned MatVctEqnBytes = 2620;

inline constexpr uint16_t MatrixSlotA = MatrixBlockOf(0);
inline constexpr uint16_t MatrixSlotAns = MatrixBlockOf(MatrixAnswerSlot);
inline constexpr uint16_t Stack1 = MatrixBlockOf(5);
inline constexpr uint16_t Stack2 = MatrixBlockOf(6);
inline constexpr uint16_t Stack3 = MatrixBlockOf(7);
inline constexpr uint16_t Stack4 = MatrixBlockOf(8);
inline constexpr uint16_t Stack5 = MatrixBlockOf(9);

// The equation's input: the coefficients in rows of four numbers from slot A, and the fifth
// column (the constants of four unknowns, e of degree 4) in slot B.
inline constexpr uint16_t EquationInputGrid = MatrixSlotA;
inline constexpr uint16_t EquationFifthColumn = MatrixBlockOf(1);
// The results list of the equation, ratio and inequality applications, which their history
// keeps in the same place.
inline constexpr uint16_t EquationResults = Stack1;
// The executive's coefficients (STACK1) and its work area (STACK2 and STACK3, cleared
// together); the polynomial roots, one row each, start at STACK2.
inline constexpr uint16_t EqnCoefArea = Stack1;
inline constexpr uint16_t EqnWorkArea = Stack2;
inline constexpr unsigned EqnWorkAreaBytes = 2 * MatrixBlockBytes;
inline constexpr uint16_t RootRows = Stack2;

// Rows of five numbers from slot 9 on: an augmented system of up to 4 x 5.
inline constexpr uint16_t EchelonWork = Stack5;
inline constexpr unsigned EchelonWorkBytes = 280;

static_assert(Stack1 == 0xBEC8 && Stack2 == 0xBFA8 && Stack5 == 0xC248);
static_assert(EchelonWork + EchelonWorkBytes <= MatVctEqnStart + MatVctEqnBytes);

}  // namespace fw
