#include "firmware/system/input/token_strings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "runtime/emu_memory.h"
#include "runtime/ram_areas.h"
#include "runtime/register_file.h"
#include "tests/support/machine_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::span<const uint8_t> Span(const Bytes& bytes) {
  return {bytes.data(), bytes.size()};
}

TEST(TokenStringTest, ReadTokenByTheTwoByteRule) {
  const struct {
    Bytes buffer;
    uint16_t code;
  } cases[] = {
      {{}, 0},            // no string
      {{0x00, 0x31}, 0},  // at the terminator
      {{0x31, 0x00}, 0x31},
      {{0xEF, 0x20}, 0xEF},    // the last one-byte lead
      {{0xF0, 0x20}, 0xF020},  // the first two-byte lead
      {{0xFB, 0x20, 0x00}, 0xFB20},
      {{0xFB, 0x00, 0x00}, 0xFB00},  // a second byte of zero is no terminator
      {{0xFE, 0xFF}, 0xFEFF},
      {{0x04, 0xA3, 0x00}, 0x04},  // the 0x04 pair is not a token pair
      {{0xFB}, 0},                 // the second byte would lie past the buffer
  };
  for (const auto& c : cases)
    EXPECT_EQ(fw::ReadToken(Span(c.buffer)), c.code) << testing::PrintToString(c.buffer);
}

TEST(TokenStringTest, PrevTokenStartLooksTwoBytesBack) {
  const Bytes text{0xFB, 0x31, 0xFD, 0x20, 0x32, 0xFB, 0xF5, 0x33, 0x00};
  const uint8_t* s = text.data();
  const struct {
    const uint8_t* start;
    const uint8_t* p;
    const uint8_t* previous;
  } cases[] = {
      {s, s, nullptr},            // at the start
      {s + 1, s, nullptr},        // before the start
      {nullptr, s + 1, nullptr},  // no string
      {s, s + 1, s},              // one past the start, though the start is a lead byte
      {s, s + 2, s},              // after the pair 0xFB 0x31
      {s, s + 4, s + 2},          // after the pair 0xFD 0x20
      {s, s + 5, s + 4},          // after the one-byte token 0x32
      {s, s + 7, s + 5},          // after the pair 0xFB 0xF5
      // 0x33 follows a pair whose second byte is 0xF5, and is taken for part of a pair.
      {s, s + 8, s + 6},
      {s + 4, s + 5, s + 4},
  };
  for (const auto& c : cases)
    EXPECT_EQ(fw::PrevTokenStart(c.start, c.p), c.previous)
        << "start " << (c.start ? c.start - s : -1) << ", p " << (c.p - s);
}

TEST(TokenStringTest, CountTokensCountsPairsOfBothKinds) {
  const struct {
    Bytes buffer;
    uint16_t count;
  } cases[] = {
      {{}, 0},
      {{0x00}, 0},
      {{0x04, 0xA3, 0x35, 0x00}, 2},
      {{0xFB, 0x20, 0xFD, 0x01, 0xFE, 0x00, 0x00}, 3},  // the last second byte is zero
      {{0x31, 0x00, 0x32, 0x00}, 1},                    // stops at the first terminator
      {{0x04, 0x00, 0x31, 0x00}, 2},                    // 0x04 takes the zero after it
      {{0x31, 0x32, 0x33}, 3},                          // the buffer's end ends the string
      {{0x31, 0xFB}, 1},                                // a pair cut off by the buffer's end
      {{0x31, 0x04}, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(fw::CountTokens(Span(c.buffer)), c.count) << testing::PrintToString(c.buffer);
}

TEST(TokenStringTest, FindTokenWalksByTokens) {
  const Bytes pairs{0xFB, 0x20, 0xFD, 0x31, 0xFB, 0x2D, 0x00, 0x2D};
  const Bytes narrow{0x04, 0xA3, 0x35, 0x00};
  const Bytes hidden_terminator{0xFB, 0x00, 0x31, 0x00};
  const Bytes cut{0x31, 0xFB};
  const struct {
    const Bytes* text;
    uint16_t code;
    int at;  // -1: not found
  } cases[] = {
      {&pairs, 0xFB20, 0},
      {&pairs, 0xFD31, 2},
      {&pairs, 0xFB2D, 4},
      {&pairs, 0x20, -1},  // second bytes never match on their own
      {&pairs, 0x31, -1},
      {&pairs, 0x2D, -1},  // the 0x2D after the terminator is not in the string
      {&pairs, 0x2031, -1},
      {&pairs, 0x00, -1},
      {&narrow, 0xA3, 1},  // the 0x04 pair is not known here
      {&narrow, 0x35, 2},
      {&hidden_terminator, 0x31, 2},
      {&hidden_terminator, 0xFB00, 0},
      {&cut, 0x31, 0},
      {&cut, 0xFB00, -1},
  };
  for (const auto& c : cases) {
    const uint8_t* found = fw::FindToken(Span(*c.text), c.code);
    EXPECT_EQ(found ? found - c.text->data() : -1, c.at)
        << testing::PrintToString(*c.text) << " code 0x" << std::hex << c.code;
  }
  EXPECT_EQ(fw::FindToken({}, 0x31), nullptr);
}

TEST(TokenStringTest, IsNumberTokenAnswersInR0AndZ) {
  const struct {
    uint8_t byte;
    uint8_t answer;
  } cases[] = {{0x30, 1}, {0x35, 1}, {0x39, 1}, {0x2E, 1}, {0x2D, 1}, {0x2C, 0},
               {0x2F, 0}, {0x3A, 0}, {0x00, 0}, {0xFB, 0}, {0xB0, 0}};
  for (const auto& c : cases) {
    emu::Regs.R[0] = 0x77;
    emu::Regs.PSW = c.answer ? emu::FlagZ : 0;
    EXPECT_EQ(fw::IsNumberToken(&c.byte), c.answer) << std::hex << int{c.byte};
    EXPECT_EQ(emu::Regs.R[0], c.answer);
    EXPECT_EQ(emu::Regs.Flag(emu::FlagZ), c.answer == 0);
  }
}

// Copies into a 6-byte destination that starts out full of 0xEE.
struct CopyCase {
  Bytes source;
  uint16_t n;  // for CopyTokensFrom
  Bytes destination;
};

void ExpectCopies(const CopyCase& c, bool from) {
  Bytes destination(6, 0xEE);
  const uint8_t* result = from ? fw::CopyTokensFrom(destination, Span(c.source), c.n)
                               : fw::CopyTokenString(destination, Span(c.source));
  EXPECT_EQ(result, destination.data());
  EXPECT_EQ(destination, c.destination) << testing::PrintToString(c.source) << " n " << c.n;
}

TEST(TokenStringTest, CopyTokenStringCopiesBytesWithTheTerminator) {
  const CopyCase cases[] = {
      // A byte copy: it ends at the first zero, even after a lead byte.
      {{0x31, 0xFB, 0x00, 0x00, 0x77}, 0, {0x31, 0xFB, 0x00, 0xEE, 0xEE, 0xEE}},
      {{0x00, 0x31}, 0, {0x00, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},
      {{}, 0, {0x00, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},
      // No terminator before the buffer's end: the copy is terminated all the same.
      {{0x31, 0x32}, 0, {0x31, 0x32, 0x00, 0xEE, 0xEE, 0xEE}},
      // Five bytes and the terminator fill the destination exactly; longer strings are cut.
      {{1, 2, 3, 4, 5, 0}, 0, {1, 2, 3, 4, 5, 0}},
      {{1, 2, 3, 4, 5, 6, 7, 0}, 0, {1, 2, 3, 4, 5, 0}},
  };
  for (const auto& c : cases) ExpectCopies(c, false);

  Bytes nothing;
  const Bytes source{0x31, 0x00};
  EXPECT_EQ(fw::CopyTokenString(nothing, Span(source)), nothing.data());
}

TEST(TokenStringTest, CopyTokensFromSkipsTokensByTheTwoByteRule) {
  const Bytes text{0xFB, 0x20, 0x04, 0x31, 0x00, 0x32, 0x00};  // tokens FB20, 04, 31
  const CopyCase cases[] = {
      {text, 0, {0xFB, 0x20, 0x04, 0x31, 0x00, 0xEE}},
      {text, 1, {0xFB, 0x20, 0x04, 0x31, 0x00, 0xEE}},
      {text, 2, {0x04, 0x31, 0x00, 0xEE, 0xEE, 0xEE}},
      {text, 3, {0x31, 0x00, 0xEE, 0xEE, 0xEE, 0xEE}},
      {text, 4, {0x00, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},
      // The skip does not stop at the terminator...
      {text, 5, {0x32, 0x00, 0xEE, 0xEE, 0xEE, 0xEE}},
      // ...but it does at the buffer's end, however many tokens are asked for.
      {text, 8, {0x00, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},
      {text, 0xFFFF, {0x00, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},
      {{0x31, 0xFB}, 3, {0x00, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},  // a lead byte last
  };
  for (const auto& c : cases) ExpectCopies(c, true);
}

class TokenBufferTest : public dorvelle::test::MachineTest {};

// The buffers come from the user's memory file and may hold anything.
TEST_F(TokenBufferTest, WalkersStayInsideAnUnterminatedBuffer) {
  const std::span<const uint8_t> input{emu::INPUTBUFTOP.Data(), emu::INPUTBUFTOP.Size()};
  std::fill(emu::INPUTBUFTOP.Data(), emu::INPUTBUFTOP.Data() + 200, uint8_t{0x31});
  emu::CALCBUFTOP[0] = 0x32;  // the byte after the buffer
  EXPECT_EQ(fw::CountTokens(input), 200);
  EXPECT_EQ(fw::FindToken(input, 0x32), nullptr);

  emu::INPUTBUFTOP[199] = 0xFB;  // its second byte would be the next buffer's first
  EXPECT_EQ(fw::CountTokens(input), 199);
  EXPECT_EQ(fw::FindToken(input, 0xFB32), nullptr);
  EXPECT_EQ(fw::ReadToken(input.subspan(199)), 0);

  // Copied whole, with a terminator after it.
  const std::span<uint8_t> multi{emu::MULTIREPBUFTOP.Data(), emu::MULTIREPBUFTOP.Size()};
  std::fill(multi.begin(), multi.end(), uint8_t{0xEE});
  fw::CopyTokenString(multi, input);
  EXPECT_EQ(std::count(multi.begin(), multi.begin() + 199, 0x31), 199);
  EXPECT_EQ(multi[199], 0xFB);
  EXPECT_EQ(multi[200], 0x00);
  EXPECT_EQ(multi[201], 0xEE);
}

// A history string may be longer than 255 bytes; it is copied whole.
TEST_F(TokenBufferTest, CopiesStringsOfMoreThan255Bytes) {
  const std::span<uint8_t> history{emu::MULTIREPBUFTOP.Data(), emu::MULTIREPBUFTOP.Size()};
  std::fill(history.begin(), history.begin() + 300, uint8_t{0x35});
  history[300] = 0;
  std::vector<uint8_t> copy(400, 0xEE);
  fw::CopyTokenString(copy, history);
  EXPECT_EQ(std::count(copy.begin(), copy.end(), 0x35), 300);
  EXPECT_EQ(copy[300], 0x00);
  EXPECT_EQ(copy[301], 0xEE);
}

}  // namespace
