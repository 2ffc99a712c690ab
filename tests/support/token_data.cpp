/*
 * Reads the token rows from tokens.tsv in the text data folder fixed at build time; blank lines
 * and lines starting with '#' are skipped. Each other line holds a hex code, the text and the
 * description, split by tabs. A file that cannot be opened gives an empty map.
 */
#include "tests/support/token_data.h"

#include <fstream>
#include <sstream>

namespace dorvelle::test {

std::map<uint16_t, TokenDataRow> ReadTokenData() {
  std::map<uint16_t, TokenDataRow> rows;
  std::ifstream file(DORVELLE_TEXT_DATA_DIR "/tokens.tsv");
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string code;
    TokenDataRow row;
    std::getline(fields, code, '\t');
    std::getline(fields, row.text, '\t');
    std::getline(fields, row.description);
    // The code is read as hex, so "F012" gives 0xF012; a later line with the same code replaces
    // the earlier one.
    rows[static_cast<uint16_t>(std::stoul(code, nullptr, 16))] = row;
  }
  return rows;
}

}  // namespace dorvelle::test
