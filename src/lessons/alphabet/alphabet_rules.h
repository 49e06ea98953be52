// What the alphabet screens of the six course languages differ in: their
// letters, whether the song button shows, the French accent sounds.
#pragma once
#include <string>
#include <vector>

// The letters of a language (1..6) in its own order, as UTF-8 texts; empty
// for another value. The letter with Tag n is entry n - 1.
const std::vector<std::string>& AlphabetLetters(int language);

// Whether the song button of a language's screen shows.
bool SongButtonShown(int language, int installLanguage);

// The accent buttons of the French screen (1..12): the sound's file name
// in "Wav\alfabet\"; empty for another number.
std::string AccentSoundName(int button);

// ProgramDir + "Wav\alfabet\V_" + tag + ".wav".
std::string LetterSoundPath(int tag);
