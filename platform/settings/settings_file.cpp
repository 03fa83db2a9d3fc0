#include "platform/settings/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace talvek::platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDefaultsUsed = "the default settings are used";

std::string Reason(int error) {
  return std::strerror(error);
}

// Closes a descriptor when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }
  // Closes now, reporting the error a full disk can leave until close.
  int Close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

void WriteAll(int fd, const std::string& text, const fs::path& name) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw std::runtime_error(name.string() + ": cannot write: " + Reason(errno));
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

std::optional<fs::path> SettingsPath(const char* xdgConfigHome, const char* home) {
  if (xdgConfigHome && xdgConfigHome[0] == '/')
    return fs::path(xdgConfigHome) / "talvek" / "settings.toml";
  if (home && home[0] == '/') return fs::path(home) / ".config" / "talvek" / "settings.toml";
  return std::nullopt;
}

std::optional<fs::path> SettingsPath() {
  return SettingsPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

SettingsFile::Loaded SettingsFile::Load() const {
  Loaded loaded;
  const std::string name = path_.string();
  const auto unusable = [&](const std::string& problem) {
    loaded.warnings.push_back(name + ": " + problem + "; " + kDefaultsUsed);
    return loaded;
  };
  // Non-blocking, so that a named pipe at the path cannot hold up the start.
  Descriptor fd(::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.Get() < 0) {
    if (errno == ENOENT) return loaded;
    loaded.present = true;
    return unusable("cannot read it: " + Reason(errno));
  }
  loaded.present = true;
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0) return unusable("cannot read it: " + Reason(errno));
  if (S_ISDIR(st.st_mode)) return unusable("is a folder, not a file");
  if (!S_ISREG(st.st_mode)) return unusable("is not a regular file");

  // One byte past the largest file read is enough to refuse a larger one, however large.
  std::string text;
  char buffer[4096];
  while (text.size() <= kMaxSettingsBytes) {
    const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return unusable("cannot read it: " + Reason(errno));
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  if (text.empty()) {
    loaded.warnings.push_back(name + ":1: the file is empty; " + kDefaultsUsed);
    return loaded;
  }
  ParsedSettings parsed = ParseSettings(text, name);
  loaded.settings = std::move(parsed.settings);
  loaded.warnings = std::move(parsed.warnings);
  return loaded;
}

fs::path SettingsFile::Target() const {
  std::error_code error;
  if (fs::is_symlink(fs::symlink_status(path_, error))) {
    const fs::path resolved = fs::weakly_canonical(path_, error);
    if (!error) return resolved;
  }
  return path_;
}

void SettingsFile::Write(const std::string& text) const {
  const fs::path target = Target();
  const fs::path folder = target.parent_path();
  std::error_code error;
  fs::create_directories(folder, error);
  if (error)
    throw std::runtime_error(folder.string() + ": cannot create the folder: " + error.message());

  std::string temporary = (folder / (target.filename().string() + ".tmp-XXXXXX")).string();
  Descriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
  if (fd.Get() < 0) throw std::runtime_error(temporary + ": cannot create: " + Reason(errno));
  try {
    struct stat st {};
    const mode_t mode =
        ::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? st.st_mode & 0777 : 0644;
    if (::fchmod(fd.Get(), mode) != 0) throw std::runtime_error(temporary + ": " + Reason(errno));
    WriteAll(fd.Get(), text, temporary);
    if (::fsync(fd.Get()) != 0)
      throw std::runtime_error(temporary + ": cannot flush: " + Reason(errno));
    if (fd.Close() != 0) throw std::runtime_error(temporary + ": cannot write: " + Reason(errno));
    if (BeforeRename) BeforeRename();
    if (::rename(temporary.c_str(), target.c_str()) != 0)
      throw std::runtime_error(target.string() + ": cannot replace: " + Reason(errno));
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
  // The rename itself reaches the disk with the folder.
  Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Get() >= 0) ::fsync(dir.Get());
}

fs::path SettingsFile::MoveAside() const {
  for (int n = 1;; ++n) {
    fs::path copy = path_;
    copy += n == 1 ? ".broken" : ".broken." + std::to_string(n);
    struct stat st {};
    if (::lstat(copy.c_str(), &st) == 0) continue;
    if (::rename(path_.c_str(), copy.c_str()) != 0)
      throw std::runtime_error(path_.string() + ": cannot keep a copy: " + Reason(errno));
    return copy;
  }
}

}  // namespace talvek::platform
