// Work spread over the processor's cores: a fixed set of worker threads,
// started on first use, that take the parts of a job together with the
// thread that asked for it.
#pragma once
#include <cstddef>
#include <functional>

namespace platform {

// How many threads take part in a job, the caller included (1 on a
// single-core machine).
size_t ParallelWidth();

// Runs part(0) .. part(count - 1), each once, on the workers and the
// calling thread, and returns when all have ended. The parts may run in any
// order and at the same time. A part may itself run a job (the caller of a
// job always works on it, so nothing waits for a thread that is busy). When
// parts throw, the exception of the lowest-numbered one is rethrown after
// all have ended.
void ParallelFor(size_t count, const std::function<void(size_t)>& part);

}  // namespace platform
