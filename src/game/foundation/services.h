#pragma once
// The process-wide services of the foundation, owned by the game object (one
// per process, a fresh one per test): the registry, the single instances,
// the main-thread queue, the background timer for delayed work, the logger
// and the folder of built-in resources.
//
// Shutdown order: Shutdown() (also run by the destructor) joins the timer's
// thread first, so no worker runs while the instances it might reach are
// destroyed; the destructor then releases the registry's objects, then the
// single instances, newest first (the signal bus among them outlives every
// registered service, which may unsubscribe while it goes); the queue goes
// last.
#include <filesystem>

#include "game/foundation/dependency_resolver.h"
#include "game/foundation/main_thread_queue.h"
#include "game/foundation/singleton_store.h"
#include "platform/log.h"
#include "platform/services/delay_scheduler.h"

namespace ir::game {

struct Services {
  explicit Services(ir::platform::Logger& log, std::filesystem::path resources = {});
  ~Services();
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  // Joins the background timer; pending delayed work is dropped. Call from
  // the main thread when the game shuts down; safe to call twice.
  void Shutdown();

  ir::platform::Logger& logger;
  std::filesystem::path resourceDir;  // built-in resources, normally assets/
  MainThreadQueue mainThread;
  ir::platform::WorkerTimer worker;
  // Headless runs set this: a delayed signal (SignalManager::DelayedFire) is
  // delivered at the next frame's drain instead of after its delay in real
  // time. The virtual clock would not wait, and the next frame is where a
  // headless run always received it (it used to wait for the timer).
  bool delayedSignalsAtNextFrame = false;
  DependencyResolver resolver;
  SingletonStore singletons;
};

}  // namespace ir::game
