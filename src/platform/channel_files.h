#pragma once
// The files behind the script's channels: open in a mode, buffered writes
// and reads, end-of-file, length, position and seek, and the file-system
// operations of KILL, NAME and FILEEXISTS. Part of the platform seam: no
// system header leaks out.
//
// A file is known by a handle, 1..FILE_HANDLE_COUNT (0 = none). Writes are
// buffered; the buffer goes to disk on close, seek, a length query, a read
// after a write, when full, and at process exit (every still-open file is
// flushed then). Built with TARVEL_FILES_WRITE_THROUGH (the WebAssembly
// builds: in the browser a run may be ended at any moment, with no exit to
// flush at, and the page keeps each write as it is made) every write goes
// to the file at once instead. A write that fails (full disk, a position
// beyond what the file system allows) is kept as the file's error:
// file_write_error and file_close tell it, and later writes to that file
// are dropped. file_close_all uses only async-signal-safe calls, so it may
// run from the Ctrl+C handler. Positions are byte offsets from 0.

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvel::platform {

// Files open at once: every channel plus spare handles for the
// file-exists test.
inline constexpr int32_t FILE_HANDLE_COUNT = 40;

enum class FileOpenMode : uint8_t {
  READ,        // sequential reading; the file must exist
  WRITE,       // sequential writing; created, or emptied when it exists
  APPEND,      // sequential writing at the end; created when missing
  READ_WRITE,  // reading and writing at any position; created when missing
};

// Whether a handle is free for file_open.
[[nodiscard]] bool file_handle_available();
// Opens the named file as written (no trimming). Returns its handle, or 0
// when no handle is free or the system refuses (missing file for READ, a
// folder, no permission).
[[nodiscard]] int32_t file_open(const std::string& name, FileOpenMode mode);
// Writes what is buffered and closes; an unknown handle does nothing.
// Returns 0, or the system's error number of the file's first failed write
// (also one of this last flush, or of the close itself).
int file_close(int32_t handle);
// Closes every open file after writing its buffer (async-signal-safe).
void file_close_all();

// Appends bytes at the file position (buffered).
void file_write(int32_t handle, std::string_view bytes);
// The system's error number of the file's first failed write, or 0.
[[nodiscard]] int file_write_error(int32_t handle);
// The byte at the file position (0-255) without taking it, or -1 at the
// end of the file.
[[nodiscard]] int file_peek_byte(int32_t handle);
// Takes the byte at the file position, or -1 at the end.
int file_read_byte(int32_t handle);
// True when no byte is left to read at the position.
[[nodiscard]] bool file_at_end(int32_t handle);
// The length in bytes, buffered writes included.
[[nodiscard]] int64_t file_length(int32_t handle);
// The position, from 0.
[[nodiscard]] int64_t file_position(int32_t handle);
// Moves the position (from 0); false for a negative position.
bool file_seek(int32_t handle, int64_t position);

// Whether the named file can be opened for reading.
[[nodiscard]] bool file_exists(const std::string& name);
// Deletes the named file (not a folder); false on failure.
[[nodiscard]] bool file_delete(const std::string& name);
// Renames a file; refuses (false) when the new name already exists, so no
// other file is replaced.
[[nodiscard]] bool file_rename(const std::string& old_name, const std::string& new_name);

}  // namespace tarvel::platform
