#include "platform/os/files.h"

#include <optional>

// What both systems' halves share, written once in terms of the File they each give.
namespace talvek::os {

// The rest of ReadSmallFile, once the file is open: what each system counts as nothing at the
// path differs (on POSIX a file where a folder on the way should be is something unreadable).
SmallFile ReadOpenedSmallFile(File& file, std::size_t maxBytes) {
  SmallFile small;
  using Status = SmallFile::Status;
  const auto unreadable = [&] {
    small.status = Status::Unreadable;
    small.reason = LastError();
    return small;
  };
  const std::optional<FileKind> kind = file.Kind();
  if (!kind) return unreadable();
  if (*kind != FileKind::Regular) {
    small.status = *kind == FileKind::Folder ? Status::Folder : Status::NotRegular;
    return small;
  }
  // One byte past the largest file read is enough to refuse a larger one, however large.
  char buffer[4096];
  while (small.text.size() <= maxBytes) {
    const std::optional<std::size_t> n = file.Read(buffer, sizeof buffer);
    if (!n) return unreadable();
    if (*n == 0) break;
    small.text.append(buffer, *n);
  }
  small.status = small.text.size() > maxBytes ? Status::TooLarge : Status::Read;
  if (small.status == Status::TooLarge) small.text.resize(maxBytes + 1);
  return small;
}

std::string SmallFile::Problem() const {
  switch (status) {
    case Status::Unreadable:
      return "cannot read it: " + reason;
    case Status::Folder:
      return "is a folder, not a file";
    case Status::NotRegular:
      return "is not a regular file";
    case Status::Read:
    case Status::Missing:
    case Status::TooLarge:
      break;
  }
  return {};
}

}  // namespace talvek::os
