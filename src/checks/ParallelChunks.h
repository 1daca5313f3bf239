// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An index range split into chunks and worked on by several threads, for
// checks whose result must not depend on how many threads ran: the work of
// each chunk is kept apart and joined in chunk order by the caller.
//
// The calling thread works too, and only it calls `between` after each of
// its chunks: progress and cancelling stay on the caller's thread, where the
// window's event loop runs. Once `between` returns false no chunk starts.

#include <cstddef>
#include <functional>

namespace tracora {

// The threads a check uses when given 0: one per core.
unsigned availableJobs();

// Calls work(chunk, begin, end) for the chunks [k * size, (k + 1) * size)
// of [0, n) on up to `jobs` threads (1: all on the caller's thread, in
// order). `between` gets the number of indices done so far. Returns false
// when `between` stopped the work before every chunk ran.
bool forEachChunk(std::size_t n, std::size_t size, unsigned jobs,
                  const std::function<void(std::size_t chunk, std::size_t begin, std::size_t end)>& work,
                  const std::function<bool(std::size_t done)>& between);

}  // namespace tracora
