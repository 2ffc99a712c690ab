// One pair of unit conversions: token 0xFE00 + 2k + 1 converts `source` into `target`
// (multiplying by the factor), the next token converts back (dividing by it). The list
// (unit_conversion_list.h) is generated from text_data/unit_conversions.tsv, the one
// source of the conversions' texts and factors.
#pragma once

#include <array>
#include <string_view>

namespace fw {

struct UnitConversion {
  const char* source;  // unit names in UTF-8
  const char* target;
  std::string_view factor;  // decimal digits as written, no more
};

}  // namespace fw
