#pragma once
// The game's side of purchasing: InAppPurchase defines the seven store
// products, registers them with the purchase service when the device is
// online, copies the store's prices into the game state for the screens,
// starts purchases and restores on the player's request, and grants what a
// delivered purchase buys (no ads, a castle, energy, an immediate revive).
//
// It lives as long as the process; what it reaches in the current main
// scene (the popups, the revive offer, the price label, the energy effect)
// is the scene's SceneHooks, set by the scene's builder and cleared with the
// scene. A hook that is not set records a "seam" trace event instead.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/purchases/i_in_app_purchase.h"
#include "game/purchases/iap_manager.h"
#include "game/state/global.h"
#include "platform/log.h"
#include "platform/reachability.h"
#include "platform/trace.h"

namespace ir::game {

class Analytics;

class InAppPurchase final : public IInAppPurchase {
public:
  static constexpr const char* SKU_NO_ADS = "no_ads_iron_rampart";
  static constexpr const char* SKU_CASTLE_2 = "ram_level2";
  static constexpr const char* SKU_CASTLE_3 = "ram_level3";
  static constexpr const char* SKU_ENERGY_PACK_1 = "ram_energy_pack1";
  static constexpr const char* SKU_ENERGY_PACK_2 = "ram_energy_pack2";
  static constexpr const char* SKU_ENERGY_PACK_3 = "ram_energy_pack3";
  static constexpr const char* SKU_REVIVE = "game_revive";
  // How long the no-internet and restore popups stay.
  static constexpr float timeDelay = 1.0f;

  // What the process gives it (hooks that live as long as it does).
  struct ProcessHooks {
    std::function<void()> hideBanner;
    // Adds energy points (the energy system's AddEnergyPoints; unset: a seam).
    std::function<void(int32_t points)> addEnergy;
    // InAppPurchase.checkForMapUpdate (the castle map refreshes and clears it).
    bool* checkForMapUpdate = nullptr;
  };

  // What the current main scene gives it.
  struct SceneHooks {
    std::function<void()> buttonCue;            // the user-interface button cue
    std::function<void()> noInternetSequence;   // the main menu's no-internet popup sequence
    std::function<void()> showNoInternetPopup;  // shown for timeDelay
    std::function<void()> showRestorePopup;     // a pending hide cancelled, shown for timeDelay
    std::function<void(const std::string& text)> priceText;
    // The revive offer: isReviveByIAP = true, ReviveNow, the buy popup
    // hidden. False when no offer is open to take it (the player left it
    // before the store answered): the revive is then not granted.
    std::function<bool()> revive;
    // The energy gain effect (screen name, min(amount, 10) points).
    std::function<void(int32_t points, const std::string& screen)> addEffect;
    // A purchase that failed: the player is told why (shown for timeDelay).
    std::function<void(const std::string& reason)> showPurchaseFailed;
  };

  // `analytics`: where the purchase events go (null: none are reported).
  InAppPurchase(IIAPManager& service, Global& global, platform::Reachability& reachability, platform::Logger& log,
                platform::Trace& trace, Analytics* analytics, ProcessHooks hooks);
  ~InAppPurchase() override;
  InAppPurchase(const InAppPurchase&) = delete;
  InAppPurchase& operator=(const InAppPurchase&) = delete;

  // --- IInAppPurchase -------------------------------------------------------------
  void ProceedToPurchase(const std::string& sku) override;
  void RestoreAllTransactions() override;
  void SetPriceText(const std::string& text) override;
  bool IsInit() const override { return isInit; }
  std::string LocalizedPrice(const std::string& sku) const override { return service_.GetLocalizedPrice(sku); }

  // Registers the catalogue and starts the service, only when online.
  void InitNbIAP();
  void InitIAPSystem() { InitNbIAP(); }
  // The application came back to the foreground.
  void OnApplicationFocus(bool hasFocus);

  SceneHooks& scene() { return scene_; }
  const Global& global() const { return global_; }
  static std::vector<Sku> Catalogue();

  bool isInit = false;
  int restoreCounter = 0;
  bool isRestore = false;
  std::vector<Sku> nbSkus;

private:
  void OnInitSuccess();
  void OnInitFail(const std::string& message);
  void OnPurchaseSuccess(const std::string& id, const std::string& skuId);
  void OnPurchaseFail(const std::string& id, const std::string& skuId, const std::string& reason);
  void OnRestoreSuccess();
  void OnRestoreFailed(const std::string& message);
  void StorePrice(const std::string& id, const std::string& price);
  void GrantNoAds();
  void GrantCastle(int castle);
  void GrantEnergy(size_t pack);
  void GrantRevive();
  // The purchase funnel (start, completion) and the spend records.
  void FunnelEvent(bool complete);
  void IntentRecord(const std::string& sku);
  void SpendRecord(int record, const char* usd);
  bool Online() const;
  void Seam(std::string_view call, nlohmann::json fields = nlohmann::json::object());
  void Event(std::string_view event, const std::string& product, const std::string& reason = {});

  IIAPManager& service_;
  Global& global_;
  platform::Reachability& reachability_;
  platform::Logger& log_;
  platform::Trace& trace_;
  Analytics* analytics_;
  ProcessHooks hooks_;
  SceneHooks scene_;
  std::vector<std::pair<int, int>> handles_;  // (event, handle)
};

}  // namespace ir::game
