#pragma once
// The purchase service's records: the product kinds and stores, a product
// (Sku) with its store id and the price the store answered, and the
// multicast events the service raises.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ir::game {

// Numbered as the store package's product types (passed on unchanged).
enum class SkuTypes { Consumable = 0, NonConsumable = 1, Subscription = 2 };

enum class Platforms {
  GooglePlayStore = 0,
  iOSnTVStore = 1,
  AmazonStore = 2,
  MacAppStore = 3,
  FacebookGameRoom = 4,
  SamsungGalaxyStore = 5,
  WindowsStore = 6,
};

struct SkuInfo {
  std::string sku;
  Platforms platform = Platforms::GooglePlayStore;
};

// One product: the game's own name for it (id), its kind, the id registered
// in the store, and the formatted price the store reported (empty until it
// has answered).
class Sku {
public:
  Sku() = default;
  Sku(std::string id_, SkuTypes type_, std::string storeSkuId_, Platforms platform_)
      : id(std::move(id_)), type(type_), storeSkuId(std::move(storeSkuId_)), platform(platform_) {}

  std::string id;
  SkuTypes type = SkuTypes::Consumable;
  std::string storeSkuId;
  Platforms platform = Platforms::GooglePlayStore;
  std::vector<SkuInfo> Skus;  // carried, not consulted

  const std::string& localizedPrice() const { return localizedPrice_; }
  void SetPrice(std::string price) { localizedPrice_ = std::move(price); }

private:
  std::string localizedPrice_;
};

// A request's custom data (not passed to the store).
using CustomData = std::map<std::string, std::string>;

using SimpleDelegate = std::function<void()>;
using MessageDelegate = std::function<void(const std::string& message)>;
// customData: the store's receipt on success, the failure reason's name on
// failure.
using PurchaseResponse =
    std::function<void(const std::string& id, const std::string& skuId, const std::string& customData)>;

// A multicast event: subscribers are called in the order they were added; an
// event without subscribers does nothing.
template <typename Fn>
class IAPEvent {
public:
  int Add(Fn fn) {
    handlers_.emplace_back(next_, std::move(fn));
    return next_++;
  }
  void Remove(int handle) {
    std::erase_if(handlers_, [handle](const auto& h) { return h.first == handle; });
  }
  template <typename... Args>
  void Raise(const Args&... args) const {
    const auto copy = handlers_;  // a handler may unsubscribe
    for (const auto& [handle, fn] : copy)
      if (fn) fn(args...);
  }
  size_t size() const { return handlers_.size(); }

private:
  std::vector<std::pair<int, Fn>> handlers_;
  int next_ = 1;
};

}  // namespace ir::game
