#pragma once
// The publish-and-subscribe bus. A signal is a plain record type and the
// type is the address: handlers subscribe to a record type, and firing a
// record calls them in the order they subscribed. The key of a list is the
// type named at the call, not the run-time class of the record, so a
// derived record fired under its base type reaches only the base type's
// subscribers.
//
// Threads: the handler table is guarded by a lock, so subscribing,
// unsubscribing and firing are safe from any thread; handlers are called
// with the lock released, so a handler may subscribe, unsubscribe or fire.
// A delayed fire waits on the background timer and then hands the delivery
// to the main-thread queue: its handlers run on the main thread when the
// game loop drains the queue, never on the worker. An error thrown by a
// handler of a delayed delivery is caught and logged and ends only that
// delivery; an error thrown during an immediate Fire leaves Fire at once.
//
// Messages of the bus go to the IMasterLogger found in the registry when the
// bus is created (category "SignalSystem", mask 11); with none registered the
// bus writes nothing, except the error of a failed delayed delivery, which
// also goes to the game's logger.
#include <cstddef>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "game/foundation/log_levels.h"
#include "game/foundation/main_thread_queue.h"
#include "game/foundation/services.h"
#include "game/foundation/signal_handler.h"
#include "game/foundation/singleton.h"

namespace ir::game {

class ISignalManager {
public:
  virtual ~ISignalManager() = default;

  // Returns at once; `wait` seconds later (whole milliseconds, fraction
  // dropped) the record is fired on the main thread. No handle, no cancel.
  template <class TType>
  void DelayedFire(TType data, float wait) {
    DelayedFireRecord(typeid(TType), std::make_shared<const TType>(std::move(data)), wait);
  }

  template <class TType>
  void Fire(TType data) {
    FireRecord(typeid(TType), &data);
  }

  template <class TType>
  void SubscribeSignal(SignalHandler<TType> handler) {
    Subscribe(typeid(TType), handler.Entry());
  }
  template <class TType>
  void UnsubscribeSignal(SignalHandler<TType> handler) {
    Unsubscribe(typeid(TType), handler.Entry());
  }

  // Shorthands for a member operation: bus.SubscribeSignal(this, &X::OnSignal).
  template <class TType, class C>
  void SubscribeSignal(C* owner, void (C::*operation)(const TType&)) {
    SubscribeSignal<TType>(SignalHandler<TType>(owner, operation));
  }
  template <class TType, class C>
  void UnsubscribeSignal(C* owner, void (C::*operation)(const TType&)) {
    UnsubscribeSignal<TType>(SignalHandler<TType>(owner, operation));
  }

protected:
  virtual void DelayedFireRecord(std::type_index type, std::shared_ptr<const void> record, float wait) = 0;
  virtual void FireRecord(std::type_index type, const void* record) = 0;
  virtual void Subscribe(std::type_index type, const HandlerEntry& handler) = 0;
  virtual void Unsubscribe(std::type_index type, const HandlerEntry& handler) = 0;
};

class SignalManager : public Singleton<SignalManager>, public ISignalManager {
public:
  static constexpr const char* kCategory = "SignalSystem";
  static constexpr int kMaskValue = 11;

  explicit SignalManager(Services& services);
  ~SignalManager() override;
  SignalManager(const SignalManager&) = delete;
  SignalManager& operator=(const SignalManager&) = delete;

  using ISignalManager::Fire;
  using ISignalManager::SubscribeSignal;
  using ISignalManager::UnsubscribeSignal;

  // Fire with an empty (value-initialised) record.
  template <class TType>
  void Fire() {
    Fire<TType>(TType{});
  }

  // The no-argument handler forms; they share the list of TType.
  template <class TType>
  void SubscribeSignal(const SignalAction& handler) {
    Subscribe(typeid(TType), handler.Entry());
  }
  template <class TType>
  void UnsubscribeSignal(const SignalAction& handler) {
    Unsubscribe(typeid(TType), handler.Entry());
  }
  template <class TType, class C>
  void SubscribeSignal(C* owner, void (C::*operation)()) {
    SubscribeSignal<TType>(SignalAction(owner, operation));
  }
  template <class TType, class C>
  void UnsubscribeSignal(C* owner, void (C::*operation)()) {
    UnsubscribeSignal<TType>(SignalAction(owner, operation));
  }

  // Whether TType has a list (it has while it has subscribers).
  template <class TType>
  bool HasList() const {
    return ListSize(typeid(TType)) >= 0;
  }
  // Entries in TType's list, or -1 when it has none.
  template <class TType>
  int SubscriberCount() const {
    return ListSize(typeid(TType));
  }

protected:
  void DelayedFireRecord(std::type_index type, std::shared_ptr<const void> record, float wait) override;
  void FireRecord(std::type_index type, const void* record) override;
  void Subscribe(std::type_index type, const HandlerEntry& handler) override;
  void Unsubscribe(std::type_index type, const HandlerEntry& handler) override;

private:
  using HandlerList = std::vector<HandlerEntry>;

  int ListSize(std::type_index type) const;
  void LogDebug(std::string_view message) const;
  void LogWarning(std::string_view message) const;

  Services& services_;
  std::shared_ptr<IMasterLogger> log_;
  mutable std::mutex mutex_;
  // A delivery walks the list object it found at its start, even if the
  // list is later removed from the table (the last handler left).
  std::unordered_map<std::type_index, std::shared_ptr<HandlerList>> listenersData_;
  LifetimeToken lifetime_;
};

}  // namespace ir::game
