// The names under which errors reach the host's report.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "firmware/system/screens/error_screen.h"
#include "runtime/host_mailbox.h"
#include "tests/support/machine_fixture.h"

namespace {

class ReportErrorTextTest : public dorvelle::test::MachineTest {
 protected:
  // First fills 40 bytes with 'X', so a shorter name that isn't terminated would show trailing Xs.
  // Also clears the marker, so the check below sees the call setting it to 0x22.
  std::string Reported(int error) {
    std::memset(emu::HostMailbox.ReportText.data(), 'X', 40);  // a longer text before
    emu::HostMailbox.ReportMarker[0] = 0;
    fw::ReportErrorText(static_cast<uint8_t>(error));
    return reinterpret_cast<const char*>(emu::HostMailbox.ReportText.data());
  }
};

TEST_F(ReportErrorTextTest, EveryErrorNumberHasItsNameAndTheRestAreSystemErrors) {
  const std::map<int, std::string> named = {
      {1, "ACBREAK"},        {2, "SyntaxERROR"},   {3, "MaERROR"},       {4, "RangeERROR"},
      {5, "Cant Simplify"},  {6, "CircularERROR"}, {7, "StackERROR"},    {8, "ArgumentERROR"},
      {9, "DimensionERROR"}, {10, "Can*t Solve!"}, {11, "Time out"},     {12, "No Variable"},
      {14, "MemoryERROR"},   {15, "Undefined"},    {48, "NestingERROR"},
  };
  // Codes 0 and 13 and all codes past the named ones report SystemERROR, and every code sets the
  // marker to 0x22.
  for (int error = 0; error <= 255; ++error) {
    const auto found = named.find(error);
    const std::string expected = found != named.end() ? found->second : "SystemERROR";
    EXPECT_EQ(Reported(error), expected) << "error " << error;
    EXPECT_EQ(emu::HostMailbox.ReportMarker[0], 0x22) << "error " << error;
  }
}

TEST(ErrorNameTableTest, RecordsInCodeOrderWithTheFirmwaresOwnSpellings) {
  // Entry i holds code i + 1, so a code's record is at index code - 1.
  for (std::size_t i = 0; i < fw::ErrorNameTable.size(); ++i) EXPECT_EQ(fw::ErrorNameTable[i].code, i + 1);
  struct Case {
    uint32_t code;
    uint32_t suffix;
    const char* name;
  };
  // Suffix 1 marks Ma and Range, which the report shows with ERROR appended. Report numbers do not
  // index this table directly: error 48 reports NestingERROR while the table's code 48 reads "Cant
  // Simplify".
  const Case cases[] = {
      {3, 1, "Ma"}, {13, 0, "Memory Full"},   {25, 0, "Complex Number In List"}, {27, 0, "Can*t Solve!"},
      {31, 0, ""},  {33, 1, "Range"},         {38, 0, "SD Card is protected"},   {39, 0, "invarid Card"},
      {46, 0, ""},  {48, 0, "Cant Simplify"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fw::ErrorNameTable[c.code - 1].suffix, c.suffix) << c.code;
    EXPECT_EQ(fw::ErrorNameTable[c.code - 1].name, c.name) << c.code;
  }
}

}  // namespace
