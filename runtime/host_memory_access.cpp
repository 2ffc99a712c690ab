/*
 * Maps the host's pseudo addresses onto the saved RAM, the two display planes and single mailbox
 * fields, copying in or out with lengths cut to each field. Both plane copies hold LcdPlanesMutex
 * so they do not interleave with firmware drawing; the byte fields are read and written directly.
 * A separate mutex guards the one pending event record, which only the first queued byte fills.
 */
#include "runtime/host_memory_access.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "runtime/emu_memory.h"
#include "runtime/host_mailbox.h"

namespace emu {
namespace {

std::mutex PendingEventMutex;
PendingEventRecord Pending;

// Copies min(length, field_size) bytes: asking 5000 bytes of the 4096-byte HostText copies 4096
// and leaves the rest of out untouched.
void CopyOut(const uint8_t* field, std::size_t field_size, std::size_t length, uint8_t* out) {
  std::memcpy(out, field, std::min(length, field_size));
}

}  // namespace

void WriteEmuMemory(uint32_t pseudo_address, std::size_t length, const uint8_t* data) {
  if (length == 0 || data == nullptr) return;
  switch (pseudo_address) {
    case PseudoRam:
      // The RAM is copied only whole: any other length, even one byte short, leaves it unchanged.
      if (length == SavedRamSize) std::memcpy(EmuRam.data(), data, SavedRamSize);
      return;
    case PseudoLcd: {
      std::lock_guard lock(LcdPlanesMutex());
      std::memcpy(LcdArea.data(), data, std::min(length, LcdArea.size()));
      return;
    }
    case PseudoRequest:
      // The byte fields use only data[0]; a longer length is ignored.
      HostMailbox.Request = data[0];
      return;
    case PseudoKeyRow:
      HostMailbox.bKI = data[0];
      return;
    case PseudoKeyColumn:
      HostMailbox.bKO = data[0];
      return;
    case PseudoLcdPlane2: {
      std::lock_guard lock(LcdPlanesMutex());
      std::memcpy(HostMailbox.LcdPlane2.data(), data, std::min(length, HostMailbox.LcdPlane2.size()));
      return;
    }
    default:
      return;
  }
}

void ReadEmuMemory(uint32_t pseudo_address, std::size_t length, uint8_t* out) {
  if (length == 0 || out == nullptr) return;
  switch (pseudo_address) {
    case PseudoRam:
      if (length == SavedRamSize) std::memcpy(out, EmuRam.data(), SavedRamSize);
      return;
    case PseudoLcd: {
      std::lock_guard lock(LcdPlanesMutex());
      CopyOut(LcdArea.data(), LcdArea.size(), length, out);
      return;
    }
    case PseudoRequest:
      out[0] = HostMailbox.Request;
      return;
    case PseudoLcdPlane2: {
      std::lock_guard lock(LcdPlanesMutex());
      CopyOut(HostMailbox.LcdPlane2.data(), HostMailbox.LcdPlane2.size(), length, out);
      return;
    }
    case PseudoHostText:
      CopyOut(HostMailbox.HostText.data(), HostMailbox.HostText.size(), length, out);
      return;
    case PseudoMailboxFlags:
      out[0] = HostMailbox.MailboxFlags;
      return;
    default:
      // An address with no readable field still writes one byte, so out must hold at least one.
      out[0] = 0;
      return;
  }
}

void QueueEventByte(uint8_t value) {
  std::lock_guard lock(PendingEventMutex);
  // Once recorded the event stays, and later values are dropped rather than queued.
  if (Pending.pending) return;
  Pending = PendingEventRecord{true, PseudoMailboxFlags, 1, value};
}

PendingEventRecord PendingEvent() {
  std::lock_guard lock(PendingEventMutex);
  return Pending;
}

}  // namespace emu
