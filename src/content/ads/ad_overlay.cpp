#include "content/ads/ad_overlay.h"

#include <cmath>

#include <fmt/format.h>

#include "content/screens/screen_widgets.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/event_system.h"
#include "engine/image.h"
#include "engine/input_action.h"
#include "engine/input_action_asset.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "engine/time.h"
#include "game/ads/ad_system.h"

namespace ir::content {

using namespace screens;
using namespace screens::palette;

namespace {

struct HouseAd {
  const char* title;
  const char* tagline;
  const char* bannerLine;
};

constexpr HouseAd kHouseAds[3] = {
    {"SPEAR FEAR", "Spears from both sides.\nBlock them all!", "SPEAR FEAR  -  how long can you hold the tower?"},
    {"CANNON KABOOM", "Bombs rain on the walls.\nRaise your shield in time!", "CANNON KABOOM - shield up, hero!"},
    {"DRAGON BURP", "A dragon spits fire at the tower.\nSend it home!", "DRAGON BURP - the dragon is waiting!"},
};

constexpr float kBannerWidth = 728, kBannerHeight = 90;

size_t CreativeIndex(int creative) { return static_cast<size_t>(((creative % 3) + 3) % 3); }

}  // namespace

void AdOverlay::Awake() {
  scene().handlers().Register("AdOverlay.Close", [this] { Close(); });
}

void AdOverlay::Start() {
  if (engine::EventSystem* events = scene().eventSystem()) {
    std::weak_ptr<bool> alive = alive_;
    events->onCancel.push_back([this, alive] {
      if (auto token = alive.lock(); token && *token && covering_) Close();
    });
  }
  Refresh();
}

void AdOverlay::OnDestroy() {
  *alive_ = false;
  // The scene goes: the actions come back on; the selection goes with the scene.
  selectedBefore_ = nullptr;
  Cover(false);
}

void AdOverlay::OnApplicationFocus(bool hasFocus) {
  if (module_) module_->OnApplicationPause(!hasFocus);
}

void AdOverlay::Close() {
  if (covering_) network_.CloseFullScreen();
  Refresh();
}

void AdOverlay::Update() { Refresh(); }

void AdOverlay::Refresh() {
  // Read before the presentation: a change between the two shows again next frame.
  const uint64_t revision = network_.PresentationRevision();
  if (!covering_ && shownRevision_ == revision) return;
  shownRevision_ = revision;
  const platform::AdPresentation p = network_.Presentation();
  if (banner) {
    banner->SetActive(p.bannerShown);
    const size_t c = CreativeIndex(p.bannerCreative);
    for (size_t i = 0; i < bannerCastles.size(); ++i)
      if (bannerCastles[i]) bannerCastles[i]->SetActive(i == c);
    // Compared first: the line is the same nearly every frame, and SetText would copy it.
    if (bannerText && bannerText->text() != kHouseAds[c].bannerLine) bannerText->SetText(kHouseAds[c].bannerLine);
    const float half = engine::Canvas::kHeight / 2 - kBannerHeight / 2;
    const float y = p.bannerPlace == platform::AdBannerPlace::Top ? half : -half;
    banner->transform().SetLocalPosition(engine::Vector2{0, y});
  }
  if (p.fullScreen != covering_) Cover(p.fullScreen);
  if (covering_) HoldGameTime();
  if (!fullScreen) return;
  fullScreen->SetActive(p.fullScreen);
  if (!p.fullScreen) return;
  const size_t c = CreativeIndex(p.creative);
  for (size_t i = 0; i < castles.size(); ++i)
    if (castles[i]) castles[i]->SetActive(i == c);
  if (title) title->SetText(kHouseAds[c].title);
  if (tagline) tagline->SetText(kHouseAds[c].tagline);
  const double elapsed = network_.Now() - p.shownAt;
  const int left = std::max(0, static_cast<int>(std::ceil(static_cast<double>(p.length) - elapsed - 1e-6)));
  const bool rewarded = p.format == platform::AdFormat::Rewarded;
  const bool closable = elapsed + 1e-6 >= static_cast<double>(p.closeDelay);
  if (tag) tag->SetText(rewarded ? "REWARDED VIDEO" : "ADVERTISEMENT");
  if (countdown) countdown->SetText(rewarded ? fmt::format("REWARD IN {}", left) : fmt::format("{}", left));
  if (hint) hint->SetText(rewarded ? "Close now and get no reward" : (closable ? "" : "You can close this ad soon"));
  if (closeButton && closeButton->activeSelf() != closable) closeButton->SetActive(closable);
}

void AdOverlay::Cover(bool cover) {
  if (cover == covering_) return;
  covering_ = cover;
  engine::EventSystem* events = scene().eventSystem();
  if (cover) {
    heldTimeScale_ = engine().time().timeScale();
    actionsWereOn_ = gameActions_ && gameActions_->enabled();
    if (actionsWereOn_) gameActions_->Disable();
    navigateWasOn_ = navigate_ && navigate_->enabled();
    if (navigateWasOn_) navigate_->Disable();
    selectedBefore_ = events ? events->currentSelectedGameObject() : nullptr;
    if (events) events->SetSelectedGameObject(nullptr);
    StartCoroutine(KeepFocus());
    return;
  }
  engine().time().SetTimeScale(heldTimeScale_);
  if (actionsWereOn_ && gameActions_) gameActions_->Enable();
  if (navigateWasOn_ && navigate_) navigate_->Enable();
  actionsWereOn_ = navigateWasOn_ = false;
  if (events) {
    // Back to what was selected (if a screen below has not moved on), else
    // nothing: the next navigation press picks the shown panel's first button.
    engine::GameObject* back = selectedBefore_;
    const bool usable = back && back->activeInHierarchy() && back != closeButton;
    events->SetSelectedGameObject(usable ? back : nullptr);
  }
  selectedBefore_ = nullptr;
}

// A screen below may set the time scale while the ad is up (a new scene's
// start sets 1): that is the scale to go back to, and the game stays held.
void AdOverlay::HoldGameTime() {
  engine::Time& time = engine().time();
  if (time.timeScale() == 0) return;
  heldTimeScale_ = time.timeScale();
  time.SetTimeScale(0);
}

// At the end of every frame while the ad is up the focus goes back to the
// ad, whatever a screen below selected during the frame.
engine::Coroutine AdOverlay::KeepFocus() {
  while (covering_) {
    co_await engine::EndOfFrame();
    if (!covering_) break;
    engine::EventSystem* events = scene().eventSystem();
    if (!events) continue;
    engine::GameObject* want = closeButton && closeButton->activeInHierarchy() ? closeButton : nullptr;
    if (events->currentSelectedGameObject() != want) events->SetSelectedGameObject(want);
    co_await engine::NextFrame();
  }
}

AdOverlay& BuildAdOverlay(engine::Scene& s, platform::LocalAdNetwork& network, game::AdSystem* module,
                          engine::InputActionMap* gameActions, engine::InputAction* navigate) {
  constexpr float W = engine::Canvas::kWidth, H = engine::Canvas::kHeight;
  GameObject& layer = s.CreateGameObject("AdCanvas");
  layer.AddComponent<engine::Canvas>().sortingOrder = 200;
  auto& overlay = layer.AddComponent<AdOverlay>(network, module, gameActions, navigate);

  // The banner: a strip of the network's standard 728 x 90 size, centred at
  // the bottom of the screen (clear of the map's buttons in its corners), with
  // a castle, a line and the ad mark.
  constexpr float BW = kBannerWidth, BH = kBannerHeight;
  GameObject& banner = Ui(s, "AdBanner", &layer, {0, -H / 2 + BH / 2}, {BW, BH});
  banner.AddComponent<engine::Image>(Color::RGBA8(24, 30, 44)).raycastTarget = true;
  Picture(s, "AdBannerFrame", &banner, {0, 0}, {BW - 6, BH - 6}, DarkBoard(BW - 6, BH - 6));
  for (size_t i = 0; i < 3; ++i)
    overlay.bannerCastles[i] =
        &Picture(s, fmt::format("AdBannerCastle{}", i), &banner, {-310, 0}, {84, 78}, MapCastle(static_cast<int>(i)))
             .gameObject();
  overlay.bannerText = &Label(s, "AdBannerText", &banner, {40, -4}, {580, 56}, "", 24, kGold, kInk, 2);
  Label(s, "AdBannerMark", &banner, {335, 28}, {44, 24}, "AD", 18, Color::white(), kInk, 2);
  banner.SetActive(false);
  overlay.banner = &banner;

  // The full-screen card.
  GameObject& full = Ui(s, "AdFullScreen", &layer, {0, 0}, {W, H});
  full.AddComponent<engine::Image>(Color::RGBA8(16, 20, 32));
  Picture(s, "AdGlow", &full, {0, 20}, {760, 700}, CastleGlow());
  overlay.tag = &Label(s, "AdTag", &full, {-470, 320}, {320, 40}, "ADVERTISEMENT", 24, Color::white(), kInk, 2);
  GameObject& card = Ui(s, "AdCard", &full, {0, -10}, {980, 560});
  Picture(card, Board(980, 560));
  for (size_t i = 0; i < 3; ++i)
    overlay.castles[i] =
        &Picture(s, fmt::format("AdCastle{}", i), &card, {-250, 10}, {380, 354}, MapCastle(static_cast<int>(i)))
             .gameObject();
  overlay.title = &Label(s, "AdTitle", &card, {200, 150}, {520, 80}, "", 60, kGold, kGoldDark, 4);
  overlay.tagline = &BoardText(s, "AdTagline", &card, {200, 40}, {520, 110}, "", 28);
  GameObject& cta = Ui(s, "AdPlayNow", &card, {200, -90}, {340, 96});
  Picture(cta, ButtonPlate(kGreenTop, kGreenBottom));
  Label(s, "AdPlayNowText", &cta, {0, 0}, {320, 80}, "PLAY NOW", 44, Color::white(), kInk, 3);
  BoardText(s, "AdFooter", &card, {200, -190}, {520, 40}, "IRON RAMPART - free on every tower", 22);
  overlay.countdown = &Label(s, "AdCountdown", &full, {430, 320}, {300, 48}, "", 34, kGold, kInk, 3);
  overlay.hint = &Label(s, "AdHint", &full, {0, -318}, {900, 44}, "", 26, Color::white(), kInk, 2);
  overlay.closeButton =
      &MenuButton(s, &full, {"AdCloseButton", {590, 310}, {84, 84}, "", IconClose(), "AdOverlay.Close"}).gameObject();
  full.SetActive(false);
  overlay.fullScreen = &full;
  return overlay;
}

}  // namespace ir::content
