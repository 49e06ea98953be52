/*
 * Holds the per-language data of the alphabet screens as fixed tables and switches. Letters,
 * accent sounds and letter recordings are all addressed by numbers counted from 1, so the order of
 * the entries is part of the contract with the screen.
 */
#include "lessons/alphabet/alphabet_rules.h"

#include "frame/globals.h"

#include <array>

namespace {

// Cutting at single bytes is sound in UTF-8, since a space byte never occurs inside a longer
// character. Repeated spaces produce no empty entries, and CH or LL stays one letter.
std::vector<std::string> Split(const char8_t* letters) {
  std::vector<std::string> out;
  std::string current;
  for (const char8_t* p = letters; *p; ++p) {
    if (*p == u8' ') {
      if (!current.empty()) out.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(*p);
    }
  }
  if (!current.empty()) out.push_back(current);
  return out;
}

constexpr const char8_t* Latin = u8"A B C D E F G H I J K L M N O P Q R S T U V W X Y Z";

}  // namespace

const std::vector<std::string>& AlphabetLetters(int language) {
  // Built once on the first call, so the returned references stay valid afterwards. Entry 0 is the
  // empty list that an out-of-range language gets.
  static const std::array<std::vector<std::string>, 7> all = {
      std::vector<std::string>{},
      Split(Latin),
      Split(u8"A B C D E F G H I J K L M N O P Q R S T U V W X Y Z Ä Ö Ü ß"),
      Split(u8"A B C D E F G H I J K L M N O P Q R S T U V W X Y Z À Â Ç É È Ê Ë Î Ï Ô Ù Û"),
      Split(u8"A B C CH D E F G H I J K L LL M N Ñ O P Q R S T U V W X Y Z"),
      Split(Latin),
      Split(u8"А Б В Г Д Е Ё Ж З И Й К Л М Н О П Р С Т У Ф Х Ц Ч Ш Щ Ъ Ы Ь Э Ю Я"),
  };
  return all[static_cast<size_t>(language >= 1 && language <= 6 ? language : 0)];
}

bool SongButtonShown(int language, int installLanguage) {
  switch (language) {
    case 1:
    case 2: return installLanguage == 1;
    case 3: return true;
    default: return false;
  }
}

std::string AccentSoundName(int button) {
  switch (button) {
    // The numbers follow the keys à â ç è é ê ë î ï ô ù û, so 1, 4 and 11 are à, è and ù.
    case 1: case 4: case 11: return "akc_accent_grave.wav";
    case 2: case 6: case 8: case 10: case 12: return "akc_accent_circonflexe.wav";
    case 3: return "akc_ce_cedille.wav";
    case 5: return "akc_accent_aigu.wav";
    case 7: case 9: return "akc_trema.wav";
    default: return {};
  }
}

std::string LetterSoundPath(int tag) { return ProgramDir + "Wav\\alfabet\\V_" + std::to_string(tag) + ".wav"; }
