#pragma once

// The floor every frame benchmark is measured against in the same run: touching a whole
// 1920 x 1080 frame's memory once, by memset and by memcpy. Include it in one source file of
// each benchmark program.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace talvek::bench {

inline constexpr int kFloorWidth = 1920;
inline constexpr int kFloorHeight = 1080;
inline constexpr std::size_t kFrameBytes = std::size_t{kFloorWidth} * kFloorHeight * 4;

inline void BM_FloorMemset(benchmark::State& state) {
  std::vector<std::uint32_t> frame(kFrameBytes / 4);
  for (auto _ : state) {
    std::memset(frame.data(), 0xff, kFrameBytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFrameBytes));
}
BENCHMARK(BM_FloorMemset);

inline void BM_FloorMemcpy(benchmark::State& state) {
  std::vector<std::uint32_t> from(kFrameBytes / 4, 0x123456);
  std::vector<std::uint32_t> to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kFrameBytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFrameBytes));
}
BENCHMARK(BM_FloorMemcpy);

}  // namespace talvek::bench
