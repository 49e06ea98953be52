#include "frame/data/substitutions.h"

#include "frame/data/course_items.h"
#include "frame/globals.h"
#include "frame/strings.h"
#include "platform/exception.h"
#include "platform/textfile.h"

TSubstitutionTable SubstitutionTable;

void ReadSubstitutions() {
  const std::string file = ProgramDir + "podmiany.txt";
  TCourseTextLines r;
  if (!r.Open(file)) throw CannotOpenFile(file);

  // Emptied in place: the entries keep their storage for the next reading.
  SubstitutionTable.Count = 0;
  for (TSubstitutionEntry& e : SubstitutionTable.Items) {
    e.Key.clear();
    e.Value.clear();
  }
  while (!r.AtEnd() && SubstitutionTable.Count < SubstitutionCapacity) {
    const std::string_view s = r.Next();
    if (Trim(s).empty()) continue;
    // A line without "=" has an empty key and the whole line as its value.
    const std::size_t p = s.find('=');
    TSubstitutionEntry& e = SubstitutionTable.Items[++SubstitutionTable.Count];
    e.Key.assign(p == std::string_view::npos ? std::string_view() : s.substr(0, p));
    e.Value.assign(p == std::string_view::npos ? s : s.substr(p + 1));
  }
}
