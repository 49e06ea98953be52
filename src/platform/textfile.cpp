#include "platform/textfile.h"

#include "platform/paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

// Whether a path in slashes names "." or ".." anywhere: those are resolved
// by name, not by the kernel (which would follow links).
bool HasDotComponent(std::string_view p) {
  size_t start = 0;
  while (start <= p.size()) {
    size_t end = p.find('/', start);
    if (end == std::string_view::npos) end = p.size();
    const std::string_view comp = p.substr(start, end - start);
    if (comp == "." || comp == "..") return true;
    start = end + 1;
  }
  return false;
}

// Opens `real` for reading when it is a plain file. The open does not wait
// (a named pipe with no writer would hold it forever, a device its line),
// and the type is then taken from the opened file itself, so nothing can
// be put in its place between the look and the open.
int OpenPlain(const std::string& real, uint64_t* size) {
  const int fd = ::open(real.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  // Reads of a plain file never wait anyway; the flag goes all the same.
  if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  if (size) *size = static_cast<uint64_t>(st.st_size);
  return fd;
}

}  // namespace

// A path that exists exactly as written (the usual case) is opened
// directly; any other goes through Resolve, which finds it in any letter
// case. Both name the same file: Resolve keeps every component that exists
// as written.
int OpenPlainFile(std::string_view path, uint64_t* size) {
  const std::string direct = ToSlashes(path);
  if (!direct.empty() && !HasDotComponent(direct)) {
    const int fd = OpenPlain(direct, size);
    if (fd >= 0) return fd;
  }
  const std::string real = Resolve(path);
  if (real.empty()) return -1;
  return OpenPlain(real, size);
}

std::optional<std::string> ReadFileBytes(std::string_view path) {
  uint64_t size = 0;
  const int fd = OpenPlainFile(path, &size);
  if (fd < 0) return std::nullopt;
  // One byte more than the file's size, so that the read which finds the
  // end needs no larger buffer (the file may also grow while it is read).
  std::string data;
  data.resize(static_cast<size_t>(size) + 1);
  size_t got = 0;
  while (true) {
    if (got == data.size()) data.resize(data.size() * 2);
    ssize_t n = ::read(fd, data.data() + got, data.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  data.resize(got);
  return data;
}

bool ReadFileBuffer(std::string_view path, FileBuffer& out) {
  out.size = 0;
  uint64_t size = 0;
  const int fd = OpenPlainFile(path, &size);
  if (fd < 0) return false;
  // Room for one byte more than the file's size, so that the read which
  // finds the end needs no larger buffer (the file may also grow while it
  // is read). The bytes are not cleared first: the reads fill them.
  auto grow = [&](size_t room) {
    auto larger = std::make_unique_for_overwrite<char[]>(room + FileBuffer::kPadding);
    if (out.size) std::memcpy(larger.get(), out.data.get(), out.size);
    out.data = std::move(larger);
    out.capacity = room + FileBuffer::kPadding;
  };
  const size_t want = static_cast<size_t>(size) + 1;
  if (out.capacity < want + FileBuffer::kPadding) grow(want);
  while (true) {
    const size_t room = out.capacity - FileBuffer::kPadding;
    if (out.size == room) grow(room * 2);
    const ssize_t n = ::read(fd, out.data.get() + out.size, out.capacity - FileBuffer::kPadding - out.size);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      out.size = 0;
      return false;
    }
    if (n == 0) break;
    out.size += static_cast<size_t>(n);
  }
  ::close(fd);
  std::memset(out.data.get() + out.size, 0, FileBuffer::kPadding);
  return true;
}

LineSpan FindLineEnd(std::string_view bytes, size_t from) {
  const size_t n = bytes.size();
  for (size_t i = from; i < n; ++i) {
    const char c = bytes[i];
    if (c == '\n') return {i, i + 1};
    if (c == '\r') return {i, i + 1 < n && bytes[i + 1] == '\n' ? i + 2 : i + 1};
  }
  return {n, n};
}

std::vector<std::string> SplitLines(std::string_view bytes) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < bytes.size();) {
    const LineSpan line = FindLineEnd(bytes, start);
    lines.emplace_back(bytes.substr(start, line.textEnd - start));
    start = line.next;
  }
  return lines;
}

std::optional<std::vector<std::string>> ReadLines(std::string_view path) {
  auto bytes = ReadFileBytes(path);
  if (!bytes) return std::nullopt;
  return SplitLines(*bytes);
}

LineReader::LineReader(std::vector<std::string> lines, std::string fileName)
    : lines_(std::move(lines)), fileName_(std::move(fileName)) {}

bool LineReader::Open(std::string_view path) {
  auto lines = ReadLines(path);
  if (!lines) return false;
  lines_ = std::move(*lines);
  next_ = 0;
  fileName_ = std::string(path);
  return true;
}

std::string LineReader::Next() {
  if (next_ >= lines_.size()) {
    ++next_;
    return {};
  }
  return lines_[next_++];
}

bool LineReader::NextKeep(std::string& line) {
  if (next_ >= lines_.size()) {
    ++next_;
    return false;
  }
  line = lines_[next_++];
  return true;
}

}  // namespace platform
