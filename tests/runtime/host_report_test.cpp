/*
 * Tests what the emulator hands to the host: the byte layout of HostMailboxBlock,
 * FormatReportNumber's fixed text for a 14-byte number, BuildHostReport's length field and marker,
 * how report text is set and marked, and FillHostStatusRecord's 48-byte record. Plain numbers are
 * checked against a table file of hex and text pairs under DORVELLE_ORACLE_DIR, and special values
 * and exact forms against cases written out in the test. The fixture clears the mailbox before
 * each report test.
 */
#include "runtime/host_report.h"
#include "firmware/system/screen_states.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <string>

#include "firmware/system/admin_mcs.h"
#include "runtime/emu_memory.h"
#include "runtime/host_mailbox.h"
#include "runtime/ram_areas.h"
#include "tests/support/machine_fixture.h"

namespace {

using dorvelle::test::MachineTest;
using Number = std::array<uint8_t, 14>;

TEST(HostMailboxTest, FieldsLieWhereFirmwareAndHostExpectThem) {
  using emu::HostMailboxBlock;
  // Field sizes follow from the offsets: ReportArea 496 bytes, LcdPlane2 2048, ReportLength 4,
  // StatusRecord 48, ReportMarker 4 and ReportText 4040, which leaves 4096 bytes from HostText up
  // to MailboxFlags at 10739.
  EXPECT_EQ(offsetof(HostMailboxBlock, Request), 0u);
  EXPECT_EQ(offsetof(HostMailboxBlock, bKI), 1u);
  EXPECT_EQ(offsetof(HostMailboxBlock, bKO), 2u);
  EXPECT_EQ(offsetof(HostMailboxBlock, ReportArea), 3u);
  EXPECT_EQ(offsetof(HostMailboxBlock, LcdPlane2), 3u + 496);
  EXPECT_EQ(offsetof(HostMailboxBlock, ReportLength), 3u + 496 + 2048);
  EXPECT_EQ(offsetof(HostMailboxBlock, StatusRecord), 3u + 496 + 2048 + 4);
  EXPECT_EQ(offsetof(HostMailboxBlock, ReportMarker), 3u + 496 + 2048 + 4 + 48);
  EXPECT_EQ(offsetof(HostMailboxBlock, ReportText), 3u + 496 + 2048 + 4 + 48 + 4);
  EXPECT_EQ(offsetof(HostMailboxBlock, HostText), 3u + 496 + 2048 + 4 + 48 + 4 + 4040);
  EXPECT_EQ(offsetof(HostMailboxBlock, MailboxFlags), 10739u);
  // StatusRecordFrom4 must point 4 bytes into the record itself.
  EXPECT_EQ(emu::MailboxRefs.StatusRecordFrom4, emu::HostMailbox.StatusRecord.data() + 4);
}

// The buffer is first filled with '#' so that any byte left unwritten shows up; strnlen stops at
// the buffer end if no terminator was written.
std::string Format(const Number& n, int* result = nullptr) {
  char text[emu::ReportNumberTextSize];
  std::memset(text, '#', sizeof text);
  const int r = emu::FormatReportNumber(n.data(), text);
  if (result != nullptr) *result = r;
  return std::string(text, strnlen(text, sizeof text));
}

// Takes the first 28 hex digits, two to a byte, in order.
Number FromHex(const std::string& hex) {
  Number n{};
  for (std::size_t i = 0; i < n.size(); ++i)
    n[i] = static_cast<uint8_t>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
  return n;
}

TEST(FormatReportNumberTest, PlainNumbersMatchTheDecimalOracle) {
  std::ifstream table(DORVELLE_ORACLE_DIR "/report_number.txt");
  ASSERT_TRUE(table) << "missing oracle table";
  std::string hex, expected;
  int rows = 0;
  // Each row holds the number's hex and its expected text, separated by whitespace.
  while (table >> hex >> expected) {
    int result = -1;
    EXPECT_EQ(Format(FromHex(hex), &result), expected) << hex;
    EXPECT_EQ(result, 0) << hex;
    ++rows;
  }
  // Requiring at least ten rows makes an empty or cut-off table fail instead of passing with no
  // checks.
  EXPECT_GE(rows, 10);
}

TEST(FormatReportNumberTest, ZeroSpecialValuesAndTheExactForms) {
  struct Case {
    const char* what;
    Number number;
    std::string text;
    int result;
  };
  const Case cases[] = {
      {"zero", Number{}, "+0.0000000000000000000000E+000", 0},
      {"special value of kind 3", Number{0xF3}, "ERROR", 1},
      {"special value with digits", Number{0xF1, 0x23, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x01}, "ERROR", 1},
      // A fraction whose exponent (here 6) says where its text ends: the digits up to
      // position 6 stay, the rest is blank, and position 25 carries the B.
      {"fraction", Number{0x23, 0x4a, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x06, 0x01},
       "+34a100" + std::string(18, ' ') + "B" + std::string(4, ' '), 0},
      // A compact root form: digits 3-4, r, 0-2, s, 5-6, the second term's sign from the
      // exponent's low byte, digits 11-12, r, 8-10, s, 13-14, blanks and T.
      {"root form", Number{0x83, 0x02, 0x45, 0x06, 0x00, 0x00, 0x11, 0x07, 0x13, 0, 0, 0, 0x05, 0x00},
       "+45r302s06-11r000s07" + std::string(9, ' ') + "T", 0},
  };
  for (const Case& c : cases) {
    int result = -1;
    EXPECT_EQ(Format(c.number, &result), c.text) << c.what;
    EXPECT_EQ(result, c.result) << c.what;
  }
}

TEST(FormatReportNumberTest, FractionWithALargeExponentStaysInItsText) {
  // The exponent would put the terminator far past the 31-byte text.
  Number n{0x21, 0x23, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x90, 0x01};
  // Eight spare bytes beyond the 31-byte text, still '#', show any write past the end once the
  // buffer is passed as the 31-byte array.
  char text[emu::ReportNumberTextSize + 8];
  std::memset(text, '#', sizeof text);
  emu::FormatReportNumber(n.data(), reinterpret_cast<char(&)[emu::ReportNumberTextSize]>(text));
  // The text still ends at byte 30 with B at 25, however large the exponent.
  EXPECT_EQ(text[30], 0);
  EXPECT_EQ(text[25], 'B');
  for (std::size_t i = emu::ReportNumberTextSize; i < sizeof text; ++i) EXPECT_EQ(text[i], '#') << i;
}

class HostReportTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    emu::HostMailbox = {};
  }
};

TEST_F(HostReportTest, ReportLengthCountsTextMarkerAndStatusRecord) {
  emu::BuildHostReport();
  // The length field is four uppercase hex digits: empty text with an unset marker gives 0x31 =
  // 49, the terminator plus the 48-byte record.
  EXPECT_EQ(std::string(emu::HostMailbox.ReportLength.begin(), emu::HostMailbox.ReportLength.end()), "0031");
  EXPECT_EQ(emu::HostMailbox.ReportMarker[0], 0);

  std::memcpy(emu::HostMailbox.ReportText.data(), "1234567890", 11);
  emu::HostMailbox.ReportMarker[0] = 0x33;
  emu::BuildHostReport();
  // Ten characters with a set marker give 10 + 1 + 4 + 48 = 63 = 0x3F.
  EXPECT_EQ(std::string(emu::HostMailbox.ReportLength.begin(), emu::HostMailbox.ReportLength.end()), "003F");
  EXPECT_EQ(emu::HostMailbox.ReportMarker, (std::array<uint8_t, 4>{0x33, 0xFF, 0x00, 0x0F}));
  EXPECT_EQ(emu::HostMailbox.StatusRecord[0], 0x11);
  EXPECT_EQ(emu::HostMailbox.StatusRecord[3], 0x30);
}

TEST_F(HostReportTest, ReportTextWithoutTerminatorIsCountedToTheFieldEnd) {
  // With no zero byte anywhere in the field, the count runs to the field end: 4093 = 0xFFD.
  emu::HostMailbox.ReportText.fill('x');
  emu::BuildHostReport();
  // 4040 characters, the terminator, 4 bytes of marker and the 48-byte record.
  EXPECT_EQ(std::string(emu::HostMailbox.ReportLength.begin(), emu::HostMailbox.ReportLength.end()), "0FFD");
}

TEST_F(HostReportTest, MarkOnlyANonEmptyText) {
  // Empty text leaves the marker at 0; any first character sets it to 0x22.
  emu::MarkHostReportText();
  EXPECT_EQ(emu::HostMailbox.ReportMarker[0], 0);
  emu::HostMailbox.ReportText[0] = 'A';
  emu::MarkHostReportText();
  EXPECT_EQ(emu::HostMailbox.ReportMarker[0], 0x22);
}

// A new text replaces the whole field: nothing of a longer text before it stays behind it.
TEST_F(HostReportTest, SetTextReplacesTheFieldAndMarksOnlyANonEmptyText) {
  struct Case {
    const char* what;
    std::string text;
    uint8_t marker;
    std::size_t kept;  // characters of the text that fit
    uint8_t markerAfter;
  };
  // sizeof works here because ReportText is a std::array of bytes.
  constexpr std::size_t field = sizeof emu::HostMailbox.ReportText;
  const Case cases[] = {
      {"an empty text leaves the marker", "", emu::ReportMarkText, 0, 0x55},
      {"a value text", "-1.5", emu::ReportMarkText, 4, 0x22},
      {"a token line", "\xF0\x12\x31", emu::ReportMarkTokens, 3, 0x33},
      {"a text longer than the field keeps its terminator", std::string(field + 10, 'y'), emu::ReportMarkText,
       field - 1, 0x22},
  };
  for (const Case& c : cases) {
    // Filling with 'x' and setting marker 0x55 first shows that every byte after the text is
    // zeroed and when the marker is left alone.
    emu::HostMailbox.ReportText.fill('x');
    emu::HostMailbox.ReportMarker[0] = 0x55;
    emu::SetHostReportText(c.text, c.marker);
    const auto& field_bytes = emu::HostMailbox.ReportText;
    EXPECT_EQ(std::string(field_bytes.begin(), field_bytes.begin() + c.kept), c.text.substr(0, c.kept))
        << c.what;
    EXPECT_TRUE(std::all_of(field_bytes.begin() + c.kept, field_bytes.end(), [](uint8_t b) {
      return b == 0;
    })) << c.what;
    EXPECT_EQ(emu::HostMailbox.ReportMarker[0], c.markerAfter) << c.what;
  }
}

TEST_F(HostReportTest, StatusRecordInTheInputState) {
  fw::StateInput = fw::InputTyping;
  fw::bCursorX = 37;
  fw::bCursorY = 12;
  fw::cCursorSize = 7;
  fw::cCursorCode = 0xCC;
  fw::SETUP_ANGLE = 5;
  fw::KEY_MODIFY = 0x88;
  // "sin(" as 0xF0 0x12, then 0x04 0x41 (a two-byte pair), 0x31, cursor after them.
  const uint8_t line[] = {0xF0, 0x12, 0x04, 0x41, 0x31, 0x32};
  std::memcpy(emu::INPUTBUFTOP.Data(), line, sizeof line);
  fw::bCursolPos = 5;
  for (int k : {0, 4, 21, 23}) emu::LcdArea[k] = 0x01;
  emu::LcdArea[1] = 0x02;  // only bit 0 lights an indicator

  // Filling with 0xEE first shows that FillHostStatusRecord writes all 48 bytes, zeroing every one
  // it does not set.
  std::array<uint8_t, 48> r{};
  r.fill(0xEE);
  emu::FillHostStatusRecord(r.data());
  std::array<uint8_t, 48> expected{};
  expected[0] = 0x11;
  expected[1] = 0xFF;
  expected[3] = 0x30;
  expected[5] = 37;
  expected[7] = 12;
  expected[8] = 0x87;
  // SETUP_ANGLE 5 gives angle code 2.
  expected[9] = 2;
  expected[10] = 1;
  expected[11] = 1;
  // The cursor at position 5 covers three tokens: F0 12, the pair 04 41, and 31.
  expected[19] = 3;
  expected[20] = 1;  // indicator 0
  expected[38] = 1;  // indicator 21, the last one reported; 4 and 23 are not reported
  EXPECT_EQ(r, expected);
}

// In test mode, on the mode menu or with a result shown, bytes 4 to 7 are 0xFF and byte 8 is 0,
// whatever the cursor holds.
TEST_F(HostReportTest, StatusRecordOutsideTheInputState) {
  struct Case {
    const char* what;
    uint8_t test_mode, state_main, state_input, angle;
    uint8_t angle_code;
  };
  // Angles 4, 6 and 9 give codes 1, 3 and 0.
  const Case cases[] = {
      {"test mode", 1, 0, fw::InputTyping, 4, 1},
      {"mode menu", 0, 1, fw::InputTyping, 6, 3},
      {"result shown", 0, 0, fw::InputResultShown, 9, 0},
  };
  for (const Case& c : cases) {
    fw::IsTestMode = c.test_mode;
    fw::StateMain = c.state_main;
    fw::StateInput = c.state_input;
    fw::SETUP_ANGLE = c.angle;
    fw::bCursorX = 5;
    fw::cCursorSize = 9;
    std::array<uint8_t, 48> r{};
    emu::FillHostStatusRecord(r.data());
    EXPECT_EQ((std::array<uint8_t, 5>{r[4], r[5], r[6], r[7], r[8]}),
              (std::array<uint8_t, 5>{0xFF, 0xFF, 0xFF, 0xFF, 0}))
        << c.what;
    EXPECT_EQ(r[9], c.angle_code) << c.what;
  }
}

TEST_F(HostReportTest, TokenCountStopsAtTheLineEndAndItsZero) {
  emu::INPUTBUFTOP.Data()[0] = 0x31;
  emu::INPUTBUFTOP.Data()[1] = 0x32;
  // Even with the cursor far past the line, counting stops at the zero after 31 32 and gives 2.
  fw::bCursolPos = 250;  // past the line, as a damaged memory image may hold
  std::array<uint8_t, 48> r{};
  emu::FillHostStatusRecord(r.data());
  EXPECT_EQ(r[19], 2);

  std::memset(emu::INPUTBUFTOP.Data(), 0x31, emu::INPUTBUFTOP.Size());
  // The byte after the line is set too, so a count that ran past INPUTBUFTOP would show; it stops
  // at 200.
  emu::EmuRam[emu::INPUTBUFTOP.End() - emu::RamStart] = 0x31;  // the byte after the line
  emu::FillHostStatusRecord(r.data());
  EXPECT_EQ(r[19], 200);
}

}  // namespace
