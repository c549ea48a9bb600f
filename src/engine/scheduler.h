#pragma once
// Calls by name after a delay of game time (Invoke) and timed sequences
// (coroutines, see coroutine.h), both owned by a Behaviour.
//
// - Invoke(owner, "Name", s) calls the method the owner registered under
//   "Name" once s seconds of game time have passed (not before the step 4 of
//   a later frame than the one it was scheduled in when s is 0). While
//   timeScale is 0 game time stands still, so nothing comes due. Invokes keep
//   running while their owner is disabled; destroying the owner cancels them.
//   A missing method is logged as an error when the call comes due.
// - Coroutines are stopped when their owner is disabled, deactivated or
//   destroyed. Waiting on game seconds stops while timeScale is 0; real
//   seconds, NextFrame and EndOfFrame do not.
// Due calls and coroutines run in step 4 of Engine::Frame (end-of-frame
// coroutines in step 6): invokes in due-time order, then coroutines in the
// order they were started.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/coroutine.h"

namespace ir::platform {
class Logger;
}

namespace ir::engine {

class Behaviour;
class Time;

class Scheduler {
public:
  Scheduler(const Time& time, platform::Logger& log) : time_(&time), log_(&log) {}
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;
  ~Scheduler();

  // --- Invoke ----------------------------------------------------------------
  void Invoke(Behaviour* owner, std::string_view method, float seconds);
  // First call after `seconds`, then every `repeatRate` seconds (a rate of 0
  // or less calls once).
  void InvokeRepeating(Behaviour* owner, std::string_view method, float seconds, float repeatRate);
  void CancelInvoke(Behaviour* owner);
  void CancelInvoke(Behaviour* owner, std::string_view method);
  bool IsInvoking(const Behaviour* owner) const;
  bool IsInvoking(const Behaviour* owner, std::string_view method) const;

  // --- Coroutines -------------------------------------------------------------
  // Runs it to its first co_await; a routine that finishes at once returns a
  // handle that is already not running.
  CoroutineHandle StartCoroutine(Behaviour* owner, Coroutine routine);
  void StopCoroutine(CoroutineHandle handle);
  void StopAllCoroutines(const Behaviour* owner);
  bool IsRunning(CoroutineHandle handle) const;
  size_t runningCount() const;

  // --- Engine side ------------------------------------------------------------
  // Step 4: due invokes, then coroutines waiting for game/real seconds, the
  // next frame or a predicate.
  void RunDue();
  // Step 6: coroutines waiting for the end of the frame.
  void RunEndOfFrame();
  // Forgets everything the owner scheduled (its destruction).
  void ForgetOwner(const Behaviour* owner);

private:
  struct InvokeEntry {
    Behaviour* owner;
    std::string method;
    double due;
    double repeat;
    int64_t scheduledFrame;
    uint64_t sequence;
    bool cancelled = false;
  };
  struct Routine {
    uint64_t id;
    Behaviour* owner;
    Coroutine::Handle handle;
    bool stopped = false;
    bool running = false;
  };

  void Resume(size_t index);
  bool Due(const Routine& r, bool endOfFrame) const;
  void Compact();
  void PrepareWait(Routine& r);

  const Time* time_;
  platform::Logger* log_;
  std::vector<InvokeEntry> invokes_;
  std::vector<Routine> routines_;
  // Something may have been cancelled or stopped since the last Compact.
  bool garbage_ = false;
  uint64_t nextId_ = 1;
  uint64_t nextSequence_ = 1;
  int depth_ = 0;  // > 0 while invokes or routines are being run
  std::vector<size_t> scratch_;
};

}  // namespace ir::engine
