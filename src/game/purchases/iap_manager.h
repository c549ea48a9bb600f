/*
 * Sits between the game and a store back end: requests go down through IIAPSystem, and answers
 * come back through the privately inherited IIAPListener and leave as events. Subscribers and
 * products should be added before Init, which hands the back end both this object and the product
 * list.
 */
#pragma once
// The purchase service's facade: IAPManager keeps the product list, starts
// the store back end, forwards purchase and restore requests, and turns the
// back end's callbacks into six events. It never decides what a purchase
// grants: it only reports which store product was bought.
#include <string>
#include <vector>

#include "game/purchases/iap_system.h"
#include "game/purchases/iap_types.h"
#include "platform/log.h"

namespace ir::game {

class IIAPManager {
public:
  virtual ~IIAPManager() = default;

  IAPEvent<SimpleDelegate> InitSuccessEvent;
  IAPEvent<MessageDelegate> InitFailEvent;
  // A handler refuses a purchase by throwing a std::exception: the manager catches it and answers
  // false to the back end. Handlers added after the throwing one are not called for that delivery.
  IAPEvent<PurchaseResponse> PurchaseSuccessEvent;
  IAPEvent<PurchaseResponse> PurchaseFailEvent;
  IAPEvent<SimpleDelegate> RestoreSuccessEvent;
  IAPEvent<MessageDelegate> RestoreFailedEvent;

  virtual IIAPSystem& IAPSystem() = 0;
  virtual void AddSku(const Sku& sku) = 0;
  virtual void AddSku(const std::vector<Sku>& skus) = 0;
  virtual void Init() = 0;
  virtual bool IsInitialized() const = 0;
  virtual bool CanPurchaseItem(const std::string& skuId) const = 0;
  virtual std::string GetLocalizedPrice(const std::string& skuId) const = 0;
  virtual void Restore() = 0;
  // Looks `id` up among the added products and sends the store id on; an id that was not added
  // does nothing and raises no event.
  virtual void BuyWithId(const std::string& id, const CustomData& customData) = 0;
  // Takes the store id directly, without a lookup, so the answering event carries an empty id.
  virtual void BuyWithSkuId(const std::string& storeSkuId, const CustomData& customData) = 0;
};

class IAPManager final : public IIAPManager, private IIAPListener {
public:
  IAPManager(IIAPSystem& system, platform::Logger& log) : system_(system), log_(log) {}

  IIAPSystem& IAPSystem() override { return system_; }
  void AddSku(const Sku& sku) override;
  void AddSku(const std::vector<Sku>& skus) override;
  void Init() override;
  bool IsInitialized() const override { return system_.IsInitialized(); }
  bool CanPurchaseItem(const std::string& skuId) const override { return system_.CanPurchaseItem(skuId); }
  std::string GetLocalizedPrice(const std::string& skuId) const override { return system_.GetLocalizedPrice(skuId); }
  void Restore() override { system_.Restore(); }
  void BuyWithId(const std::string& id, const CustomData& customData) override;
  void BuyWithSkuId(const std::string& storeSkuId, const CustomData& customData) override;

  const std::vector<Sku>& skus() const { return _skus; }
  const std::string& iapID() const { return _iapID; }
  Platforms platform() const { return _platform; }

private:
  void InitSuccess() override;
  void InitFailed(const std::string& message) override;
  bool PurchaseSuccess(const std::string& skuId, const std::string& customData) override;
  void PurchaseFailed(const std::string& skuId, const std::string& customData) override;
  void RestoreFailed(const std::string& message) override;
  void RestoreSuccess() override;

  IIAPSystem& system_;
  platform::Logger& log_;
  // The game's name for the purchase in progress, empty when it was started by store id or when
  // none is running.
  std::string _iapID;
  // Holds one entry per id, as adding an id again replaces its entry. The back end keeps a pointer
  // to this list from Init on.
  std::vector<Sku> _skus;
  Platforms _platform = Platforms::GooglePlayStore;
};

}  // namespace ir::game
