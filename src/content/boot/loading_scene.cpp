/*
 * Starts the game's services and lays out the loading screen. Build first makes sure the online
 * services, ads, purchases and play services exist, then creates the background, title, bar,
 * message bands and popups, and last the ServerDataHandler, which receives pointers to those
 * widgets and callbacks into the game. The resolver holds what must outlast the scene: the
 * OnlineServices, created at most once, and a BootStatus that remembers why the services or the
 * balance sheet failed. Pictures are drawn in pixels and scaled to the unit square at the end. The
 * functions at the bottom expose the helpers to other code.
 */
#include "content/boot/loading_scene.h"
#include "content/ads/ads_process.h"
#include "content/purchases/purchases_process.h"
#include "content/social/play_services_process.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

#include <fmt/format.h>

#include "content/battle/vector_shapes.h"
#include "content/scene_registry.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/event_system.h"
#include "engine/image.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "game/boot/boot_status.h"
#include "game/boot/force_update_popup.h"
#include "game/boot/no_connection_popup.h"
#include "game/boot/online_services.h"
#include "game/boot/server_data_handler.h"
#include "game/core/game.h"
#include "game/social/tv_check.h"

namespace ir::content {
// The scene's palette and helpers have a namespace of their own: other scene
// builders keep theirs under the same short names, and a unity build puts
// several builders into one translation unit.
namespace loading_scene_parts {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::VectorArt;
using shapes::Art;
using shapes::Hex;
using shapes::Mix;
using shapes::Outline;

// The palette: dark stone and steel lit by torches.
const Color kNight = Hex(0x0e1015);
const Color kHall = Hex(0x23262e);
const Color kFarStone = Hex(0x1a1d24);
const Color kStone = Hex(0x3d414a);
const Color kStoneDark = Hex(0x2a2d34);
const Color kMortar = Hex(0x17191d);
const Color kIron = Hex(0x4b525c);
const Color kIronDark = Hex(0x23272d);
const Color kRivet = Hex(0x8d97a3);
const Color kEmber = Hex(0xb4421a);
const Color kFlame = Hex(0xff9a3c);
const Color kFlameCore = Hex(0xffe08a);
const Color kGold = Hex(0xf3b34a);
const Color kTitleShadow = Hex(0x2a1608);
const Color kParchment = Hex(0xe9dcc0);
const Color kSteelText = Hex(0x98a2ae);

// A value in 0..1 that varies from brick to brick without randomness.
float BrickShade(int row, int column) {
  // The remainder runs from 0 to 96, so dividing by 96 reaches both 0 and 1; row 0, column 0 gives
  // 0. Column -1 simply wraps to a large unsigned value. The products are formed as int, which
  // limits rows to 29 and columns to 110 before they overflow; the wall uses rows 0 to 4.
  const unsigned h = static_cast<unsigned>(row * 73856093) ^ static_cast<unsigned>(column * 19349663);
  return static_cast<float>(h % 97) / 96.0f;
}

// Appends a torch around (x, y), from the back forwards: glow, staff, bracket, bowl, outer flame,
// inner flame. The staff starts 70 below y, the bowl's rim is at y + 20 and the flame's tip at y +
// 96, so with y = 235 the tip reaches 331.
void AddTorch(Art& art, float x, float y) {
  // Glow rings, faint and wide first.
  for (int ring = 0; ring < 4; ++ring) {
    // The radii are 210, 165, 120 and 75 with alphas 0.05, 0.08, 0.11 and 0.14; the smaller rings
    // lie inside the larger ones, so the light adds up towards the flame.
    const float r = 210.0f - 45.0f * static_cast<float>(ring);
    Color glow = kFlame;
    glow.a = 0.05f + 0.03f * static_cast<float>(ring);
    art.Disc({x, y + 60}, r, r * 0.9f, glow, glow, {}, 28);
  }
  art.Box(x - 7, y - 70, x + 7, y + 20, Hex(0x5a3b22), Hex(0x3a2515), {kMortar, 2});  // the staff
  art.Box(x - 22, y - 40, x + 22, y - 30, kIron, kIronDark, {kMortar, 2});            // the bracket
  art.Poly({{x - 30, y + 20}, {x + 30, y + 20}, {x + 20, y + 2}, {x - 20, y + 2}}, {kIron, kIron, kIronDark, kIronDark},
           {kMortar, 2});  // the bowl
  // One colour per point: ember along the base, the bright core colour at the tip and flame on the
  // sides between.
  art.Poly({{x - 24, y + 20}, {x + 24, y + 20}, {x + 14, y + 62}, {x + 4, y + 96}, {x - 8, y + 70}, {x - 18, y + 58}},
           {kEmber, kEmber, kFlame, kFlameCore, kFlame, kFlame});
  art.Poly({{x - 11, y + 20}, {x + 11, y + 20}, {x + 6, y + 48}, {x, y + 66}, {x - 7, y + 44}},
           {kFlame, kFlame, kFlameCore, kFlameCore, kFlameCore});
}

std::shared_ptr<const VectorArt> BackgroundArt() {
  // The whole picture is laid out in canvas pixels, with y = 0 at the bottom.
  constexpr float W = engine::Canvas::kWidth, H = engine::Canvas::kHeight;
  Art art("LoadingBackground");
  art.Box(0, 0, W, H, kNight, kHall);
  // Far towers against the dark.
  const float towers[][3] = {{90, 250, 430}, {330, 170, 360}, {560, 200, 400}, {820, 160, 380}, {1060, 240, 450}};
  for (const auto& t : towers) {
    const float x0 = t[0], w = t[1], top = t[2];
    art.Box(x0, 150, x0 + w, top, Mix(kFarStone, kHall, 0.2f), kFarStone);
    // Only merlons that fit whole are added. The first tower, 90 to 340, gets six, starting at 90,
    // 134 and so on to 310; the next, at 354, would stick out.
    for (float m = x0; m + 24 <= x0 + w; m += 44) art.Box(m, top, m + 24, top + 22, Mix(kFarStone, kHall, 0.2f));
  }
  // The rampart wall with its bricks and merlons.
  constexpr float wallTop = 175;
  art.Box(0, 0, W, wallTop, kStone, kStoneDark);
  constexpr float brickH = 35, brickW = 90;
  // Five rows of 35 fill the wall's 175 exactly.
  for (int row = 0; static_cast<float>(row) * brickH < wallTop; ++row) {
    const float y0 = static_cast<float>(row) * brickH;
    const float offset = (row % 2) ? brickW * 0.5f : 0.0f;
    // Odd rows are shifted by half a brick, 45 pixels. Starting at column -1 puts a brick at -45
    // there; from column 0 the left end of those rows would stay bare.
    for (int col = -1; static_cast<float>(col) * brickW < W; ++col) {
      const float x0 = static_cast<float>(col) * brickW + offset;
      // The factor runs from 0.82 to 1.04, so a few bricks come out slightly lighter than the
      // stone colour. Being computed from row and column, it gives the same wall on every build.
      const float shade = 0.82f + 0.22f * BrickShade(row, col);
      const Color top = shapes::Shade(kStone, shade);
      // An inset of 2 pixels on each side leaves joints 4 pixels wide between neighbouring bricks.
      art.Box(x0 + 2, y0 + 2, x0 + brickW - 2, std::min(y0 + brickH - 2, wallTop), top, shapes::Shade(top, 0.8f),
              {kMortar, 2});
    }
  }
  for (float m = 20; m + 70 <= W; m += 120) {
    art.Box(m, wallTop, m + 70, wallTop + 42, kStone, kStoneDark, {kMortar, 3});
  }
  AddTorch(art, 150, 235);
  AddTorch(art, W - 150, 235);
  // Divides the points by W and H and the outline widths by the square root of W * H. On a 1280 x
  // 720 canvas the point (640, 360) becomes (0.5, 0.5) and a 2 pixel outline 2 / 960.
  return std::move(art).BuildInUnitSquare(W, H);
}

// A riveted iron plate: bars, panels and buttons.
std::shared_ptr<const VectorArt> PlateArt(const char* name, float w, float h, Color top, Color bottom) {
  // The size passed in should be that of the rect showing the plate, as the callers do; with other
  // proportions the rivets and the edge would be stretched.
  Art art(name);
  art.Box(0, 0, w, h, top, bottom, {kMortar, 4});
  art.Box(5, h - 9, w - 5, h - 5, Mix(top, Color::white(), 0.15f));  // a lit upper edge
  // The radius is 12% of the height, capped at 6: a plate 40 high would get 4.8, one of 50 or more
  // gets 6.
  const float rivet = std::min(6.0f, h * 0.12f);
  for (float x : {12.0f, w - 12.0f})
    for (float y : {h - 12.0f, 12.0f}) art.Disc({x, y}, rivet, rivet, kRivet, kIronDark, {}, 10);
  return std::move(art).BuildInUnitSquare(w, h);
}

std::shared_ptr<const VectorArt> BarFillArt(float w, float h) {
  Art art("LoadingBarFill");
  // The corners run bottom left, bottom right, top right, top left, so the fill goes from ember on
  // the left to the brightest flame at the upper right.
  art.Poly({{0, 0}, {w, 0}, {w, h}, {0, h}}, {kEmber, kFlame, kFlameCore, Mix(kEmber, kFlame, 0.5f)});
  art.Box(0, h * 0.62f, w, h * 0.85f, Color{1, 1, 1, 0.18f});
  return std::move(art).BuildInUnitSquare(w, h);
}

// Common base of the UI elements below: a scene object under the parent, placed relative to it and
// given a rect of the wanted size. The scene owns the object; callers only keep references.
GameObject& UiObject(engine::Scene& scene, std::string name, GameObject* parent, Vector2 position, Vector2 size) {
  GameObject& object = scene.CreateGameObject(std::move(name), parent);
  object.transform().SetLocalPosition(position);
  object.AddComponent<engine::RectTransform>(size);
  return object;
}

engine::Text& AddText(GameObject& object, std::string text, float size, Color color,
                      engine::FontStyle style = engine::FontStyle::Normal) {
  engine::Text& label = object.AddComponent<engine::Text>(std::move(text));
  label.fontSize = size;
  label.color = color;
  label.fontStyle = style;
  return label;
}

// Decoration leaves raycastTarget off so that it catches no clicks. Buttons pass true because they
// could not be hit otherwise, and popup plates pass true to keep clicks from going through to what
// lies beneath.
engine::Image& AddImage(GameObject& object, std::shared_ptr<const VectorArt> art, bool raycastTarget = false) {
  engine::Image& image = object.AddComponent<engine::Image>();
  image.art = std::move(art);
  image.raycastTarget = raycastTarget;
  return image;
}

// Reports a failure inside the asset instead of throwing: a file that cannot be opened gives an
// error message and empty text. An empty file gives empty text without an error. Binary mode keeps
// the line ends as they are in the file.
game::TextAsset ReadSheet(const std::filesystem::path& path) {
  game::TextAsset asset;
  asset.name = path.string();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    asset.error = fmt::format("{}: cannot be read", asset.name);
    return asset;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    asset.error = fmt::format("{}: reading failed", asset.name);
    return asset;
  }
  asset.text = text.str();
  return asset;
}

// Finds the shared status or registers a new one, so writers need not care who comes first. The
// resolver keeps it alive, which is why a failure can still be read after the loading scene is
// gone.
game::BootStatus& Status(game::Game& game) {
  auto status = game.services().resolver.Resolve<game::BootStatus>();
  if (!status) {
    status = std::make_shared<game::BootStatus>();
    game.services().resolver.Register<game::BootStatus>(status);
  }
  return *status;
}

// The update window over every scene (the online services add it to each
// one built), on a canvas of its own above all others.
constexpr int kForceUpdateSortingOrder = 1000;

void BuildForceUpdateWindow(engine::Scene& scene, game::Game& game, game::ForceUpdateController& controller) {
  // A scene that brings its own event system keeps it, as two would compete for the same input.
  // This relies on the scene's own objects being in place when the window is added.
  if (scene.FindObjectsOfType<engine::EventSystem>().empty()) {
    scene.CreateGameObject("EventSystem")
        .AddComponent<engine::EventSystem>()
        .BindActions(game.inputController().asset(), "UI");
  }
  GameObject& canvas = scene.CreateGameObject("ForceUpdateCanvas");
  canvas.AddComponent<engine::Canvas>().sortingOrder = kForceUpdateSortingOrder;
  GameObject& holder = UiObject(scene, "ForceUpdateWindow", &canvas, {0, 0}, {1280, 720});
  GameObject& panel = UiObject(scene, "ForceUpdatePopup", &holder, {0, 0}, {1280, 720});
  panel.AddComponent<engine::Image>(Color{0.02f, 0.02f, 0.03f, 0.78f});  // blocks the screen below
  GameObject& plate = UiObject(scene, "ForceUpdatePanel", &panel, {0, 10}, {720, 400});
  AddImage(plate, PlateArt("ForceUpdatePlate", 720, 400, kIron, kIronDark), true);
  engine::Text& title = AddText(UiObject(scene, "ForceUpdateTitle", &plate, {0, 130}, {660, 70}), "UPDATE REQUIRED", 52,
                                kGold, engine::FontStyle::Bold);
  title.outlineColor = kTitleShadow;
  title.outlineWidth = 3;
  AddText(UiObject(scene, "ForceUpdateMessage", &plate, {0, 45}, {640, 80}),
          "A new version of Iron Rampart is out.\nUpdate to return to the walls.", 28, kParchment);
  engine::Text& version =
      AddText(UiObject(scene, "ForceUpdateVersion", &plate, {0, -30}, {680, 40}), "", 22, kSteelText);
  GameObject& buttonObject = UiObject(scene, "UpdateButton", &plate, {0, -120}, {320, 84});
  AddImage(buttonObject, PlateArt("UpdateButtonPlate", 320, 84, Hex(0xc2702a), Hex(0x7a3a14)), true);
  engine::Button& button = buttonObject.AddComponent<engine::Button>();
  // The click is bound by handler name, before the popup component exists; the holder receives it
  // further down.
  button.onClick.AddNamed(game::ForceUpdatePopup::kUpdateHandler);
  engine::Text& label = AddText(UiObject(scene, "UpdateButtonText", &buttonObject, {0, 0}, {300, 70}), "UPDATE", 40,
                                kFlameCore, engine::FontStyle::Bold);
  label.outlineColor = kTitleShadow;
  label.outlineWidth = 2;
  // Only the panel is hidden. The popup component sits on the holder, which stays active, so
  // hiding the window does not switch off the component in charge of it.
  panel.SetActive(false);

  game::ForceUpdatePopup& popup = holder.AddComponent<game::ForceUpdatePopup>(controller);
  popup.panel = &panel;
  popup.updateButton = &button;
  popup.versionText = &version;
  popup.gameActions = &game.inputController().MenuSystem().Get();
  popup.cancelAction = &game.inputController().UI().Cancel;
  // Holds the game by reference, so the game must outlive every scene with this window.
  popup.quit = [&game] { game.Quit(); };
}

void BuildNoConnectionPopup(engine::Scene& scene, GameObject& canvas, game::Game& game) {
  GameObject& holder = UiObject(scene, "NoConnectionWindow", &canvas, {0, 0}, {1280, 720});
  // The popup reaches the scene manager only through this callback, which takes the name of the
  // scene to load.
  holder.AddComponent<game::NoConnectionPopup>(
      [&game](const std::string& name) { game.engine().sceneManager().LoadScene(name); });
  GameObject& panel = UiObject(scene, "NoConnectionPopup", &holder, {0, 0}, {640, 300});
  AddImage(panel, PlateArt("NoConnectionPlate", 640, 300, kIron, kIronDark), true);
  AddText(UiObject(scene, "NoConnectionText", &panel, {0, 50}, {580, 100}),
          "No connection.\nCheck the network and try again.", 30, kParchment);
  GameObject& buttonObject = UiObject(scene, "RetryButton", &panel, {0, -80}, {260, 76});
  AddImage(buttonObject, PlateArt("RetryButtonPlate", 260, 76, Hex(0xc2702a), Hex(0x7a3a14)), true);
  buttonObject.AddComponent<engine::Button>().onClick.AddNamed(game::NoConnectionPopup::kRetryHandler);
  AddText(UiObject(scene, "RetryButtonText", &buttonObject, {0, 0}, {240, 60}), "RETRY", 34, kFlameCore,
          engine::FontStyle::Bold);
  panel.SetActive(false);
}

}  // namespace

std::vector<game::LoadingTextData> Texts() {
  return {
      {"Lighting the torches...", 1.0f},
      {"Sharpening the spears...", 1.0f},
      {"Loading the cannons...", 1.0f},
      {"Waking the dragon...", 1.0f},
  };
}

// Returns the running services or starts them on the first call. Null is a regular result, meaning
// that the settings or the build info could not be loaded, and callers have to handle it.
game::OnlineServices* EnsureServices(game::Game& game) {
  if (auto existing = game.services().resolver.Resolve<game::OnlineServices>()) return existing.get();
  game::BootStatus& status = Status(game);
  // A failed start is remembered, so later calls neither read the files again nor log the error a
  // second time.
  if (status.onlineServicesError) return nullptr;

  const game::GameOptions& options = game.options();
  // A file named in the options takes precedence over the one in the assets folder.
  const std::filesystem::path settingsFile =
      options.remoteConfigFile.empty() ? options.assetsDir / "remote_config.json" : options.remoteConfigFile;
  platform::LocalServicesSettingsResult settings = platform::LoadLocalServicesSettings(settingsFile.string());
  game::BuildInfoResult build = game::LoadBuildInfo((options.assetsDir / "build_info.json").string());
  if (!settings.settings || !build.info) {
    // If both files fail, the settings error is the one kept; the build error is used only when
    // the settings did load.
    status.onlineServicesError = settings.settings ? build.error : settings.error;
    game.log().Error(fmt::format("{}The online services cannot start: {}", game::ServerDataHandler::kLogPrefix,
                                 *status.onlineServicesError));
    return nullptr;
  }

  game::OnlineServicesParts parts;
  parts.settings = std::move(*settings.settings);
  parts.buildInfo = *build.info;
  // Without a data folder the file paths and the writer keep their defaults.
  if (!options.dataDir.empty()) {
    parts.remoteConfigCacheFile = (options.dataDir / "remote_config_cache.json").string();
    parts.messagingTokenFile = (options.dataDir / "messaging_token").string();
    parts.fileWrites = &game.fileWrites();
  }
  // Combining with a fixed constant gives messaging a seed different from the game's own, yet the
  // same game seed leads to the same messaging seed each time.
  parts.messagingSeed = game.seed() ^ 0x9e3779b97f4a7c15ULL;
  parts.isTv = [&game] { return game::TVCheck(game.device()).IsTv(); };
  auto online = std::make_shared<game::OnlineServices>(game.services(), game.serviceScheduler(), game.wallClock(),
                                                       game.urlOpener(), game.prefs(), std::move(parts));
  // The resolver becomes the lasting owner once this function returns. The hooks below hold weak
  // pointers, so they do not prolong its life and do nothing once it is gone. The early return at
  // the top keeps them from being added twice.
  game.services().resolver.Register<game::OnlineServices>(online);
  // Leaving the game (focus lost, window minimised) pauses it; coming back
  // may fetch the remote values again.
  // A required update blocks whichever scene is up when the decision comes.
  game.engine().sceneManager().overlays.push_back(
      [&game, weak = std::weak_ptr<game::OnlineServices>(online)](engine::Scene& scene) {
        if (auto services = weak.lock()) BuildForceUpdateWindow(scene, game, services->forceUpdate());
      });
  game.engine().applicationFocusChanged.push_back([weak = std::weak_ptr<game::OnlineServices>(online)](bool focus) {
    if (auto services = weak.lock()) services->OnApplicationPause(!focus);
  });
  // Comes after the registration and both hooks, so whatever the start sets off finds them in
  // place.
  online->Start();
  return online.get();
}

// Only looks the status up and never creates it: no status and no failure both give an empty
// result.
std::optional<std::string> Failure(game::Game& game) {
  auto status = game.services().resolver.Resolve<game::BootStatus>();
  return status ? status->failure : std::nullopt;
}

void Build(engine::Scene& scene, game::Game& game) {
  // May be null; the screen is built all the same, and the handler then gets no force update
  // controller.
  game::OnlineServices* online = EnsureServices(game);
  // The ad network starts with the boot, so its ads are loaded by the time the map opens.
  EnsureAds(game);
  // Purchasing starts with the boot too (the start-up object's InitNbIAP).
  EnsurePurchases(game);
  // The play services sign in at launch (unless the player turned that off).
  EnsurePlayServices(game);
  // The rate is set on the engine's clock, not on this scene, so it is not undone by the scene's
  // end.
  game.engine().time().SetTargetFrameRate(30);

  GameObject& events = scene.CreateGameObject("EventSystem");
  events.AddComponent<engine::EventSystem>().BindActions(game.inputController().asset(), "UI");
  // Binding alone delivers no input; the UI actions have to be enabled as well.
  game.inputController().UI().Enable();

  GameObject& canvas = scene.CreateGameObject("LoadingCanvas");
  canvas.AddComponent<engine::Canvas>();
  AddImage(UiObject(scene, "Background", &canvas, {0, 0}, {1280, 720}), BackgroundArt());

  engine::Text& title = AddText(UiObject(scene, "Title", &canvas, {0, 175}, {1100, 130}), "IRON RAMPART", 112, kGold,
                                engine::FontStyle::Bold);
  title.outlineColor = kTitleShadow;
  title.outlineWidth = 5;
  AddText(UiObject(scene, "Subtitle", &canvas, {0, 92}, {900, 40}), "HOLD THE TOWER", 30, kSteelText,
          engine::FontStyle::Bold);

  GameObject& frame = UiObject(scene, "LoadingBarFrame", &canvas, {0, -120}, {780, 54});
  AddImage(frame, PlateArt("LoadingBarFrame", 780, 54, kIron, kIronDark));
  // 740 x 26 inside the 780 x 54 frame leaves a rim of 20 at the sides and 14 above and below,
  // where the frame's iron shows.
  GameObject& trough = UiObject(scene, "LoadingBarTrough", &frame, {0, 0}, {740, 26});
  trough.AddComponent<engine::Image>(Hex(0x121317)).raycastTarget = false;
  engine::Image& bar = AddImage(UiObject(scene, "LoadingBar", &trough, {0, 0}, {740, 26}), BarFillArt(740, 26));
  // The fill amount takes effect only in the Filled type. At 0.25 the bar shows 185 of its 740
  // pixels; it starts empty.
  bar.type = engine::ImageType::Filled;
  bar.fillMethod = engine::FillMethod::Horizontal;
  bar.SetFillAmount(0.0f);

  // A dim band keeps the loading text readable over the wall's bricks; a
  // taller one holds the message when the boot stops. The text hangs from
  // its top, so a message of several lines grows downwards, off the bar.
  UiObject(scene, "LoadingTextBand", &canvas, {0, -180}, {1280, 52})
      .AddComponent<engine::Image>(Color{0.03f, 0.03f, 0.04f, 0.55f})
      .raycastTarget = false;
  GameObject& errorBand = UiObject(scene, "LoadingErrorBand", &canvas, {0, -232}, {1280, 168});
  errorBand.AddComponent<engine::Image>(Color{0.05f, 0.02f, 0.02f, 0.82f}).raycastTarget = false;
  errorBand.SetActive(false);
  // The text box spans -323 to -163. Its top lies inside both the dim band (-206 to -154) and the
  // error band (-316 to -148), so the same label serves for progress and for failure. The bar's
  // frame ends at -147, just above them; moving one of these means checking the others.
  engine::Text& loadingText =
      AddText(UiObject(scene, "LoadingText", &canvas, {0, -243}, {1140, 160}), "", 30, kParchment);
  loadingText.alignment = engine::TextAnchor::UpperCenter;

  // Unlike the error band and the connection popup, this one is not hidden here; the handler
  // receives a pointer to it.
  GameObject& permission = UiObject(scene, "PermissionPopup", &canvas, {0, -280}, {980, 64});
  AddImage(permission, PlateArt("PermissionPlate", 980, 64, kIronDark, kMortar));
  AddText(UiObject(scene, "PermissionText", &permission, {0, 0}, {940, 50}),
          "Iron Rampart needs storage, phone and location access to keep your progress.", 22, kParchment);

  BuildNoConnectionPopup(scene, canvas, game);

  game::ServerDataHandlerContext context{game.services(), game.global(),       game.balanceTables(),
                                         game.prefs(),    game.reachability(), game.trace()};
  context.backButton = &game.inputController().MenuSystem().backButton;
  context.quit = [&game] { game.Quit(); };
  context.loadScene = [&game](const std::string& name) { game.engine().sceneManager().LoadScene(name); };
  // The message goes into the BootStatus, from where Failure can return it later.
  context.onSheetFailed = [&game](const std::string& message) {
    Status(game).failure = message;
    // A headless run has nobody to read the screen: it ends, and the app
    // reports the failure in its exit code.
    if (game.options().headless) game.Quit();
  };
  // The controller belongs to the online services, so the pointer is good only as long as they are
  // registered.
  context.forceUpdate = online ? &online->forceUpdate() : nullptr;
  context.waitForWorkers = game.options().headless;

  GameObject& handlerObject = scene.CreateGameObject("ServerDataHandler");
  // The context is moved from here and must not be used afterwards. The fields below are filled
  // only after the component has been constructed, so its constructor cannot rely on them.
  game::ServerDataHandler& handler = handlerObject.AddComponent<game::ServerDataHandler>(std::move(context));
  // The sheet is read on the spot while the scene is built. A read error is not checked here but
  // travels to the handler inside the asset.
  handler.serverDataAsset = ReadSheet(game.options().BalanceSheetPath());
  handler.loadingText = &loadingText;
  handler.loadingBarImage = &bar;
  handler.loadingTextData = Texts();
  handler.isShowLoadingText = true;
  handler.permissionPopup = &permission;
  handler.errorPanel = &errorBand;
}

}  // namespace loading_scene_parts

std::vector<game::LoadingTextData> LoadingTexts() { return loading_scene_parts::Texts(); }

game::OnlineServices* EnsureOnlineServices(game::Game& game) { return loading_scene_parts::EnsureServices(game); }

std::optional<std::string> BootFailure(game::Game& game) { return loading_scene_parts::Failure(game); }

void BuildLoadingScene(engine::Scene& scene, game::Game& game) { loading_scene_parts::Build(scene, game); }

}  // namespace ir::content
