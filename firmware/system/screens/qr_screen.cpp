// The QR screen: the whole text goes to the host first, then the symbols are drawn one page
// at a time while the user pages through them, cycles the masks or changes the contrast.
#include "firmware/system/screens/qr_screen.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "firmware/qr/qr_encode.h"
#include "firmware/qr/qr_symbol.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/bitmap_blits.h"
#include "firmware/system/display/busy_indicator.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/lcd_planes.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/text/charset.h"
#include "firmware/system/text/firmware_pictures.h"
#include "firmware/system/text/token_codes.h"
#include "runtime/firmware_main.h"
#include "runtime/firmware_wait.h"
#include "runtime/host_mailbox.h"
#include "runtime/host_report.h"

namespace fw {

// Every page the screen uses, both the host copy and the drawn symbols, comes through this
// pointer.
QrTextSource QrTextBuilder = BuildQrText;

namespace {

constexpr uint8_t kIdentificationKind = 8;
constexpr uint8_t kVersionSmall = 3;
constexpr uint8_t kVersionLarge = 11;
constexpr int kSmallPageBytes = 81;  // the most a version-3 symbol carries at level L
constexpr int kMostAppendedPages = 16;  // what the structured-append byte can number
// One byte of the host text is kept for the terminator CopyWholeTextToHost writes.
constexpr int kHostTextBytes = static_cast<int>(emu::HostMailbox.HostText.size());

constexpr uint8_t kIdentificationX = 56;
constexpr uint8_t kIdentificationY = 2;

// The first drawing uses mask 4. The 5 key then steps through 0, 1, 2, 3, 5, 6, 7 and wraps back
// to 4.
constexpr std::array<uint8_t, 8> kMaskOrder = {4, 0, 1, 2, 3, 5, 6, 7};
// Contrast_for_QR is held within 9 to 27 inclusive by the left and right keys.
constexpr uint8_t kLowestContrast = 9;
constexpr uint8_t kHighestContrast = 27;

constexpr char kHexDigits[] = "0123456789ABCDEF";

// The request stands for one short wait and is then set back to 0.
void AskHost(uint8_t request) {
  *emu::MailboxRefs.Request = request;
  emu::WaitTicks(1, 0.125);
  *emu::MailboxRefs.Request = 0;
}

// kQrPageVram is written with IsWriteVRAM 1 and shown with VramToLcd(0); the other page uses 0 and
// 1.
void SelectPage(uint8_t display_page) {
  IsWriteVRAM = display_page == kQrPageVram ? 1 : 0;
}

void ShowPage(uint8_t display_page) {
  VramToLcd(display_page == kQrPageVram ? 0 : 1);
}

// Resets record, state and scratch. Version 3 is used for identification and the setup's version
// otherwise, with level M only for version 11. Kinds below 4 or above 8 get the low nibble of
// MODE_Main - 1 (MODE_Main 0x12 gives 1), other kinds get -1. The scratch is linked only for
// version 3.
void StartRecord(QrScreenPages& pages, uint8_t kind) {
  pages.record = QrTextRecord{};
  pages.state = QrBuildState{};
  pages.scratch.fill(0);
  pages.record.text = pages.text.data();
  pages.record.kind = kind;
  pages.record.version = kind == kIdentificationKind ? kVersionSmall : SETUP_QRversion;
  pages.record.level = pages.record.version == kVersionLarge ? kQrLevelM : kQrLevelL;
  const bool application = kind < 4 || kind > kIdentificationKind;
  pages.record.mode_index = application ? ((MODE_Main - 1) & 0x0F) : -1;
  if (pages.record.version == kVersionSmall) pages.state.scratch = pages.scratch.data();
}

// A builder's length, held to the page buffer whatever it answers.
int PageLength(int answer) {
  // Only the upper end is capped; negative answers pass unchanged to the callers' checks.
  return std::min(answer, kQrTextBufferBytes);
}

// Joins every page into the mailbox's host text, zero-terminated, within its size.
void CopyWholeTextToHost(uint8_t kind) {
  // A private copy of the pages and builder state, so the screen's own record later starts again
  // from the first page.
  QrScreenPages pages;
  StartRecord(pages, kind);
  uint8_t* host = emu::MailboxRefs.HostText;
  int used = 0;
  for (;;) {
    const int length = PageLength(QrTextBuilder(pages.state, pages.record));
    if (length < 1) break;
    // Takes only what fits before the terminator byte. With 100 bytes, 90 used and a 20-byte page,
    // 9 are taken, used reaches 99 and the loop stops.
    const int taken = std::min(length, kHostTextBytes - 1 - used);
    std::memcpy(host + used, pages.text.data(), taken);
    used += taken;
    if (pages.record.page_number >= pages.record.page_count || used == kHostTextBytes - 1) break;
  }
  // Written even when no page was built, giving an empty text.
  host[used] = 0;
}

void AppendHex(std::string& text, uint8_t byte) {
  text += kHexDigits[byte >> 4];
  text += kHexDigits[byte & 0x0F];
}

// Check byte, page byte, ":" and the page: what the host reads of the page shown.
void ReportPage(const QrScreenPages& pages) {
  // Each byte goes in as two uppercase hex digits, followed by the page's length bytes of text.
  std::string report;
  AppendHex(report, pages.symbol.parity);
  AppendHex(report, pages.symbol.structured_append);
  report += ':';
  report.append(reinterpret_cast<const char*>(pages.text.data()), pages.length);
  emu::SetHostReportText(report);
}

// The model characters, sixteen "0" and the check value of those twenty characters.
std::string IdentificationText() {
  // Takes the model tag's characters 3 to 5 and the edition tag's first character, with NUL or
  // space written as '0'. Sixteen '0' and the checksum's high and low bytes as hex follow, giving
  // 24 characters.
  std::string text;
  for (char c : {emu::ModelTag[3], emu::ModelTag[4], emu::ModelTag[5], emu::EditionTag[0]})
    text += (c == 0 || c == ' ') ? '0' : c;
  text.append(16, '0');
  const uint16_t check =
      ChecksumText(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int>(text.size()));
  AppendHex(text, static_cast<uint8_t>(check >> 8));
  AppendHex(text, static_cast<uint8_t>(check));
  return text;
}

void DrawIdentification() {
  const std::string text = IdentificationText();
  DrawString(0, 2, "ID");
  for (int line = 0; line < 3; ++line) {
    // Three lines of eight characters (0-7, 8-15, 16-23), each drawn as two groups of four around
    // a negative sign.
    const std::string row =
        text.substr(8 * line, 4) + static_cast<char>(kCharNegativeSign) + text.substr(8 * line + 4, 4);
    DrawString(0, 15 + 13 * line, row);
  }
  BlitBitmapShifted(77, 19, 30, 34, QrIdentityPicture.data(), QrIdentityPicture.data());
}

void DrawPageMark(const QrTextRecord& record) {
  // For example "2/3", right-aligned to the page width at y 55.
  const std::string mark = std::to_string(record.page_number) + "/" + std::to_string(record.page_count);
  DrawString(kPageWidth - TextWidth(mark), 55, mark);
}

// Step 1: the page's text and its codewords; QrPageDrawn when both are there.
uint8_t PreparePage(QrScreenPages& pages, bool reuse) {
  // With reuse the builder is skipped, and the previous length, text and symbol record are encoded
  // again, for a new mask.
  QrTextRecord& record = pages.record;
  if (!reuse) {
    const int answer = QrTextBuilder(pages.state, record);
    // Builder answer -2 means not computed and -3 means refused. Any other answer below 1 is the
    // end of the text.
    if (answer < 1) return answer == -2 ? QrPageNotComputed : answer == -3 ? QrPageRefused : QrNoMoreText;
    // The structured-append byte gives each count four bits, so more than 16 pages cannot be
    // numbered.
    if (record.page_count > kMostAppendedPages) return QrPageRefused;
    pages.length = answer;
    pages.symbol = QrSymbolRecord{};
    pages.symbol.codewords = &pages.codewords;
    pages.symbol.structured_append =
        static_cast<uint8_t>(((record.page_count - 1) & 0x0F) | ((record.page_number - 1) << 4));
    pages.symbol.parity = record.parity;
    if (record.kind == kIdentificationKind) {
      pages.symbol.x_offset = kIdentificationX;
      pages.symbol.y_offset = kIdentificationY;
    }
    pages.symbol.page = pages.display_page;
  }
  const int limit = record.version == kVersionSmall ? kSmallPageBytes : kQrTextBufferBytes;
  // A version-3 page must fit its 81 bytes; any other version must fit the text buffer.
  if (pages.length > limit) return QrPageFailed;
  const uint8_t* text = pages.text.data();
  // A small symbol's piece is encoded from a copy: the rest of the builder's page still lies
  // behind it in the text buffer, waiting for the next piece.
  std::array<uint8_t, kSmallPageBytes> piece{};
  if (record.version == kVersionSmall) {
    std::copy_n(pages.text.begin(), pages.length, piece.begin());
    text = piece.data();
  } else {
    // A large symbol is encoded straight from the buffer, whose tail past the page is zeroed
    // first.
    std::fill(pages.text.begin() + pages.length, pages.text.end(), 0);
  }
  if (!EncodeQrData(pages.symbol, record.level, record.version, text, pages.length)) return QrPageFailed;
  return QrPageDrawn;
}

// After a page reached the host, every way out closes its window.
void CloseHostWindow() {
  AskHost(emu::RequestDropText);
}

void RestoreStateMain(uint8_t kind, uint8_t state_main) {
  StateMain = state_main;
  if (kind == kIdentificationKind) ApplyBatteryIndicatorToLcd();
}

}  // namespace

// Starting from seed 0xC3A5, each byte pair (low byte first, a lone last byte paired with 0) is
// XORed in. The state is then rotated left by 5 and 0x3C6B added, modulo 2^16. One zero byte gives
// 0xB123.
uint16_t ChecksumText(const uint8_t* text, int length) {
  uint16_t state = 0xC3A5;
  for (int i = 0; i < length; i += 2) {
    const uint16_t low = text[i];
    const uint16_t high = i + 1 < length ? text[i + 1] : 0;
    const auto mixed = static_cast<uint16_t>(state ^ (low | (high << 8)));
    state = static_cast<uint16_t>(((mixed << 5) | (mixed >> 11)) + 0x3C6B);
  }
  return state;
}

uint8_t DrawQrScreen(QrScreenPages& pages, uint8_t mask, bool reuse) {
  const uint8_t prepared = PreparePage(pages, reuse);
  // A page that cannot be prepared returns before the host is asked or anything is drawn.
  if (prepared != QrPageDrawn) return prepared;
  ReportPage(pages);
  // The identification symbol is always version 3, whatever the setting says.
  AskHost(pages.record.version == kVersionLarge ? emu::RequestTextKind11 : emu::RequestShowText);
  // Set before drawing, so ShowQrCode also closes the host window when the symbol then fails to
  // build.
  pages.reached_host = true;

  // The write page is restored on both exits below; bFontSize and bWriteType are left as set here.
  const uint8_t write_page = IsWriteVRAM;
  ClearVram(pages.display_page == kQrPageVram ? ClearFirstPage : ClearSecondPage);
  SelectPage(pages.display_page);
  if (!BuildQrSymbol(pages.symbol, mask)) {
    IsWriteVRAM = write_page;
    return QrPageFailed;
  }
  bFontSize = 10;
  bWriteType = 0;
  if (pages.record.kind == kIdentificationKind)
    DrawIdentification();
  else
    DrawPageMark(pages.record);
  // The back hint goes at the bottom left on both kinds of screen.
  BlitBitmapShifted(1, 56, 27, 7, QrBackHint.data(), QrBackHint.data());
  IsWriteVRAM = write_page;
  return QrPageDrawn;
}

// Saves the display type and StateMain, and sends the whole text to the host before the first
// symbol. Any page other than kQrPageVram is drawn on kQrPageVram2. StateMain becomes 2 if it was
// 1, otherwise 4.
uint8_t ShowQrCode(uint8_t kind, uint8_t page) {
  const uint8_t display_type = bSetDispType;
  const uint8_t state_main = StateMain;

  CopyWholeTextToHost(kind);
  QrScreenPages pages;
  pages.display_page = page == kQrPageVram ? kQrPageVram : kQrPageVram2;
  StartRecord(pages, kind);
  StateMain = state_main == 1 ? 2 : 4;

  std::size_t mask_index = 0;
  bool reuse = false;
  uint8_t answer = 0;
  for (bool showing = true; showing;) {
    ShowBusyIndicator();
    const uint8_t drawn = DrawQrScreen(pages, kMaskOrder[mask_index], reuse);
    if (drawn == QrNoMoreText || drawn == QrPageRefused || drawn == QrPageNotComputed) {
      // These exits return at once, skipping the clearing below. The host window is closed only if
      // a page reached the host. The end of the text gives answer 0.
      if (pages.reached_host) CloseHostWindow();
      RestoreStateMain(kind, state_main);
      return drawn == QrNoMoreText ? 0 : drawn == QrPageRefused ? QrAnswerTextRefused : QrAnswerTextFailed;
    }
    if (drawn == QrPageFailed) break;
    ShowPage(pages.display_page);
    for (bool waiting = true; waiting;) {
      const uint16_t key = ReadKey();
      switch (key) {
        case KeyCodeDown:
        case KeyCodeShiftedExe:
        case KeyCodeExe:
        case KeyCodeLeave:
          // On a single page these keys do nothing. Otherwise they go to the next page from the
          // first mask.
          if (pages.record.page_count <= 1) break;
          mask_index = 0;
          reuse = false;
          waiting = false;
          break;
        case TokenDigitFive:  // the 5 key: the next mask
          mask_index = (mask_index + 1) % kMaskOrder.size();
          reuse = true;
          waiting = false;
          break;
        case KeyCodeRight:
        case KeyCodeLeft:
          // Contrast changes need no redraw, so the loop keeps waiting. Repeat stops once a limit
          // is reached.
          StartKeyRepeat();
          if (key == KeyCodeRight) {
            if (Contrast_for_QR < kHighestContrast) Contrast_for_QR = Contrast_for_QR + 1;
            if (Contrast_for_QR >= kHighestContrast) StopKeyRepeat();
          } else {
            if (Contrast_for_QR > kLowestContrast) Contrast_for_QR = Contrast_for_QR - 1;
            if (Contrast_for_QR <= kLowestContrast) StopKeyRepeat();
          }
          break;
        case KeyCodeHome:
          answer = QrAnswerHome;
          waiting = showing = false;
          break;
        case KeyCodeAc:
          // AC answers 3 for the identification screen and 1 otherwise.
          answer = kind == kIdentificationKind ? 3 : 1;
          waiting = showing = false;
          break;
        case KeyCodeBack:
          answer = 1;
          waiting = showing = false;
          break;
        default:
          break;
      }
    }
  }

  // Shared ending for the keys that leave and for a page that failed. It clears and shows the
  // page, restores the display type, closes the host window and restores StateMain. Identification
  // also calls ApplyBatteryIndicatorToLcd.
  natCountMax = 0;
  ClearVram(pages.display_page == kQrPageVram ? ClearFirstPage : ClearSecondPage);
  ShowPage(pages.display_page);
  bSetDispType = display_type;
  CloseHostWindow();
  RestoreStateMain(kind, state_main);
  return answer;
}

}  // namespace fw
