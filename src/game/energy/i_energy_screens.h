#pragma once
// How the screens and the store reach the energy system: IEnergyScreens, the
// counter, the regeneration timer bar, the energy popup, the sign-in bonus
// popup and the heart-flight effect as the castle map, pause and results
// screens use them, and the grant of bought energy. The energy system that
// implements it registers itself under it in the game's service registry.
//
// AbsentEnergyScreens is what the screens do while no energy system serves:
// every run may start, the scene is reloaded at once, nothing is shown, a
// grant is lost, and each call is recorded as a "seam" trace event naming it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace ir::platform {
class Trace;
}
namespace ir::engine {
class SceneManager;
}

namespace ir::game {

class DependencyResolver;

class IEnergyScreens {
public:
  virtual ~IEnergyScreens() = default;

  // Whether a run may start; otherwise the energy popup opens.
  virtual bool CheckEnergyPoints() = 0;
  // Charges a run (while energy is on) and reloads "LandscapeScene".
  virtual void LoadSceneWithEnergySystem() = 0;
  // SetEnergyPoints: the counter, the popup and the pack texts.
  virtual void RefreshEnergyDisplay() = 0;
  // The HUD counter (healthLableHUD).
  virtual void ShowEnergyHUD(bool shown) = 0;
  virtual void SetVideoAdsButton() = 0;
  virtual void ShowEPTimeBar(bool shown) = 0;
  // The HUD counter's number alone (a reward shown arriving later).
  virtual void SetHUDEPText(int32_t points) = 0;
  virtual int32_t EnergyPoints() = 0;
  virtual bool EnergyPopupShown() = 0;
  virtual void CloseEnergyPopup() = 0;
  virtual void SetPlusButtonEnabled(bool shown) = 0;
  virtual bool LoginSuccessPopupShown() = 0;
  virtual void OnClickLoginSuccessPopup() = 0;
  virtual void SetLogInPopup(const std::string& title, const std::string& text) = 0;
  virtual void ShowRemoveEPEffect() = 0;
  // The heart flight from the anchor named `origin`; `onLastHeart` runs when
  // its last heart lands (at once when there is nothing to show).
  virtual void ShowAddEffect(int32_t points, const std::string& origin, std::function<void()> onLastHeart) = 0;
  // Grants energy (no upper limit).
  virtual void AddEnergyPoints(int32_t points) = 0;
};

class AbsentEnergyScreens : public IEnergyScreens {
public:
  // `scenes` serves the reload, which happens at once.
  AbsentEnergyScreens(platform::Trace& trace, engine::SceneManager& scenes) : trace_(trace), scenes_(scenes) {}

  bool CheckEnergyPoints() override;
  void LoadSceneWithEnergySystem() override;
  void RefreshEnergyDisplay() override { Record("EnergySystem.SetEnergyPoints"); }
  void ShowEnergyHUD(bool) override { Record("EnergySystem.healthLableHUD"); }
  void SetVideoAdsButton() override { Record("EnergySystem.SetVideoAdsButton"); }
  void ShowEPTimeBar(bool) override { Record("EnergySystem.ShowEPTimeBar"); }
  void SetHUDEPText(int32_t) override { Record("EnergySystem.HUDEPText"); }
  int32_t EnergyPoints() override { return 0; }
  bool EnergyPopupShown() override { return false; }
  void CloseEnergyPopup() override { Record("EnergySystem.energyPopup"); }
  void SetPlusButtonEnabled(bool) override { Record("EnergySystem.plusButtonEnabled"); }
  bool LoginSuccessPopupShown() override { return false; }
  void OnClickLoginSuccessPopup() override { Record("EnergySystem.OnClickLoginSuccessPopup"); }
  void SetLogInPopup(const std::string&, const std::string&) override { Record("EnergySystem.SetLogInPopup"); }
  void ShowRemoveEPEffect() override { Record("EnergySystem.ShowRemoveEPEffect"); }
  void ShowAddEffect(int32_t points, const std::string& origin, std::function<void()> onLastHeart) override;
  void AddEnergyPoints(int32_t points) override;

private:
  void Record(std::string_view call);

  platform::Trace& trace_;
  engine::SceneManager& scenes_;
};

// The energy system registered in `resolver`, or null.
std::shared_ptr<IEnergyScreens> ResolveEnergyScreens(DependencyResolver& resolver);

}  // namespace ir::game
