/*
 * Reads one directory into entries sorted by NameLess, the order ListByMask also uses. Each name
 * is looked up relative to the open directory handle, so no full path is built.
 */
#include "platform/folder_list.h"

#include "platform/paths.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::vector<TFolderEntry> ListFolder(std::string_view realFolder) {
  std::vector<TFolderEntry> out;
  const std::string folder(realFolder.empty() ? std::string_view(".") : realFolder);
  DIR* d = ::opendir(folder.c_str());
  if (!d) return out;
  const int fd = ::dirfd(d);
  while (dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat st {};
    // Flag 0 follows links, so a link is reported with its target's kind, size and time; one whose
    // target is gone fails here and is skipped.
    if (::fstatat(fd, e->d_name, &st, 0) != 0) continue;
    if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) continue;
    TFolderEntry entry;
    entry.Name = name;
    entry.IsFolder = S_ISDIR(st.st_mode);
    entry.Size = static_cast<std::uint64_t>(st.st_size);
    entry.MTime = st.st_mtim.tv_sec;
    entry.Writable = (st.st_mode & S_IWUSR) != 0;
    out.push_back(std::move(entry));
  }
  ::closedir(d);
  std::sort(out.begin(), out.end(), [](const TFolderEntry& a, const TFolderEntry& b) { return NameLess(a.Name, b.Name); });
  return out;
}

}  // namespace platform
