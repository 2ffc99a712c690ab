/*
 * Scores a symbol already drawn in a page by reading its modules back through a QrModuleGrid. Each
 * row and column is scanned for long one-colour runs and for finder-like patterns. Each 2 x 2
 * window of one colour adds to the score, and the share of dark modules adds a balance term. A
 * grid that cannot be placed scores 0.
 */
#include "firmware/qr/qr_penalty.h"

#include <cstdlib>
#include <initializer_list>

#include "firmware/qr/qr_module_grid.h"

namespace fw {
namespace {

constexpr int kRunStart = 5;
constexpr int kRunBase = 3;
constexpr int kBlockScore = 3;
constexpr int kFinderScore = 40;
constexpr int kFinderLength = 7;
constexpr bool kFinderLike[kFinderLength] = {true, false, true, true, true, false, true};

// One row or column of modules.
struct Line {
  const QrModuleGrid& grid;
  int index;
  bool column;
  bool Dark(int k) const { return column ? grid.IsDark(k, index) : grid.IsDark(index, k); }
};

int RunScore(const Line& line, int n) {
  int score = 0;
  int run = 1;
  // The loop runs to k == n so the final run is also scored. A run of 7 adds 3 + (7 - 5) = 5.
  for (int k = 1; k <= n; ++k) {
    if (k < n && line.Dark(k) == line.Dark(k - 1)) {
      ++run;
      continue;
    }
    if (run >= kRunStart) score += kRunBase + (run - kRunStart);
    run = 1;
  }
  return score;
}

int FinderScore(const Line& line, int n) {
  int score = 0;
  for (int start = 0; start + kFinderLength <= n; ++start) {
    bool match = true;
    // Compares seven modules with dark, light, dark x 3, light, dark. The match counts only when
    // the modules just outside are light or off the edge, and then adds 40.
    for (int k = 0; k < kFinderLength && match; ++k) match = line.Dark(start + k) == kFinderLike[k];
    const bool light_before = start == 0 || !line.Dark(start - 1);
    const bool light_after = start + kFinderLength == n || !line.Dark(start + kFinderLength);
    if (match && light_before && light_after) score += kFinderScore;
  }
  return score;
}

}  // namespace

int ScoreQrPenalty(int module_count, uint8_t doubled_modules, int x_offset, int y_offset, uint8_t page) {
  QrModuleGrid grid;
  if (!grid.Place(page, module_count, doubled_modules != 0, x_offset, y_offset)) return 0;
  const int n = module_count;
  int score = 0;
  int dark = 0;
  for (int i = 0; i < n; ++i) {
    for (const bool column : {false, true}) {
      const Line line{grid, i, column};
      score += RunScore(line, n) + FinderScore(line, n);
    }
    for (int j = 0; j < n; ++j) {
      // The bool counts as 0 or 1.
      dark += grid.IsDark(i, j);
      if (i + 1 < n && j + 1 < n) {
        const bool colour = grid.IsDark(i, j);
        if (grid.IsDark(i, j + 1) == colour && grid.IsDark(i + 1, j) == colour &&
            grid.IsDark(i + 1, j + 1) == colour)
          score += kBlockScore;
      }
    }
  }
  const int percent = 100 * dark / (n * n);
  // Each full 5 points away from 50 percent adds 10. For example, 43 percent gives 7 / 5 = 1, so
  // 10 points; both divisions truncate.
  score += 10 * (std::abs(50 - percent) / 5);
  return score;
}

}  // namespace fw
