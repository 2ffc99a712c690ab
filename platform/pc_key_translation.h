// Turns a Qt key event into what Windows would have delivered for the same key: the
// virtual-key code of the key-down and the characters of the character messages. The
// PC-key map speaks Windows codes; Qt's key codes must never reach it (Qt::Key_Period is
// 0x2E, the virtual key of Delete; Qt::Key_ParenLeft is 0x28, that of the Down arrow).
#pragma once

#include <cstdint>
#include <string>

class QKeyEvent;

namespace platform {

struct PcKeyStroke {
  std::uint32_t virtualKey = 0;  // 0 when Windows' code for the key cannot be known
  std::u32string characters;     // from the event's text: Ctrl+C gives U+0003, not 'C'
};

PcKeyStroke TranslateKeyEvent(const QKeyEvent& event);

}  // namespace platform
