#include "game/purchases/iap_manager.h"

#include <exception>

namespace ir::game {

void IAPManager::AddSku(const Sku& sku) {
  for (Sku& existing : _skus) {
    if (existing.id == sku.id) {
      existing = sku;
      return;
    }
  }
  _skus.push_back(sku);
}

void IAPManager::AddSku(const std::vector<Sku>& skus) {
  for (const Sku& sku : skus) AddSku(sku);
}

void IAPManager::Init() { system_.Initialize(this, _platform, &_skus); }

void IAPManager::BuyWithId(const std::string& id, const CustomData& customData) {
  for (const Sku& sku : _skus) {
    if (sku.id == id) {
      _iapID = id;
      system_.Buy(sku.storeSkuId, customData);
      return;
    }
  }
}

void IAPManager::BuyWithSkuId(const std::string& storeSkuId, const CustomData& customData) {
  _iapID.clear();
  system_.Buy(storeSkuId, customData);
}

void IAPManager::InitSuccess() { InitSuccessEvent.Raise(); }

void IAPManager::InitFailed(const std::string& message) { InitFailEvent.Raise(message); }

// A grant that fails (a handler raises) leaves the purchase pending: the
// answer false keeps it with the store, which delivers it again, so it is
// never taken without its grant. The purchase in progress ends either way.
bool IAPManager::PurchaseSuccess(const std::string& skuId, const std::string& customData) {
  log_.Debug("Kestrel IAP: Purchase Success for: " + skuId + " " + _iapID);
  const std::string id = _iapID;
  _iapID.clear();
  try {
    PurchaseSuccessEvent.Raise(id, skuId, customData);
  } catch (const std::exception& e) {
    log_.Error("Kestrel IAP: the purchase of " + skuId + " was not granted and stays with the store: " + e.what());
    return false;
  }
  return true;
}

void IAPManager::PurchaseFailed(const std::string& skuId, const std::string& customData) {
  log_.Debug("Kestrel IAP Purchase failed for: " + skuId + " " + _iapID + " " + customData);
  const std::string id = _iapID;
  PurchaseFailEvent.Raise(id, skuId, customData);
  _iapID.clear();
}

void IAPManager::RestoreFailed(const std::string& message) {
  log_.Debug("Kestrel IAP restore failed, Error: " + message);
  RestoreFailedEvent.Raise(message);
}

void IAPManager::RestoreSuccess() {
  log_.Debug("Kestrel IAP restore Success");
  RestoreSuccessEvent.Raise();
}

}  // namespace ir::game
