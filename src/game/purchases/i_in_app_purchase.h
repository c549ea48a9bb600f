#pragma once
// How the game reaches purchasing: IInAppPurchase, the one interface the
// screens ask to buy a product (by its store product id), to restore the
// player's purchases and to show a castle's price; registered in the game's
// service registry by the InAppPurchase that implements it.
//
// AbsentInAppPurchase is what the game does while no purchase service serves
// (a test scene, a start without the store): nothing is bought, restored or
// shown, and each call is recorded as a "seam" trace event naming it.
#include <memory>
#include <string>

namespace ir::platform {
class Trace;
}

namespace ir::game {

class DependencyResolver;

class IInAppPurchase {
public:
  virtual ~IInAppPurchase() = default;
  // Buys `sku`, a store product id; the outcome comes later as its grant.
  virtual void ProceedToPurchase(const std::string& sku) = 0;
  virtual void RestoreAllTransactions() = 0;
  // The castle map's price label (InAppPurchase.priceText).
  virtual void SetPriceText(const std::string& text) = 0;
  // The store answered its initialisation successfully (InAppPurchase.isInit).
  virtual bool IsInit() const = 0;
  // The store's formatted price of `sku` (a store product id); empty until
  // the store has answered, or for a product it does not sell.
  virtual std::string LocalizedPrice(const std::string& sku) const = 0;
};

class AbsentInAppPurchase final : public IInAppPurchase {
public:
  explicit AbsentInAppPurchase(platform::Trace& trace) : trace_(trace) {}
  void ProceedToPurchase(const std::string& sku) override;
  void RestoreAllTransactions() override;
  void SetPriceText(const std::string& text) override;
  bool IsInit() const override { return false; }
  std::string LocalizedPrice(const std::string&) const override { return {}; }

private:
  platform::Trace& trace_;
};

// The purchase service registered in `resolver`, or null.
std::shared_ptr<IInAppPurchase> ResolveInAppPurchase(DependencyResolver& resolver);

}  // namespace ir::game
