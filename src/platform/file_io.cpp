/*
 * Reads whole files into memory and replaces them through a temporary file in the same folder. A
 * replacement flushes and closes the temporary file before renaming it over the target, since a
 * rename first could leave the target's name on bytes not yet on the disk. Problems come back as
 * text, the first one found winning.
 */
#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace ir::platform {

namespace {

std::string Errno() { return std::strerror(errno); }

bool WriteAll(int fd, std::string_view bytes) {
  // write may take only part of the bytes: if it takes 6 of 10, the next turn offers the last 4.
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Makes the rename itself durable: the folder's entry is flushed too.
void SyncFolder(const std::filesystem::path& folder) {
  // An empty folder means the path had no parent part, so the target lies in the current
  // directory.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  // An empty file sets the fail bit on bytes, not on in, so it gives an empty text rather than
  // nothing.
  if (in.bad()) return std::nullopt;
  return std::move(bytes).str();
}

std::string WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  const std::filesystem::path folder = path.parent_path();
  std::error_code ec;
  if (!folder.empty()) {
    std::filesystem::create_directories(folder, ec);
    if (ec) return "cannot make the folder " + folder.string() + " for " + path.string() + ": " + ec.message();
  }
  // mkstemp makes the temporary file's name unique, so concurrent writers of
  // one file never share a temporary file.
  std::string pattern = path.string() + ".tmp-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  // mkostemp fills in the X's in place, so it needs a writable, zero-terminated buffer.
  name.push_back('\0');
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return "cannot write " + path.string() + ": cannot create a temporary file: " + Errno();
  const std::filesystem::path temporary(name.data());
  std::string problem;
  if (::fchmod(fd, 0644) != 0)
    problem = "cannot set the permissions of " + temporary.string() + ": " + Errno();
  else if (!WriteAll(fd, bytes))
    problem = "cannot write " + temporary.string() + ": " + Errno();
  else if (::fsync(fd) != 0)
    problem = "cannot flush " + temporary.string() + " to the disk: " + Errno();
  // Runs after a failure too, so the descriptor is not leaked, but never overwrites an earlier
  // problem.
  if (::close(fd) != 0 && problem.empty()) problem = "cannot close " + temporary.string() + ": " + Errno();
  if (problem.empty()) {
    std::filesystem::rename(temporary, path, ec);
    if (ec) problem = "cannot replace " + path.string() + " by " + temporary.string() + ": " + ec.message();
  }
  if (!problem.empty()) {
    std::filesystem::remove(temporary, ec);
    return problem;
  }
  SyncFolder(folder);
  return {};
}

}  // namespace ir::platform
