#pragma once
// Where counted frames allocate: RecordAllocation as the allocation counter's hook keeps each call
// chain (up to 16384), PrintTraces prints them grouped, most frequent first, as module+offset for
// addr2line, and forgets them.
#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench_support {

inline constexpr int kTraceDepth = 16;
inline constexpr int kMaxTraces = 1 << 14;
struct Trace {
  void* frames[kTraceDepth];
  int depth;
};
inline Trace g_traces[kMaxTraces];
inline int g_traceCount = 0;

inline void RecordAllocation(std::size_t) {
  if (g_traceCount >= kMaxTraces) return;
  Trace& t = g_traces[g_traceCount++];
  t.depth = backtrace(t.frames, kTraceDepth);
}

inline void PrintTraces(int frames) {
  // Group equal chains (skipping the counter's own frames), most frequent first.
  std::vector<int> order(g_traceCount);
  for (int i = 0; i < g_traceCount; ++i) order[i] = i;
  auto key = [](const Trace& t) { return std::vector<void*>(t.frames + std::min(t.depth, 3), t.frames + t.depth); };
  std::sort(order.begin(), order.end(), [&](int a, int b) { return key(g_traces[a]) < key(g_traces[b]); });
  std::vector<std::pair<int, int>> groups;  // count, first trace
  for (size_t i = 0; i < order.size();) {
    size_t j = i;
    while (j < order.size() && key(g_traces[order[j]]) == key(g_traces[order[i]])) ++j;
    groups.emplace_back(static_cast<int>(j - i), order[i]);
    i = j;
  }
  std::sort(groups.begin(), groups.end(), [](auto& a, auto& b) { return a.first > b.first; });
  std::printf("allocations in the counted frames: %d over %d frames, %zu call chains\n", g_traceCount, frames,
              groups.size());
  for (const auto& [count, first] : groups) {
    const Trace& t = g_traces[first];
    std::printf("  %d:", count);
    for (int k = std::min(t.depth, 3); k < t.depth; ++k) {
      Dl_info info{};
      if (dladdr(t.frames[k], &info) && info.dli_fname)
        std::printf(" %s+0x%zx", info.dli_fname,
                    static_cast<size_t>(static_cast<char*>(t.frames[k]) - static_cast<char*>(info.dli_fbase)) - 1);
    }
    std::printf("\n");
  }
  g_traceCount = 0;
}

}  // namespace bench_support
