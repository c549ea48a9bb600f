#pragma once
// The purchase service's back-end side: what a back end reports to
// (IIAPListener, implemented by the IAPManager) and what a back end offers
// (IIAPSystem; IAPSystem is the base every back end derives from).
#include <string>
#include <vector>

#include "game/purchases/iap_types.h"

namespace ir::game {

class IIAPListener {
public:
  virtual ~IIAPListener() = default;
  virtual void InitSuccess() = 0;
  virtual void InitFailed(const std::string& message) = 0;
  // True: the purchase is granted (the store is told it is complete).
  virtual bool PurchaseSuccess(const std::string& skuId, const std::string& customData) = 0;
  virtual void PurchaseFailed(const std::string& skuId, const std::string& customData) = 0;
  virtual void RestoreFailed(const std::string& message) = 0;
  virtual void RestoreSuccess() = 0;
};

class IIAPSystem {
public:
  virtual ~IIAPSystem() = default;
  virtual bool IsInitialized() const = 0;
  // `skus` is the manager's list, shared: the back end writes the prices into it.
  virtual void Initialize(IIAPListener* listener, Platforms platform, std::vector<Sku>* skus) = 0;
  virtual bool CanPurchaseItem(const std::string& skuId) const = 0;
  virtual void Buy(const std::string& skuId, const CustomData& customData) = 0;
  virtual std::string GetLocalizedPrice(const std::string& skuId) const = 0;
  virtual void Restore() = 0;
};

// The base of the store back ends: Restore does nothing unless a back end
// has a store that restores.
class IAPSystem : public IIAPSystem {
public:
  void Restore() override {}
};

}  // namespace ir::game
