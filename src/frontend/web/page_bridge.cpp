/*
 * Carries JSON messages from the game to the web page and focus requests back. PageBridge::Event
 * filters trace events and rebuilds those of interest as messages for PostToPage, while
 * TakeFocusRequest polls the page's inbox, one entry per call. Outside Emscripten, posting does
 * nothing and polling returns nullopt.
 */
#include "frontend/web/page_bridge.h"

#include <array>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

// The page's side (shell.html keeps the inbox and checks the origin).
// NOLINTBEGIN: JavaScript bodies
// clang-format off
EM_JS(void, ir_page_post, (const char* json), {
  var message = JSON.parse(UTF8ToString(json));
  var bridge = window.IronRampart;
  if (bridge && typeof bridge.onMessage == 'function') {
    // A throwing handler is only reported, so the window event below is still sent.
    try { bridge.onMessage(message); } catch (e) { console.warn('iron-rampart: onMessage threw: ' + e); }
  }
  window.dispatchEvent(new CustomEvent('ironrampart', {detail: message}));
});
// Takes the oldest entry: 1 for 'resume', 0 for anything else, -1 when there is none, so the
// caller must test for the negative value first.
EM_JS(int, ir_page_take, (), {
  var bridge = window.IronRampart;
  if (!bridge || !bridge.inbox || bridge.inbox.length == 0) return -1;
  return bridge.inbox.shift() == 'resume' ? 1 : 0;
});
// clang-format on
// NOLINTEND
#endif

namespace ir::frontend::web {

void PostToPage(const nlohmann::json& message) {
#if defined(__EMSCRIPTEN__)
  ir_page_post(message.dump().c_str());
#else
  (void)message;
#endif
}

std::optional<bool> TakeFocusRequest() {
#if defined(__EMSCRIPTEN__)
  const int request = ir_page_take();
  if (request < 0) return std::nullopt;
  return request == 1;
#else
  return std::nullopt;
#endif
}

void PageBridge::Event(std::string_view type, const nlohmann::json& fields) {
  if (type == "screen") {
    PostToPage({{"type", "screen"}, {"from", fields.value("from", "")}, {"to", fields.value("to", "")}});
    return;
  }
  static constexpr std::array<std::string_view, 3> kScoreEvents = {"wave_end", "death", "revive"};
  for (std::string_view scoreEvent : kScoreEvents) {
    if (type != scoreEvent) continue;
    nlohmann::json message = {{"type", "score"}, {"event", type}};
    // Fields the trace event lacks are left out, not filled in.
    if (fields.contains("score")) message["score"] = fields["score"];
    if (fields.contains("wave")) message["wave"] = fields["wave"];
    PostToPage(message);
    return;
  }
}

bool PageBridge::Enabled() const {
#if defined(__EMSCRIPTEN__)
  return true;
#else
  return false;
#endif
}

}  // namespace ir::frontend::web
