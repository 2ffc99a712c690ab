// Operator precedence of the expression scanner and the reductions of its stacks.
//
// An incoming infix or postfix token first makes every stacked token of higher or equal
// priority be computed; an opening-bracket function waits on the stack until its closing
// bracket, its argument separator or the end of the expression. Computing a stacked token
// pops it and hands it to DispatchToken, which leaves the result in slot 0 of the frame.
#pragma once

#include <cstdint>

namespace fw {

// A one-byte token below 0x97 (the special functions and the functions written with "("),
// or the power 0xC9 and the x-th root 0xCA, which carry their own bracket.
bool IsOpenBracketToken(uint16_t token);
// The one-byte tokens that take a second argument and their second-argument forms:
// 0x7D-0x82, 0x87-0x8E, 0x93, 0x94.
bool IsMultiArgumentToken(uint16_t token);
// 0 (functions) to 12 (power, root, ")" and postfix tokens); unit conversions 9.
uint8_t TokenPriority(uint16_t token);

// ER0 = incoming token T, ER4 = stacked token S. R4 := 2 when S is to be computed now,
// 1 when T equals S (not a bracket), 0 when S stays. Every other register kept.
void ComparePriority();

// The reductions: R10, R11 = the stack depths, ER12 = frame, R6 = nesting kind. They
// return R2 = 0 or the first error; ER0, R6-R9 and R12-R15 are kept.
// ER0 = incoming infix or postfix token: computes stacked tokens as far as it allows.
void ReduceForOperator();
// Computes every pending token down to an empty stack or a special-function token.
void ReduceAll();
// Computes pending tokens down to and including the innermost opening bracket.
void ReduceToBracket();
// Computes pending tokens down to the innermost bracket that takes a second argument or
// is a special function, which stays.
void ReduceToSeparator();

// R2 = R10, ER0 = 0x00C8. R2 := nonzero (the number of entries up to and including it)
// when two fraction operators are already pending in one chain, else 0: a third joins no
// mixed number. The walk passes priority-12 tokens and stops at anything lower.
void FractionChainCheck();

}  // namespace fw
