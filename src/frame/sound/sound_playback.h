// The main player's sequences: at each successful end of a play the next
// step is taken by PlaybackMode:
//   "PotemLektor:" + name  the learner's recording has ended: after a short
//                          pause the narrator's line `name` plays ("dialog")
//   "dialog"               one line has ended: unhighlight, stop
//   "dialogi_A/B/C"        play the lines of role 1/2/3; the other lines are
//                          highlighted for the learner to speak, 75 ms per
//                          character
//   "dialogi_All"          play every line in turn
//   "Wyrazy"               a presentation's words in turn
//   "NIC", "" or other     nothing
#pragma once
#include "frame/controls/events.h"
#include "frame/sound/sound_player.h"

#include <array>
#include <functional>
#include <string>

extern std::string PlaybackMode;

struct TDialogueLine {
  std::string SoundName;   // narrator's name, or "save_<n>.wav" for the learner's own
  TColor Colour = clBlack; // clBlue while highlighted
  int Role = 1;            // 1..3
  std::string Text;        // course-language bytes, after the speaker's name
  std::string Translation;
  std::string Speaker;     // up to and including the first ":"
  int ScrollPos = 0;       // the scroll position that brings the line into view
};

constexpr int kMaxDialogueLines = 25;

struct TDialogueLines {
  int Count = 0;
  std::array<TDialogueLine, kMaxDialogueLines + 1> Line;  // 1-based
};

// The working lines of the dialogue being played and the 1-based line now
// highlighted.
extern TDialogueLines DialogueLines;
extern int CurrentLine;
// 1: the dialogue screen started "dialogi_All"; 0: the introductory dialogue
// screen did (its own line list gives the count and the sounds).
extern unsigned char DialogueSource;
// The presentation word being played (1-based).
extern int PresentationWordIndex;

// What the sequences need of the screens that show them; each screen fills
// in its part when it is created. Unset parts do nothing (or count 0).
struct TPlaybackScreens {
  std::function<void()> RepaintDialogue;        // the dialogue screen's text
  std::function<void()> RepaintIntroDialogue;   // the introductory dialogue's text
  std::function<void(int)> SetDialogueScroll;   // the dialogue screen's scroll bar
  std::function<int()> IntroLineCount;          // lines of the introductory dialogue
  std::function<std::string(int)> IntroLineSound;
  std::function<int()> WordCount;               // presentation words
  std::function<std::string(int)> WordSound;
  std::function<void(int, TColor)> SetWordColour;  // colours and repaints word label i
  std::function<bool()> AnimationShown;         // the animated character's window is up
  std::function<void()> CloseAnimation;         // releases its picture and closes it
  std::function<void(TMPNotifyValue)> Form5PlayEnded;  // every end of a play on TForm5's player
};
TPlaybackScreens& PlaybackScreens();

// The end notifications of the main player and of TForm5's player.
void MainPlayerNotify(TMPNotifyValue how);
void Form5PlayerNotify(TMPNotifyValue how);
