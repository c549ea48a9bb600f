#pragma once
// A shared object opened at run time (dlopen): the parts of the program that
// pull in many libraries of their own, loaded only by the runs that use them.
// Every symbol is bound when the file opens, so a missing one is reported
// then, with the file's name, and never in the middle of a run. The file
// stays loaded until the process ends (what it made may outlive any owner).
#include <filesystem>
#include <string>

namespace ir::platform {

// Opens `file` (once per process; later calls return the same module) and
// looks up `symbol`. Null, with `error` saying what and where, when the file
// cannot be loaded or lacks the symbol.
void* LoadModuleSymbol(const std::filesystem::path& file, const char* symbol, std::string& error);

}  // namespace ir::platform
