/*
 * Binds each expression-scanner token class to its handler, so the scanner can dispatch on a class
 * number by indexing this table.
 */
#include "firmware/eval/scanner_class_table.h"

#include "firmware/eval/matrix/matrix_operands.h"
#include "firmware/eval/scan/function_tokens.h"
#include "firmware/eval/scan/number_literal.h"
#include "firmware/eval/scan/operand_tokens.h"
#include "firmware/eval/scan/operator_tokens.h"

namespace fw {

// The position in the table is the class number, for example index 4 scans number literals and
// index 10 handles terminators, so reordering entries changes which handler each class reaches.
constinit const std::array<emu::Routine, 11> ScannerClassTable = {
    ScanSpecialFunctionToken, ScanPrefixFunctionToken, ScanInfixOperatorToken, ScanPostfixToken,
    ScanNumberLiteral,        HandleVariableToken,     DispatchStatToken,      LoadMatrixReference,
    ScanStoreToken,           ScanSeparatorToken,      ScanTerminatorToken};

}  // namespace fw
