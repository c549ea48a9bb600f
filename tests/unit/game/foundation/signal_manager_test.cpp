/*
 * Checks a signal bus that keeps one ordered list of subscribers per signal type. A handler is
 * recognised by its owner and its operation, not by the callable inside it, which is why a freshly
 * made value can unsubscribe an earlier one. Fire calls the handlers on the calling thread, while
 * DelayedFire goes through the main-thread queue and delivers only when that queue is drained. The
 * fixture therefore connects the logger, the services and the bus in a fixed order, and the tests
 * with delays pump the queue themselves.
 */
#include "game/foundation/signal_manager.h"

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/log.h"

namespace ir::game {
namespace {

struct PingSignal {
  // The zero default matters: firing without a record delivers a default-built one, and a test
  // expects to see 0.
  int value = 0;
};
struct BaseSignal {
  int value = 0;
};
// Adds nothing to its base, so only the type under which it is fired can decide who receives it.
struct DerivedSignal : BaseSignal {};

// Keeps every message of the bus; registered before the bus is created.
class RecordingMasterLogger : public IMasterLogger {
public:
  LogLevels LogLevel() const override { return level_; }
  void SetLogLevel(LogLevels level) override { level_ = level; }
  bool IsLoggingEnabled() const override { return true; }
  void SetIsLoggingEnabled(bool) override {}
  bool LogDebug(std::string_view feature, int mask, std::string_view args, const void*) override {
    return Record("debug", feature, mask, args);
  }
  bool LogWarning(std::string_view feature, int mask, std::string_view args, const void*) override {
    return Record("warning", feature, mask, args);
  }
  bool LogError(std::string_view feature, int mask, std::string_view args, const void*) override {
    return Record("error", feature, mask, args);
  }
  bool LogException(std::string_view feature, int mask, const std::exception& ex, const void*) override {
    return Record("exception", feature, mask, ex.what());
  }
  void RegisterLogger(std::string_view, std::shared_ptr<ICustomLogger>) override {}
  void RemoveLogger(std::string_view) override {}
  std::shared_ptr<ICustomLogger> GetLogger(std::string_view) const override { return nullptr; }

  std::vector<std::string> Lines() const {
    // Returns a copy made under the lock, so a test can read the lines while other threads may
    // still be adding some.
    std::lock_guard lock(mutex_);
    return lines_;
  }

private:
  bool Record(const char* level, std::string_view feature, int mask, std::string_view text) {
    std::lock_guard lock(mutex_);
    // Level, feature, mask and text are joined by single spaces, as in "warning SignalSystem 11
    // Fire => ...". The tests compare whole lines, so a change to this format breaks them.
    lines_.push_back(std::string(level) + " " + std::string(feature) + " " + std::to_string(mask) + " " +
                     std::string(text));
    return true;
  }
  LogLevels level_ = LogLevels::Log;
  // Mutable because the const reader has to lock it too.
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

// A subscriber with named operations of both kinds.
struct Listener {
  // Not owned. The vector must outlive the listener, and several listeners can write to the same
  // one so that the order of their calls can be compared.
  std::vector<std::string>* calls;
  void OnPing(const PingSignal& s) { calls->push_back("ping:" + std::to_string(s.value)); }
  void OnPingNoArgs() { calls->push_back("ping"); }
  void OnOtherPing(const PingSignal&) { calls->push_back("other"); }
};

class SignalManagerTest : public ::testing::Test {
protected:
  SignalManagerTest() {
    // This sink receives what goes to the platform logger, such as the error of a delayed
    // delivery. The bus's own warnings and debug messages go to the master logger instead.
    capture = std::make_shared<ir::platform::CaptureSink>();
    logger.AddSink(capture);
  }

  ir::platform::Logger logger;
  std::shared_ptr<ir::platform::CaptureSink> capture;
  std::shared_ptr<RecordingMasterLogger> masterLog = std::make_shared<RecordingMasterLogger>();
  // Members are initialised in the order of declaration, so the logger and the master logger must
  // stay above the services, and the services above the bus.
  Services services{logger};
  // The logger is registered before the bus is created, which looks it up.
  SignalManager& bus = (services.resolver.Register<IMasterLogger>(masterLog), SignalManager::Me(services));
  std::vector<std::string> calls;
  Listener listener{&calls};
};

TEST_F(SignalManagerTest, MeReturnsOneInstancePerServices) {
  EXPECT_EQ(&SignalManager::Me(services), &bus);
  ir::platform::Logger otherLogger;
  Services other{otherLogger};
  EXPECT_NE(&SignalManager::Me(other), &bus);
}

TEST_F(SignalManagerTest, DuplicateSubscriptionCollapsesAndFreshValueUnsubscribes) {
  bus.SubscribeSignal(&listener, &Listener::OnPing);
  bus.SubscribeSignal(&listener, &Listener::OnPing);
  bus.SubscribeSignal<PingSignal>(
      SignalHandler<PingSignal>::Named(&listener, "Log", [&](const PingSignal&) { calls.push_back("named"); }));
  bus.SubscribeSignal<PingSignal>(
      SignalHandler<PingSignal>::Named(&listener, "Log", [&](const PingSignal&) { calls.push_back("named-again"); }));
  // Four subscriptions leave two entries. The repeated ones are dropped and the first stays, which
  // is why the delivery below records "named" and not "named-again".
  EXPECT_EQ(bus.SubscriberCount<PingSignal>(), 2);
  bus.Fire(PingSignal{7});
  EXPECT_EQ(calls, (std::vector<std::string>{"ping:7", "named"}));

  // Fresh handler values with the same owner and operation find the entries.
  bus.UnsubscribeSignal(&listener, &Listener::OnPing);
  // The lambda here is empty and unlike the subscribed one. The entry is still found because only
  // the owner and the name "Log" are compared.
  bus.UnsubscribeSignal<PingSignal>(SignalHandler<PingSignal>::Named(&listener, "Log", [](const PingSignal&) {}));
  EXPECT_FALSE(bus.HasList<PingSignal>());
}

TEST_F(SignalManagerTest, SameOperationOfAnotherOwnerIsAnotherHandler) {
  Listener second{&calls};
  bus.SubscribeSignal(&listener, &Listener::OnPing);
  bus.SubscribeSignal(&second, &Listener::OnPing);
  bus.SubscribeSignal(&listener, &Listener::OnOtherPing);
  EXPECT_EQ(bus.SubscriberCount<PingSignal>(), 3);
  // Removes one of three entries. The listener's subscription to the same method stays, so
  // "ping:1" is still delivered.
  bus.UnsubscribeSignal(&second, &Listener::OnPing);
  bus.Fire(PingSignal{1});
  EXPECT_EQ(calls, (std::vector<std::string>{"ping:1", "other"}));
}

TEST_F(SignalManagerTest, BothHandlerKindsShareOneListInSubscriptionOrder) {
  // The signal type has to be written out, because a method without parameters gives nothing to
  // deduce it from.
  bus.SubscribeSignal<PingSignal>(&listener, &Listener::OnPingNoArgs);
  bus.SubscribeSignal(&listener, &Listener::OnPing);
  bus.Fire(PingSignal{3});
  EXPECT_EQ(calls, (std::vector<std::string>{"ping", "ping:3"}));

  // A no-argument and a one-argument operation of the same name differ.
  bus.SubscribeSignal<PingSignal>(SignalAction::Named(&listener, "Same", [&] { calls.push_back("a"); }));
  bus.SubscribeSignal<PingSignal>(
      SignalHandler<PingSignal>::Named(&listener, "Same", [&](const PingSignal&) { calls.push_back("b"); }));
  // Two method entries and the two named "Same" make four. If the kind of handler weren't part of
  // its identity, the last one would have been dropped as a duplicate.
  EXPECT_EQ(bus.SubscriberCount<PingSignal>(), 4);
}

TEST_F(SignalManagerTest, FireWithoutRecordPassesEmptyRecord) {
  // Starts at a value the empty record can't have, so a handler that was never called would fail
  // the check.
  int seen = -1;
  bus.SubscribeSignal<PingSignal>(
      SignalHandler<PingSignal>::Named(&listener, "Seen", [&](const PingSignal& s) { seen = s.value; }));
  bus.Fire<PingSignal>();
  EXPECT_EQ(seen, 0);
}

TEST_F(SignalManagerTest, LastUnsubscribeRemovesListAndNextFireWarns) {
  bus.SubscribeSignal(&listener, &Listener::OnPing);
  bus.UnsubscribeSignal(&listener, &Listener::OnPing);
  EXPECT_FALSE(bus.HasList<PingSignal>());
  bus.Fire(PingSignal{});
  EXPECT_TRUE(calls.empty());
  // A single line means that subscribing and unsubscribing logged nothing; the warning comes from
  // the fire alone.
  ASSERT_EQ(masterLog->Lines().size(), 1u);
  EXPECT_EQ(
      masterLog->Lines()[0],
      "warning SignalSystem 11 Fire => Did not found any Subscribers for ir::game::(anonymous namespace)::PingSignal");
}

TEST_F(SignalManagerTest, EmptyHandlerIsRefusedWithDebugMessage) {
  bus.SubscribeSignal<PingSignal>(SignalHandler<PingSignal>());
  // A handler can be refused in two ways: as a default-built value, as above, or for an empty name
  // even though it has a callable. Each writes one debug line and creates no list.
  bus.SubscribeSignal<PingSignal>(SignalAction::Named(&listener, "", [] {}));
  EXPECT_FALSE(bus.HasList<PingSignal>());
  ASSERT_EQ(masterLog->Lines().size(), 2u);
  EXPECT_EQ(masterLog->Lines()[0],
            "debug SignalSystem 11 Subscribe => empty name specified for method in AddListener.");
}

TEST_F(SignalManagerTest, DerivedRecordFiredUnderBaseReachesOnlyBaseSubscribers) {
  bus.SubscribeSignal<BaseSignal>(SignalHandler<BaseSignal>::Named(
      &listener, "Base", [&](const BaseSignal& s) { calls.push_back("base:" + std::to_string(s.value)); }));
  bus.SubscribeSignal<DerivedSignal>(SignalHandler<DerivedSignal>::Named(
      &listener, "Derived", [&](const DerivedSignal&) { calls.push_back("derived"); }));
  DerivedSignal derived;
  derived.value = 5;
  // The explicit type argument selects the list. The object's real type plays no part, so
  // "derived" isn't recorded although that subscriber exists.
  bus.Fire<BaseSignal>(derived);
  EXPECT_EQ(calls, (std::vector<std::string>{"base:5"}));
}

TEST_F(SignalManagerTest, HandlerAppendedDuringDeliveryIsCalledInSameDelivery) {
  Listener late{&calls};
  bus.SubscribeSignal<PingSignal>(SignalHandler<PingSignal>::Named(&listener, "Adder", [&](const PingSignal&) {
    calls.push_back("adder");
    // Subscribes while the bus is in the middle of a delivery. The table must accept this call
    // from inside a handler, and the loop must notice the longer list.
    bus.SubscribeSignal(&late, &Listener::OnPing);
  }));
  bus.Fire(PingSignal{2});
  EXPECT_EQ(calls, (std::vector<std::string>{"adder", "ping:2"}));
}

TEST_F(SignalManagerTest, ErrorInImmediateFireStopsLaterHandlers) {
  bus.SubscribeSignal<PingSignal>(SignalAction::Named(&listener, "Throw", [] { throw std::runtime_error("boom"); }));
  bus.SubscribeSignal(&listener, &Listener::OnPing);
  // The error passes through Fire to the caller. The listener was subscribed second, so it is
  // never reached.
  EXPECT_THROW(bus.Fire(PingSignal{}), std::runtime_error);
  EXPECT_TRUE(calls.empty());
}

// Drains the main-thread queue until `done` or the deadline.
template <class Done>
bool PumpUntil(MainThreadQueue& queue, Done done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // The condition is tested before the deadline, so work that is already done succeeds without
  // waiting.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    // The wait is limited to ten milliseconds, so the deadline is looked at again even if no work
    // arrives.
    queue.WaitForWork(std::chrono::milliseconds(10));
    // Queued handlers run here, on the calling thread. The tests can therefore let them write
    // plain variables without locks.
    queue.Drain();
  }
  return true;
}

TEST_F(SignalManagerTest, DelayedFireDeliversOnMainThreadAbout200msAfterCallerReturned) {
  std::thread::id deliveredOn;
  bool delivered = false;
  bus.SubscribeSignal<PingSignal>(SignalHandler<PingSignal>::Named(&listener, "Delayed", [&](const PingSignal& s) {
    EXPECT_EQ(s.value, 9);
    deliveredOn = std::this_thread::get_id();
    delivered = true;
  }));
  const auto start = std::chrono::steady_clock::now();
  bus.DelayedFire(PingSignal{9}, 0.2f);
  EXPECT_FALSE(delivered);  // returned before the delivery
  ASSERT_TRUE(PumpUntil(
      services.mainThread, [&] { return delivered; }, std::chrono::seconds(5)));
  const auto elapsed = std::chrono::steady_clock::now() - start;
  // The lower bound is 150 rather than the requested 200 ms to leave room for timer tolerance, and
  // the upper bound only rules out a delivery that hangs.
  EXPECT_GE(elapsed, std::chrono::milliseconds(150));
  EXPECT_LT(elapsed, std::chrono::seconds(5));
  EXPECT_EQ(deliveredOn, std::this_thread::get_id());
}

// Headless: a delayed fire is queued for the next drain, whatever its delay,
// and never before it (the caller returns first).
TEST_F(SignalManagerTest, HeadlessDelayedFireLandsAtTheNextDrain) {
  services.delayedSignalsAtNextFrame = true;
  bus.SubscribeSignal(&listener, &Listener::OnPing);
  bus.DelayedFire(PingSignal{4}, 10.0f);
  EXPECT_TRUE(calls.empty());
  // The ten-second delay is ignored and one piece of work is waiting. The second drain finds none,
  // so the signal is delivered once.
  EXPECT_EQ(services.mainThread.Drain(), 1u);
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_EQ(services.mainThread.Drain(), 0u);
}

TEST_F(SignalManagerTest, ErrorInDelayedDeliveryEndsOnlyThatDelivery) {
  int throws = 0;
  int after = 0;
  bus.SubscribeSignal<PingSignal>(SignalHandler<PingSignal>::Named(&listener, "Throw", [&](const PingSignal& s) {
    // Only the record with value 1 fails, so the same pair of handlers shows both a broken and a
    // complete delivery.
    if (s.value == 1) {
      ++throws;
      throw std::runtime_error("handler failed");
    }
  }));
  bus.SubscribeSignal<PingSignal>(SignalAction::Named(&listener, "After", [&] { ++after; }));
  bus.DelayedFire(PingSignal{1}, 0.0f);
  bus.DelayedFire(PingSignal{2}, 0.01f);
  // The first delivery sets throws to 1 and skips the second handler; the second delivery raises
  // after to 1. The pump goes on in between because the handler's error doesn't leave the drain.
  ASSERT_TRUE(PumpUntil(
      services.mainThread, [&] { return throws == 1 && after == 1; }, std::chrono::seconds(5)));
  // The first delivery stopped at the throwing handler; the second ran fully.
  EXPECT_EQ(after, 1);
  EXPECT_TRUE(
      capture->Contains("SignalSystem: delayed delivery of ir::game::(anonymous namespace)::PingSignal "
                        "ended by a handler error: handler failed"));
}

TEST_F(SignalManagerTest, ShutdownDropsPendingDelayedDeliveries) {
  bus.SubscribeSignal(&listener, &Listener::OnPing);
  bus.DelayedFire(PingSignal{1}, 10.0f);
  services.Shutdown();  // joins at once; nothing outlives the test
  services.mainThread.Drain();
  EXPECT_TRUE(calls.empty());
}

// Threads: fires from workers and delayed fires race with subscriptions on
// the main thread. Run under ThreadSanitizer by tests/tsan.sh.
TEST_F(SignalManagerTest, TableStaysConsistentUnderConcurrentUse) {
  // Atomic because workers call this handler directly through Fire. The delayed count can be a
  // plain int, since it changes only while this thread drains the queue.
  std::atomic<int> workerCalls{0};
  int delayedCalls = 0;
  struct Counter {
    std::atomic<int>* count;
    void OnPing(const PingSignal&) { count->fetch_add(1); }
  };
  Counter counter{&workerCalls};
  bus.SubscribeSignal(&counter, &Counter::OnPing);

  std::vector<std::thread> threads;
  for (int t = 0; t < 3; ++t) {
    threads.emplace_back([this] {
      for (int i = 0; i < 200; ++i) bus.Fire(PingSignal{i});
    });
  }
  threads.emplace_back([this] {
    for (int i = 0; i < 20; ++i) bus.DelayedFire(PingSignal{-1}, 0.001f * static_cast<float>(i));
  });
  // Filled once and never resized, so the addresses that identify these owners stay the same
  // through all rounds.
  std::vector<Listener> churn(50, Listener{&calls});
  for (int round = 0; round < 20; ++round) {
    // The handlers do nothing on purpose: worker threads may call them, and the shared call list
    // has no lock.
    for (auto& l : churn) bus.SubscribeSignal<PingSignal>(SignalAction::Named(&l, "Churn", [] {}));
    for (auto& l : churn) bus.UnsubscribeSignal<PingSignal>(SignalAction::Named(&l, "Churn", [] {}));
  }
  for (auto& thread : threads) thread.join();
  // Subscribing this late misses nothing. The queue hasn't been drained yet, so all twenty delayed
  // signals are still to be delivered.
  bus.SubscribeSignal<PingSignal>(SignalHandler<PingSignal>::Named(&listener, "Delayed", [&](const PingSignal& s) {
    if (s.value == -1) ++delayedCalls;
  }));
  ASSERT_TRUE(PumpUntil(
      services.mainThread, [&] { return delayedCalls == 20; }, std::chrono::seconds(5)));
  // Three workers fire 200 times each, which makes 600, and the 20 delayed signals reach the same
  // counter.
  EXPECT_GE(workerCalls.load(), 600 + 20);
  // All fifty temporary owners are gone again; the counter and the "Delayed" handler remain.
  EXPECT_EQ(bus.SubscriberCount<PingSignal>(), 2);
}

}  // namespace
}  // namespace ir::game
