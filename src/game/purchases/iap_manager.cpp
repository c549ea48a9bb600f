#include "game/purchases/iap_manager.h"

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

bool IAPManager::PurchaseSuccess(const std::string& skuId, const std::string& customData) {
  log_.Debug("Kestrel IAP: Purchase Success for: " + skuId + " " + _iapID);
  const std::string id = _iapID;
  PurchaseSuccessEvent.Raise(id, skuId, customData);
  _iapID.clear();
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
