/*
 * Turns names written with either separator, in any letter case, as UTF-8 or code page 1250 bytes,
 * into real paths on disk. A path is cut into components, "." and ".." are removed from the text
 * alone, and Walk then tries the path as written before matching components by folded key against
 * cached folder listings. Failure is an empty string throughout, which callers must test before
 * using the result. ListByMask and NameLess use the same folded keys, so lookup, masks and sorting
 * agree on case.
 */
#include "platform/paths.h"

#include "platform/codepage.h"

#include <sys/stat.h>
#include <dirent.h>
#include <unistd.h>

#include <QString>
#include <algorithm>
#include <climits>
#include <mutex>
#include <unordered_map>

namespace platform {
namespace {

// Empty until SetProgramFolder is called. Otherwise it ends with "/", so the prefix test in
// ResolveImpl takes "/opt/app/x" for the folder "/opt/app/" but not "/opt/app2/x".
std::string g_programFolder;

// Folding key of a name: 8-bit bytes lower-cased by code page 1250. A name
// on disk is UTF-8; it is first turned into 1250 bytes when it can be.
bool IsAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool IsValidUtf8(std::string_view s) {
  // A malformed byte decodes to U+FFFD, which encodes back to other bytes than it came from, so
  // the comparison fails.
  const QString q = QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
  return q.toUtf8() == QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

std::string DiskNameKey(std::string_view diskName) {
  bool lossless = false;
  const std::string bytes = DiskNameInCodePage(diskName, 1250, &lossless);
  // The \x01 prefix keeps such a name apart from ordinary folded names. It is not lower-cased, so
  // another letter case of it gives another key.
  if (!lossless) return "\x01" + std::string(diskName);  // matches only itself exactly
  return ToLower(bytes, 1250);
}

struct FolderListing {
  // The folder's modification time when it was listed; Listing reads the folder again when this
  // differs in seconds or nanoseconds.
  struct timespec mtime {};
  std::unordered_map<std::string, std::string> byKey;  // folded -> real name
};

// Guards g_cache, and also the listings that Listing points to: Walk holds it for as long as it
// uses one.
std::mutex g_mutex;
std::unordered_map<std::string, FolderListing> g_cache;

bool StatOf(const std::string& p, struct stat& st) { return ::stat(p.c_str(), &st) == 0; }

// Call with g_mutex held. The result points into g_cache and is good until that folder is listed
// again or the cache is cleared; null means that the path is no folder.
const FolderListing* Listing(const std::string& folder) {
  struct stat st {};
  if (!StatOf(folder.empty() ? "." : folder, st) || !S_ISDIR(st.st_mode)) return nullptr;
  auto it = g_cache.find(folder);
  if (it != g_cache.end() && it->second.mtime.tv_sec == st.st_mtim.tv_sec &&
      it->second.mtime.tv_nsec == st.st_mtim.tv_nsec)
    return &it->second;
  FolderListing fl;
  // This time was taken before the entries are read. A change made during the reading that moves
  // the folder's time therefore makes the next call list it again.
  fl.mtime = st.st_mtim;
  if (DIR* d = ::opendir(folder.empty() ? "." : folder.c_str())) {
    while (dirent* e = ::readdir(d)) {
      std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      std::string key = DiskNameKey(name);
      auto [pos, inserted] = fl.byKey.emplace(key, name);
      // Two names differing only in case: keep the one that sorts first,
      // so the choice does not depend on the order of the directory.
      if (!inserted && name < pos->second) pos->second = name;
    }
    ::closedir(d);
  }
  auto& slot = g_cache[folder];
  slot = std::move(fl);
  return &slot;
}

std::string Join(const std::string& folder, const std::string& name) {
  // An empty folder stands for the current one, so the result stays relative instead of starting
  // with "/".
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

// Requested component (course bytes, or UTF-8 from our own code) -> key.
std::string RequestKey(std::string_view comp) {
  // UTF-8 is tried first, since code page bytes seldom form valid UTF-8 by chance. The letter "ż"
  // can thus arrive as the bytes C5 BC or as the single 1250 byte BF and still find the same
  // entry.
  if (!IsAscii(comp) && IsValidUtf8(comp)) return DiskNameKey(comp);
  return ToLower(comp, 1250);
}

std::vector<std::string> SplitComponents(std::string_view rel) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : rel) {
    if (c == '/' || c == '\\') {
      // Empty pieces are dropped, so "a//b\" gives just "a" and "b", and a leading separator
      // leaves no trace; callers that care about it look at the path themselves.
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}

// Lexically removes "." and "..". False when ".." would climb above the start.
bool Normalise(std::vector<std::string>& parts) {
  std::vector<std::string> out;
  for (auto& p : parts) {
    if (p == ".") continue;
    if (p == "..") {
      // With "a/../../b" the first ".." removes "a" and the second finds nothing left, so the
      // whole path is refused.
      if (out.empty()) return false;
      out.pop_back();
      continue;
    }
    out.push_back(std::move(p));
  }
  parts = std::move(out);
  return true;
}

// Resolve components under a real folder. `lastMayBeMissing` keeps a missing
// last component as written (for writing a new file).
std::string Walk(std::string folder, const std::vector<std::string>& parts, bool lastMayBeMissing) {
  // Most names are written in the right case: one look at the whole path
  // settles them without walking the folders.
  std::string whole = folder;
  for (const auto& p : parts) whole = Join(whole, p);
  struct stat wholeSt {};
  // This look uses no cached listing and so needs no lock.
  if (StatOf(whole, wholeSt)) return whole;

  std::lock_guard lock(g_mutex);
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& comp = parts[i];
    std::string exact = Join(folder, comp);
    struct stat st {};
    // An exact match wins even when other entries differ from it only in case; the listing is read
    // only after this fails.
    if (StatOf(exact, st)) {
      folder = exact;
      continue;
    }
    const FolderListing* fl = Listing(folder);
    if (!fl) return {};
    auto it = fl->byKey.find(RequestKey(comp));
    if (it == fl->byKey.end()) {
      // Only the last component may be missing. A missing folder on the way gives "" even for
      // writing, as no folders are created here.
      if (lastMayBeMissing && i + 1 == parts.size()) {
        std::string name = comp;
        // A new file's name must be UTF-8 on disk, so code page bytes are converted; a name that
        // already is UTF-8 stays as it is.
        if (!IsAscii(name) && !IsValidUtf8(name)) name = Ui(name).toUtf8().toStdString();
        return Join(folder, name);
      }
      return {};
    }
    folder = Join(folder, it->second);
  }
  return folder;
}

// Splits the path into a base and a rest, and only the rest goes through Normalise, so ".." cannot
// climb above the base. With the program folder "/opt/app/", the path "/opt/app/../x" leaves
// "../x" as the rest and gives "".
std::string ResolveImpl(std::string_view path, bool forWrite) {
  std::string p = ToSlashes(path);
  if (p.empty()) return {};
  const bool absolute = p[0] == '/';
  std::string base;
  std::string rest;
  if (!g_programFolder.empty() && p.size() >= g_programFolder.size() &&
      p.compare(0, g_programFolder.size(), g_programFolder) == 0) {
    base = g_programFolder;
    rest = p.substr(g_programFolder.size());
  } else if (absolute) {
    base = "/";
    rest = p.substr(1);
  } else {
    base = "";
    rest = p;
  }
  auto parts = SplitComponents(rest);
  if (!Normalise(parts)) return {};
  if (parts.empty()) {
    // The path names the base folder itself, which cannot be written as a file.
    if (forWrite) return {};
    struct stat st {};
    return StatOf(base.empty() ? "." : base, st) ? (base.empty() ? "." : base) : std::string();
  }
  return Walk(base, parts, forWrite);
}

}  // namespace

std::string ToSlashes(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  for (char c : path) {
    if (c == '\\') c = '/';
    if (c == '/' && !out.empty() && out.back() == '/') continue;
    out.push_back(c);
  }
  return out;
}

std::string ResolveUnder(std::string_view base, std::string_view relName) {
  auto parts = SplitComponents(relName);
  if (!Normalise(parts)) return {};
  // SplitComponents has dropped the leading separator, so without this test "/x" would quietly be
  // taken as "x" under the base.
  if (!relName.empty() && (relName[0] == '/' || relName[0] == '\\')) return {};
  std::string b(base);
  if (parts.empty()) return b;
  return Walk(b, parts, false);
}

std::string Resolve(std::string_view path) { return ResolveImpl(path, false); }
std::string ResolveForWrite(std::string_view path) { return ResolveImpl(path, true); }

std::optional<TFileVersion> FileVersionOf(const std::string& real) {
  // The change time is part of the version because a program can set a file's modification time
  // back after rewriting it, while the change time still moves.
  struct stat st {};
  if (::stat(real.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  const auto ns = [](const timespec& t) { return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec; };
  return TFileVersion{st.st_dev, st.st_ino, st.st_size, ns(st.st_mtim), ns(st.st_ctim)};
}

bool FileExists(std::string_view path) {
  const std::string real = Resolve(path);
  struct stat st {};
  return !real.empty() && StatOf(real, st) && S_ISREG(st.st_mode);
}

bool FolderExists(std::string_view path) {
  const std::string real = Resolve(path);
  struct stat st {};
  return !real.empty() && StatOf(real, st) && S_ISDIR(st.st_mode);
}

namespace {
bool MaskMatch(std::string_view mask, std::string_view name) {
  // Iterative * and ? matching on folded bytes.
  size_t m = 0, n = 0, starM = std::string::npos, starN = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || mask[m] == name[n])) {
      ++m;
      ++n;
    } else if (m < mask.size() && mask[m] == '*') {
      // Remembers the star and where it began, and first lets it match nothing. On a later
      // mismatch the star takes one more character and matching resumes behind it: "a*b" against
      // "axbb" lets the star grow to "x" and then to "xb" before the last "b" fits the end.
      starM = m++;
      starN = n;
    } else if (starM != std::string::npos) {
      m = starM + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  // The name is used up; the match holds only if nothing but stars was left in the mask.
  return m == mask.size();
}
}  // namespace

std::vector<std::string> ListByMask(std::string_view pathWithMask) {
  std::string p = ToSlashes(pathWithMask);
  std::string folderPart, mask;
  if (auto slash = p.rfind('/'); slash != std::string::npos) {
    folderPart = p.substr(0, slash + 1);
    mask = p.substr(slash + 1);
  } else {
    mask = p;
  }
  std::string folder = folderPart.empty() ? std::string(".") : Resolve(folderPart);
  std::vector<std::string> out;
  if (folder.empty()) return out;
  // The mask is folded as a requested name is, so that it can be compared with the keys of the
  // names on disk.
  const std::string foldedMask = RequestKey(mask);
  if (DIR* d = ::opendir(folder.c_str())) {
    while (dirent* e = ::readdir(d)) {
      std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      // The entry's type says a regular file without a look at the file;
      // links and entries of unknown type are looked at.
      if (e->d_type != DT_REG) {
        struct stat st {};
        if (e->d_type != DT_LNK && e->d_type != DT_UNKNOWN) continue;
        if (!StatOf(Join(folder, name), st) || !S_ISREG(st.st_mode)) continue;
      }
      if (MaskMatch(foldedMask, DiskNameKey(name))) out.push_back(name);
    }
    ::closedir(d);
  }
  std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) { return NameLess(a, b); });
  return out;
}

bool NameLess(std::string_view a, std::string_view b) {
  const std::string ka = DiskNameKey(a), kb = DiskNameKey(b);
  // Names with equal keys, such as "Ab" and "ab", are ordered by their bytes, so the sorted order
  // does not depend on the order of the directory.
  if (ka != kb) return ka < kb;
  return a < b;
}

void SetProgramFolder(std::string_view folder) {
  g_programFolder = ToSlashes(folder);
  if (!g_programFolder.empty() && g_programFolder.back() != '/') g_programFolder.push_back('/');
}

const std::string& ProgramFolder() { return g_programFolder; }

std::string ExecutableFolder() {
  char buf[PATH_MAX];
  // readlink writes no terminating zero, so the string is built from the returned length.
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "./";
  std::string exe(buf, static_cast<size_t>(n));
  auto slash = exe.rfind('/');
  return slash == std::string::npos ? std::string("./") : exe.substr(0, slash + 1);
}

void ClearPathCache() {
  std::lock_guard lock(g_mutex);
  g_cache.clear();
}

}  // namespace platform
