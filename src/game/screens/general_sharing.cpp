/*
 * Both Android share buttons end in the same text share, one through a delayed call by name and
 * the other from the callback that follows the picture save.
 */
#include "game/screens/general_sharing.h"

#include "game/screens/rating_and_sharing.h"
#include "game/social/android_native.h"
#include "game/state/global.h"
#include "platform/log.h"

namespace ir::game {

void GeneralSharing::Awake() {
  // Invoke finds Share by this name, so the string must match the one in
  // OnAndroidMediaSharingClick.
  RegisterMethod("Share", [this] { Share(); });
}

void GeneralSharing::OnDestroy() {
  if (service) service->Detach(this);
}

void GeneralSharing::OnAndroidMediaSharingClick() {
  log_.Debug("Media Share");
  Invoke("Share", 0.2f);
}

void GeneralSharing::OnAndroidTextSharingClick() {
  if (persistentDataPath_.empty()) {
    Share();
    return;
  }
  native_.SavePicture(persistentDataPath_ / "MyImage.png", [this](const std::string&) { Share(); });
}

void GeneralSharing::Share() { native_.ShareText(kSubject, global_.ShareText, kShareTitle); }

}  // namespace ir::game
