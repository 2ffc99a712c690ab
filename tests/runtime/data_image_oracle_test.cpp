// The constant objects of the data image against the table that tests/oracle/data_image.py
// generates (closed forms computed with mpmath, encoded by the generator itself).
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/emu_memory.h"
#include "tests/support/machine_fixture.h"

namespace {

// Prints each byte as two uppercase hex digits with no separator, so {0x0A, 0xFF} gives "0AFF".
// The int{} widening stops the stream from printing the byte as a character.
std::string Hex(const uint8_t* bytes, std::size_t n) {
  std::ostringstream out;
  for (std::size_t i = 0; i < n; ++i)
    out << std::hex << std::uppercase << std::setw(2) << std::setfill('0') << int{bytes[i]};
  return out.str();
}

class DataImageOracleTest : public dorvelle::test::MachineTest {};

TEST_F(DataImageOracleTest, MatchesTheGeneratedImage) {
  std::ifstream file(DORVELLE_ORACLE_DIR "/data_image.txt");
  ASSERT_TRUE(file) << "missing " DORVELLE_ORACLE_DIR "/data_image.txt";

  // Starts the walk at the first address the table must describe. Each row must begin exactly
  // where the previous row ended, so gaps or overlaps fail at once.
  uint32_t next = 0x121C;
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string address_text, content;
    fields >> address_text >> content;
    std::string what;
    // The rest of the line, leading space included, becomes the label appended to failure
    // messages.
    std::getline(fields, what);
    const uint32_t address = std::stoul(address_text, nullptr, 16);
    ASSERT_EQ(address, next) << "the table is not contiguous at: " << line;

    std::vector<uint8_t> expected;
    // A "zero:N" field stands for N zero bytes, so "zero:3" expects 00 00 00. Any other field is a
    // run of hex byte pairs.
    if (content.rfind("zero:", 0) == 0) {
      expected.assign(std::stoul(content.substr(5)), 0);
    } else {
      ASSERT_EQ(content.size() % 2, 0u) << line;
      for (std::size_t i = 0; i < content.size(); i += 2)
        expected.push_back(static_cast<uint8_t>(std::stoul(content.substr(i, 2), nullptr, 16)));
    }
    // Checked before any byte is read, so a row that runs past the image fails instead of reading
    // out of bounds.
    ASSERT_LE(address + expected.size(), emu::DataImageSize) << line;
    const uint8_t* actual = &emu::DataImage[address];
    // A mismatch is recorded but the loop continues, so every differing row shows up in one run.
    if (!std::equal(expected.begin(), expected.end(), actual)) {
      ADD_FAILURE() << std::hex << std::uppercase << address << what << "\n  expected "
                    << Hex(expected.data(), expected.size()) << "\n  image    "
                    << Hex(actual, expected.size());
    }
    next = address + static_cast<uint32_t>(expected.size());
  }
  // The last row must end exactly at 0x2974.
  EXPECT_EQ(next, 0x2974u) << "the table must cover the image up to 0x2973";
}

}  // namespace
