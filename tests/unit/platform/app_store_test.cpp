// The sandbox store: its answers come later, on its scheduler; every failure
// its settings can ask for; what the player owns survives in its own file,
// so a restore after a reinstall delivers it again and an unanswered
// purchase comes again at the next start; and the checks of its two files.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/services/app_store.h"
#include "temp_folder.h"

namespace ir::platform {
namespace {

// "castle" and "pack" are for sale; "gone" is listed with a price but its last field is false,
// which makes a purchase of it fail as unavailable.
StoreCatalogue TestCatalogue() {
  StoreCatalogue c;
  c.currency = "EUR";
  c.products = {
      {"castle", "Castle", "1,19 €", true}, {"pack", "Pack", "2,29 €", true}, {"gone", "Gone", "9,99 €", false}};
  return c;
}

// The store is declared last and so destroyed first, while the log, the folder and the scheduler
// it uses still exist.
struct AppStoreTest : ::testing::Test {
  ManualScheduler scheduler;
  testing::TempFolder folder;
  std::vector<std::string> log;
  std::unique_ptr<SandboxStore> store;

  // The path stays the same for the whole test, so a second store created in it reads what the
  // first one left. That is how the tests play a restart or a reinstall.
  std::filesystem::path File() const { return folder.Path() / "sandbox_store.json"; }

  // Every callback adds a line to the log, so a test can compare both the events and their order.
  // The flag becomes the answer to each delivery: with false the purchase is not completed and
  // stays pending.
  StoreCallbacks Callbacks(bool completePurchases = true) {
    StoreCallbacks cb;
    cb.initialized = [this] { log.push_back("initialized"); };
    cb.initializeFailed = [this](StoreInitFailure r, const std::string&) {
      log.push_back(std::string("initFailed ") + StoreInitFailureName(r));
    };
    cb.processPurchase = [this, completePurchases](const std::string& id, const std::string&) {
      log.push_back("purchase " + id);
      // Answers from inside the delivery callback. The store is looked up through the fixture at
      // that moment, so it is the current one even though the callbacks are made before Initialize
      // runs.
      store->FinishPurchase(id, completePurchases);
    };
    cb.purchaseFailed = [this](const std::string& id, StorePurchaseFailure r, const std::string&) {
      log.push_back("failed " + id + " " + StorePurchaseFailureName(r));
    };
    return cb;
  }
  // Replaces any earlier store but keeps the log and the file. The castle is registered as
  // non-consumable, which is why it alone is remembered as owned.
  void Start(SandboxStoreSettings settings = {}, bool completePurchases = true) {
    store = std::make_unique<SandboxStore>(scheduler, TestCatalogue(), settings, File());
    store->Initialize({{"castle", StoreProductType::NonConsumable},
                       {"pack", StoreProductType::Consumable},
                       {"gone", StoreProductType::Consumable}},
                      Callbacks(completePurchases));
    // Advancing by exactly the configured delay is enough to bring the answer, success or failure.
    scheduler.Advance(settings.initSeconds);
  }
  // Answers the confirmation at once and then runs all timers, so the outcome is in the log on
  // return. Tests about the waiting confirmation call InitiatePurchase themselves.
  void Buy(const std::string& id, bool answer = true) {
    store->InitiatePurchase(id);
    store->AnswerConfirmation(answer);
    scheduler.RunAll();
  }
};

// Nothing is reported at 0.4 s and the answer is there at 0.5 s. Until then no product can be
// looked up, and afterwards only registered ones can: "pack" is in the catalogue but was not
// passed to Initialize.
TEST_F(AppStoreTest, InitialisationAnswersOnlyAfterItsDelayWithThePrices) {
  store = std::make_unique<SandboxStore>(scheduler, TestCatalogue(), SandboxStoreSettings{}, File());
  store->Initialize({{"castle", StoreProductType::NonConsumable}}, Callbacks());
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(store->Product("castle"));
  scheduler.Advance(0.4f);
  EXPECT_TRUE(log.empty());
  scheduler.Advance(0.1f);
  ASSERT_EQ(log, std::vector<std::string>{"initialized"});
  ASSERT_TRUE(store->Product("castle"));
  EXPECT_EQ(store->Product("castle")->localizedPriceString, "1,19 €");
  EXPECT_FALSE(store->Product("pack")) << "not registered";
}

TEST_F(AppStoreTest, AConfirmedPurchaseIsDeliveredAfterItsDelayAndTheCastleIsOwned) {
  Start();
  store->InitiatePurchase("castle");
  ASSERT_TRUE(store->Confirmation());
  EXPECT_EQ(store->Confirmation()->title, "Castle");
  EXPECT_EQ(store->Confirmation()->price, "1,19 €");
  store->AnswerConfirmation(true);
  EXPECT_FALSE(store->Confirmation());
  // The one line is still "initialized"; agreeing only starts the delay, and the delivery comes
  // 0.3 s later.
  EXPECT_EQ(log.size(), 1u);
  scheduler.Advance(0.3f);
  EXPECT_EQ(log.back(), "purchase castle");
  EXPECT_EQ(store->owned(), std::set<std::string>{"castle"});
  // The callback completed the purchase, which takes it off the pending list.
  EXPECT_TRUE(store->pending().empty());
}

// Each row runs one purchase in a fresh store and checks the last log line and that nothing became
// owned.
TEST_F(AppStoreTest, EachFailureEndsThePurchaseWithItsReason) {
  struct Case {
    const char* name;
    SandboxStoreSettings settings;
    std::string product;
    bool answer;
    std::string expected;
  };
  // Each of these starts from the defaults and differs in a single setting, so the reason seen can
  // be traced to it.
  SandboxStoreSettings unreachable, cancelled, declined, owned, unavailable;
  unreachable.reachable = false;
  cancelled.purchase = SandboxPurchaseOutcome::Cancelled;
  declined.purchase = SandboxPurchaseOutcome::Declined;
  owned.purchase = SandboxPurchaseOutcome::AlreadyOwned;
  unavailable.purchase = SandboxPurchaseOutcome::Unavailable;
  // The "already owned" row buys the consumable pack in an empty store, so its
  // DuplicateTransaction comes from the forced outcome and not from real ownership.
  const Case cases[] = {
      {"player cancels", {}, "castle", false, "failed castle UserCancelled"},
      {"forced cancel", cancelled, "castle", true, "failed castle UserCancelled"},
      {"declined", declined, "castle", true, "failed castle PaymentDeclined"},
      {"already owned", owned, "pack", true, "failed pack DuplicateTransaction"},
      {"unavailable", unavailable, "castle", true, "failed castle ProductUnavailable"},
      {"not for sale", {}, "gone", true, "failed gone ProductUnavailable"},
      {"unknown product", {}, "nothing", true, "failed nothing ProductUnavailable"},
      {"store not reachable", unreachable, "castle", true, "failed castle PurchasingUnavailable"},
  };
  for (const Case& c : cases) {
    log.clear();
    // The file would otherwise carry over from row to row, and something owned or pending in one
    // could alter the next.
    std::filesystem::remove(File());
    Start(c.settings);
    Buy(c.product, c.answer);
    ASSERT_FALSE(log.empty()) << c.name;
    // The start-up line comes first in the log, so the purchase's result is the last entry.
    EXPECT_EQ(log.back(), c.expected) << c.name;
    EXPECT_TRUE(store->owned().empty()) << c.name;
  }
}

TEST_F(AppStoreTest, AnUnreachableStoreFailsItsStartAndItsRestore) {
  SandboxStoreSettings s;
  s.reachable = false;
  Start(s);
  EXPECT_EQ(log, std::vector<std::string>{"initFailed PurchasingUnavailable"});
  // Starts with a text that neither outcome produces, so a callback that never ran cannot be taken
  // for success or for the expected error.
  std::string error = "none";
  store->RestoreTransactions([&](bool ok, const std::string& e) { error = ok ? "ok" : e; });
  scheduler.RunAll();
  EXPECT_EQ(error, "Store not reachable");
}

// Here the refusal comes from the store's own record: the second castle is a duplicate, while both
// packs are delivered because a completed consumable leaves nothing behind.
TEST_F(AppStoreTest, AnOwnedCastleCannotBeBoughtTwiceButAPackCan) {
  Start();
  Buy("castle");
  Buy("castle");
  EXPECT_EQ(log.back(), "failed castle DuplicateTransaction");
  Buy("pack");
  Buy("pack");
  EXPECT_EQ(std::count(log.begin(), log.end(), "purchase pack"), 2);
  EXPECT_EQ(store->owned(), std::set<std::string>{"castle"}) << "consumables are not kept";
}

// The first purchase is left unanswered, and running the timers does not settle it. The refusal
// concerns only the newcomer; the confirmation on show is still the castle's.
TEST_F(AppStoreTest, ASecondPurchaseWhileOneWaitsForTheAnswerIsRefused) {
  Start();
  store->InitiatePurchase("castle");
  store->InitiatePurchase("pack");
  scheduler.RunAll();
  EXPECT_EQ(log.back(), "failed pack ExistingPurchasePending");
  EXPECT_EQ(store->Confirmation()->productId, "castle");
}

TEST_F(AppStoreTest, RestoreAfterAReinstallDeliversTheOwnedCastleAgain) {
  Start();
  Buy("castle");
  Buy("pack");
  store.reset();  // the game is gone; the store's file stays
  log.clear();
  Start();
  // Ownership is back from the file at this point, but it is delivered only when a restore asks
  // for it.
  EXPECT_EQ(log, std::vector<std::string>{"initialized"}) << "a completed purchase is not delivered at start";
  bool done = false;
  store->RestoreTransactions([&](bool ok, const std::string&) { done = ok; });
  // The restore also answers through the scheduler, so the result cannot be there yet.
  EXPECT_FALSE(done);
  scheduler.RunAll();
  EXPECT_TRUE(done);
  // Only the castle returns. The pack was completed and used up, so there is nothing of it to
  // restore.
  EXPECT_EQ(log, (std::vector<std::string>{"initialized", "purchase castle"}));
}

TEST_F(AppStoreTest, APurchaseNotAnsweredCompleteIsDeliveredAgainAtTheNextStart) {
  // The callback answers that the purchase is not complete, as if the game had stopped before
  // granting it.
  Start({}, /*completePurchases=*/false);
  Buy("pack");
  EXPECT_EQ(store->pending(), std::set<std::string>{"pack"});
  store.reset();
  log.clear();
  Start();
  EXPECT_EQ(log, (std::vector<std::string>{"initialized", "purchase pack"}));
  // The second start uses the default callbacks, which complete the delivery, so the pack would
  // not come a third time.
  EXPECT_TRUE(store->pending().empty());
}

TEST_F(AppStoreTest, AnUnreadableOwnedFileIsMovedAsideAndTheStoreStartsEmpty) {
  // Valid JSON with a number where a product id belongs. The temporary stream closes at the end of
  // the statement, so the text is on disk before Start reads it.
  std::ofstream(File()) << R"({"owned": [3]})";
  Start();
  EXPECT_NE(store->LoadError().find("\"owned\""), std::string::npos) << store->LoadError();
  EXPECT_TRUE(store->owned().empty());
  // The rejected file is kept under a new name, so its contents are not lost when the store writes
  // a new one.
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "sandbox_store.json.bad"));
}

// Matches only parts of the messages: the member at fault, and for settings also the file name
// given to the parser.
TEST(StoreFiles, BadSettingsAndCataloguesNameTheMember) {
  const std::pair<const char*, const char*> settings[] = {
      {R"({"purchase": "sometimes"})", "\"purchase\""},
      {R"({"initSeconds": -1})", "\"initSeconds\""},
      {R"({"reachable": "no"})", "\"reachable\""},
      {R"({"slow": true})", "\"slow\""},
  };
  for (const auto& [text, member] : settings) {
    const SandboxStoreSettingsResult r = ParseSandboxStoreSettings(text, "s.json");
    EXPECT_FALSE(r.settings) << text;
    EXPECT_NE(r.error.find(member), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("s.json"), std::string::npos) << r.error;
  }
  // In order: no currency, a product without a price, an id used twice, an empty id. Products are
  // counted from 0, so the repeated id is blamed on the second entry, products[1].
  const std::pair<const char*, const char*> catalogues[] = {
      {R"({"products": []})", "\"currency\""},
      {R"({"currency": "EUR", "products": [{"id": "a", "title": "A"}]})", "products[0]: \"price\""},
      {R"({"currency": "EUR", "products": [{"id": "a", "title": "A", "price": "1"}, {"id": "a", "title": "B", "price": "2"}]})",
       "products[1]"},
      {R"({"currency": "EUR", "products": [{"id": "", "title": "A", "price": "1"}]})", "\"id\""},
  };
  for (const auto& [text, member] : catalogues) {
    const StoreCatalogueResult r = ParseStoreCatalogue(text, "c.json");
    EXPECT_FALSE(r.catalogue) << text;
    EXPECT_NE(r.error.find(member), std::string::npos) << r.error;
  }
}

// Checks the real asset for each id in the list. It tests presence only, so a further product in
// the catalogue would not fail it, while a renamed or removed one would.
TEST(StoreFiles, TheShippedCatalogueSellsTheGamesSevenProducts) {
  const StoreCatalogueResult r =
      LoadStoreCatalogue(std::filesystem::path(IR_SOURCE_DIR) / "assets/store_catalogue.json");
  ASSERT_TRUE(r.catalogue) << r.error;
  for (const char* id : {"no_ads_iron_rampart", "ram_level2", "ram_level3", "ram_energy_pack1", "ram_energy_pack2",
                         "ram_energy_pack3", "game_revive"})
    EXPECT_TRUE(r.catalogue->Find(id)) << id;
}

}  // namespace
}  // namespace ir::platform
