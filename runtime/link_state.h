// The flags through which the firmware thread, the service thread and the UI thread meet.
//
// WaitFlag and StopFlag keep the meaning of the firmware's wait protocol: the firmware writes
// its request and raises WaitFlag, the host writes its answer and lowers it, and StopFlag
// makes every wait end. They live under one mutex, so each wait blocks until its answer or a
// stop arrives rather than polling the flags, and every answer written before a flag changes
// is visible to the thread that sees the change. A change wakes only the threads whose wait
// it can end.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace emu {

using LinkClock = std::chrono::steady_clock;

// The flags as bytes, for callers that only look.
uint8_t WaitFlag();
uint8_t StopFlag();
uint8_t StoppedFlag();  // 1 while the machine is stopped; 1 at process start

// --- firmware thread ---
void RaiseWaitFlag();
// Until the host lowered WaitFlag or a stop began. Returns true on a stop.
bool AwaitHostAnswer();
// Until the time point or a stop. Returns true on a stop.
bool AwaitTimeOrStop(LinkClock::time_point until);
// Clears WaitFlag for a new run unless a stop already began (then returns false): a stop
// issued before the firmware thread first ran must not be lost.
bool BeginFirmwareRun();

// --- service thread ---
void LowerWaitFlag();
// Until the firmware raised WaitFlag for a request not yet served (returns true) or the
// machine is stopping (returns false). `served` counts the requests seen so far.
bool AwaitRequest(uint64_t& served);
uint64_t KeyPushCount();
enum class KeyPushWait { Pushed, TimedOut, Stopped, Answered };
// Until a key was pushed after `seen` pushes, the deadline passed, or a stop began. A parked
// task asked for meanwhile runs without ending the wait.
KeyPushWait AwaitKeyPush(uint64_t seen, std::optional<LinkClock::time_point> deadline);
// The same wait for the firmware's key, with the queue found empty: a key pushed meanwhile
// may go to the firmware directly (AnswerKeyWait), and then the wait ends Answered, leaving
// the answer to the pusher. Without the detour through this thread the firmware is one
// thread wake-up nearer the key.
KeyPushWait AwaitKeyForFirmware(uint64_t seen, LinkClock::time_point deadline);

// Runs the parked task when it was asked for since it last ran. Call it only while the
// firmware waits for an answer: the task may read and write the machine's RAM.
void RunRequestedParkedTask();

// --- host tasks that need the firmware parked ---
// A host task that touches the machine's state runs on the service thread while the
// firmware is parked in a wait: before the next request is served, or at once when the
// service thread is holding a key wait, which wakes for it and then waits on as before (it
// is no key push). A task asked for during a calculation waits for the calculation's next
// wait. One task at a time; null removes it.
using ParkedTask = void (*)();
void SetParkedTask(ParkedTask task);
void RequestParkedTask();

// --- UI thread ---
void NoteKeyPushed();
// While the service thread waits in AwaitKeyForFirmware (and runs no parked task), counts a
// key push, runs `write_key` (which puts the key into the mailbox), lowers WaitFlag and
// returns true; otherwise does nothing and returns false.
bool AnswerKeyWait(const std::function<void()>& write_key);
// InitEmulatorState: both flags down.
void ResetWaitFlags();
void SetStoppedFlag(bool stopped);
// StopEmulator: StoppedFlag and StopFlag up, every waiter woken.
void BeginStop();

// --- worker threads and the stop's pump ---
enum class Worker { Firmware, Service };
void SetWorkerRunning(Worker worker);
void MarkWorkerFinished(Worker worker);
// Wakes a thread waiting in AwaitWorkerOrPumpUntil: a HostWindow calls it after queueing a
// message that only the UI thread's pump can handle.
void WakeThreadWaiters();
enum class WorkerWait { Finished, Pump, TimedOut };
// Until the worker finished, a wake-up came after `pumps_seen` of them (Pump: the caller
// pumps and waits again) or `until` passed (a time already past only looks).
WorkerWait AwaitWorkerOrPumpUntil(Worker worker, uint64_t& pumps_seen, LinkClock::time_point until);

}  // namespace emu
