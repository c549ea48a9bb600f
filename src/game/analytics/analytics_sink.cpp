/*
 * Stores analytics events in memory, appends them to a file or forwards them to other sinks. The
 * list is itself a sink, so an event builder can hold one reference while sinks are attached and
 * removed behind it. Forwarding happens inside the Record call, in the order the sinks were added.
 */
#include "game/analytics/analytics_sink.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <nlohmann/json.hpp>

#include "platform/json_util.h"

namespace ir::game {

const std::string* CaptureAnalyticsSink::Event::Find(std::string_view key) const {
  for (const auto& [k, v] : params) {
    if (k == key) return &v;
  }
  return nullptr;
}

void CaptureAnalyticsSink::Record(std::string_view event, const AnalyticsParams& params) {
  events_.push_back(Event{std::string(event), params});
}

std::unique_ptr<JsonLinesAnalyticsSink> JsonLinesAnalyticsSink::Open(const std::string& path, std::string& error) {
  // Append mode keeps the lines of earlier runs.
  std::ofstream out(path, std::ios::out | std::ios::app | std::ios::binary);
  if (!out) {
    error = "cannot open analytics file " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  return std::unique_ptr<JsonLinesAnalyticsSink>(new JsonLinesAnalyticsSink(std::move(out)));
}

void JsonLinesAnalyticsSink::Record(std::string_view event, const AnalyticsParams& params) {
  nlohmann::ordered_json fields = nlohmann::ordered_json::object();
  // A repeated key keeps its first place but takes the last value: a=1, b=2, a=3 is written as
  // a=3, b=2.
  for (const auto& [key, value] : params) fields[key] = value;
  nlohmann::ordered_json line = {{"event", std::string(event)}, {"params", std::move(fields)}};
  out_ << platform::CompactJson(line) << '\n';
  out_.flush();
}

void AnalyticsSinkList::Add(std::shared_ptr<AnalyticsSink> sink) {
  if (sink) sinks_.push_back(std::move(sink));
}

void AnalyticsSinkList::Remove(const std::shared_ptr<AnalyticsSink>& sink) {
  // Drops every entry for this sink, including repeats from adding it twice.
  sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), sink), sinks_.end());
}

void AnalyticsSinkList::Record(std::string_view event, const AnalyticsParams& params) {
  for (const auto& sink : sinks_) sink->Record(event, params);
}

}  // namespace ir::game
