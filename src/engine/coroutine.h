#pragma once
// Timed sequences as C++20 coroutines. This is the ONE header that includes
// the coroutine support and names its types; a toolchain that only has
// <experimental/coroutine> changes the include and the two aliases here.
//
//   Coroutine Blink() {
//     while (isBlink) {
//       label->SetText(head);
//       co_await WaitForSeconds(0.4f);
//       label->SetText("");
//       co_await WaitForSeconds(0.4f);
//     }
//   }
//   StartCoroutine(Blink());   // inside a Behaviour
//
// A coroutine runs synchronously up to its first co_await when started. The
// Scheduler (scheduler.h) owns every started coroutine and resumes it when its
// wait is over. Make sequences member functions (they capture `this`); a
// lambda coroutine's captures die with the lambda object.
#if __has_include(<coroutine>)
#include <coroutine>
#define IR_COROUTINE_NAMESPACE std
#else
// Emscripten's libc++ (the browser build) has the coroutine support of the
// Coroutines TS only; clang runs the same code with it.
#include <experimental/coroutine>
#define IR_COROUTINE_NAMESPACE std::experimental
#endif
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace ir::engine {

namespace co {
template <typename P = void>
using coroutine_handle = IR_COROUTINE_NAMESPACE::coroutine_handle<P>;
using suspend_always = IR_COROUTINE_NAMESPACE::suspend_always;
}  // namespace co
#undef IR_COROUTINE_NAMESPACE

// What a suspended coroutine waits for.
struct CoroutineWait {
  enum class Kind {
    None,         // not started / finished
    GameSeconds,  // until Time::time() >= until (scaled game time)
    RealSeconds,  // until Time::realtimeSinceStartup() >= until
    NextFrame,    // the next frame's step 4
    EndOfFrame,   // step 6 of the current frame
    Predicate,    // each frame's step 4 until the predicate holds
    Coroutine     // until the coroutine with id `other` is no longer running
  };
  Kind kind = Kind::None;
  double seconds = 0;  // the requested delay; turned into `until` by the scheduler
  double until = 0;
  uint64_t other = 0;
  std::function<bool()> predicate;
  int64_t setOnFrame = 0;  // the frame the wait began (step-4 waits become due on a later frame)
};

// Identifies one started coroutine; 0 means none.
struct CoroutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const CoroutineHandle&) const = default;
};

// The return type of a timed sequence. Move-only; hand it to StartCoroutine.
class Coroutine {
public:
  struct promise_type {
    CoroutineWait wait;
    std::exception_ptr exception;

    Coroutine get_return_object() { return Coroutine(co::coroutine_handle<promise_type>::from_promise(*this)); }
    co::suspend_always initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { exception = std::current_exception(); }
  };
  using Handle = co::coroutine_handle<promise_type>;

  Coroutine() = default;
  explicit Coroutine(Handle h) : handle_(h) {}
  Coroutine(Coroutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Coroutine& operator=(Coroutine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Coroutine(const Coroutine&) = delete;
  Coroutine& operator=(const Coroutine&) = delete;
  ~Coroutine() {
    if (handle_) handle_.destroy();
  }

  bool valid() const { return static_cast<bool>(handle_); }
  // Gives up ownership of the frame (the scheduler takes it).
  Handle release() { return std::exchange(handle_, {}); }

private:
  Handle handle_{};
};

namespace detail {
// Shared awaiter: stores the wait in the promise and suspends.
struct WaitAwaiter {
  CoroutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h) noexcept { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};
}  // namespace detail

// co_await WaitForSeconds(0.4f): 0.4 s of game time (stops while timeScale is 0).
inline detail::WaitAwaiter WaitForSeconds(float seconds) {
  CoroutineWait w;
  w.kind = CoroutineWait::Kind::GameSeconds;
  w.seconds = seconds;
  return {std::move(w)};
}
// co_await WaitForSecondsRealtime(1.0f): real seconds, independent of timeScale.
inline detail::WaitAwaiter WaitForSecondsRealtime(float seconds) {
  CoroutineWait w;
  w.kind = CoroutineWait::Kind::RealSeconds;
  w.seconds = seconds;
  return {std::move(w)};
}
// co_await NextFrame(): resume at step 4 of the next frame (also while paused).
inline detail::WaitAwaiter NextFrame() {
  CoroutineWait w;
  w.kind = CoroutineWait::Kind::NextFrame;
  return {std::move(w)};
}
// co_await EndOfFrame(): resume at step 6 of this frame.
inline detail::WaitAwaiter EndOfFrame() {
  CoroutineWait w;
  w.kind = CoroutineWait::Kind::EndOfFrame;
  return {std::move(w)};
}
// co_await WaitUntil([&]{ return ready; }): checked at step 4 of each later frame.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> predicate) {
  CoroutineWait w;
  w.kind = CoroutineWait::Kind::Predicate;
  w.predicate = std::move(predicate);
  return {std::move(w)};
}
// co_await WaitForCoroutine(StartCoroutine(Other())): until that one ends or is stopped.
inline detail::WaitAwaiter WaitForCoroutine(CoroutineHandle other) {
  CoroutineWait w;
  w.kind = CoroutineWait::Kind::Coroutine;
  w.other = other.id;
  return {std::move(w)};
}

}  // namespace ir::engine
