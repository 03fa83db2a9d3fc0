/*
 * Implements file access on Win32 handles: opening, reading, flushing, locking, and replacing a
 * file's content in one step. A NativeFile is a HANDLE in another type, with kNoFile in place of
 * INVALID_HANDLE_VALUE, and Handle and FromHandle convert between the two. Failures mostly come
 * back as false or nullopt, with the reason left in the thread's last error, so LastError and
 * LastWasMissing have to be asked before another system call overwrites it. The atomic write and
 * the lock throw instead.
 */
#include "platform/os/files.h"

#include <windows.h>

#include <atomic>
#include <stdexcept>
#include <utility>

#include "platform/os/paths.h"
#include "platform/os/win32/text.h"

namespace talvek::os {

namespace fs = std::filesystem;

namespace {

HANDLE Handle(NativeFile file) {
  return reinterpret_cast<HANDLE>(file);
}

NativeFile FromHandle(HANDLE handle) {
  return handle == INVALID_HANDLE_VALUE ? kNoFile : reinterpret_cast<NativeFile>(handle);
}

// Opens without asking for any access, only to look at what is there.
HANDLE OpenToLook(const fs::path& path) {
  // Access 0 is enough to query type and attributes, and sharing everything lets others go on
  // using the file. Without backup semantics CreateFileW would not open a folder.
  return CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

std::optional<FileKind> KindOf(HANDLE handle) {
  switch (GetFileType(handle)) {
    case FILE_TYPE_DISK: {
      BY_HANDLE_FILE_INFORMATION info{};
      if (!GetFileInformationByHandle(handle, &info)) return std::nullopt;
      return info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? FileKind::Folder
                                                              : FileKind::Regular;
    }
    case FILE_TYPE_PIPE:
      return FileKind::Pipe;
    case FILE_TYPE_CHAR:
      return FileKind::Device;
    default:
      // FILE_TYPE_UNKNOWN is both an answer and the failure value; the last error tells the two
      // apart.
      return GetLastError() == NO_ERROR ? std::optional(FileKind::Other) : std::nullopt;
  }
}

[[noreturn]] void Fail(const fs::path& name, const std::string& doing) {
  throw std::runtime_error(Utf8(name) + ": " + doing + ": " + LastError());
}

// A name beside the target that no other writer of this process or another picks.
fs::path TemporaryBeside(const fs::path& target) {
  // The process id separates processes and the counter the calls within one: process 420's first
  // temporary for save.dat is save.dat.tmp-420-1. It lies in the target's own folder, so the later
  // rename stays on one volume.
  static std::atomic<unsigned> count = 0;
  fs::path name = target;
  name += L".tmp-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++count);
  return name;
}

}  // namespace

// WriteFile takes a 32-bit count and may write less than asked, so this goes in chunks of at most
// 1 GiB and moves on by what was written: 2.5 GiB goes out as 1, 1 and 0.5. Zero bytes succeed
// without a call. The fault handler uses this too, so it must not allocate.
bool WriteAll(NativeFile file, const void* data, std::size_t bytes) {
  const auto* from = static_cast<const unsigned char*>(data);
  while (bytes > 0) {
    const DWORD chunk = bytes > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes);
    DWORD written = 0;
    if (!WriteFile(Handle(file), from, chunk, &written, nullptr)) return false;
    from += written;
    bytes -= written;
  }
  return true;
}

std::string LastError() {
  // Read before anything else, as the calls below may change it.
  const DWORD code = GetLastError();
  wchar_t* text = nullptr;
  // The system allocates the text and stores its address through the cast pointer, so LocalFree
  // has to release it. No arguments are passed for inserts such as %1, hence IGNORE_INSERTS.
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message(text ? text : L"", n);
  LocalFree(text);
  // System messages end in a full stop and a line break, which would spoil a longer message built
  // around them.
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                              message.back() == L'.' || message.back() == L' '))
    message.pop_back();
  if (message.empty()) return "system error " + std::to_string(code);
  return Narrow(message);
}

bool LastWasMissing() {
  const DWORD code = GetLastError();
  // The second code means that a folder on the way is missing, not just the last name.
  return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
}

std::optional<FileKind> KindAt(const fs::path& path) {
  const HANDLE handle = OpenToLook(path);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  const std::optional<FileKind> kind = KindOf(handle);
  CloseHandle(handle);
  return kind;
}

File::File(const fs::path& path, Mode mode) {
  // Reading lets others write, rename or delete the file meanwhile; writing lets them only read,
  // and CREATE_ALWAYS empties a file that exists.
  const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  // A folder opens too (with backup semantics), so that reading it says it is one.
  file_ = mode == Mode::Read
              ? FromHandle(CreateFileW(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_BACKUP_SEMANTICS, nullptr))
              : FromHandle(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                       CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

File::~File() {
  if (IsOpen()) CloseHandle(Handle(file_));
}

File::File(File&& other) noexcept : file_(std::exchange(other.file_, kNoFile)) {}

File& File::operator=(File&& other) noexcept {
  // Without this check a move onto itself would close the handle and then keep it.
  if (this != &other) {
    if (IsOpen()) CloseHandle(Handle(file_));
    file_ = std::exchange(other.file_, kNoFile);
  }
  return *this;
}

std::optional<FileKind> File::Kind() const {
  return KindOf(Handle(file_));
}

std::optional<std::uint64_t> File::Size() const {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(Handle(file_), &size)) return std::nullopt;
  return static_cast<std::uint64_t>(size.QuadPart);
}

// May return fewer bytes than asked, and at most 1 GiB a call; 0 means the end. A pipe whose
// writer has closed reports a broken pipe, which counts as the end too.
std::optional<std::size_t> File::Read(void* to, std::size_t bytes) {
  DWORD got = 0;
  const DWORD chunk = bytes > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes);
  if (!ReadFile(Handle(file_), to, chunk, &got, nullptr)) {
    if (GetLastError() == ERROR_BROKEN_PIPE || GetLastError() == ERROR_HANDLE_EOF) return 0;
    return std::nullopt;
  }
  return got;
}

std::optional<std::size_t> File::ReadAt(std::uint64_t offset, void* to, std::size_t bytes) const {
  // A read at an offset moves a handle's position on Windows: it is put back.
  LARGE_INTEGER zero{}, position{};
  if (!SetFilePointerEx(Handle(file_), zero, &position, FILE_CURRENT)) return std::nullopt;
  OVERLAPPED at{};
  // The offset goes in as two 32-bit halves: 0x100000010 is high 1, low 0x10.
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD got = 0;
  const DWORD chunk = bytes > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes);
  const bool read = ReadFile(Handle(file_), to, chunk, &got, &at);
  // A read at or past the end fails with this code when an offset is given. It is checked here
  // because restoring the position may change the last error.
  const bool ended = !read && GetLastError() == ERROR_HANDLE_EOF;
  SetFilePointerEx(Handle(file_), position, nullptr, FILE_BEGIN);
  if (!read && !ended) return std::nullopt;
  return ended ? 0 : got;
}

bool File::Truncate(std::uint64_t bytes) {
  LARGE_INTEGER at{};
  at.QuadPart = static_cast<LONGLONG>(bytes);
  // Leaves the position at the new end; a size beyond the present one extends the file.
  return SetFilePointerEx(Handle(file_), at, nullptr, FILE_BEGIN) && SetEndOfFile(Handle(file_));
}

bool File::Sync() {
  return FlushFileBuffers(Handle(file_));
}

bool File::Close() {
  // The handle is given up before it is closed, so the destructor does not close it a second time
  // even if this fails.
  return CloseHandle(Handle(std::exchange(file_, kNoFile)));
}

SmallFile ReadSmallFile(const fs::path& path, std::size_t maxBytes) {
  File file(path, File::Mode::Read);
  if (file.IsOpen()) return ReadOpenedSmallFile(file, maxBytes);
  SmallFile small;
  // A missing file is no error: the status keeps its default and there is no reason text.
  if (!(LastWasMissing())) {
    small.status = SmallFile::Status::Unreadable;
    small.reason = LastError();
  }
  return small;
}

void WriteFileAtomically(const fs::path& target, std::initializer_list<std::string_view> pieces,
                         const std::function<void()>& beforeRename) {
  // The target is untouched until the rename, so a failure before it, an exception from
  // beforeRename included, costs only the temporary.
  const fs::path temporary = TemporaryBeside(target);
  // CREATE_NEW fails on a name already taken instead of emptying that file.
  File file(FromHandle(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL, nullptr)));
  if (!file.IsOpen()) Fail(temporary, "cannot create");
  try {
    for (const std::string_view piece : pieces)
      if (!file.Write(piece.data(), piece.size())) Fail(temporary, "cannot write");
    // Flushed before the rename, or a power cut could leave the target's name on data that never
    // reached the disk.
    if (!file.Sync()) Fail(temporary, "cannot flush");
    // It was opened with no sharing, so it could not be renamed while still open.
    if (!file.Close()) Fail(temporary, "cannot write");
    if (beforeRename) beforeRename();
    if (!RenameReplacing(temporary, target)) Fail(target, "cannot replace");
  } catch (...) {
    // Closes the handle first, as an open file without delete sharing cannot be deleted.
    file = File();
    DeleteFileW(temporary.c_str());
    throw;
  }
}

bool RenameReplacing(const fs::path& from, const fs::path& to) {
  return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

FileLock::FileLock(const fs::path& lockFile) {
  const HANDLE handle = CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) Fail(lockFile, "cannot open the lock");
  OVERLAPPED whole{};
  // Waits for as long as another holder has the lock. The range may reach past the end of the
  // file, so an empty lock file will do.
  if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole)) {
    // CloseHandle may change the last error that Fail is about to report.
    const DWORD error = GetLastError();
    CloseHandle(handle);
    SetLastError(error);
    Fail(lockFile, "cannot lock");
  }
  file_ = File(FromHandle(handle));
}

// Closing the handle lets the lock go.
FileLock::~FileLock() = default;

}  // namespace talvek::os
