// The help, dictionary and exit buttons that the lesson screens share at the
// bottom right of their window: blue strips of the shared button strips,
// hand cursors, hints from the text catalogue (112, 113, 114).
#pragma once
#include <functional>

class QWidget;
class TTransparentButton;

struct TLessonButtons {
  TTransparentButton* Help = nullptr;
  TTransparentButton* Dictionary = nullptr;
  TTransparentButton* Exit = nullptr;
};

// Makes the three buttons on `parent` with the given object name for the
// exit button; the dictionary button starts the dictionary program.
TLessonButtons MakeLessonButtons(QWidget* parent, const char* exitName, std::function<void()> onHelp,
                                 std::function<void()> onExit);
// Gives them their strips and hand cursors (at the screen's creation).
void LoadLessonButtons(const TLessonButtons& b);
// Sets their hints (at each showing).
void SetLessonButtonHints(const TLessonButtons& b);
