/*
 * Builds a complete 16-bit PCM WAVE image in memory, header first and samples after it, then
 * writes it to disk in a single call. The clip's format and size are checked before anything is
 * built, so a rejected clip never touches the file at the path. Each failure leaves through one
 * lambda, which fills in the message if the caller wants one and returns false.
 */
#include "content/audio/wav_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace ir::content {

namespace {

// Low byte first, as RIFF requires, whatever the host's byte order: 0x1234 becomes 34 12.
void PutU16(std::vector<unsigned char>& out, std::uint16_t v) {
  out.push_back(static_cast<unsigned char>(v & 0xFF));
  out.push_back(static_cast<unsigned char>(v >> 8));
}

void PutU32(std::vector<unsigned char>& out, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) {
    out.push_back(static_cast<unsigned char>((v >> shift) & 0xFF));
  }
}

// The reference to five chars admits just four-letter literals; the terminating zero is not
// copied.
void PutTag(std::vector<unsigned char>& out, const char (&tag)[5]) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

bool WriteWav(const SynthClip& clip, const std::string& path, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error != nullptr) {
      *error = "WriteWav: clip '" + clip.name + "' to '" + path + "': " + why;
    }
    return false;
  };
  // Must come before the frame check below, which divides by the channel count.
  if (clip.channels < 1 || clip.channels > 8 || clip.sampleRate <= 0) {
    return fail("unsupported format (" + std::to_string(clip.channels) + " channels, " +
                std::to_string(clip.sampleRate) + " Hz)");
  }
  if (clip.samples.size() % static_cast<std::size_t>(clip.channels) != 0) {
    return fail(std::to_string(clip.samples.size()) + " samples is not a whole number of frames");
  }
  constexpr std::uint64_t kHeaderBytes = 44;
  const std::uint64_t dataBytes = static_cast<std::uint64_t>(clip.samples.size()) * 2;
  // The RIFF size field leaves out its own first 8 bytes, so it holds dataBytes + 36, and that
  // must fit in 32 bits.
  if (dataBytes + kHeaderBytes - 8 > std::numeric_limits<std::uint32_t>::max()) {
    return fail("too long for a WAVE file");
  }
  const auto channels = static_cast<std::uint16_t>(clip.channels);
  const auto rate = static_cast<std::uint32_t>(clip.sampleRate);

  std::vector<unsigned char> bytes;
  bytes.reserve(static_cast<std::size_t>(kHeaderBytes + dataBytes));
  PutTag(bytes, "RIFF");
  PutU32(bytes, static_cast<std::uint32_t>(dataBytes + kHeaderBytes - 8));
  PutTag(bytes, "WAVE");
  PutTag(bytes, "fmt ");
  PutU32(bytes, 16);  // size of the PCM format chunk
  PutU16(bytes, 1);   // PCM
  PutU16(bytes, channels);
  PutU32(bytes, rate);
  PutU32(bytes, rate * channels * 2u);                       // bytes per second
  PutU16(bytes, static_cast<std::uint16_t>(channels * 2u));  // bytes per frame
  PutU16(bytes, 16);                                         // bits per sample
  PutTag(bytes, "data");
  PutU32(bytes, static_cast<std::uint32_t>(dataBytes));
  for (float s : clip.samples) {
    // std::clamp lets NaN through, and lround has no defined result for it, so non-finite samples
    // become silence.
    const float clamped = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    const auto v = static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
    PutU16(bytes, static_cast<std::uint16_t>(v));
  }

  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) {
    return fail("cannot open the file for writing");
  }
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the stream's buffer, so a late write error shows up in the test below.
  file.close();
  if (!file) {
    // The file was created by us and holds a partial clip: take it away again.
    std::remove(path.c_str());
    return fail("writing the file failed");
  }
  return true;
}

}  // namespace ir::content
