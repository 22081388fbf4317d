// Whole-file reading and writing, folders and the environment for the
// driver.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <utility>

#include "platform/platform.h"

namespace tarvel::platform {
namespace {

// Turns failed system calls into plain return values, an empty string, false or nullopt, without
// the reason. The functions share no state and need no order of calls. A read gives up above the
// size limit, and as an empty result can also mean an empty file, a separate size query tells an
// oversized file apart.
constexpr size_t kMaxWholeFileBytes = static_cast<size_t>(MAX_WHOLE_FILE_BYTES);
// Bytes taken per read.
constexpr size_t kReadChunkBytes = 64 * 1024;

// Closes the descriptor on every way out.
struct FileDescriptor {
  int fd;
  ~FileDescriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

std::string read_whole_file(const std::string& path) {
  FileDescriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.fd < 0) return {};
  struct stat info {};
  if (fstat(file.fd, &info) != 0) return {};
  if (S_ISREG(info.st_mode)) {
    if (static_cast<uint64_t>(info.st_size) > kMaxWholeFileBytes) return {};
  }
  std::string bytes;
  if (S_ISREG(info.st_mode)) bytes.reserve(static_cast<size_t>(info.st_size));
  // On the heap: the whole stack may be smaller than a chunk (ulimit -s 64).
  const auto chunk = std::make_unique<char[]>(kReadChunkBytes);
  for (;;) {
    ssize_t n = ::read(file.fd, chunk.get(), kReadChunkBytes);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return {};  // e.g. a directory
    if (n == 0) break;
    // Checked again here because a pipe has no size to test beforehand and a regular file may grow
    // after fstat.
    if (bytes.size() + static_cast<size_t>(n) > kMaxWholeFileBytes) return {};
    bytes.append(chunk.get(), static_cast<size_t>(n));
  }
  return bytes;
}

bool write_whole_file(const std::string& path, std::string_view bytes) {
  FileDescriptor file{::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
  if (file.fd < 0) return false;
  while (!bytes.empty()) {
    ssize_t n = ::write(file.fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  // Closing here lets a late write error make the result false; fd is set to -1 first, so the
  // destructor does not close it twice.
  return ::close(std::exchange(file.fd, -1)) == 0;
}

std::optional<std::string> environment_variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

bool make_folders(const std::string& path) {
  // Starting at 1 skips a leading slash: /a/b gives /a, then the whole path once find returns
  // npos.
  for (size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    const std::string part = path.substr(0, end);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (end == std::string::npos) break;
  }
  // mkdir reports EEXIST for a plain file too, so the final path is checked to be a writable
  // folder.
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
         ::access(path.c_str(), W_OK) == 0;
}

std::string executable_path() {
  char buffer[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer);
  // readlink cuts a long target without an error, so a completely filled buffer counts as failure.
  if (n <= 0 || static_cast<size_t>(n) >= sizeof buffer) return {};
  return std::string(buffer, static_cast<size_t>(n));
}

bool file_too_large_to_read(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         static_cast<uint64_t>(info.st_size) > kMaxWholeFileBytes;
}

}  // namespace tarvel::platform
