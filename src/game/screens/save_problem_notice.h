#pragma once
// Tells the player that progress cannot be saved: while the preference store
// cannot write (a full disk, an I/O error) it keeps the values in memory and
// writes them again on its own; this component is the one place that tells
// the player, with the toast "Progress cannot be saved", once per process
// (the store logs each spell of failures once). It lives in the main scene
// beside the toast and looks at the store each frame.
#include "engine/behaviour.h"

namespace ir::platform {
class PreferenceStore;
class Toasts;
}  // namespace ir::platform

namespace ir::game {

struct ScreensStatics;

class SaveProblemNotice : public engine::Behaviour {
public:
  static constexpr const char* kText = "Progress cannot be saved";
  SaveProblemNotice(const platform::PreferenceStore& prefs, ScreensStatics& statics, platform::Toasts& toasts)
      : prefs_(prefs), statics_(statics), toasts_(toasts) {}

protected:
  void Update() override;

private:
  const platform::PreferenceStore& prefs_;
  ScreensStatics& statics_;
  platform::Toasts& toasts_;
};

}  // namespace ir::game
