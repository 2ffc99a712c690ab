// The block that the firmware and the host share: the request byte and its answer, the
// second display plane, the report records and the text for the host's text window.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace emu {

// Field order and sizes are the layout the firmware and the host agree on; every field is
// made of bytes, so the block has no padding.
struct HostMailboxBlock {
  uint8_t Request;
  uint8_t bKI;  // delivered key pair: row, then column (one-hot bytes)
  uint8_t bKO;
  std::array<uint8_t, 496> ReportArea;
  std::array<uint8_t, 2048> LcdPlane2;  // second display plane, laid out like LcdArea
  std::array<uint8_t, 4> ReportLength;
  std::array<uint8_t, 48> StatusRecord;
  std::array<uint8_t, 4> ReportMarker;
  std::array<uint8_t, 4040> ReportText;
  std::array<uint8_t, 4096> HostText;
  uint8_t MailboxFlags;
};
inline constexpr std::size_t HostMailboxSize = 10740;
static_assert(sizeof(HostMailboxBlock) == HostMailboxSize);

extern HostMailboxBlock HostMailbox;

// Request codes the firmware writes into Request before it waits. The codes the host does
// not know (0, 9-255) are served like a plain wait.
enum MailboxRequest : uint8_t {
  RequestPlainWait = 0,
  RequestKeyWait = 1,
  RequestBreakCheckRedraw = 2,
  RequestWake = 3,
  RequestRedraw = 4,
  RequestTextKind11 = 5,
  RequestDropText = 6,
  RequestShowText = 7,
  RequestBreakCheck = 8,
};

// References to the mailbox fields, in the order firmware routines expect them.
struct MailboxPointers {
  uint8_t* Request;
  uint8_t* bKI;
  uint8_t* bKO;
  uint8_t* ReportArea;
  uint8_t* LcdPlane2;
  uint8_t* ReportLength;
  uint8_t* StatusRecord;
  uint8_t* StatusRecordFrom4;  // the record from its fifth byte on
  uint8_t* ReportMarker;
  uint8_t* ReportText;
  uint8_t* HostText;
  uint8_t* MailboxFlags;
};

// The fields never move, so the host and the firmware share one constant set of references
// instead of each filling a copy when the machine starts: no routine can meet it unfilled.
inline constexpr MailboxPointers MailboxRefs{
    &HostMailbox.Request,
    &HostMailbox.bKI,
    &HostMailbox.bKO,
    HostMailbox.ReportArea.data(),
    HostMailbox.LcdPlane2.data(),
    HostMailbox.ReportLength.data(),
    HostMailbox.StatusRecord.data(),
    HostMailbox.StatusRecord.data() + 4,
    HostMailbox.ReportMarker.data(),
    HostMailbox.ReportText.data(),
    HostMailbox.HostText.data(),
    &HostMailbox.MailboxFlags,
};

// Guards both display planes (LcdArea and HostMailbox.LcdPlane2) between threads. Firmware
// code holds it while it writes either plane; the host holds it while it reads them outside
// a firmware wait (the capture command, the memory window) and while it clears them.
std::mutex& LcdPlanesMutex();

}  // namespace emu
