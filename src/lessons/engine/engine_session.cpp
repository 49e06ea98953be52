/*
 * Runs one exercise kind over the positions of the engine tables and keeps the question, the
 * answer state and the counts on screen. Reset clears the counts and shuffles, and NextItem finds
 * a position that still owes answers and has Prepare build its question from the kind's line in
 * kKinds. Choose and Type judge an answer and go through Feedback to Score, while RevealAnswer
 * leaves the judgement to SelfAssess, which scores and moves on by itself. Score writes to the
 * shared ItemKindTable, which is how the next search learns that a position is done. Reset and
 * then NextItem have to run before an answer is accepted.
 */
#include "lessons/engine/engine_session.h"

#include "frame/data/course_items.h"
#include "frame/data/settings.h"
#include "frame/data/text_catalogue.h"
#include "frame/data/word_sets.h"
#include "frame/globals.h"
#include "frame/navigation.h"
#include "frame/random_source.h"
#include "frame/score.h"
#include "frame/sound/sound.h"
#include "frame/strings.h"
#include "frame/type_codes.h"
#include "lessons/engine/answer_check.h"
#include "lessons/engine/exercise_table.h"
#include "platform/codepage.h"

#include <algorithm>
#include <utility>
#include <cmath>

namespace {

using S = TShownText;
using E = TExpected;
using C = TPromptComment;
using W = TAnswerWay;

// kind, question pl, answer pl, instruction, shown, answered by, expected,
// sound at once, comment. A typed answer is compared with the foreign text
// without its "<" ">" markup: no learner types the markup.
constexpr TKindSetup kKinds[] = {
    {1, true, false, 30, S::Nothing, W::Choice, E::Text, true, C::Empty},
    {2, false, true, 31, S::TextMarked, W::Choice, E::Translation, true, C::Empty},
    {3, false, true, 32, S::Nothing, W::Reveal, E::Translation, true, C::DescriptionKind1},
    {4, true, false, 33, S::TranslationMarked, W::Choice, E::Text, false, C::Empty},
    {5, true, false, 34, S::Nothing, W::Typing, E::TextPlain, true, C::DescriptionKind3},
    {6, true, false, 35, S::TranslationMarked, W::Typing, E::TextPlain, false, C::DescriptionKind3},
    {7, false, true, 36, S::TextFromFourth, W::Choice, E::Article, false, C::TranslationNote},
    {8, false, true, 37, S::Text, W::Typing, E::Plural, false, C::TranslationNote},
    {9, false, true, 38, S::TextPlain, W::SelfAssess, E::TextPlain, true, C::Kind9},
    {13, false, true, 43, S::TextPlain, W::Reveal, E::SecondTranslation, true, C::Empty},
    {14, true, false, 44, S::SecondTranslation, W::Reveal, E::TextPlain, false, C::Empty},
};

// Once the pool holds this many entries, further texts are silently left out and the passes run on
// without effect.
constexpr int kPoolCapacity = 999;

// An index outside 1..Count gives a shared empty item, so callers can read fields without a check
// and simply get empty texts.
const TCourseItem& ItemAt(int index) {
  static const TCourseItem none;
  if (index < 1 || index > CourseItemTable.Count) return none;
  return CourseItemTable[index];
}

TCommentLine Polish(std::string text) { return {TCommentScript::Polish, std::move(text)}; }
TCommentLine Foreign(const TCourseItem& it) { return {TCommentScript::Course, it.Text.str()}; }
TCommentLine Translation(const TCourseItem& it) { return Polish(it.Translation.str()); }
TCommentLine Note(const TCourseItem& it) { return Polish(it.Field4.str()); }
// The engine keeps the learner's comment on an item in its second work
// column, as typed (UTF-8), for the session.
TCommentLine LearnerComment(const TCourseItem& it) { return {TCommentScript::Typed, it.Work2.str()}; }

// An empty description gives no line at all rather than one empty line, because a comment without
// lines hides the label.
TCommentLines Description(int item, int kind) {
  std::string text;
  ItemDescription(item, kind, text);
  if (text.empty()) return {};
  return {Polish(std::move(text))};
}

bool ChoosesTranslation(int kind) { return kind == 2; }

std::string ChoiceText(const TCourseItem& it, int kind) {
  return ChoosesTranslation(kind) ? it.Translation.str() : it.Text.str();
}

}  // namespace

// The asked item matches its own group and initial, so the right text usually lands in the pool
// too; DrawChoices filters it out along with the repeats.
std::vector<std::string> FillPool(const TCourseItem& asked, int kind) {
  std::vector<std::string> pool;
  auto add = [&](const std::string& s) {
    if (static_cast<int>(pool.size()) < kPoolCapacity) pool.push_back(s);
  };
  // The initial is one byte compared exactly, so upper and lower case differ. An asked item
  // without text gets '\0', and as empty texts are skipped below, the initial pass then adds
  // nothing in practice.
  const char initial = asked.Text.empty() ? '\0' : asked.Text.view().front();
  auto sameGroupPass = [&](bool wordsOnly) {
    for (int i = 1; i <= CourseItemTable.Count; ++i) {
      const TCourseItem& it = CourseItemTable[i];
      if (it.Group == asked.Group && (!wordsOnly || it.PartOfSpeech < 5)) add(ChoiceText(it, kind));
    }
  };
  auto sameInitialPass = [&] {
    for (int i = 1; i <= CourseItemTable.Count; ++i) {
      const TCourseItem& it = CourseItemTable[i];
      if (!it.Text.empty() && it.Text.view().front() == initial && it.PartOfSpeech < 5) add(ChoiceText(it, kind));
    }
  };
  // The size is tested between passes, not inside them, and a later pass appends to what is there.
  // With 7 words and 3 other entries in a group below 5, the first pass adds 7 and the second all
  // 10, so the pool ends with 17 entries and the words in it twice.
  if (ChoosesTranslation(kind)) {
    sameGroupPass(true);
    if (pool.size() < 10 && asked.Group < 5) sameGroupPass(false);
  } else if (CourseLanguage == 6) {
    sameGroupPass(true);
    if (pool.size() < 10) sameInitialPass();
    if (pool.size() < 13) sameGroupPass(true);
  } else {
    // Running the same pass again brings no new text but doubles the entries, and the later limits
    // count entries, not distinct texts. With 4 matches the pool goes to 8, and being under 13 it
    // then takes the words of the group as well.
    sameInitialPass();
    if (pool.size() < 10) sameInitialPass();
    if (pool.size() < 13) sameGroupPass(true);
  }
  return pool;
}

const TKindSetup* KindSetup(int kind) {
  for (const TKindSetup& k : kKinds)
    if (k.kind == kind) return &k;
  return nullptr;
}

std::array<std::string, 5> DrawChoices(int right, const std::string& rightText, const std::vector<std::string>& pool,
                                       const std::vector<std::string>& course, int courseRange) {
  std::array<std::string, 5> places{};
  // Place 0 is never used, so indexes equal the place numbers 1 to 4. The right text goes in
  // before any draw, so the search in usable already sees it.
  places[static_cast<size_t>(right)] = rightText;
  auto usable = [&](const std::string& s) {
    return !s.empty() && s != rightText && std::find(places.begin() + 1, places.end(), s) == places.end();
  };
  auto poolAt = [&](int j) -> const std::string& {
    static const std::string empty;
    return j >= 1 && j <= static_cast<int>(pool.size()) ? pool[static_cast<size_t>(j - 1)] : empty;
  };
  // The draw loops below repeat until they hit a usable text, so they would never end on a range
  // without one. This test is made before each draw and also has to be repeated when the range
  // changes.
  auto rangeHolds = [&](const std::vector<std::string>& list, int size) {
    const int n = std::min(size, static_cast<int>(list.size()));
    for (int j = 0; j < n; ++j)
      if (usable(list[static_cast<size_t>(j)])) return true;
    return false;
  };
  // The last resort: any usable text of the pool, then of the course table,
  // each distinct text as likely as another.
  auto fromRest = [&](const std::vector<std::string>& list) -> std::string {
    // Repeats are dropped here first, since a text standing in the pool five times would otherwise
    // be five times as likely.
    std::vector<std::string> left;
    for (const std::string& s : list)
      if (usable(s) && std::find(left.begin(), left.end(), s) == left.end()) left.push_back(s);
    if (left.empty()) return {};
    return left[static_cast<size_t>(Random(static_cast<int>(left.size())))];
  };

  const int poolSize = static_cast<int>(pool.size());
  for (int place = 1; place <= 4; ++place) {
    if (place == right) continue;
    std::string taken;
    if (poolSize >= 4) {
      // The range may be wider than the pool: 5 entries are drawn from 1..8, and poolAt answers 6
      // to 8 with an empty text, which counts as a miss. The first miss sets the range to 30 for
      // this place. That widens a small pool, but narrows one of 200 entries to its first 30; if
      // those hold nothing usable, the loop ends and fromRest searches the whole pool.
      int size = poolSize <= 5 ? 8 : poolSize;
      int draws = 0;
      while (taken.empty() && rangeHolds(pool, size)) {
        const std::string& s = poolAt(RandomIn(1, size));
        ++draws;
        if (usable(s)) taken = s;
        else if (draws < 30) size = 30;
      }
    } else {
      // With fewer than 4 pool entries the course table is tried first, and the pool only serves
      // if that fails. A range below 1 skips the draw altogether. The drawn number counts from 1
      // and the vector from 0, hence the - 1.
      while (taken.empty() && courseRange >= 1 && rangeHolds(course, courseRange)) {
        const std::string& s = course[static_cast<size_t>(RandomIn(1, std::min<int>(courseRange, course.size())) - 1)];
        if (usable(s)) taken = s;
      }
    }
    if (taken.empty()) taken = fromRest(pool);
    if (taken.empty()) taken = fromRest(course);
    places[static_cast<size_t>(place)] = taken;
  }
  return places;
}

std::string EngineStatText(int correct, int wrong, int total) {
  // The engine's percent: right answers over the set's size plus the wrong
  // ones (the rule of the engine's type codes).
  const int p = ScorePercent(TypeCode::WordRecognition, correct, wrong, total);
  return GetText(45) + " " + IntToStr(correct) + "\r" + GetText(46) + " " + IntToStr(wrong) + "\r" + GetText(47) + " " +
         IntToStr(p) + " %";
}

namespace {
// What a kind owes in all: every position of the set, as many right answers
// as the repetition option asks of each.
int OwedAnswers() { return SelectedItems.Count * RepetitionMode(); }
}  // namespace

std::string TEngineSession::StatText() const { return EngineStatText(CorrectCount, WrongCount, OwedAnswers()); }

// The records in ItemKindTable are left alone, so positions already done stay done. No question is
// up afterwards: asking_ stays false until NextItem prepares one, and the answer fields are
// cleared there.
void TEngineSession::Reset() {
  CorrectCount = 0;
  WrongCount = 0;
  q_ = TEngineQuestion{};
  q_.kind = CurrentKind;
  started_ = finished_ = asking_ = answered_ = selfAssessing_ = false;
  plays_.clear();
  pointer_ = 0;
  const int count = EngineItemCount;
  if (count >= 5) {
    // About three fifths of the positions are swapped, but at least 5: a set of 20 gets 12 swaps,
    // a set of 5 gets 3 raised to 5. The test for 5 or more also keeps the lower bound of the
    // clamp from exceeding the upper one.
    int n = static_cast<int>(std::nearbyint(0.6 * count));
    n = std::clamp(n, 5, count);
    int previous = 1;
    for (int i = 1; i <= n; ++i) {
      int j;
      // The partner must differ from i and from the previous partner. With 5 or more positions at
      // least three candidates remain, so the loop can end.
      do j = RandomIn(1, count);
      while (j == i || j == previous);
      SwapEnginePositions(i, j);
      previous = j;
    }
  }
}

// Searches forward from the current position rather than from the start, so a wrongly answered
// item returns only after the other open ones have had their turn.
bool TEngineSession::NextItem() {
  const int count = EngineItemCount;
  auto advance = [&] { pointer_ = pointer_ + 1 > count ? 1 : pointer_ + 1; };
  bool open = false;
  if (count >= 1) {
    advance();
    int tried = 1;
    // The search takes at most count + 1 steps, enough to go round and meet the starting position
    // again. From 3 in a set of 5 it can visit 4, 5, 1, 2, 3, 4, so the last open item can be
    // asked twice in a row.
    while (!IsOpen(pointer_, CurrentKind) && tried < count + 1) {
      advance();
      ++tried;
    }
    open = IsOpen(pointer_, CurrentKind);
  }
  // A kind without a line in kKinds ends like an exhausted one; Prepare relies on this test
  // because it dereferences the line unchecked.
  if (open && KindSetup(CurrentKind)) {
    q_.kind = CurrentKind;
    q_.item = EngineItemList[static_cast<size_t>(pointer_)];
    Prepare();
    return true;
  }
  pointer_ = 1;
  asking_ = false;
  // The flag is set before the call, so neither a later NextItem nor a ReportOnLeave made from
  // inside the callback reports the score again.
  if (!finished_) {
    finished_ = true;
    if (Report) Report(CorrectCount, WrongCount, OwedAnswers());
  }
  return false;
}

void TEngineSession::Prepare() {
  const TCourseItem& it = ItemAt(q_.item);
  const TKindSetup& k = *KindSetup(q_.kind);
  q_.setup = &k;
  answered_ = altOnly_ = correct_ = selfAssessing_ = false;
  typed_.clear();
  rightAnswer_.clear();
  feedbackComment_.clear();
  plays_.clear();
  verdict_ = feedback_ = 0;
  asking_ = true;

  q_.instruction = k.instruction;
  if (q_.kind == 9 && it.Text.view().find(' ') == std::string_view::npos) q_.instruction = 39;
  q_.marked = false;
  switch (k.shown) {
    case S::Nothing: q_.shown.clear(); break;
    case S::Text: q_.shown = it.Text.str(); break;
    case S::TextMarked:
      q_.shown = it.Text.str();
      q_.marked = true;
      break;
    case S::TranslationMarked:
      q_.shown = it.Translation.str();
      q_.marked = true;
      break;
    // Kind 7 splits the text after its third character: "der Tisch" shows " Tisch" and expects
    // "der".
    case S::TextFromFourth: q_.shown = Copy(it.Text.view(), 4, static_cast<int>(it.Text.size())); break;
    case S::TextPlain: q_.shown = RemoveAngleBrackets(it.Text.view()); break;
    case S::SecondTranslation: q_.shown = it.AltTranslation.str(); break;
  }
  switch (k.expected) {
    case E::Text: q_.expected = it.Text.str(); break;
    case E::Translation: q_.expected = it.Translation.str(); break;
    // Lower case is needed because the result is compared exactly with the article labels, so a
    // text starting with "Der" still finds its place.
    case E::Article: q_.expected = platform::ToLower(Copy(it.Text.view(), 1, 3), CourseCodePage()); break;
    case E::Plural: q_.expected = it.Work1.str(); break;
    case E::TextPlain: q_.expected = RemoveAngleBrackets(it.Text.view()); break;
    case E::SecondTranslation: q_.expected = it.AltTranslation.str(); break;
  }
  const std::string recording = RecordingPath(q_.item);
  q_.answerSound = recording;
  // An empty question sound also tells RevealAnswer and Feedback that the recording has not been
  // played yet and belongs to the answer.
  q_.questionSound = k.soundAtOnce ? recording : std::string();

  switch (k.comment) {
    case C::Empty: q_.comment.clear(); break;
    // The number passed is a description kind, not the kind of the question: question kind 3 takes
    // description 1, while kinds 5 and 6 take description 3.
    case C::DescriptionKind1: q_.comment = Description(q_.item, 1); break;
    case C::DescriptionKind3: q_.comment = Description(q_.item, 3); break;
    case C::TranslationNote: q_.comment = {Translation(it), Note(it)}; break;
    case C::Kind9:
      q_.comment = it.PartOfSpeech == 5 ? TCommentLines{Note(it), LearnerComment(it)}
                                        : TCommentLines{Translation(it), Note(it), LearnerComment(it)};
      break;
  }

  q_.choices = {};
  q_.rightChoice = 0;
  // Kind 7 has fixed labels and leaves place 4 empty, which Choose refuses. If the expected text
  // were none of the three, rightChoice would stay 0 and no place could be right.
  if (q_.kind == 7) {
    static const char* const articles[] = {"der", "die", "das"};
    for (int i = 1; i <= 3; ++i) {
      q_.choices[static_cast<size_t>(i)] = articles[i - 1];
      if (q_.expected == articles[i - 1]) q_.rightChoice = i;
    }
  } else if (k.way == W::Choice) {
    BuildChoices();
  }
  if (k.way == W::SelfAssess) selfAssessing_ = true;
}

void TEngineSession::BuildChoices() {
  const TCourseItem& asked = ItemAt(q_.item);
  const std::vector<std::string> pool = FillPool(asked, q_.kind);
  std::vector<std::string> course;
  course.reserve(static_cast<size_t>(std::max(CourseItemTable.Count, 0)));
  // The whole table is copied in order, empty texts included, so that entry j - 1 is item j and
  // the range passed below counts items.
  for (int i = 1; i <= CourseItemTable.Count; ++i) course.push_back(ChoiceText(CourseItemTable[i], q_.kind));
  q_.rightChoice = RandomIn(1, 4);
  // The last 161 items are kept out of the random draw: a table of 1000 draws from its first 839.
  // With 161 items or fewer the range is below 1, and only the fallback over the full list uses
  // the table.
  q_.choices = DrawChoices(q_.rightChoice, q_.expected, pool, course, CourseItemTable.Count - 161);
}

bool TEngineSession::Choose(int place) {
  if (!asking_ || answered_ || finished_ || !q_.setup || q_.setup->way != W::Choice) return false;
  if (place < 1 || place > 4 || q_.choices[static_cast<size_t>(place)].empty()) return false;
  answered_ = started_ = true;
  correct_ = place == q_.rightChoice;
  // Only a wrong choice is kept for the answer viewer; after a right one the text is empty.
  typed_ = correct_ ? std::string() : q_.choices[static_cast<size_t>(place)];
  verdict_ = correct_ ? 1 : 2;
  Feedback();
  return true;
}

bool TEngineSession::Type(const std::string& text) {
  if (!asking_ || answered_ || finished_ || !q_.setup || q_.setup->way != W::Typing) return false;
  started_ = answered_ = true;
  const TCourseItem& it = ItemAt(q_.item);
  const TTypedAnswerCheck r =
      CheckTypedAnswer(text, q_.expected, BuildAlternatives(it, q_.kind, CourseLanguage), SubstitutionPairs);
  typed_ = r.Typed;
  correct_ = r.Correct;
  altOnly_ = r.AlternativeOnly;
  // This has to precede Feedback, because Score copies the expected text into the right-answer
  // label. The label then shows the variant the learner gave instead of the item's standard text.
  if (r.Correct) q_.expected = r.Typed;
  verdict_ = r.Picture == TVerdictPicture::Ok ? 1 : r.Picture == TVerdictPicture::Bad ? 2 : 0;
  Feedback();
  return true;
}

// Shows the answer without counting anything; the count waits until SelfAssess receives the
// learner's own verdict.
bool TEngineSession::RevealAnswer() {
  if (!asking_ || answered_ || finished_ || !q_.setup || q_.setup->way != W::Reveal) return false;
  started_ = answered_ = true;
  rightAnswer_ = q_.expected;
  const TCourseItem& it = ItemAt(q_.item);
  if (q_.kind == 3 || q_.kind == 9) {
    q_.shown = it.Text.str();
    feedbackComment_ = {Note(it), LearnerComment(it)};
  }
  selfAssessing_ = true;
  plays_.clear();
  if (q_.questionSound.empty() && !q_.answerSound.empty()) plays_.push_back(q_.answerSound);
  return true;
}

bool TEngineSession::SelfAssess(bool known) {
  if (!asking_ || finished_ || !selfAssessing_) return false;
  answered_ = true;
  if (q_.kind != 9) selfAssessing_ = false;
  correct_ = known;
  typed_.clear();
  verdict_ = 0;
  // Scoring has to come before the move, since Score writes to the record at pointer_ and NextItem
  // changes it. The search also needs the lowered repetitions to pass over a position just
  // completed.
  Score();
  NextItem();
  return true;
}

bool TEngineSession::Next() {
  if (!asking_ || !answered_ || finished_) return false;
  NextItem();
  return true;
}

void TEngineSession::Score() {
  const TCourseItem& it = ItemAt(q_.item);
  rightAnswer_ = q_.kind == 3 ? it.Text.str() : q_.expected;
  if (pointer_ >= 1 && pointer_ <= EngineItemCount) {
    TKindRecord& r = ItemKindTable[static_cast<size_t>(pointer_)][static_cast<size_t>(q_.kind)];
    r.attempts += 1;
    if (correct_) {
      // A right answer pays off one repetition and a wrong one leaves the debt as it was. With 2
      // owed, the first right answer leaves 1 and the position open; the second brings 0, sets
      // done and closes it for this kind.
      r.repetitions -= 1;
      if (r.repetitions < 1) {
        r.done = true;
        r.repetitions = 0;
      }
    }
  }
  if (correct_) {
    ++CorrectCount;
    feedback_ = altOnly_ ? 49 : 48;
  } else {
    ++WrongCount;
    feedback_ = 50;
  }
}

// Expects correct_, altOnly_ and a final q_.expected from the caller.
void TEngineSession::Feedback() {
  Score();
  const TCourseItem& it = ItemAt(q_.item);
  TCommentLines part;
  switch (q_.kind) {
    case 1:
    case 5:
      part = {Translation(it), Note(it)};
      // Kinds 1 and 5 ask by sound with nothing shown, so the translation appears only now.
      q_.shown = it.Translation.str();
      q_.marked = false;
      break;
    case 3: part = {Foreign(it), Note(it)}; break;
    // After an alternative the expected text holds what was typed, so the item's own foreign text
    // is added here to keep it visible.
    case 6: part = altOnly_ ? TCommentLines{Foreign(it), Note(it)} : TCommentLines{Note(it)}; break;
    case 7:
    case 8:
    case 9: part = {Translation(it), Note(it)}; break;
    default: part = {Note(it)}; break;
  }
  part.push_back(LearnerComment(it));
  feedbackComment_ = std::move(part);
  plays_.clear();
  // The order is the playing order. A wrong answer in kind 4 queues "zla.wav" and then the
  // recording; in kind 1, where the recording came with the question, only "zla.wav".
  if (!correct_) plays_.push_back(ProgramDir + "zla.wav");
  // An answer right only through an alternative drops the answer sound.
  if (q_.questionSound.empty() && !altOnly_ && !q_.answerSound.empty()) plays_.push_back(q_.answerSound);
  if (altOnly_) q_.answerSound.clear();
}

bool TEngineSession::ReportOnLeave(int typeCode, int from, int to) {
  const bool report = started_ && !finished_ && typeCode >= from && typeCode <= to;
  if (report) {
    // Closes the session as well: answers are ignored from here on and the score cannot be
    // reported twice. Only Reset clears the flag.
    finished_ = true;
    if (Report) Report(CorrectCount, WrongCount, OwedAnswers());
  }
  return report;
}
