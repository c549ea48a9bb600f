#pragma once
// A fresh data folder for one benchmark run, removed afterwards: the benches
// run the game with its real SQLite preference store (in /tmp), as a player's
// game does, so the store's transactions are part of every figure.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace ir::bench {

class BenchDataFolder {
public:
  BenchDataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ir-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~BenchDataFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  BenchDataFolder(const BenchDataFolder&) = delete;
  BenchDataFolder& operator=(const BenchDataFolder&) = delete;

  // Empty when no folder could be made.
  const std::filesystem::path& path() const { return path_; }

private:
  std::filesystem::path path_;
};

}  // namespace ir::bench
