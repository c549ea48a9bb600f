#pragma once
// The window's system clipboard (SDL's): the native bridge's share puts its
// text here. The text stays on offer while the game runs.
#include "platform/desktop_sides.h"

namespace ir::frontend {

class SdlClipboard final : public platform::Clipboard {
public:
  std::string SetText(const std::string& text) override;
};

}  // namespace ir::frontend
