// The purchase service and the game's side of it, over the sandbox store on
// a manual clock: the facade's list and request forms, every result and
// failure reason that reaches its events, the prices copied into the game
// state, each product's grant, and the restore's popup rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../state/state_fixture.h"
#include "game/analytics/analytics.h"
#include "game/foundation/main_thread_queue.h"
#include "game/purchases/engine_iap_core.h"
#include "game/purchases/iap_manager.h"
#include "game/purchases/in_app_purchase.h"
#include "game/state/ai_handler_statics.h"
#include "game/state/balance_tables.h"
#include "platform/device_info.h"
#include "platform/services/app_store.h"

namespace ir::game::testing {
namespace {

struct IapTrace : platform::Trace {
  std::vector<std::pair<std::string, nlohmann::json>> events;
  void Event(std::string_view type, const nlohmann::json& fields) override { events.emplace_back(type, fields); }
  bool Enabled() const override { return true; }
  // Counts the "seam" events whose "call" field equals the given name. The empty default lets
  // events without that field be passed over instead of throwing.
  int Seams(const std::string& call) const {
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const auto& e) {
      return e.first == "seam" && e.second.value("call", "") == call;
    }));
  }
};

// Builds seven purchasable products whose prices rise by one euro in list order, so a price
// identifies its product: 1,19 for no-ads, 2,19 and 3,19 for the castles, 4,19 to 6,19 for the
// energy packs and 7,19 for the revive. The tests below rely on this order.
platform::StoreCatalogue GameCatalogue() {
  platform::StoreCatalogue c;
  c.currency = "EUR";
  const char* ids[] = {"no_ads_iron_rampart", "ram_level2",       "ram_level3", "ram_energy_pack1",
                       "ram_energy_pack2",    "ram_energy_pack3", "game_revive"};
  int cents = 119;
  for (const char* id : ids) {
    // The cents are not padded with a zero. That works because the remainder stays 19 for every
    // price made here.
    c.products.push_back({id, id, std::to_string(cents / 100) + "," + std::to_string(cents % 100) + " €", true});
    cents += 100;
  }
  return c;
}

struct PurchasesFixture : ::testing::Test, StateFixture {
  // Store answers wait on this scheduler until a test calls RunAll, which lets a test look at the
  // state between a request and its answer.
  platform::ManualScheduler scheduler;
  MainThreadQueue queue;
  platform::SandboxStoreSettings storeSettings;
  std::unique_ptr<platform::SandboxStore> store;
  std::unique_ptr<EngineIAPCore> core;
  std::unique_ptr<IAPManager> manager;
  std::vector<std::string> events;  // what the facade raised

  // keepStore: the store's side stays (a reinstall of the game).
  void MakeService(bool keepStore = false) {
    // The manager was built on the core and the core on the store, so they are torn down in that
    // order before the store may be replaced.
    manager.reset();
    core.reset();
    // A store is still created when keepStore is set but none exists yet.
    if (!keepStore || !store)
      store = std::make_unique<platform::SandboxStore>(scheduler, GameCatalogue(), storeSettings, "");
    core = std::make_unique<EngineIAPCore>(*store, queue, logger);
    manager = std::make_unique<IAPManager>(*core, logger);
    // The handlers belong to the manager, so each new one has to be subscribed to again. The
    // events vector is not cleared here; a test that calls this repeatedly clears it itself.
    manager->InitSuccessEvent.Add([this] { events.push_back("InitSuccess"); });
    manager->InitFailEvent.Add([this](const std::string& m) { events.push_back("InitFail " + m); });
    // The id in brackets is the facade's and the sku is the store's. The id stays empty when the
    // purchase was requested by store id.
    manager->PurchaseSuccessEvent.Add([this](const std::string& id, const std::string& sku, const std::string&) {
      events.push_back("Success [" + id + "] " + sku);
    });
    manager->PurchaseFailEvent.Add([this](const std::string& id, const std::string& sku, const std::string& why) {
      events.push_back("Fail [" + id + "] " + sku + " " + why);
    });
    manager->RestoreSuccessEvent.Add([this] { events.push_back("RestoreSuccess"); });
    manager->RestoreFailedEvent.Add([this](const std::string& m) { events.push_back("RestoreFailed " + m); });
  }
  // Answers the open confirmation and then runs the scheduler. Without the second step the outcome
  // would stay queued and no event would be raised.
  void Answer(bool buy) {
    store->AnswerConfirmation(buy);
    scheduler.RunAll();
  }
};

TEST_F(PurchasesFixture, AddSkuReplacesASkuOfTheSameIdInPlace) {
  MakeService();
  manager->AddSku(InAppPurchase::Catalogue());
  // The new entry shares its id with the catalogue's second entry but differs in type, store id
  // and platform. The count staying at 7 and the next entry staying at index 2 show a replacement,
  // not an append or a removal.
  manager->AddSku(Sku("Unlock Level 2", SkuTypes::Consumable, "other_id", Platforms::AmazonStore));
  ASSERT_EQ(manager->skus().size(), 7u);
  EXPECT_EQ(manager->skus()[1].storeSkuId, "other_id");
  EXPECT_EQ(manager->skus()[1].type, SkuTypes::Consumable);
  EXPECT_EQ(manager->skus()[2].id, "Unlock Level 3");
}

TEST_F(PurchasesFixture, PricesAreEmptyBeforeInitialisationAndTheStoresAfter) {
  MakeService();
  manager->AddSku(InAppPurchase::Catalogue());
  manager->Init();
  // Init has only queued its request at this point, so the price is empty and the item cannot be
  // bought until RunAll delivers the store's answer.
  EXPECT_EQ(manager->GetLocalizedPrice("ram_level2"), "");
  EXPECT_FALSE(manager->IsInitialized());
  EXPECT_FALSE(manager->CanPurchaseItem("ram_level2"));
  scheduler.RunAll();
  EXPECT_EQ(events, std::vector<std::string>{"InitSuccess"});
  // The second product in GameCatalogue: 119 + 100 cents.
  EXPECT_EQ(manager->GetLocalizedPrice("ram_level2"), "2,19 €");
  EXPECT_EQ(manager->GetLocalizedPrice("unknown"), "");
  EXPECT_TRUE(manager->CanPurchaseItem("ram_level2"));
  EXPECT_TRUE(log->Contains("Engine IAP: Purchasing successfully initialized"));
}

TEST_F(PurchasesFixture, EachRequestFormReportsItsIdsAndEveryFailureItsReason) {
  struct Case {
    const char* name;
    platform::SandboxPurchaseOutcome outcome;
    bool byId;
    bool answer;
    std::string expected;
  };
  using O = platform::SandboxPurchaseOutcome;
  // The byId cases expect the facade id in the brackets and the others expect them empty. Only the
  // cancelled case answers no; the remaining failures are confirmed by the player and then turned
  // down through the configured outcome.
  const Case cases[] = {
      {"bought by store id", O::Ok, false, true, "Success [] ram_level2"},
      {"bought by facade id", O::Ok, true, true, "Success [Unlock Level 2] ram_level2"},
      {"cancelled", O::Ok, true, false, "Fail [Unlock Level 2] ram_level2 UserCancelled"},
      {"declined", O::Declined, false, true, "Fail [] ram_level2 PaymentDeclined"},
      {"already owned", O::AlreadyOwned, false, true, "Fail [] ram_level2 DuplicateTransaction"},
      {"unavailable", O::Unavailable, false, true, "Fail [] ram_level2 ProductUnavailable"},
  };
  for (const Case& c : cases) {
    events.clear();
    // Set before MakeService, because the store is constructed from these settings.
    storeSettings.purchase = c.outcome;
    MakeService();
    manager->AddSku(InAppPurchase::Catalogue());
    manager->Init();
    scheduler.RunAll();
    if (c.byId) {
      manager->BuyWithId("Unlock Level 2", {});
    } else {
      manager->BuyWithSkuId("ram_level2", {});
    }
    Answer(c.answer);
    // The last event is compared because InitSuccess was recorded before it.
    EXPECT_EQ(events.back(), c.expected) << c.name;
    // The id of the purchase in progress must be cleared after success and failure alike, or it
    // would be left over for the next purchase.
    EXPECT_EQ(manager->iapID(), "") << c.name;
  }
}

TEST_F(PurchasesFixture, BuyingBeforeInitialisationFailsWithNotInitializedAndAnUnknownIdDoesNothing) {
  MakeService();
  manager->AddSku(InAppPurchase::Catalogue());
  manager->Init();
  manager->BuyWithId("Unlock Level 2", {});  // the store has not answered yet
  // The failure is raised inside the call itself, before the scheduler has run.
  EXPECT_EQ(events, std::vector<std::string>{"Fail [Unlock Level 2] ram_level2 NotInitialized"});
  EXPECT_TRUE(log->Contains("Engine IAP: Not Initialized yet."));
  scheduler.RunAll();
  events.clear();
  manager->BuyWithId("No Such Thing", {});
  scheduler.RunAll();
  EXPECT_TRUE(events.empty());
  // An unknown id neither raises an event nor opens a confirmation in the store.
  EXPECT_FALSE(store->Confirmation());
}

TEST_F(PurchasesFixture, AStoreThatCannotBeReachedReportsTheReasonsName) {
  // Initialisation still has to run through the scheduler; the unreachable store shows up as the
  // answer to it, with the reason's name in the event and the details only in the log.
  storeSettings.reachable = false;
  MakeService();
  manager->AddSku(InAppPurchase::Catalogue());
  manager->Init();
  scheduler.RunAll();
  EXPECT_EQ(events, std::vector<std::string>{"InitFail PurchasingUnavailable"});
  EXPECT_TRUE(log->Contains(
      "Engine IAP: Purchasing failed to initialize. Reason: PurchasingUnavailable. More details: Store not reachable"));
}

// --- InAppPurchase ---------------------------------------------------------------

struct InAppPurchaseFixture : PurchasesFixture {
  IapTrace trace;
  platform::Reachability reachability;
  BalanceTables tables;
  AIHandlerStatics ai;
  platform::FakeDeviceInfo device;
  Analytics analytics{global, tables, ai, device, [] { return 1.0; }, [] { return 2.0; }, logger};
  std::shared_ptr<CaptureAnalyticsSink> reports = std::make_shared<CaptureAnalyticsSink>();
  bool checkForMapUpdate = false;
  std::vector<int32_t> energyAdded;
  std::vector<std::string> effects;
  int banners = 0, revives = 0, restorePopups = 0, cues = 0;
  bool offerOpen = true;  // the revive offer takes the revive
  std::vector<std::string> failedPopups;
  std::unique_ptr<InAppPurchase> iap;

  InAppPurchaseFixture() { analytics.sinks.Add(reports); }
  // Returns the first event of that name, or null when none was reported. Tests look for null
  // before reading fields, and clear the sink when earlier events would get in the way.
  const CaptureAnalyticsSink::Event* Report(const std::string& name) const {
    for (const auto& e : reports->events())
      if (e.name == name) return &e;
    return nullptr;
  }
  int Reports(const std::string& name) const {
    const auto& all = reports->events();
    return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const auto& e) { return e.name == name; }));
  }
  // Counts the "iap" events in which both the event name and the product match, which separates a
  // grant from a refusal of the same product.
  int TraceEvents(const std::string& event, const std::string& product) const {
    return static_cast<int>(std::count_if(trace.events.begin(), trace.events.end(), [&](const auto& e) {
      return e.first == "iap" && e.second.value("event", "") == event && e.second.value("product", "") == product;
    }));
  }

  void Make(bool keepStore = false) {
    // The purchase object was built on the manager that MakeService is about to destroy, so it has
    // to go first.
    iap.reset();
    MakeService(keepStore);
    InAppPurchase::ProcessHooks hooks;
    hooks.hideBanner = [this] { ++banners; };
    hooks.addEnergy = [this](int32_t p) { energyAdded.push_back(p); };
    hooks.checkForMapUpdate = &checkForMapUpdate;
    iap = std::make_unique<InAppPurchase>(*manager, global, reachability, logger, trace, &analytics, hooks);
    iap->scene().addEffect = [this](int32_t p, const std::string& s) {
      effects.push_back(s + " " + std::to_string(p));
    };
    // The return value tells the purchase code whether the revive was taken. False makes it refuse
    // the grant and leave the purchase with the store.
    iap->scene().revive = [this] {
      if (offerOpen) ++revives;
      return offerOpen;
    };
    iap->scene().showPurchaseFailed = [this](const std::string& why) { failedPopups.push_back(why); };
    iap->scene().showRestorePopup = [this] { ++restorePopups; };
    iap->scene().buttonCue = [this] { ++cues; };
  }
  // Brings the service up completely: InitNbIAP registers the products and starts initialisation,
  // and RunAll delivers the store's answer. Purchases made before that would not reach the store.
  void StartOnline() {
    Make();
    iap->InitNbIAP();
    scheduler.RunAll();
  }
  // Requests a product by store id and confirms it, returning once the grant has been handled.
  // Tests that need to cancel or to act before the answer arrives do the steps themselves.
  void Buy(const std::string& sku) {
    iap->ProceedToPurchase(sku);
    Answer(true);
  }
};

TEST_F(InAppPurchaseFixture, OfflineNothingIsRegisteredAndPurchasesNeverReachTheStore) {
  reachability.Set(platform::NetworkReachability::NotReachable);
  Make();
  iap->InitNbIAP();
  scheduler.RunAll();
  EXPECT_TRUE(manager->skus().empty());
  EXPECT_FALSE(iap->isInit);
  iap->ProceedToPurchase(InAppPurchase::SKU_REVIVE);
  EXPECT_EQ(cues, 1);
  // The attempt still plays the button cue, but it ends in the no-connection popup and opens no
  // confirmation.
  EXPECT_EQ(trace.Seams("MainMenuState.ShowNoInternetConnectionPopup"), 1);
  EXPECT_FALSE(store->Confirmation());
  iap->OnApplicationFocus(true);  // back in the foreground, now online
  reachability.Set(platform::NetworkReachability::ReachableViaCarrierDataNetwork);
  // Regaining focus with a connection makes up for the initialisation that was skipped offline.
  // Carrier data counts as online.
  iap->OnApplicationFocus(true);
  scheduler.RunAll();
  EXPECT_TRUE(iap->isInit);
}

TEST_F(InAppPurchaseFixture, ThePricesLandInTheGameStateAndEnergyPackThreeInTheThirdRow) {
  StartOnline();
  EXPECT_TRUE(iap->isInit);
  EXPECT_EQ(manager->skus().size(), 7u);
  EXPECT_EQ(manager->skus()[5].storeSkuId, "ram_energy_pack3");
  EXPECT_EQ(global.localizedPriceValue[0], "2,19 €");  // castle 2
  EXPECT_EQ(global.localizedPriceValue[1], "3,19 €");  // castle 3
  EXPECT_EQ(global.localizedPriceValue[2], "7,19 €");  // revive
  // Column 1 of a pack's row holds its price, while column 0 holds the amount of energy it grants.
  // The third pack is row 2, and its price is also saved under the key ending in 2.
  EXPECT_EQ(global.energyPackValue[2][1], "6,19 €");
  EXPECT_EQ(prefs.GetString("energyPackValue2", ""), "6,19 €");
  EXPECT_TRUE(log->Contains("Localized Price for ram_energy_pack3 is 6,19 €"));
}

TEST_F(InAppPurchaseFixture, EachProductGrantsWhatItBuys) {
  StartOnline();
  Buy(InAppPurchase::SKU_NO_ADS);
  EXPECT_TRUE(global.isAdFree);
  EXPECT_EQ(banners, 1);
  // Removing ads must not unlock a castle as a side effect.
  EXPECT_FALSE(global.levelsUnlocked[0]);

  Buy(InAppPurchase::SKU_CASTLE_3);
  EXPECT_TRUE(global.isPurchasedLevel3);
  // The flags start at castle 2, so index 1 is castle 3.
  EXPECT_TRUE(global.levelsUnlocked[1]);
  EXPECT_TRUE(checkForMapUpdate);
  EXPECT_EQ(Reports("Castle unlock"), 1);

  // The amount is kept as text and read when the grant is made, so "25" here must arrive as the
  // number 25.
  global.energyPackValue[2][0] = "25";
  Buy(InAppPurchase::SKU_ENERGY_PACK_3);
  EXPECT_EQ(energyAdded, std::vector<int32_t>{25});
  // The effect gets a number of its own, 10, which does not follow the 25 units granted.
  EXPECT_EQ(effects, std::vector<std::string>{"EPPackThree 10"});

  Buy(InAppPurchase::SKU_REVIVE);
  EXPECT_EQ(revives, 1);
  EXPECT_EQ(cues, 3) << "no-ads, energy pack and revive play the button cue; the castle does not";
}

TEST_F(InAppPurchaseFixture, BuyingCastleTwoAlsoRemovesAdsAndIsKeptInTheSavedGame) {
  StartOnline();
  Buy(InAppPurchase::SKU_CASTLE_2);
  EXPECT_TRUE(global.isAdFree);
  EXPECT_EQ(banners, 1);
  // A second Global over the same preferences plays the part of a restart. Nothing is copied from
  // the first one, so what it shows must have been saved by the grant.
  Global reloaded{prefs, settings, logger};
  reloaded.LoadGamePrefs();
  reloaded.LoadUnlockedLevels();
  EXPECT_TRUE(reloaded.isAdFree);
  EXPECT_TRUE(reloaded.isPurchasedLevel2);
  EXPECT_TRUE(reloaded.levelsUnlocked[0]);
}

TEST_F(InAppPurchaseFixture, ACancelledOrDeclinedPaymentGrantsNothing) {
  StartOnline();
  iap->ProceedToPurchase(InAppPurchase::SKU_CASTLE_2);
  Answer(false);
  EXPECT_FALSE(global.levelsUnlocked[0]);
  EXPECT_FALSE(global.isAdFree);
  // The two spaces after the colon surround an empty facade id, since this purchase was requested
  // by store id.
  EXPECT_TRUE(log->Contains("Purchase failed:  with Sku ram_level2, Reason: UserCancelled"));
}

TEST_F(InAppPurchaseFixture, AGrantThatFailsLeavesThePurchasePendingAndEndsThePurchaseInProgress) {
  StartOnline();
  // Text that is not a number makes the grant itself fail, after the payment has already gone
  // through.
  global.energyPackValue[0][0] = "ten";
  manager->BuyWithId("Pack 1", {});
  // The id is held while the confirmation is open. It has to be released below even though the
  // grant fails.
  EXPECT_EQ(manager->iapID(), "Pack 1");
  Answer(true);
  EXPECT_TRUE(energyAdded.empty());
  // A purchase that was paid for but not granted must stay pending, so that the store can deliver
  // it again and the player does not lose it.
  EXPECT_EQ(store->pending(), std::set<std::string>{"ram_energy_pack1"}) << "not taken without its grant";
  EXPECT_EQ(manager->iapID(), "") << "the purchase in progress ended";
  EXPECT_TRUE(log->Contains("Kestrel IAP: the purchase of ram_energy_pack1 was not granted and stays with the store"));
  EXPECT_EQ(TraceEvents("Granted", "ram_energy_pack1"), 0);
}

// The revive can only be granted into an open offer: one that the store
// delivers after the player left the offer (the store answers later than
// the player acts) is not granted, so the store must not be told it was.
TEST_F(InAppPurchaseFixture, ARevivePurchaseArrivingAfterTheOfferClosedIsNotTakenWithoutItsGrant) {
  StartOnline();
  iap->ProceedToPurchase(InAppPurchase::SKU_REVIVE);
  store->AnswerConfirmation(true);
  // AnswerConfirmation only queues the result, so changing the flag before RunAll closes the offer
  // between payment and delivery.
  offerOpen = false;  // the player closed the offer while the store was answering
  scheduler.RunAll();
  EXPECT_EQ(revives, 0);
  EXPECT_EQ(store->pending(), std::set<std::string>{"game_revive"}) << "left unconsumed with the store";
  EXPECT_EQ(TraceEvents("Granted", "game_revive"), 0);
  EXPECT_EQ(TraceEvents("Refused", "game_revive"), 1);
  EXPECT_EQ(failedPopups, std::vector<std::string>{"ReviveOfferClosed"}) << "the player is told";
  EXPECT_EQ(Reports("iap_funnel_complete"), 0);

  // Without a main scene (delivered again at start-up) it is refused the same way.
  Make(/*keepStore=*/true);
  // An unset callback counts as a refusal, just like one that returns false. The kept store still
  // holds the purchase and it must remain pending after this start.
  iap->scene().revive = nullptr;
  iap->InitNbIAP();
  scheduler.RunAll();
  EXPECT_EQ(store->pending(), std::set<std::string>{"game_revive"});
}

TEST_F(InAppPurchaseFixture, APurchaseReportsItsFunnelItsIntentAndItsSpend) {
  StartOnline();
  // The level id counts from 0 and the reported location from 1, hence "2" below.
  global.levelId = 1;
  Buy(InAppPurchase::SKU_CASTLE_2);
  const auto* start = Report("iap_funnel_start");
  ASSERT_NE(start, nullptr);
  ASSERT_NE(start->Find("button"), nullptr);
  EXPECT_EQ(*start->Find("button"), "ram_level2");
  EXPECT_EQ(*start->Find("location_number"), "2");
  // The start event is sent before the outcome is known, so it carries no status field; the
  // complete event does.
  EXPECT_EQ(start->Find("iap_status_returned"), nullptr);
  const auto* complete = Report("iap_funnel_complete");
  ASSERT_NE(complete, nullptr);
  EXPECT_EQ(*complete->Find("current_screen"), "locationselect");
  EXPECT_EQ(*complete->Find("iap_status_returned"), "PurchaseSuccessful");
  const std::string intent = FlurryClass::RecordEventName(FlurryRecord::DIRECT_BUY_LEVEL_2_START);
  const std::string spend = FlurryClass::RecordEventName(FlurryRecord::DIRECT_BUY_Level_2_COMPLETE);
  ASSERT_NE(Report(intent), nullptr);
  EXPECT_EQ(*Report(intent)->Find("product_detail_2"), "Start");
  ASSERT_NE(Report(spend), nullptr);
  // The reported spend is a fixed amount per product, not the store's localised price, which is
  // 2,19 € for this product.
  EXPECT_EQ(*Report(spend)->Find("product_detail_3"), "0.99");

  Buy(InAppPurchase::SKU_NO_ADS);
  const std::string noAds = FlurryClass::RecordEventName(FlurryRecord::DIRECT_BUY_REMOVE_ADS_COMPLETE);
  ASSERT_NE(Report(noAds), nullptr);
  EXPECT_EQ(*Report(noAds)->Find("product_detail_3"), "1.99");

  // A cancelled purchase starts the funnel and does not complete it.
  reports->Clear();
  iap->ProceedToPurchase(InAppPurchase::SKU_ENERGY_PACK_1);
  Answer(false);
  EXPECT_EQ(Reports("iap_funnel_start"), 1);
  // The funnel is completed only by a purchase that went through, so the difference between the
  // two counts is the abandoned ones.
  EXPECT_EQ(Reports("iap_funnel_complete"), 0);
}

// The store that counts the writes made outside a batch.
struct BatchWatchStore : platform::MemoryPreferenceStore {
  // depth is the number of open batches, and loose counts the SetInt and SetString calls made
  // while it is zero.
  int depth = 0, loose = 0;
  void BeginBatch() override { ++depth; }
  void CommitBatch() override { --depth; }
  void SetInt(std::string_view key, int32_t value) override {
    // The comparison adds 1 outside a batch and 0 inside one. The value is stored either way, so
    // reads behave as usual.
    loose += depth == 0;
    MemoryPreferenceStore::SetInt(key, value);
  }
  void SetString(std::string_view key, std::string_view value) override {
    loose += depth == 0;
    MemoryPreferenceStore::SetString(key, value);
  }
};

TEST_F(InAppPurchaseFixture, ACastlesGrantIsWrittenInOneBatch) {
  BatchWatchStore watched;
  // A separate Global is needed because the fixture's own one writes to other preferences, which
  // are not watched.
  Global watchedGlobal{watched, settings, logger};
  MakeService();
  InAppPurchase::ProcessHooks hooks;
  // Analytics is null and the hooks are left empty, so the castle's grant has to work without
  // either.
  InAppPurchase grant(*manager, watchedGlobal, reachability, logger, trace, nullptr, hooks);
  grant.InitNbIAP();
  scheduler.RunAll();
  // Writes made during initialisation are not part of the grant, so the count starts again here.
  watched.loose = 0;
  grant.ProceedToPurchase(InAppPurchase::SKU_CASTLE_3);
  Answer(true);
  // Shows that the grant really wrote something; otherwise a count of zero would also pass when
  // nothing was saved.
  EXPECT_FALSE(watched.GetString("isPurchasedLevel3", "").empty());
  EXPECT_EQ(watched.loose, 0) << "every value of the grant lands in one transaction";
}

TEST_F(InAppPurchaseFixture, RestoreThatDeliversAnOwnedCastleShowsNoPopup) {
  StartOnline();
  Buy(InAppPurchase::SKU_CASTLE_2);
  // A reinstall: a fresh game store, the same store side.
  auto owned = store->owned();
  // Cleared by hand so that the check after the restore proves the castle was granted again and
  // was not simply still unlocked.
  global.levelsUnlocked[0] = false;
  Make(/*keepStore=*/true);
  iap->InitNbIAP();
  scheduler.RunAll();
  iap->RestoreAllTransactions();
  // The flag stays up from the request until the store's answer has been processed.
  EXPECT_TRUE(iap->isRestore);
  scheduler.RunAll();
  EXPECT_FALSE(iap->isRestore);
  // One owned product was delivered. A count above zero is what keeps the popup away and leaves
  // RestoredStatus unwritten.
  EXPECT_EQ(iap->restoreCounter, 1);
  EXPECT_TRUE(global.levelsUnlocked[0]);
  EXPECT_EQ(restorePopups, 0);
  EXPECT_FALSE(prefs.HasKey("RestoredStatus"));
  EXPECT_EQ(owned, store->owned());
}

TEST_F(InAppPurchaseFixture, RestoreThatDeliversNothingShowsThePopupAndStoresRestoredStatus) {
  StartOnline();
  iap->RestoreAllTransactions();
  scheduler.RunAll();
  // Nothing was bought in this test, so the restore finishes without a delivery and the counter
  // stays at 0.
  EXPECT_EQ(iap->restoreCounter, 0);
  EXPECT_EQ(restorePopups, 1);
  EXPECT_EQ(prefs.GetInt("RestoredStatus", 0), 1);
}

TEST_F(InAppPurchaseFixture, RestoreOfflineShowsTheNoInternetPopup) {
  StartOnline();
  reachability.Set(platform::NetworkReachability::NotReachable);
  int shown = 0;
  iap->scene().showNoInternetPopup = [&] { ++shown; };
  iap->RestoreAllTransactions();
  // The popup appears within the call, with no scheduler run, and no restore is left in progress.
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(iap->isRestore);
}

}  // namespace
}  // namespace ir::game::testing

namespace ir::game::testing {
namespace {

// With a window the store answers on its worker thread: the answer reaches
// the facade only when the main thread drains its queue, and on that thread.
TEST(PurchasesOnAWorker, TheStoresAnswerIsHandedToTheMainThread) {
  platform::WorkerTimer worker;
  MainThreadQueue queue;
  platform::Logger logger;
  platform::StoreCatalogue catalogue;
  catalogue.currency = "EUR";
  catalogue.products = {{"ram_level2", "Cannon Kaboom", "1,19 €", true}};
  platform::SandboxStoreSettings settings;
  // A short but real delay, so the answer comes from the worker thread after Init has returned.
  settings.initSeconds = 0.01f;
  platform::SandboxStore store(worker, catalogue, settings, "");
  EngineIAPCore core(store, queue, logger);
  IAPManager manager(core, logger);
  bool onMain = false;
  int answers = 0;
  manager.InitSuccessEvent.Add([&] {
    ++answers;
    // Recorded inside the callback, because the thread it runs on is what the test is about.
    onMain = queue.IsMainThread();
  });
  manager.AddSku(Sku("Unlock Level 2", SkuTypes::NonConsumable, "ram_level2", Platforms::GooglePlayStore));
  manager.Init();
  // Waits for work to arrive without running it. The five seconds are only an upper limit that
  // keeps a lost answer from hanging the test.
  ASSERT_TRUE(queue.WaitForWork(std::chrono::milliseconds(5000)));
  // Reading the plain counter needs no lock, since the callback runs inside Drain on this same
  // thread.
  EXPECT_EQ(answers, 0) << "nothing runs before the main thread drains";
  queue.Drain();
  EXPECT_EQ(answers, 1);
  EXPECT_TRUE(onMain);
  EXPECT_EQ(manager.GetLocalizedPrice("ram_level2"), "1,19 €");
  // The worker was declared first and would be destroyed last, so it is shut down while the store
  // and the queue it serves still exist.
  worker.Shutdown();
}

}  // namespace
}  // namespace ir::game::testing
