/*
 * Turns a step's text into words, maps keys to Tags and bytes, and runs one set of drawn words.
 * The Tag joins the parts: a layout pairs it with a key's name and place, and KeyTagByte turns it
 * into the byte that Type appends. Real keys arrive at the same names through KeyForVirtualKey. A
 * set runs Start, then Type and Check for a word, then Advance, which refuses until the word is
 * checked. The set keeps a pointer to the caller's word list, so that list must outlive it and
 * stay unchanged.
 */
#include "lessons/keyboard/keyboard_rules.h"

#include "frame/random_source.h"
#include "frame/strings.h"
#include "frame/text_services.h"

#include <array>
#include <map>

// Only the solution is still undecoded on purpose of display: SolutionText decodes it when asked.
// For "a=b=c=d=e=x=" the first five fields make a word, then "x" finds no second "=" and the
// unfinished group is dropped.
std::vector<TKeyboardWord> ParseKeyboardWords(std::string_view content) {
  std::vector<TKeyboardWord> out;
  std::string_view rest = content;
  while (!Trim(rest).empty() && static_cast<int>(out.size()) < KeyboardWordCapacity) {
    std::array<std::string, 5> f;
    bool whole = true;
    for (auto& field : f) {
      const size_t eq = rest.find('=');
      if (eq == std::string_view::npos) {
        whole = false;
        break;
      }
      field = std::string(rest.substr(0, eq));
      rest.remove_prefix(eq + 1);
    }
    if (!whole) break;
    out.push_back({Trim(f[0]), Trim(f[1]), DecodeSpecialChars(f[2]), f[3], f[4]});
  }
  return out;
}

// Two Tags may share a byte, because the same byte is a different letter in another code page: 27,
// a German key, and 90, the Russian key 31, both give 0xDC. The Tag alone therefore doesn't say
// which letter is shown.
unsigned char KeyTagByte(int tag) {
  if (tag >= 1 && tag <= 26) return static_cast<unsigned char>(tag + 64);
  static const std::map<int, unsigned char> table = {
      {27, 0xDC}, {90, 0xDC}, {28, 0xDF}, {84, 0xDF}, {29, 0xD6}, {62, 0xD6}, {30, 0xC4}, {81, 0xC4},
      {31, 0xD1}, {86, 0xD1}, {32, 0xC8}, {47, 0xC8}, {88, 0xC8}, {33, 0xC9}, {38, 0xC9}, {46, 0xC9},
      {61, 0xC9}, {34, 0xC0}, {44, 0xC0}, {76, 0xC0}, {35, 0xCC}, {87, 0xCC}, {36, 0xD2}, {89, 0xD2},
      {37, 0xD9}, {53, 0xD9}, {69, 0xD9}, {39, 0xC1}, {91, 0xC1}, {40, 0xCD}, {66, 0xCD}, {41, 0xD3},
      {63, 0xD3}, {42, 0xDA}, {72, 0xDA}, {43, 0xC2}, {75, 0xC2}, {45, 0xC7}, {70, 0xC7}, {48, 0xCA},
      {64, 0xCA}, {49, 0xCB}, {80, 0xCB}, {78, 0xD0}, {50, 0xCF}, {77, 0xCF}, {51, 0xCE}, {79, 0xCE},
      {52, 0xD4}, {73, 0xD4}, {54, 0xDB}, {74, 0xDB}, {60, 0xA8}, {65, 0xC5}, {67, 0xC3}, {68, 0xD8},
      {71, 0xD5}, {82, 0xC6}, {83, 0xDD}, {85, 0xD7}, {92, 0xDE}};
  const auto it = table.find(tag);
  return it == table.end() ? 0 : it->second;
}

namespace {

constexpr int Row1 = 368, Row2 = 424, Row3 = 484, RowAccents = 310, Step = 56;

// Expects capitals "A" to "Z" only, since both the name and the Tag are computed from the letter:
// "Q" becomes lbl_q with Tag 17.
void Row(std::vector<TKeyPlace>& out, std::string_view letters, int left, int top) {
  for (char c : letters) {
    out.push_back({std::string("lbl_") + static_cast<char>(c - 'A' + 'a'), c - 'A' + 1, left, top});
    left += Step;
  }
}

// Numbers the names from first, so a stem can go on in another row: the German call with first 3
// and two Tags makes lbl_niem3 and lbl_niem4. KeyForVirtualKey builds these names from positions,
// so the numbering must match its strings.
void Extras(std::vector<TKeyPlace>& out, const char* stem, int first, std::initializer_list<int> tags, int left, int top) {
  int k = first;
  for (int tag : tags) {
    out.push_back({std::string(stem) + std::to_string(k++), tag, left, top});
    left += Step;
  }
}

void Ends(std::vector<TKeyPlace>& out) {
  out.push_back({"lbl_del", KeyDeleteTag, 820, Row1});
  out.push_back({"lbl_enter", KeyEnterTag, 796, Row2});
}

std::vector<TKeyPlace> Make(int language) {
  std::vector<TKeyPlace> k;
  switch (language) {
    case 1:
      Row(k, "QW", 184, Row1), Row(k, "ERTYUIOP", 300, Row1), Row(k, "ASDFGHJKL", 212, Row2), Row(k, "ZXCVBNM", 248, Row3);
      break;
    case 2:
      Row(k, "QWERTZUIOP", 132, Row1), Row(k, "ASDFGHJKL", 160, Row2), Row(k, "YXCVBNM", 216, Row3);
      Extras(k, "lbl_niem", 1, {27}, 692, Row1);
      Extras(k, "lbl_niem", 2, {28}, 756, Row1);
      Extras(k, "lbl_niem", 3, {29, 30}, 672, Row2);
      break;
    case 3:
      Row(k, "AZERTYUIOP", 184, Row1), Row(k, "QSDFGHJKLM", 212, Row2), Row(k, "WXCVBN", 248, Row3);
      // The left edge is counted back from the last key: twelve keys, the last at 786, put the
      // first at 786 - 616 = 170.
      Extras(k, "lbl_fra", 1, {44, 43, 45, 47, 46, 48, 49, 51, 50, 52, 53, 54}, 786 - 11 * Step, RowAccents);
      break;
    case 4:
      Row(k, "QWERTYUIOP", 184, Row1), Row(k, "ASDFGHJKL", 212, Row2), Row(k, "ZXCVBNM", 148, Row3);
      Extras(k, "lbl_hiszp", 1, {31}, 716, Row2);
      Extras(k, "lbl_hiszp", 2, {33, 39, 40, 41, 42}, 764 - 4 * Step, Row3);
      break;
    case 5:
      Row(k, "QWERTYUIOP", 184, Row1), Row(k, "ASDFGHJKL", 212, Row2), Row(k, "ZXCVBNM", 208, Row3);
      Extras(k, "lbl_wlo", 1, {32}, 748, Row1);
      Extras(k, "lbl_wlo", 2, {38}, 716, Row2);
      Extras(k, "lbl_wlo", 3, {34, 35, 36, 37}, 768 - 3 * Step, Row3);
      break;
    case 6: {
      // The Cyrillic keys in the places of the letters on a Russian
      // keyboard: Tag 59 + the key's number.
      auto run = [&](int from, int to, int left, int top) {
        for (int n = from; n <= to; ++n, left += Step) k.push_back({"lbl_ros" + std::to_string(n), 59 + n, left, top});
      };
      run(1, 13, 84, Row1);
      run(14, 24, 168, Row2);
      run(25, 33, 652 - 8 * Step, Row3);
      break;
    }
    default:
      return k;
  }
  Ends(k);
  return k;
}

}  // namespace

// The layouts are built once, on the first call, and kept, so the returned reference stays valid.
// A language outside 1..6 gets the empty entry 0.
const std::vector<TKeyPlace>& KeyboardLayout(int courseLanguage) {
  static const std::array<std::vector<TKeyPlace>, 8> all = {Make(0), Make(1), Make(2), Make(3),
                                                             Make(4), Make(5), Make(6), Make(0)};
  return all[static_cast<size_t>(courseLanguage >= 1 && courseLanguage <= 6 ? courseLanguage : 0)];
}

// Stops at the first match. Letters recur in several layouts but carry the same Tag in each, so
// the order of languages doesn't affect the result.
int TagOfKey(std::string_view name) {
  for (int lang = 1; lang <= 6; ++lang)
    for (const TKeyPlace& p : KeyboardLayout(lang))
      if (p.Name == name) return p.Tag;
  return 0;
}

// Lower-case codes are folded to capitals first, as the tables below hold capitals. The Russian
// branch returns before Ctrl or answered is looked at, and the Ctrl branch before answered; keys
// they let through after an answer are ignored by TKeyboardSet itself.
std::string KeyForVirtualKey(int installLanguage, int vk, bool ctrl, bool answered) {
  if (vk >= 97 && vk <= 122) vk -= 32;
  if (installLanguage == 6) {
    if (vk == 8 || vk == 46) return "lbl_del";
    if (vk == 13) return "lbl_enter";
    static const int places[] = {192, 81, 87, 69, 82, 84, 89, 85, 73, 79, 80, 219, 221, 65, 83, 68, 70,
                                 71, 72, 74, 75, 76, 186, 222, 90, 88, 67, 86, 66, 78, 77, 188, 190};
    for (int i = 0; i < 33; ++i)
      if (places[i] == vk) return "lbl_ros" + std::to_string(i + 1);
    return {};
  }
  if (ctrl) {
    const char* keys = nullptr;
    const char* stem = nullptr;
    switch (installLanguage) {
      case 3: keys = "QWERDYFUIOPL", stem = "lbl_fra"; break;
      case 4: keys = "NEAIOU", stem = "lbl_hiszp"; break;
      case 5: keys = "EWAIOU", stem = "lbl_wlo"; break;
      default: return {};
    }
    // The position in the string gives the key's number: Ctrl+E in Spanish is at index 1, so it
    // presses lbl_hiszp2.
    for (int i = 0; keys[i]; ++i)
      if (keys[i] == vk) return stem + std::to_string(i + 1);
    return {};
  }
  if (answered) return {};
  if (vk == 8 || vk == 46) return "lbl_del";
  if (vk == 13) return "lbl_enter";
  if (vk >= 'A' && vk <= 'Z') return std::string("lbl_") + static_cast<char>(vk - 'A' + 'a');
  return {};
}

int VirtualKeyFromScanCode(unsigned scanCode) {
  static const std::map<unsigned, int> keys = {
      {49, 192}, {24, 'Q'}, {25, 'W'}, {26, 'E'}, {27, 'R'}, {28, 'T'}, {29, 'Y'}, {30, 'U'}, {31, 'I'},
      {32, 'O'}, {33, 'P'}, {34, 219}, {35, 221}, {38, 'A'}, {39, 'S'}, {40, 'D'}, {41, 'F'}, {42, 'G'},
      {43, 'H'}, {44, 'J'}, {45, 'K'}, {46, 'L'}, {47, 186}, {48, 222}, {52, 'Z'}, {53, 'X'}, {54, 'C'},
      {55, 'V'}, {56, 'B'}, {57, 'N'}, {58, 'M'}, {59, 188}, {60, 190}, {22, 8},   {119, 46}, {36, 13},
      {104, 13}};
  const auto it = keys.find(scanCode);
  return it == keys.end() ? 0 : it->second;
}

// Draws without repeats by removing each drawn position from the pool, and relies on Random(n)
// staying below n. With an empty list the position is 0 and the set is finished at once, so Type,
// Check and Advance all do nothing.
void TKeyboardSet::Start(const std::vector<TKeyboardWord>& words) {
  words_ = &words;
  drawn_.clear();
  std::vector<int> pool;
  for (int i = 0; i < static_cast<int>(words.size()); ++i) pool.push_back(i);
  while (!pool.empty() && static_cast<int>(drawn_.size()) < KeyboardSetSize) {
    const auto k = static_cast<size_t>(Random(static_cast<int>(pool.size())));
    drawn_.push_back(pool[k]);
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(k));
  }
  position_ = drawn_.empty() ? 0 : 1;
  typed_.clear();
  right_ = wrong_ = 0;
  answered_ = started_ = false;
  finished_ = drawn_.empty();
}

// Outside the drawn range it returns a shared blank word, so callers can read the fields before
// Start or with an empty set.
const TKeyboardWord& TKeyboardSet::Current() const {
  static const TKeyboardWord none;
  if (!words_ || position_ < 1 || position_ > Total()) return none;
  return (*words_)[static_cast<size_t>(drawn_[static_cast<size_t>(position_ - 1)])];
}

// Deleting drops one byte, which is one letter as each key adds a single byte. A Tag with no byte,
// such as enter's 101, adds nothing.
void TKeyboardSet::Type(int tag) {
  if (answered_ || finished_) return;
  if (tag == KeyDeleteTag) {
    if (!typed_.empty()) typed_.pop_back();
    return;
  }
  const unsigned char c = KeyTagByte(tag);
  if (c) typed_ += static_cast<char>(c);
}

// Checking the last word ends the set but leaves the position on it, so Current and the solution
// texts still describe the word just answered. Case isn't folded and the keys type "A" to "Z" as
// capitals, so answers must hold capitals too.
TKeyboardSet::TCheck TKeyboardSet::Check() {
  if (typed_.empty() || answered_ || finished_) return TCheck::None;
  answered_ = true;
  const bool right = Trim(typed_) == Trim(Current().Answer);
  (right ? right_ : wrong_) += 1;
  if (position_ >= Total()) finished_ = true;
  return right ? TCheck::Right : TCheck::Wrong;
}

bool TKeyboardSet::Advance() {
  if (!answered_ || finished_) return false;
  ++position_;
  answered_ = false;
  typed_.clear();
  return true;
}

std::string TKeyboardSet::SolutionText() const { return DecodeSpecialChars(Current().Solution); }

std::string TKeyboardSet::TranslationText() const {
  // The length is counted in bytes after trimming, so an exercise on single letters shows no
  // translation.
  return Trim(Current().Answer).size() > 1 ? " - " + Current().Translation : std::string();
}
