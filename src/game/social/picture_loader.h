#pragma once
// Loads the social network's pictures (the player's, the friends') into UI
// images, as the game's web requests for pictures would: the file is read on
// the services' worker, and the picture reaches the image on the main thread
// a frame or more later. Only "file://" addresses of PNG files are read (the
// local network stand-in's pictures); any other address, or a file that does
// not read, leaves the image as it was and is logged. Pictures already read
// are kept by address.
#include <map>
#include <memory>
#include <string>

#include "engine/sprite_renderer.h"
#include "platform/services/picture_file.h"

namespace ir::platform {
class IDelayScheduler;
class Logger;
}  // namespace ir::platform
namespace ir::engine {
class Image;
}

namespace ir::game {

class MainThreadQueue;

// The picture as vector art: one quad per run of equal pixels in a row, in
// the image's unit square; fully transparent pixels are left out.
std::shared_ptr<const engine::VectorArt> PictureArt(const platform::PicturePixels& pixels, const std::string& name);

class PictureLoader {
public:
  PictureLoader(platform::IDelayScheduler& worker, MainThreadQueue& mainThread, platform::Logger& log)
      : worker_(worker), mainThread_(mainThread), log_(log) {}

  // `image` must stay alive until the picture lands or the image's object is
  // destroyed; `alive` (the owner's guard) says whether it still is.
  void Load(const std::string& address, engine::Image* image, const std::weak_ptr<void>& alive);
  // Pictures read so far, by address.
  std::shared_ptr<const engine::VectorArt> Cached(const std::string& address) const;

private:
  platform::IDelayScheduler& worker_;
  MainThreadQueue& mainThread_;
  platform::Logger& log_;
  std::map<std::string, std::shared_ptr<const engine::VectorArt>> cache_;
  std::shared_ptr<bool> self_ = std::make_shared<bool>(true);
};

}  // namespace ir::game
