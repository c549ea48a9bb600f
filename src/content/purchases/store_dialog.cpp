/*
 * Shows the store's pending confirmation as a modal dialog and connects the purchase service to
 * the scene's buttons, popups and texts. Refresh polls the store each update and compares the
 * result with covering_, so focus is taken and given back only when the dialog appears or goes.
 * The player's answer goes to the store, and Refresh then follows the store's new state. Awake
 * installs hooks in a purchase object that outlives the scene, and OnDestroy must clear them.
 */
#include "content/purchases/store_dialog.h"

#include "content/screens/screen_art.h"
#include "content/screens/screen_widgets.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/event_system.h"
#include "engine/image.h"
#include "engine/input_action.h"
#include "engine/input_action_asset.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "game/purchases/iap_button.h"
#include "game/purchases/in_app_purchase.h"
#include "game/screens/battle_link.h"
#include "game/screens/main_menu_state.h"
#include "game/screens/screen_context.h"
#include "game/screens/watch_video_state.h"

namespace ir::content {

using namespace screens;
using namespace screens::palette;

namespace {

// What the player is told when a purchase did not go through.
std::string PurchaseFailedText(const std::string& reason) {
  // The comparison is exact, and a reason not listed here, an empty one included, gets the general
  // text at the end.
  if (reason == "UserCancelled") return "PURCHASE CANCELLED";
  if (reason == "PaymentDeclined") return "PAYMENT DECLINED";
  if (reason == "DuplicateTransaction") return "ALREADY OWNED";
  if (reason == "ProductUnavailable") return "NOT AVAILABLE NOW";
  if (reason == "ExistingPurchasePending") return "A PURCHASE IS IN PROGRESS";
  if (reason == "ReviveOfferClosed") return "REVIVE NOT USED";
  return "STORE NOT AVAILABLE";
}

}  // namespace

// Registers the names that the buttons made in BuildStoreDialog refer to, so a name changed here
// must be changed there too. The hide methods are registered by name because ShowForAWhile
// schedules and cancels them by name.
void StoreDialog::Awake() {
  engine::HandlerRegistry& h = scene().handlers();
  h.Register("StoreDialog.Buy", [this] { Answer(true); });
  h.Register("StoreDialog.Cancel", [this] { Answer(false); });
  h.Register("InAppPurchase.OnClickNoAds", [this] { purchase_.ProceedToPurchase(game::InAppPurchase::SKU_NO_ADS); });
  h.Register("InAppPurchase.RestoreAllTransactions", [this] { purchase_.RestoreAllTransactions(); });
  RegisterMethod("HideRestorePopup", [this] {
    if (restorePopup) restorePopup->SetActive(false);
  });
  RegisterMethod("HideFailedPopup", [this] {
    if (failedPopup) failedPopup->SetActive(false);
  });
  RegisterMethod("HideNoInternetPopup", [this] {
    if (noInternetPopup) noInternetPopup->SetActive(false);
  });

  game::InAppPurchase::SceneHooks& hooks = purchase_.scene();
  // A local copy lets the hooks that need just the screens capture the root pointer instead of
  // this component.
  game::ScreenRoot* root = root_;
  hooks.buttonCue = [root] {
    if (root && root->battle) root->battle->PlaySoundState(game::ScreenCue::UI_BTN);
  };
  hooks.noInternetSequence = [root] {
    if (root && root->mainMenu) root->mainMenu->CallMethod("ShowNoInternetConnectionPopup");
  };
  hooks.showNoInternetPopup = [this] { ShowForAWhile(noInternetPopup, "HideNoInternetPopup"); };
  hooks.showRestorePopup = [this] { ShowForAWhile(restorePopup, "HideRestorePopup"); };
  // Sets the text before showing the popup, which is built with an empty one.
  hooks.showPurchaseFailed = [this](const std::string& reason) {
    if (failedText) failedText->SetText(PurchaseFailedText(reason));
    ShowForAWhile(failedPopup, "HideFailedPopup");
  };
  hooks.priceText = [this](const std::string& text) {
    if (castlePrice) castlePrice->SetText(text);
  };
  // Reports whether the revive was used: false when there is no offer or it is no longer active,
  // true after ReviveNow has been called. The flag is set before ReviveNow so that it is already
  // in place during that call.
  hooks.revive = [root] {
    game::WatchVideoState* offer = root ? root->watchVideo : nullptr;
    if (!offer || !offer->IsStateActive()) return false;
    offer->isReviveByIAP = true;
    offer->ReviveNow();
    if (offer->buyReviveMenu) offer->buyReviveMenu->SetActive(false);
    return true;
  };
}

void StoreDialog::Start() {
  if (engine::EventSystem* events = scene().eventSystem()) {
    // OnDestroy leaves the cancel listener in the event system, so the listener carries a weak
    // token. It checks that the token exists and is still true before it reads covering_; once
    // this component is destroyed the check fails first and the dangling pointer is not touched.
    std::weak_ptr<bool> alive = alive_;
    events->onCancel.push_back([this, alive] {
      if (auto token = alive.lock(); token && *token && covering_) Answer(false);
    });
  }
  Refresh();
}

void StoreDialog::OnDestroy() {
  *alive_ = false;
  // The hooks capture this component and the scene's root, while the purchase object stays
  // registered for the process, so they are emptied before either pointer goes stale.
  purchase_.scene() = {};
  focus_.Forget();
  // Returns at once if the dialog is down; otherwise it clears covering_, the condition the
  // KeepFocus loop runs on.
  Cover(false);
}

void StoreDialog::OnApplicationFocus(bool hasFocus) { purchase_.OnApplicationFocus(hasFocus); }

void StoreDialog::ShowForAWhile(engine::GameObject* popup, const char* hideMethod) {
  if (!popup) return;
  // Drops a hide still pending from an earlier showing, so the popup gets its full time again.
  // With a delay of one second, a popup shown at 0 and again at 0.6 hides at 1.6, not at 1.0.
  CancelInvoke(hideMethod);
  popup->SetActive(true);
  Invoke(hideMethod, game::InAppPurchase::timeDelay);
}

void StoreDialog::Answer(bool buy) {
  // A press that arrives while no confirmation is up is ignored. The refresh that follows shows
  // the store's new state at once instead of at the next update.
  if (covering_) store_.AnswerConfirmation(buy);
  Refresh();
}

void StoreDialog::Update() { Refresh(); }

void StoreDialog::Refresh() {
  const std::optional<platform::StoreConfirmation> c = store_.Confirmation();
  // Runs before the check for the dialog object, so the game's input and focus follow the store's
  // state even if no dialog was assigned.
  if (c.has_value() != covering_) Cover(c.has_value());
  if (!dialog) return;
  dialog->SetActive(c.has_value());
  if (!c) return;
  if (title) title->SetText(c->title);
  if (price) price->SetText(c->price);
}

void StoreDialog::Cover(bool cover) {
  // Repeated calls with the same state do nothing, so focus is not taken twice for one dialog or
  // given back without having been taken.
  if (cover == covering_) return;
  covering_ = cover;
  engine::EventSystem* events = scene().eventSystem();
  if (cover) {
    focus_.Take(gameActions_, events);
    // The loop first acts at the end of the frame, by which time Refresh has activated the dialog
    // and its buttons.
    StartCoroutine(KeepFocus());
    return;
  }
  // Both buttons are named so that the focus helper can tell the dialog's own selection from one
  // belonging to the game.
  focus_.Give(gameActions_, events, {buyButton, cancelButton});
}

// At the end of every frame while the dialog is up the focus stays on one of
// its buttons (Buy unless Cancel was chosen), whatever a screen below did.
engine::Coroutine StoreDialog::KeepFocus() {
  while (covering_) {
    co_await engine::EndOfFrame();
    // The dialog may have been answered during the wait, so the state is tested again before focus
    // is put on a button that is now hidden.
    if (!covering_) break;
    ModalFocus::KeepOn(scene().eventSystem(), buyButton, cancelButton);
    co_await engine::NextFrame();
  }
}

// Builds the layer with its dialog and popups hidden, then adds purchase controls to screens that
// already exist. Those screens are found by object name, so they must be built before this call;
// where a name is not found, that control is left out.
StoreDialog& BuildStoreDialog(engine::Scene& s, platform::SandboxStore& store, game::InAppPurchase& purchase,
                              game::ScreenRoot* root, engine::InputActionMap* gameActions,
                              engine::InputAction* navigate) {
  constexpr float W = engine::Canvas::kWidth, H = engine::Canvas::kHeight;
  GameObject& layer = s.CreateGameObject("StoreCanvas");
  layer.AddComponent<engine::Canvas>().sortingOrder = 210;
  auto& view = layer.AddComponent<StoreDialog>(store, purchase, root, gameActions, navigate);

  // The confirmation: a dimmed backdrop that swallows the pointer, and a card.
  GameObject& dim = Ui(s, "StoreDialog", &layer, {0, 0}, {W, H});
  dim.AddComponent<engine::Image>(Color::RGBA8(8, 10, 18, 170)).raycastTarget = true;
  GameObject& card = Ui(s, "StoreDialogCard", &dim, {0, 0}, {640, 400});
  Picture(card, Board(640, 400));
  Label(s, "StoreDialogHeader", &card, {0, 140}, {560, 56}, "SANDBOX STORE", 30, Color::white(), kInk, 2);
  view.title = &Label(s, "StoreDialogTitle", &card, {0, 70}, {580, 70}, "", 46, kGold, kGoldDark, 4);
  view.price = &Label(s, "StoreDialogPrice", &card, {0, -10}, {400, 64}, "", 48, Color::white(), kInk, 3);
  view.buyButton =
      &MenuButton(
           s, &card,
           {"StoreBuyButton", {-130, -120}, {220, 90}, "BUY", nullptr, "StoreDialog.Buy", ButtonLook::Primary, 40})
           .gameObject();
  view.cancelButton =
      &MenuButton(s, &card, {"StoreCancelButton", {130, -120}, {220, 90}, "CANCEL", nullptr, "StoreDialog.Cancel"})
           .gameObject();
  // The card is a child of the backdrop, so this one switch hides both, and Refresh later shows
  // both by activating the backdrop.
  dim.SetActive(false);
  view.dialog = &dim;

  // The popups shown for a second.
  auto popup = [&s, &layer](const std::string& name, const std::string& text) {
    // Popups hang from the layer and not from the backdrop, so they can appear while the dialog is
    // hidden. All of them use the same spot, so two shown together overlap.
    GameObject& p = Ui(s, name, &layer, {0, 200}, {620, 110});
    Picture(p, DarkBoard(620, 110));
    Label(s, name + "Text", &p, {0, 0}, {580, 70}, text, 34, Color::white(), kInk, 2);
    p.SetActive(false);
    return &p;
  };
  view.restorePopup = popup("RestorePopup", "NO PURCHASES TO RESTORE");
  view.noInternetPopup = popup("IAPNoInternetPopup", "NO INTERNET CONNECTION");
  view.failedPopup = popup("PurchaseFailedPopup", "");
  // Relies on the label being the popup's first child; a child added before it in the helper above
  // would make this lookup miss the text.
  view.failedText = view.failedPopup->children().front()->GetComponent<engine::Text>();

  // The settings' no-ads and restore buttons, below the version line.
  if (GameObject* version = s.Find("SettingsVersion"); version && version->parent()) {
    // The buttons become siblings of the version label, so their positions are relative to the
    // board and they show and hide with it.
    GameObject* board = version->parent();
    engine::Button& noAds = MenuButton(s, board,
                                       {"SettingsNoAdsButton",
                                        {-130, -178},
                                        {240, 64},
                                        "NO ADS",
                                        nullptr,
                                        "InAppPurchase.OnClickNoAds",
                                        ButtonLook::Primary,
                                        28});
    auto& look = noAds.gameObject().AddComponent<game::IAPButton>(purchase.global());
    look.iapButton = &noAds;
    // Inactive objects are searched too, so the picture is found even if the button's image is
    // switched off at this point.
    look.btnImg = noAds.gameObject().GetComponentInChildren<engine::Image>(/*includeInactive=*/true);
    MenuButton(s, board,
               {"SettingsRestoreButton",
                {130, -178},
                {240, 64},
                "RESTORE",
                nullptr,
                "InAppPurchase.RestoreAllTransactions",
                ButtonLook::Secondary,
                28});
  }

  // The castle offer's price, above its unlock button.
  if (GameObject* buy = s.Find("BuyCastleButton"); buy && buy->parent()) {
    // Starts empty and is filled by the priceText hook. Without the castle button castlePrice is
    // not set here, which is why that hook tests it for null.
    view.castlePrice = &Label(s, "CastlePriceText", buy->parent(), {0, -18}, {360, 44}, "", 32, kGold, kInk, 2);
  }
  return view;
}

}  // namespace ir::content
