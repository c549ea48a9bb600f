/*
 * Turns the input events queued before a frame into script lines and puts the same events back
 * into the feed in their order. A wait line comes before an input whenever frames have passed
 * since the last wait, and written_ holds the frame those waits add up to. Callers pass frame
 * counts that do not go backwards, since a smaller count writes no wait.
 */
#include "app/input_recorder.h"

#include <fmt/format.h>

namespace ir::app {

std::string ScriptWord(std::string_view word) {
  // Quotes are needed where the script's tokenizer would drop or split the word: an empty word, a
  // leading # (a comment) or a blank inside. My "Button" becomes "My \"Button\"".
  bool plain = !word.empty() && word.front() != '#';
  for (char c : word)
    if (c == ' ' || c == '\t' || c == '"' || c == '\\') plain = false;
  if (plain) return std::string(word);
  std::string out = "\"";
  for (char c : word) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::unique_ptr<InputRecorder> InputRecorder::Open(const std::filesystem::path& path, std::string_view header,
                                                   std::string& error) {
  std::ofstream out(path, std::ios::out | std::ios::trunc | std::ios::binary);
  if (!out) {
    error = "--record: cannot create " + path.string();
    return nullptr;
  }
  std::size_t pos = 0;
  while (pos < header.size()) {
    auto nl = header.find('\n', pos);
    out << "# " << header.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos) << '\n';
    pos = nl == std::string_view::npos ? header.size() : nl + 1;
  }
  return std::unique_ptr<InputRecorder>(new InputRecorder(path, std::move(out)));
}

void InputRecorder::WaitUntil(int64_t frame) {
  // With written_ at 10, frame 25 writes "wait 15 frames"; a second input at frame 25 gets no wait
  // and so replays before the same frame.
  if (frame > written_) {
    out_ << fmt::format("wait {} frames\n", frame - written_);
    written_ = frame;
  }
}

void InputRecorder::Click(std::string_view objectName, int64_t framesDone) {
  WaitUntil(framesDone);
  out_ << "click " << ScriptWord(objectName) << '\n';
}

void InputRecorder::CaptureBeforeFrame(engine::InputFeed& feed, int64_t framesDone) {
  std::vector<engine::InputEvent> events = feed.Take();
  if (!events.empty()) WaitUntil(framesDone);
  for (const engine::InputEvent& e : events) {
    switch (e.kind) {
      case engine::InputEvent::Kind::Press:
        out_ << "press " << ScriptWord(e.path) << '\n';
        feed.Press(e.path);
        break;
      case engine::InputEvent::Kind::Release:
        out_ << "release " << ScriptWord(e.path) << '\n';
        feed.Release(e.path);
        break;
      case engine::InputEvent::Kind::Axis2D:
        // Shortest round-trip form, so a replay feeds exactly the same value.
        out_ << fmt::format("axis {} {} {}\n", ScriptWord(e.path), e.value.x, e.value.y);
        feed.SetAxis2D(e.path, e.value.x, e.value.y);
        break;
      case engine::InputEvent::Kind::Focus:
        out_ << "focus " << (e.focus ? "on" : "off") << '\n';
        feed.Focus(e.focus);
        break;
    }
  }
  out_.flush();
}

bool InputRecorder::Finish(int64_t framesDone) {
  // A repeated call writes nothing more but still reports the state of the stream.
  if (!finished_) {
    finished_ = true;
    WaitUntil(framesDone);
    out_.flush();
  }
  return static_cast<bool>(out_);
}

}  // namespace ir::app
