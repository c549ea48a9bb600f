#pragma once
// Records a played session (--record FILE) as a script: the inputs the engine
// receives, each at the frame it is applied in, as "wait N frames" followed
// by press / release / axis / focus lines, plus the script's own clicks.
// Played back with --script and the same seed, it reaches the same end state.
// Lines are written as they happen (flushed per frame), so a crash keeps what
// was played.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "engine/input_system.h"

namespace ir::app {

class InputRecorder {
public:
  // nullptr, and `error` naming the file, when it cannot be created.
  // `header` is written as comment lines at the top.
  static std::unique_ptr<InputRecorder> Open(const std::filesystem::path& path, std::string_view header,
                                             std::string& error);

  // Takes the events queued for the next frame out of `feed`, records them
  // and queues them again unchanged. `framesDone` is the number of frames
  // run so far (the events are applied in frame framesDone + 1).
  void CaptureBeforeFrame(engine::InputFeed& feed, int64_t framesDone);
  // A script click on the object, between frames (before frame framesDone + 1).
  void Click(std::string_view objectName, int64_t framesDone);
  // Writes the wait up to the last frame; false once a write has failed.
  bool Finish(int64_t framesDone);
  const std::filesystem::path& path() const { return path_; }

private:
  InputRecorder(std::filesystem::path path, std::ofstream out) : path_(std::move(path)), out_(std::move(out)) {}
  void WaitUntil(int64_t frame);

  std::filesystem::path path_;
  std::ofstream out_;
  int64_t written_ = 0;  // frames covered by the waits written so far
  bool finished_ = false;
};

// A control path or object name as a script word (quoted when needed).
std::string ScriptWord(std::string_view word);

}  // namespace ir::app
