/*
 * Turns a mangled type name into readable text, or returns it unchanged when demangling fails.
 */
#include "game/foundation/type_name.h"

#include <cstdlib>
#include <memory>

#include <cxxabi.h>

namespace ir::game {

std::string DemangledTypeName(const char* mangledName) {
  int status = 0;
  // The demangler allocates its result with malloc, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangledName, nullptr, nullptr, &status),
                                                   std::free);
  if (status == 0 && demangled) return demangled.get();
  return mangledName;
}

}  // namespace ir::game
