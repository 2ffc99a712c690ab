// The statistics results reached by keys: a list typed on the face, OK on the list, its
// first item ("Calcul 1 var." or "Calcul 2 var."): each page shows its labels and the values
// of the data, as the menu field formats them (compared dot for dot with the same texts drawn
// on a scratch page). The values are the data's own: sums and quartiles exact (fractions),
// deviations from mpmath.
#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string>
#include <vector>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/screens/menu_values.h"
#include "firmware/system/text/token_texts.h"
#include "tests/firmware/system/road/road_machine.h"
#include "tests/support/bcd_fixture.h"

namespace {

using dorvelle::test::MachineHarness;
using dorvelle::test::Num;
using dorvelle::test::TypeKeys;

constexpr int kRowsAPage = 6;
constexpr int kValueColumns = 186;  // left of the scroll bar

// x = 1, 2, 3, 4, each once: x̄, Σx, Σx², σ²x, σx, s²x, sx, n, min, Q1, Med, Q3, max. The
// quartiles follow the calculator's rule (the first value whose running count reaches n/4 or
// 3n/4, as tests/oracle/stat_sums.py models it), not the halves' medians.
const std::vector<const char*> kOneToFour = {
    "2.5", "10", "30", "1.25", "1.1180339887498948482046", "1.6666666666666666666667",
    "1.2909944487358056283931", "4", "1", "1", "2.5", "3", "4"};

// (1, 2), (2, 4), (3, 7), (4, 11): the x values as above, then ȳ, Σy, Σy², σ²y, σy, s²y, sy,
// Σxy, Σx³, Σx²y, Σx⁴, min(x), max(x), min(y), max(y).
const std::vector<const char*> kPairs = {
    "2.5", "10", "30", "1.25", "1.1180339887498948482046", "1.6666666666666666666667",
    "1.2909944487358056283931", "4", "6", "24", "190", "11.5", "3.3911649915626340695323",
    "15.333333333333333333333", "3.9157800414902435289895", "75", "100", "257", "354", "1", "4", "2", "11"};

struct ResultCase {
  const char* what;
  const char* keys;  // from the mode menu to the first results page
  std::span<const char* const> labels;
  const std::vector<const char*>& values;
};

// The page's rows as the results screen lays them out, drawn on the first page.
fw::PagePlanes ExpectedPage(const ResultCase& c, int page) {
  fw::IsWriteVRAM = 1;
  fw::ClearVram(fw::ClearFirstPage);
  fw::bFontSize = 10;
  fw::GradationType = 3;
  for (int k = 0; k < kRowsAPage; ++k) {
    const std::size_t slot = static_cast<std::size_t>(kRowsAPage * page + k);
    if (slot >= c.values.size()) break;
    const int y = 1 + 10 * k;
    fw::DrawString(36, y, c.labels[slot]);
    fw::DrawString(78, y, "=");
    std::array<char, 40> text{};
    fw::FormatMenuItemValue(text, Num(c.values[slot]), 0, 12);
    fw::DrawString(84, y, text.data());
  }
  return fw::FirstPage();
}

int Level(const fw::PagePlanes& page, int x, int y) {
  return ((page.plane1[y * 24 + x / 8] >> (7 - x % 8)) & 1) + 2 * ((page.plane2[y * 24 + x / 8] >> (7 - x % 8)) & 1);
}

TEST(StatisticsResultsOnMachine, TypedDataShowTheirValuesPageByPage) {
  const ResultCase cases[] = {
      {"one variable", "→ OK OK 1 OK 2 OK 3 OK 4 OK OK OK", fw::StatResultLabels1, kOneToFour},
      {"two variables", "→ OK ↓ OK 1 OK 2 OK 3 OK 4 OK PAGEUP → 2 OK 4 OK 7 OK 1 1 OK OK OK",
       fw::StatResultLabels2, kPairs},
  };
  for (const ResultCase& c : cases) {
    MachineHarness machine;
    machine.Start();
    ASSERT_TRUE(machine.WaitUntilIdle());
    TypeKeys(machine, c.keys);
    ASSERT_EQ(machine.Variable("xListLine"), 4u) << c.what;
    const int pages = static_cast<int>((c.values.size() + kRowsAPage - 1) / kRowsAPage);
    std::vector<emu::PixelBuffer> shown{machine.Pixels()};
    for (int page = 1; page < pages; ++page) {
      TypeKeys(machine, "↓");
      shown.push_back(machine.Pixels());
    }
    machine.Stop();

    for (int page = 0; page < pages; ++page) {
      const fw::PagePlanes expected = ExpectedPage(c, page);
      int dots = 0;
      bool same = true;
      for (int y = 1; y < 61 && same; ++y)
        for (int x = 0; x < kValueColumns; ++x) {
          const int level = shown[page][y * emu::PixelStride + x] & 3;
          dots += level != 0;
          if (level != Level(expected, x, y)) {
            ADD_FAILURE() << c.what << ": page " << page << " differs at " << x << "," << y;
            same = false;
            break;
          }
        }
      EXPECT_GT(dots, 50) << c.what << ": page " << page;
    }
  }
}

}  // namespace
