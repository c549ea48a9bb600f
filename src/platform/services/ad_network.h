#pragma once
// The ad network's SDK as the game's network module sees it (AdNetworkSdk),
// and its local stand-in (LocalAdNetwork), which serves house ads inside the
// game window.
//
// The SDK speaks in operations (init, load, ready?, show, banner load,
// display and hide) and in events that report what happened. As a real SDK
// does, the stand-in completes its start-up and its loads later, on the
// scheduler it is given (a worker thread with a window, the virtual clock
// headless), and it delivers those events on that thread; a subscriber that
// touches game state hands them to the main thread itself. Events that the
// player causes (closing an ad) come on the thread that reported the action.
//
// What is on screen is the stand-in's presentation (Presentation()): at most
// one full-screen ad (an interstitial, or a rewarded video with its
// countdown) and the banner. A view draws it and reports the player's close
// (CloseFullScreen) and taps (ClickAd).
//
// Failures are chosen by AdNetworkSettings (read from a local file given on
// the command line): a network that never finishes starting, slow start-up
// and loads, no fill or a load error per format, and a failing show.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/delay_scheduler.h"

namespace ir::platform {

enum class AdFormat { Interstitial = 0, Rewarded = 1, Banner = 2 };
enum class AdBannerPlace { Top = 0, Bottom = 1 };

enum class AdNetworkEventType {
  InitCompleted,
  Ready,            // interstitial loaded; banner loaded
  Available,        // rewarded video available
  Unavailable,      // rewarded video not available
  LoadFailed,       // with error
  Opened,           // a full-screen ad covers the game
  ShowSucceeded,    // interstitial shown
  ShowFailed,       // with error
  Clicked,          // the player tapped the ad
  Rewarded,         // the rewarded video ran to its end
  Closed,           // the full-screen ad is gone
  ScreenPresented,  // banner: the player opened its page
  ScreenDismissed,
  LeftApplication,
};

const char* AdFormatName(AdFormat format);
const char* AdNetworkEventName(AdNetworkEventType type);

struct AdNetworkEvent {
  AdFormat format = AdFormat::Interstitial;
  AdNetworkEventType type = AdNetworkEventType::InitCompleted;
  std::string placement;  // rewarded videos: the placement shown
  std::string error;      // LoadFailed, ShowFailed: "<code>: <message>"
  std::string adInfo;     // a compact JSON description of the ad served
};

class AdNetworkSdk {
public:
  using Listener = std::function<void(const AdNetworkEvent&)>;
  virtual ~AdNetworkSdk() = default;

  // Returns an id for Unsubscribe. Listeners are called without the SDK's
  // lock held and may call back into the SDK.
  virtual int Subscribe(Listener listener) = 0;
  virtual void Unsubscribe(int id) = 0;

  virtual void init(const std::string& appKey) = 0;
  virtual void shouldTrackNetworkState(bool track) = 0;
  virtual void onApplicationPause(bool isPaused) = 0;
  virtual void validateIntegration() = 0;

  virtual void loadInterstitial() = 0;
  virtual bool isInterstitialReady() = 0;
  virtual void showInterstitial() = 0;

  virtual void loadRewardedVideo() = 0;
  virtual bool isRewardedVideoAvailable() = 0;
  // An empty placement shows the default placement.
  virtual void showRewardedVideo(const std::string& placementName) = 0;

  virtual void loadBanner(AdBannerPlace position) = 0;
  virtual void displayBanner() = 0;
  virtual void hideBanner() = 0;
};

// How a load of one format ends.
enum class AdLoadOutcome { Fill, NoFill, Error };

struct AdFormatSettings {
  AdLoadOutcome load = AdLoadOutcome::Fill;
  bool showFails = false;
};

struct AdNetworkSettings {
  bool neverReady = false;                // init never completes
  float initSeconds = 0.3f;               // from init to InitCompleted
  float loadSeconds = 0.3f;               // from a load to its result
  float interstitialSeconds = 5.0f;       // an interstitial closes itself after this
  float interstitialCloseSeconds = 2.0f;  // its close button appears after this
  float rewardedSeconds = 10.0f;          // the rewarded video's countdown
  AdFormatSettings interstitial;
  AdFormatSettings rewarded;
  AdFormatSettings banner;
};

struct AdNetworkSettingsResult {
  std::optional<AdNetworkSettings> settings;
  std::string error;  // what was wrong and where
};

// The JSON form (every member optional; unknown members are an error):
//   { "neverReady": false, "initSeconds": 0.3, "loadSeconds": 0.3,
//     "interstitialSeconds": 5, "interstitialCloseSeconds": 2, "rewardedSeconds": 10,
//     "interstitial": { "load": "fill" | "noFill" | "error", "show": "ok" | "fail" },
//     "rewarded": { ... }, "banner": { "load": ... } }
AdNetworkSettingsResult ParseAdNetworkSettings(std::string_view text, std::string_view where);
AdNetworkSettingsResult LoadAdNetworkSettings(const std::string& path);

// What is on screen now.
struct AdPresentation {
  bool fullScreen = false;
  AdFormat format = AdFormat::Interstitial;  // Interstitial or Rewarded while fullScreen
  std::string placement;
  double shownAt = 0;     // clock seconds when it opened
  float length = 0;       // seconds it runs (the rewarded countdown, the interstitial's end)
  float closeDelay = 0;   // seconds before the player may close it (0: at once)
  bool rewarded = false;  // the reward was granted
  int creative = 0;       // which house ad (a castle 0..2)
  bool bannerShown = false;
  AdBannerPlace bannerPlace = AdBannerPlace::Bottom;
  int bannerCreative = 0;
  uint64_t showId = 0;  // changes with every full-screen ad
};

class LocalAdNetwork final : public AdNetworkSdk {
public:
  // `now` is the clock of the presentation (real seconds since start: the
  // clock the scheduler's delays run on).
  LocalAdNetwork(IDelayScheduler& scheduler, std::function<double()> now, AdNetworkSettings settings = {});
  ~LocalAdNetwork() override;
  LocalAdNetwork(const LocalAdNetwork&) = delete;
  LocalAdNetwork& operator=(const LocalAdNetwork&) = delete;

  int Subscribe(Listener listener) override;
  void Unsubscribe(int id) override;

  void init(const std::string& appKey) override;
  void shouldTrackNetworkState(bool track) override;
  void onApplicationPause(bool isPaused) override;
  void validateIntegration() override;
  void loadInterstitial() override;
  bool isInterstitialReady() override;
  void showInterstitial() override;
  void loadRewardedVideo() override;
  bool isRewardedVideoAvailable() override;
  void showRewardedVideo(const std::string& placementName) override;
  void loadBanner(AdBannerPlace position) override;
  void displayBanner() override;
  void hideBanner() override;

  // --- The view's side ------------------------------------------------------------
  AdPresentation Presentation() const;
  // Moves whenever the presentation changes: a view that polls it every
  // frame can leave an unchanged one alone without a copy.
  uint64_t PresentationRevision() const { return revision_.load(); }
  // The player closes the full-screen ad. An interstitial closes only once
  // its close button is up; a rewarded video closed before its end pays
  // nothing. Returns whether it closed.
  bool CloseFullScreen();
  // The player tapped the full-screen ad (or the banner).
  void ClickAd();
  double Now() const { return now_(); }

  // --- Inspection (tests, tools) ----------------------------------------------------
  const std::string& appKey() const { return appKey_; }
  bool initialized() const;
  int loadsRequested(AdFormat format) const;
  bool paused() const;

private:
  struct Slot {
    bool loading = false;
    bool ready = false;
    int loads = 0;
    uint64_t loadId = 0;
  };
  Slot& SlotOf(AdFormat format) { return slots_[static_cast<size_t>(format)]; }
  const AdFormatSettings& SettingsOf(AdFormat format) const;
  void Emit(const AdNetworkEvent& event);
  void Emit(AdFormat format, AdNetworkEventType type, std::string placement = {}, std::string error = {});
  void StartLoad(AdFormat format);
  void FinishLoad(AdFormat format, uint64_t loadId);
  void Open(AdFormat format, const std::string& placement);
  void FinishFullScreen(uint64_t showId);
  std::string AdInfo(AdFormat format, int creative) const;
  // Called under the lock after every change of presentation_.
  void Presented() { revision_.fetch_add(1); }

  IDelayScheduler& scheduler_;
  std::function<double()> now_;
  AdNetworkSettings settings_;
  mutable std::mutex mutex_;
  std::vector<std::pair<int, Listener>> listeners_;
  int nextListener_ = 1;
  std::string appKey_;
  bool initStarted_ = false;
  bool initialized_ = false;
  bool paused_ = false;
  bool bannerWanted_ = false;
  Slot slots_[3];
  AdPresentation presentation_;
  std::atomic<uint64_t> revision_ = 0;  // moved under the lock by every change of presentation_
  int nextCreative_ = 0;
  // Scheduled work checks this before touching anything: the network is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ir::platform
