// Sound services shared by every screen.
#pragma once
#include <string>

// Plays an interface sound by name ("koniec") from the program folder's
// "Wav\" folder.
void PlayUISound(const std::string& name);
