/*
 * Wraps the POSIX calls for files so that a failure comes back as false or none, with its cause
 * left in errno for LastError(); replacing a file and taking a lock throw instead. A File owns one
 * descriptor, and kNoFile marks that it has been moved away or closed, so nothing is closed twice.
 * WriteFileAtomically() writes through such a File and finishes with RenameReplacing(), and a
 * FileLock lasts as long as the File in it. LastError() and LastWasMissing() must be asked before
 * another call changes errno.
 */
#include "platform/os/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace talvek::os {

namespace fs = std::filesystem;

namespace {

int Fd(NativeFile file) {
  return static_cast<int>(file);
}

FileKind KindOf(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::Regular;
  if (S_ISDIR(mode)) return FileKind::Folder;
  if (S_ISFIFO(mode)) return FileKind::Pipe;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return FileKind::Device;
  if (S_ISSOCK(mode)) return FileKind::Socket;
  return FileKind::Other;
}

// The permissions a replacement keeps: the target's own, when it is a regular file.
mode_t KeptMode(const fs::path& target) {
  // A target of 0600 stays 0600; a missing one, or one that is no regular file, gives 0644. The
  // mask drops the file type and the set-id and sticky bits.
  struct stat st {};
  return ::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? st.st_mode & 0777 : 0644;
}

// The reason is read from errno here, so a caller comes straight from the failed call or puts
// errno back first.
[[noreturn]] void Fail(const fs::path& name, const std::string& doing) {
  throw std::runtime_error(name.string() + ": " + doing + ": " + LastError());
}

}  // namespace

// If 4 of 10 bytes go out, the next round writes the other 6. On false, part of the data may
// already be in the file.
bool WriteAll(NativeFile file, const void* data, std::size_t bytes) {
  const auto* from = static_cast<const unsigned char*>(data);
  while (bytes > 0) {
    const ssize_t n = ::write(Fd(file), from, bytes);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    from += n;
    bytes -= static_cast<std::size_t>(n);
  }
  return true;
}

std::string LastError() {
  return std::strerror(errno);
}

bool LastWasMissing() {
  return errno == ENOENT || errno == ENOTDIR;
}

std::optional<FileKind> KindAt(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return KindOf(st.st_mode);
}

File::File(const fs::path& path, Mode mode) {
  const int flags = mode == Mode::Read ? O_RDONLY | O_NONBLOCK | O_NOCTTY
                                       : O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY;
  // O_CLOEXEC keeps the descriptor out of programs the game starts. The process's umask can narrow
  // the 0644 of a new file.
  file_ = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
  if (file_ < 0) file_ = kNoFile;
}

File::~File() {
  if (IsOpen()) ::close(Fd(file_));
}

File::File(File&& other) noexcept : file_(std::exchange(other.file_, kNoFile)) {}

File& File::operator=(File&& other) noexcept {
  // Without this check a move onto itself would close the file it is meant to keep.
  if (this != &other) {
    if (IsOpen()) ::close(Fd(file_));
    file_ = std::exchange(other.file_, kNoFile);
  }
  return *this;
}

std::optional<FileKind> File::Kind() const {
  struct stat st {};
  if (::fstat(Fd(file_), &st) != 0) return std::nullopt;
  return KindOf(st.st_mode);
}

std::optional<std::uint64_t> File::Size() const {
  struct stat st {};
  if (::fstat(Fd(file_), &st) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

std::optional<std::size_t> File::Read(void* to, std::size_t bytes) {
  while (true) {
    const ssize_t n = ::read(Fd(file_), to, bytes);
    // Fewer bytes than asked for is not yet the end of the file; only 0 is, so a caller that wants
    // more reads again.
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) return std::nullopt;
  }
}

std::optional<std::size_t> File::ReadAt(std::uint64_t offset, void* to, std::size_t bytes) const {
  while (true) {
    const ssize_t n = ::pread(Fd(file_), to, bytes, static_cast<off_t>(offset));
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) return std::nullopt;
  }
}

bool File::Truncate(std::uint64_t bytes) {
  // ftruncate leaves the position alone: after cutting 100 written bytes to 40, the next write
  // would land at 100 and leave zeros between, hence the seek.
  return ::ftruncate(Fd(file_), static_cast<off_t>(bytes)) == 0 &&
         ::lseek(Fd(file_), static_cast<off_t>(bytes), SEEK_SET) >= 0;
}

bool File::Sync() {
  return ::fsync(Fd(file_)) == 0;
}

bool File::Close() {
  // The handle is forgotten before the result is known: Linux releases the descriptor even when
  // close fails, and the destructor must not close a number that may since belong to another file.
  const int result = ::close(Fd(std::exchange(file_, kNoFile)));
  return result == 0;
}

SmallFile ReadSmallFile(const fs::path& path, std::size_t maxBytes) {
  File file(path, File::Mode::Read);
  if (file.IsOpen()) return ReadOpenedSmallFile(file, maxBytes);
  SmallFile small;
  // Only ENOENT keeps the default status, Missing. ENOTDIR becomes Unreadable here, although
  // LastWasMissing() counts it as missing.
  if (!(errno == ENOENT)) {
    small.status = SmallFile::Status::Unreadable;
    small.reason = LastError();
  }
  return small;
}

void WriteFileAtomically(const fs::path& target, std::initializer_list<std::string_view> pieces,
                         const std::function<void()>& beforeRename) {
  const fs::path folder = target.parent_path();
  // mkostemp writes the name it chose over the six X's, so from then on this string names the real
  // file for the rename, the messages and the clean-up. It is in the target's folder because a
  // rename cannot cross file systems.
  std::string temporary = (folder / (target.filename().string() + ".tmp-XXXXXX")).string();
  File file(static_cast<NativeFile>(::mkostemp(temporary.data(), O_CLOEXEC)));
  if (!file.IsOpen()) Fail(temporary, "cannot create");
  try {
    // mkostemp creates the file as 0600, so the mode has to be set; fchmod is not narrowed by the
    // umask.
    if (::fchmod(Fd(file.Native()), KeptMode(target)) != 0)
      Fail(temporary, "cannot set its permissions");
    for (const std::string_view piece : pieces)
      if (!file.Write(piece.data(), piece.size())) Fail(temporary, "cannot write");
    // Flushed before the rename: otherwise a crash could leave the target's name on contents that
    // never reached the disk.
    if (!file.Sync()) Fail(temporary, "cannot flush");
    // Closed before the rename too, so that an error reported this late still leaves the old file
    // in place.
    if (!file.Close()) Fail(temporary, "cannot write");
    if (beforeRename) beforeRename();
    if (!RenameReplacing(temporary, target)) Fail(target, "cannot replace");
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
  // The rename itself reaches the disk with the folder.
  const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // By now the file is replaced, so a folder that cannot be opened or flushed is not reported as a
  // failure.
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

bool RenameReplacing(const fs::path& from, const fs::path& to) {
  return ::rename(from.c_str(), to.c_str()) == 0;
}

FileLock::FileLock(const fs::path& lockFile) {
  const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) Fail(lockFile, "cannot open the lock");
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    // close may change errno, which Fail() reads for its message.
    const int error = errno;
    ::close(fd);
    errno = error;
    Fail(lockFile, "cannot lock");
  }
  file_ = File(static_cast<NativeFile>(fd));
}

// Destroying file_ closes the descriptor, which lets the lock go; the lock file itself stays on
// the disk.
FileLock::~FileLock() = default;

}  // namespace talvek::os
