/*
 * Shows the rating prompt, saves the player's answer and opens the store page or a feedback mail.
 * Awake loads the saved answers and registers the buttons as scene handlers; once the player has
 * rated or chosen never, EnablePopup returns without showing anything. A star press goes on
 * through GoToStore, and a back press through MayBeLaterClicked. Each way out runs ClosePopup,
 * which hands the UI back to the death menu, and both addresses go out through Open.
 */
#include "game/screens/rate_us.h"

#include <fmt/format.h>

#include "engine/game_object.h"
#include "engine/scene.h"
#include "game/screens/canvas_group_manager.h"
#include "game/screens/rating_and_sharing.h"
#include "game/screens/screen_context.h"
#include "platform/url_opener.h"

namespace ir::game {

namespace {

// Percent-encodes all but the unreserved characters (and those in `keep`).
std::string PercentEncodedForMail(const std::string& text, std::string_view keep) {
  std::string out;
  for (const char c : text) {
    // Plain char may be signed, so a byte above 0x7F could turn negative and format wrongly; the
    // cast keeps it in 0 to 255.
    const auto u = static_cast<unsigned char>(c);
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                            c == '.' || c == '_' || c == '~' || keep.find(c) != std::string_view::npos;
    // Works byte by byte: a space becomes %20, and a two-byte UTF-8 letter such as é becomes
    // %C3%A9.
    out += unreserved ? std::string(1, c) : fmt::format("%{:02X}", u);
  }
  return out;
}

}  // namespace

RateUs::RateUs(ScreenRoot& root, platform::UrlOpener& opener, RateUsSettings settings)
    : feedbackSubject(std::move(settings.feedbackSubject)),
      googlePlayURL(std::move(settings.googlePlayURL)),
      root_(root),
      opener_(opener),
      supportMail_(std::move(settings.supportMail)) {}

void RateUs::Awake() {
  const platform::PreferenceStore& prefs = root_.ctx.global.prefs();
  // A missing key or a value other than 1 counts as not rated; the never key below follows the
  // same rule.
  isRated = prefs.HasKey(kRatedKey) && prefs.GetInt(kRatedKey) == 1;
  isNeverClicked = prefs.HasKey(kNeverKey) && prefs.GetInt(kNeverKey) == 1;
  auto& h = scene().handlers();
  // Registers RateUs.ClickedOnStar1 to RateUs.ClickedOnStar5. `stars` is captured by value, so
  // each handler keeps its own number.
  for (int stars = 1; stars <= 5; ++stars)
    h.Register(fmt::format("RateUs.ClickedOnStar{}", stars), [this, stars] { ClickedOnStar(stars); });
  h.Register("RateUs.GoToStore", [this] { GoToStore(); });
  h.Register("RateUs.MayBeLaterClicked", [this] { MayBeLaterClicked(); });
  h.Register("RateUs.NeverClicked", [this] { NeverClicked(); });
  h.Register("RateUs.GiveFeedBack", [this] { GiveFeedBack(); });
}

void RateUs::OnDestroy() {
  // The service may outlive the scene and must not keep a pointer to this prompt. If the service
  // ended first, its destructor has already set `service` to null.
  if (service) service->Detach(this);
}

bool RateUs::PopupShown() const { return rateUsPopup && rateUsPopup->activeSelf(); }

void RateUs::EnableRateUsPopup() { EnablePopup(); }

void RateUs::EnablePopup() {
  if (isRated || isNeverClicked) return;
  // Stars lit in an earlier showing are put out before the popup appears.
  for (engine::GameObject* star : GoldStars)
    if (star) star->SetActive(false);
  if (rateUsPopup) rateUsPopup->SetActive(true);
  if (root_.canvasGroupManager) root_.canvasGroupManager->EnableUi(rateUsPopup);
  Report(EventName::Misc_Ratingpitch_Shown);
}

void RateUs::ClickedOnStar(int starCount) {
  // Lights the stars from the left: a count of 3 turns on indexes 0, 1 and 2 and turns off 3 and
  // 4.
  for (std::size_t i = 0; i < GoldStars.size(); ++i)
    if (GoldStars[i]) GoldStars[i]->SetActive(static_cast<int>(i) < starCount);
  ParamSlots& p = root_.ctx.analytics.params;
  p.param8.parameterPassed = "rating";
  Report(EventName::Misc_Ratinggate_Rated, std::to_string(starCount));
  GoToStore();
}

void RateUs::GoToStore() {
  // The flag stops the prompt in this scene and the saved key stops it in later ones. Both are set
  // before the store opens, whatever Open's result.
  isRated = true;
  root_.ctx.global.prefs().SetInt(kRatedKey, 1);
  ClosePopup();
  Report(EventName::Misc_Ratingpitch_Succeed);
  Open(googlePlayURL);
}

void RateUs::MayBeLaterClicked() {
  Report(EventName::Misc_Ratingpitch_Fail);
  Report(EventName::Misc_Ratingpitch_MayebLater);
  if (root_.battle) root_.battle->PlaySoundState(ScreenCue::UI_BTN);
  ClosePopup();
}

void RateUs::NeverClicked() {
  isNeverClicked = true;
  root_.ctx.global.prefs().SetInt(kNeverKey, 1);
  if (root_.battle) root_.battle->PlaySoundState(ScreenCue::UI_BTN);
  ClosePopup();
}

void RateUs::GiveFeedBack() {
  // Sets neither flag, so the prompt may be shown again after a feedback mail.
  ClosePopup();
  Open(FeedbackAddress(supportMail_, feedbackSubject));
}

bool RateUs::OnBack() {
  // False tells the caller that the prompt did not use the back press.
  if (!PopupShown()) return false;
  MayBeLaterClicked();
  return true;
}

std::string RateUs::FeedbackAddress(const std::string& supportMail, const std::string& subject) {
  // The @ between mailbox and host stays readable, while the subject keeps no exceptions:
  // "Feedback: Hi" becomes Feedback%3A%20Hi.
  return "mailto:" + PercentEncodedForMail(supportMail, "@") +
         "?subject=" + PercentEncodedForMail("Feedback: " + subject, "");
}

void RateUs::ClosePopup() {
  if (rateUsPopup) rateUsPopup->SetActive(false);
  if (root_.canvasGroupManager) root_.canvasGroupManager->EnableUi(deathMenu);
}

void RateUs::Report(EventName name, const Slot& param8) {
  ParamSlots& p = root_.ctx.analytics.params;
  root_.ctx.analytics.flurry.SendEvent(name, p.param5.TopScore(), p.param6.UnlockedTill(), p.param7.LocationNumber(),
                                       param8);
}

void RateUs::Open(const std::string& url) {
  // An empty address never reaches the opener; it is traced as not opened and logged as a warning.
  const bool opened = !url.empty() && opener_.Open(url);
  platform::Trace& trace = root_.ctx.trace;
  if (trace.Enabled()) trace.Event("url_open", {{"url", url}, {"opened", opened}});
  if (url.empty()) root_.ctx.log.Warning("RateUs: no address is set to open");
}

}  // namespace ir::game
