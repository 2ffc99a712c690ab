// How the QR text builders hand out pages: the continuation codes kept between calls, and the
// bookkeeping of the first, next and only page.
#pragma once

#include <cstdint>

#include "firmware/qr/qr_text.h"

namespace fw {

using QrPageBuilder = int (*)(QrBuildState& state, QrTextRecord& record);

// Continuation codes: each builder's own, high byte its builder.
inline constexpr uint32_t QrCalcRest = 0x0101;
inline constexpr uint32_t QrStatListMore = 0x0201;
inline constexpr uint32_t QrStatSecondPage = 0x0202;
inline constexpr uint32_t QrTableFxMore = 0x0701;
inline constexpr uint32_t QrTableGxStarts = 0x0702;
inline constexpr uint32_t QrTableGxMore = 0x0703;
inline constexpr uint32_t QrGraphFxMore = 0x0801;
inline constexpr uint32_t QrGraphGxStarts = 0x0802;
inline constexpr uint32_t QrGraphGxMore = 0x0803;
inline constexpr uint32_t QrMatrixInputMore = 0x0501;
inline constexpr uint32_t QrMatrixAnswerStarts = 0x0502;
inline constexpr uint32_t QrMatrixAnswerMore = 0x0503;
inline constexpr uint32_t QrMatrixElementsMore = 0x0504;
inline constexpr uint32_t QrVectorInputMore = 0x0601;
inline constexpr uint32_t QrVectorsPage = 0x0602;
inline constexpr uint32_t QrEquationRows = 0x0401;
inline constexpr uint32_t QrEquationCoefficients = 0x0402;
inline constexpr uint32_t QrDistrListMore = 0x0B01;
inline constexpr uint32_t QrSheetValuesMore = 0x0C01;
inline constexpr uint32_t QrWorkBytesMore = 0x0D01;
inline constexpr uint32_t QrMathBoxShown = 0x0E01;
inline constexpr uint32_t QrCutPieceMore = 0x1001;
inline constexpr uint32_t QrCutBuilderPage = 0x1002;

// Page 1 of `length` characters written: page number 1, the page count and the parity of the
// whole text, which the pages still to come (built on a copy) contribute. A later page that
// fails ends the text with its answer; so does a page past the buffer (-2).
int FinishFirstPage(QrPageBuilder builder, QrBuildState& state, QrTextRecord& record, int length, int count);
// A later page written; `next` the code for the page after it, 0 after the last.
int FinishNextPage(QrBuildState& state, QrTextRecord& record, int length, uint32_t next);
// The whole text on one page.
int FinishSinglePage(QrBuildState& state, QrTextRecord& record, int length);
// A continuation code the builder does not know.
int RefuseContinuation(QrBuildState& state);

}  // namespace fw
