/*
 * Keeps callbacks in a map keyed by name and runs listener lists, calling the direct functions
 * first and then resolving each name at the moment of the call.
 */
#include "engine/handler_registry.h"

#include "platform/log.h"

namespace ir::engine {

void HandlerRegistry::Register(std::string name, std::function<void()> handler) {
  handlers_[std::move(name)] = std::move(handler);
}

void HandlerRegistry::Unregister(std::string_view name) {
  auto it = handlers_.find(name);
  if (it != handlers_.end()) handlers_.erase(it);
}

bool HandlerRegistry::Has(std::string_view name) const { return handlers_.find(name) != handlers_.end(); }

// A name bound to an empty function gives false here, although Has reports it as present.
bool HandlerRegistry::Call(std::string_view name) const {
  auto it = handlers_.find(name);
  if (it == handlers_.end() || !it->second) return false;
  auto handler = it->second;  // a handler may re-register itself
  handler();
  return true;
}

void EventListeners::Invoke(const HandlerRegistry* registry, platform::Logger* log) const {
  // Copies: a listener may change the lists it was called from.
  auto direct = direct_;
  auto named = named_;
  for (auto& f : direct)
    if (f) f();
  for (const auto& name : named) {
    // Without a registry each name counts as missing and is logged.
    if (registry && registry->Call(name)) continue;
    if (log) log->Error("UI: no handler registered for \"" + name + "\"");
  }
}

}  // namespace ir::engine
