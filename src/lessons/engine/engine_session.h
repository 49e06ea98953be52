// The running practice of one word or sentence set on the engine screen:
// which position is asked, what the question shows and expects, the wrong
// choices, the checking of an answer, the counts and when the score is
// reported. Plain C++ over the exercise table; the engine screen only shows
// what it holds and passes the learner's actions in.
#pragma once
#include "frame/type_codes.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

// How a kind is answered.
enum class TAnswerWay {
  Choice,      // four (kind 7: three) choice labels
  Typing,      // the answer edit and B_OK
  Reveal,      // B_Sprawdz shows the answer, then the learner assesses
  SelfAssess,  // the self-assessment buttons at once (kind 9)
};

enum class TShownText { Nothing, Text, TextMarked, TranslationMarked, TextFromFourth, TextPlain, SecondTranslation };
enum class TExpected { Text, Translation, Article, Plural, TextPlain, SecondTranslation };
enum class TPromptComment { Empty, DescriptionKind1, DescriptionKind3, TranslationNote, Kind9 };

// One line of the question table: what a kind shows, expects and plays.
struct TKindSetup {
  int kind;
  bool questionPolish;  // question in Polish ("pl"), else in the course language
  bool answerPolish;
  int instruction;  // catalogue text; kind 9 takes 39 when its text holds no blank
  TShownText shown;
  TAnswerWay way;
  TExpected expected;
  bool soundAtOnce;  // the model recording is played with the question
  TPromptComment comment;
};

// The table line of a kind; nullptr for a kind that is never asked.
const TKindSetup* KindSetup(int kind);

struct TCourseItem;

// The distractor pool of a choice question about `asked` in `kind` (1, 2
// or 4): translations (kind 2) or foreign texts of the same group or the
// same initial, in passes over the course table that stop adding once the
// pool is large enough; entries may repeat.
std::vector<std::string> FillPool(const TCourseItem& asked, int kind);

// The wrong choices of a choice question. `pool` is the distractor pool
// (texts that may repeat or be empty), `course` every candidate text of the
// course table in order, `courseRange` how many of its first entries the
// small-pool draw takes from. Place `right` (1..4) holds `rightText`; each
// other place takes a distinct non-empty text other than the right one:
// drawn from the pool's range as long as that range still holds one, then
// from the rest of the pool, then from the course table. A place with
// nothing left stays empty. Every draw goes through the shared random
// source.
std::array<std::string, 5> DrawChoices(int right, const std::string& rightText, const std::vector<std::string>& pool,
                                       const std::vector<std::string>& course, int courseRange);

// The statistics text: text 45, blank, right; text 46, blank, wrong; text
// 47, blank, percent, " %"; the first two lines ended by a carriage return.
std::string EngineStatText(int correct, int wrong, int total);

// How the bytes of one line of the comment label are written: Polish course
// text (translations, notes, descriptions) in code page 1250, the foreign
// text in the course's code page, the learner's own comment in UTF-8, as it
// was typed.
enum class TCommentScript { Polish, Course, Typed };

struct TCommentLine {
  TCommentScript script;
  std::string text;
  bool operator==(const TCommentLine&) const = default;
};

// The comment label (L_Kom): its lines, each in its own script; no lines
// hide the label.
using TCommentLines = std::vector<TCommentLine>;

// One question and its answer.
struct TEngineQuestion {
  int item = 0;         // CurrentItem: course item index
  int kind = 0;         // ActiveKind
  int instruction = 0;  // catalogue text of L_Polecenie
  const TKindSetup* setup = nullptr;
  std::string shown;    // L_Slowko / the long-question frame ("" for none)
  bool marked = false;  // "<" ">" runs are drawn in blue
  std::string expected;
  std::array<std::string, 5> choices{};  // [1..4]; "" = the place is hidden
  int rightChoice = 0;
  std::string questionSound, answerSound;
  TCommentLines comment;  // L_Kom
};

class TEngineSession {
 public:
  // What the session asks of the screen: the score report (ShowScore with
  // the current exercise id and type code).
  std::function<void(int correct, int wrong, int total)> Report;

  // Starting a kind (ResetEngine): counts to 0, ActiveKind := CurrentKind,
  // started and finished cleared, the pointer to 0, the set shuffled when
  // it holds 5 or more positions.
  void Reset();
  // Chooses the next open position and prepares its question; with none
  // left the score is reported once (finished). Returns whether a question
  // is up.
  bool NextItem();

  // The learner's actions. Each returns false when it is ignored (already
  // answered, a hidden place, a finished kind, ...).
  bool Choose(int place);
  bool Type(const std::string& text);
  bool RevealAnswer();
  bool SelfAssess(bool known);
  // B_OK or Enter after an answer: the next question.
  bool Next();

  // The score so far when the learner leaves a kind (by a tab or the menu):
  // reported when an answer was given, the score not yet reported and the
  // type code is one of `from`..`to`. Returns whether it was reported.
  bool ReportOnLeave(int typeCode, int from = TypeCode::WordRecognition, int to = TypeCode::SentenceTranslation);

  const TEngineQuestion& Question() const { return q_; }
  int Pointer() const { return pointer_; }
  bool Answered() const { return answered_; }
  bool Correct() const { return correct_; }
  bool AlternativeOnly() const { return altOnly_; }
  bool Started() const { return started_; }
  bool Finished() const { return finished_; }
  bool Asking() const { return asking_; }
  // After an answer: the typed (or wrongly chosen) answer, for the answer
  // viewer; the label of the right answer; the feedback text (48, 49, 50).
  const std::string& Typed() const { return typed_; }
  const std::string& RightAnswer() const { return rightAnswer_; }
  int FeedbackText() const { return feedback_; }
  // 1 right, 2 wrong, 0 none (an answer accepted through a variant or an
  // alternative shows no picture).
  int Verdict() const { return verdict_; }
  // The sounds the feedback plays, in order, each after the previous has
  // ended: "zla.wav" for a wrong answer, then the answer sound when the
  // question had none.
  const std::vector<std::string>& FeedbackPlays() const { return plays_; }
  // Whether the self-assessment buttons are up.
  bool SelfAssessing() const { return selfAssessing_; }
  // The comment after an answer (L_Kom).
  const TCommentLines& FeedbackComment() const { return feedbackComment_; }
  // The statistics text for the current counts.
  std::string StatText() const;

 private:
  void Prepare();
  void Score();
  void Feedback();
  void BuildChoices();

  TEngineQuestion q_;
  int pointer_ = 0;
  bool answered_ = false, correct_ = false, altOnly_ = false;
  bool started_ = false, finished_ = false, asking_ = false, selfAssessing_ = false;
  std::string typed_, rightAnswer_;
  TCommentLines feedbackComment_;
  int feedback_ = 0, verdict_ = 0;
  std::vector<std::string> plays_;
};
