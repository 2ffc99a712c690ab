// How a message shows a token read from a script: a script may be any bytes, and what a
// message prints must neither reach the terminal as control bytes nor run on for pages.
#pragma once

#include <string>
#include <string_view>

// Printable ASCII and whole UTF-8 characters (the key names use x-sign, pi, arrows) as they
// are, a backslash doubled, every other byte as "\xHH"; cut within 64 bytes of shown text,
// never inside a character, with the token's whole length after the cut.
std::string ShownToken(std::string_view token);
