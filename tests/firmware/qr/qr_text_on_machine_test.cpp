// The QR texts by keys on the running machine: the text the host is given and the symbols on
// the LCD as a standard decoder reads them, from the calculation, the mode menu, the
// identification screen, the error screen, a settings list, the statistics results and a
// Reri Zaz frequency table.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "firmware/system/admin_mcs.h"
#include "runtime/machine_link.h"
#include "tests/firmware/qr/qr_test_support.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/bcd_oracle_table.h"
#include "tests/support/machine_harness.h"

namespace {

using dorvelle::test::MachineHarness;
using qr_test::Modules;

constexpr int kKeyQr = 51;  // under SHIFT
constexpr int kKeyDown = 64;
constexpr int kKeyBack = 72;
const std::string kAddress = "http://q.example.org/ncal/index.php?q=";

// The check rule as the service reads it: a 16-bit state from 0xC3A5; each pair of
// characters (the first low) is XORed in, rotated left by 5 and 0x3C6B added.
std::string CheckValue(const std::string& text) {
  unsigned state = 0xC3A5;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const unsigned pair =
        static_cast<uint8_t>(text[i]) | (i + 1 < text.size() ? static_cast<uint8_t>(text[i + 1]) << 8 : 0);
    const unsigned mixed = (state ^ pair) & 0xFFFF;
    state = (((mixed << 5) | (mixed >> 11)) + 0x3C6B) & 0xFFFF;
  }
  char hex[5];
  std::snprintf(hex, sizeof hex, "%04X", state);
  return hex;
}

// The symbol on the LCD: dot column 64 (120 for the identification), row 2 (4), a module two
// dots square in version 3.
Modules LcdSymbol(const emu::PixelBuffer& pixels, int version, bool identification = false) {
  const int n = 4 * version + 17;
  const int scale = version == 3 ? 2 : 1;
  const int x0 = identification ? 120 : 64, y0 = identification ? 4 : 2;
  Modules modules(n, std::vector<bool>(n));
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c)
      modules[r][c] = (pixels[(y0 + r * scale) * emu::PixelStride + x0 + c * scale] & 3) == 3;
  return modules;
}

class QrTextOnMachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    machine_.Start();
    ASSERT_TRUE(machine_.WaitUntilIdle());  // the mode menu
  }
  void Key(const char* name) {
    machine_.Press(name);
    ASSERT_TRUE(machine_.WaitUntilIdle());
  }
  void Key(int key) {
    machine_.Press(key);
    ASSERT_TRUE(machine_.WaitUntilIdle());
  }
  void Qr() {
    machine_.Press("SHIFT");
    Key(kKeyQr);
  }
  void OnePlusTwo() {
    Key("OK");
    for (const char* key : {"1", "+", "2", "EXE"}) Key(key);
  }
  std::string Pending() { return machine_.Control().PendingText().value_or("<none>"); }

  MachineHarness machine_;
};

// The header's check value covers the characters from "I" up to the settings' last one.
void ExpectHeaderChecks(const std::string& text, std::size_t header_length) {
  ASSERT_GE(text.size(), header_length);
  const std::size_t from = kAddress.size();
  EXPECT_EQ(text.substr(header_length - 4, 4), CheckValue(text.substr(from, header_length - 4 - from)));
}

TEST_F(QrTextOnMachineTest, OnePlusTwoGivesItsTextInOneLargeSymbolOrThreeSmallOnes) {
  for (const uint8_t version : {11, 3}) {
    SCOPED_TRACE(int{version});
    OnePlusTwo();
    fw::SETUP_QRversion = version;
    Qr();
    const std::string text = Pending();
    EXPECT_EQ(text.substr(0, 64), kAddress + "I-035F+U-000000000000+M-C1");
    ExpectHeaderChecks(text, 103);
    const std::string three = "03" + std::string(22, '0') + "0100";
    EXPECT_EQ(text.substr(103), "+Q-" + three + std::string(28, '0') + "+E-31A632");

    std::vector<Modules> symbols{LcdSymbol(machine_.Pixels(), version)};
    if (version == 11) {
      EXPECT_EQ(qr_test::DecodeSymbols(symbols), text);
    } else {
      // 171 characters: pieces of 53, 70 and 48, paged with the down key.
      for (int page = 1; page < 3; ++page) {
        Key(kKeyDown);
        symbols.push_back(LcdSymbol(machine_.Pixels(), version));
      }
      EXPECT_EQ(qr_test::DecodeSymbols(symbols), text);
      EXPECT_EQ(qr_test::DecodeSymbols({symbols[0], symbols[1]}), "") << "one symbol of three is missing";
    }
    Key(kKeyBack);
    Key("HOME");
  }
}

TEST_F(QrTextOnMachineTest, TheMenusTheIdentificationAndTheErrorScreenGiveHeaderTexts) {
  // The mode menu names its highlighted application, the calculation (0xC1).
  Qr();
  std::string text = Pending();
  EXPECT_EQ(text.substr(0, 64), kAddress + "I-035F+U-000000000000+M-X1");
  EXPECT_EQ(text.substr(64, 11), "00000000+S-");
  EXPECT_EQ(text.size(), 80u);
  ExpectHeaderChecks(text, 80);
  EXPECT_EQ(qr_test::DecodeSymbols({LcdSymbol(machine_.Pixels(), 11)}), text);
  Key(kKeyBack);

  Key("SETTINGS");
  text = Pending();
  const std::string covered = "035F" + std::string(16, '0');
  EXPECT_EQ(text, "https://q.example.org/calc/vq/" + covered + CheckValue(covered));
  EXPECT_EQ(CheckValue(covered), "FC1B") << "the identification screen shows the same check digits";
  EXPECT_EQ(qr_test::DecodeSymbols({LcdSymbol(machine_.Pixels(), 3, true)}), text);
  Key(kKeyBack);

  // 1 ÷ 0 = gives the error screen, whose QR key names the error.
  Key("OK");
  for (const char* key : {"1", "÷", "0", "EXE"}) Key(key);
  Qr();
  const int error = static_cast<int>(machine_.Variable("QRinfo"));
  text = Pending();
  ASSERT_EQ(text.substr(0, 63), kAddress + "I-035F+U-000000000000+M-Y");
  const std::string alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
  const char expected = error == 15   ? 'H'
                        : error == 48 ? 'Z'
                        : error == 50 ? 'I'
                        : error == 51 ? 'G'
                                      : alphabet[error & 15];
  EXPECT_EQ(text[63], expected) << "error " << error;
  ExpectHeaderChecks(text, 80);
  EXPECT_EQ(qr_test::DecodeSymbols({LcdSymbol(machine_.Pixels(), 11)}), text);
  Key(kKeyBack);
  Key("AC");

  // A settings list.
  Key("SETTINGS");
  Qr();
  text = Pending();
  EXPECT_EQ(text.substr(0, 64), kAddress + "I-035F+U-000000000000+M-Z0");
  ExpectHeaderChecks(text, 80);
  EXPECT_EQ(qr_test::DecodeSymbols({LcdSymbol(machine_.Pixels(), 11)}), text);
}

// The short number form: the first eight bytes of the number (fifteen digits) in hexadecimal,
// then its exponent word, high byte first.
std::string ShortForm(const fw::BcdNumber& n) {
  std::string out;
  char hex[3];
  for (int i = 0; i < 8; ++i) {
    std::snprintf(hex, sizeof hex, "%02X", n[i]);
    out += hex;
  }
  for (int i : {13, 12}) {
    std::snprintf(hex, sizeof hex, "%02X", n[i]);
    out += hex;
  }
  return out;
}

// The one-variable results of 1, 2, 3, 4 typed in: the QR key on the result list gives the
// header and "+R-" with the thirteen values in the short form (values from fractions, the
// deviations from mpmath, the quartiles by the calculator's rule).
TEST_F(QrTextOnMachineTest, TheStatisticsResultsGiveTheirThirteenValues) {
  for (const char* key : {"→", "OK", "OK"}) Key(key);
  for (const char* value : {"1", "2", "3", "4"}) {
    Key(value);
    Key("OK");
  }
  Key("OK");  // the list's menu
  Key("OK");  // its first item: the result list
  Qr();
  const std::string text = Pending();
  EXPECT_EQ(text.substr(0, 62), kAddress + "I-035F+U-000000000000+M-");
  ExpectHeaderChecks(text, 103);
  const char* values[] = {"2.5", "10", "30", "1.25", "1.1180339887498948482046", "1.6666666666666666666667",
                          "1.2909944487358056283931", "4", "1", "1", "2.5", "3", "4"};
  std::string expected = "+R-";
  for (const char* value : values) expected += ShortForm(dorvelle::test::Num(value));
  EXPECT_EQ(text.substr(103), expected);
  EXPECT_EQ(qr_test::DecodeSymbols({LcdSymbol(machine_.Pixels(), 11)}), text);
}

// The six-character form of a number: its first six digits as two groups of three and the
// exponent word's low twelve bits as a third, each group written as two characters of the
// 32-character alphabet.
std::string SixForm(const fw::BcdNumber& n) {
  static const char alphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
  const int digits[6] = {n[0] & 15, n[1] >> 4, n[1] & 15, n[2] >> 4, n[2] & 15, n[3] >> 4};
  const int groups[3] = {digits[0] * 100 + digits[1] * 10 + digits[2], digits[3] * 100 + digits[4] * 10 + digits[5],
                         (n[13] & 15) * 100 + (n[12] >> 4) * 10 + (n[12] & 15)};
  std::string out;
  for (const int g : groups) {
    out += alphabet[g / 32];
    out += alphabet[g % 32];
  }
  return out;
}

// One die thrown five times from the seed "#2", its frequency table: the QR key gives the
// header, "+C-" with the count of dice, the attempts and the table's screen flag (0 on the
// frequency table), then "+T-" and the six counts (tests/oracle/dice_coin.py's model).
TEST_F(QrTextOnMachineTest, AReriZazFrequencyTableGivesItsCounts) {
  const dorvelle::test::OracleRow* table = nullptr;
  const auto rows = dorvelle::test::ReadOracleTable("dice_coin.txt");
  for (const auto& row : rows)
    if (row.line.rfind("table dice 1 5 2 1 ", 0) == 0) table = &row;
  ASSERT_NE(table, nullptr);
  for (const char* key : {"←", "OK"}) Key(key);  // the Reri Zaz
  for (const char* key : {"OK", "↓", "↓", "OK", "↓", "↓", "OK", "OK", "OK", "BACK", "↓", "OK"}) Key(key);
  Qr();
  const std::string text = Pending();
  EXPECT_EQ(text.substr(0, 62), kAddress + "I-035F+U-000000000000+M-");
  ExpectHeaderChecks(text, 103);
  std::string expected = "+C-" + ShortForm(dorvelle::test::Num("1")) + ShortForm(dorvelle::test::Num("5")) +
                         ShortForm(fw::BcdNumber{}) + "+T-";
  const std::string& counts = table->fields[6];
  for (std::size_t at = 0; at != std::string::npos;) {
    const std::size_t comma = counts.find(',', at);
    expected += SixForm(dorvelle::test::Num(counts.substr(at, comma == std::string::npos ? comma : comma - at)));
    at = comma == std::string::npos ? comma : comma + 1;
  }
  EXPECT_EQ(text.substr(103), expected);
  EXPECT_EQ(qr_test::DecodeSymbols({LcdSymbol(machine_.Pixels(), 11)}), text);
}

}  // namespace
