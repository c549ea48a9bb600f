/*
 * Each purchase call on AbsentInAppPurchase is only recorded as a "seam" trace event, and
 * ResolveInAppPurchase fetches whichever implementation the resolver supplies.
 */
#include "game/purchases/i_in_app_purchase.h"

#include "game/foundation/dependency_resolver.h"
#include "platform/trace.h"

namespace ir::game {

void AbsentInAppPurchase::ProceedToPurchase(const std::string& sku) {
  // Checking Enabled first avoids building the event's fields when tracing is off.
  if (trace_.Enabled()) trace_.Event("seam", {{"call", "InAppPurchase.ProceedToPurchase"}, {"product", sku}});
}

void AbsentInAppPurchase::RestoreAllTransactions() {
  if (trace_.Enabled()) trace_.Event("seam", {{"call", "InAppPurchase.RestoreAllTransactions"}});
}

void AbsentInAppPurchase::SetPriceText(const std::string&) {
  // The text itself is ignored; only the call is recorded.
  if (trace_.Enabled()) trace_.Event("seam", {{"call", "InAppPurchase.priceText"}});
}

std::shared_ptr<IInAppPurchase> ResolveInAppPurchase(DependencyResolver& resolver) {
  return resolver.Resolve<IInAppPurchase>();
}

}  // namespace ir::game
