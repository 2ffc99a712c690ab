// The clock and the order statistics that the latency benchmarks share.
#pragma once

#include <algorithm>
#include <cstddef>
#include <ctime>
#include <vector>

inline double MonotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// The value at fraction p (0 to 1) of the sorted values, by the nearest rank.
inline double Percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(p * (values.size() - 1) + 0.5);
  return values[std::min(index, values.size() - 1)];
}
