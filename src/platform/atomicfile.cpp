#include "platform/atomicfile.h"

#include "platform/codepage.h"
#include "platform/paths.h"
#include "platform/system_error.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

namespace platform {
namespace {

bool WriteAll(int fd, std::string_view data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// The error of a failed step: what could not be done and the system's
// reason, in Polish (UTF-8).
void SetError(std::string* error, const std::string& what) {
  const int err = errno;
  if (error) *error = SystemError(what, err);
}

std::string CannotWrite(std::string_view path) { return Utf8Bytes(u8"nie można zapisać pliku ") + std::string(path); }

// The temporary files of a target are its name, ".tmp" and eight hex digits.
constexpr char kTempMark[] = ".tmp";
constexpr size_t kTempDigits = 8;

// The digits are written in lower case ("%08llx").
bool IsTemporaryOf(std::string_view entry, std::string_view base) {
  const size_t mark = sizeof kTempMark - 1;
  if (entry.size() != base.size() + mark + kTempDigits || entry.substr(0, base.size()) != base ||
      entry.substr(base.size(), mark) != kTempMark)
    return false;
  for (char c : entry.substr(base.size() + mark))
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// A temporary of any target: a name of its own, then the mark and digits.
bool IsTemporary(std::string_view entry) {
  const size_t tail = sizeof kTempMark - 1 + kTempDigits;
  return entry.size() > tail && IsTemporaryOf(entry, entry.substr(0, entry.size() - tail));
}

// A save that was cut short (the program killed between creating its
// temporary file and renaming it) leaves that file behind; the next save of
// the same target removes it, so that crashes never pile files up.
void RemoveStaleTemporaries(const std::string& folder, std::string_view base) {
  DIR* d = ::opendir(folder.c_str());
  if (!d) return;
  while (const dirent* e = ::readdir(d))
    if (IsTemporaryOf(e->d_name, base)) ::unlinkat(::dirfd(d), e->d_name, 0);
  ::closedir(d);
}

}  // namespace

int RemoveStrayTemporaries(std::string_view folder) {
  const std::string real = Resolve(folder);
  if (real.empty()) return 0;
  DIR* d = ::opendir(real.c_str());
  if (!d) return 0;
  int removed = 0;
  while (const dirent* e = ::readdir(d)) {
    if (!IsTemporary(e->d_name)) continue;
    struct stat st {};
    if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
        ::unlinkat(::dirfd(d), e->d_name, 0) == 0)
      ++removed;
  }
  ::closedir(d);
  if (removed > 0) ClearPathCache();
  return removed;
}

bool WriteFileAtomic(std::string_view path, std::string_view data, std::string* error) {
  const std::string target = ResolveForWrite(path);
  if (target.empty()) {
    errno = ENOENT;
    SetError(error, CannotWrite(path));
    return false;
  }
  const auto slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);

  RemoveStaleTemporaries(folder, std::string_view(target).substr(slash == std::string::npos ? 0 : slash + 1));

  static std::mt19937_64 rng{std::random_device{}()};
  std::string tmp;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "%s%08llx", kTempMark, static_cast<unsigned long long>(rng() & 0xffffffffULL));
    tmp = target + suffix;
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    SetError(error, Utf8Bytes(u8"nie można utworzyć pliku tymczasowego obok ") + target);
    return false;
  }
  // Keep the permissions of the file being replaced.
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);

  if (!WriteAll(fd, data) || ::fsync(fd) != 0) {
    SetError(error, CannotWrite(target));
    ::close(fd);
    ::unlink(tmp.c_str());
    return false;
  }
  if (::close(fd) != 0) {
    SetError(error, CannotWrite(target));
    ::unlink(tmp.c_str());
    return false;
  }
  if (::rename(tmp.c_str(), target.c_str()) != 0) {
    SetError(error, Utf8Bytes(u8"nie można zastąpić pliku ") + target);
    ::unlink(tmp.c_str());
    return false;
  }
  int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

}  // namespace platform
