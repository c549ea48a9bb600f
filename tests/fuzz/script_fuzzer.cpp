// Feeds arbitrary text to the scenario-script reader (--script FILE).
// Promises: a rejected script has one short line of error without control
// characters, and no commands; an accepted one has a command per line that
// names one, with its line number.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/script.h"
#include "fuzz_check.h"

namespace {

void Check(bool condition, const char* what) { ir::fuzz::Check(condition, "script", what); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ir::app;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ScriptParseResult result = ParseScript(text);
  if (!result.ok()) {
    Check(result.commands.empty(), "commands beside an error");
    Check(result.error.starts_with("script:"), "an error without its line");
    Check(result.error.size() < 600, "an error longer than a line");
    Check(ir::fuzz::PrintableLine(result.error), "control characters in an error");
    return 0;
  }
  int previous = 0;
  for (const ScriptCommand& c : result.commands) {
    Check(c.line > previous, "commands out of line order");
    previous = c.line;
    Check(ir::fuzz::PrintableLine(c.source) && c.source.size() < 400, "a command's line shown raw");
    if (c.kind == ScriptCommand::Kind::WaitSeconds) Check(c.seconds >= 0, "a negative wait");
    if (c.kind == ScriptCommand::Kind::WaitFrames) Check(c.frames >= 0, "a negative frame count");
  }
  return 0;
}
