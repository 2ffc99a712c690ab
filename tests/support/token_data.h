// The token rows of the text data the firmware's token tables are generated from
// (tokens.tsv): tests name tokens and keys by them without reading the tables under test.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace dorvelle::test {

struct TokenDataRow {
  std::string text;         // in UTF-8
  std::string description;  // what the token is
};

// Every listed token by its code.
std::map<uint16_t, TokenDataRow> ReadTokenData();

}  // namespace dorvelle::test
