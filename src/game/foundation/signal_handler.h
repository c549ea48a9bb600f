#pragma once
// Handler values of the signal bus. A handler is an owner object plus one of
// its named operations: either a member function, or a name given with a
// function object. Two handler values with the same owner and the same
// operation are equal, however often they are built; that equality makes a
// second subscription collapse into the first and lets an unsubscription
// built from a fresh value find the earlier entry.
//
// SignalHandler<T> takes the signal record; SignalAction only learns that
// the signal happened.
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>

namespace ir::game {

class OperationId {
public:
  virtual ~OperationId() = default;
  virtual bool Equals(const OperationId& other) const = 0;
};

template <class Member>
class MemberOperationId final : public OperationId {
public:
  explicit MemberOperationId(Member member) : member_(member) {}
  bool Equals(const OperationId& other) const override {
    const auto* same = dynamic_cast<const MemberOperationId*>(&other);
    return same != nullptr && same->member_ == member_;
  }

private:
  Member member_;
};

class NamedOperationId final : public OperationId {
public:
  // `takesRecord` tells a one-argument operation from a no-argument one of
  // the same name (two overloads are two operations).
  NamedOperationId(std::string name, bool takesRecord) : name_(std::move(name)), takesRecord_(takesRecord) {}
  bool Equals(const OperationId& other) const override {
    const auto* same = dynamic_cast<const NamedOperationId*>(&other);
    return same != nullptr && same->name_ == name_ && same->takesRecord_ == takesRecord_;
  }

private:
  std::string name_;
  bool takesRecord_;
};

// The type-erased entry the bus stores. `invoke` receives a pointer to the
// record of the list's type.
struct HandlerEntry {
  const void* owner = nullptr;
  std::shared_ptr<const OperationId> operation;
  std::shared_ptr<const std::function<void(const void*)>> invoke;

  bool IsEmpty() const { return owner == nullptr || !operation || !invoke || !*invoke; }
  bool SameHandler(const HandlerEntry& other) const {
    return owner == other.owner && operation && other.operation && operation->Equals(*other.operation);
  }
};

template <class T>
class SignalHandler {
public:
  SignalHandler() = default;  // the empty handler

  template <class C>
  SignalHandler(C* owner, void (C::*operation)(const T&)) {
    if (owner == nullptr || operation == nullptr) return;
    entry_.owner = owner;
    entry_.operation = std::make_shared<MemberOperationId<void (C::*)(const T&)>>(operation);
    entry_.invoke = std::make_shared<const std::function<void(const void*)>>(
        [owner, operation](const void* record) { (owner->*operation)(*static_cast<const T*>(record)); });
  }

  // An operation of `owner` known by `name`.
  static SignalHandler Named(const void* owner, std::string name, std::function<void(const T&)> function) {
    SignalHandler handler;
    if (owner == nullptr || name.empty() || !function) return handler;
    handler.entry_.owner = owner;
    handler.entry_.operation = std::make_shared<NamedOperationId>(std::move(name), true);
    handler.entry_.invoke = std::make_shared<const std::function<void(const void*)>>(
        [function = std::move(function)](const void* record) { function(*static_cast<const T*>(record)); });
    return handler;
  }

  bool IsEmpty() const { return entry_.IsEmpty(); }
  const HandlerEntry& Entry() const { return entry_; }

private:
  HandlerEntry entry_;
};

class SignalAction {
public:
  SignalAction() = default;  // the empty handler

  template <class C>
  SignalAction(C* owner, void (C::*operation)()) {
    if (owner == nullptr || operation == nullptr) return;
    entry_.owner = owner;
    entry_.operation = std::make_shared<MemberOperationId<void (C::*)()>>(operation);
    entry_.invoke = std::make_shared<const std::function<void(const void*)>>(
        [owner, operation](const void*) { (owner->*operation)(); });
  }

  static SignalAction Named(const void* owner, std::string name, std::function<void()> function) {
    SignalAction action;
    if (owner == nullptr || name.empty() || !function) return action;
    action.entry_.owner = owner;
    action.entry_.operation = std::make_shared<NamedOperationId>(std::move(name), false);
    action.entry_.invoke = std::make_shared<const std::function<void(const void*)>>(
        [function = std::move(function)](const void*) { function(); });
    return action;
  }

  bool IsEmpty() const { return entry_.IsEmpty(); }
  const HandlerEntry& Entry() const { return entry_; }

private:
  HandlerEntry entry_;
};

}  // namespace ir::game
