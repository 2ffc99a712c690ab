// The graph application: its mode loop with the list of the two definitions, the editing of
// a definition, the graph screen's key loop and the tools menu's entry points.
#pragma once

#include <cstdint>
#include <span>

namespace fw {

// Definition lines of the list screen.
inline constexpr uint8_t GraphLineF = 0;
inline constexpr uint8_t GraphLineG = 1;
inline constexpr uint8_t GraphLineDraw = 2;

inline constexpr std::size_t DefinitionTextBytes = 200;

// The list screen with the cursor on `line`; the texts are the caller's caches of the shown
// definitions, taken afresh when either refresh flag is set.
void DrawGraphListScreen(uint8_t line, std::span<uint8_t, DefinitionTextBytes> f_text,
                         std::span<uint8_t, DefinitionTextBytes> g_text, bool f_dirty, bool g_dirty);
// The option list of definition line 0 or 1: KeyCodeLeave after a definition was stored (and
// `dirty` set), 4 after HOME, else 0.
uint16_t EditFunctionLine(uint8_t line, bool& dirty);
bool AnyGraphToDraw();
// The first refusal of HasUngraphableToken among the shown definitions, else 0.
uint8_t CheckShownDefinitions();
// 0 after BACK, AC or HOME (NowKeyCode set for AC and HOME), or an error it does not show.
uint8_t RunGraphScreen();

}  // namespace fw
