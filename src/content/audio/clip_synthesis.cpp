#include "content/audio/clip_synthesis.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "content/audio/engine_clip.h"

namespace ir::content {

namespace {

// The order clips are started in: the three music loops, then the list.
constexpr std::array<std::size_t, kSoundClipCount> kStartOrder = [] {
  std::array<std::size_t, kSoundClipCount> order{};
  std::size_t n = 0;
  for (std::size_t loop : {0u, 20u, 10u}) order[n++] = loop;
  for (std::size_t i = 0; i < kSoundClipCount; ++i)
    if (i != 0 && i != 10 && i != 20) order[n++] = i;
  return order;
}();

}  // namespace

ClipSynthesis::ClipSynthesis(ClipSamples samples, unsigned workers, ClipCacheSettings cache)
    : samples_(samples), cache_(std::move(cache)), clips_(kSoundClipCount) {
  workers = std::max(1u, workers);
  const bool cached = samples_ == ClipSamples::Keep && !cache_.folder.empty() && !cache_.buildId.empty();
  if (samples_ == ClipSamples::LengthOnly) {
    // Lengths only (a game nobody hears): a table look-up for each clip,
    // done here; threads would cost more to start and join than the work.
    Work();
    Settle();
  } else if (cached) {
    coordinator_ = std::thread([this, workers] { ReadOrMake(workers); });
  } else {
    coordinator_ = std::thread([this, workers] {
      Make(workers);
      Settle();
    });
  }
}

ClipSynthesis::~ClipSynthesis() {
  stopping_ = true;
  if (coordinator_.joinable()) coordinator_.join();
}

unsigned ClipSynthesis::DefaultWorkers() {
  const unsigned cores = std::thread::hardware_concurrency();
  return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 6u);
}

void ClipSynthesis::Make(unsigned workers) {
  workers_.reserve(workers);
  for (unsigned i = 1; i < workers; ++i) workers_.emplace_back([this] { Work(); });
  Work();  // the coordinator is a worker too
  for (std::thread& t : workers_) t.join();
}

void ClipSynthesis::Work() {
  while (!stopping_) {
    const std::size_t n = next_.fetch_add(1);
    if (n >= kStartOrder.size()) return;
    const std::size_t index = kStartOrder[n];
    auto clip = std::make_shared<const engine::AudioClip>(ToEngineClip(MakeSoundClip(index, samples_)));
    std::lock_guard lock(mutex_);
    clips_[index] = std::move(clip);
    ++made_;
  }
}

void ClipSynthesis::ReadOrMake(unsigned workers) {
  const std::filesystem::path path = ClipCachePath(cache_.folder, cache_.buildId);
  std::string problem;
  if (std::optional<ClipList> read = ReadClipCache(path, cache_.buildId, kSoundClipCount, problem)) {
    {
      std::lock_guard lock(mutex_);
      clips_ = std::move(*read);
      made_ = kSoundClipCount;
      notes_.push_back({platform::LogLevel::Info, fmt::format("sounds: read from {}", path.string())});
    }
    Settle();
    return;
  }
  if (!problem.empty()) {
    std::lock_guard lock(mutex_);
    notes_.push_back(
        {platform::LogLevel::Warning,
         fmt::format("sounds: {} cannot be used ({}); the sounds are made again", path.string(), problem)});
  }
  Make(workers);
  // Kept before the clips are handed over, so every line about the cache is
  // in the notes when Take returns (a first start of a build waits the
  // write, a few milliseconds).
  if (made_ == kSoundClipCount) {
    std::string error = WriteClipCache(path, cache_.buildId, clips_);
    std::lock_guard lock(mutex_);
    if (error.empty())
      notes_.push_back({platform::LogLevel::Info, fmt::format("sounds: made and kept in {}", path.string())});
    else
      notes_.push_back(
          {platform::LogLevel::Warning, fmt::format("sounds: made, but not kept for the next start: {}", error)});
  }
  Settle();
}

void ClipSynthesis::Settle() {
  {
    std::lock_guard lock(mutex_);
    done_ = true;
  }
  settled_.notify_all();
}

ClipList ClipSynthesis::Take() {
  std::unique_lock lock(mutex_);
  settled_.wait(lock, [this] { return done_; });
  return clips_;
}

}  // namespace ir::content
