/*
 * Saves rendered clips to one binary file per build and loads them back, all or none. Reader and
 * Writer pass each field through a running hash as it is read or written, and the final hash is
 * stored after the last clip. ReadClipCache checks the header, then each clip's form and size, and
 * hands over the list only once the checksum and the end of the file agree. WriteClipCache has to
 * put out the same fields in the same order and widths, since both the layout and the hash depend
 * on them.
 */
#include "content/audio/clip_cache.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fmt/format.h>

#include "platform/file_io.h"

namespace ir::content {

namespace {

constexpr std::array<char, 8> kMagic{'I', 'R', 'S', 'O', 'U', 'N', 'D', 'S'};
// Raise this whenever the layout changes, since the reader refuses any other number.
constexpr std::uint32_t kFormat = 1;
constexpr std::uint64_t kFnvOffset = 1469598103934665603ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;
// Far above the game's clips (about 12 MB), far below anything that would hurt.
constexpr std::uint64_t kMaxSamples = 64ull * 1024 * 1024;
// Limits what a damaged length can make the reader allocate. Clip names and build ids have to fit
// in it to be read back.
constexpr std::uint32_t kMaxText = 256;

// FNV-1a over 8-byte words (then the bytes left over) of each field in
// turn: a tenth of the bytewise cost, and as good at catching a damaged file.
class Fnv {
public:
  // The result depends on how the data is split into calls: 12 bytes in one call are hashed as one
  // word and four single bytes, but as twelve single bytes when added as three 4-byte values.
  // Reader and Writer must therefore cut the fields alike.
  void Add(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
      std::uint64_t word = 0;
      // memcpy because the data need not be aligned for a 64-bit load.
      std::memcpy(&word, p + i, 8);
      hash_ = (hash_ ^ word) * kFnvPrime;
    }
    for (; i < size; ++i) hash_ = (hash_ ^ p[i]) * kFnvPrime;
  }
  std::uint64_t value() const { return hash_; }

private:
  std::uint64_t hash_ = kFnvOffset;
};

// Reads fixed-size values and blocks, hashing what it read.
class Reader {
public:
  explicit Reader(std::ifstream& in) : in_(in) {}
  bool Bytes(void* out, std::size_t size) {
    // A short read fails before anything is hashed.
    if (!in_.read(static_cast<char*>(out), static_cast<std::streamsize>(size))) return false;
    fnv_.Add(out, size);
    return true;
  }
  template <class T>
  bool Value(T& out) {
    // Copies the object's raw bytes, so T must be trivially copyable and of the same size as the
    // value written.
    return Bytes(&out, sizeof out);
  }
  bool Text(std::string& out) {
    std::uint32_t size = 0;
    if (!Value(size) || size > kMaxText) return false;
    out.resize(size);
    return size == 0 || Bytes(out.data(), size);
  }
  std::uint64_t hash() const { return fnv_.value(); }

private:
  std::ifstream& in_;
  Fnv fnv_;
};

class Writer {
public:
  explicit Writer(std::ostream& out) : out_(out) {}
  void Bytes(const void* data, std::size_t size) {
    out_.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    fnv_.Add(data, size);
  }
  template <class T>
  void Value(const T& v) {
    Bytes(&v, sizeof v);
  }
  void Text(const std::string& text) {
    Value(static_cast<std::uint32_t>(text.size()));
    Bytes(text.data(), text.size());
  }
  std::uint64_t hash() const { return fnv_.value(); }

private:
  std::ostream& out_;
  Fnv fnv_;
};

}  // namespace

std::filesystem::path ClipCachePath(const std::filesystem::path& folder, const std::string& buildId) {
  // The cleanup in WriteClipCache matches this prefix and suffix, so change them together.
  return folder / ("sounds-" + buildId + ".bin");
}

std::optional<ClipList> ReadClipCache(const std::filesystem::path& path, const std::string& buildId, std::size_t count,
                                      std::string& problem) {
  problem.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // A missing file is the normal first start and leaves the problem empty; one that exists but
    // will not open is reported.
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) problem = "it cannot be opened";
    return std::nullopt;
  }
  std::error_code sizeError;
  const std::uint64_t fileSize = std::filesystem::file_size(path, sizeError);
  if (sizeError) {
    problem = "its size cannot be read";
    return std::nullopt;
  }
  Reader read(in);
  std::array<char, 8> magic{};
  std::uint32_t format = 0, clips = 0;
  std::string id;
  if (!read.Value(magic) || magic != kMagic) {
    problem = "it is not a sound cache";
    return std::nullopt;
  }
  if (!read.Value(format) || format != kFormat) {
    problem = fmt::format("its format is {}, not {}", format, kFormat);
    return std::nullopt;
  }
  // The id is compared as well as the count, because another build may have the same number of
  // clips with different sound in them.
  if (!read.Value(clips) || !read.Text(id) || id != buildId || clips != count) {
    problem = "it was made by another build";
    return std::nullopt;
  }
  ClipList list;
  list.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    auto clip = std::make_shared<engine::AudioClip>();
    std::int32_t rate = 0, channels = 0;
    std::uint64_t samples = 0;
    if (!read.Text(clip->name) || !read.Value(rate) || !read.Value(channels) || !read.Value(samples)) {
      problem = fmt::format("it ends inside clip {}", i);
      return std::nullopt;
    }
    // The channel test comes before the remainder, so zero channels cannot divide by zero. Samples
    // are counted over both channels: 1001 in stereo is refused as half a frame. The upper limit
    // also keeps the byte count below from overflowing.
    if (rate < 8000 || rate > 192000 || (channels != 1 && channels != 2) || samples > kMaxSamples ||
        samples % static_cast<std::uint64_t>(channels) != 0) {
      problem =
          fmt::format("clip {} has an impossible form ({} Hz, {} channels, {} samples)", i, rate, channels, samples);
      return std::nullopt;
    }
    // Nothing is allocated for samples the file cannot hold.
    const std::uint64_t left = fileSize - static_cast<std::uint64_t>(in.tellg());
    // A claim of 1000 samples needs 2000 bytes still unread. The bytes left include the checksum,
    // so a count that runs slightly into it passes here and is caught by a later read.
    if (samples * sizeof(std::int16_t) > left) {
      problem = fmt::format("it ends inside clip {}", i);
      return std::nullopt;
    }
    clip->sampleRate = rate;
    clip->channels = channels;
    clip->samples.resize(samples);
    if (samples > 0 && !read.Bytes(clip->samples.data(), samples * sizeof(std::int16_t))) {
      problem = fmt::format("it ends inside clip {}", i);
      return std::nullopt;
    }
    list.push_back(std::move(clip));
  }
  // Taken before the stored value, which is read straight from the stream because it is not part
  // of its own hash.
  const std::uint64_t expected = read.hash();
  std::uint64_t stored = 0;
  if (!in.read(reinterpret_cast<char*>(&stored), sizeof stored)) {
    problem = "it ends before its checksum";
    return std::nullopt;
  }
  if (stored != expected) {
    problem = "its checksum does not match";
    return std::nullopt;
  }
  // peek has to meet the end here; a matching checksum says nothing about bytes after it.
  if (in.peek() != std::ifstream::traits_type::eof()) {
    problem = "it goes on past its checksum";
    return std::nullopt;
  }
  return list;
}

std::string WriteClipCache(const std::filesystem::path& path, const std::string& buildId, const ClipList& clips) {
  namespace fs = std::filesystem;
  // The whole file is built in memory first, so the atomic write receives it complete with its
  // checksum.
  std::ostringstream out(std::ios::binary);
  {
    Writer write(out);
    write.Value(kMagic);
    write.Value(kFormat);
    write.Value(static_cast<std::uint32_t>(clips.size()));
    write.Text(buildId);
    for (const auto& clip : clips) {
      write.Text(clip->name);
      // The casts fix the width on disk to what ReadClipCache reads, whatever types AudioClip
      // uses.
      write.Value(static_cast<std::int32_t>(clip->sampleRate));
      write.Value(static_cast<std::int32_t>(clip->channels));
      write.Value(static_cast<std::uint64_t>(clip->samples.size()));
      write.Bytes(clip->samples.data(), clip->samples.size() * sizeof(std::int16_t));
    }
    const std::uint64_t hash = write.hash();
    out.write(reinterpret_cast<const char*>(&hash), sizeof hash);
  }
  // Two games of one build may write at once: each writes a temporary file
  // of its own, and the last rename wins.
  if (std::string problem = platform::WriteFileAtomically(path, std::move(out).str()); !problem.empty()) return problem;
  // Reached only once the new file is in place, so a failed write leaves the older caches alone.
  // An error in ec is not reported, as the new cache is already usable.
  std::error_code ec;
  // The caches of earlier builds are of no further use.
  for (const auto& entry : fs::directory_iterator(path.parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    if (entry.path() != path && name.starts_with("sounds-") && name.ends_with(".bin")) fs::remove(entry.path(), ec);
  }
  return {};
}

}  // namespace ir::content
