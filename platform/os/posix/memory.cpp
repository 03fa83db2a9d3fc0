/*
 * Maps, frees and drops whole pages through the kernel, apart from the heap.
 */
#include "platform/os/memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <new>

namespace talvek::os {

void* AllocatePages(std::size_t bytes) {
  void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  return p;
}

void FreePages(void* pages, std::size_t bytes) {
  if (pages) ::munmap(pages, bytes);
}

// Rounds inwards to spare neighbouring data: with 4096-byte pages, 10000 bytes from address 5000
// drop only 8192 to 12288. A range without a whole page drops nothing.
void DropReadOnlyPages(const void* begin, std::size_t bytes) {
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto from = reinterpret_cast<std::uintptr_t>(begin);
  const std::uintptr_t first = (from + page - 1) / page * page;
  const std::uintptr_t last = (from + bytes) / page * page;
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

}  // namespace talvek::os
