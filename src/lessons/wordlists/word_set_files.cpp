/*
 * Finds the word-set files of a folder and builds the one-line description of a set. The summary
 * reads the ids from the file's text lines and looks up their texts in CourseItemTable, so that
 * table has to be filled first.
 */
#include "lessons/wordlists/word_set_files.h"

#include "frame/data/course_items.h"
#include "frame/strings.h"
#include "platform/codepage.h"
#include "platform/exception.h"
#include "platform/paths.h"
#include "platform/textfile.h"

std::vector<std::string> ListWordSetFiles(const std::string& folder) {
  std::vector<std::string> names = platform::ListByMask(folder + "*.bc3");
  for (const std::string& n : platform::ListByMask(folder + "*.fcs")) names.push_back(n);
  // The cut takes names from the end, so ".fcs" files go first: 390 ".bc3" and 20 ".fcs" names
  // leave only 10 of the latter.
  if (static_cast<int>(names.size()) > WordSetFileCapacity) names.resize(WordSetFileCapacity);
  return names;
}

std::string WordSetSummary(const std::string& path) {
  const auto lines = platform::ReadLines(path);
  if (!lines) throw EInOutError(platform::Utf8Bytes(u8"Nie można otworzyć pliku ") + platform::ToSlashes(path));
  std::vector<int> ids;
  for (size_t i = 10; i < lines->size() && i < 310; ++i) {
    const int v = StrToIntOrZero((*lines)[i]);
    if (v > 0) ids.push_back(v);
  }
  std::string text = "Zawiera " + IntToStr(static_cast<long long>(ids.size())) + ", np. ";
  for (size_t i = 0; i < ids.size() && i < 8; ++i) {
    const int index = IndexOfItemId(ids[i]);
    // An id that is not in the table adds no text, but it still counts in the total and still gets
    // a separator.
    if (index >= 1) text += CourseItemTable[index].Text.str();
    text += !text.empty() && text.back() == '.' ? " " : ", ";
  }
  // Dropping two characters suits both separators: "kot, " becomes "kot...", and "Pies. " loses
  // its own full stop too and becomes "Pies...". With no ids the result is "Zawiera 0, np...".
  return text.substr(0, text.size() >= 2 ? text.size() - 2 : 0) + "...";
}
