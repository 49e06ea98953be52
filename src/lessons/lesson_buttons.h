// The bitmap buttons of the lesson screens, drawn from the shared button
// strips: any one button, and the help, dictionary and exit buttons the
// screens share at the bottom right of their window (blue, green for an
// introductory lesson, orange for a test), with hand cursors and hints from
// the text catalogue (112, 113, 114).
#pragma once
#include <QPoint>

#include <functional>
#include <string_view>

class QWidget;
class TTransparentButton;

// Places in the shared button strips.
namespace strip {
constexpr int Speaker = 0;
constexpr int Mic = 1;
constexpr int Ok = 2;
constexpr int Cancel = 3;
constexpr int Known = 4;
constexpr int NotKnown = 5;
constexpr int Check = 6;
constexpr int PlayAll = 11;
constexpr int Song = 12;
constexpr int CheckGrammar = 13;
constexpr int Next = 14;
constexpr int Menu = 15;
constexpr int ExitGreen = 18;
constexpr int ExitOrange = 19;
constexpr int ExitBlue = 20;
constexpr int DictionaryBlue = 21;
constexpr int DictionaryOrange = 22;
constexpr int DictionaryGreen = 23;
constexpr int HelpBlue = 24;
constexpr int HelpOrange = 25;
constexpr int HelpGreen = 26;
constexpr int Analyser = 38;
constexpr int Grammar = 39;
}  // namespace strip

// A button showing strip `strip` of the shared button strips, with a hand
// cursor, an optional click and an optional hint. The strips may be loaded
// after the button is made: it takes its size when they are.
TTransparentButton* StripButton(QWidget* parent, const char* name, int strip, std::function<void()> click = {},
                                std::u8string_view hint = {});

enum class TLessonColour { Blue, Green, Orange };

struct TLessonButtons {
  TTransparentButton* Help = nullptr;
  TTransparentButton* Dictionary = nullptr;
  TTransparentButton* Exit = nullptr;
};

// Makes the three buttons on `parent` in `colour`, with the given object
// names for the exit and dictionary buttons, at x 880 (help), 920
// (dictionary) and 960 (exit), y 700; the dictionary button starts the
// dictionary program.
TLessonButtons MakeLessonButtons(QWidget* parent, const char* exitName, std::function<void()> onHelp,
                                 std::function<void()> onExit, TLessonColour colour = TLessonColour::Blue,
                                 const char* dictionaryName = "btn_slownik");
// Moves them to their places.
void MoveLessonButtons(const TLessonButtons& b, QPoint help, QPoint dictionary, QPoint exit);
// Gives them the strips of `colour` (and so their sizes, once the strips
// are loaded).
void SetLessonButtonColour(const TLessonButtons& b, TLessonColour colour);
// Sets their hints (at each showing).
void SetLessonButtonHints(const TLessonButtons& b);
