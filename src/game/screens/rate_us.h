#pragma once
// The rating prompt (RateUs) that the results screen opens after enough play
// time: five stars, the store button, later, never, and the feedback mail.
// Every star leads to the store page (and marks the game as rated); later
// (and a back press while it shows) only closes it, so it can come again in
// a later process; never stops it for good. The store page and the mail go
// through the game's URL opener, which opens only the addresses the build
// settings name.
#include <array>
#include <string>

#include "engine/behaviour.h"
#include "game/analytics/event_name.h"
#include "game/analytics/params.h"

namespace ir::engine {
class GameObject;
}
namespace ir::platform {
class UrlOpener;
}

namespace ir::game {

class RatingAndSharing;
class ScreenRoot;

struct RateUsSettings {
  std::string googlePlayURL;    // the store page of the game
  std::string supportMail;      // the feedback mail's address
  std::string feedbackSubject;  // added to the mail's subject
};

class RateUs : public engine::Behaviour {
public:
  static constexpr const char* kRatedKey = "isRated";
  static constexpr const char* kNeverKey = "neverClicked";

  RateUs(ScreenRoot& root, platform::UrlOpener& opener, RateUsSettings settings);

  engine::GameObject* rateUsPopup = nullptr;
  engine::GameObject* deathMenu = nullptr;
  std::array<engine::GameObject*, 5> GoldStars{};
  std::string feedbackSubject;
  std::string googlePlayURL;
  bool isRated = false;
  bool isNeverClicked = false;
  // The process-wide service that serves this prompt while the scene lives.
  RatingAndSharing* service = nullptr;

  void EnableRateUsPopup();
  void ClickedOnStar(int starCount);
  void GoToStore();
  void MayBeLaterClicked();
  void NeverClicked();
  void GiveFeedBack();
  // True when the prompt was shown: it closes as the later button does.
  bool OnBack();

  bool PopupShown() const;
  // "mailto:" + the address + "?subject=Feedback: " + the subject, each part
  // percent-encoded (a space or a colon may not stand in an address).
  static std::string FeedbackAddress(const std::string& supportMail, const std::string& subject);

protected:
  void Awake() override;
  void OnDestroy() override;

private:
  void EnablePopup();
  void ClosePopup();
  void Report(EventName name, const Slot& param8 = Param8::EMPTY);
  void Open(const std::string& url);

  ScreenRoot& root_;
  platform::UrlOpener& opener_;
  std::string supportMail_;
};

}  // namespace ir::game
