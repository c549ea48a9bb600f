#pragma once
// The store back end: drives the store's purchasing package (platform::
// AppStore) for the Google Play Store. The package answers on its own thread;
// every answer is handed to the main thread (with this back end's lifetime
// token) before it reaches the listener, so the game sees the outcomes on
// the main thread, and an answer for a back end that is gone is dropped.
#include <string>
#include <vector>

#include "game/foundation/main_thread_queue.h"
#include "game/purchases/iap_system.h"
#include "platform/log.h"
#include "platform/services/app_store.h"

namespace ir::game {

class EngineIAPCore final : public IAPSystem {
public:
  EngineIAPCore(platform::AppStore& store, MainThreadQueue& mainThread, platform::Logger& log)
      : store_(store), mainThread_(mainThread), log_(log) {}

  bool IsInitialized() const override { return _storeController && _storeExtensionProvider; }
  void Initialize(IIAPListener* listener, Platforms platform, std::vector<Sku>* skus) override;
  bool CanPurchaseItem(const std::string& skuId) const override;
  void Buy(const std::string& skuId, const CustomData& customData) override;
  std::string GetLocalizedPrice(const std::string& skuId) const override;
  void Restore() override;

private:
  void OnInitialized();
  void OnInitializeFailed(platform::StoreInitFailure reason, const std::string& message);
  void ProcessPurchase(const std::string& productId, const std::string& receipt);
  void OnPurchaseFailed(const std::string& productId, platform::StorePurchaseFailure reason,
                        const std::string& description);

  platform::AppStore& store_;
  MainThreadQueue& mainThread_;
  platform::Logger& log_;
  IIAPListener* _listener = nullptr;
  Platforms _platform = Platforms::GooglePlayStore;
  std::vector<Sku>* _skus = nullptr;
  // The package's store controller and extension provider (both the store
  // itself here), present once initialised.
  platform::AppStore* _storeController = nullptr;
  platform::AppStore* _storeExtensionProvider = nullptr;
  platform::AppStore* _googlePlayStoreExtensions = nullptr;
  LifetimeToken token_;
};

}  // namespace ir::game
