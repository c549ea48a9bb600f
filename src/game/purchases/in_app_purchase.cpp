/*
 * Turns purchase service events into changes of the game state. The constructor subscribes to all
 * six events and the destructor unsubscribes; in between, InitNbIAP registers the products, a
 * successful start copies their prices into Global, and a delivered purchase is matched by store
 * id to one grant. A grant that cannot be carried out throws, which travels through the event to
 * IAPManager and keeps the purchase pending. The isRestore flag links a restore request to the
 * purchases delivered before its answer.
 */
#include "game/purchases/in_app_purchase.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include <fmt/format.h>

#include "game/analytics/analytics.h"
#include "platform/preference_store.h"

namespace ir::game {

namespace {

// Names the event each handle in handles_ belongs to. Every IAPEvent numbers its handles from 1,
// so a handle alone would not tell which event to remove it from.
enum EventSlot { kInitFail, kInitSuccess, kPurchaseSuccess, kPurchaseFail, kRestoreSuccess, kRestoreFailed };

// Indexed by pack, 0 to 2, in the same order as the rows of energyPackValue.
constexpr const char* kEnergyScreens[3] = {"EPPackOne", "EPPackTwo", "EPPackThree"};

}  // namespace

InAppPurchase::InAppPurchase(IIAPManager& service, Global& global, platform::Reachability& reachability,
                             platform::Logger& log, platform::Trace& trace, Analytics* analytics, ProcessHooks hooks)
    : service_(service),
      global_(global),
      reachability_(reachability),
      log_(log),
      trace_(trace),
      analytics_(analytics),
      hooks_(std::move(hooks)) {
  // The handlers capture `this`, so each handle is kept for the destructor to remove.
  handles_ = {
      {kInitFail, service_.InitFailEvent.Add([this](const std::string& m) { OnInitFail(m); })},
      {kInitSuccess, service_.InitSuccessEvent.Add([this] { OnInitSuccess(); })},
      {kPurchaseSuccess, service_.PurchaseSuccessEvent.Add([this](const std::string& id, const std::string& sku,
                                                                  const std::string&) { OnPurchaseSuccess(id, sku); })},
      {kPurchaseFail, service_.PurchaseFailEvent.Add([this](const std::string& id, const std::string& sku,
                                                            const std::string& why) { OnPurchaseFail(id, sku, why); })},
      {kRestoreSuccess, service_.RestoreSuccessEvent.Add([this] { OnRestoreSuccess(); })},
      {kRestoreFailed, service_.RestoreFailedEvent.Add([this](const std::string& m) { OnRestoreFailed(m); })},
  };
  // Start: the saved prices, every missing one as empty text, saved again.
  global_.LoadIapPrices();
  global_.SaveIapPrices();
  restoreCounter = 0;
}

// Without these removals the service would go on calling handlers of a destroyed object. The
// service is held by reference and must therefore outlive this one.
InAppPurchase::~InAppPurchase() {
  for (const auto& [slot, handle] : handles_) {
    switch (slot) {
      case kInitFail: service_.InitFailEvent.Remove(handle); break;
      case kInitSuccess: service_.InitSuccessEvent.Remove(handle); break;
      case kPurchaseSuccess: service_.PurchaseSuccessEvent.Remove(handle); break;
      case kPurchaseFail: service_.PurchaseFailEvent.Remove(handle); break;
      case kRestoreSuccess: service_.RestoreSuccessEvent.Remove(handle); break;
      default: service_.RestoreFailedEvent.Remove(handle); break;
    }
  }
}

// The first field is the game's own name and the third the store id; prices and grants here go by
// the store id.
std::vector<Sku> InAppPurchase::Catalogue() {
  const Platforms play = Platforms::GooglePlayStore;
  return {
      Sku("RemoveAds", SkuTypes::NonConsumable, SKU_NO_ADS, play),
      Sku("Unlock Level 2", SkuTypes::NonConsumable, SKU_CASTLE_2, play),
      Sku("Unlock Level 3", SkuTypes::NonConsumable, SKU_CASTLE_3, play),
      Sku("Pack 1", SkuTypes::Consumable, SKU_ENERGY_PACK_1, play),
      Sku("Pack 2", SkuTypes::Consumable, SKU_ENERGY_PACK_2, play),
      Sku("Pack 3", SkuTypes::Consumable, SKU_ENERGY_PACK_3, play),
      Sku("Revive", SkuTypes::Consumable, SKU_REVIVE, play),
  };
}

bool InAppPurchase::Online() const { return reachability_.Current() != platform::NetworkReachability::NotReachable; }

// Takes `fields` by value because it adds the call's name to them before recording.
void InAppPurchase::Seam(std::string_view call, nlohmann::json fields) {
  if (!trace_.Enabled()) return;
  fields["call"] = call;
  trace_.Event("seam", fields);
}

// The reason is left out of the event when it is empty, so a reader of the trace must not expect
// that field.
void InAppPurchase::Event(std::string_view event, const std::string& product, const std::string& reason) {
  if (!trace_.Enabled()) return;
  nlohmann::json fields = {{"event", event}, {"product", product}};
  if (!reason.empty()) fields["reason"] = reason;
  trace_.Event("iap", fields);
}

// May run again after a failed or unanswered start: AddSku replaces products with the same id, so
// the seven entries do not pile up. Offline it leaves everything untouched, and a later return to
// the foreground tries again.
void InAppPurchase::InitNbIAP() {
  if (!Online()) return;
  nbSkus = Catalogue();
  service_.AddSku(nbSkus);
  service_.Init();
}

void InAppPurchase::OnApplicationFocus(bool hasFocus) {
  // Once the store has answered successfully, further focus changes do not start it again; a
  // failed start clears isInit and so allows another try.
  if (hasFocus && !isInit) InitNbIAP();
}

void InAppPurchase::OnInitSuccess() {
  isInit = true;
  // Goes through nbSkus, the list registered by InitNbIAP, and asks the service for each price by
  // store id.
  for (const Sku& sku : nbSkus) StorePrice(sku.storeSkuId, service_.GetLocalizedPrice(sku.storeSkuId));
  global_.SaveIapPrices();
  Event("InitSuccess", "");
}

void InAppPurchase::OnInitFail(const std::string& message) {
  isInit = false;
  log_.Debug("Engine IAP Init failed with messgae: " + message);
  Event("InitFailed", "", message);
}

// The position in each table is the index in Global: SKU_CASTLE_3 is entry 1 of kPriced, so its
// price goes to localizedPriceValue[1], while SKU_ENERGY_PACK_3 goes to energyPackValue[2][1].
// Column 1 of a pack is its price and column 0 its amount. The no-ads price is in neither table
// and is only logged here.
void InAppPurchase::StorePrice(const std::string& id, const std::string& price) {
  log_.Debug("Localized Price for " + id + " is " + price);
  static constexpr const char* kPriced[3] = {SKU_CASTLE_2, SKU_CASTLE_3, SKU_REVIVE};
  static constexpr const char* kPacks[3] = {SKU_ENERGY_PACK_1, SKU_ENERGY_PACK_2, SKU_ENERGY_PACK_3};
  for (size_t i = 0; i < 3; ++i) {
    if (id == kPriced[i]) global_.localizedPriceValue[i] = price;
    if (id == kPacks[i] && i < global_.energyPackValue.size()) global_.energyPackValue[i][1] = price;
  }
}

void InAppPurchase::ProceedToPurchase(const std::string& sku) {
  // The castle products are left out, so buying one plays no cue from here.
  const bool cue = sku == SKU_NO_ADS || sku == SKU_ENERGY_PACK_1 || sku == SKU_ENERGY_PACK_2 ||
                   sku == SKU_ENERGY_PACK_3 || sku == SKU_REVIVE;
  if (cue && scene_.buttonCue) scene_.buttonCue();
  if (!Online()) {
    if (scene_.noInternetSequence) {
      scene_.noInternetSequence();
    } else {
      Seam("MainMenuState.ShowNoInternetConnectionPopup");
    }
    // Offline, the request ends before buttonClicked changes or the service is asked.
    return;
  }
  global_.buttonClicked = sku;
  FunnelEvent(false);
  Event("Buy", sku);
  // Buying by store id leaves the manager's own id empty, which is why the handlers identify the
  // product by skuId.
  service_.BuyWithSkuId(sku, {});
  IntentRecord(sku);
}

// The start and completion events share the same parameters except the last, which carries a
// status only on completion.
void InAppPurchase::FunnelEvent(bool complete) {
  if (!analytics_) return;
  ParamSlots& p = analytics_->params;
  analytics_->flurry.SendEvent(complete ? EventName::Iap_Funnel_Complete : EventName::Iap_Funnel_Start,
                               p.param5.TopScore(), p.param6.UnlockedTill(), p.param7.LocationNumber(),
                               p.param8.CurrentScreen(), p.param9.Button(),
                               complete ? p.param10.IAPStatusReturned() : Param10::EMPTY);
}

// The purchase intent of the no-ads and castle products (the records'
// "Start").
void InAppPurchase::IntentRecord(const std::string& sku) {
  // Energy packs and the revive match none of these lines and send no intent record.
  if (!analytics_) return;
  if (sku == SKU_NO_ADS) analytics_->flurry.SendFlurryData(FlurryRecord::DIRECT_BUY_REMOVE_ADS_START);
  if (sku == SKU_CASTLE_2) analytics_->flurry.SendFlurryData(FlurryRecord::DIRECT_BUY_LEVEL_2_START);
  if (sku == SKU_CASTLE_3) analytics_->flurry.SendFlurryData(FlurryRecord::DIRECT_BUY_LEVEL_3_START);
}

// The spend of a granted purchase: its record ("Complete") with the dollars
// spent, which the record's field keeps afterwards.
void InAppPurchase::SpendRecord(int record, const char* usd) {
  if (!analytics_) return;
  analytics_->flurry.productDetail3.USD_SPENT = usd;
  analytics_->flurry.SendFlurryData(record);
}

void InAppPurchase::SetPriceText(const std::string& text) {
  if (scene_.priceText) {
    scene_.priceText(text);
  } else {
    Seam("InAppPurchase.priceText");
  }
}

void InAppPurchase::OnPurchaseSuccess(const std::string&, const std::string& skuId) {
  global_.currentScreen = "locationselect";
  // Counts only purchases delivered between a restore request and its success or failure.
  if (isRestore) ++restoreCounter;
  {
    // A grant's values land in the store together or not at all.
    platform::PreferenceBatch batch(global_.prefs());
    if (skuId == SKU_NO_ADS) {
      GrantNoAds();
    } else if (skuId == SKU_CASTLE_2) {
      GrantCastle(1);
    } else if (skuId == SKU_CASTLE_3) {
      GrantCastle(2);
    } else if (skuId == SKU_ENERGY_PACK_1 || skuId == SKU_ENERGY_PACK_2 || skuId == SKU_ENERGY_PACK_3) {
      // The last digit of the store id gives the pack index: "ram_energy_pack3" ends in '3', and
      // '3' - '1' is 2. A new pack id must keep this ending.
      GrantEnergy(static_cast<size_t>(skuId.back() - '1'));
    } else if (skuId == SKU_REVIVE) {
      GrantRevive();
    }
  }
  // Reached only when the grant did not throw, so a refused purchase is not reported as complete
  // or granted.
  FunnelEvent(true);
  Event("Granted", skuId);
}

void InAppPurchase::GrantNoAds() {
  global_.isAdFree = true;
  if (hooks_.hideBanner) hooks_.hideBanner();
  global_.SaveGamePrefs();
  SpendRecord(FlurryRecord::DIRECT_BUY_REMOVE_ADS_COMPLETE, "1.99");
}

// `castle` is 1 or 2, one less than the number in the product id. For SKU_CASTLE_2 it is 1:
// levelsUnlocked[0] is set and the unlock is reported as castle 2. Buying either castle also makes
// the game ad-free. The flags are set before the two saves so that the saves include them.
void InAppPurchase::GrantCastle(int castle) {
  global_.isAdFree = true;
  if (hooks_.hideBanner) hooks_.hideBanner();
  if (castle == 1) global_.isPurchasedLevel2 = true;
  if (castle == 2) global_.isPurchasedLevel3 = true;
  global_.levelsUnlocked[static_cast<size_t>(castle - 1)] = true;
  if (hooks_.checkForMapUpdate) *hooks_.checkForMapUpdate = true;
  global_.SaveUnlockedLevels();
  global_.SaveGamePrefs();
  if (analytics_) analytics_->fb.SendCastleUnlockAnalytic(castle + 1);
  SpendRecord(castle == 1 ? FlurryRecord::DIRECT_BUY_Level_2_COMPLETE : FlurryRecord::DIRECT_BUY_Level_3_COMPLETE,
              "0.99");
}

// The revive is granted only into an open revive offer. One that arrives
// after the player left the offer (or at start-up, delivered again) is not
// granted: the error keeps it with the store, unconsumed, rather than taken
// for nothing.
void InAppPurchase::GrantRevive() {
  // An unset hook counts as a closed offer, just like a hook that returns false.
  if (scene_.revive && scene_.revive()) return;
  Event("Refused", SKU_REVIVE, "ReviveOfferClosed");
  if (scene_.showPurchaseFailed) scene_.showPurchaseFailed("ReviveOfferClosed");
  // Thrown last, since nothing after it runs: the trace event and the player's message must come
  // first. IAPManager::PurchaseSuccess catches it and answers false.
  throw std::runtime_error("InAppPurchase: the revive (game_revive) arrived while no revive offer is open");
}

// The pack's amount is checked to be a whole number when the balance sheet is
// read; one that is not (a table changed since) is an error out of the
// handler, so the store keeps the purchase pending rather than taken.
void InAppPurchase::GrantEnergy(size_t pack) {
  // A pack without a row yields an empty text, which the check below rejects like any other bad
  // amount.
  const std::string& text = pack < global_.energyPackValue.size() ? global_.energyPackValue[pack][0] : std::string();
  int32_t amount = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), amount);
  // The whole text must be consumed: "25" passes, while "25x" stops before the x and throws, as do
  // an empty text and a number too large for int32_t. The check comes before any energy is added,
  // so a rejected pack adds none.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty())
    throw std::runtime_error(
        fmt::format("InAppPurchase: energy pack {} amount \"{}\" is not a whole number", pack + 1, text));
  if (hooks_.addEnergy) {
    hooks_.addEnergy(amount);
  } else {
    Seam("EnergySystem.AddEnergyPoints", {{"points", amount}});
  }
  // Caps only the effect, not the gain: a pack of 25 adds 25 points and shows 10.
  const int32_t shown = std::min(amount, 10);
  if (scene_.addEffect) {
    scene_.addEffect(shown, kEnergyScreens[pack]);
  } else {
    Seam("EnergySystem.ShowAddEffect", {{"points", shown}, {"screen", kEnergyScreens[pack]}});
  }
}

// `id` is empty for purchases started by ProceedToPurchase, so the log line relies on the store
// id.
void InAppPurchase::OnPurchaseFail(const std::string& id, const std::string& skuId, const std::string& reason) {
  log_.Debug(fmt::format("Purchase failed: {} with Sku {}, Reason: {}", id, skuId, reason));
  Event("Failed", skuId, reason);
  if (scene_.showPurchaseFailed) scene_.showPurchaseFailed(reason);
}

void InAppPurchase::RestoreAllTransactions() {
  if (scene_.buttonCue) scene_.buttonCue();
  if (Online()) {
    // Set before the call so that purchases delivered while Restore is still running are counted
    // too.
    isRestore = true;
    Event("Restore", "");
    service_.Restore();
    return;
  }
  if (scene_.showNoInternetPopup) {
    scene_.showNoInternetPopup();
  } else {
    Seam("InAppPurchase.NoInternetConnectionPopup");
  }
}

void InAppPurchase::OnRestoreSuccess() {
  isRestore = false;
  // Written directly rather than through Event, because it also carries the restore count.
  if (trace_.Enabled())
    trace_.Event("iap", {{"event", "RestoreSuccess"}, {"product", ""}, {"restoreCounter", restoreCounter}});
  if (restoreCounter > 0) return;
  global_.prefs().SetInt("RestoredStatus", 1);
  if (scene_.showRestorePopup) {
    scene_.showRestorePopup();
  } else {
    Seam("InAppPurchase.restorePopup");
  }
}

void InAppPurchase::OnRestoreFailed(const std::string& message) {
  // Ends the restore, so that purchases delivered later are not counted as restored.
  isRestore = false;
  log_.Debug("Transaction restore failed: " + message);
  Event("RestoreFailed", "", message);
}

}  // namespace ir::game
