#pragma once

#include <cstdio>

namespace talvek::app {

// talvek --scores: the table of best runs, one line an entry with its journal file, or on a
// fresh account where the table will be kept. With `verify`, each entry's journal is replayed
// headless and as fast as the machine goes, and a line below the entry says whether the replay
// reaches the same score, level, achievements and ending at the run's end; an entry whose
// journal is missing or damaged is unproven. Returns the exit status: with `verify`, 1 when any
// entry is not proven.
int PrintScores(bool verify, std::FILE* out, std::FILE* err);

}  // namespace talvek::app
