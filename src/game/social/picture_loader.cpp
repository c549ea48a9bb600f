/*
 * Turns picture files into vector art and hands it to UI images. Load answers from the cache at
 * once, or sends the file read to the worker; the worker posts its result to the main-thread
 * queue, and there PictureArt builds the polygons, the cache is filled and the image is set. The
 * worker's step touches neither the cache nor the image, so both stay on the main thread provided
 * Load is called there.
 */
#include "game/social/picture_loader.h"

#include "engine/image.h"
#include "game/foundation/main_thread_queue.h"
#include "platform/log.h"
#include "platform/services/delay_scheduler.h"

namespace ir::game {

std::shared_ptr<const engine::VectorArt> PictureArt(const platform::PicturePixels& pixels, const std::string& name) {
  auto art = std::make_shared<engine::VectorArt>();
  art->name = name;
  const float w = static_cast<float>(pixels.width), h = static_cast<float>(pixels.height);
  auto at = [&](int x, int y) {
    return &pixels.rgba[(static_cast<size_t>(y) * static_cast<size_t>(pixels.width) + static_cast<size_t>(x)) * 4];
  };
  for (int y = 0; y < pixels.height; ++y) {
    int x = 0;
    while (x < pixels.width) {
      const uint8_t* p = at(x, y);
      int end = x + 1;
      while (end < pixels.width && std::equal(p, p + 4, at(end, y))) ++end;
      if (p[3] != 0) {
        // Row 0 is the picture's top while y grows upwards in the unit square, hence the
        // subtraction: in a picture 4 rows high, row 1 spans 0.75 down to 0.5.
        const float top = 1.0f - static_cast<float>(y) / h, bottom = 1.0f - static_cast<float>(y + 1) / h;
        const float left = static_cast<float>(x) / w, right = static_cast<float>(end) / w;
        engine::VectorPolygon quad;
        quad.points = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
        quad.colors = {engine::Color{static_cast<float>(p[0]) / 255.0f, static_cast<float>(p[1]) / 255.0f,
                                     static_cast<float>(p[2]) / 255.0f, static_cast<float>(p[3]) / 255.0f}};
        art->polygons.push_back(std::move(quad));
      }
      x = end;
    }
  }
  return art;
}

std::shared_ptr<const engine::VectorArt> PictureLoader::Cached(const std::string& address) const {
  const auto it = cache_.find(address);
  return it == cache_.end() ? nullptr : it->second;
}

void PictureLoader::Load(const std::string& address, engine::Image* image, const std::weak_ptr<void>& alive) {
  if (!image || address.empty()) return;
  if (auto cached = Cached(address)) {
    image->art = cached;
    return;
  }
  const std::optional<std::filesystem::path> path = platform::PicturePath(address);
  if (!path) {
    log_.Warning("PictureLoader: only local \"file://\" pictures are read; not loaded: " + address.substr(0, 120));
    return;
  }
  std::weak_ptr<bool> self = self_;
  // The queue's address is copied here because the loader may be gone when the worker runs; the
  // queue itself must still exist then.
  MainThreadQueue* main = &mainThread_;
  worker_.Schedule(0, [this, self, main, address, image, alive, file = *path] {
    auto read = std::make_shared<platform::PictureResult>(platform::ReadPictureFile(file));
    main->Post([this, self, address, image, alive, read] {
      // This must come before any use of log_ or cache_, which belong to the loader.
      if (self.expired()) return;
      if (!read->picture) {
        log_.Warning("PictureLoader: " + read->error);
        return;
      }
      auto art = PictureArt(*read->picture, address);
      cache_[address] = art;
      if (!alive.expired()) image->art = art;
    });
  });
}

}  // namespace ir::game
