#pragma once
// The one-line form of a trace event in the crash report's ring:
// {"frame":F,"t":T,"rt":R,"type":"X",<the event's fields>} with a "pref"
// event's stored value left out (a report leaves the machine). Every trace
// event of every run passes through here, so the line is written straight
// into a reused buffer and the stamp's numbers are formatted once per frame.
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace ir::app {

class CrashEventLine {
public:
  CrashEventLine();
  CrashEventLine(const CrashEventLine&) = delete;
  CrashEventLine& operator=(const CrashEventLine&) = delete;

  // The line of one event; valid until the next call.
  std::string_view Render(int64_t frame, double t, double rt, std::string_view type, const nlohmann::json& fields);

private:
  void AppendFields(std::string_view type, const nlohmann::json& fields);
  // The JSON text of `value` as CompactJson writes it, appended to the line.
  void AppendCompact(const nlohmann::json& value);
  template <typename Integer>
  void AppendInteger(Integer number);

  std::string line_;
  // Made once: a writer looks the locale up and allocates its adapter.
  nlohmann::detail::serializer<nlohmann::json> writer_;
  // The formatted stamp of the last event and the values it was made from
  // (compared bit for bit: -0.0 and 0.0 print differently).
  std::string stamp_;
  int64_t stampFrame_ = 0;
  uint64_t stampT_ = 0, stampRt_ = 0;
  bool haveStamp_ = false;
};

}  // namespace ir::app
