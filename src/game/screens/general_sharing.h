#pragma once
// The share service of the screens (GeneralSharing): hands the prepared text
// (Global.ShareText) to the native share, which on the desktop puts it on
// the clipboard and says so in a toast. The iOS forms do nothing here.
#include <filesystem>

#include "engine/behaviour.h"

namespace ir::platform {
class Logger;
}

namespace ir::game {

class AndroidNative;
class Global;
class RatingAndSharing;

class GeneralSharing : public engine::Behaviour {
public:
  static constexpr const char* kSubject = "Have you played Iron Rampart?";
  static constexpr const char* kShareTitle = "Iron Rampart";

  // `persistentDataPath`: where the text-share form writes "MyImage.png"
  // (empty: a run without a data folder writes no picture).
  GeneralSharing(AndroidNative& native, Global& global, platform::Logger& log, std::filesystem::path persistentDataPath)
      : native_(native), global_(global), log_(log), persistentDataPath_(std::move(persistentDataPath)) {}

  RatingAndSharing* service = nullptr;

  // "Media Share", then the native share 0.2 s of game time later.
  void OnAndroidMediaSharingClick();
  // A picture of the window as "MyImage.png" in the data folder, then the
  // same share (the picture is not attached).
  void OnAndroidTextSharingClick();
  void OniOSMediaSharingClick() {}
  void OniOSTextSharingClick() {}
  void ScreenshotSaved() {}

protected:
  void Awake() override;
  void OnDestroy() override;

private:
  void Share();

  AndroidNative& native_;
  Global& global_;
  platform::Logger& log_;
  std::filesystem::path persistentDataPath_;
};

}  // namespace ir::game
