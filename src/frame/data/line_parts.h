// Reading the lines of a large course file on several cores. The bytes are
// cut into parts at line breaks. Each part first finds its lines and the
// lines that make a record; once every part's counts are known, each part
// parses its lines into the records' places, in file order, so the table
// comes out as a reading from top to bottom would leave it. Lines end at LF
// or CR LF, the last needs no line break (as TCourseTextLines reads them).
#pragma once
#include "platform/parallel.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <string_view>
#include <vector>

namespace line_parts {

// Smaller files are read in one part: the threads would cost more than
// they save.
constexpr size_t kMinPartBytes = 32 * 1024;

// Calls fn(line, lineNumber) for each line of [begin, end) whose lines are
// numbered from `firstLine`; fn returns false to stop.
template <typename Fn>
void ForEachLine(const char* begin, const char* end, size_t firstLine, Fn&& fn) {
  size_t number = firstLine;
  while (begin < end) {
    const char* lf = static_cast<const char*>(std::memchr(begin, '\n', static_cast<size_t>(end - begin)));
    const char* stop = lf ? lf : end;
    size_t len = static_cast<size_t>(stop - begin);
    if (len > 0 && begin[len - 1] == '\r') --len;
    if (!fn(std::string_view(begin, len), number)) return;
    ++number;
    begin = lf ? lf + 1 : end;
  }
}

// Makes a record of every line for which takes(line) is true, at most
// `limit` of them: prepare(n) is called once, before any parse, with the
// number n that will be made; then parse(line, lineNumber, k) fills record
// k (0-based, in file order). When parse throws, the exception of the first
// such line in the file is rethrown after the other parts have ended, and
// `made` tells how many records lie before it. Otherwise `made` is n.
template <typename Takes, typename Prepare, typename Parse>
void ParseLines(const char* data, size_t size, size_t limit, size_t& made, Takes&& takes, Prepare&& prepare,
                Parse&& parse) {
  // More parts than threads: a thread that starts late takes fewer.
  const size_t parts = std::max<size_t>(1, std::min(4 * platform::ParallelWidth(), size / kMinPartBytes));
  // Part k takes the lines that begin in [cut[k], cut[k + 1]).
  std::vector<size_t> cut(parts + 1, size);
  cut[0] = 0;
  for (size_t k = 1; k < parts; ++k) {
    const size_t from = std::max(cut[k - 1], size / parts * k);
    const void* lf = from < size ? std::memchr(data + from, '\n', size - from) : nullptr;
    cut[k] = lf ? static_cast<size_t>(static_cast<const char*>(lf) - data) + 1 : size;
  }
  // Each part on cache lines of its own: the parts run on different cores.
  struct alignas(128) Part {
    size_t lines = 0;                     // counted in the first round
    std::vector<std::string_view> taken;  // the lines that make records
    std::vector<size_t> numbers;          // their numbers within the part, from 0
    size_t firstLine = 0, firstRecord = 0;
    std::exception_ptr error;
    size_t recordsBeforeError = 0;
  };
  std::vector<Part> part(parts);
  platform::ParallelFor(parts, [&](size_t k) {
    std::vector<std::string_view> taken;
    std::vector<size_t> numbers;
    // About one line in 40 bytes: room for the usual line length at once.
    taken.reserve((cut[k + 1] - cut[k]) / 40 + 16);
    numbers.reserve(taken.capacity());
    size_t lines = 0;
    ForEachLine(data + cut[k], data + cut[k + 1], 0, [&](std::string_view line, size_t number) {
      ++lines;
      if (takes(line)) {
        taken.push_back(line);
        numbers.push_back(number);
      }
      return true;
    });
    Part& p = part[k];
    p.lines = lines;
    p.taken = std::move(taken);
    p.numbers = std::move(numbers);
  });
  size_t line = 1, record = 0;
  for (Part& p : part) {
    p.firstLine = line;
    p.firstRecord = record;
    line += p.lines;
    record += p.taken.size();
  }
  const size_t total = std::min(record, limit);
  prepare(total);
  platform::ParallelFor(parts, [&](size_t k) {
    Part& p = part[k];
    for (size_t i = 0, next = p.firstRecord; i < p.taken.size() && next < total; ++i, ++next) {
      try {
        parse(p.taken[i], p.firstLine + p.numbers[i], next);
      } catch (...) {
        p.error = std::current_exception();
        p.recordsBeforeError = next;
        return;
      }
    }
  });
  for (const Part& p : part)
    if (p.error) {
      made = p.recordsBeforeError;
      std::rethrow_exception(p.error);
    }
  made = total;
}

}  // namespace line_parts
