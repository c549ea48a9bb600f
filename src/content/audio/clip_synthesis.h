#pragma once
// The sound clips, made on worker threads from the moment this is built (only
// their lengths, for a game nobody hears: those at once, without threads). The
// process starts it before it opens the window, so the clips are made while
// the window, the renderer and the loading scene start; the main scene's
// first build takes them and waits only for those not made yet. The longest
// (the music loops) go first, so the last to finish is a short one.
//
// Given a cache folder and the build's id, heard clips are read from that
// build's cache when it has one (see clip_cache.h), and a build that made its
// clips keeps them there for its next start.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "content/audio/clip_cache.h"
#include "content/audio/sound_clips.h"
#include "platform/log.h"

namespace ir::content {

struct ClipCacheSettings {
  std::filesystem::path folder;  // empty: no cache
  std::string buildId;           // empty: no cache
};

class ClipSynthesis {
public:
  // What happened to the cache, for the caller to log on its own thread.
  struct Note {
    platform::LogLevel level;
    std::string line;
  };

  ClipSynthesis(ClipSamples samples, unsigned workers, ClipCacheSettings cache = {});
  // Takes no further clip and waits for those being made (a cache is only
  // ever written of every clip).
  ~ClipSynthesis();
  ClipSynthesis(const ClipSynthesis&) = delete;
  ClipSynthesis& operator=(const ClipSynthesis&) = delete;

  // Every clip in list order, waiting for the rest to be made (and kept).
  ClipList Take();
  // After Take: where the clips came from and what became of the cache.
  const std::vector<Note>& notes() const { return notes_; }

  // One thread fewer than the machine has (the main thread opens the window
  // meanwhile), at least one and at most six: more would only add memory,
  // as the three loops take longest.
  static unsigned DefaultWorkers();

private:
  void Make(unsigned workers);
  void Work();
  void ReadOrMake(unsigned workers);
  void Settle();

  const ClipSamples samples_;
  const ClipCacheSettings cache_;
  std::atomic<std::size_t> next_{0};
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::condition_variable settled_;
  std::size_t made_ = 0;
  bool done_ = false;
  ClipList clips_;
  std::vector<Note> notes_;
  std::vector<std::thread> workers_;
  std::thread coordinator_;
};

}  // namespace ir::content
