/*
 * Fills SubstitutionTable from a text file of key=value lines, skipping blank ones and stopping
 * when the table is full.
 */
#include "frame/substitutions.h"

#include "frame/globals.h"
#include "frame/strings.h"
#include "platform/exception.h"
#include "platform/textfile.h"

TSubstitutionTable SubstitutionTable;

void ReadSubstitutions() {
  const std::string file = ProgramDir + "podmiany.txt";
  platform::LineReader r;
  if (!r.Open(file)) throw EInOutError("Cannot open file \"" + file + "\"");

  // Emptied only after the file has opened, so a failed open keeps the previous entries.
  SubstitutionTable = TSubstitutionTable();
  while (!r.AtEnd() && SubstitutionTable.Count < SubstitutionCapacity) {
    const std::string s = r.Next();
    if (Trim(s).empty()) continue;
    const int p = PosFrom(1, s, "=");
    if (p < 1) throw EParseError(LineErrorText(file, r.LineNumber(), "a substitution line needs \"=\": " + s));
    // Count grows first, so entries start at index 1.
    TSubstitutionEntry& e = SubstitutionTable.Items[++SubstitutionTable.Count];
    // Only the first "=" splits: "a=b=c" gives key "a" and value "b=c", both untrimmed.
    e.Key = s.substr(0, static_cast<std::size_t>(p - 1));
    e.Value = s.substr(static_cast<std::size_t>(p));
  }
}
