// Writing a learner's file so that a crash leaves the old or the new file
// whole, never a mix: the bytes go to a temporary file in the same folder,
// which is flushed to disk and renamed over the target; then the folder
// itself is flushed. A temporary file that a killed save left beside the
// target is removed by the next save of that target.
#pragma once
#include <string>
#include <string_view>

namespace platform {

// Writes `data` to `path` (found through ResolveForWrite). On failure the
// old file is untouched, no temporary file is left, and `error` (when
// given) says why.
bool WriteFileAtomic(std::string_view path, std::string_view data, std::string* error = nullptr);

}  // namespace platform
