// The text catalogue: numbered captions and messages of "teksty.txt".
#pragma once
#include <string>

// Reads LangDir + "teksty.txt" under the program folder.
void LoadTextCatalogue();
// The text with number n (interface bytes); "" when there is none.
std::string GetText(int n);
