#include "firmware/eval/scan/operator_tokens.h"

#include "firmware/eval/evaluator_token_kind.h"
#include "firmware/eval/scan/calc_value.h"
#include "firmware/eval/scan/eval_stacks.h"
#include "firmware/eval/scan/function_tokens.h"
#include "firmware/eval/scan/postfix_commands.h"
#include "firmware/eval/scan/precedence.h"
#include "firmware/eval/scan/token_dispatcher.h"
#include "firmware/eval/scan/token_reading.h"
#include "firmware/eval/scanner_class_table.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/errors.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/text/token_codes.h"

namespace fw {

namespace {

using emu::Regs;
constexpr uint8_t kExpressionEnd = 0xFF;
constexpr uint8_t kArgumentEnd = 0xFE;
constexpr uint8_t kStoreRequest = 0x10;

constexpr uint8_t kEqualsSeen = 0x01;  // bit of Sikisyori1

bool EquationContext() {
  return (StateDisp & DispEquationBit) != 0;
}

bool RelationContext() {
  return MODE_Main == ModeTenVariables || IsVerify == 1;
}

bool SteppingOrIntegrand() {
  return Regs.R[6] == 1 || Regs.R[6] == 0xFF;
}

bool OperandComplete() {
  return Regs.R[7] >= 3;
}

uint16_t TopToken() {
  TopFunction();
  return Regs.ER(4);
}

// The end of an expression or argument once everything pending is computed. At the top
// level of an assignment the value goes into the waiting variable through the variable
// handler; a failed store is the outcome. An argument hands its end token back to the
// routine that reads it.
void EndTail() {
  const bool assignment =
      (StateDisp & DispAssignmentBit) != 0 && EvaluatorTokenKind(Sikisyori2) == KindVariable;
  if (assignment && Regs.R[6] == 0) {
    Regs.R[0] = Sikisyori2;
    Regs.R[1] = 0;
    Regs.R[2] = kStoreRequest;
    Regs.R[7] = 1;
    emu::CallTableSlot(ScannerClassTable, KindVariable);
    if (Regs.R[2] == 0) Regs.R[2] = kExpressionEnd;
    return;
  }
  Regs.R[2] = kExpressionEnd;
  if (Regs.R[6] != 0) PreviousTokenPosition();
}

uint8_t InfixOperator(uint16_t token) {
  if (RelationContext() && token == TokenEquals) {
    if (!OperandComplete()) return SyntaxError;
    ReduceAll();
    if (Regs.R[2] != 0) return Regs.R[2];
    EndTail();
    return Regs.R[2];
  }
  if (token == TokenDivisionWithRemainder && (EquationContext() || SteppingOrIntegrand())) return SyntaxError;
  if (!OperandComplete()) {
    if (token == TokenMinus) {
      Regs.SetER(0, TokenNegativeSign);
      ScanPrefixFunctionToken();
      return Regs.R[2];
    }
    if (token == TokenPlus) {
      Regs.R[7] = 1;
      return 0;
    }
    return SyntaxError;
  }
  if (token == TokenFraction) {
    Regs.R[2] = Regs.R[10];
    FractionChainCheck();
    if (Regs.R[2] != 0) return SyntaxError;
  }
  if (token == TokenEquals) {
    if (Regs.R[6] != 0 || !EquationContext() || (Sikisyori1 & kEqualsSeen) != 0) return SyntaxError;
    Sikisyori1 = static_cast<uint8_t>(Sikisyori1 | kEqualsSeen);
  }
  Regs.SetER(0, token);
  ReduceForOperator();
  if (Regs.R[2] != 0) {
    Regs.R[7] = 2;
    return Regs.R[2];
  }
  if (token == TokenFraction) {
    Regs.R[0] = RefuseVector | RefuseMatrix;
    CheckOperandKind();
    if (Regs.R[2] != 0) {
      Regs.R[7] = 2;
      return MathError;
    }
  }
  Regs.SetER(2, Regs.ER(12));
  PushNumber();
  if (Regs.R[2] != 0) return Regs.R[2];
  if (token == TokenEquals && Regs.R[10] != 0) return SyntaxError;
  Regs.SetER(0, token);
  PushFunction();
  Regs.R[7] = 2;
  return Regs.R[2];
}

// ")": computes down to the innermost opening bracket.
uint8_t CloseBracket() {
  const uint8_t depth = Regs.R[10];
  uint16_t bracket = 0;
  bool found = false;
  for (uint8_t entry = depth; entry != 0 && !found; --entry) {
    uint8_t token[2] = {0, 0};
    LoadGroup(static_cast<uint16_t>(FunctionStackAddress + 2 * (entry - 1)), token, 2);
    bracket = static_cast<uint16_t>(token[1] << 8 | token[0]);
    found = IsOpenBracketToken(bracket);
  }
  if (!found) return SyntaxError;
  Regs.SetER(0, TokenCloseBracket);
  ReduceToBracket();
  if (Regs.R[2] != 0) {
    Regs.R[7] = 4;
    return Regs.R[2];
  }
  // A special function's argument (Σ( up to Π() ends here; its routine takes over.
  if (bracket <= TokenProduct) return kExpressionEnd;
  Regs.R[7] = 4;
  return 0;
}

uint8_t PostfixOperator(uint16_t token) {
  if (token == TokenSimplify && (EquationContext() || Regs.R[6] != 0)) return SyntaxError;
  if (!OperandComplete()) return SyntaxError;
  if (token == TokenSexagesimalMark) {
    ScanSexagesimalMark();
    return Regs.R[2];
  }
  if (token == TokenCloseBracket) return CloseBracket();
  ReduceForOperator();
  if (Regs.R[2] != 0) {
    Regs.R[7] = 4;
    return Regs.R[2];
  }
  Regs.SetER(0, token);
  if (token == TokenSimplify) {
    ScanSimplifyCommand();
    return Regs.R[2];
  }
  if (token == TokenShowRectangular || token == TokenShowPolar) {
    ScanFormConversion();
    return Regs.R[2];
  }
  // Computed at once; at the bottom it also becomes the bottom mark.
  if (Regs.R[10] == 0) {
    PushFunction();
    Regs.R[10] = 0;
    Regs.SetER(0, token);
  }
  DispatchToken();
  Regs.R[7] = 4;
  return Regs.R[2];
}

// The second-argument form of a function that takes one, or 0 when there is none.
uint16_t SecondArgumentForm(uint16_t token) {
  if (token == 0x93) return 0x94;
  if (token >= 0x7D && token <= 0x7F) return static_cast<uint16_t>(token + 3);
  if (token >= 0x87 && token <= 0x8A) return static_cast<uint16_t>(token + 4);
  return 0;
}

uint8_t Separator() {
  if (!OperandComplete()) return SyntaxError;
  for (;;) {
    ReduceToSeparator();
    if (Regs.R[2] != 0) return Regs.R[2];
    if (Regs.R[10] == 0) return SyntaxError;
    const uint16_t top = TopToken();
    if (top <= TokenProduct) return kArgumentEnd;  // a special function's argument
    const uint16_t second_form = SecondArgumentForm(top);
    if (second_form != 0) {
      --Regs.R[10];
      Regs.SetER(0, second_form);
      PushFunction();
      Regs.SetER(2, Regs.ER(12));
      PushNumber();
      Regs.R[7] = 1;
      return Regs.R[2];
    }
    // One argument too many, or a function of one: the separator closes it and applies to
    // the function around it.
    Regs.R[7] = 4;
    Regs.SetER(0, TokenCloseBracket);
    ScanPostfixToken();
    if (Regs.R[2] != 0) return Regs.R[2];
  }
}

uint8_t Terminator(uint16_t token) {
  if (token == TokenStatementSeparator && (MODE_Main == ModeSpreadsheet || EquationContext()))
    return SyntaxError;
  if (Regs.R[7] <= 2) return SyntaxError;
  ReduceAll();
  if (Regs.R[2] != 0) return Regs.R[2];
  EndTail();
  return Regs.R[2];
}

}  // namespace

void ScanInfixOperatorToken() {
  Regs.R[2] = InfixOperator(Regs.ER(0));
}

void InsertImplicitMultiply() {
  const uint16_t token = Regs.ER(0);
  Regs.SetER(0, TokenImplicitMultiply);
  ScanInfixOperatorToken();
  Regs.SetER(0, token);
  Regs.SetFlag(emu::FlagZ, Regs.R[2] == 0);
}

void ScanPostfixToken() {
  Regs.R[2] = PostfixOperator(Regs.ER(0));
}

void ScanSeparatorToken() {
  Regs.R[2] = Separator();
}

void ScanTerminatorToken() {
  Regs.R[2] = Terminator(Regs.ER(0));
}

}  // namespace fw
