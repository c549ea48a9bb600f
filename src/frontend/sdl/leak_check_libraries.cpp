#include "frontend/sdl/leak_check_libraries.h"

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define IR_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define IR_LEAK_CHECKED 1
#endif
#endif

namespace ir::frontend {

std::size_t KeepLoadedLibrariesForLeakCheck() {
#ifdef IR_LEAK_CHECKED
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* out) {
        // The program itself and the vDSO have no file name.
        if (info->dlpi_name && info->dlpi_name[0] == '/')
          static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
        return 0;
      },
      &names);
  std::size_t kept = 0;
  for (const std::string& name : names) {
    // Already loaded: this only marks it never to be unloaded. The handle
    // is not closed, so the mark holds whoever closes theirs.
    if (dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE)) ++kept;
  }
  return kept;
#else
  return 0;
#endif
}

}  // namespace ir::frontend
