/*
 * Purchases run through the platform store, and their outcomes are reported to one listener.
 * Initialize registers the products and callbacks; the store's later answer either sets the
 * controller pointers or leaves them null, and those pointers decide whether buying and restoring
 * may start. Store answers are queued for the main thread together with a weak guard, so their
 * handlers run there and only while this object lives. Refusals for a missing initialisation skip
 * the queue and reach the listener within the call itself.
 */
#include "game/purchases/engine_iap_core.h"

#include <fmt/format.h>

namespace ir::game {

// The listener and the product list are kept as pointers, so both must stay alive while this
// object uses them. A null list registers no products.
void EngineIAPCore::Initialize(IIAPListener* listener, Platforms platform, std::vector<Sku>* skus) {
  _listener = listener;
  _platform = platform;
  _skus = skus;
  // Clearing the pointers makes IsInitialized false again until the store answers, also on a
  // repeated call.
  _storeController = _storeExtensionProvider = _googlePlayStoreExtensions = nullptr;
  std::vector<platform::StoreProductDefinition> products;
  if (_skus)
    for (const Sku& sku : *_skus)
      products.push_back({sku.storeSkuId, static_cast<platform::StoreProductType>(static_cast<int>(sku.type))});
  platform::StoreCallbacks callbacks;
  // The queue pointer and the guard are copied into the callbacks because the store may answer
  // after this object is gone, when reading mainThread_ or token_ through it would be invalid. The
  // queue itself must outlive those callbacks.
  MainThreadQueue* queue = &mainThread_;
  const std::weak_ptr<void> guard = token_.Guard();
  callbacks.initialized = [this, queue, guard] { queue->RunOnMainThread(guard, [this] { OnInitialized(); }); };
  callbacks.initializeFailed = [this, queue, guard](platform::StoreInitFailure reason, const std::string& message) {
    queue->RunOnMainThread(guard, [this, reason, message] { OnInitializeFailed(reason, message); });
  };
  callbacks.processPurchase = [this, queue, guard](const std::string& id, const std::string& receipt) {
    // The strings are captured by value, since the store's references may end before the main
    // thread runs the task.
    queue->RunOnMainThread(guard, [this, id, receipt] { ProcessPurchase(id, receipt); });
  };
  callbacks.purchaseFailed = [this, queue, guard](const std::string& id, platform::StorePurchaseFailure reason,
                                                  const std::string& description) {
    queue->RunOnMainThread(guard, [this, id, reason, description] { OnPurchaseFailed(id, reason, description); });
  };
  store_.Initialize(std::move(products), std::move(callbacks));
}

void EngineIAPCore::OnInitialized() {
  log_.Debug("Engine IAP: Purchasing successfully initialized");
  // Set before the listener is told, so it can already buy or query products from within
  // InitSuccess.
  _storeController = &store_;
  _storeExtensionProvider = &store_;
  _googlePlayStoreExtensions = &store_;
  if (_skus) {
    for (Sku& sku : *_skus) {
      const std::optional<platform::StoreProduct> product = _storeController->Product(sku.storeSkuId);
      // A product the store does not return keeps the price its Sku already had.
      if (product) sku.SetPrice(product->localizedPriceString);
    }
  }
  if (_listener) _listener->InitSuccess();
}

void EngineIAPCore::OnInitializeFailed(platform::StoreInitFailure reason, const std::string& message) {
  std::string line =
      fmt::format("Purchasing failed to initialize. Reason: {}.", platform::StoreInitFailureName(reason));
  if (!message.empty()) line += " More details: " + message;
  log_.Debug("Engine IAP: " + line);
  // The controller pointers are still null here, so later purchases are refused. The listener
  // receives only the reason's name; the detailed message goes to the log.
  if (_listener) _listener->InitFailed(platform::StoreInitFailureName(reason));
}

bool EngineIAPCore::CanPurchaseItem(const std::string& skuId) const {
  if (!IsInitialized()) return false;
  const std::optional<platform::StoreProduct> product = _storeController->Product(skuId);
  // False covers three cases: not initialised, unknown to the store, or known but not for sale.
  return product && product->availableToPurchase;
}

// The custom data is not used. A started purchase reports its outcome later, through
// ProcessPurchase or OnPurchaseFailed.
void EngineIAPCore::Buy(const std::string& skuId, const CustomData&) {
  if (IsInitialized()) {
    _storeController->InitiatePurchase(skuId);
    return;
  }
  log_.Debug("Engine IAP: Not Initialized yet.");
  if (_listener) _listener->PurchaseFailed(skuId, "NotInitialized");
}

std::string EngineIAPCore::GetLocalizedPrice(const std::string& skuId) const {
  if (!_skus) return {};
  // Prices come from the Sku list filled in OnInitialized, not from a new store query. An id that
  // is not listed gives an empty string.
  for (const Sku& sku : *_skus)
    if (sku.storeSkuId == skuId) return sku.localizedPrice();
  return {};
}

void EngineIAPCore::ProcessPurchase(const std::string& productId, const std::string& receipt) {
  log_.Debug("Engine IAP: Purchase Complete - Product: " + productId);
  // The listener's answer is handed to the store unchanged. With no listener it is false, so a
  // purchase that nobody received is not reported as complete.
  const bool complete = _listener && _listener->PurchaseSuccess(productId, receipt);
  store_.FinishPurchase(productId, complete);
}

void EngineIAPCore::OnPurchaseFailed(const std::string& productId, platform::StorePurchaseFailure reason,
                                     const std::string& description) {
  const char* name = platform::StorePurchaseFailureName(reason);
  // The description is optional and only logged; the listener is given the reason's name in either
  // case.
  if (!description.empty())
    log_.Debug(fmt::format("Engine IAP: Purchase failed - Product: '{}', PurchaseFailureDescription: {}", productId,
                           description));
  log_.Debug(fmt::format("Engine IAP: Purchase failed - Product: '{}', PurchaseFailureReason: {}", productId, name));
  if (_listener) _listener->PurchaseFailed(productId, name);
}

void EngineIAPCore::Restore() {
  if (!_googlePlayStoreExtensions) {
    // No extension before initialisation: the restore cannot start.
    log_.Debug("Engine IAP: Restore Failed with error: Not Initialized yet.");
    if (_listener) _listener->RestoreFailed("NotInitialized");
    return;
  }
  MainThreadQueue* queue = &mainThread_;
  // Same guard as in Initialize: a restore that finishes after this object is destroyed is dropped
  // instead of calling into it.
  const std::weak_ptr<void> guard = token_.Guard();
  _googlePlayStoreExtensions->RestoreTransactions([this, queue, guard](bool success, const std::string& error) {
    queue->RunOnMainThread(guard, [this, success, error] {
      if (success) {
        if (_listener) _listener->RestoreSuccess();
        log_.Debug("Engine IAP: Restore Successful");
      } else {
        if (_listener) _listener->RestoreFailed(error);
        log_.Debug("Engine IAP: Restore Failed with error: " + error);
      }
    });
  });
}

}  // namespace ir::game
