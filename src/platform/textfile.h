// Reading course text files line by line, bytes as they are.
//
// A line ends at CR, at LF or at CR LF (one line break, not two): files
// written on any system, old ones with CR alone too, read alike. The last
// line needs no line break. The bytes are not converted: course text stays
// in its code page.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Opens the plain file at `path` (found through Resolve) for reading: its
// descriptor, which the caller closes, and its size in `size` (when given).
// -1 when nothing is there, when it cannot be read, or when it is not a
// plain file: a named pipe, a device or a folder is refused at once, never
// waited on. A link to a plain file is followed. Every reader of course and
// learner files opens them through here.
int OpenPlainFile(std::string_view path, uint64_t* size = nullptr);

// Reads the whole file (found through Resolve). nullopt when it cannot be
// opened or is not a plain file.
std::optional<std::string> ReadFileBytes(std::string_view path);

// A file's bytes in a buffer of their own, followed by zero bytes that a
// reader may look at past the end (a scan of several bytes at a time need
// not stop short of it). The buffer does not move while the object is
// moved, so views into it stay valid.
struct FileBuffer {
  static constexpr size_t kPadding = 64;
  std::unique_ptr<char[]> data;
  size_t size = 0;
  size_t capacity = 0;  // bytes that data holds, padding included
  char* begin() const { return data.get(); }
};

// Reads the whole file (found through Resolve) into `out`, in its storage
// when that is large enough; false when it cannot be opened or read (`out`
// then holds no bytes).
bool ReadFileBuffer(std::string_view path, FileBuffer& out);

// The line that starts at `from` (< bytes.size()): its text ends at
// `textEnd`, before its line break (or at the end of the bytes), and the
// next line starts at `next`. Every reader of text files finds its lines
// with this.
struct LineSpan {
  size_t textEnd;
  size_t next;
};
LineSpan FindLineEnd(std::string_view bytes, size_t from);

// Splits bytes into lines by the rules above.
std::vector<std::string> SplitLines(std::string_view bytes);

// Reads the file's lines; nullopt when it cannot be opened.
std::optional<std::vector<std::string>> ReadLines(std::string_view path);

// A sequential reader over a file's lines that counts line numbers for error
// messages.
class LineReader {
 public:
  LineReader() = default;
  explicit LineReader(std::vector<std::string> lines, std::string fileName = {});
  // Opens the file; false when it cannot be opened.
  bool Open(std::string_view path);

  bool AtEnd() const { return next_ >= lines_.size(); }
  // The next line, or "" past the end.
  std::string Next();
  // Reads the next line into `line`; past the end `line` keeps the text it
  // had (the previous line's), and false is returned.
  bool NextKeep(std::string& line);

  std::size_t LineNumber() const { return next_; }  // 1-based number of the last line read
  std::size_t LineCount() const { return lines_.size(); }
  const std::string& FileName() const { return fileName_; }

 private:
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
  std::string fileName_;
};

}  // namespace platform
