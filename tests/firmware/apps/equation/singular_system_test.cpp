// The analysis of a simultaneous system without a unique solution, on written systems.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "firmware/apps/equation/singular_system.h"
#include "firmware/apps/matvcteqn_work.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "runtime/emu_memory.h"
#include "tests/support/eval_fixture.h"

namespace {

using namespace dorvelle::test;

// Each case clears 10 matrix blocks from block 0 and writes an n-by-n system under MatKanriAll[5].
// ClassifySingularSystem reads it from there and leaves an n-by-(n+1) result under MatKanriAll[9].
class SingularSystemTest : public EvalTest {
 protected:
  void SetUp() override {
    EvalTest::SetUp();
    std::memset(&emu::EmuRam[fw::MatrixBlockOf(0) - emu::RamStart], 0, 10 * fw::MatrixBlockBytes);
    fw::MODE_Main = fw::ModeEquation;
  }
  // Rows of n coefficients and the constant, as the editor leaves them.
  void System(const std::vector<std::vector<int>>& rows) {
    // Row i starts 4 numbers apart in block 0, so coefficient j sits at 14*(4i+j); for n = 2, the
    // constant of row 1 is at 14*6 = 84. For n = 4, the constant (j = 4) goes to block 1 at 14*i
    // instead.
    const auto n = static_cast<unsigned>(rows.size());
    fw::MatKanriAll[5].bGyou = static_cast<uint8_t>(n);
    fw::MatKanriAll[5].bRetu = static_cast<uint8_t>(n);
    for (unsigned i = 0; i < n; ++i)
      for (unsigned j = 0; j <= n; ++j) {
        const uint16_t at = n == 4 && j == 4 ? static_cast<uint16_t>(fw::MatrixBlockOf(1) + 14 * i)
                                             : static_cast<uint16_t>(fw::MatrixBlockOf(0) + 14 * (4 * i + j));
        PutNumber(at, Num(std::to_string(rows[i][j])));
      }
  }
};

// Every case must classify without failure, and slot 9 must end up with n rows and n+1 columns.
TEST_F(SingularSystemTest, KindsOfWrittenSystems) {
  struct Case {
    const char* what;
    std::vector<std::vector<int>> rows;
    uint8_t answer;
  };
  const Case cases[] = {
      {"multiple of the first", {{1, 1, 2}, {2, 2, 4}}, fw::SystemInfinitelyMany},
      {"equal sides, other constants", {{1, 1, 2}, {1, 1, 3}}, fw::SystemNoSolution},
      {"all zero", {{0, 0, 0}, {0, 0, 0}}, fw::SystemInfinitelyMany},
      {"only the inconsistent row", {{0, 0, 1}, {0, 0, 0}}, fw::SystemNoSolution},
      {"a unique solution after all", {{1, 2, 3}, {3, 4, 5}}, fw::SystemNotSingular},
      {"3: dependent", {{1, 1, 1, 3}, {2, 2, 2, 6}, {1, -1, 0, 0}}, fw::SystemInfinitelyMany},
      {"3: inconsistent", {{1, 1, 1, 3}, {2, 2, 2, 7}, {1, -1, 0, 0}}, fw::SystemNoSolution},
      {"3: zero rows", {{1, 1, 1, 3}, {0, 0, 0, 0}, {0, 0, 0, 0}}, fw::SystemInfinitelyMany},
      {"4: constants from slot 1",
       {{1, 1, 1, 1, 4}, {2, 2, 2, 2, 9}, {1, -1, 0, 0, 0}, {1, 0, -1, 0, 0}},
       fw::SystemNoSolution},
      {"4: dependent", {{1, 1, 1, 1, 4}, {2, 2, 2, 2, 8}, {1, -1, 0, 0, 0}, {1, 0, -1, 0, 0}},
       fw::SystemInfinitelyMany},
  };
  for (const Case& c : cases) {
    SetUp();
    System(c.rows);
    const fw::SingularSystemAnswer answer = fw::ClassifySingularSystem();
    EXPECT_EQ(answer.failure, 0) << c.what;
    EXPECT_EQ(answer.answer, c.answer) << c.what;
    EXPECT_EQ(fw::MatKanriAll[9].bGyou, c.rows.size()) << c.what;
    EXPECT_EQ(fw::MatKanriAll[9].bRetu, c.rows.size() + 1) << c.what;
  }
}

// Sizes of 5x5, no rows, no columns or 200 columns must each give failure 3, with the EchelonWork
// bytes left exactly as they were before the calls.
TEST_F(SingularSystemTest, SizesOutsideTheEditorAreRefused) {
  System({{1, 1, 2}, {2, 2, 4}});
  const std::vector<uint8_t> before(&emu::EmuRam[fw::EchelonWork - emu::RamStart],
                                    &emu::EmuRam[fw::EchelonWork - emu::RamStart] + fw::EchelonWorkBytes);
  for (const auto& [rows, columns] : {std::pair{5, 5}, std::pair{0, 2}, std::pair{2, 0}, std::pair{2, 200}}) {
    fw::MatKanriAll[5].bGyou = static_cast<uint8_t>(rows);
    fw::MatKanriAll[5].bRetu = static_cast<uint8_t>(columns);
    EXPECT_EQ(fw::ClassifySingularSystem().failure, 3) << rows << "x" << columns;
  }
  EXPECT_TRUE(std::equal(before.begin(), before.end(), &emu::EmuRam[fw::EchelonWork - emu::RamStart]))
      << "slot 9 untouched";
}

}  // namespace
