/*
 * Parses the sandbox store's catalogue and settings from JSON and runs a local store on them that
 * answers through delayed callbacks. Purchases fail until the answer to Initialize has set
 * initialized_. A purchase then goes from InitiatePurchase, which fails it or puts up a
 * confirmation, through AnswerConfirmation to Deliver, which records it and calls processPurchase;
 * FinishPurchase takes it out of pending_. mutex_ guards the registrations, callbacks,
 * confirmation and both product sets. Callbacks are copied under it and called after its release,
 * so a receiver may call straight back into the store.
 */
#include "platform/services/app_store.h"

#include <fmt/format.h>

#include <fstream>
#include <system_error>

#include "platform/file_io.h"
#include "platform/json_util.h"
#include "platform/services/settings_reader.h"

namespace ir::platform {

namespace {

// The match is exact, case included. On failure `out` keeps its earlier value. A new outcome needs
// a row in the table and a mention in the error text.
bool ReadPurchaseOutcome(const nlohmann::json& value, std::string_view where, SandboxPurchaseOutcome& out,
                         std::string& error) {
  static constexpr std::pair<const char*, SandboxPurchaseOutcome> kOutcomes[] = {
      {"ok", SandboxPurchaseOutcome::Ok},
      {"cancelled", SandboxPurchaseOutcome::Cancelled},
      {"declined", SandboxPurchaseOutcome::Declined},
      {"alreadyOwned", SandboxPurchaseOutcome::AlreadyOwned},
      {"unavailable", SandboxPurchaseOutcome::Unavailable},
  };
  const std::string text = value.is_string() ? value.get<std::string>() : "";
  for (const auto& [name, outcome] : kOutcomes) {
    if (text == name) {
      out = outcome;
      return true;
    }
  }
  error = fmt::format(
      "{}: \"purchase\" must be \"ok\", \"cancelled\", \"declined\", \"alreadyOwned\" or \"unavailable\"", where);
  return false;
}

// Checks the members that are present first and the required ones afterwards, so an unknown member
// is reported before a missing one. `out` may be half filled on failure; the caller then drops it.
bool ReadCatalogueEntry(const nlohmann::json& item, std::string_view where, size_t index, StoreCatalogueEntry& out,
                        std::string& error) {
  // Prefix for the messages below: with where "shop.json" and index 2 it is "shop.json:
  // products[2]".
  const std::string at = fmt::format("{}: products[{}]", where, index);
  if (!item.is_object()) {
    error = at + " must be an object";
    return false;
  }
  for (const auto& [key, value] : item.items()) {
    // The three text members share one check; the pointer selects the field to fill, and null
    // means the key is not one of them.
    std::string* text = key == "id" ? &out.id : key == "title" ? &out.title : key == "price" ? &out.price : nullptr;
    if (text) {
      if (!value.is_string() || value.get<std::string>().empty()) {
        error = fmt::format("{}: \"{}\" must be a text that is not empty", at, key);
        return false;
      }
      *text = value.get<std::string>();
    } else if (key == "available") {
      if (!value.is_boolean()) {
        error = at + ": \"available\" must be true or false";
        return false;
      }
      out.available = value.get<bool>();
    } else {
      error = fmt::format("{}: unknown member \"{}\"", at, key);
      return false;
    }
  }
  // The loop above sees only members that exist, so absence has to be tested here. "available" is
  // not in the list: without it the entry keeps its default, true.
  for (const char* needed : {"id", "title", "price"}) {
    if (!item.contains(needed)) {
      error = fmt::format("{}: \"{}\" is missing", at, needed);
      return false;
    }
  }
  return true;
}

}  // namespace

const char* StoreInitFailureName(StoreInitFailure reason) {
  switch (reason) {
    case StoreInitFailure::PurchasingUnavailable: return "PurchasingUnavailable";
    case StoreInitFailure::NoProductsAvailable: return "NoProductsAvailable";
    case StoreInitFailure::AppNotKnown: return "AppNotKnown";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "PurchasingUnavailable";
}

const char* StorePurchaseFailureName(StorePurchaseFailure reason) {
  switch (reason) {
    case StorePurchaseFailure::PurchasingUnavailable: return "PurchasingUnavailable";
    case StorePurchaseFailure::ExistingPurchasePending: return "ExistingPurchasePending";
    case StorePurchaseFailure::ProductUnavailable: return "ProductUnavailable";
    case StorePurchaseFailure::SignatureInvalid: return "SignatureInvalid";
    case StorePurchaseFailure::UserCancelled: return "UserCancelled";
    case StorePurchaseFailure::PaymentDeclined: return "PaymentDeclined";
    case StorePurchaseFailure::DuplicateTransaction: return "DuplicateTransaction";
    case StorePurchaseFailure::Unknown: return "Unknown";
  }
  return "Unknown";
}

// Linear scan with an exact match. The pointer leads into `products` and is valid only until that
// vector changes; SandboxStore can hold on to it because its catalogue is const.
const StoreCatalogueEntry* StoreCatalogue::Find(std::string_view id) const {
  for (const StoreCatalogueEntry& entry : products)
    if (entry.id == id) return &entry;
  return nullptr;
}

// The result carries either a catalogue or an error. The catalogue is built in a local and moved
// in at the end, so a failure halfway never hands out part of it.
StoreCatalogueResult ParseStoreCatalogue(std::string_view text, std::string_view where) {
  StoreCatalogueResult result;
  const std::optional<nlohmann::json> parsed = ParseJsonObject(text, where, result.error);
  if (!parsed) return result;
  StoreCatalogue catalogue;
  for (const auto& [member, value] : parsed->items()) {
    if (member == "currency") {
      // "EUR" has size 3 and passes; "EURO" has 4 and is refused.
      if (!value.is_string() || value.get<std::string>().size() != 3) {
        result.error = fmt::format("{}: \"currency\" must be a three-letter currency code", where);
        return result;
      }
      catalogue.currency = value.get<std::string>();
    } else if (member == "products") {
      if (!value.is_array()) {
        result.error = fmt::format("{}: \"products\" must be a list", where);
        return result;
      }
      for (size_t i = 0; i < value.size(); ++i) {
        StoreCatalogueEntry entry;
        if (!ReadCatalogueEntry(value[i], where, i, entry, result.error)) return result;
        // Tested before the entry is added, otherwise it would find itself. Find returns the first
        // match, so a second entry with the same id could never be reached.
        if (catalogue.Find(entry.id)) {
          result.error = fmt::format("{}: products[{}]: the id \"{}\" is listed twice", where, i, entry.id);
          return result;
        }
        catalogue.products.push_back(std::move(entry));
      }
    } else {
      result.error = fmt::format("{}: unknown member \"{}\"", where, member);
      return result;
    }
  }
  // The length check above lets no empty code through, so an empty currency here means that the
  // member was absent. A missing "products" is accepted and gives an empty catalogue, with which
  // Initialize ends in NoProductsAvailable if the store is reachable.
  if (catalogue.currency.empty()) {
    result.error = fmt::format("{}: \"currency\" is missing", where);
    return result;
  }
  result.catalogue = std::move(catalogue);
  return result;
}

StoreCatalogueResult LoadStoreCatalogue(const std::filesystem::path& path) {
  return LoadSettingsFile<StoreCatalogueResult>(path, ParseStoreCatalogue);
}

// Starts from the defaults of SandboxStoreSettings and overwrites just the members present:
// {"purchaseSeconds": 2} changes that delay and leaves the store reachable, with 0.5 seconds for
// initialisation and restore.
SandboxStoreSettingsResult ParseSandboxStoreSettings(std::string_view text, std::string_view where) {
  SandboxStoreSettingsResult result;
  const std::optional<nlohmann::json> parsed = ParseJsonObject(text, where, result.error);
  if (!parsed) return result;
  SandboxStoreSettings s;
  for (const auto& [member, value] : parsed->items()) {
    bool ok = true;
    if (member == "reachable") {
      ok = ReadSettingFlag(value, where, member, s.reachable, result.error);
    } else if (member == "initSeconds") {
      ok = ReadSettingSeconds(value, where, member, s.initSeconds, result.error);
    } else if (member == "purchaseSeconds") {
      ok = ReadSettingSeconds(value, where, member, s.purchaseSeconds, result.error);
    } else if (member == "restoreSeconds") {
      ok = ReadSettingSeconds(value, where, member, s.restoreSeconds, result.error);
    } else if (member == "purchase") {
      ok = ReadPurchaseOutcome(value, where, s.purchase, result.error);
    } else {
      result.error = fmt::format("{}: unknown member \"{}\"", where, member);
      ok = false;
    }
    // The first bad member ends the parse with `settings` unset, so the values read before it are
    // not used.
    if (!ok) return result;
  }
  result.settings = s;
  return result;
}

SandboxStoreSettingsResult LoadSandboxStoreSettings(const std::filesystem::path& path) {
  return LoadSettingsFile<SandboxStoreSettingsResult>(path, ParseSandboxStoreSettings);
}

// The owned file is read here without the lock, before the constructed store can be handed to
// another thread.
SandboxStore::SandboxStore(IDelayScheduler& scheduler, StoreCatalogue catalogue, SandboxStoreSettings settings,
                           std::filesystem::path ownedFile)
    : scheduler_(scheduler), catalogue_(std::move(catalogue)), settings_(settings), ownedFile_(std::move(ownedFile)) {
  LoadOwned();
}

// Fills owned_ and pending_ from the file. Any fault in its content discards both sets, so the
// store never starts with half of what was saved.
void SandboxStore::LoadOwned() {
  if (ownedFile_.empty()) return;
  std::error_code ec;
  if (!std::filesystem::exists(ownedFile_, ec)) return;
  const std::optional<std::string> text = ReadWholeFile(ownedFile_);
  std::string error;
  std::optional<nlohmann::json> parsed;
  if (text) parsed = ParseJsonObject(*text, ownedFile_.string(), error);
  if (!text) error = ownedFile_.string() + ": cannot be opened";
  bool ok = parsed.has_value();
  for (const char* member : {"owned", "pending"}) {
    // `parsed` may hold nothing when ok is false, so this has to come before the find below.
    if (!ok) break;
    const auto it = parsed->find(member);
    // An absent member counts as an empty list, not as a fault.
    if (it == parsed->end()) continue;
    ok = it->is_array();
    for (size_t i = 0; ok && i < it->size(); ++i) {
      ok = (*it)[i].is_string();
      if (ok) (std::string_view(member) == "owned" ? owned_ : pending_).insert((*it)[i].get<std::string>());
    }
    if (!ok) error = fmt::format("{}: \"{}\" must be a list of product ids", ownedFile_.string(), member);
  }
  if (ok) return;
  // Ids are inserted as they are read: with "owned": ["a", 5], "a" is already in the set when 5
  // fails.
  owned_.clear();
  pending_.clear();
  std::filesystem::path aside = ownedFile_;
  aside += ".bad";
  // Without the move, the next SaveOwnedLocked would write over the unreadable file. The error
  // text mentions the new name only if the rename succeeded.
  std::filesystem::rename(ownedFile_, aside, ec);
  loadError_ = error + (ec ? "" : "; moved aside to " + aside.string());
}

// The caller holds mutex_. Both sets are written in full each time, as the arrays of ids that
// LoadOwned expects.
void SandboxStore::SaveOwnedLocked() const {
  if (ownedFile_.empty()) return;
  nlohmann::json doc = {{"owned", owned_}, {"pending", pending_}};
  std::error_code ec;
  if (ownedFile_.has_parent_path()) std::filesystem::create_directories(ownedFile_.parent_path(), ec);
  // What the player owns: written whole or not at all, and flushed to disk.
  (void)WriteFileAtomically(ownedFile_, doc.dump(2) + "\n");
}

// The type comes from the current registration, not from the file, so an owned id that the latest
// Initialize did not name gives false. The caller holds mutex_.
bool SandboxStore::IsNonConsumableLocked(const std::string& productId) const {
  const auto it = registered_.find(productId);
  return it != registered_.end() && it->second == StoreProductType::NonConsumable;
}

void SandboxStore::Initialize(std::vector<StoreProductDefinition> products, StoreCallbacks callbacks) {
  uint64_t run = 0;
  {
    std::lock_guard lock(mutex_);
    // A restart replaces the earlier registration completely. If an id is listed twice, its last
    // type counts.
    registered_.clear();
    for (const StoreProductDefinition& p : products) registered_[p.id] = p.type;
    callbacks_ = std::move(callbacks);
    // Until the delayed answer arrives, Product returns nothing and purchases fail, also when the
    // store had been initialised before.
    initialized_ = false;
    run = ++initRun_;
  }
  answers_.Later(settings_.initSeconds, [this, run] {
    StoreCallbacks cb;
    std::vector<std::string> redeliver;
    bool reachable = settings_.reachable, anyKnown = false;
    {
      std::lock_guard lock(mutex_);
      // Two quick calls get runs 1 and 2; when the answer of run 1 comes, initRun_ is already 2
      // and it stops here, so the callbacks hear one result.
      if (run != initRun_) return;  // a newer Initialize answers instead
      // One registered id in the catalogue is enough. The others do not fail initialisation;
      // Product returns nothing for them.
      for (const auto& [id, type] : registered_) anyKnown = anyKnown || catalogue_.Find(id);
      initialized_ = reachable && anyKnown;
      cb = callbacks_;
      if (initialized_)
        for (const std::string& id : pending_)
          if (registered_.contains(id)) redeliver.push_back(id);
    }
    if (!reachable) {
      if (cb.initializeFailed) cb.initializeFailed(StoreInitFailure::PurchasingUnavailable, "Store not reachable");
      return;
    }
    if (!anyKnown) {
      if (cb.initializeFailed) cb.initializeFailed(StoreInitFailure::NoProductsAvailable, "");
      return;
    }
    // Comes before the re-deliveries, so the receiver knows that the store is ready when the first
    // purchase arrives.
    if (cb.initialized) cb.initialized();
    for (const std::string& id : redeliver)
      if (cb.processPurchase) cb.processPurchase(id, nlohmann::json{{"productId", id}, {"redelivered", true}}.dump());
  });
}

// Needs an initialised store, a registered id and a catalogue entry. A product with available
// false is still returned, with availableToPurchase false.
std::optional<StoreProduct> SandboxStore::Product(const std::string& productId) const {
  std::lock_guard lock(mutex_);
  if (!initialized_ || !registered_.contains(productId)) return std::nullopt;
  const StoreCatalogueEntry* entry = catalogue_.Find(productId);
  if (!entry) return std::nullopt;
  return StoreProduct{entry->id, entry->title, entry->price, entry->available};
}

// Reports a failure after `delay`. It takes no lock itself, since InitiatePurchase calls it with
// mutex_ held; the delayed part does lock, so it must not run inside Later. The callbacks are read
// when the answer is due, so a later Initialize redirects it to the new ones.
void SandboxStore::Fail(const std::string& productId, StorePurchaseFailure reason, const std::string& description,
                        float delay) {
  answers_.Later(delay, [this, productId, reason, description] {
    StoreCallbacks cb;
    {
      std::lock_guard lock(mutex_);
      cb = callbacks_;
    }
    if (cb.purchaseFailed) cb.purchaseFailed(productId, reason, description);
  });
}

// The order of the checks decides the reason given: a non-consumable that is both owned and still
// pending reports ExistingPurchasePending, not DuplicateTransaction. One open confirmation blocks
// purchases of every product.
void SandboxStore::InitiatePurchase(const std::string& productId) {
  std::lock_guard lock(mutex_);
  const StoreCatalogueEntry* entry = catalogue_.Find(productId);
  if (!settings_.reachable || !initialized_) {
    Fail(productId, StorePurchaseFailure::PurchasingUnavailable, "Store not reachable", 0);
  } else if (confirmation_ || pending_.contains(productId)) {
    Fail(productId, StorePurchaseFailure::ExistingPurchasePending, "Another purchase is in progress", 0);
  } else if (!entry || !entry->available || !registered_.contains(productId) ||
             settings_.purchase == SandboxPurchaseOutcome::Unavailable) {
    Fail(productId, StorePurchaseFailure::ProductUnavailable, "Product not available for purchase", 0);
  } else if ((IsNonConsumableLocked(productId) && owned_.contains(productId)) ||
             settings_.purchase == SandboxPurchaseOutcome::AlreadyOwned) {
    Fail(productId, StorePurchaseFailure::DuplicateTransaction, "Item already owned", 0);
  } else {
    // The counter starts at 1, so the first confirmation differs from a default StoreConfirmation,
    // whose id is 0.
    confirmation_ = StoreConfirmation{entry->id, entry->title, entry->price, nextConfirmation_++};
    confirming_.store(true);
  }
}

std::optional<StoreConfirmation> SandboxStore::Confirmation() const {
  // Spares the lock while no dialog is up. If the player's answer slips in between this test and
  // the lock, the copy below is simply empty.
  if (!confirming_.load()) return std::nullopt;
  std::lock_guard lock(mutex_);
  return confirmation_;
}

void SandboxStore::AnswerConfirmation(bool buy) {
  std::string productId;
  {
    std::lock_guard lock(mutex_);
    // The first answer clears the confirmation, so a second click on the dialog ends here and
    // cannot buy twice.
    if (!confirmation_) return;
    productId = confirmation_->productId;
    confirmation_.reset();
    confirming_.store(false);
  }
  // Unavailable and AlreadyOwned were turned away in InitiatePurchase, so the last branch is left
  // with Ok.
  if (!buy || settings_.purchase == SandboxPurchaseOutcome::Cancelled) {
    Fail(productId, StorePurchaseFailure::UserCancelled, "Purchase cancelled", settings_.purchaseSeconds);
  } else if (settings_.purchase == SandboxPurchaseOutcome::Declined) {
    Fail(productId, StorePurchaseFailure::PaymentDeclined, "Payment declined", settings_.purchaseSeconds);
  } else {
    answers_.Later(settings_.purchaseSeconds, [this, productId] { Deliver(productId); });
  }
}

// The payment went through: the store records the purchase before it tells
// the game, so a game that stops before granting gets it again.
void SandboxStore::Deliver(const std::string& productId) {
  StoreCallbacks cb;
  {
    std::lock_guard lock(mutex_);
    // A non-consumable enters both sets and stays in owned_ after FinishPurchase. Other types are
    // only pending, so once finished they leave no trace and can be bought again.
    if (IsNonConsumableLocked(productId)) owned_.insert(productId);
    pending_.insert(productId);
    SaveOwnedLocked();
    cb = callbacks_;
  }
  if (cb.processPurchase) cb.processPurchase(productId, nlohmann::json{{"productId", productId}}.dump());
}

// With complete false the id stays pending: new purchases of it are refused, and a later
// successful Initialize that registers it delivers it again.
void SandboxStore::FinishPurchase(const std::string& productId, bool complete) {
  if (!complete) return;
  std::lock_guard lock(mutex_);
  // The file is written only if something was removed. Finishing a restored product that was not
  // pending therefore changes nothing.
  if (pending_.erase(productId)) SaveOwnedLocked();
}

// Readiness and the owned ids are read when the delay is over, not at the call. Restored ids do
// not enter pending_, and `done` comes after the last delivery.
void SandboxStore::RestoreTransactions(std::function<void(bool success, const std::string& error)> done) {
  answers_.Later(settings_.restoreSeconds, [this, done = std::move(done)] {
    StoreCallbacks cb;
    std::vector<std::string> owned;
    bool ready = false;
    {
      std::lock_guard lock(mutex_);
      ready = settings_.reachable && initialized_;
      cb = callbacks_;
      for (const std::string& id : owned_)
        if (IsNonConsumableLocked(id)) owned.push_back(id);
    }
    if (!ready) {
      if (done) done(false, settings_.reachable ? "Store not initialized" : "Store not reachable");
      return;
    }
    for (const std::string& id : owned)
      if (cb.processPurchase) cb.processPurchase(id, nlohmann::json{{"productId", id}, {"restored", true}}.dump());
    if (done) done(true, "");
  });
}

bool SandboxStore::initialized() const {
  std::lock_guard lock(mutex_);
  return initialized_;
}

// Returns a copy, because the set can change on the scheduler's thread as soon as the lock is
// released.
std::set<std::string> SandboxStore::owned() const {
  std::lock_guard lock(mutex_);
  return owned_;
}

std::set<std::string> SandboxStore::pending() const {
  std::lock_guard lock(mutex_);
  return pending_;
}

}  // namespace ir::platform
