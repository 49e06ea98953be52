// The files of a topic group's folder that the word-set chooser lists, and
// the short description it shows for a word set.
#pragma once
#include <string>
#include <vector>

constexpr int WordSetFileCapacity = 400;

// The folder's "*.bc3" files, then its "*.fcs" files, at most 400 names.
std::vector<std::string> ListWordSetFiles(const std::string& folder);

// "Zawiera " + the number of ids + ", np. " + the foreign texts of the
// first eight items, then "..." in place of the last separator. The ids
// follow 10 header lines; at most 300 are read; empty lines and values of
// 0 or less add none. A line that is no number throws the conversion
// error.
std::string WordSetSummary(const std::string& path);
