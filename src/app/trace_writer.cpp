/*
 * Stamps each event with the engine's time and writes it as one compact JSON line. Event, Flush
 * and failed take the same mutex, which guards the stream, the last stamp and the failure flag.
 * Open is the only way to get a writer, so one exists only around a file that opened.
 */
#include "app/trace_writer.h"

#include <algorithm>
#include <iterator>

#include "platform/json_util.h"

namespace ir::app {

std::unique_ptr<TraceWriter> TraceWriter::Open(const std::filesystem::path& path, const engine::Time& time,
                                               std::string& error) {
  std::ofstream out(path, std::ios::out | std::ios::trunc | std::ios::binary);
  if (!out) {
    error = "--trace: cannot create " + path.string();
    return nullptr;
  }
  return std::unique_ptr<TraceWriter>(new TraceWriter(path, std::move(out), time));
}

TraceWriter::~TraceWriter() { Flush(); }

void TraceWriter::Event(std::string_view type, const nlohmann::json& fields) {
  std::lock_guard lock(mutex_);
  // Before the constructing thread has written its first event, other threads get a stamp of
  // zeros.
  if (std::this_thread::get_id() == mainThread_) {
    last_ = Stamp{time_.frameCount(), time_.time(), time_.realtimeSinceStartup()};
  }
  nlohmann::ordered_json line;
  line["frame"] = last_.frame;
  line["t"] = last_.t;
  line["rt"] = last_.rt;
  line["type"] = std::string(type);
  if (fields.is_object()) {
    for (auto it = fields.begin(); it != fields.end(); ++it) {
      std::string name = it.key();
      // An event field "t" would otherwise replace the stamp set above; it goes out as "t_".
      if (std::find(std::begin(kReserved), std::end(kReserved), name) != std::end(kReserved)) name += "_";
      line[name] = it.value();
    }
  } else if (!fields.is_null()) {
    line["value"] = fields;
  }
  out_ << platform::CompactJson(line) << '\n';
  if (!out_) failed_ = true;
}

bool TraceWriter::Flush() {
  std::lock_guard lock(mutex_);
  out_.flush();
  // Sticky: no later success clears the flag.
  if (!out_) failed_ = true;
  return !failed_;
}

bool TraceWriter::failed() const {
  std::lock_guard lock(mutex_);
  return failed_;
}

}  // namespace ir::app
