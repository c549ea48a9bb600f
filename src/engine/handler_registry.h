#pragma once
// Handlers bound by name: the scene builder wires buttons (and other UI
// events) to names like "AIHandler.OnClickLeft"; the controllers register the
// functions under those names. A name is looked up when the event fires, so
// the order of building and registering does not matter.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ir::platform {
class Logger;
}

namespace ir::engine {

class HandlerRegistry {
public:
  // Replaces a handler of the same name.
  void Register(std::string name, std::function<void()> handler);
  void Unregister(std::string_view name);
  bool Has(std::string_view name) const;
  // Calls it; false when none is registered.
  bool Call(std::string_view name) const;

private:
  std::map<std::string, std::function<void()>, std::less<>> handlers_;
};

// A list of listeners: direct functions and names resolved through a
// HandlerRegistry when invoked (a missing name is logged as an error and the
// remaining listeners still run).
class EventListeners {
public:
  void AddListener(std::function<void()> listener) { direct_.push_back(std::move(listener)); }
  void AddNamed(std::string handlerName) { named_.push_back(std::move(handlerName)); }
  void RemoveAllListeners() {
    direct_.clear();
    named_.clear();
  }
  const std::vector<std::string>& namedHandlers() const { return named_; }
  bool empty() const { return direct_.empty() && named_.empty(); }

  void Invoke(const HandlerRegistry* registry, platform::Logger* log) const;

private:
  std::vector<std::function<void()>> direct_;
  std::vector<std::string> named_;
};

}  // namespace ir::engine
