// The names of the calculator's keys by key number, one "number<TAB>[name]" line per
// entry ending in CR LF, as the key-log tools read them. UTF-8 (the names use x-sign,
// division sign, root sign, arrows and pi).
#pragma once

#include <string_view>

extern const std::string_view KeyNameText;
