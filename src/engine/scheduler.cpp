/*
 * Runs delayed calls and coroutines for their owners, driven by RunDue and RunEndOfFrame. Both
 * kinds of work sit in vectors that are walked by index, while the work itself may add, cancel or
 * stop entries. Cancelling therefore only marks an entry; Compact erases it once depth_ is back at
 * 0, so indices held by a running loop stay valid. Coroutine frames are owned here: a suspended
 * one is destroyed when it is stopped, one that finishes or is stopped while running is destroyed
 * by Resume, and the destructor takes the rest.
 */
#include "engine/scheduler.h"

#include <algorithm>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "platform/log.h"

namespace ir::engine {

namespace {
// Delays arrive as float seconds (0.2f is a little above 0.2): compare with
// a microsecond of slack.
constexpr double kEpsilon = 1e-6;
}  // namespace

Scheduler::~Scheduler() {
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
}

void Scheduler::Invoke(Behaviour* owner, std::string_view method, float seconds) {
  InvokeRepeating(owner, method, seconds, 0);
}

// One entry type serves both kinds of call: a repeat of 0 marks a single call. A null or destroyed
// owner is ignored, and a negative or NaN delay counts as 0.
void Scheduler::InvokeRepeating(Behaviour* owner, std::string_view method, float seconds, float repeatRate) {
  if (!owner || owner->destroyed()) return;
  double delay = seconds > 0 ? seconds : 0;
  invokes_.push_back(InvokeEntry{owner, std::string(method), time_->time() + delay, repeatRate > 0 ? repeatRate : 0,
                                 time_->frameCount(), nextSequence_++});
}

void Scheduler::CancelInvoke(Behaviour* owner) {
  // Marking also stops a call that RunDue has already picked for this frame but not yet made.
  for (auto& e : invokes_)
    if (e.owner == owner) e.cancelled = true;
  garbage_ = true;
  Compact();
}

void Scheduler::CancelInvoke(Behaviour* owner, std::string_view method) {
  for (auto& e : invokes_)
    if (e.owner == owner && e.method == method) e.cancelled = true;
  garbage_ = true;
  Compact();
}

bool Scheduler::IsInvoking(const Behaviour* owner) const {
  return std::any_of(invokes_.begin(), invokes_.end(), [&](const auto& e) { return !e.cancelled && e.owner == owner; });
}

bool Scheduler::IsInvoking(const Behaviour* owner, std::string_view method) const {
  return std::any_of(invokes_.begin(), invokes_.end(),
                     [&](const auto& e) { return !e.cancelled && e.owner == owner && e.method == method; });
}

CoroutineHandle Scheduler::StartCoroutine(Behaviour* owner, Coroutine routine) {
  // From here on the scheduler has to destroy the coroutine frame.
  Coroutine::Handle h = routine.release();
  if (!h) return {};
  uint64_t id = nextId_++;
  routines_.push_back(Routine{id, owner, h});
  Resume(routines_.size() - 1);
  Compact();
  return {id};
}

void Scheduler::StopCoroutine(CoroutineHandle handle) {
  if (!handle) return;
  for (auto& r : routines_) {
    if (r.id == handle.id && !r.stopped) {
      r.stopped = true;
      garbage_ = true;
      // A coroutine that stops itself is still executing, and destroying its frame then is
      // undefined behaviour; Resume does it after the suspend. Emptying the handle prevents a
      // second destroy and lets Compact erase the entry.
      if (!r.running && r.handle) {
        r.handle.destroy();
        r.handle = {};
      }
    }
  }
  Compact();
}

void Scheduler::StopAllCoroutines(const Behaviour* owner) {
  bool any = false;
  for (auto& r : routines_) {
    if (r.owner == owner && !r.stopped) {
      any = true;
      r.stopped = true;
      garbage_ = true;
      if (!r.running && r.handle) {
        r.handle.destroy();
        r.handle = {};
      }
    }
  }
  if (any) Compact();
}

bool Scheduler::IsRunning(CoroutineHandle handle) const {
  return std::any_of(routines_.begin(), routines_.end(),
                     [&](const auto& r) { return r.id == handle.id && !r.stopped; });
}

size_t Scheduler::runningCount() const {
  return static_cast<size_t>(
      std::count_if(routines_.begin(), routines_.end(), [](const auto& r) { return !r.stopped; }));
}

void Scheduler::ForgetOwner(const Behaviour* owner) {
  for (auto& e : invokes_)
    if (e.owner == owner) e.cancelled = true;
  garbage_ = true;
  StopAllCoroutines(owner);
  Compact();
}

void Scheduler::PrepareWait(Routine& r) {
  CoroutineWait& w = r.handle.promise().wait;
  w.setOnFrame = time_->frameCount();
  if (w.kind == CoroutineWait::Kind::GameSeconds) w.until = time_->time() + w.seconds;
  if (w.kind == CoroutineWait::Kind::RealSeconds) w.until = time_->realtimeSinceStartup() + w.seconds;
}

void Scheduler::Resume(size_t index) {
  Coroutine::Handle h = routines_[index].handle;
  routines_[index].running = true;
  ++depth_;
  h.resume();  // may start or stop routines (routines_ may grow)
  --depth_;
  // Looked up only after the resume, since growth of routines_ invalidates earlier references.
  Routine& r = routines_[index];
  r.running = false;
  if (h.done()) {
    // An exception ends only this coroutine: it is rethrown just to read its message, logged, and
    // the routine is then retired like a finished one.
    if (auto ex = h.promise().exception) {
      std::string what = "unknown error";
      try {
        std::rethrow_exception(ex);
      } catch (const std::exception& e) {
        what = e.what();
      } catch (...) {
      }
      log_->Error("Coroutine of '" + (r.owner ? r.owner->gameObject().name() : std::string("?")) + "' failed: " + what);
    }
    r.stopped = true;
    garbage_ = true;
  } else if (!r.stopped) {
    PrepareWait(r);
  }
  if (r.stopped && r.handle) {
    r.handle.destroy();
    r.handle = {};
    garbage_ = true;
  }
}

bool Scheduler::Due(const Routine& r, bool endOfFrame) const {
  if (r.stopped || r.running || !r.handle) return false;
  const CoroutineWait& w = r.handle.promise().wait;
  using K = CoroutineWait::Kind;
  // No frame check here: a routine that began waiting for the end of the frame earlier in this
  // frame resumes in the same frame.
  if (endOfFrame) return w.kind == K::EndOfFrame;
  // Other waits end in a later frame than they began, even a wait of 0 seconds.
  if (w.setOnFrame >= time_->frameCount()) return false;
  switch (w.kind) {
    case K::GameSeconds: return time_->time() + kEpsilon >= w.until;
    case K::RealSeconds: return time_->realtimeSinceStartup() + kEpsilon >= w.until;
    case K::NextFrame: return true;
    case K::Predicate: return !w.predicate || w.predicate();
    // An id no longer in routines_ counts as finished.
    case K::Coroutine: return !IsRunning(CoroutineHandle{w.other});
    case K::EndOfFrame:
    case K::None: return false;
  }
  return false;
}

void Scheduler::RunDue() {
  ++depth_;
  // Invokes due now, in due-time order (then scheduling order).
  double now = time_->time();
  int64_t frame = time_->frameCount();
  scratch_.clear();
  for (size_t i = 0; i < invokes_.size(); ++i) {
    const auto& e = invokes_[i];
    // Invoke with 0.2f at time 1 gives a due time near 1.200000003, which the slack lets through
    // when now is 1.2.
    if (!e.cancelled && e.scheduledFrame < frame && e.due <= now + kEpsilon) scratch_.push_back(i);
  }
  std::sort(scratch_.begin(), scratch_.end(), [this](size_t a, size_t b) {
    const auto& x = invokes_[a];
    const auto& y = invokes_[b];
    return x.due != y.due ? x.due < y.due : x.sequence < y.sequence;
  });
  std::vector<size_t> dueInvokes;
  dueInvokes.swap(scratch_);
  for (size_t i : dueInvokes) {
    if (invokes_[i].cancelled) continue;
    Behaviour* owner = invokes_[i].owner;
    // Copied because the called method may schedule more and reallocate invokes_. The entry is
    // updated before the call too, so the method can cancel its own repeat.
    std::string method = invokes_[i].method;
    if (invokes_[i].repeat > 0) {
      invokes_[i].due += invokes_[i].repeat;
      // Missed repeats are dropped, not caught up: due 1.0 with repeat 0.5 moves to 1.5 when now
      // is 1.2, but to 2.2 when now is 1.7.
      if (invokes_[i].due <= now) invokes_[i].due = now + invokes_[i].repeat;
      invokes_[i].scheduledFrame = frame;
    } else {
      invokes_[i].cancelled = true;
      garbage_ = true;
    }
    if (!owner->CallMethod(method))
      log_->Error("Trying to Invoke method: " + owner->gameObject().name() + "." + method + " couldn't be called.");
  }
  dueInvokes.clear();
  scratch_.swap(dueInvokes);

  // Coroutines, in start order.
  std::vector<size_t> due;
  for (size_t i = 0; i < routines_.size(); ++i)
    if (Due(routines_[i], false)) due.push_back(i);
  // Checked again because an earlier routine may have stopped this one; a predicate that held is
  // thus evaluated twice before its routine resumes.
  for (size_t i : due)
    if (Due(routines_[i], false)) Resume(i);
  --depth_;
  Compact();
}

void Scheduler::RunEndOfFrame() {
  ++depth_;
  std::vector<size_t> due;
  for (size_t i = 0; i < routines_.size(); ++i)
    if (Due(routines_[i], true)) due.push_back(i);
  for (size_t i : due)
    if (Due(routines_[i], true)) Resume(i);
  --depth_;
  Compact();
}

void Scheduler::Compact() {
  if (depth_ > 0 || !garbage_) return;
  garbage_ = false;
  std::erase_if(invokes_, [](const auto& e) { return e.cancelled; });
  std::erase_if(routines_, [](const auto& r) { return r.stopped && !r.handle; });
}

}  // namespace ir::engine
