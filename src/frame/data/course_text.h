// A text of the large course tables (the course items and the word bank):
// a pointer to bytes that end with a zero byte, in the buffer of the file
// the table was read from (the reader ends each field there with a zero).
// Eight bytes a text keep the tables of 10,000 and 15,000 entries small, so
// that reading them writes little memory. Valid while the table's bytes are
// kept (until it is read again); a literal may be assigned too.
#pragma once
#include <ostream>
#include <string>
#include <string_view>

class TCourseText {
 public:
  constexpr TCourseText() = default;
  constexpr TCourseText(const char* zeroEnded) : p_(zeroEnded ? zeroEnded : "") {}

  const char* c_str() const { return p_; }
  bool empty() const { return *p_ == '\0'; }
  std::string_view view() const { return std::string_view(p_); }
  size_t size() const { return view().size(); }
  std::string str() const { return std::string(p_); }
  operator std::string_view() const { return view(); }

  friend bool operator==(const TCourseText& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const TCourseText& a, const TCourseText& b) { return a.view() == b.view(); }
  friend bool operator==(const TCourseText& a, const char* b) { return a.view() == std::string_view(b); }
  friend bool operator==(const TCourseText& a, const std::string& b) { return a.view() == b; }
  friend std::ostream& operator<<(std::ostream& os, const TCourseText& t) { return os << t.view(); }

 private:
  const char* p_ = "";
};
