#pragma once
// The game's calls into the phone's own side (toasts, sharing, the gallery,
// the install referrer, the Google-account check), answered on the desktop:
// toasts go to the game's one toast service, which the window draws; a share
// puts the prepared text on the clipboard and says so in a toast; the
// gallery and picture calls save a picture of the window into the data
// folder's screenshots/ and say where; the install referrer comes from the
// build settings. One per process (the design's scene object with its
// `instance`); the main thread calls it.
//
// Local notifications (SendNotification, CancelAllNotification,
// GetNotificationID) are not here: the reminders of the energy system serve
// them on the desktop.
#include <filesystem>
#include <functional>
#include <string>

namespace ir::platform {
class Clipboard;
class Logger;
class ScreenCapture;
class Toasts;
class Trace;
}  // namespace ir::platform

namespace ir::game {

struct AnalyticsLiveValues;

struct AndroidNativeParts {
  platform::Toasts& toasts;
  platform::Trace& trace;
  platform::Logger& log;
  // The clipboard and the picture taker in use at the time of a call (the
  // window's while it is open).
  std::function<platform::Clipboard&()> clipboard;
  std::function<platform::ScreenCapture*()> capture;
  // The data folder's screenshots/ (empty: a run without a data folder,
  // which saves no pictures).
  std::filesystem::path screenshotFolder;
  // The install referrer, key=value pairs joined by "&" (a build setting).
  std::string installReferrer;
  // Where the referrer's source and medium go for the analytics events.
  AnalyticsLiveValues* analytics = nullptr;
};

class AndroidNative {
public:
  static constexpr const char* kShareToast = "Copied to the clipboard: paste it to share";
  explicit AndroidNative(AndroidNativeParts parts) : parts_(std::move(parts)) {}

  std::string mainActivity;
  std::string toastMessage;
  std::string toastDuration = "LENGTH_SHORT";
  std::string acquisitionSource;
  std::string medium;
  std::string status = "Nothing";

  void ShowToast(const std::string& message, bool isShortDuration);
  void CancelToast();

  // The share sheet's desktop form: `message` (the text to share) goes to the
  // clipboard; subject and title have no place there.
  void ShareText(const std::string& subject, const std::string& message, const std::string& shareTitle);
  // The text as ShareText, and a picture of the window saved as OpenGallery does.
  void ShareImage(const std::string& subject, const std::string& message, const std::string& imagePath,
                  const std::string& shareTitle);
  void ShareTextOnWhatsapp() { ShareText("Test Subject", "Test Body", "Test Title"); }
  // Saves a picture of the window into screenshots/ and tells where.
  void OpenGallery();
  // Writes a picture of the next frame at `path`; `done` hears the outcome
  // (empty on success). Without a picture taker it fails at once.
  void SavePicture(const std::filesystem::path& path, std::function<void(const std::string&)> done);

  // Whether the player has a Google account on this machine: asks the check
  // the play services set, false while there is none.
  bool IsGoogleAccountAdded() const { return googleAccountCheck_ ? googleAccountCheck_() : false; }
  void SetGoogleAccountCheck(std::function<bool()> check) { googleAccountCheck_ = std::move(check); }

  // Reads the install referrer into acquisitionSource and medium (and the
  // analytics' values of the same names).
  void SendReferrerData();

  // Answers of the phone's side: each only writes its text to the debug log.
  void ImagePickerCallback(const std::string& result);
  void NotificationSetCallback(const std::string& result);
  void AndroidNativeCallback(const std::string& result);

  // The first free screenshots/screenshot-NNNN.png of `folder`.
  static std::filesystem::path NextPicturePath(const std::filesystem::path& folder);

private:
  AndroidNativeParts parts_;
  std::function<bool()> googleAccountCheck_;
};

}  // namespace ir::game
