#pragma once
// Resumable routines as C++20 coroutines, the way the game writes its timed sequences:
//
//   tv::Routine SpawnLoop() {
//     while (true) { Spawn(); co_await tv::WaitForSeconds{0.3f}; }
//   }
//   StartCoroutine("SpawnLoop", SpawnLoop());
//
// A routine runs at once up to its first wait. It belongs to the component that started it
// and ends when that component's object is hidden or destroyed. A routine may co_await
// another Routine, which then runs to its end before the caller goes on.
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace tv {

enum class WaitKind { None, ScaledSeconds, RealSeconds, NextFrame, EndOfFrame, Until };

struct WaitForSeconds { float seconds; };
struct WaitForSecondsRealtime { float seconds; };
struct NextFrame {};
struct EndOfFrame {};
struct WaitUntil { std::function<bool()> predicate; };

class Routine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double resumeAt = 0.0;  // scaled or unscaled time, by wait kind
    long long waitFrame = 0;  // frame in which the wait began; waits end on a later frame
    std::function<bool()> until;
    std::coroutine_handle<promise_type> child;   // the routine this one awaits, if any
    std::coroutine_handle<> parent;              // who to go on with when this one ends
    bool finished = false;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        h.promise().finished = true;
        if (auto p = h.promise().parent) return p;
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }  // the game never throws across a frame

    std::suspend_always await_transform(WaitForSeconds w);
    std::suspend_always await_transform(WaitForSecondsRealtime w);
    std::suspend_always await_transform(NextFrame);
    std::suspend_always await_transform(EndOfFrame);
    std::suspend_always await_transform(WaitUntil w);
    // Owns the awaited child frame; destroying the caller while it waits destroys the child too.
    struct ChildAwaiter {
      std::coroutine_handle<promise_type> child;
      std::coroutine_handle<promise_type> self;
      explicit ChildAwaiter(std::coroutine_handle<promise_type> c) : child(c) {}
      ChildAwaiter(const ChildAwaiter&) = delete;
      ChildAwaiter& operator=(const ChildAwaiter&) = delete;
      ~ChildAwaiter() {
        if (child) child.destroy();
      }
      bool await_ready() noexcept { return !child || child.done(); }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> caller) noexcept;
      void await_resume() noexcept;
    };
    ChildAwaiter await_transform(Routine&& child);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Destroy(); }

  bool valid() const { return static_cast<bool>(handle_); }
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  void Destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Identifies one started routine so that it can be stopped on its own.
struct RoutineHandle {
  unsigned long long id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

}  // namespace tv
