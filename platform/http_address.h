// Web addresses handed to the user's browser. Only an absolute http or https address is
// ever handed over, through the desktop's own URL opener; nothing is run as a command.
#pragma once

#include <QString>

namespace platform {

bool IsHttpAddress(const QString& text);
// False when the text is refused or no browser took it.
bool OpenHttpAddress(const QString& text);

}  // namespace platform
