// One scientific constant of the tokens 0xFD30-0xFD5E. The list itself
// (scientific_constant_list.h) is generated from text_data/constants.tsv, the one
// source of the constants' names and values: the token texts and the evaluator's
// constant table are both built from it.
#pragma once

#include <array>
#include <string_view>

namespace fw {

struct ScientificConstant {
  const char* name;        // the token's text, in UTF-8
  std::string_view value;  // decimal digits as published, no more
  const char* unit;        // UTF-8
  const char* source;      // UTF-8
};

}  // namespace fw
