// The main scene's Facebook parts as the game builds them: the sign-in
// badges follow the energy switch and read the balance sheet's bonus, the
// castle map's button opens the login dialog, Allow logs in through the
// dialog's button and the energy system's bonus is asked for only at the
// first login, the buttons follow each login and logout.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/landscape_scene.h"
#include "content/scene_registry.h"
#include "content/social/play_services_process.h"
#include "engine/button.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "game/energy/i_energy_screens.h"
#include "game/social/android_native.h"
#include "game/state/config_response.h"
#include "unit/content/main_scene_setup.h"
#include "unit/game/core/game_fixture.h"

namespace ir::content {
namespace {

class SocialSceneTest : public ::testing::Test {
protected:
  game::testing::TestGame test;

  SocialSceneTest() {
    game::Game& g = *test.game;
    testing::PrepareMainScene(g, /*allTutorialsDone=*/false);
  }

  game::Game& game() { return *test.game; }
  engine::Scene& scene() { return *game().engine().activeScene(); }
  void Start() {
    game().engine().sceneManager().LoadSceneNow(kMainSceneName);
    Frames(30);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) game().Frame();
  }
  bool Shown(const char* name) {
    engine::GameObject* o = scene().Find(name);
    return o && o->activeInHierarchy();
  }
  void Click(const char* name) {
    engine::GameObject* o = scene().Find(name);
    ASSERT_TRUE(o) << name;
    ASSERT_TRUE(o->activeInHierarchy()) << name;
    engine::Button* b = o->GetComponent<engine::Button>();
    ASSERT_TRUE(b && b->Click()) << name;
  }
};

TEST_F(SocialSceneTest, TheDevicesGoogleAccountIsTheGamesServicesPlayer) {
  Start();
  auto native = game().services().resolver.Resolve<game::AndroidNative>();
  ASSERT_TRUE(native);
  EXPECT_TRUE(native->IsGoogleAccountAdded());
  game().services().resolver.Unregister<PlayServicesProcess>();
  EXPECT_FALSE(native->IsGoogleAccountAdded()) << "no games service, no account";
}

TEST_F(SocialSceneTest, EnergyOffHidesTheBadges) {
  Start();
  EXPECT_TRUE(Shown("MapFbConnect"));
  EXPECT_FALSE(Shown("MapFbEnergyBadge"));
  EXPECT_FALSE(Shown("MapFbDisconnect"));
}

TEST_F(SocialSceneTest, TheFirstLoginThroughTheDialogAsksForTheBonusOnce) {
  game().balanceTables().EnergySystem.fbLoginEP = 4;
  game().global().set_isEnergyEnabled(true);
  // The play services sign in at launch; their bonus (and its popup over the
  // map) was granted before.
  game().prefs().SetInt("IsGooglePlayeLoginEPAdded", 1);
  Start();
  ASSERT_TRUE(Shown("MapFbEnergyBadge"));
  EXPECT_EQ(scene().Find("MapFbEnergyBadgeText")->GetComponent<engine::Text>()->text(), "+4");
  game().global().isMenuButtonsClickable = true;
  const int32_t before = game::ResolveEnergyScreens(game().services().resolver)->EnergyPoints();
  for (int login = 0; login < 2; ++login) {
    Click("MapFbConnect");
    Frames(2);
    ASSERT_TRUE(Shown("SocialDialog")) << "login " << login;
    Click("SocialAllowButton");
    Frames(30);
    EXPECT_FALSE(Shown("SocialDialog"));
    // The bonus popup comes with the first login only.
    ASSERT_EQ(Shown("LoginSuccessPopup"), login == 0) << "login " << login;
    if (login == 0) {
      Click("LoginClaimButton");
      Frames(90);
    }
    EXPECT_EQ(game().prefs().GetInt("EnergyPoints", 0), before + 4) << "login " << login;
    EXPECT_TRUE(Shown("MapFbDisconnect"));
    EXPECT_FALSE(Shown("MapFbConnect"));
    EXPECT_EQ(game().prefs().GetInt("fbloggedin", 0), 1);
    Click("MapFbDisconnect");
    Frames(2);
    EXPECT_TRUE(Shown("MapFbConnect"));
  }
  EXPECT_EQ(game().prefs().GetInt("IsFBLoginEPAdded", 0), 1);
  EXPECT_EQ(game().global().fbname(), "Robin Keep");
}

}  // namespace
}  // namespace ir::content
