/*
 * Holds the state shared with the RAM map window and serves its requests on the emulated RAM. The
 * window raises flags under RamMapLock and asks for the parked task. The task, run on the machine,
 * applies a memset, then a stack fill, then takes a snapshot, clearing each flag it serves. A
 * snapshot copies the current image into the previous one before copying RAM, and the window is
 * told only afterwards, by a queued call.
 */
#include "front/devtools/ram_map_state.h"

#include <QMetaObject>
#include <QObject>
#include <algorithm>

#include "runtime/link_state.h"
#include "runtime/register_file.h"

std::mutex RamMapLock;
std::atomic<QObject*> RamMapWindowHandle{nullptr};
uint8_t RamMapRefreshRequest = 0;
uint8_t RamMapMemsetRequest = 0;
uint8_t RamMapFillStackRequest = 0;
uint8_t RamMapVisible = 0;
RamSnapshot RamImageCurrent{};
RamSnapshot RamImagePrevious{};
int32_t RamSnapshotCount = 0;
uint32_t MemsetAddress = 0;
uint32_t MemsetValue = 0;
uint32_t MemsetSize = 0;

bool ServeRamMapRequests(std::span<uint8_t, emu::RamSize> ram, uint16_t stackPointer) {
  bool snapshot = false;
  {
    std::lock_guard lock(RamMapLock);
    if (RamMapMemsetRequest) {
      // The window checked the range; the clamp keeps a stray value inside RAM all the same.
      const uint32_t start = std::clamp<uint32_t>(MemsetAddress, emu::RamStart, emu::RamEnd) - emu::RamStart;
      // The count is cut at the end of RAM, so a size that runs past it fills only up to RAM's
      // last byte.
      const uint32_t count = std::min<uint32_t>(MemsetSize, static_cast<uint32_t>(emu::RamSize) - start);
      std::fill_n(ram.begin() + start, count, static_cast<uint8_t>(MemsetValue));
      RamMapMemsetRequest = 0;
    }
    if (RamMapFillStackRequest) {
      // With the stack pointer at or below the floor there is nothing to fill, and the flag is
      // cleared all the same.
      if (stackPointer > FillStackStart) {
        const uint32_t end = std::min<uint32_t>(stackPointer, emu::RamEnd);
        std::fill(ram.begin() + (FillStackStart - emu::RamStart), ram.begin() + (end - emu::RamStart),
                  FillStackPattern);
      }
      RamMapFillStackRequest = 0;
    }
    if (RamMapRefreshRequest) {
      RamImagePrevious = RamImageCurrent;
      std::copy(ram.begin(), ram.end(), RamImageCurrent.begin());
      ++RamSnapshotCount;
      RamMapRefreshRequest = 0;
      snapshot = true;
    }
  }
  if (snapshot) PostRamMapSnapshotMessage();
  return snapshot;
}

void PostRamMapSnapshotMessage() {
  // The slot is looked up by name at run time, so OnRamSnapshot must stay a slot or invokable of
  // the window's class; otherwise the call quietly does nothing.
  if (QObject* window = RamMapWindowHandle.load())
    QMetaObject::invokeMethod(window, "OnRamSnapshot", Qt::QueuedConnection);
}

void ServeRamMapRequestsOnMachine() {
  ServeRamMapRequests(emu::EmuRam, emu::Regs.SP);
}

void InstallRamMapService() {
  emu::SetParkedTask(ServeRamMapRequestsOnMachine);
}

void AskForRamMapService() {
  emu::RequestParkedTask();
}
