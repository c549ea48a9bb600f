/*
 * Builds the rating popup with its five stars and four buttons, and registers the rating and
 * sharing components with the bridge's rating service. Both components live on one scene object,
 * while the popup hangs on the screens' canvas. The results screen has to be built earlier,
 * because its panel is read from the screens passed in. Registration comes last, when the rating
 * component already has its stars, popup and results panel.
 */
#include "content/screens/rate_us_panel.h"

#include <fmt/format.h>

#include "content/screens/screen_panels.h"
#include "content/social/bridge_process.h"
#include "engine/button.h"
#include "engine/image.h"
#include "game/core/game.h"
#include "game/screens/death_menu_state.h"
#include "game/screens/general_sharing.h"
#include "game/screens/rate_us.h"
#include "game/screens/rating_and_sharing.h"

namespace ir::content::screens {

using namespace palette;

namespace {

// The five stars: a grey star to tap, its gold twin shown once chosen.
void BuildStars(engine::Scene& s, GameObject* board, game::RateUs& rateUs) {
  // The index counts from 0 but names and handlers from 1: i = 0 gives RateStar1, ClickedOnStar1
  // and GoldStars[0].
  for (int i = 0; i < 5; ++i) {
    const std::string name = fmt::format("RateStar{}", i + 1);
    engine::Button& star = MenuButton(s, board,
                                      {name,
                                       {-220.0f + 110.0f * static_cast<float>(i), 20},
                                       {96, 96},
                                       "",
                                       nullptr,
                                       fmt::format("RateUs.ClickedOnStar{}", i + 1),
                                       ButtonLook::Quiet});
    Picture(s, name + "Grey", &star.gameObject(), {0, 0}, {70, 70}, Star()).color = Color{0.4f, 0.4f, 0.45f, 1};
    GameObject& gold = Ui(s, name + "Gold", &star.gameObject(), {0, 0}, {70, 70});
    Picture(gold, Star());
    // The gold star has the place and size of the grey one, so choosing a star only needs this
    // object switched on.
    gold.SetActive(false);
    rateUs.GoldStars[static_cast<std::size_t>(i)] = &gold;
  }
}

}  // namespace

// built.root must be set, since it is dereferenced at once; built.deathMenu may be null.
void BuildRatingAndSharing(engine::Scene& s, game::Game& game, const Screens& built) {
  BridgeProcess& bridge = EnsureBridge(game);
  const platform::BuildSettings& settings = game.buildSettings();
  game::ScreenRoot& root = *built.root;
  GameObject& holder = s.CreateGameObject("RatingAndSharing");
  auto& rateUs = holder.AddComponent<game::RateUs>(
      root, game.urlOpener(),
      game::RateUsSettings{settings.storePageUrl, settings.supportMail, settings.feedbackSubject});
  // The inner deathMenu is the panel that BuildResults stores in its state. Without that state the
  // pointer is null.
  engine::GameObject* results = built.deathMenu ? built.deathMenu->deathMenu : nullptr;
  rateUs.deathMenu = results;

  // Popup returns the outer object and hands back the board through its last argument; the content
  // below is parented to the board.
  GameObject* board = nullptr;
  GameObject& popup = Popup(s, *root.canvasGroupManager, "RateUsPopup", built.canvas, {700, 480}, {results}, &board);
  GameObject& ribbon = Ui(s, "RateUsRibbon", board, {0, 215}, {520, 96});
  Picture(ribbon, Ribbon(kOrangeTop, kOrangeBottom));
  Label(s, "RateUsTitle", &ribbon, {0, 8}, {460, 76}, "ENJOYING THE FIGHT?", 40, Color::white(), kInk, 4);
  BoardText(s, "RateUsText", board, {0, 120}, {620, 60}, "Tap a star to rate Iron Rampart", 30);
  BuildStars(s, board, rateUs);
  // The four buttons form a two by two grid at x -150 and 150, with 40 between the columns.
  MenuButton(
      s, board,
      {"RateUsStoreButton", {-150, -95}, {260, 84}, "RATE NOW", nullptr, "RateUs.GoToStore", ButtonLook::Primary, 34});
  MenuButton(s, board,
             {"RateUsLaterButton",
              {150, -95},
              {260, 84},
              "LATER",
              nullptr,
              "RateUs.MayBeLaterClicked",
              ButtonLook::Secondary,
              34});
  MenuButton(s, board,
             {"RateUsFeedbackButton",
              {-150, -190},
              {260, 70},
              "FEEDBACK",
              nullptr,
              "RateUs.GiveFeedBack",
              ButtonLook::Quiet,
              28});
  MenuButton(
      s, board,
      {"RateUsNeverButton", {150, -190}, {260, 70}, "NEVER", nullptr, "RateUs.NeverClicked", ButtonLook::Quiet, 28});
  rateUs.rateUsPopup = &popup;

  auto& sharing =
      holder.AddComponent<game::GeneralSharing>(*bridge.native, game.global(), game.log(), game.options().dataDir);
  // The service receives the addresses of components owned by the holder object, so they must stay
  // alive while it uses them.
  bridge.rating->Attach(&rateUs);
  bridge.rating->Attach(&sharing);
}

}  // namespace ir::content::screens
