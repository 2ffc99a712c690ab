// The rows of the distribution parameter screens by type, list variant and row.
#include <gtest/gtest.h>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/stored_variables.h"
#include "tests/support/machine_fixture.h"

namespace {

class DistrParamKindTest : public dorvelle::test::MachineTest {};

TEST_F(DistrParamKindTest, RowsOfEachScreen) {
  struct Case {
    uint8_t type, list;
    uint8_t kinds[5];
  };
  // x 1, σ 2, μ 3, lower 4, upper 5, area 6, N 7, p 8, λ 9, execute 10, no row 0.
  const Case cases[] = {
      {1, 0, {1, 3, 2, 10, 0}}, {2, 0, {4, 5, 3, 2, 10}}, {3, 0, {6, 3, 2, 10, 0}},
      {4, 0, {1, 7, 8, 10, 0}}, {5, 0, {1, 7, 8, 10, 0}}, {6, 0, {1, 9, 10, 0, 0}},
      {7, 0, {1, 9, 10, 0, 0}}, {4, 1, {7, 8, 10, 0, 0}}, {5, 1, {7, 8, 10, 0, 0}},
      {6, 1, {9, 10, 0, 0, 0}}, {7, 1, {9, 10, 0, 0, 0}},
      {2, 1, {4, 5, 3, 2, 10}},  // the normal types have no list variant
      {0, 0, {0, 0, 0, 0, 0}},  {8, 0, {0, 0, 0, 0, 0}}, {8, 1, {0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    for (uint8_t row = 0; row < 5; ++row) {
      SCOPED_TRACE(testing::Message() << int{c.type} << "/" << int{c.list} << " row " << int{row});
      EXPECT_EQ(fw::DistrParamKind(c.type, c.list, row), c.kinds[row]);
      // The value editor's store reads the same table for the screen's cursor row.
      if (c.type < 1 || c.type > 7) continue;
      fw::MODE_sub = c.type;
      fw::IsDistr_List = c.list;
      fw::StateDispSub = row;
      EXPECT_EQ(fw::DistrResultKind(), c.kinds[row]);
    }
    EXPECT_EQ(fw::DistrParamKind(c.type, c.list, 5), 0) << "no sixth row";
    EXPECT_EQ(fw::DistrParamKind(c.type, c.list, 10), 0);
  }
}

}  // namespace
