// The application texts behind BuildQrText, one builder per application, and the version-3
// cutter that turns a builder's pages into small symbols.
#pragma once

#include "firmware/qr/qr_text.h"
#include "firmware/qr/qr_text_pages.h"

namespace fw {

int BuildQrCalcText(QrBuildState& state, QrTextRecord& record);
int BuildQrStatText(QrBuildState& state, QrTextRecord& record);
int BuildQrTableText(QrBuildState& state, QrTextRecord& record);
int BuildQrGraphText(QrBuildState& state, QrTextRecord& record);
int BuildQrMatrixText(QrBuildState& state, QrTextRecord& record);
int BuildQrVectorText(QrBuildState& state, QrTextRecord& record);
int BuildQrEquationText(QrBuildState& state, QrTextRecord& record);
int BuildQrResultText(QrBuildState& state, QrTextRecord& record);
int BuildQrDistrText(QrBuildState& state, QrTextRecord& record);
int BuildQrSheetText(QrBuildState& state, QrTextRecord& record);
int BuildQrWorkText(QrBuildState& state, QrTextRecord& record);
int BuildQrMathBoxText(QrBuildState& state, QrTextRecord& record);

// Page counts of the version-3 texts, as the cutter announces them on the first piece.
int EstimateQrExpressionPieces();
int EstimateQrStatPieces();
int EstimateQrTablePieces();
int EstimateQrHeaderPieces();

// Runs `builder` on a copy of the record kept in the state's scratch and hands out its pages
// in pieces of at most 53 (the first) and 70 characters, never across two builder pages.
int CutQrTextForVersion3(QrBuildState& state, QrTextRecord& record, QrPageBuilder builder, int (*estimate)());

}  // namespace fw
