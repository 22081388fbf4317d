// Buffered files for the script's channels, on POSIX descriptors.
//
// Each handle owns one buffer that holds either bytes read ahead from the
// file or bytes written and not yet on disk (`dirty`). Reads and writes use
// explicit offsets (pread/pwrite), so switching between them only moves
// `base`. Buffers are allocated on the first open of a handle and kept, so
// closing needs no allocator call and file_close_all is signal-safe.
#include "platform/channel_files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace tarvel::platform {
namespace {

// Bytes a handle buffers before it writes them or reads ahead.
constexpr size_t kFileBufferBytes = 16 * 1024;
// Permission bits of a created file (the umask applies).
constexpr mode_t kCreateMode = 0666;

struct OpenFile {
  int fd = -1;
  bool seekable = true;          // regular file: pread/pwrite at `base`
  bool readable = true;          // not opened for writing only
  std::unique_ptr<char[]> data;  // kFileBufferBytes, kept across opens
  int64_t base = 0;              // file offset of data[0]
  size_t used = 0;               // valid bytes in data
  size_t cursor = 0;             // next byte to read in data
  bool dirty = false;            // data[0..used) is written but not on disk
  int error = 0;                 // first failed write's error number; later writes are dropped
};

std::array<OpenFile, FILE_HANDLE_COUNT> files;
bool exit_flush_registered = false;

OpenFile* file_of(int32_t handle) {
  if (handle < 1 || handle > FILE_HANDLE_COUNT) return nullptr;
  OpenFile& f = files[static_cast<size_t>(handle - 1)];
  return f.fd >= 0 ? &f : nullptr;
}

// Writes all bytes at `offset`, retrying after interruptions; a write
// error (the disk is full or gone, the offset too large) is kept in
// f.error and the rest dropped.
void write_all(OpenFile& f, const char* bytes, size_t count, int64_t offset) {
  while (count > 0 && f.error == 0) {
    const ssize_t n = f.seekable ? ::pwrite(f.fd, bytes, count, offset) : ::write(f.fd, bytes, count);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) f.error = errno;
    if (n == 0) f.error = EIO;  // nothing taken: the device will take nothing
    if (n <= 0) return;
    bytes += n;
    count -= static_cast<size_t>(n);
    offset += n;
  }
}

// Puts written bytes on disk; afterwards the buffer is empty at the
// current position.
void flush(OpenFile& f) {
  if (f.dirty) {
    write_all(f, f.data.get(), f.used, f.base);
    f.base += static_cast<int64_t>(f.used);
    f.dirty = false;
  } else {
    f.base += static_cast<int64_t>(f.cursor);
  }
  f.used = 0;
  f.cursor = 0;
}

// Reads ahead from the current position; false at the end of the file.
bool fill(OpenFile& f) {
  flush(f);
  for (;;) {
    const ssize_t n = f.seekable ? ::pread(f.fd, f.data.get(), kFileBufferBytes, f.base)
                                 : ::read(f.fd, f.data.get(), kFileBufferBytes);
    if (n < 0 && errno == EINTR) continue;
    f.used = n > 0 ? static_cast<size_t>(n) : 0;
    return f.used > 0;
  }
}

int open_flags(FileOpenMode mode) {
  switch (mode) {
    case FileOpenMode::READ: return O_RDONLY;
    case FileOpenMode::WRITE: return O_WRONLY | O_CREAT | O_TRUNC;
    case FileOpenMode::APPEND: return O_WRONLY | O_CREAT | O_APPEND;
    case FileOpenMode::READ_WRITE: return O_RDWR | O_CREAT;
  }
  return O_RDONLY;
}

// The first closed handle's slot, or nullptr.
OpenFile* free_slot(int32_t& handle) {
  for (size_t i = 0; i < files.size(); ++i) {
    if (files[i].fd < 0) {
      handle = static_cast<int32_t>(i + 1);
      return &files[i];
    }
  }
  return nullptr;
}

// A name the system can take whole: not empty and without a NUL byte (a
// NUL would cut it short and name another file).
bool usable_name(const std::string& name) {
  return !name.empty() && name.find('\0') == std::string::npos;
}

int close_file(OpenFile& f) {
  flush(f);
  if (::close(f.fd) != 0 && f.error == 0 && errno != EINTR) f.error = errno;
  const int error = f.error;
  f.fd = -1;
  f.base = 0;
  f.error = 0;
  return error;
}

}  // namespace

bool file_handle_available() {
  int32_t handle = 0;
  return free_slot(handle) != nullptr;
}

int32_t file_open(const std::string& name, FileOpenMode mode) {
  int32_t handle = 0;
  OpenFile* f = free_slot(handle);
  if (!f || !usable_name(name)) return 0;
  const int fd = ::open(name.c_str(), open_flags(mode) | O_CLOEXEC, kCreateMode);
  if (fd < 0) return 0;
  struct stat info {};
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    ::close(fd);
    return 0;
  }
  if (!f->data) f->data = std::make_unique<char[]>(kFileBufferBytes);
  f->fd = fd;
  f->seekable = S_ISREG(info.st_mode) || S_ISBLK(info.st_mode);
  f->readable = mode == FileOpenMode::READ || mode == FileOpenMode::READ_WRITE;
  f->base = mode == FileOpenMode::APPEND && f->seekable ? static_cast<int64_t>(info.st_size) : 0;
  f->used = 0;
  f->cursor = 0;
  f->dirty = false;
  f->error = 0;
  if (!exit_flush_registered) {
    exit_flush_registered = true;
    std::atexit(file_close_all);
  }
  return handle;
}

int file_close(int32_t handle) {
  OpenFile* f = file_of(handle);
  return f ? close_file(*f) : 0;
}

void file_close_all() {
  for (OpenFile& f : files)
    if (f.fd >= 0) (void)close_file(f);
}

void file_write(int32_t handle, std::string_view bytes) {
  OpenFile* f = file_of(handle);
  if (!f || f->error != 0) return;
  if (!f->dirty) {
    flush(*f);  // drop read-ahead: writing starts at the read position
    f->dirty = true;
  }
  while (!bytes.empty()) {
    const size_t room = kFileBufferBytes - f->used;
    const size_t k = bytes.size() < room ? bytes.size() : room;
    std::memcpy(f->data.get() + f->used, bytes.data(), k);
    f->used += k;
    bytes.remove_prefix(k);
    if (f->used == kFileBufferBytes) {
      flush(*f);
      if (f->error != 0) return;
      f->dirty = true;
    }
  }
#ifdef TARVEL_FILES_WRITE_THROUGH
  // Every write reaches the file at once (see channel_files.h).
  flush(*f);
#endif
}

int file_write_error(int32_t handle) {
  const OpenFile* f = file_of(handle);
  return f ? f->error : 0;
}

int file_peek_byte(int32_t handle) {
  OpenFile* f = file_of(handle);
  if (!f || !f->readable) return -1;  // a write-only file is always at its end
  if (f->dirty || f->cursor >= f->used) {
    if (!fill(*f)) return -1;
  }
  return static_cast<unsigned char>(f->data[f->cursor]);
}

int file_read_byte(int32_t handle) {
  const int c = file_peek_byte(handle);
  if (c >= 0) ++file_of(handle)->cursor;
  return c;
}

bool file_at_end(int32_t handle) { return file_peek_byte(handle) < 0; }

int64_t file_length(int32_t handle) {
  OpenFile* f = file_of(handle);
  if (!f) return 0;
  if (f->dirty) flush(*f);
  struct stat info {};
  if (fstat(f->fd, &info) != 0) return 0;
  return static_cast<int64_t>(info.st_size);
}

int64_t file_position(int32_t handle) {
  const OpenFile* f = file_of(handle);
  if (!f) return 0;
  return f->base + static_cast<int64_t>(f->dirty ? f->used : f->cursor);
}

bool file_seek(int32_t handle, int64_t position) {
  OpenFile* f = file_of(handle);
  if (!f || position < 0) return false;
  flush(*f);
  f->base = position;
  return true;
}

bool file_exists(const std::string& name) {
  if (!usable_name(name)) return false;
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  const bool readable_file = fstat(fd, &info) == 0 && !S_ISDIR(info.st_mode);
  ::close(fd);
  return readable_file;
}

bool file_delete(const std::string& name) { return usable_name(name) && ::unlink(name.c_str()) == 0; }

bool file_rename(const std::string& old_name, const std::string& new_name) {
  if (!usable_name(old_name) || !usable_name(new_name)) return false;
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, old_name.c_str(), AT_FDCWD, new_name.c_str(), RENAME_NOREPLACE) == 0)
    return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
#endif
  // A file system (or C library) without the no-replace flag: test, then rename.
  struct stat info {};
  if (::lstat(new_name.c_str(), &info) == 0) return false;
  return ::rename(old_name.c_str(), new_name.c_str()) == 0;
}

}  // namespace tarvel::platform
