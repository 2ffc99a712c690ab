// Lines for the person who started the program, on standard error after the program's
// name: a file that the program will not use or could not write needs no answer, but it
// must not pass in silence.
#pragma once

#include <string_view>

namespace platform {

void Notify(std::string_view line);

// Says the line unless this run has said it already: a settings file that cannot be used
// is met again at every access.
void NotifyOnce(std::string_view line);

}  // namespace platform
