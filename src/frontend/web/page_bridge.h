#pragma once
// The message bridge of the browser build: a small channel between the web
// page and the game (docs/web.md).
//
//   page -> game: window.postMessage({ironRampart: "pause"}) or "resume"
//                 (same origin only); the game takes it as losing or gaining
//                 the focus, which pauses a battle as on a phone.
//   game -> page: window.IronRampart.onMessage(message) when the page set it,
//                 and a window event "ironrampart" with the message as its
//                 detail: {type: "screen", from, to}, {type: "score", ...}.
//
// Nothing here includes emscripten; the JavaScript lives in page_bridge.cpp
// and src/frontend/web/shell.html. In a desktop build the calls do nothing.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/trace.h"

namespace ir::frontend::web {

// Hands one message (a JSON object) to the page. Main thread only.
void PostToPage(const nlohmann::json& message);

// What the page asked for since the last call, oldest first: true for
// "resume", false for "pause". Messages the bridge does not know are logged
// by the page and dropped there.
std::optional<bool> TakeFocusRequest();

// Forwards the trace events the page cares about: screen changes, and the
// score at each wave's end, death and revive.
class PageBridge final : public platform::Trace {
public:
  void Event(std::string_view type, const nlohmann::json& fields) override;
  bool Enabled() const override;
};

}  // namespace ir::frontend::web
