// Drawing symbols into the display pages: where they lie, the function patterns and format
// information at the standard's positions, the automatic mask, refusals, the penalty score
// on hand-counted pages, and chained and Kanji symbols read by zbarimg.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "firmware/qr/qr_encode.h"
#include "firmware/qr/qr_penalty.h"
#include "firmware/qr/qr_symbol.h"
#include "tests/firmware/qr/qr_test_support.h"
#include "tests/support/machine_fixture.h"

namespace {

using qr_test::Modules;

class QrSymbolTest : public dorvelle::test::MachineTest {
 protected:
  // With the defaults this encodes at level M with no append header or parity, into the fixture's
  // buffer unless another buffer is passed. A failed encode is reported but not fatal, so the
  // caller's later assertion shows it too.
  fw::QrSymbolRecord Encoded(const std::string& text, uint8_t version, uint8_t level = fw::kQrLevelM,
                             uint8_t append = 0, uint8_t parity = 0, fw::QrCodewordBuffer* buffer = nullptr) {
    fw::QrSymbolRecord record;
    record.codewords = buffer ? buffer : &codewords_;
    record.structured_append = append;
    record.parity = parity;
    EXPECT_TRUE(fw::EncodeQrData(record, level, version, reinterpret_cast<const uint8_t*>(text.data()),
                                 static_cast<int>(text.size())))
        << text;
    return record;
  }

  fw::QrCodewordBuffer codewords_{};
};

// kQrPageVram selects the first page and any other value the second, so the tests pass only 1 or
// 2.
fw::PagePlanes Page(uint8_t page) {
  return page == fw::kQrPageVram ? fw::FirstPage() : fw::SecondPage();
}

TEST_F(QrSymbolTest, TheSymbolCoversItsDotsInBothPlanes) {
  struct Case {
    uint8_t version, page, x, y;
    int left, right, top, bottom;
  };
  // Each case gives the expected bounding box in dots. Version 3 takes 58 dots a side (29 modules,
  // two dots each), and version 11 takes 61. For example, version 3 at offset (56, 2) spans
  // columns 64+56 = 120 to 177 and rows 2+2 = 4 to 61. Version 11 at (67, 1) spans columns 131 to
  // 191 and rows 3 to 63.
  const Case cases[] = {
      {11, 2, 0, 0, 64, 124, 2, 62},  {3, 2, 0, 0, 64, 121, 2, 59},
      {3, 2, 56, 2, 120, 177, 4, 61},                                   // the model identification's place
      {3, 1, 56, 2, 120, 177, 4, 61}, {11, 1, 67, 1, 131, 191, 3, 63},  // the last place that holds it
  };
  for (const Case& c : cases) {
    // Both pages are cleared, so the bounding box and the empty-other-page check see only this
    // symbol.
    fw::ClearVram(fw::ClearBothPagesAndLcd);
    fw::QrSymbolRecord record = Encoded("DORVELLE", c.version);
    record.page = c.page;
    record.x_offset = c.x;
    record.y_offset = c.y;
    ASSERT_TRUE(fw::BuildQrSymbol(record, 4));
    int left = 999, right = -1, top = 999, bottom = -1;
    const fw::PagePlanes page = Page(c.page);
    for (int y = 0; y < fw::kPageRows; ++y) {
      for (int x = 0; x < fw::kPageWidth; ++x) {
        const int grey = qr_test::Grey(page, x, y);
        // A dot must be set in both planes or in neither. Grey 1 or 2 would mean that only one
        // plane was drawn.
        ASSERT_TRUE(grey == 0 || grey == 3) << x << "," << y;
        if (grey == 0) continue;
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
    }
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(right, c.right);
    EXPECT_EQ(top, c.top);
    EXPECT_EQ(bottom, c.bottom);
    const fw::PagePlanes other = Page(c.page == 1 ? 2 : 1);
    // Drawing must leave the other page empty in both planes.
    for (int i = 0; i < fw::kPlaneBytes; ++i) ASSERT_EQ(other.plane1[i] | other.plane2[i], 0) << "other page";
  }
}

// The standard's function patterns, read from a drawn symbol.
void ExpectFunctionPatterns(const Modules& m, int version, const std::string& where) {
  const int n = static_cast<int>(m.size());
  // The loop covers each finder together with its one-module separator, from -1 to 7. ring is the
  // Chebyshev distance from the centre (3,3): the core (ring 0 or 1) and the outer ring (3) are
  // dark, and ring 2 and the separator (4) are light. Separator cells that fall outside the symbol
  // are skipped.
  for (const auto& [top, left] : {std::pair{0, 0}, {0, n - 7}, {n - 7, 0}}) {
    for (int r = -1; r <= 7; ++r) {
      for (int c = -1; c <= 7; ++c) {
        const int row = top + r, column = left + c;
        if (row < 0 || column < 0 || row >= n || column >= n) continue;
        const int ring = std::max(std::abs(r - 3), std::abs(c - 3));
        EXPECT_EQ(m[row][column], ring <= 1 || ring == 3) << where << " finder " << row << "," << column;
      }
    }
  }
  // Timing runs along row 6 and column 6 between the separators and is dark at even indices.
  for (int i = 8; i < n - 8; ++i) {
    EXPECT_EQ(m[6][i], i % 2 == 0) << where << " timing row " << i;
    EXPECT_EQ(m[i][6], i % 2 == 0) << where << " timing column " << i;
  }
  // Version 3 has one alignment pattern. Version 11 has six, at rows and columns 6, 30 and 54,
  // without the three that would overlap finders.
  const std::vector<std::pair<int, int>> centres =
      version == 3
          ? std::vector<std::pair<int, int>>{{22, 22}}
          : std::vector<std::pair<int, int>>{{6, 30}, {30, 6}, {30, 30}, {30, 54}, {54, 30}, {54, 54}};
  // In a 5x5 alignment pattern, only the ring at distance 1 is light.
  for (const auto& [row, column] : centres)
    for (int r = -2; r <= 2; ++r)
      for (int c = -2; c <= 2; ++c)
        EXPECT_EQ(m[row + r][column + c], std::max(std::abs(r), std::abs(c)) != 1)
            << where << " alignment " << row << "," << column;
  EXPECT_TRUE(m[n - 8][8]) << where << " dark module";
  // Only version 11 carries version information. In the top-right copy, bit i lies at row i/3 and
  // column n-11+i%3, and the bottom-left copy is its transpose. Counting i down from 17 builds
  // each word most significant bit first.
  if (version == 11) {
    int top_right = 0, bottom_left = 0;
    for (int i = 17; i >= 0; --i) {
      top_right = top_right << 1 | m[i / 3][n - 11 + i % 3];
      bottom_left = bottom_left << 1 | m[n - 11 + i % 3][i / 3];
    }
    EXPECT_EQ(top_right, 0x0BBF6) << where;
    EXPECT_EQ(bottom_left, 0x0BBF6) << where;
  }
}

TEST_F(QrSymbolTest, FunctionPatternsLieWhereTheStandardPutsThem) {
  for (const uint8_t version : {3, 11}) {
    for (const uint8_t mask : {0, 5, 7}) {
      fw::QrSymbolRecord record = Encoded("PATTERNS 123", version);
      record.page = 2;
      ASSERT_TRUE(fw::BuildQrSymbol(record, mask));
      ExpectFunctionPatterns(qr_test::ReadModules(fw::SecondPage(), version, 0, 0), version,
                             "version " + std::to_string(version) + " mask " + std::to_string(mask));
    }
  }
}

TEST_F(QrSymbolTest, FormatInformationInBothCopies) {
  struct Case {
    uint8_t version, level, mask;
    int word;  // the standard's table of format information
  };
  const Case cases[] = {
      {3, fw::kQrLevelM, 4, 0x45F9},  {11, fw::kQrLevelM, 4, 0x45F9}, {3, fw::kQrLevelL, 4, 0x662F},
      {11, fw::kQrLevelL, 4, 0x662F}, {3, fw::kQrLevelL, 0, 0x77C4},  {11, fw::kQrLevelM, 0, 0x5412},
  };
  for (const Case& c : cases) {
    // The format word is checked by itself first, so that a drawing fault can be told apart from a
    // wrong word.
    EXPECT_EQ(fw::QrFormatWord(c.level, c.mask), c.word);
    fw::QrSymbolRecord record = Encoded("FORMAT", c.version, c.level);
    record.page = 2;
    ASSERT_TRUE(fw::BuildQrSymbol(record, c.mask));
    const Modules m = qr_test::ReadModules(fw::SecondPage(), c.version, 0, 0);
    const int n = static_cast<int>(m.size());
    // Bit 14 first: along row 8 from the left edge (column 6 skipped), then up column 8
    // (row 6 skipped); the copy down column 8 at the bottom left, then along row 8 to the
    // right edge.
    int first = 0, second = 0;
    for (int column : {0, 1, 2, 3, 4, 5, 7, 8}) first = first << 1 | m[8][column];
    for (int row : {7, 5, 4, 3, 2, 1, 0}) first = first << 1 | m[row][8];
    for (int row = n - 1; row >= n - 7; --row) second = second << 1 | m[row][8];
    for (int column = n - 8; column < n; ++column) second = second << 1 | m[8][column];
    EXPECT_EQ(first, c.word) << int{c.version} << " " << int{c.level} << " " << int{c.mask};
    EXPECT_EQ(second, c.word) << int{c.version} << " " << int{c.level} << " " << int{c.mask};
  }
}

// The score of the symbol under one mask, without format information, as the automatic
// choice compares them.
int ScoreUnderMask(const fw::QrSymbolRecord& record, uint8_t mask) {
  // The page is cleared and redrawn for every mask, so each score sees only that mask. Format
  // information is not drawn.
  fw::ClearVram(fw::ClearSecondPage);
  fw::DrawQrFunctionPatterns(record);
  fw::PlaceQrCodewords(record);
  fw::ApplyQrMask(record, mask);
  return fw::ScoreQrPenalty(record.module_count, record.doubled_modules, 0, 0, 2);
}

TEST_F(QrSymbolTest, TheAutomaticMaskIsTheFirstOfTheLowestScoreAndDrawnAlone) {
  // ties counts the masks after the chosen one that match its lowest score. At least one tie is
  // needed to exercise the rule that the lowest mask number wins a tie.
  int ties = 0;
  // Texts 155 and 218 tie at their lowest score: masks 0 and 4, and 0 and 1.
  for (const int i : {0, 1, 2, 3, 155, 218}) {
    // Odd i gives version 11 and even i gives version 3. i%3 nonzero gives level L. For example,
    // 155 gives version 11 at L, 218 gives version 3 at L, and 0 gives version 3 at M.
    const uint8_t version = i % 2 ? 11 : 3;
    fw::QrSymbolRecord record = Encoded("HTTPS://DORVELLE.EXAMPLE/" + std::to_string(i * 7919), version,
                                        i % 3 ? fw::kQrLevelL : fw::kQrLevelM);
    record.page = 2;
    int scores[8];
    for (uint8_t mask = 0; mask < 8; ++mask) scores[mask] = ScoreUnderMask(record, mask);
    int expected = 0;
    for (int mask = 1; mask < 8; ++mask)
      if (scores[mask] < scores[expected]) expected = mask;
    for (int mask = expected + 1; mask < 8; ++mask) ties += scores[mask] == scores[expected];

    ASSERT_TRUE(fw::BuildQrSymbol(record, fw::kQrAutomaticMask));
    std::vector<uint8_t> automatic(fw::SecondPage().plane1, fw::SecondPage().plane1 + fw::kPlaneBytes);
    automatic.insert(automatic.end(), fw::SecondPage().plane2, fw::SecondPage().plane2 + fw::kPlaneBytes);
    ASSERT_TRUE(fw::BuildQrSymbol(record, static_cast<uint8_t>(expected)));
    std::vector<uint8_t> alone(fw::SecondPage().plane1, fw::SecondPage().plane1 + fw::kPlaneBytes);
    alone.insert(alone.end(), fw::SecondPage().plane2, fw::SecondPage().plane2 + fw::kPlaneBytes);
    // Both planes of the automatic build must equal a fresh build under the expected mask. This
    // shows that no trial mask is left behind.
    EXPECT_EQ(automatic, alone) << i << " expected mask " << expected;
  }
  EXPECT_GT(ties, 0) << "no tie among the lowest scores was exercised";
}

TEST_F(QrSymbolTest, RefusedBeforeAnythingIsCleared) {
  struct Case {
    uint8_t version, page, x, y, mask;
    bool codewords;
  };
  // Refused cases are page 0 or 3, version 4, a mask of 8 or 254, and no codewords. They also
  // include symbols one dot past the last placement that fits: version 11 at x 68 ends at column
  // 64+68+60 = 192 and at y 2 ends at row 64, and version 3 at x 71 or y 5 goes past the same
  // edges.
  const Case cases[] = {
      {3, 0, 0, 0, 4, true},   {3, 3, 0, 0, 4, true},  {4, 2, 0, 0, 4, true}, {11, 2, 68, 0, 4, true},
      {11, 2, 0, 2, 4, true},  {3, 2, 71, 0, 4, true}, {3, 2, 0, 5, 4, true}, {3, 2, 0, 0, 8, true},
      {3, 2, 0, 0, 254, true}, {3, 2, 0, 0, 4, false},
  };
  for (const Case& c : cases) {
    fw::QrSymbolRecord record = Encoded("REFUSED", 3);
    // The version is overwritten after a valid encode, so it is BuildQrSymbol that must reject
    // version 4.
    record.version = c.version;
    record.page = c.page;
    record.x_offset = c.x;
    record.y_offset = c.y;
    if (!c.codewords) record.codewords = nullptr;
    // Patterns in one plane of each page would show any clearing or drawing done before the
    // refusal.
    std::memset(fw::FirstPage().plane1, 0xA5, fw::kPlaneBytes);
    std::memset(fw::SecondPage().plane2, 0x5A, fw::kPlaneBytes);
    EXPECT_FALSE(fw::BuildQrSymbol(record, c.mask)) << int{c.version} << " page " << int{c.page} << " at "
                                                    << int{c.x} << "," << int{c.y} << " mask " << int{c.mask};
    for (int i = 0; i < fw::kPlaneBytes; ++i) {
      ASSERT_EQ(fw::FirstPage().plane1[i], 0xA5);
      ASSERT_EQ(fw::SecondPage().plane2[i], 0x5A);
    }
  }
}

// Pages drawn module by module at dot column 64, page row 2, and their scores counted by hand.
TEST_F(QrSymbolTest, PenaltyScoresOfConstructedPages) {
  struct Case {
    std::vector<std::string> rows;
    int score;
    const char* counted;
  };
  const std::string light7(7, '.'), light9(9, '.');
  const Case cases[] = {
      {std::vector<std::string>(5, "....."), 178, "10 runs of 5: 30; 16 blocks: 48; 0 % dark: 100"},
      {{light7, light7, light7, "#.###.#", light7, light7, light7},
       232,
       "6 light rows and 2 light columns of 7: 40; 24 blocks: 72; finder between the edges: 40; 10 %: 80"},
      {{light9, light9, light9, light9, "##.###.#.", light9, light9, light9, light9},
       301,
       "8 rows and 3 columns of 9: 77; 48 blocks: 144; a dark module before the finder: 0; 7 %: 80"},
      {{light9, light9, light9, light9, ".#.###.#.", light9, light9, light9, light9},
       348,
       "8 rows and 4 columns of 9: 84; 48 blocks: 144; finder with light neighbours: 40; 6 %: 80"},
      // Diagonal stripes two dark, one light, with four dark modules cleared: no run of
      // five, no block, no finder-like sequence, 62 % dark.
      {{"..#.##.##.", "##.##.##.#", "#..#.##.##", ".##.##.##.", "##.##.##.#", "#.##..#.##", ".##.##.##.",
        "##.##.##.#", "#.##.##..#", ".##.##.##."},
       20,
       "62 % dark only"},
  };
  for (const Case& c : cases) {
    fw::ClearVram(fw::ClearSecondPage);
    const fw::PagePlanes page = fw::SecondPage();
    for (std::size_t r = 0; r < c.rows.size(); ++r) {
      for (std::size_t col = 0; col < c.rows[r].size(); ++col) {
        if (c.rows[r][col] != '#') continue;
        const int x = 64 + static_cast<int>(col), y = 2 + static_cast<int>(r);
        // Bits go most significant first within each byte of a dot row. Both planes are set
        // because a module counts as dark only when both planes hold it.
        page.plane1[y * fw::kPageRowBytes + x / 8] |= 0x80 >> (x % 8);
        page.plane2[y * fw::kPageRowBytes + x / 8] |= 0x80 >> (x % 8);
      }
    }
    EXPECT_EQ(fw::ScoreQrPenalty(static_cast<int>(c.rows.size()), 0, 0, 0, 2), c.score) << c.counted;
  }
  // A module is dark only when set in both planes.
  std::memset(fw::SecondPage().plane1, 0xFF, fw::kPlaneBytes);
  // Plane 1 full with plane 2 empty reads as all light, which scores the same 178 as the empty 5x5
  // page.
  std::memset(fw::SecondPage().plane2, 0, fw::kPlaneBytes);
  EXPECT_EQ(fw::ScoreQrPenalty(5, 0, 0, 0, 2), 178);
}

TEST_F(QrSymbolTest, ChainedSymbolsSideBySideReadAsTheJoinedText) {
  const std::string text =
      "HTTPS://DORVELLE.EXAMPLE/QR/0123456789ABCDEFGHIJKLMNOPQRSTUV/abc?def=ghi&jkl=314159";
  uint8_t parity = 0;
  // parity is the XOR of every byte of the whole text. Each piece carries the same parity.
  for (char ch : text) parity ^= static_cast<uint8_t>(ch);
  for (const auto& [count, version] : {std::pair{2, uint8_t{3}}, {3, uint8_t{11}}, {3, uint8_t{3}}}) {
    std::vector<Modules> symbols;
    // piece rounds up. The 83-character text splits into 42 and 41 characters for two symbols, and
    // into 28, 28 and 27 for three.
    const std::size_t piece = (text.size() + count - 1) / count;
    for (int position = 0; position < count; ++position) {
      // The position goes in the high nibble and the symbol count minus one in the low nibble. For
      // example, the third of three is 0x22.
      fw::QrSymbolRecord record = Encoded(text.substr(position * piece, piece), version, fw::kQrLevelL,
                                          static_cast<uint8_t>(position << 4 | (count - 1)), parity);
      record.page = 2;
      ASSERT_TRUE(fw::BuildQrSymbol(record, 4));
      symbols.push_back(qr_test::ReadModules(fw::SecondPage(), version, 0, 0));
    }
    EXPECT_EQ(qr_test::DecodeSymbols(symbols), text) << count << " symbols of version " << int{version};
  }
}

TEST_F(QrSymbolTest, KanjiIsOneSegmentAndReadsBack) {
  const std::string kanji = "\x8A\xBF\x8E\x9A";
  for (const uint8_t version : {3, 11}) {
    fw::QrSymbolRecord record = Encoded(kanji, version, fw::kQrLevelL);
    // One segment: 1000, count 2, two 13-bit pairs; then the terminator and the pad codewords.
    const int count_bits = version == 3 ? 8 : 10;
    const int bits = 4 + count_bits + 26;
    // The high nibble of the first codeword is the mode indicator.
    EXPECT_EQ(codewords_[0] >> 4, 0b1000);
    // The first pad codeword, in the first block (version 11 interleaves four).
    const int pad = (bits + 4 + 7) / 8;
    EXPECT_EQ(codewords_[version == 3 ? pad : 4 * pad], 0xEC) << int{version};
    record.page = 2;
    ASSERT_TRUE(fw::BuildQrSymbol(record, 4));
    // The decoder returns the Kanji in UTF-8, so the Shift-JIS input is compared as UTF-8 here.
    EXPECT_EQ(qr_test::DecodeSymbols({qr_test::ReadModules(fw::SecondPage(), version, 0, 0)}), "漢字");
  }
}

}  // namespace
