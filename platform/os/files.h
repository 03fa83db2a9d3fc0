#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace talvek::os {

// The system's handle of an open file (a descriptor; a HANDLE on Windows), for the few writes
// a fatal fault may still make.
using NativeFile = std::intptr_t;
inline constexpr NativeFile kNoFile = -1;

// Writes all of it, retrying short writes. Safe in a fatal signal's handler.
bool WriteAll(NativeFile file, const void* data, std::size_t bytes);

// The system's text for the last failure of a call of this layer on this thread, and whether
// that failure was that nothing is at the path (or a folder on the way is missing).
std::string LastError();
bool LastWasMissing();

// What a path names, following symbolic links.
enum class FileKind { Regular, Folder, Pipe, Device, Socket, Other };
// None when nothing can be seen there (LastError() says why).
std::optional<FileKind> KindAt(const std::filesystem::path& path);

// An open file, read and written in binary on every system; closed with the object.
class File {
 public:
  enum class Mode {
    Read,     // an existing file; opening never waits on a pipe or a device
    Replace,  // created, or emptied, to write from its start (permissions 0644)
  };
  File() = default;
  // Takes the open handle over (kNoFile: not open).
  explicit File(NativeFile adopted) : file_(adopted) {}
  // Not open when the system refuses (LastError() says why).
  File(const std::filesystem::path& path, Mode mode);
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;

  bool IsOpen() const { return file_ != kNoFile; }
  NativeFile Native() const { return file_; }
  std::optional<FileKind> Kind() const;
  std::optional<std::uint64_t> Size() const;
  // Reads up to `bytes` from the current position, or at `offset` without moving it; the count
  // read, 0 at the end, none on a failure.
  std::optional<std::size_t> Read(void* to, std::size_t bytes);
  std::optional<std::size_t> ReadAt(std::uint64_t offset, void* to, std::size_t bytes) const;
  bool Write(const void* data, std::size_t bytes) { return WriteAll(file_, data, bytes); }
  // Cuts the file to `bytes` and writes on from there.
  bool Truncate(std::uint64_t bytes);
  // Flushes what was written to the disk.
  bool Sync();
  // Closes now, reporting the failure a full disk can leave until then.
  bool Close();

 private:
  NativeFile file_ = kNoFile;
};

// A small file read whole, told apart from what is not one: a pipe at the path cannot hold up
// the reading, and a file of more than maxBytes is not read past maxBytes + 1.
struct SmallFile {
  enum class Status { Read, Missing, Folder, NotRegular, TooLarge, Unreadable };
  Status status = Status::Missing;
  std::string text;    // when Read; when TooLarge, its first maxBytes + 1 bytes
  std::string reason;  // the system's text, when Unreadable
  // Why what is at the path cannot be used as a file, for a warning ("is a folder, not a
  // file"); empty when it was read, too large or missing.
  std::string Problem() const;
};
SmallFile ReadSmallFile(const std::filesystem::path& path, std::size_t maxBytes);
// The same of a file open for reading.
SmallFile ReadOpenedSmallFile(File& file, std::size_t maxBytes);

// Replaces the file as one step: the pieces go in order to a temporary file in the same folder,
// which is flushed to the disk and renamed over the file, so that a crash or a full disk leaves
// either the old file or the new one, whole. The file keeps its permissions; the folder must
// exist. `beforeRename` runs after the temporary file is flushed (for tests). Throws
// std::runtime_error naming the file and the reason.
void WriteFileAtomically(const std::filesystem::path& target,
                         std::initializer_list<std::string_view> pieces,
                         const std::function<void()>& beforeRename = {});

// Renames `from` to `to`, replacing whatever file is there, as one step. False on failure
// (LastError() says why).
bool RenameReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

// An exclusive lock on a file (created if need be), held until the object goes: another
// process that asks for it waits. Throws std::runtime_error naming the file and the reason.
class FileLock {
 public:
  explicit FileLock(const std::filesystem::path& lockFile);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  File file_;
};

}  // namespace talvek::os
