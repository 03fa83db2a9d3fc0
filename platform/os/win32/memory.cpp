#include "platform/os/memory.h"

#include <windows.h>

#include <new>

namespace talvek::os {

void* AllocatePages(std::size_t bytes) {
  void* p = VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (!p) throw std::bad_alloc();
  return p;
}

void FreePages(void* pages, std::size_t) {
  if (pages) VirtualFree(pages, 0, MEM_RELEASE);
}

// Windows takes no such hint for an executable's own pages: they stay until it needs them.
void DropReadOnlyPages(const void*, std::size_t) {}

}  // namespace talvek::os
