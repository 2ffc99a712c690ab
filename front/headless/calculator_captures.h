// What a capture key makes the calculator report, read from the host mailbox and the display
// planes, for the evaluation tool's owners (the headless runner and the window). Before the
// capture key the report area and marker are cleared, so that an earlier report cannot pass
// for the new one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "front/headless/evaluation_owner.h"

void ClearCaptureReports();
// Ans as its report: "real<TAB>imaginary" in the report-number form.
std::optional<std::string> AnswerCapture();
// The report marker and text of the last host request.
std::optional<EvaluationMachine::Report> OtherCapture();
// Both display planes, 64 rows of 24 bytes each, read under the planes' lock.
std::vector<std::uint8_t> ScreenCapture();
