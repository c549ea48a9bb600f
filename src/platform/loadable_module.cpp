#include "platform/loadable_module.h"

#include <dlfcn.h>

namespace ir::platform {

void* LoadModuleSymbol(const std::filesystem::path& file, const char* symbol, std::string& error) {
  // The loader counts the opens of a file and maps it once; the module is
  // never closed.
  void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = ::dlerror();
    error = "cannot load " + file.string() + ": " + (why ? why : "unknown error");
    return nullptr;
  }
  ::dlerror();
  void* found = ::dlsym(handle, symbol);
  if (!found) {
    const char* why = ::dlerror();
    error = file.string() + " has no " + symbol + (why ? std::string(": ") + why : std::string());
  }
  return found;
}

}  // namespace ir::platform
