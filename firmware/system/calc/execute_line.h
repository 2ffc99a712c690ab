// Executing the input line: what other pieces reach of it.
#pragma once

#include <cstdint>
#include <span>

#include "firmware/system/input/key_handler_context.h"

namespace fw {

// The copy of the line that the mode keeps for undoing an edit; empty when the mode keeps
// none.
std::span<uint8_t> ExecuteCopyBuffer();

// The number of entries the answer history holds.
uint8_t CurrentEntryIndex();

// The handler of =, OK and the shifted OK on an input screen: runs the line and shows the
// error screen or records the result. Answers as every key handler does (0 return at once,
// 1 typing again, 2 redraw).
uint8_t ExecuteInputLine(KeyHandlerContext& context);

// Records a successful evaluation (status 0 or a special outcome from 0x20 on) whose text
// stopped at emulated address `stopped_at`: Ans, the result states and the history.
// Answers as ExecuteInputLine.
uint8_t RecordLineResult(KeyHandlerContext& context, uint8_t status, uint16_t stopped_at);

// The run flag of PrepareExecuteBuffer besides 0 (do not run: a syntax error) and 1.
inline constexpr uint8_t ExecutePromptLeft = 0x37;
// Puts the text to evaluate into the mode's copy buffer, which `start` receives, and
// answers the run flag.
uint8_t PrepareExecuteBuffer(std::span<uint8_t>& start);

// A line that is one function of a single argument (sin, for one) is applied to Ans.
void AppendAnswerToLoneFunction(std::span<uint8_t> line);

}  // namespace fw
