/*
 * Plays an ad network inside the process: settings read from JSON decide how loads and shows turn
 * out, and LocalAdNetwork acts them out with delayed callbacks. A load passes from StartLoad
 * through the scheduler to FinishLoad, a full-screen ad from Open to either FinishFullScreen or
 * CloseFullScreen, and the results go out through Emit. State shared by the caller's and the
 * scheduler's threads is changed under mutex_, which is released before Emit because listeners may
 * call back in. Ids carried by the callbacks let a late one see that its load or ad is over. Loads
 * succeed only after init has completed.
 */
#include "platform/services/ad_network.h"

#include <fmt/format.h>

#include "platform/file_io.h"
#include "platform/json_util.h"
#include "platform/services/settings_reader.h"

namespace ir::platform {

namespace {

// The house ads: one of the game's own castles per creative.
constexpr int kCreatives = 3;
constexpr const char* kCreativeNames[kCreatives] = {"Spear Fear", "Cannon Kaboom", "Dragon Burp"};

constexpr const char* kNoFill = "509: No ads to show";
constexpr const char* kLoadError = "510: Ad server load failed";
constexpr const char* kShowError = "520: Show failed";
constexpr const char* kNotReady = "509: Show called while no ad was loaded";

// Changes only what the object names, so the rest of `out` keeps its defaults. On an error `out`
// may be partly filled; ParseAdNetworkSettings then drops it.
bool ReadAdFormat(const nlohmann::json& value, std::string_view where, std::string_view member, AdFormatSettings& out,
                  std::string& error) {
  if (!value.is_object()) {
    error = fmt::format("{}: \"{}\" must be an object", where, member);
    return false;
  }
  for (const auto& [key, item] : value.items()) {
    if (key == "load") {
      // get<std::string> throws on any other JSON type, hence the type check first.
      const std::string text = item.is_string() ? item.get<std::string>() : "";
      if (text == "fill") {
        out.load = AdLoadOutcome::Fill;
      } else if (text == "noFill") {
        out.load = AdLoadOutcome::NoFill;
      } else if (text == "error") {
        out.load = AdLoadOutcome::Error;
      } else {
        error = fmt::format("{}: \"{}.load\" must be \"fill\", \"noFill\" or \"error\"", where, member);
        return false;
      }
    } else if (key == "show") {
      const std::string text = item.is_string() ? item.get<std::string>() : "";
      if (text != "ok" && text != "fail") {
        error = fmt::format("{}: \"{}.show\" must be \"ok\" or \"fail\"", where, member);
        return false;
      }
      out.showFails = text == "fail";
    } else {
      error = fmt::format("{}: unknown member {}", where, QuotedForMessage(std::string(member) + "." + key));
      return false;
    }
  }
  return true;
}

}  // namespace

const char* AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial: return "Interstitial";
    case AdFormat::Rewarded: return "RewardedVideo";
    case AdFormat::Banner: return "Banner";
  }
  return "Unknown";
}

const char* AdNetworkEventName(AdNetworkEventType type) {
  switch (type) {
    case AdNetworkEventType::InitCompleted: return "InitCompleted";
    case AdNetworkEventType::Ready: return "Ready";
    case AdNetworkEventType::Available: return "Available";
    case AdNetworkEventType::Unavailable: return "Unavailable";
    case AdNetworkEventType::LoadFailed: return "LoadFailed";
    case AdNetworkEventType::Opened: return "Opened";
    case AdNetworkEventType::ShowSucceeded: return "ShowSucceeded";
    case AdNetworkEventType::ShowFailed: return "ShowFailed";
    case AdNetworkEventType::Clicked: return "Clicked";
    case AdNetworkEventType::Rewarded: return "Rewarded";
    case AdNetworkEventType::Closed: return "Closed";
    case AdNetworkEventType::ScreenPresented: return "ScreenPresented";
    case AdNetworkEventType::ScreenDismissed: return "ScreenDismissed";
    case AdNetworkEventType::LeftApplication: return "LeftApplication";
  }
  return "Unknown";
}

// Fills a local copy and hands it over only at the end, so `settings` stays empty whenever a
// member is refused. The first wrong member ends the reading.
AdNetworkSettingsResult ParseAdNetworkSettings(std::string_view text, std::string_view where) {
  AdNetworkSettingsResult result;
  const std::optional<nlohmann::json> parsed = ParseJsonObject(text, where, result.error);
  if (!parsed) return result;
  AdNetworkSettings s;
  for (const auto& [member, value] : parsed->items()) {
    bool ok = true;
    if (member == "neverReady") {
      ok = ReadSettingFlag(value, where, member, s.neverReady, result.error);
    } else if (member == "initSeconds") {
      ok = ReadSettingSeconds(value, where, member, s.initSeconds, result.error);
    } else if (member == "loadSeconds") {
      ok = ReadSettingSeconds(value, where, member, s.loadSeconds, result.error);
    } else if (member == "interstitialSeconds") {
      ok = ReadSettingSeconds(value, where, member, s.interstitialSeconds, result.error);
    } else if (member == "interstitialCloseSeconds") {
      ok = ReadSettingSeconds(value, where, member, s.interstitialCloseSeconds, result.error);
    } else if (member == "rewardedSeconds") {
      ok = ReadSettingSeconds(value, where, member, s.rewardedSeconds, result.error);
    } else if (member == "interstitial") {
      ok = ReadAdFormat(value, where, member, s.interstitial, result.error);
    } else if (member == "rewarded") {
      ok = ReadAdFormat(value, where, member, s.rewarded, result.error);
    } else if (member == "banner") {
      ok = ReadAdFormat(value, where, member, s.banner, result.error);
    } else {
      result.error = fmt::format("{}: unknown member {}", where, QuotedForMessage(member));
      ok = false;
    }
    if (!ok) return result;
  }
  // Checked after the loop because members come in any order and defaults count too: a file that
  // sets only interstitialSeconds to 1 is refused, as the close delay keeps its default of 2.
  if (s.interstitialCloseSeconds > s.interstitialSeconds) {
    result.error = fmt::format("{}: \"interstitialCloseSeconds\" must not exceed \"interstitialSeconds\"", where);
    return result;
  }
  result.settings = s;
  return result;
}

AdNetworkSettingsResult LoadAdNetworkSettings(const std::string& path) {
  return LoadSettingsFile<AdNetworkSettingsResult>(path, ParseAdNetworkSettings);
}

LocalAdNetwork::LocalAdNetwork(IDelayScheduler& scheduler, std::function<double()> now, AdNetworkSettings settings)
    : scheduler_(scheduler), now_(std::move(now)), settings_(settings) {}

// Scheduled callbacks hold a weak_ptr to this flag, so one that fires after the network is gone
// returns before it uses `this`.
LocalAdNetwork::~LocalAdNetwork() {
  std::lock_guard lock(mutex_);
  *alive_ = false;
}

int LocalAdNetwork::Subscribe(Listener listener) {
  std::lock_guard lock(mutex_);
  const int id = nextListener_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void LocalAdNetwork::Unsubscribe(int id) {
  std::lock_guard lock(mutex_);
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

// Copies the listeners under the lock and calls them without it, in the order they subscribed. A
// listener may therefore subscribe, unsubscribe or start a load without deadlock on mutex_; one
// removed while an event is going round can still receive that event.
void LocalAdNetwork::Emit(const AdNetworkEvent& event) {
  std::vector<Listener> listeners;
  {
    std::lock_guard lock(mutex_);
    for (const auto& entry : listeners_) listeners.push_back(entry.second);
  }
  for (const Listener& listener : listeners) listener(event);
}

void LocalAdNetwork::Emit(AdFormat format, AdNetworkEventType type, std::string placement, std::string error) {
  AdNetworkEvent event;
  event.format = format;
  event.type = type;
  event.placement = std::move(placement);
  event.error = std::move(error);
  Emit(event);
}

// Needs no lock: settings_ is set in the constructor and not changed afterwards.
const AdFormatSettings& LocalAdNetwork::SettingsOf(AdFormat format) const {
  switch (format) {
    case AdFormat::Interstitial: return settings_.interstitial;
    case AdFormat::Rewarded: return settings_.rewarded;
    case AdFormat::Banner: break;
  }
  return settings_.banner;
}

std::string LocalAdNetwork::AdInfo(AdFormat format, int creative) const {
  // Wraps any number into 0..2, negative ones included: 4 gives 1, and -1 gives -1 + 3 = 2.
  const int c = ((creative % kCreatives) + kCreatives) % kCreatives;
  return CompactJson(nlohmann::ordered_json{{"adUnit", AdFormatName(format)},
                                            {"adNetwork", "house"},
                                            {"creative", kCreativeNames[c]},
                                            {"instanceName", "local"}});
}

// Only the first call counts; later ones return early and leave the first key in place. Completion
// comes initSeconds later on the scheduler.
void LocalAdNetwork::init(const std::string& appKey) {
  {
    std::lock_guard lock(mutex_);
    if (initStarted_) return;
    initStarted_ = true;
    appKey_ = appKey;
    // initStarted_ is already set, so init can't be tried again, and every load from here on fails
    // with the "Init not finished" error.
    if (settings_.neverReady) return;
  }
  std::weak_ptr<bool> alive = alive_;
  scheduler_.Schedule(settings_.initSeconds, [this, alive] {
    const auto token = alive.lock();
    if (!token || !*token) return;
    {
      // Set before the event goes out, so that a listener can start its loads straight from
      // InitCompleted.
      std::lock_guard lock(mutex_);
      initialized_ = true;
    }
    Emit(AdFormat::Interstitial, AdNetworkEventType::InitCompleted);
  });
}

void LocalAdNetwork::shouldTrackNetworkState(bool) {}
void LocalAdNetwork::validateIntegration() {}

// Only records the state: pending loads and a running ad's timer go on while the application is
// paused.
void LocalAdNetwork::onApplicationPause(bool isPaused) {
  std::lock_guard lock(mutex_);
  paused_ = isPaused;
}

bool LocalAdNetwork::initialized() const {
  std::lock_guard lock(mutex_);
  return initialized_;
}

bool LocalAdNetwork::paused() const {
  std::lock_guard lock(mutex_);
  return paused_;
}

// Counts requests, not loads begun: those refused or dropped by StartLoad and the automatic
// rewarded reloads are included.
int LocalAdNetwork::loadsRequested(AdFormat format) const {
  std::lock_guard lock(mutex_);
  return slots_[static_cast<size_t>(format)].loads;
}

// Decides under the lock, then emits or schedules without it. A refusal before start-up is
// reported at once on the caller's thread, while a real load reports from FinishLoad after
// loadSeconds.
void LocalAdNetwork::StartLoad(AdFormat format) {
  uint64_t loadId = 0;
  {
    std::lock_guard lock(mutex_);
    Slot& slot = SlotOf(format);
    ++slot.loads;
    // Loading before the start-up finished fails, as the SDK's does.
    if (!initialized_ || slot.loading || slot.ready) {
      // Already loading or loaded: the request is dropped without an event, so a second
      // loadInterstitial during a load still leads to one Ready.
      if (initialized_) return;
      loadId = 0;
    } else {
      slot.loading = true;
      // Ids are incremented before use and so start at 1, which leaves 0 free to mark the refusal.
      loadId = ++slot.loadId;
    }
  }
  if (loadId == 0) {
    Emit(format, AdNetworkEventType::LoadFailed, {}, "508: Init not finished");
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  scheduler_.Schedule(settings_.loadSeconds, [this, alive, format, loadId] {
    const auto token = alive.lock();
    if (token && *token) FinishLoad(format, loadId);
  });
}

void LocalAdNetwork::FinishLoad(AdFormat format, uint64_t loadId) {
  const AdLoadOutcome outcome = SettingsOf(format).load;
  bool showBanner = false;
  int creative = 0;
  {
    std::lock_guard lock(mutex_);
    Slot& slot = SlotOf(format);
    // Takes a result only for the load that is still running in this slot.
    if (slot.loadId != loadId || !slot.loading) return;
    slot.loading = false;
    slot.ready = outcome == AdLoadOutcome::Fill;
    creative = nextCreative_;
    // A banner has no show step of its own: if displayBanner was called before the load ended,
    // bannerWanted_ makes it appear now. Its slot then stays ready, since only Open clears that
    // flag and banners don't pass through it.
    if (format == AdFormat::Banner && slot.ready) {
      presentation_.bannerCreative = nextCreative_;
      showBanner = bannerWanted_;
      presentation_.bannerShown = showBanner;
      Presented();
    }
  }
  if (outcome == AdLoadOutcome::Fill) {
    AdNetworkEvent event;
    event.format = format;
    event.type = format == AdFormat::Rewarded ? AdNetworkEventType::Available : AdNetworkEventType::Ready;
    event.adInfo = AdInfo(format, creative);
    Emit(event);
    return;
  }
  const char* error = outcome == AdLoadOutcome::NoFill ? kNoFill : kLoadError;
  Emit(format, AdNetworkEventType::LoadFailed, {}, error);
  // A failed rewarded load sends two events, LoadFailed and then Unavailable. Nothing retries
  // here; the next load comes from a new request or after a show attempt.
  if (format == AdFormat::Rewarded) Emit(format, AdNetworkEventType::Unavailable);
}

void LocalAdNetwork::loadInterstitial() { StartLoad(AdFormat::Interstitial); }
void LocalAdNetwork::loadRewardedVideo() { StartLoad(AdFormat::Rewarded); }

// False while any full-screen ad is up, even with an interstitial loaded, which matches what Open
// would refuse.
bool LocalAdNetwork::isInterstitialReady() {
  std::lock_guard lock(mutex_);
  return SlotOf(AdFormat::Interstitial).ready && !presentation_.fullScreen;
}

bool LocalAdNetwork::isRewardedVideoAvailable() {
  std::lock_guard lock(mutex_);
  return SlotOf(AdFormat::Rewarded).ready && !presentation_.fullScreen;
}

// Starts a full-screen ad, or reports why it can't. The outcome is settled under the lock; events
// and the end timer follow after its release. Each show uses up the loaded ad, so the next one
// needs a new load.
void LocalAdNetwork::Open(AdFormat format, const std::string& placement) {
  const AdFormatSettings& formatSettings = SettingsOf(format);
  const char* error = nullptr;
  uint64_t showId = 0;
  float length = 0;
  {
    std::lock_guard lock(mutex_);
    Slot& slot = SlotOf(format);
    // Also covers a loaded ad asked for while another is on screen; that ad stays ready for later.
    if (!slot.ready || presentation_.fullScreen) {
      error = kNotReady;
    } else if (formatSettings.showFails) {
      slot.ready = false;
      error = kShowError;
    } else {
      slot.ready = false;
      presentation_.fullScreen = true;
      presentation_.format = format;
      presentation_.placement = placement;
      // The clock runs with mutex_ held, so the function given as `now` must not call back into
      // this object.
      presentation_.shownAt = now_();
      length = format == AdFormat::Rewarded ? settings_.rewardedSeconds : settings_.interstitialSeconds;
      presentation_.length = length;
      // With the defaults, an interstitial opened at second 10 can be closed from second 12 and
      // ends by itself at 15. A rewarded video can be closed at once, but then without the reward.
      presentation_.closeDelay = format == AdFormat::Rewarded ? 0.0f : settings_.interstitialCloseSeconds;
      presentation_.rewarded = false;
      presentation_.creative = nextCreative_;
      nextCreative_ = (nextCreative_ + 1) % kCreatives;
      showId = ++presentation_.showId;
      Presented();
    }
  }
  if (error) {
    Emit(format, AdNetworkEventType::ShowFailed, placement, error);
    // The SDK manages its rewarded videos itself: after a failed show it loads the next.
    if (format == AdFormat::Rewarded) StartLoad(AdFormat::Rewarded);
    return;
  }
  // A listener may close the ad during these events; the timer set below then finds its showId
  // over and does nothing.
  Emit(format, AdNetworkEventType::Opened, placement);
  if (format == AdFormat::Interstitial) Emit(format, AdNetworkEventType::ShowSucceeded, placement);
  std::weak_ptr<bool> alive = alive_;
  scheduler_.Schedule(length, [this, alive, showId] {
    const auto token = alive.lock();
    if (token && *token) FinishFullScreen(showId);
  });
}

void LocalAdNetwork::showInterstitial() { Open(AdFormat::Interstitial, {}); }
void LocalAdNetwork::showRewardedVideo(const std::string& placementName) {
  Open(AdFormat::Rewarded, placementName.empty() ? "DefaultRewardedVideo" : placementName);
}

// The full-screen ad ran to its end: a rewarded video pays, then it closes.
void LocalAdNetwork::FinishFullScreen(uint64_t showId) {
  AdFormat format = AdFormat::Interstitial;
  std::string placement;
  {
    std::lock_guard lock(mutex_);
    // The timer of an ad closed early still fires. If ad 1 opens at 0 with 5 seconds to run, is
    // closed at 3 and ad 2 opens at 4, the timer at 5 carries showId 1 and must not end ad 2.
    if (!presentation_.fullScreen || presentation_.showId != showId) return;
    format = presentation_.format;
    placement = presentation_.placement;
    presentation_.rewarded = format == AdFormat::Rewarded;
    presentation_.fullScreen = false;
    Presented();
  }
  // The reward goes out before Closed, so a listener that settles up on Closed already knows
  // whether it was earned.
  if (format == AdFormat::Rewarded) Emit(format, AdNetworkEventType::Rewarded, placement);
  Emit(format, AdNetworkEventType::Closed, placement);
  // The reload comes after Closed and outside the lock, which StartLoad takes itself.
  if (format == AdFormat::Rewarded) StartLoad(AdFormat::Rewarded);
}

bool LocalAdNetwork::CloseFullScreen() {
  AdFormat format = AdFormat::Interstitial;
  std::string placement;
  {
    std::lock_guard lock(mutex_);
    if (!presentation_.fullScreen) return false;
    // The small slack absorbs rounding in the clock's doubles: with a delay of 2, an elapsed
    // 1.9999995 closes the ad and 1.9 does not.
    if (now_() - presentation_.shownAt + 1e-6 < static_cast<double>(presentation_.closeDelay)) return false;
    format = presentation_.format;
    placement = presentation_.placement;
    presentation_.fullScreen = false;
    Presented();
  }
  // No Rewarded event is sent on this path, and `rewarded` keeps the false that Open gave it.
  Emit(format, AdNetworkEventType::Closed, placement);
  if (format == AdFormat::Rewarded) StartLoad(AdFormat::Rewarded);
  return true;
}

// A full-screen ad takes the tap before the banner. With neither on screen nothing is emitted; a
// banner click carries no placement.
void LocalAdNetwork::ClickAd() {
  AdFormat format = AdFormat::Banner;
  std::string placement;
  {
    std::lock_guard lock(mutex_);
    if (presentation_.fullScreen) {
      format = presentation_.format;
      placement = presentation_.placement;
    } else if (!presentation_.bannerShown) {
      return;
    }
  }
  Emit(format, AdNetworkEventType::Clicked, placement);
}

// The place is stored even when StartLoad drops the request, so calling this again with a loaded
// banner just moves it, without a new event.
void LocalAdNetwork::loadBanner(AdBannerPlace position) {
  {
    std::lock_guard lock(mutex_);
    presentation_.bannerPlace = position;
    Presented();
  }
  StartLoad(AdFormat::Banner);
}

// Before the banner is loaded this only notes the wish, and FinishLoad shows the banner when it
// arrives.
void LocalAdNetwork::displayBanner() {
  std::lock_guard lock(mutex_);
  bannerWanted_ = true;
  presentation_.bannerShown = SlotOf(AdFormat::Banner).ready;
  Presented();
}

// The loaded banner is kept, so a later displayBanner shows it at once. Clearing bannerWanted_
// also stops a load still running from bringing it up.
void LocalAdNetwork::hideBanner() {
  std::lock_guard lock(mutex_);
  bannerWanted_ = false;
  presentation_.bannerShown = false;
  Presented();
}

// Returns a copy made under the lock, so a view draws from one consistent state while the
// scheduler's thread goes on changing the original.
AdPresentation LocalAdNetwork::Presentation() const {
  std::lock_guard lock(mutex_);
  return presentation_;
}

}  // namespace ir::platform
