/*
 * Answers phone calls with desktop means: toasts, the clipboard, window pictures and a configured
 * referrer. Sharing and picture saving both finish by showing a toast, whether they worked or not.
 * OpenGallery picks a file name and hands it to SavePicture, whose single report step does the
 * tracing, the logging and the caller's callback for every way it can end.
 */
#include "game/social/android_native.h"

#include <system_error>

#include <fmt/format.h>

#include "game/analytics/analytics_context.h"
#include "platform/desktop_sides.h"
#include "platform/log.h"
#include "platform/toasts.h"
#include "platform/trace.h"

namespace ir::game {

namespace {

// "a=b" -> "b"; a part without "=" gives an empty value.
std::string ReferrerValue(const std::string& part) {
  // Splits at the first "=", so "a=b=c" gives "b=c".
  const auto eq = part.find('=');
  return eq == std::string::npos ? std::string() : part.substr(eq + 1);
}

}  // namespace

void AndroidNative::ShowToast(const std::string& message, bool isShortDuration) {
  toastMessage = message;
  toastDuration = isShortDuration ? "LENGTH_SHORT" : "LENGTH_LONG";
  parts_.toasts.Show(message, isShortDuration);
}

void AndroidNative::CancelToast() { parts_.toasts.Cancel(); }

void AndroidNative::ShareText(const std::string&, const std::string& message, const std::string&) {
  // The clipboard answers with a problem text, and an empty one means success. The trace event is
  // written in both cases, with an error field only on failure.
  const std::string problem = parts_.clipboard().SetText(message);
  if (parts_.trace.Enabled()) {
    nlohmann::json fields{{"text", message}};
    if (!problem.empty()) fields["error"] = problem;
    parts_.trace.Event("clipboard", fields);
  }
  if (!problem.empty()) {
    parts_.log.Error("AndroidNative: the share text could not be put on the clipboard: " + problem);
    ShowToast("Sharing failed: the clipboard is not available", true);
    return;
  }
  ShowToast(kShareToast, true);
}

void AndroidNative::ShareImage(const std::string& subject, const std::string& message, const std::string&,
                               const std::string& shareTitle) {
  // The share toast is asked for first, and the picture's own toast follows once its outcome is
  // known.
  ShareText(subject, message, shareTitle);
  OpenGallery();
}

void AndroidNative::OpenGallery() {
  if (parts_.screenshotFolder.empty()) {
    ShowToast("No picture saved: this run has no data folder", true);
    return;
  }
  const std::filesystem::path path = NextPicturePath(parts_.screenshotFolder);
  // The path is captured by value because the callback may run after this function has returned.
  SavePicture(path, [this, path](const std::string& error) {
    if (error.empty())
      ShowToast("Screenshot saved to " + path.string(), false);
    else
      ShowToast("The screenshot could not be saved", true);
  });
}

void AndroidNative::SavePicture(const std::filesystem::path& path, std::function<void(const std::string&)> done) {
  platform::ScreenCapture* capture = parts_.capture ? parts_.capture() : nullptr;
  // Owns copies of the path and the callback, so it stays usable after SavePicture returns. The
  // caller is told last, after the trace and the log.
  auto report = [this, path, done = std::move(done)](const std::string& error) {
    if (parts_.trace.Enabled()) {
      nlohmann::json fields{{"path", path.string()}};
      if (!error.empty()) fields["error"] = error;
      parts_.trace.Event("picture", fields);
    }
    if (error.empty())
      parts_.log.Info("AndroidNative: picture saved to " + path.string());
    else
      parts_.log.Error("AndroidNative: " + error);
    if (done) done(error);
  };
  if (!capture) {
    report(fmt::format("no picture of the window can be taken for {}", path.string()));
    return;
  }
  std::error_code ec;
  // A folder that already exists is not an error here; ec is set only when the folder cannot be
  // made.
  std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) {
    report(fmt::format("cannot make the folder {}: {}", path.parent_path().string(), ec.message()));
    return;
  }
  capture->Capture(path, std::move(report));
}

std::filesystem::path AndroidNative::NextPicturePath(const std::filesystem::path& folder) {
  std::error_code ec;
  for (int i = 1; i < 100000; ++i) {
    // The number is padded to at least four digits: 1 gives "screenshot-0001.png" and 10000 simply
    // grows to five. When all 99999 names are taken, the plain "screenshot.png" is returned
    // without a check.
    auto p = folder / fmt::format("screenshot-{:04}.png", i);
    if (!std::filesystem::exists(p, ec)) return p;
  }
  return folder / "screenshot.png";
}

void AndroidNative::SendReferrerData() {
  acquisitionSource.clear();
  medium.clear();
  const std::string& referrer = parts_.installReferrer;
  if (!referrer.empty()) {
    const auto amp = referrer.find('&');
    // Values are taken by position and the keys are not looked at: "a=shop&b=banner&c=x" gives the
    // source "shop" and the medium "banner", and the third part is ignored. Without a second "&"
    // the computed length is huge, and substr cuts it off at the end of the text.
    acquisitionSource = ReferrerValue(referrer.substr(0, amp));
    if (amp != std::string::npos)
      medium = ReferrerValue(referrer.substr(amp + 1, referrer.find('&', amp + 1) - amp - 1));
  }
  if (parts_.analytics) {
    parts_.analytics->acquisitionSource = acquisitionSource;
    parts_.analytics->medium = medium;
  }
}

void AndroidNative::ImagePickerCallback(const std::string& result) { parts_.log.Debug(result); }
void AndroidNative::NotificationSetCallback(const std::string& result) { parts_.log.Debug(result); }
void AndroidNative::AndroidNativeCallback(const std::string& result) { parts_.log.Debug(result); }

}  // namespace ir::game
