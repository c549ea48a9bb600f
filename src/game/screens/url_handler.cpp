/*
 * Turns a tap on the object's own button into one call of the URL opener; an empty url stops
 * before it, and tracing records whether it opened.
 */
#include "game/screens/url_handler.h"

#include "engine/button.h"
#include "platform/log.h"
#include "platform/trace.h"
#include "platform/url_opener.h"

namespace ir::game {

void UrlHandler::Awake() {
  if (auto* button = GetComponent<engine::Button>()) button->onClick.AddListener([this] { OnClick(); });
}

void UrlHandler::OnClick() {
  if (url.empty()) {
    log_.Debug("URL is not provided.");
    return;
  }
  const bool opened = opener_.Open(url);
  if (trace_.Enabled()) trace_.Event("url_open", {{"url", url}, {"opened", opened}});
}

}  // namespace ir::game
