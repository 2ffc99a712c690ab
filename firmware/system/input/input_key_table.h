// The command keys of the input screen: one handler for each code from KeyCodeUp on.
#pragma once

#include <array>
#include <cstdint>

#include "firmware/system/input/key_handler_context.h"
#include "firmware/system/keys/key_reading.h"

namespace fw {

inline constexpr uint16_t kFirstInputTableKey = KeyCodeUp;
inline constexpr std::size_t kInputKeyTableSize = 47;
inline constexpr auto kLastInputTableKey =
    static_cast<uint16_t>(kFirstInputTableKey + kInputKeyTableSize - 1);

// What the key step does next: 0 return, 1 typing and redraw, 2 redraw, 3 no redraw; any
// other value inserts NowKeyCode.
using InputKeyHandler = uint8_t (*)(KeyHandlerContext& context);
extern const std::array<InputKeyHandler, kInputKeyTableSize> InputKeyTable;

// The template token of a template key; 0 for any other key.
uint8_t TemplateKeyToken(uint16_t key);

}  // namespace fw
