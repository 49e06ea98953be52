// The rules of the keyboard exercise apart from its screen: the words of a
// step, the keys of each course language (what they type and where they
// stand), the real keyboard's keys mapped to the on-screen ones, and one
// set of words with its counts.
#pragma once
#include <string>
#include <string_view>
#include <vector>

constexpr int KeyboardWordCapacity = 40;
constexpr int KeyboardSetSize = 5;
constexpr int KeyDeleteTag = 100;
constexpr int KeyEnterTag = 101;

struct TKeyboardWord {
  std::string Prompt, Confirmation, Answer, Translation, Solution;
};

// Groups of five fields, each ended by "=", while something other than
// blanks remains; a group missing one of its "=" ends the reading. At most
// 40 words. The answer is decoded.
std::vector<TKeyboardWord> ParseKeyboardWords(std::string_view content);

// The byte a key's Tag types: 1..26 the capitals "A".."Z", 27..92 a letter
// of the course code page; 0 for the other Tags.
unsigned char KeyTagByte(int tag);

// One on-screen key: its control name, its Tag and its place.
struct TKeyPlace {
  std::string Name;
  int Tag = 0;
  int Left = 0, Top = 0;
};
// The keys shown for a course language (1..6), the delete and enter keys
// included; empty for another value.
const std::vector<TKeyPlace>& KeyboardLayout(int courseLanguage);
// The Tag of a named key ("lbl_a", "lbl_ros5", "lbl_del", ...); 0 when
// there is none.
int TagOfKey(std::string_view name);

// The on-screen key a key of the real keyboard presses, by the Windows
// virtual-key code (letters as their capitals or lower-case codes); empty
// when it presses none. installLanguage picks the Russian places and the
// Ctrl keys of French, Spanish and Italian.
std::string KeyForVirtualKey(int installLanguage, int vk, bool ctrl, bool answered);
// The virtual-key code of a key of a PC keyboard by its X11 key code (its
// place, whatever the layout); 0 for keys without one here.
int VirtualKeyFromScanCode(unsigned scanCode);

// One set of words. The numbers drawn are positions 0..count-1 in the
// word list.
class TKeyboardSet {
 public:
  // Draws up to five different words (never more than there are).
  void Start(const std::vector<TKeyboardWord>& words);
  int Total() const { return static_cast<int>(drawn_.size()); }
  int Position() const { return position_; }  // 1..Total
  const TKeyboardWord& Current() const;
  const std::vector<int>& Drawn() const { return drawn_; }

  const std::string& Typed() const { return typed_; }
  // A key's Tag: a letter is added, 100 deletes the last one. Nothing
  // happens once the word is answered or while the set pauses.
  void Type(int tag);

  enum class TCheck { None, Right, Wrong };
  // The typed word against the answer (trimmed both, exact); None when the
  // word is empty, already answered or the set is over.
  TCheck Check();
  // After a checked word: true while words remain (the position moves on
  // to the next and the typed word is emptied).
  bool Advance();

  bool Answered() const { return answered_; }
  bool Finished() const { return finished_; }
  bool Started() const { return started_; }
  void MarkStarted() { started_ = true; }
  int Right() const { return right_; }
  int Wrong() const { return wrong_; }
  // The solution line: the solution form, and " - " + the translation
  // when the answer is longer than one character.
  std::string SolutionText() const;
  std::string TranslationText() const;

 private:
  const std::vector<TKeyboardWord>* words_ = nullptr;
  std::vector<int> drawn_;
  int position_ = 0;
  std::string typed_;
  int right_ = 0, wrong_ = 0;
  bool answered_ = false, finished_ = false, started_ = false;
};
