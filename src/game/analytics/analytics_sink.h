#pragma once
// Where assembled analytics events go. No analytics service is attached to
// the game; the sinks are a JSON-lines file (--analytics FILE), the tester's
// trace, and captures for tests.
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ir::game {

using AnalyticsParams = std::vector<std::pair<std::string, std::string>>;

class AnalyticsSink {
public:
  virtual ~AnalyticsSink() = default;
  // `params` in the order the event assembled them.
  virtual void Record(std::string_view event, const AnalyticsParams& params) = 0;
};

// Keeps every event in memory; for tests.
class CaptureAnalyticsSink : public AnalyticsSink {
public:
  struct Event {
    std::string name;
    AnalyticsParams params;
    // The value under `key`, or nullptr when the event has no such key.
    const std::string* Find(std::string_view key) const;
  };
  void Record(std::string_view event, const AnalyticsParams& params) override;
  const std::vector<Event>& events() const { return events_; }
  void Clear() { events_.clear(); }

private:
  std::vector<Event> events_;
};

// One JSON object per line: {"event": name, "params": {key: text, ...}},
// flushed after every line so a crash loses nothing already recorded.
class JsonLinesAnalyticsSink : public AnalyticsSink {
public:
  // nullptr and a message naming the file when it cannot be opened.
  static std::unique_ptr<JsonLinesAnalyticsSink> Open(const std::string& path, std::string& error);
  void Record(std::string_view event, const AnalyticsParams& params) override;

private:
  explicit JsonLinesAnalyticsSink(std::ofstream out) : out_(std::move(out)) {}
  std::ofstream out_;
};

// Hands every event to each attached sink in turn.
class AnalyticsSinkList : public AnalyticsSink {
public:
  void Add(std::shared_ptr<AnalyticsSink> sink);
  void Remove(const std::shared_ptr<AnalyticsSink>& sink);
  void Record(std::string_view event, const AnalyticsParams& params) override;

private:
  std::vector<std::shared_ptr<AnalyticsSink>> sinks_;
};

}  // namespace ir::game
