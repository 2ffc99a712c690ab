// The command keys of the input screen: one handler for each code 0xFC1C-0xFC4A.
#pragma once

#include <array>
#include <cstdint>

#include "firmware/system/input/key_handler_context.h"

namespace fw {

inline constexpr uint16_t kFirstInputTableKey = 0xFC1C;
inline constexpr std::size_t kInputKeyTableSize = 47;

// What the key step does next: 0 return, 1 typing and redraw, 2 redraw, 3 no redraw; any
// other value inserts NowKeyCode.
using InputKeyHandler = uint8_t (*)(KeyHandlerContext& context);
extern const std::array<InputKeyHandler, kInputKeyTableSize> InputKeyTable;

// The template token of a template key 0xFC4E-0xFC5F; 0 for any other key.
uint8_t TemplateKeyToken(uint16_t key);

}  // namespace fw
