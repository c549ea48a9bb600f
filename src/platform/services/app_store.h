#pragma once
// The app store's purchasing package as the game's purchase back end sees it
// (AppStore), and its local stand-in (SandboxStore).
//
// As a real store does, the stand-in answers later: initialisation,
// purchases and restores complete on the scheduler it is given (a worker
// thread with a window, the virtual clock headless), and its callbacks come
// on that thread; a receiver that touches game state hands them to the main
// thread itself.
//
// A purchase asks the player first: the stand-in holds a confirmation
// (product, price) that a view draws in the game window and answers with
// AnswerConfirmation (Buy or Cancel). What the player owns is the store's
// business, not the game's: non-consumables bought, and purchases delivered
// but not yet answered complete, are kept in the stand-in's own file, so a
// restore (and a reinstall of the game: a fresh game store beside the same
// stand-in file) delivers them again, and an unanswered purchase is
// delivered again at the next start-up.
//
// Failures are chosen by SandboxStoreSettings (read from a local file given
// on the command line): a store that cannot be reached, a purchase the player
// cancels or whose payment is declined, a product that is unavailable or
// already owned, and slow answers.
#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/delay_scheduler.h"
#include "platform/services/delayed_answers.h"

namespace ir::platform {

// The package's product types, numbered as the game's SKU types.
enum class StoreProductType { Consumable = 0, NonConsumable = 1, Subscription = 2 };

enum class StoreInitFailure { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };

enum class StorePurchaseFailure {
  PurchasingUnavailable,
  ExistingPurchasePending,
  ProductUnavailable,
  SignatureInvalid,
  UserCancelled,
  PaymentDeclined,
  DuplicateTransaction,
  Unknown,
};

const char* StoreInitFailureName(StoreInitFailure reason);
const char* StorePurchaseFailureName(StorePurchaseFailure reason);

struct StoreProductDefinition {
  std::string id;
  StoreProductType type = StoreProductType::Consumable;
};

// A product as the initialised store knows it.
struct StoreProduct {
  std::string id;
  std::string title;
  std::string localizedPriceString;
  bool availableToPurchase = false;
};

// What the package reports. Called on the store's thread, without its lock.
struct StoreCallbacks {
  std::function<void()> initialized;
  std::function<void(StoreInitFailure reason, const std::string& message)> initializeFailed;
  // A purchase (or a re-delivery): answer it with FinishPurchase.
  std::function<void(const std::string& productId, const std::string& receipt)> processPurchase;
  std::function<void(const std::string& productId, StorePurchaseFailure reason, const std::string& description)>
      purchaseFailed;
};

class AppStore {
public:
  virtual ~AppStore() = default;
  // Starts (or restarts) the package with these products; exactly one of
  // initialized / initializeFailed follows.
  virtual void Initialize(std::vector<StoreProductDefinition> products, StoreCallbacks callbacks) = 0;
  // The product as the store knows it (after initialisation), or nothing.
  virtual std::optional<StoreProduct> Product(const std::string& productId) const = 0;
  virtual void InitiatePurchase(const std::string& productId) = 0;
  // The answer to a delivered purchase: complete (granted) or pending (the
  // store delivers it again at the next start-up).
  virtual void FinishPurchase(const std::string& productId, bool complete) = 0;
  // Delivers every owned non-consumable again through processPurchase, then
  // calls `done` (success, error text).
  virtual void RestoreTransactions(std::function<void(bool success, const std::string& error)> done) = 0;
};

// The product catalogue of the sandbox: the products it sells with their
// titles and prices in a local currency (assets/store_catalogue.json).
struct StoreCatalogueEntry {
  std::string id;
  std::string title;
  std::string price;  // the formatted localized price, e.g. "1,99 €"
  bool available = true;
};

struct StoreCatalogue {
  std::string currency;  // ISO 4217 code
  std::vector<StoreCatalogueEntry> products;
  const StoreCatalogueEntry* Find(std::string_view id) const;
};

struct StoreCatalogueResult {
  std::optional<StoreCatalogue> catalogue;
  std::string error;  // what was wrong and where
};

// { "currency": "EUR", "products": [ { "id": ..., "title": ..., "price": ...,
//   "available": true }, ... ] }; ids unique and non-empty.
StoreCatalogueResult ParseStoreCatalogue(std::string_view text, std::string_view where);
StoreCatalogueResult LoadStoreCatalogue(const std::filesystem::path& path);

// How a confirmed purchase ends.
enum class SandboxPurchaseOutcome { Ok, Cancelled, Declined, AlreadyOwned, Unavailable };

struct SandboxStoreSettings {
  bool reachable = true;         // false: initialisation, purchases and restores fail
  float initSeconds = 0.5f;      // from Initialize to its answer
  float purchaseSeconds = 0.3f;  // from the player's answer to the purchase's outcome
  float restoreSeconds = 0.5f;   // from RestoreTransactions to its deliveries
  SandboxPurchaseOutcome purchase = SandboxPurchaseOutcome::Ok;
};

struct SandboxStoreSettingsResult {
  std::optional<SandboxStoreSettings> settings;
  std::string error;
};

// { "reachable": true, "initSeconds": 0.5, "purchaseSeconds": 0.3,
//   "restoreSeconds": 0.5,
//   "purchase": "ok" | "cancelled" | "declined" | "alreadyOwned" | "unavailable" }
// Every member optional; an unknown member is an error.
SandboxStoreSettingsResult ParseSandboxStoreSettings(std::string_view text, std::string_view where);
SandboxStoreSettingsResult LoadSandboxStoreSettings(const std::filesystem::path& path);

// The purchase waiting for the player's answer.
struct StoreConfirmation {
  std::string productId;
  std::string title;
  std::string price;
  uint64_t id = 0;  // changes with every confirmation
};

class SandboxStore final : public AppStore {
public:
  // `ownedFile`: where the store keeps what the player owns; empty: memory
  // only. A file that cannot be read is moved aside (`.bad`) and reported by
  // LoadError(); the store starts empty then.
  SandboxStore(IDelayScheduler& scheduler, StoreCatalogue catalogue, SandboxStoreSettings settings,
               std::filesystem::path ownedFile);
  SandboxStore(const SandboxStore&) = delete;
  SandboxStore& operator=(const SandboxStore&) = delete;

  void Initialize(std::vector<StoreProductDefinition> products, StoreCallbacks callbacks) override;
  std::optional<StoreProduct> Product(const std::string& productId) const override;
  void InitiatePurchase(const std::string& productId) override;
  void FinishPurchase(const std::string& productId, bool complete) override;
  void RestoreTransactions(std::function<void(bool success, const std::string& error)> done) override;

  // --- The confirmation dialog's side ---------------------------------------------
  std::optional<StoreConfirmation> Confirmation() const;
  // Buy (true) or Cancel (false). Nothing happens without a confirmation up.
  void AnswerConfirmation(bool buy);

  // --- Inspection --------------------------------------------------------------------
  bool initialized() const;
  std::set<std::string> owned() const;
  std::set<std::string> pending() const;
  const std::string& LoadError() const { return loadError_; }

private:
  void Fail(const std::string& productId, StorePurchaseFailure reason, const std::string& description, float delay);
  void Deliver(const std::string& productId);
  void LoadOwned();
  void SaveOwnedLocked() const;
  bool IsNonConsumableLocked(const std::string& productId) const;

  IDelayScheduler& scheduler_;
  const StoreCatalogue catalogue_;
  const SandboxStoreSettings settings_;
  const std::filesystem::path ownedFile_;
  std::string loadError_;

  mutable std::mutex mutex_;
  std::map<std::string, StoreProductType> registered_;
  StoreCallbacks callbacks_;
  bool initialized_ = false;
  uint64_t initRun_ = 0;
  std::set<std::string> owned_;    // non-consumables bought
  std::set<std::string> pending_;  // delivered, not answered complete
  std::optional<StoreConfirmation> confirmation_;
  // confirmation_.has_value(), set under the lock: the dialog asks every frame.
  std::atomic<bool> confirming_ = false;
  uint64_t nextConfirmation_ = 1;
  // Last: closes before the members its answers use are gone.
  DelayedAnswers answers_{scheduler_};
};

}  // namespace ir::platform
