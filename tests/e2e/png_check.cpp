// Checks that a screenshot shows a scene: not blank (several colours, none
// covering nearly everything) and, when asked, that given colours are among
// the dominant ones. Prints the dominant colours either way.
//   ir_e2e_png_check FILE [--expect RRGGBB[:MIN_SHARE]]...
// Exit 0 when the picture passes, 1 when it does not, 2 on bad arguments or
// an unreadable file.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "frontend/headless/png_io.h"

namespace {

struct Expect {
  unsigned rgb;
  double minShare;
};

// Colours are compared in 16 levels per channel so that antialiased edges
// fall in with their neighbours.
unsigned Bucket(unsigned r, unsigned g, unsigned b) { return ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FILE [--expect RRGGBB[:MIN_SHARE]]...\n", argv[0]);
    return 2;
  }
  std::vector<Expect> expects;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg != "--expect" || i + 1 >= argc) {
      std::fprintf(stderr, "png_check: unknown argument '%s'\n", arg.c_str());
      return 2;
    }
    const std::string v = argv[++i];
    char* end = nullptr;
    const unsigned long rgb = std::strtoul(v.substr(0, 6).c_str(), &end, 16);
    if (v.size() < 6 || *end != '\0') {
      std::fprintf(stderr, "png_check: --expect needs RRGGBB, not '%s'\n", v.c_str());
      return 2;
    }
    const double share = v.size() > 7 && v[6] == ':' ? std::atof(v.c_str() + 7) : 0.01;
    expects.push_back({static_cast<unsigned>(rgb), share});
  }
  ir::frontend::RgbaImage img;
  if (std::string error = ir::frontend::ReadPng(argv[1], img); !error.empty()) {
    std::fprintf(stderr, "png_check: %s\n", error.c_str());
    return 2;
  }
  std::map<unsigned, long> counts;
  for (size_t i = 0; i + 3 < img.pixels.size(); i += 4)
    ++counts[Bucket(img.pixels[i], img.pixels[i + 1], img.pixels[i + 2])];
  const double total = static_cast<double>(img.width) * img.height;
  std::vector<std::pair<long, unsigned>> ranked;
  for (auto [bucket, n] : counts) ranked.emplace_back(n, bucket);
  std::sort(ranked.rbegin(), ranked.rend());
  std::printf("png_check: %s %d x %d, %zu colour buckets; dominant:", argv[1], img.width, img.height, counts.size());
  for (size_t i = 0; i < std::min<size_t>(5, ranked.size()); ++i) {
    const unsigned b = ranked[i].second;
    std::printf(" %X%X%X~%.1f%%", (b >> 8) & 15, (b >> 4) & 15, b & 15,
                100.0 * static_cast<double>(ranked[i].first) / total);
  }
  std::printf("\n");
  int failures = 0;
  // Not blank: no colour covers more than 98 %, and at least three cover 0.2 % each.
  const long visible = std::count_if(ranked.begin(), ranked.end(),
                                     [&](auto& r) { return static_cast<double>(r.first) >= total * 0.002; });
  if (ranked.empty() || static_cast<double>(ranked[0].first) > total * 0.98 || visible < 3) {
    std::printf("png_check: FAIL the picture is blank or nearly so\n");
    ++failures;
  }
  for (const Expect& e : expects) {
    const unsigned b = Bucket((e.rgb >> 16) & 255, (e.rgb >> 8) & 255, e.rgb & 255);
    const double share = counts.contains(b) ? static_cast<double>(counts[b]) / total : 0;
    if (share < e.minShare) {
      std::printf("png_check: FAIL colour %06X covers %.2f%%, expected at least %.2f%%\n", e.rgb, share * 100,
                  e.minShare * 100);
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
