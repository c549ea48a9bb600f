/*
 * Connects the IronSource SDK to the ad framework through one controller per ad format and a
 * module that creates them. Initialize subscribes and starts the SDK; the completion event creates
 * the controllers, which subscribe to their own format and are then asked to load a first ad. SDK
 * events are moved to the main thread before they are handled, and there they drive the
 * requester's callbacks, the sound switch and the next interstitial load.
 */
#include "game/ads/iron_source_ad_manager.h"

#include <fmt/format.h>

#include "game/ads/i_ad_manager.h"
#include "platform/json_util.h"
#include "platform/log.h"

namespace ir::game {

using platform::AdFormat;
using platform::AdNetworkEvent;
using Ev = platform::AdNetworkEventType;

namespace {

// Subscribes `handle` to the SDK's events of one format; each event is handed
// to the main thread and dropped there if the controller is gone by then.
int SubscribeOnMainThread(IronSourceContext& c, const LifetimeToken& token, AdFormat format,
                          std::function<void(const AdNetworkEvent&)> handle) {
  // The subscription captures the queue and not the context, so the queue must outlive the
  // subscription.
  MainThreadQueue& queue = c.mainThread;
  return c.sdk.Subscribe([&queue, guard = token.Guard(), format, handle](const AdNetworkEvent& e) {
    if (e.format != format) return;
    // The event is copied into the task because the SDK's reference need not outlive this call.
    // The guard travels with it: handle holds a raw this pointer, and the controller may be
    // destroyed between the posting and the run.
    queue.RunOnMainThread(guard, [handle, e] { handle(e); });
  });
}

// Empty placement and error texts are left out of the record, so a missing field means the event
// carried none.
void TraceAdEvent(IronSourceContext& c, const AdNetworkEvent& e) {
  if (!c.hooks.trace) return;
  nlohmann::json fields{{"format", platform::AdFormatName(e.format)}, {"event", platform::AdNetworkEventName(e.type)}};
  if (!e.placement.empty()) fields["placement"] = e.placement;
  if (!e.error.empty()) fields["error"] = e.error;
  c.hooks.trace("ad", fields);
}

void Mute(IronSourceContext& c, bool mute) {
  if (c.hooks.soundInterrupt) c.hooks.soundInterrupt(mute);
}

std::string PlacementJson(const std::string& placement) {
  return platform::CompactJson(nlohmann::json{{"placementName", placement}});
}

}  // namespace

// ---------------------------------------------------------------------------
// Interstitial

IronSourceInterstitialController::IronSourceInterstitialController(IronSourceContext& c) : c_(c) {
  subscription_ =
      SubscribeOnMainThread(c_, token_, AdFormat::Interstitial, [this](const AdNetworkEvent& e) { OnEvent(e); });
}

IronSourceInterstitialController::~IronSourceInterstitialController() { c_.sdk.Unsubscribe(subscription_); }

bool IronSourceInterstitialController::IsAdsAvailable() {
  const bool ready = c_.sdk.isInterstitialReady();
  c_.log.Debug(fmt::format("{} Is Ready?: {}", SYSTEM, BoolText(ready)));
  return ready;
}

void IronSourceInterstitialController::LoadAd() { c_.sdk.loadInterstitial(); }

// The type is checked before anything changes: dynamic_pointer_cast gives null for a null or
// foreign trigger, which is logged while the sound and the earlier trigger stay as they were.
void IronSourceInterstitialController::TriggerAd(std::shared_ptr<AdsTrigger> trigger) {
  auto interstitial = std::dynamic_pointer_cast<InterstitialTrigger>(trigger);
  if (!interstitial) {
    c_.log.Error(fmt::format("{} TriggerAd needs an InterstitialTrigger", SYSTEM));
    return;
  }
  interstitialTrigger = std::move(interstitial);
  Mute(c_, true);
  ShowAd();
}

void IronSourceInterstitialController::ShowAd() {
  if (IsAdsAvailable()) {
    c_.sdk.showInterstitial();
  } else {
    c_.log.Debug("AdSystem: Interstitial Ads: Ads not Available.");
  }
}

void IronSourceInterstitialController::OnEvent(const AdNetworkEvent& e) {
  TraceAdEvent(c_, e);
  // The local copy keeps the trigger alive during its callback: a callback that requests another
  // ad makes TriggerAd replace interstitialTrigger, which could otherwise destroy the function
  // being run.
  const std::shared_ptr<InterstitialTrigger> trigger = interstitialTrigger;
  switch (e.type) {
    case Ev::LoadFailed: c_.log.Error(fmt::format("{} AdLoadFailedEvent ERROR: {}", SYSTEM, e.error)); break;
    case Ev::ShowFailed:
      c_.log.Error(fmt::format("{} AdShowFailedEvent ERROR: {}", SYSTEM, e.error));
      if (trigger && trigger->OnFailure) trigger->OnFailure();
      Mute(c_, false);
      LoadAd();
      break;
    // Closing counts as success for an interstitial, as there is no reward to wait for. Like
    // ShowFailed it ends the show: call back, restore the sound, load the next ad.
    case Ev::Closed:
      c_.log.Debug("AdSystem: Interstitial Ads: InterstitialAdClosedEvent");
      if (trigger && trigger->OnSuccess) trigger->OnSuccess();
      Mute(c_, false);
      LoadAd();
      break;
    case Ev::ShowSucceeded: c_.log.Debug("AdSystem: Interstitial Ads: AdShowSucceededEvent"); break;
    case Ev::Clicked: c_.log.Error("AdSystem: Interstitial Ads: InterstitialAdClickedEvent"); break;
    case Ev::Ready: c_.log.Debug("[Ads Debug] InterstitialAdReadyEvent- Ad Info " + e.adInfo); break;
    case Ev::Opened: c_.log.Debug("AdSystem: Interstitial Ads: AdOpenedEvent"); break;
    default: break;
  }
}

// ---------------------------------------------------------------------------
// Rewarded video

IronSourceRewardVideoController::IronSourceRewardVideoController(IronSourceContext& c) : c_(c) {
  subscription_ =
      SubscribeOnMainThread(c_, token_, AdFormat::Rewarded, [this](const AdNetworkEvent& e) { OnEvent(e); });
}

IronSourceRewardVideoController::~IronSourceRewardVideoController() { c_.sdk.Unsubscribe(subscription_); }

bool IronSourceRewardVideoController::IsAdsAvailable() {
  const bool ready = c_.sdk.isRewardedVideoAvailable();
  c_.log.Debug(fmt::format("{} Is Ready?: {}", SYSTEM, BoolText(ready)));
  return ready;
}

void IronSourceRewardVideoController::LoadAd() { c_.sdk.loadRewardedVideo(); }

void IronSourceRewardVideoController::TriggerAd(std::shared_ptr<AdsTrigger> trigger) {
  auto rewarded = std::dynamic_pointer_cast<RewardVideoTrigger>(trigger);
  if (!rewarded) {
    c_.log.Error(fmt::format("{} TriggerAd needs a RewardVideoTrigger", SYSTEM));
    return;
  }
  rewardVideoTrigger = std::move(rewarded);
  ShowAd();
}

void IronSourceRewardVideoController::ShowAd() {
  c_.log.Debug("AdSystem: Reward Ads:ShowAd()");
  // AdSystem::ShowAds does not check readiness for rewarded videos, so a request with no ad ready
  // ends here and neither callback runs.
  if (!IsAdsAvailable()) {
    c_.log.Debug("AdSystem: Reward Ads: Ads not Available.");
    return;
  }
  // Muting waits until an ad is known to be ready, so a refused show leaves the sound alone.
  // muted_ remembers it for the Closed event.
  Mute(c_, true);
  muted_ = true;
  c_.log.Debug("AdSystem: Reward Ads: ShowRewardedVideo() from IronSource SDK called");
  c_.sdk.showRewardedVideo(rewardVideoTrigger ? rewardVideoTrigger->Placement : std::string());
}

// Handles Rewarded and Closed in either order. Rewarded first: it calls OnSuccess, unmutes and
// clears muted_, so Closed leaves the sound alone. Closed first: it unmutes, and a later Rewarded
// still calls OnSuccess and repeats the unmute. Closed alone restores the sound and calls neither
// callback.
void IronSourceRewardVideoController::OnEvent(const AdNetworkEvent& e) {
  TraceAdEvent(c_, e);
  const std::shared_ptr<RewardVideoTrigger> trigger = rewardVideoTrigger;
  switch (e.type) {
    case Ev::Rewarded:
      c_.log.Debug(fmt::format("{} RewardedEvent: {}", SYSTEM, e.placement));
      if (c_.hooks.rewardedCompleted) c_.hooks.rewardedCompleted();
      if (trigger && trigger->OnSuccess) trigger->OnSuccess();
      Mute(c_, false);
      muted_ = false;
      break;
    case Ev::ShowFailed:
      c_.log.Error(fmt::format("{} RewardedVideoAdShowFailedEvent, ERROR: {}", SYSTEM, e.error));
      if (trigger && trigger->OnFailure) trigger->OnFailure();
      Mute(c_, false);
      muted_ = false;
      c_.log.Debug(fmt::format("[Ads Debug] RewardedVideoAdFailedEvent: {} and Ad Info - {}", e.error, e.adInfo));
      break;
    case Ev::Opened: c_.log.Debug("AdSystem: Reward Ads: RewardedVideoAdOpenedEvent"); break;
    case Ev::Clicked:
      c_.log.Debug("AdSystem: Reward Ads: RewardedVideoAdClickedEvent: " + PlacementJson(e.placement));
      break;
    case Ev::Closed:
      c_.log.Debug("AdSystem: Reward Ads: RewardedVideoAdClosedEvent");
      // Closed before its reward: the sound comes back all the same.
      if (muted_) Mute(c_, false);
      muted_ = false;
      break;
    case Ev::Available: c_.log.Debug("[Ads Debug] RewardedVideoAdAvailableEvent- Ad Info " + e.adInfo); break;
    case Ev::Unavailable: c_.log.Debug("[Ads Debug] RewardedVideoAdUnavailableEvent"); break;
    case Ev::LoadFailed: c_.log.Debug(fmt::format("[Ads Debug] RewardedVideoAdLoadFailedEvent: {}", e.error)); break;
    case Ev::Ready: c_.log.Debug("[Ads Debug] RewardedVideoAdReadyEvent- Ad Info " + e.adInfo); break;
    default: break;
  }
}

// ---------------------------------------------------------------------------
// Banner

IronSourceBannerController::IronSourceBannerController(IronSourceContext& c, BannerPositions p) : position(p), c_(c) {
  subscription_ = SubscribeOnMainThread(c_, token_, AdFormat::Banner, [this](const AdNetworkEvent& e) { OnEvent(e); });
}

IronSourceBannerController::~IronSourceBannerController() { c_.sdk.Unsubscribe(subscription_); }

// Always true, without asking the SDK; AdSystem::IsAdsAvailable does not consult it for banners.
bool IronSourceBannerController::IsAdsAvailable() {
  c_.log.Debug(fmt::format("{} Is Ready?: {}", SYSTEM, BoolText(true)));
  return true;
}

void IronSourceBannerController::LoadAd() {
  // An empty function counts as allowed. The switch is read at each load, apart from the check
  // AdSystem::ShowAds makes at each request, so turning banners off stops new loads as well as new
  // shows.
  if (c_.showBannerAds && !c_.showBannerAds()) return;
  c_.sdk.loadBanner(position == BannerPositions::Top ? platform::AdBannerPlace::Top : platform::AdBannerPlace::Bottom);
}

// ShowAd does not read the trigger, so the banner is displayed even when the cast gives null.
// OnEvent only traces and logs, so it runs neither of a banner's callbacks.
void IronSourceBannerController::TriggerAd(std::shared_ptr<AdsTrigger> trigger) {
  bannerTrigger = std::dynamic_pointer_cast<BannerTrigger>(trigger);
  ShowAd();
}

void IronSourceBannerController::ShowAd() {
  c_.log.Debug("AdSystem: Banner Ads: Trying to Display");
  c_.sdk.displayBanner();
}

void IronSourceBannerController::HideAd() {
  c_.log.Debug("AdSystem: Banner Ads: Trying to Hide");
  c_.sdk.hideBanner();
}

void IronSourceBannerController::OnEvent(const AdNetworkEvent& e) {
  TraceAdEvent(c_, e);
  const std::string json = platform::CompactJson(
      nlohmann::json{{"event", platform::AdNetworkEventName(e.type)}, {"adInfo", e.adInfo}, {"error", e.error}});
  switch (e.type) {
    case Ev::Ready: c_.log.Debug("AdSystem: Banner Ads: Loaded: " + json); break;
    case Ev::LoadFailed: c_.log.Debug("AdSystem: Banner Ads: OnAdLoadFailedEvent: " + json); break;
    case Ev::Clicked: c_.log.Debug("AdSystem: Banner Ads: OnAdClickedEvent: " + json); break;
    case Ev::ScreenPresented: c_.log.Debug("AdSystem: Banner Ads: OnAdScreenPresentedEvent: " + json); break;
    case Ev::ScreenDismissed: c_.log.Debug("AdSystem: Banner Ads: OnAdScreenDismissedEvent: " + json); break;
    case Ev::LeftApplication: c_.log.Debug("AdSystem: Banner Ads: OnAdLeftApplicationEvent: " + json); break;
    default: break;
  }
}

// ---------------------------------------------------------------------------
// Module

IronSourceAdManager::IronSourceAdManager(platform::AdNetworkSdk& sdk, MainThreadQueue& mainThread,
                                         platform::Logger& log, AdHooks hooks)
    : AdSystem(log, std::move(hooks)), context_{sdk, mainThread, log, hooks_, {}} {
  // Looks at manager at call time because the AdManager sets that pointer after this constructor
  // has run. A null manager allows banners.
  context_.showBannerAds = [this] { return manager == nullptr || manager->AdsValues().showBannerAds; };
}

IronSourceAdManager::~IronSourceAdManager() {
  // The controllers are members of the base class and would be destroyed after context_, which
  // they were built with. Resetting them here lets their destructors unsubscribe while context_
  // still exists.
  interstitialController.reset();
  rewardVideoController.reset();
  bannerController.reset();
  if (subscription_ != 0) context_.sdk.Unsubscribe(subscription_);
}

void IronSourceAdManager::Initialize() {
  // initStarted_ covers the wait for the completion event, when isInitialized is still false;
  // without it a second call would subscribe again and overwrite the first subscription's id.
  if (isInitialized || initStarted_) return;
  initStarted_ = true;
  log_.Debug(SYSTEM() + " Initialize IronSource with AppId " + appKeyFinal + ".");
  MainThreadQueue& queue = context_.mainThread;
  // Subscribed before init, so a completion reported during init itself is not missed.
  subscription_ = context_.sdk.Subscribe([this, &queue, guard = token_.Guard()](const AdNetworkEvent& e) {
    if (e.type != Ev::InitCompleted) return;
    queue.RunOnMainThread(guard, [this] { OnInitCompleted(); });
  });
  context_.sdk.init(appKeyFinal);
  context_.sdk.shouldTrackNetworkState(true);
}

void IronSourceAdManager::OnInitCompleted() {
  // A repeated completion event would otherwise replace the controllers and lose their stored
  // triggers.
  if (isInitialized) return;
  log_.Debug(SYSTEM() + " Ads Initialization Completed");
  interstitialController = std::make_unique<IronSourceInterstitialController>(context_);
  rewardVideoController = std::make_unique<IronSourceRewardVideoController>(context_);
  bannerController = std::make_unique<IronSourceBannerController>(context_, bannerPosition);
  // Each controller subscribed in its constructor, so the results of these first loads can reach
  // it. Only the banner's load depends on a switch.
  interstitialController->LoadAd();
  rewardVideoController->LoadAd();
  bannerController->LoadAd();
  context_.sdk.validateIntegration();
  isInitialized = true;
}

}  // namespace ir::game
