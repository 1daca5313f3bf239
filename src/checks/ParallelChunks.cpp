// SPDX-License-Identifier: GPL-3.0-or-later
#include "ParallelChunks.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace tracora {

// hardware_concurrency may report 0 when the count is unknown, so at least 1 is returned.
unsigned availableJobs() { return std::max(1u, std::thread::hardware_concurrency()); }

bool forEachChunk(std::size_t n, std::size_t size, unsigned jobs,
                  const std::function<void(std::size_t, std::size_t, std::size_t)>& work,
                  const std::function<bool(std::size_t)>& between) {
  size = std::max<std::size_t>(size, 1);
  // The chunk count is rounded up: n = 10 with size 4 gives [0,4), [4,8) and [8,10). Jobs are
  // clamped to 1..chunks so that no helper thread sits idle, and n = 0 runs on one thread.
  const std::size_t chunks = (n + size - 1) / size;
  jobs = unsigned(std::min<std::size_t>(std::max(jobs, 1u), std::max<std::size_t>(chunks, 1)));
  auto range = [&](std::size_t k) { return std::pair{k * size, std::min(n, (k + 1) * size)}; };
  if (jobs <= 1) {
    for (std::size_t k = 0; k < chunks; ++k) {
      const auto [begin, end] = range(k);
      work(k, begin, end);
      // When between stops the work after the last chunk, the run still counts as complete.
      if (!between(end) && k + 1 < chunks) return false;
    }
    return true;
  }

  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> done{0};
  std::atomic<std::size_t> ran{0};
  std::atomic<bool> stop{false};
  std::exception_ptr failure;
  std::mutex failureMutex;
  // One chunk taken and worked; false when none is left or the work stopped.
  auto runOne = [&]() {
    if (stop.load(std::memory_order_relaxed)) return false;
    // fetch_add hands each chunk index to exactly one thread.
    const std::size_t k = next.fetch_add(1);
    if (k >= chunks) return false;
    const auto [begin, end] = range(k);
    try {
      work(k, begin, end);
    } catch (...) {
      const std::lock_guard lock(failureMutex);
      // Only the first exception is kept. It is rethrown on the caller's thread after every helper
      // has joined.
      if (!failure) failure = std::current_exception();
      stop = true;
    }
    done.fetch_add(end - begin);
    ran.fetch_add(1);
    return true;
  };
  std::vector<std::thread> helpers;
  helpers.reserve(jobs - 1);
  for (unsigned t = 1; t < jobs; ++t)
    helpers.emplace_back([&] {
      while (runOne()) {
      }
    });
  // between receives the indices finished by all threads, not just the caller's.
  while (runOne())
    if (!between(done.load())) stop = true;
  // The join must come before returning or rethrowing, because the helpers hold references to
  // these locals.
  for (std::thread& t : helpers) t.join();
  if (failure) std::rethrow_exception(failure);
  // A run that stopped or failed early leaves ran below chunks.
  return ran.load() == chunks;
}

}  // namespace tracora
