// The score report: the score window that every exercise screen shows at
// its end, and the spoken result mark with the animated character that the
// table-typing screen shows. The rules they follow are in frame/score.h.
#pragma once
#include <string>

// Reports a finished exercise: fills the score window, records the result in
// the catalogue (which is saved before the window appears), then shows the
// score window modally and returns when the learner closes it. A report
// that arrives while the score window is still up (from a handler that runs
// inside its wait) is not recorded a second time.
void ShowScore(const std::string& id, int typeCode, int correct, int wrong, int total);

// The spoken mark alone: fills the character window's labels, then (with
// the voice on) plays the mark on the second player without waiting. The
// gender found ("m", "w" or "") is left in the character window.
void ShowResultMark();
// The spoken mark and, with the pictures on, the animated character of the
// mark's gender, shown modally.
void ShowResultAnimation();
