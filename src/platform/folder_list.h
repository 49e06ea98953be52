// The entries of one folder with what a folder walk needs of each: kind,
// size, modification time and whether it can be written.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct TFolderEntry {
  std::string Name;           // as on disk
  bool IsFolder = false;      // else a regular file (other kinds are left out)
  std::uint64_t Size = 0;
  std::int64_t MTime = 0;     // seconds since 1970-01-01 UTC
  bool Writable = true;       // the owner may write it
};

// The folders and regular files of a real folder path (links followed),
// sorted by name without regard to case. "." and ".." are left out; an
// absent folder gives an empty list.
std::vector<TFolderEntry> ListFolder(std::string_view realFolder);

}  // namespace platform
