// The window's start, begun before the game is made (see PrepareWindow in
// frontend/frontend.h): the graphics libraries load on a worker thread, and
// the software rasteriser's thread count is chosen.
#include "frontend/frontend.h"

#if !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>
#endif

namespace ir::frontend {

#if defined(__EMSCRIPTEN__)
// A page loads no libraries of its own and draws with the browser's GL.
std::unique_ptr<WindowPreparation> PrepareWindow() { return nullptr; }
std::unique_ptr<WindowPreparation> LoadGraphicsLibrariesHere() { return nullptr; }
#else
namespace {

// Where the GL vendor library looks for its DRI drivers: the first folder of
// LIBGL_DRIVERS_PATH when it is set, else "dri" beside the library itself.
std::string DriverFolder(void* vendor) {
  if (const char* path = std::getenv("LIBGL_DRIVERS_PATH"); path && *path) {
    const std::string all(path);
    return all.substr(0, all.find(':'));
  }
  std::string origin(4096, '\0');
  if (!vendor || dlinfo(vendor, RTLD_DI_ORIGIN, origin.data()) != 0) return {};
  origin.resize(origin.find('\0'));
  return origin + "/dri";
}

// Holds the loaded libraries until the frontend is gone (the renderer
// opens its own handles to the same objects; these only keep them loaded).
class LibraryPreload final : public WindowPreparation {
public:
  enum class Where { kOnWorker, kHere };
  explicit LibraryPreload(Where where) {
    if (where == Where::kHere)
      Load();
    else
      worker_ = std::thread([this] { Load(); });
  }
  LibraryPreload(const LibraryPreload&) = delete;
  LibraryPreload& operator=(const LibraryPreload&) = delete;
  ~LibraryPreload() override {
    if (worker_.joinable()) worker_.join();
    for (auto it = handles_.rbegin(); it != handles_.rend(); ++it) dlclose(*it);
  }

private:
  // In the order the renderer's start loads them: the GL dispatch library,
  // Mesa's GLX vendor library, then its driver (with the software
  // rasteriser's code generator, by far the largest). A library that is not
  // there is skipped: the window's start then loads what it finds itself.
  void Load() {
    Open("libGL.so.1", RTLD_NOW | RTLD_LOCAL);
    void* vendor = Open("libGLX_mesa.so.0", RTLD_NOW | RTLD_LOCAL);
    // Mesa's drivers are one file under several names; the software one is
    // there on every Mesa install, and an X server without a GPU uses it.
    if (const std::string folder = DriverFolder(vendor); !folder.empty())
      Open((folder + "/swrast_dri.so").c_str(), RTLD_NOW | RTLD_GLOBAL);
  }
  void* Open(const char* name, int flags) {
    void* handle = dlopen(name, flags);
    if (handle) handles_.push_back(handle);
    return handle;
  }

  std::vector<void*> handles_;  // written by the worker only, read after join
  std::thread worker_;
};

}  // namespace

std::unique_ptr<WindowPreparation> LoadGraphicsLibrariesHere() {
  return std::make_unique<LibraryPreload>(LibraryPreload::Where::kHere);
}

std::unique_ptr<WindowPreparation> PrepareWindow() {
  // Before the worker starts: nothing may read the environment while it changes.
  ChooseRasterThreads();
  return std::make_unique<LibraryPreload>(LibraryPreload::Where::kOnWorker);
}
#endif

}  // namespace ir::frontend
