// The dictionary buttons' action: the separate dictionary program.
#pragma once
#include <string>

// The file name of the separate dictionary program in the program folder
// ("slownik").
extern std::string DictionaryProgramName;

// Plays "butony", then starts the dictionary program from the program folder
// unless a process of that name already runs. Nothing is reported when it
// cannot be started.
void StartDictionary();
