#pragma once
// The tester's event stream. Game code reports what a tester needs to see
// (screen changes, sounds, analytics events, attacks, contacts, deaths, ...)
// as a type plus a few fields; the writer attached by the app adds the frame
// number and the game and real times and writes one JSON object per line.
// With no writer attached, reporting costs one virtual call.
#include <string_view>

#include <nlohmann/json.hpp>

namespace ir::platform {

class Trace {
public:
  virtual ~Trace() = default;
  // `fields` is a JSON object; it must not hold secret values.
  virtual void Event(std::string_view type, const nlohmann::json& fields) = 0;
  // False when nobody listens, so callers can skip building costly fields.
  virtual bool Enabled() const = 0;
};

// The trace of a run without --trace.
class NullTrace final : public Trace {
public:
  void Event(std::string_view, const nlohmann::json&) override {}
  bool Enabled() const override { return false; }
};

}  // namespace ir::platform
