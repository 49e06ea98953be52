/*
 * Advances a playback sequence each time a sound on the main player ends. MainPlayerNotify picks a
 * step by PlaybackMode; the step moves CurrentLine or PresentationWordIndex and starts the next
 * sound, whose own end notification brings control back here. PlaybackMode must therefore be set
 * before a sound that belongs to a sequence is started. Clearing it ends the sequence, and the
 * steps that pause in Delay compare it with a copy, because handlers can change it meanwhile.
 */
#include "frame/sound/sound_playback.h"

#include "frame/sound/sound.h"
#include "frame/strings.h"

std::string PlaybackMode;
TDialogueLines DialogueLines;
int CurrentLine = 0;
unsigned char DialogueSource = 1;
int PresentationWordIndex = 0;

// The function-local static is built on the first call, so a screen can fill in its part however
// early it is created.
TPlaybackScreens& PlaybackScreens() {
  static TPlaybackScreens s;
  return s;
}

namespace {

const char kPotemLektor[] = "PotemLektor:";

// CurrentLine may be 0 before the first step or one past the last line after the final one; both
// are rejected here, which lets SetColour be called without a check.
bool InLines(int n) { return n >= 1 && n <= DialogueLines.Count && n <= kMaxDialogueLines; }

void SetColour(int n, TColor c) {
  if (InLines(n)) DialogueLines.Line[n].Colour = c;
}

void RepaintDialogue() {
  if (PlaybackScreens().RepaintDialogue) PlaybackScreens().RepaintDialogue();
}
void RepaintIntro() {
  if (PlaybackScreens().RepaintIntroDialogue) PlaybackScreens().RepaintIntroDialogue();
}

int ActiveLineCount() {
  if (DialogueSource != 1 && PlaybackScreens().IntroLineCount) return PlaybackScreens().IntroLineCount();
  return DialogueLines.Count;
}

std::string ActiveLineSound(int n) {
  if (DialogueSource != 1 && PlaybackScreens().IntroLineSound) return PlaybackScreens().IntroLineSound(n);
  return InLines(n) ? DialogueLines.Line[n].SoundName : std::string();
}

// "dialogi_A/B/C": steps on from the current line, highlighting the other
// roles' lines for the learner, and plays the next line of `role`.
void StepRole(int role) {
  // Delay runs the event loop, so this copy is what reveals a stop or a change of mode made during
  // the pause.
  const std::string mode = PlaybackMode;
  // The last line ends the sequence; the line table is never stepped past.
  while (CurrentLine < DialogueLines.Count && CurrentLine < kMaxDialogueLines) {
    SetColour(CurrentLine, clBlack);
    ++CurrentLine;
    SetColour(CurrentLine, clBlue);
    RepaintDialogue();
    const TDialogueLine& line = DialogueLines.Line[CurrentLine];
    if (line.Role == role) {
      PlayDialogueLine(line.SoundName);
      return;
    }
    // A handler may move CurrentLine during the pause; n still names the line that was turned
    // blue, so that line can be turned black again. A text of 40 characters is held for 40 * 75 =
    // 3000 ms.
    const int n = CurrentLine;
    for (size_t i = 0; i < line.Text.size(); ++i) {
      Delay(75);
      if (PlaybackMode != mode) {
        SetColour(n, clBlack);
        return;
      }
    }
    SetColour(CurrentLine, clBlack);
  }
  RepaintDialogue();
  PlaybackMode.clear();
}

void StepAll() {
  SetColour(CurrentLine, clBlack);
  ++CurrentLine;
  if (CurrentLine > ActiveLineCount() || CurrentLine > kMaxDialogueLines) {
    RepaintDialogue();
    RepaintIntro();
    PlaybackMode.clear();
    return;
  }
  SetColour(CurrentLine, clBlue);
  if (DialogueSource == 1 && PlaybackScreens().SetDialogueScroll)
    PlaybackScreens().SetDialogueScroll(DialogueLines.Line[CurrentLine].ScrollPos);
  RepaintDialogue();
  RepaintIntro();
  PlayDialogueLine(ActiveLineSound(CurrentLine));
}

void StepWords() {
  TPlaybackScreens& s = PlaybackScreens();
  const int count = s.WordCount ? s.WordCount() : 0;
  ++PresentationWordIndex;
  if (PresentationWordIndex <= count) {
    PlayWordAudio(s.WordSound ? s.WordSound(PresentationWordIndex) : std::string(), false);
    if (s.SetWordColour) s.SetWordColour(PresentationWordIndex, clBlue);
  } else {
    PlaybackMode.clear();
  }
  // This also runs after the last word: with 3 words the index reaches 4 and word 3 turns black.
  // On the first step there is no earlier word to reset.
  if (s.SetWordColour && PresentationWordIndex - 1 >= 1) s.SetWordColour(PresentationWordIndex - 1, clBlack);
}

}  // namespace

void MainPlayerNotify(TMPNotifyValue how) {
  // Aborted, superseded and failed plays take no step, so stopping a sound does not start the next
  // one.
  if (how != TMPNotifyValue::nvSuccessful) return;
  const std::string mode = PlaybackMode;
  if (mode.rfind(kPotemLektor, 0) == 0) {
    Delay(200);
    // A stop pressed during the pause ends the sequence.
    if (PlaybackMode != mode) return;
    // sizeof counts the terminating zero: 13 - 1 = 12 characters of prefix are dropped, leaving
    // the line's name.
    const std::string name = mode.substr(sizeof(kPotemLektor) - 1);
    PlaybackMode = "dialog";
    PlayDialogueLine(name);
  } else if (mode == "dialog") {
    SetColour(CurrentLine, clBlack);
    PlaybackMode.clear();
    RepaintDialogue();
    RepaintIntro();
    MainPlayer().Stop();
    MainPlayer().Close();
  } else if (mode == "dialogi_A") {
    StepRole(1);
  } else if (mode == "dialogi_B") {
    StepRole(2);
  } else if (mode == "dialogi_C") {
    StepRole(3);
  } else if (mode == "dialogi_All") {
    StepAll();
  } else if (mode == "Wyrazy") {
    StepWords();
  }
}

void Form5PlayerNotify(TMPNotifyValue how) {
  TPlaybackScreens& s = PlaybackScreens();
  if (s.Form5PlayEnded) s.Form5PlayEnded(how);
  // The hook above gets every outcome, but only a successful end closes the animation, half a
  // second later.
  if (how != TMPNotifyValue::nvSuccessful || !s.AnimationShown || !s.AnimationShown()) return;
  Delay(500);
  if (s.CloseAnimation) s.CloseAnimation();
}
