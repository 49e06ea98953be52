// Writing a learner's file so that a crash leaves the old or the new file
// whole, never a mix: the bytes go to a temporary file in the same folder,
// which is flushed to disk and renamed over the target; then the folder
// itself is flushed. A temporary file that a killed save left beside the
// target is removed by the next save of that target, or by a sweep of its
// folder.
#pragma once
#include <string>
#include <string_view>

namespace platform {

// Writes `data` to `path` (found through ResolveForWrite). On failure the
// old file is untouched, no temporary file is left, and `error` (when
// given) says why.
bool WriteFileAtomic(std::string_view path, std::string_view data, std::string* error = nullptr);

// Removes the temporary files that killed saves left in `folder` (found
// through Resolve): every file named after some target, ".tmp" and eight
// hex digits, as this writer names them, and nothing else. Returns how many
// were removed.
int RemoveStrayTemporaries(std::string_view folder);

}  // namespace platform
