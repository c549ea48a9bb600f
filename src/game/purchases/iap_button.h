#pragma once
// The no-ads button's look: once the game is ad-free the button stops
// taking presses and takes the disabled tint (and a settings screen's
// enabled variant gives way to its disabled one). The restore button uses
// disableRestoreBtn the same way, unconditionally.
#include "engine/behaviour.h"
#include "engine/button.h"
#include "engine/image.h"
#include "game/state/global.h"

namespace ir::game {

class IAPButton : public engine::Behaviour {
public:
  explicit IAPButton(const Global& global) : global_(global) {}

  engine::Button* iapButton = nullptr;
  engine::GameObject* iapButtonEnable = nullptr;
  engine::GameObject* iapButtonDisable = nullptr;
  engine::Color imgColor = engine::Color::RGBA8(128, 128, 128);
  engine::Image* btnImg = nullptr;

  void UpdateBtns();
  void UpdateSettingBtns();
  void disableRestoreBtn();

protected:
  void Start() override { UpdateBtns(); }
  // The purchase can land while the button is on screen.
  void Update() override { UpdateBtns(); }

private:
  void Disable();
  const Global& global_;
};

}  // namespace ir::game
