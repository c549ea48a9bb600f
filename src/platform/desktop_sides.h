#pragma once
// What the native bridge (game::AndroidNative) needs of the desktop that only
// the window can give: the system clipboard and pictures of the frame shown.
// The app fills DesktopSides once the frontend is open and empties it before
// the frontend goes; with nothing filled in (a headless run without a
// picture target, a test) the clipboard is a MemoryClipboard and no picture
// can be taken.
#include <filesystem>
#include <functional>
#include <string>

namespace ir::platform {

class Clipboard {
public:
  virtual ~Clipboard() = default;
  // Puts `text` on the clipboard; returns what went wrong, empty on success.
  virtual std::string SetText(const std::string& text) = 0;
};

// Keeps the text in memory: the clipboard of a run without a window.
class MemoryClipboard final : public Clipboard {
public:
  std::string SetText(const std::string& text) override {
    text_ = text;
    return {};
  }
  const std::string& text() const { return text_; }

private:
  std::string text_;
};

class ScreenCapture {
public:
  virtual ~ScreenCapture() = default;
  // Writes the next frame drawn as a PNG at `path`, then calls `done` on the
  // main thread with what went wrong (empty on success).
  virtual void Capture(const std::filesystem::path& path, std::function<void(const std::string& error)> done) = 0;
};

struct DesktopSides {
  Clipboard* clipboard = nullptr;    // null: the memory clipboard serves
  ScreenCapture* capture = nullptr;  // null: no picture can be taken
};

}  // namespace ir::platform
