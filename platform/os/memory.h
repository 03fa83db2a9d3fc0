#pragma once

#include <cstddef>

namespace talvek::os {

// Memory straight from the system, in whole pages that are zero until first touched and that
// go back to the system whole: for large pictures that a run makes once and frees at once.
// Throws std::bad_alloc when the system has none.
void* AllocatePages(std::size_t bytes);
void FreePages(void* pages, std::size_t bytes);

// The pages wholly inside the range belong to a read-only mapping of the executable, which
// the game will not read again for a while: the system may drop them (they are read back from
// the file if need be). Only a hint; nothing is lost when it is not taken.
void DropReadOnlyPages(const void* begin, std::size_t bytes);

}  // namespace talvek::os
