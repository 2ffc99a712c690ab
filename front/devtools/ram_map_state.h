// What the RAM map window and the side that serves its requests share. The window never
// reads the live RAM: it asks for snapshots and fills through these flags and formats the
// two images it is handed. Everything here is touched only under RamMapLock, except
// RamMapWindowHandle, which is set once when the window is built.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>

#include "front/devtools/ram_map_lines.h"

class QObject;

extern std::mutex RamMapLock;
extern std::atomic<QObject*> RamMapWindowHandle;

// 1 = pending. Refresh and Memset are raised together by a Memset.
extern uint8_t RamMapRefreshRequest;
extern uint8_t RamMapMemsetRequest;
extern uint8_t RamMapFillStackRequest;
// 1 while the window is shown.
extern uint8_t RamMapVisible;

extern RamSnapshot RamImageCurrent;
extern RamSnapshot RamImagePrevious;
// Snapshots taken so far; the previous image means something from the second on.
extern int32_t RamSnapshotCount;

extern uint32_t MemsetAddress;
extern uint32_t MemsetValue;
extern uint32_t MemsetSize;

// The stack's floor as the RAM map fills it: CSTACK's first byte.
inline constexpr uint16_t FillStackStart = 0xE254;
inline constexpr uint8_t FillStackPattern = 0xCC;

// Serves the pending requests on the given RAM while nothing else writes it: the fill first,
// so that the snapshot answering it shows the fill, then the stack fill below the stack
// pointer, then the snapshot. Requests are taken and cleared under RamMapLock; the lock is
// released before the window is told, since the window takes it to format. True when a
// snapshot was taken.
bool ServeRamMapRequests(std::span<uint8_t, emu::RamSize> ram, uint16_t stackPointer);

// The requests served on the machine's own RAM; the runtime runs it as its parked task, on
// the service thread while the firmware waits.
void ServeRamMapRequestsOnMachine();
// Makes that the runtime's parked task; the window does so when it is built.
void InstallRamMapService();
// Asks for the task to run, after the window raised a request.
void AskForRamMapService();

// Queues the window's snapshot handler on its own thread; nothing when no window exists.
void PostRamMapSnapshotMessage();
