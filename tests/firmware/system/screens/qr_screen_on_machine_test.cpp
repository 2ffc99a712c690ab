// The QR screen on the running machine, over texts of fixed pages: what the host is given,
// the symbols on the LCD as a standard decoder reads them, the keys and the refusals.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/bitmap_blits.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/modes.h"
#include "firmware/system/screens/qr_screen.h"
#include "firmware/system/text/firmware_pictures.h"
#include "runtime/host_mailbox.h"
#include "runtime/host_window.h"
#include "runtime/machine_link.h"
#include "tests/firmware/qr/qr_test_support.h"
#include "tests/support/machine_harness.h"

namespace {

using dorvelle::test::MachineHarness;
using qr_test::Modules;

// The text the screen is given, page by page, or a failure answer instead.
std::vector<std::string> Pages;
std::atomic<int> Failure{0};
std::atomic<int> Calls{0};
std::atomic<int> FailingPage{0};  // the page (from 1) that answers Failure; 0 every page

int FixedPages(fw::QrBuildState& state, fw::QrTextRecord& record) {
  ++Calls;
  if (Pages.empty()) return -1;
  const std::size_t page = state.state;
  if (Failure != 0 && (FailingPage == 0 || FailingPage == static_cast<int>(page) + 1)) return Failure;
  uint8_t parity = 0;
  for (const std::string& p : Pages)
    for (char c : p) parity ^= static_cast<uint8_t>(c);
  record.page_count = static_cast<uint8_t>(Pages.size());
  record.page_number = static_cast<uint8_t>(page + 1);
  record.parity = parity;
  std::copy(Pages[page].begin(), Pages[page].end(), record.text);
  state.state = page + 1 < Pages.size() ? static_cast<uint32_t>(page + 1) : 0;
  return static_cast<int>(Pages[page].size());
}

std::string Joined() {
  std::string whole;
  for (const std::string& p : Pages) whole += p;
  return whole;
}

constexpr int kKeyQr = 51;  // under SHIFT
constexpr int kKeyDown = 64;
constexpr int kKeyLeft = 73;
constexpr int kKeyRight = 75;
constexpr int kKeyBack = 72;

struct Placement {
  int x, y, scale, size;
};

Placement PlacementOf(int version, bool identification) {
  const int scale = version == 3 ? 2 : 1;
  return {identification ? 120 : 64, identification ? 4 : 2, scale, 4 * version + 17};
}

int Grey(const emu::PixelBuffer& pixels, int x, int y) {
  return pixels[y * emu::PixelStride + x] & 3;
}

// The symbol as the LCD shows it; `fault` names a module that is not one colour.
Modules LcdModules(const emu::PixelBuffer& pixels, const Placement& at, std::string& fault) {
  Modules modules(at.size, std::vector<bool>(at.size));
  for (int r = 0; r < at.size; ++r)
    for (int c = 0; c < at.size; ++c) {
      const int first = Grey(pixels, at.x + c * at.scale, at.y + r * at.scale);
      for (int dy = 0; dy < at.scale; ++dy)
        for (int dx = 0; dx < at.scale; ++dx)
          if (Grey(pixels, at.x + c * at.scale + dx, at.y + r * at.scale + dy) != first ||
              (first != 0 && first != 3))
            fault = "module " + std::to_string(r) + "," + std::to_string(c);
      modules[r][c] = first == 3;
    }
  return modules;
}

// The mask and level from the format bits down column 8, as the standard places them.
struct Format {
  int level;  // the indicator bits: 1 L, 0 M
  int mask;
};
Format FormatOf(const Modules& m) {
  const int n = static_cast<int>(m.size());
  int word = 0;
  for (int i = 0; i < 15; ++i) {
    const int row = i < 6 ? i : i < 8 ? i + 1 : n - 15 + i;
    if (m[row][8]) word |= 1 << i;
  }
  word ^= 0x5412;
  return {(word >> 13) & 3, (word >> 10) & 7};
}

// Columns within four modules left and right of the symbol are blank on every row.
bool QuietBesides(const emu::PixelBuffer& pixels, const Placement& at) {
  const int border = 4 * at.scale;
  const int right = at.x + at.size * at.scale;
  for (int y = 1; y < 64; ++y)
    for (int x = at.x - border; x < right + border; ++x)
      if ((x < at.x || x >= right) && x >= 0 && x < 192 && Grey(pixels, x, y) != 0) return false;
  return true;
}

class QrScreenOnMachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Pages.clear();
    Failure = 0;
    FailingPage = 0;
    Calls = 0;
    fw::QrTextBuilder = FixedPages;
    machine_.Start();
    ASSERT_TRUE(machine_.WaitUntilIdle());  // the mode menu
  }
  void TearDown() override {
    machine_.Stop();
    fw::QrTextBuilder = fw::BuildQrText;
  }

  void Key(int key) {
    machine_.Press(key);
    ASSERT_TRUE(machine_.WaitUntilIdle());
  }
  void Key(const char* name) {
    machine_.Press(name);
    ASSERT_TRUE(machine_.WaitUntilIdle());
  }
  // Into the calculation, the QR version set, and the QR key.
  void OpenFromCalculation(uint8_t version) {
    Key("OK");
    fw::SETUP_QRversion = version;
    machine_.Press("SHIFT");
    Key(kKeyQr);
  }
  int TextWindowCloses() {
    int closes = 0;
    for (const auto& m : machine_.Window().Messages())
      if (m.message == emu::TextWindowMessage && m.wparam == 0) ++closes;
    return closes;
  }
  std::string ReportText() { return machine_.ReportText(); }

  MachineHarness machine_;
};

std::string Hex2(int v) {
  static const char* digits = "0123456789ABCDEF";
  return {digits[(v >> 4) & 15], digits[v & 15]};
}

// A symbol of a longer text carries the structured-append header, which a decoder reads only
// with the other symbols of its text: each page under each mask is read beside the other page.
TEST_F(QrScreenOnMachineTest, PagesAndMasksOfBothVersionsDecodeToTheirTexts) {
  struct Case {
    uint8_t version;
    std::vector<std::string> pages;
    int host_kind;
  };
  const std::string address = "HTTP://DORVELLE.EXAMPLE/ncal/index.php?q=I-035F+U-000000000000";
  const Case cases[] = {
      {11, {address + "+M-C1000000+E-3132", "+R-" + std::string(120, '7') + "+C-ABCDEF"}, emu::TextKindQr11},
      {3, {address.substr(0, 40), address.substr(40) + "+R-42"}, emu::TextKindQr},
      {11, {address + "+R-1"}, emu::TextKindQr11},
      {3, {"+R-3.14159"}, emu::TextKindQr},
  };
  constexpr int kMaskOrder[] = {4, 0, 1, 2, 3, 5, 6, 7};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "version " << int{c.version} << ", " << c.pages.size() << " pages");
    machine_.Window().ClearMessages();
    Calls = 0;
    Pages = c.pages;
    OpenFromCalculation(c.version);
    EXPECT_EQ(machine_.Control().PendingText(), Joined());
    EXPECT_EQ(machine_.Control().TextKind(), c.host_kind);
    uint8_t parity = 0;
    for (char ch : Joined()) parity ^= static_cast<uint8_t>(ch);
    const int count = static_cast<int>(Pages.size());

    const Placement at = PlacementOf(c.version, false);
    std::vector<std::vector<Modules>> shots(count);  // [page][mask step]
    for (int page = 0; page < count; ++page) {
      const uint8_t page_byte = count == 1 ? 0 : (page << 4 | (count - 1));
      EXPECT_EQ(ReportText(), Hex2(parity) + Hex2(page_byte) + ":" + Pages[page]);
      for (int step = 0; step <= 8; ++step) {
        const emu::PixelBuffer pixels = machine_.Pixels();
        std::string fault;
        const Modules modules = LcdModules(pixels, at, fault);
        EXPECT_EQ(fault, "") << machine_.ScreenArt();
        const Format format = FormatOf(modules);
        EXPECT_EQ(format.mask, kMaskOrder[step % 8]) << "step " << step;
        EXPECT_EQ(format.level, c.version == 11 ? 0 : 1);
        EXPECT_TRUE(QuietBesides(pixels, at)) << machine_.ScreenArt();
        shots[page].push_back(modules);
        Key(22);  // the digit 5: the next mask, the same text
      }
      EXPECT_EQ(Calls, count + page + 1) << "the mask key does not build the text again";
      Key(kKeyDown);
    }
    for (int step = 0; step < 8; ++step) {
      if (count == 1) {
        EXPECT_EQ(qr_test::DecodeSymbols({shots[0][step]}), Joined()) << "step " << step;
        continue;
      }
      EXPECT_EQ(qr_test::DecodeSymbols({shots[0][step], shots[1][0]}), Joined()) << "step " << step;
      EXPECT_EQ(qr_test::DecodeSymbols({shots[0][0], shots[1][step]}), Joined()) << "step " << step;
    }
    // One symbol ignores the down key (still mask 0 after the ninth press of 5); two pages
    // alternate: the first again, under mask 4.
    std::string fault;
    EXPECT_EQ(FormatOf(LcdModules(machine_.Pixels(), at, fault)).mask, count == 1 ? 0 : 4);
    if (count == 2) {
      EXPECT_EQ(ReportText(), Hex2(parity) + "01:" + Pages[0]);
    }
    Key(kKeyBack);
    EXPECT_EQ(machine_.Control().PendingText(), std::nullopt);
    EXPECT_EQ(TextWindowCloses(), 1);
    EXPECT_EQ(machine_.Variable("StateMain"), 0u);
    Key("HOME");
  }
}

// The identification screen from the mode menu's SETTINGS key: always version 3 and
// request 7, the model characters and their check value beside the symbol, AC answers 3.
TEST_F(QrScreenOnMachineTest, IdentificationScreenShowsItsLinesBesideAVersion3Symbol) {
  fw::SETUP_QRversion = 11;
  Pages = {"HTTP://DORVELLE.EXAMPLE/ncal/index.php?q=I-035F"};
  Key("SETTINGS");
  EXPECT_EQ(machine_.Control().PendingText(), Pages[0]);
  EXPECT_EQ(machine_.Control().TextKind(), emu::TextKindQr);
  const Placement at = PlacementOf(3, true);
  const emu::PixelBuffer pixels = machine_.Pixels();
  std::string fault;
  const Modules modules = LcdModules(pixels, at, fault);
  EXPECT_EQ(fault, "") << machine_.ScreenArt();
  EXPECT_EQ(qr_test::DecodeSymbols({modules}), Pages[0]);
  EXPECT_TRUE(QuietBesides(pixels, at)) << machine_.ScreenArt();
  const std::string art = machine_.ScreenArt();

  // Expected: the same drawing primitives given the lines, the check value from the table
  // the independent model wrote for "035F" and sixteen "0".
  machine_.Press(kKeyBack);
  ASSERT_TRUE(machine_.WaitUntilIdle());
  EXPECT_EQ(machine_.Variable("StateMain"), 1u);
  machine_.Stop();
  fw::IsWriteVRAM = 1;
  fw::ClearVram(fw::ClearFirstPage);
  fw::bFontSize = 10;
  fw::bWriteType = 0;
  fw::DrawString(0, 2, "ID");
  fw::DrawString(0, 15,
                 "035F\x60"
                 "0000");
  fw::DrawString(0, 28,
                 "0000\x60"
                 "0000");
  fw::DrawString(0, 41,
                 "0000\x60"
                 "FC1B");
  fw::BlitBitmapShifted(77, 19, 30, 34, fw::QrIdentityPicture.data(), fw::QrIdentityPicture.data());
  fw::BlitBitmapShifted(1, 56, 27, 7, fw::QrBackHint.data(), fw::QrBackHint.data());
  const fw::PagePlanes page = fw::FirstPage();
  for (int y = 1; y < 64; ++y)
    for (int x = 0; x < 112; ++x)
      ASSERT_EQ(Grey(pixels, x, y), qr_test::Grey(page, x, y)) << "dot " << x << "," << y << "\n" << art;
}

// The error screen's QR key: the screen of kind 5, and what each refusal shows before the
// error screen comes back.
TEST_F(QrScreenOnMachineTest, TheErrorScreensQrKeyAndItsAnswers) {
  Key("OK");
  Key(11);  // 1
  Key(14);  // +
  Key("EXE");
  const std::string error = ReportText();
  ASSERT_EQ(error.substr(0, 6), "Syntax");

  Pages = {"HTTP://DORVELLE.EXAMPLE/ncal/index.php?q=E-02"};
  machine_.Press("SHIFT");
  Key(kKeyQr);
  EXPECT_EQ(machine_.Control().PendingText(), Pages[0]);
  EXPECT_EQ(fw::QRinfo, 2);  // the error number
  Key(kKeyBack);
  EXPECT_EQ(machine_.Control().PendingText(), std::nullopt);
  EXPECT_EQ(ReportText(), error) << "the error screen again";

  struct Case {
    int failure;
    std::string shown;  // the report of what the refusal shows
  };
  for (const Case& c : {Case{-3, ""}, Case{-2, "ACBREAK"}}) {
    Failure = c.failure;
    machine_.Window().ClearMessages();
    machine_.Press("SHIFT");
    Key(kKeyQr);
    if (!c.shown.empty()) {
      EXPECT_EQ(ReportText().substr(0, c.shown.size()), c.shown);
    }
    EXPECT_EQ(TextWindowCloses(), 0) << "no page reached the host";
    Key("AC");
    EXPECT_EQ(ReportText(), error) << c.failure;
  }

  // HOME on the QR screen leaves the error screen for the mode menu.
  Failure = 0;
  machine_.Press("SHIFT");
  Key(kKeyQr);
  Key("HOME");
  EXPECT_EQ(machine_.Variable("StateMain"), 1u);
}

// The screen opened straight by a routine that records its answer.
std::atomic<int> NextKind{-1};
std::mutex AnswersLock;
std::vector<int> Answers;

void QrWhenAsked() {
  for (;;) {
    const int kind = NextKind.exchange(-1);
    if (kind < 0) {
      fw::ReadKey();
      continue;
    }
    fw::StateMain = 1;
    const uint8_t answer = fw::ShowQrCode(static_cast<uint8_t>(kind), 2);
    std::lock_guard lock(AnswersLock);
    Answers.push_back(answer);
  }
}

class QrScreenAnswersTest : public QrScreenOnMachineTest {
 protected:
  void SetUp() override {
    Pages.clear();
    Failure = 0;
    FailingPage = 0;
    fw::QrTextBuilder = FixedPages;
    {
      std::lock_guard lock(AnswersLock);
      Answers.clear();
    }
    fw::MODE_Main = fw::ModeCalculation;
    fw::SETUP_QRversion = 11;
    fw::Contrast_for_QR = 18;
    machine_.UseFirmwareMain(QrWhenAsked);
    machine_.Start();
    ASSERT_TRUE(machine_.WaitUntilIdle());
  }
  // Opens the screen of `kind` and types `keys`: the answers so far.
  std::vector<int> Run(int kind, std::initializer_list<std::string_view> keys) {
    machine_.Window().ClearMessages();
    NextKind = kind;
    machine_.Press("1");
    EXPECT_TRUE(machine_.WaitUntilIdle());
    for (std::string_view key : keys) {
      machine_.Press(key);
      EXPECT_TRUE(machine_.WaitUntilIdle()) << key;
    }
    std::lock_guard lock(AnswersLock);
    return Answers;
  }
};

TEST_F(QrScreenAnswersTest, KeysRefusalsAndFailuresGiveTheirAnswers) {
  struct Case {
    const char* what;
    int kind;
    uint8_t version;
    std::vector<std::string> pages;
    int failure, failing_page;
    std::vector<std::string_view> keys;
    int answer;
    int closes;  // request 6
  };
  const std::string page = "HTTP://DORVELLE.EXAMPLE/Q";
  const std::vector<std::string> seventeen(17, "P");
  const Case cases[] = {
      {"BACK", 0, 11, {page}, 0, 0, {"BACK"}, 1, 1},
      {"AC", 0, 11, {page}, 0, 0, {"AC"}, 1, 1},
      {"HOME", 4, 11, {page}, 0, 0, {"HOME"}, 2, 1},
      {"identification AC", 8, 11, {page}, 0, 0, {"AC"}, 3, 1},
      {"identification BACK", 8, 11, {page}, 0, 0, {"BACK"}, 1, 1},
      {"keys that do nothing", 0, 11, {page}, 0, 0, {"7", "SHIFT", "OK", "BACK"}, 1, 1},
      {"no text", 0, 11, {}, 0, 0, {}, 0, 0},
      {"refused at once", 0, 11, {page}, -3, 0, {}, 253, 0},
      {"not computed at once", 0, 11, {page}, -2, 0, {}, 254, 0},
      {"more pages than the header numbers", 0, 11, seventeen, 0, 0, {}, 253, 0},
      {"a page too long for version 3", 0, 3, {std::string(90, '1')}, 0, 0, {}, 0, 1},
      {"the second page not computed", 0, 11, {page, page}, -2, 2, {"OK"}, 254, 1},
      {"the second page refused", 6, 3, {page, page}, -3, 2, {"OK"}, 253, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Pages = c.pages;
    Failure = c.failure;
    FailingPage = c.failing_page;
    fw::SETUP_QRversion = c.version;
    std::vector<std::string_view> keys = c.keys;
    const std::size_t before = Run(-1, {}).size();
    machine_.Window().ClearMessages();
    NextKind = c.kind;
    machine_.Press("1");
    ASSERT_TRUE(machine_.WaitUntilIdle());
    for (std::string_view key : keys) {
      machine_.Press(key);
      ASSERT_TRUE(machine_.WaitUntilIdle()) << key;
    }
    std::vector<int> answers;
    {
      std::lock_guard lock(AnswersLock);
      answers = Answers;
    }
    ASSERT_EQ(answers.size(), before + 1);
    EXPECT_EQ(answers.back(), c.answer);
    EXPECT_EQ(TextWindowCloses(), c.closes);
    EXPECT_EQ(machine_.Variable("StateMain"), 1u);
  }
}

TEST_F(QrScreenAnswersTest, TheHostCopyStopsAtItsAreaAndIsTerminated) {
  // Twelve pages of 400 characters: the host area takes 4095 and the terminator.
  Pages.assign(12, std::string(400, 'Q'));
  emu::HostMailbox.HostText.fill('#');
  Run(0, {});
  const auto& host = emu::HostMailbox.HostText;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(host.data())), std::string(4095, 'Q'));
  EXPECT_EQ(host[4095], 0);
  // Each page is too long for a symbol: the screen ends at once with 0.
  std::lock_guard lock(AnswersLock);
  EXPECT_EQ(Answers, std::vector<int>{0});
}

TEST_F(QrScreenAnswersTest, ContrastStaysWithinItsRange) {
  Pages = {"HTTP://DORVELLE.EXAMPLE/C"};
  Run(0, {});
  EXPECT_EQ(machine_.Variable("StateMain"), 2u);
  machine_.Press(kKeyRight);
  ASSERT_TRUE(machine_.WaitUntilIdle());
  EXPECT_EQ(machine_.Variable("Contrast_for_QR"), 19u);
  EXPECT_EQ(machine_.Variable("IsRepeatKey"), fw::KeyRepeatOn);
  for (int i = 0; i < 12; ++i) machine_.Press(kKeyRight);
  ASSERT_TRUE(machine_.WaitUntilIdle());
  EXPECT_EQ(machine_.Variable("Contrast_for_QR"), 27u);
  EXPECT_EQ(machine_.Variable("IsRepeatKey"), fw::KeyRepeatOff);
  for (int i = 0; i < 25; ++i) machine_.Press(kKeyLeft);
  ASSERT_TRUE(machine_.WaitUntilIdle());
  EXPECT_EQ(machine_.Variable("Contrast_for_QR"), 9u);
  EXPECT_EQ(machine_.Variable("IsRepeatKey"), fw::KeyRepeatOff);
  machine_.Press(kKeyBack);
  ASSERT_TRUE(machine_.WaitUntilIdle());
  std::lock_guard lock(AnswersLock);
  EXPECT_EQ(Answers, std::vector<int>{1});
}

TEST(QrChecksumTest, EqualsTheIndependentModel) {
  std::ifstream file(std::string(DORVELLE_ORACLE_DIR) + "/qr_checksum.txt");
  std::string line;
  int rows = 0;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    int length;
    std::string hex, expected;
    words >> length >> hex >> expected;
    const std::vector<uint8_t> bytes = hex == "-" ? std::vector<uint8_t>{} : qr_test::FromHex(hex);
    char got[5];
    std::snprintf(got, sizeof got, "%04X", fw::ChecksumText(bytes.data(), length));
    EXPECT_EQ(got, expected) << line;
    ++rows;
  }
  EXPECT_GT(rows, 20);
}

}  // namespace
