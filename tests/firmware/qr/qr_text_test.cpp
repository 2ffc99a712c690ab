// The QR texts against an independent model (tests/oracle/qr_texts.py): every application's
// pages, count, parity and level or its refusal; every page as a symbol that a standard
// decoder reads back; and the version-3 page counts announced before the cutting, swept
// over the lengths that move them.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "firmware/qr/qr_encode.h"
#include "firmware/qr/qr_symbol.h"
#include "firmware/qr/qr_text.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/execute_line.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/stat_value_calls.h"
#include "runtime/emu_memory.h"
#include "runtime/firmware_main.h"
#include "runtime/ram_areas.h"
#include "tests/firmware/qr/qr_test_support.h"
#include "tests/support/machine_fixture.h"

namespace {

// One case from the oracle file: the request to put in the record, RAM bytes to copy in,
// statistics values keyed by list letter and index, and either a refusal or the page count,
// parity, level and page texts the builder must give.
struct OracleCase {
  std::string name;
  std::string model;  // six bytes, empty for the machine's own
  // These defaults (version 11, level 1) stand when a case has no "request" line.
  int mode_index = -1, kind = 0, version = 11, level = 1;
  std::vector<std::pair<uint16_t, std::vector<uint8_t>>> ram;
  std::map<std::pair<std::string, int>, fw::BcdNumber> stats;
  int history = -1;  // the answers the history holds, when the case counts on them
  // When nonzero, the first call must return exactly this value and give no pages.
  int answer = 0;    // a refusal, or 0 with pages
  int count = 0, parity = 0, expected_level = 0;
  std::vector<std::string> pages;
};

// Each line's first word picks the field it fills on the latest "case"; unknown keys are ignored.
// A missing or empty file gives no cases, which the first test's size check turns into a failure.
std::vector<OracleCase> ReadCases() {
  std::ifstream file(std::string(DORVELLE_ORACLE_DIR) + "/qr_texts.txt");
  std::vector<OracleCase> cases;
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (key == "case") {
      cases.emplace_back();
      words >> cases.back().name;
      continue;
    }
    // Lines before the first "case" have no case to fill.
    if (cases.empty()) continue;
    OracleCase& c = cases.back();
    if (key == "model") {
      std::string hex;
      words >> hex;
      for (uint8_t b : qr_test::FromHex(hex)) c.model += static_cast<char>(b);
    } else if (key == "history") {
      words >> c.history;
    } else if (key == "request") {
      words >> c.mode_index >> c.kind >> c.version >> c.level;
    } else if (key == "ram") {
      std::string address, hex;
      words >> address >> hex;
      // The address is absolute; Load subtracts emu::RamStart when copying.
      c.ram.emplace_back(static_cast<uint16_t>(std::stoi(address, nullptr, 16)), qr_test::FromHex(hex));
    } else if (key == "stat") {
      std::string name, hex;
      int index = 0;
      words >> name >> index >> hex;
      // Zeroed first, so a hex value shorter than a number leaves its tail bytes at 0.
      fw::BcdNumber number{};
      const auto bytes = qr_test::FromHex(hex);
      std::copy(bytes.begin(), bytes.end(), number.begin());
      c.stats[{name, index}] = number;
    } else if (key == "answer") {
      words >> c.answer;
    } else if (key == "pages") {
      std::string parity;
      words >> c.count >> parity >> c.expected_level;
      c.parity = std::stoi(parity, nullptr, 16);
    } else if (key == "page") {
      // Takes everything after "page " rather than reading a word, so spaces inside a page's text
      // survive.
      c.pages.push_back(line.substr(5));
    }
  }
  return cases;
}

// The statistics the result screens would give for the case in hand.
std::array<std::optional<fw::BcdNumber>, 23> ListA, ListB;
std::optional<fw::BcdNumber> CoefA, CoefB, CoefC, CoefR;

// Returns 1 and leaves `number` untouched when there is no value, 0 after copying it.
uint8_t Give(const std::optional<fw::BcdNumber>& value, fw::BcdNumber& number) {
  if (!value) return 1;
  number = *value;
  return 0;
}
// One instantiation per index gives each statistics row its own function pointer.
template <std::size_t I>
uint8_t RowA(fw::BcdNumber& n) {
  return Give(ListA[I], n);
}
template <std::size_t I>
uint8_t RowB(fw::BcdNumber& n) {
  return Give(ListB[I], n);
}
// Expands the index pack into {RowA<0>, RowA<1>, ...}; with make_index_sequence<13> the array
// holds 13 routines reading ListA[0] to ListA[12].
template <std::size_t... I>
constexpr std::array<fw::StatValueRoutine, sizeof...(I)> RowsA(std::index_sequence<I...>) {
  return {RowA<I>...};
}
template <std::size_t... I>
constexpr std::array<fw::StatValueRoutine, sizeof...(I)> RowsB(std::index_sequence<I...>) {
  return {RowB<I>...};
}
// 13 one-variable routines and 23 two-variable routines, read through ListA and ListB.
constexpr auto kRowsA = RowsA(std::make_index_sequence<13>());
constexpr auto kRowsB = RowsB(std::make_index_sequence<23>());
uint8_t GiveA(fw::BcdNumber& n) {
  return Give(CoefA, n);
}
uint8_t GiveB(fw::BcdNumber& n) {
  return Give(CoefB, n);
}
uint8_t GiveC(fw::BcdNumber& n) {
  return Give(CoefC, n);
}
uint8_t GiveR(fw::BcdNumber& n) {
  return Give(CoefR, n);
}

class QrTextTest : public dorvelle::test::MachineTest {
 protected:
  // Swaps every statistics routine for the stubs above after saving the firmware's table; TearDown
  // puts it back so later tests see the firmware's own.
  void SetUp() override {
    MachineTest::SetUp();
    saved_ = fw::StatValues;
    fw::StatValues.one_variable = kRowsA;
    fw::StatValues.two_variable = kRowsB;
    fw::StatValues.coef_a = GiveA;
    fw::StatValues.coef_b = GiveB;
    fw::StatValues.coef_c = GiveC;
    fw::StatValues.correlation_r = GiveR;
  }
  void TearDown() override { fw::StatValues = saved_; }

  // Fresh RAM holding the case's bytes, the statistics it gives and a record of its request.
  void Load(const OracleCase& c) {
    // The reset comes first so the tags, RAM bytes and record written below are not wiped by it.
    dorvelle::test::ResetMachine();
    const std::string model = c.model.empty() ? std::string("DRV035") : c.model;
    // Exactly six bytes are copied into the model tag.
    std::copy(model.begin(), model.begin() + 6, emu::ModelTag.begin());
    emu::EditionTag = {'F', '1'};
    for (const auto& [address, bytes] : c.ram)
      std::memcpy(&emu::EmuRam[address - emu::RamStart], bytes.data(), bytes.size());
    ListA.fill(std::nullopt);
    ListB.fill(std::nullopt);
    CoefA = CoefB = CoefC = CoefR = std::nullopt;
    for (const auto& [key, number] : c.stats) {
      if (key.first == "A") ListA[key.second] = number;
      if (key.first == "B") ListB[key.second] = number;
      if (key.first == "a") CoefA = number;
      if (key.first == "b") CoefB = number;
      if (key.first == "c") CoefC = number;
      if (key.first == "r") CoefR = number;
    }
    // Clears both buffers and points the record at text_, where BuildQrText writes each page.
    text_.fill(0);
    scratch_.fill(0);
    record_ = fw::QrTextRecord{};
    record_.text = text_.data();
    record_.mode_index = c.mode_index;
    record_.kind = static_cast<uint8_t>(c.kind);
    record_.version = static_cast<uint8_t>(c.version);
    record_.level = static_cast<uint8_t>(c.level);
    state_ = fw::QrBuildState{};
    // Only version-3 requests get a scratch area; other versions leave it as QrBuildState's
    // default.
    if (c.version == 3) state_.scratch = scratch_.data();
  }

  // One call gives one page: a positive length of text in text_, or a negative refusal.
  int Next() {
    const int answer = fw::BuildQrText(state_, record_);
    return answer;
  }
  std::string Page(int length) const {
    return std::string(reinterpret_cast<const char*>(text_.data()), length);
  }

  // Every page of the text in hand, or the first refusal.
  std::vector<std::string> WholeText(int& refusal) {
    // Calls until the record's page number reaches its page count or a refusal comes; the 64-call
    // guard stops a builder that never ends the text.
    std::vector<std::string> pages;
    refusal = 0;
    for (int guard = 0; guard < 64; ++guard) {
      const int answer = Next();
      if (answer < 0) {
        refusal = answer;
        return pages;
      }
      pages.push_back(Page(answer));
      if (record_.page_number >= record_.page_count) return pages;
    }
    return pages;
  }

  fw::StatValueSource saved_;
  std::array<uint8_t, fw::kQrTextBufferBytes> text_{};
  std::array<uint8_t, fw::kQrScratchBytes> scratch_{};
  fw::QrTextRecord record_;
  fw::QrBuildState state_;
};

std::string Joined(const std::vector<std::string>& pages) {
  std::string whole;
  for (const std::string& p : pages) whole += p;
  return whole;
}

TEST_F(QrTextTest, EveryStateGivesTheModelsPagesOrRefusal) {
  const auto cases = ReadCases();
  // More than 250 cases guards against a missing or cut-short oracle file passing with nothing
  // checked.
  ASSERT_GT(cases.size(), 250u);
  for (const OracleCase& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c);
    if (c.history >= 0) {
      ASSERT_EQ(fw::CurrentEntryIndex(), c.history);
    }
    // A refusal must also leave the state word at 0, so the next call starts fresh.
    if (c.answer != 0) {
      EXPECT_EQ(Next(), c.answer);
      EXPECT_EQ(state_.state, 0u);
      continue;
    }
    // After the mode-14 text's last page the state stays nonzero; the next call returns -1 and
    // only then clears it.
    const bool single_shown = c.mode_index == 14;  // the Reri Zaz text stays until a further call
    for (int page = 1; page <= c.count; ++page) {
      SCOPED_TRACE(page);
      const int length = Next();
      ASSERT_GT(length, 0);
      EXPECT_EQ(Page(length), c.pages[page - 1]);
      EXPECT_EQ(record_.page_number, page);
      EXPECT_EQ(record_.page_count, c.count);
      EXPECT_EQ(record_.parity, c.parity);
      EXPECT_EQ(record_.level, c.expected_level);
    }
    if (single_shown) {
      EXPECT_NE(state_.state, 0u);
      EXPECT_EQ(Next(), -1);
      EXPECT_EQ(state_.state, 0u);
      continue;
    }
    // Every other text ends with the state at 0, so one more call starts over at page 1 with the
    // first page's text.
    EXPECT_EQ(state_.state, 0u);
    const int again = Next();
    ASSERT_GT(again, 0);
    EXPECT_EQ(Page(again), c.pages[0]) << "the text starts again";
    EXPECT_EQ(record_.page_number, 1);
  }
}

// A continuation code no builder gave ends the text: -1 from a builder, -3 from the
// small-symbol cutter, the state word back at 0 either way.
TEST_F(QrTextTest, AnUnknownContinuationEndsTheText) {
  struct Case {
    int mode_index, version, answer;
  };
  // Version-3 requests answer -3 because the cutter meets the unknown code; mode index -1 is only
  // tried with version 3.
  const Case cases[] = {{0, 11, -1}, {0, 3, -3},   {1, 11, -1},  {2, 11, -1},  {2, 3, -3},   {3, 11, -1},
                        {4, 11, -1}, {5, 11, -1},  {6, 11, -1},  {7, 11, -1},  {7, 3, -3},   {8, 11, -1},
                        {9, 11, -1}, {11, 11, -1}, {12, 11, -1}, {13, 11, -1}, {14, 11, -1}, {-1, 3, -3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode index " << c.mode_index << " version " << c.version);
    OracleCase request;
    request.mode_index = c.mode_index;
    request.version = c.version;
    Load(request);
    // A continuation code planted in the state word, as if a builder had left it.
    state_.state = 0x7777;
    EXPECT_EQ(Next(), c.answer);
    EXPECT_EQ(state_.state, 0u);
  }
}

// Each page becomes a symbol of the record's version and level with the structured-append
// header the QR screen gives it; the decoder joins the symbols of a text into the text.
TEST_F(QrTextTest, EveryTextsSymbolsDecodeToTheText) {
  // One codeword buffer serves every page; each page is encoded, drawn and read back before the
  // next overwrites it.
  fw::QrCodewordBuffer codewords{};
  int decoded = 0;
  for (const OracleCase& c : ReadCases()) {
    if (c.answer != 0) continue;
    SCOPED_TRACE(c.name);
    std::vector<qr_test::Modules> symbols;
    for (int page = 0; page < c.count; ++page) {
      const std::string& text = c.pages[static_cast<std::size_t>(page)];
      fw::QrSymbolRecord symbol;
      symbol.codewords = &codewords;
      // Low nibble is the count less one, high nibble the page from 0: page 2 of 3 gives 0x12.
      symbol.structured_append = static_cast<uint8_t>(((c.count - 1) & 0x0F) | (page << 4));
      symbol.parity = static_cast<uint8_t>(c.parity);
      // Drawn into the second page's planes and read back from offset 0,0 there.
      symbol.page = fw::kQrPageVram2;
      ASSERT_TRUE(
          fw::EncodeQrData(symbol, static_cast<uint8_t>(c.expected_level), static_cast<uint8_t>(c.version),
                           reinterpret_cast<const uint8_t*>(text.data()), static_cast<int>(text.size())))
          << "page " << page + 1 << " of " << text.size() << " characters";
      ASSERT_TRUE(fw::BuildQrSymbol(symbol, 0));
      symbols.push_back(qr_test::ReadModules(fw::SecondPage(), c.version, 0, 0));
    }
    // Two pixels per module; the decoder must join all symbols of the text in order.
    EXPECT_EQ(qr_test::DecodeSymbols(symbols, 2), Joined(c.pages));
    ++decoded;
  }
  // More than 150 decoded texts confirm most cases reached the decoder.
  EXPECT_GT(decoded, 150);
}

// The small symbols: the count announced on the first piece is the number of pieces cut,
// pieces hold at most 53 then 70 characters, and every page of the large text ends a piece.
class QrVersion3Sweep : public QrTextTest {
 protected:
  void Check(const std::string& what) {
    SCOPED_TRACE(what);
    // The starting record is kept because WholeText changes its page fields; both runs start from
    // this copy.
    const fw::QrTextRecord start = record_;
    int refusal = 0;
    state_ = fw::QrBuildState{};
    scratch_.fill(0);
    record_ = start;
    record_.version = 11;
    const std::vector<std::string> large = WholeText(refusal);
    ASSERT_EQ(refusal, 0);
    const uint8_t parity = record_.parity;
    record_ = start;
    record_.version = 3;
    state_ = fw::QrBuildState{};
    state_.scratch = scratch_.data();
    const std::vector<std::string> pieces = WholeText(refusal);
    ASSERT_EQ(refusal, 0);
    // A nonzero state here means the cutter stopped on the count it announced while text was still
    // left.
    ASSERT_EQ(state_.state, 0u) << "the announced count ended the text early: " << pieces.size();
    EXPECT_EQ(record_.page_count, pieces.size());
    EXPECT_EQ(record_.parity, parity);
    EXPECT_EQ(Joined(pieces), Joined(large));
    std::size_t cut_at = 0;
    std::vector<std::size_t> piece_ends;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      // The first piece holds at most 53 characters, later pieces at most 70.
      EXPECT_LE(pieces[i].size(), i == 0 ? 53u : 70u);
      cut_at += pieces[i].size();
      piece_ends.push_back(cut_at);
    }
    // Each running end of a large page must equal some running end of the pieces, so no piece
    // spans two large pages.
    std::size_t page_end = 0;
    for (const std::string& page : large) {
      page_end += page.size();
      EXPECT_NE(std::find(piece_ends.begin(), piece_ends.end(), page_end), piece_ends.end());
    }
  }
  // Sets up a result-shown request for one application; Check resets the build state and scratch
  // itself.
  void Start(int mode_index, uint8_t main) {
    dorvelle::test::ResetMachine();
    emu::ModelTag = {'D', 'R', 'V', '0', '3', '5'};
    emu::EditionTag = {'F', '1'};
    fw::MODE_Main = main;
    fw::StateInput = fw::InputResultShown;
    record_ = fw::QrTextRecord{};
    record_.text = text_.data();
    record_.mode_index = mode_index;
  }
};

// Writes 200 bytes from `address`: the first `length` cycle 0x31, 0x32, 0x33, the rest 0; with
// `variable` the last written byte becomes 0x45. Length 4 with variable gives 31 32 33 45.
void FillTokens(uint16_t address, int length, bool variable) {
  for (int i = 0; i < 200; ++i) emu::EmuRam[address - emu::RamStart + i] = i < length ? 0x31 + i % 3 : 0;
  if (variable && length > 0) emu::EmuRam[address - emu::RamStart + length - 1] = 0x45;
}

// Every input length from 1 to 199 tokens.
TEST_F(QrVersion3Sweep, ExpressionTextsOfEveryInputLength) {
  for (int length = 1; length <= 199; ++length) {
    Start(0, 0xC1);
    fw::StateDisp = fw::DispCalculation;
    FillTokens(emu::INPUTBUFTOP.Address(), length, false);
    Check("input " + std::to_string(length));
  }
}

// The list length comes from xListLine, from 1 to 150 values.
TEST_F(QrVersion3Sweep, StatisticsListsOfEveryCount) {
  for (int count = 1; count <= 150; ++count) {
    Start(2, 0x03);
    fw::StateDisp = fw::DispList;
    fw::MODE_sub = 1;
    fw::xListLine = static_cast<uint8_t>(count);
    Check("values " + std::to_string(count));
  }
}

TEST_F(QrVersion3Sweep, TablesOfEveryFunctionLength) {
  for (uint8_t setting = 0; setting <= 2; ++setting)
    for (bool variable : {false, true})
      for (int n = 0; n <= 200; ++n)
        for (int m = 0; m <= 200; ++m) {
          // Skips combinations where a function the setting uses is empty, and the one where both
          // are empty.
          if ((setting == 1 && n == 0) || (setting == 2 && m == 0) || (n == 0 && m == 0)) continue;
          Start(7, 0x88);
          fw::StateDisp = fw::DispList;
          fw::SETupTableGX = setting;
          FillTokens(emu::TBL_FX_KEEP.Address(), n, variable);
          FillTokens(emu::TBL_GX_KEEP.Address(), m, variable);
          Check("setting " + std::to_string(setting) + (variable ? " with variables" : "") + " n " +
                std::to_string(n) + " m " + std::to_string(m));
          // Stops at the first failing combination so one fault does not repeat across the roughly
          // 240,000 runs.
          if (HasFailure()) return;
        }
}

}  // namespace
