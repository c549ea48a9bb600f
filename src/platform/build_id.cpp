#include "platform/build_id.h"

#if !defined(__EMSCRIPTEN__)
#include <elf.h>
#include <link.h>
#endif

#include <cstring>

#include <fmt/format.h>

namespace ir::platform {

#if defined(__EMSCRIPTEN__)

// A WebAssembly module carries no ELF notes.
std::string ExecutableBuildId() { return {}; }

#else

namespace {

// dl_iterate_phdr visits the program itself first (its name is empty).
int FindMainProgramId(dl_phdr_info* info, size_t, void* out) {
  auto& id = *static_cast<std::string*>(out);
  for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& header = info->dlpi_phdr[i];
    if (header.p_type != PT_NOTE) continue;
    // The loader gives the segment as an address number.
    const auto* at =
        reinterpret_cast<const unsigned char*>(info->dlpi_addr + header.p_vaddr);  // NOLINT(performance-no-int-to-ptr)
    const unsigned char* end = at + header.p_memsz;
    while (at + sizeof(ElfW(Nhdr)) <= end) {
      ElfW(Nhdr) note{};
      std::memcpy(&note, at, sizeof note);
      const unsigned char* name = at + sizeof note;
      const unsigned char* desc = name + ((note.n_namesz + 3u) & ~3u);
      const unsigned char* next = desc + ((note.n_descsz + 3u) & ~3u);
      if (next > end) break;
      if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
        for (ElfW(Word) b = 0; b < note.n_descsz; ++b) id += fmt::format("{:02x}", desc[b]);
        return 1;
      }
      at = next;
    }
  }
  return 1;  // only the program itself is asked
}

}  // namespace

std::string ExecutableBuildId() {
  std::string id;
  dl_iterate_phdr(FindMainProgramId, &id);
  return id;
}

#endif

}  // namespace ir::platform
