/*
 * Picks the material for the dialogue modes, keeps score of the finding round and builds the
 * printed page. Translations and texts come in vectors counted from 1 with entry 0 unused, so the
 * number of lines is size() - 1. ChooseHiddenLines draws a list of the kind TFindLinesRound::Start
 * takes and Press then uses up. ChooseGaps cuts lines with DialogueWords, sizes them with
 * GapsForWords and hands back words exactly as they stand, because InsertGapMarker and
 * RemoveGapMarker search for that same spelling; GapAnswer gives the form without closing marks.
 */
#include "lessons/dialogues/dialogue_rules.h"

#include "frame/random_source.h"
#include "frame/strings.h"
#include "platform/codepage.h"

#include <algorithm>

const char* const kGapMarker = "<!!TU>";

TSpeakerSplit SplitSpeaker(std::string_view line) {
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos) return {"", std::string(line)};
  TSpeakerSplit s;
  s.Speaker = std::string(line.substr(0, colon + 1));
  // The test keeps substr from throwing when nothing follows the colon: for "Ann:" the colon is at
  // 3 and 5 <= 4 fails, so Text stays empty, while "Ann: " passes with 5 <= 5 and also gives an
  // empty Text.
  if (colon + 2 <= line.size()) s.Text = std::string(line.substr(colon + 2));
  return s;
}

std::vector<std::string> DialogueWords(std::string_view text) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    const size_t blank = text.find(' ', i);
    const size_t end = blank == std::string_view::npos ? text.size() : blank;
    // Kept as they stand (a tab stays part of its word), so that the word
    // is found again in the text.
    std::string w(text.substr(i, end - i));
    if (!w.empty()) words.push_back(std::move(w));
    // Steps over the blank. In "a  b" the second blank is met at once and gives an empty piece,
    // which is dropped. After the last word i becomes size() + 1 and the loop ends.
    i = end + 1;
  }
  return words;
}

int ChooseTranslatedLine(int lineCount) {
  if (lineCount < 2) return 0;
  return 1 + Random(lineCount - 1);
}

std::vector<int> ChooseHiddenLines(const std::vector<std::string>& translations) {
  const int count = translations.empty() ? 0 : static_cast<int>(translations.size()) - 1;
  const int need = count / 3;
  std::vector<int> taken;
  while (static_cast<int>(taken.size()) < need) {
    // Rebuilt after each draw, since a taken line also rules out the lines that share its
    // translation. The outer loop ends because a pass either adds a line or finds none open.
    std::vector<int> open;
    for (int r = 1; r <= count - 1; ++r) {
      const bool clash = std::any_of(taken.begin(), taken.end(), [&](int t) {
        return t == r || translations[static_cast<size_t>(t)] == translations[static_cast<size_t>(r)];
      });
      if (!clash) open.push_back(r);
    }
    if (open.empty()) break;
    taken.push_back(open[static_cast<size_t>(Random(static_cast<int>(open.size())))]);
  }
  return taken;
}

void TFindLinesRound::Start(std::vector<int> hidden) {
  list_ = std::move(hidden);
  revealed_.clear();
  pos_ = 0;
  started_ = left_ = static_cast<int>(list_.size());
  correct_ = wrong_ = 0;
}

int TFindLinesRound::Current() const { return list_.empty() ? 0 : list_[pos_]; }

bool TFindLinesRound::IsHidden(int line) const {
  return std::find(list_.begin(), list_.end(), line) != list_.end();
}

TFindLinesRound::TPress TFindLinesRound::Press(int line) {
  if (!IsHidden(line)) return TPress::Ignored;
  if (line != Current()) {
    ++wrong_;
    return TPress::Wrong;
  }
  ++correct_;
  --left_;
  revealed_.push_back(line);
  // The erase already puts the following entry at pos_, and the step below moves one further. From
  // {4, 2, 7, 5} at position 0, a right press on 4 leaves {2, 7, 5} at position 1, so the playing
  // order is 4, 7, 2, 5. The wrap keeps pos_ inside a non-empty list, which Current relies on.
  list_.erase(list_.begin() + static_cast<std::ptrdiff_t>(pos_));
  if (!list_.empty()) {
    ++pos_;
    if (pos_ >= list_.size()) pos_ = 0;
  } else {
    pos_ = 0;
  }
  return TPress::Right;
}

int GapsForWords(int words) {
  if (words < 4) return 0;
  if (words <= 10) return 1;
  if (words <= 20) return 2;
  return 3;
}

std::string GapAnswer(std::string_view word) {
  std::string a = Trim(word);
  // One pass in this fixed order, so the result depends on how marks are stacked: "end!?" loses
  // "?" and then "!" to give "end", but "end?!" loses just "!" and gives "end?".
  for (char c : {'.', ',', '?', '!', ';'})
    if (!a.empty() && a.back() == c) a.pop_back();
  return a;
}

std::vector<TGap> ChooseGaps(const std::vector<std::string>& texts, int installLanguage) {
  const size_t lines = texts.empty() ? 0 : texts.size() - 1;
  std::vector<std::vector<std::string>> words(lines + 1);
  std::vector<int> gaps(lines + 1, 0);
  int total = 0;
  for (size_t l = 1; l <= lines; ++l) {
    // A line that already holds the marker text gets no gap: its marks
    // could not be told apart.
    if (texts[l].find(kGapMarker) != std::string::npos) continue;
    words[l] = DialogueWords(texts[l]);
    if (words[l].size() > kMaxGapLineWords) words[l].resize(kMaxGapLineWords);
    gaps[l] = GapsForWords(static_cast<int>(words[l].size()));
    total += gaps[l];
  }
  // Eight lines of 21 words ask for 24 gaps, so four are taken away, each from a line drawn among
  // those that still have one. As total is the sum of gaps, withGap can't be empty here.
  while (total > kMaxDialogueGaps) {
    std::vector<size_t> withGap;
    for (size_t l = 1; l <= lines; ++l)
      if (gaps[l] > 0) withGap.push_back(l);
    --gaps[withGap[static_cast<size_t>(Random(static_cast<int>(withGap.size())))]];
    --total;
  }
  std::vector<TGap> out;
  std::vector<std::string> answers;
  for (size_t l = 1; l <= lines; ++l) {
    for (int g = 0; g < gaps[l]; ++g) {
      // Collected anew for each gap, because the answer just taken bars its repeats in this line
      // and in later ones. The pointers stay valid since words is no longer changed.
      std::vector<const std::string*> open;
      for (const std::string& w : words[l]) {
        const std::string answer = GapAnswer(w);
        // "..." needs its own test because GapAnswer takes off just one "." and leaves "..". w[0]
        // can be read because DialogueWords gives no empty words.
        if (answer.empty() || w == "..." || w == "-" || w[0] == '<') continue;
        if (installLanguage == 3 && Trim(w).size() < 3) continue;
        // Compares stripped answers, so "house" and "house," count as the same and just one of
        // them can become a gap.
        if (std::find(answers.begin(), answers.end(), answer) != answers.end()) continue;
        open.push_back(&w);
      }
      if (open.empty()) break;  // no word left for this gap: it is dropped
      const std::string& w = *open[static_cast<size_t>(Random(static_cast<int>(open.size())))];
      answers.push_back(GapAnswer(w));
      out.push_back({static_cast<int>(l), w});
    }
  }
  return out;
}

std::vector<int> ShuffleLabelSlots(int gapCount) {
  std::vector<int> order(static_cast<size_t>(std::max(0, gapCount)));
  for (size_t k = 0; k < order.size(); ++k) order[k] = static_cast<int>(k);
  if (gapCount < 2) return order;
  for (int i = 0; i < 20; ++i) {
    const int a = Random(gapCount);
    // Draws from one slot fewer and shifts past a: with 5 gaps and a = 2, draws 0 and 1 stay while
    // 2 and 3 become 3 and 4. Swapping two entries keeps order a permutation, so no label slot is
    // lost or doubled.
    int b = Random(gapCount - 1);
    if (b >= a) ++b;  // two different slots
    std::swap(order[static_cast<size_t>(a)], order[static_cast<size_t>(b)]);
  }
  return order;
}

namespace {
// Position of " word " in " text " (0-based in text), npos when absent.
size_t FindWord(std::string_view text, std::string_view needle) {
  // The added blanks let the first and last words match like inner ones. They shift positions by
  // one, and the needle's leading blank takes that back: " there " is found at 6 in " Hello there
  // ", just where "there" starts in "Hello there".
  const std::string padded = " " + std::string(text) + " ";
  const size_t at = padded.find(needle);
  return at == std::string::npos ? std::string::npos : at;  // the blank before the word is at `at`
}
}  // namespace

// Needs the word with its punctuation, as in TGap::Word: in "Yes, there, now" the word "there," is
// found but "there" is not.
std::string InsertGapMarker(std::string_view text, std::string_view word) {
  const size_t at = FindWord(text, " " + std::string(word) + " ");
  std::string out(text);
  // An empty word must be refused here, since its needle of two blanks could match a double blank
  // in the text.
  if (at == std::string::npos || word.empty()) return out;
  out.insert(at, kGapMarker);  // `at` in the padded text is the word's start in the text
  return out;
}

bool RemoveGapMarker(std::string& text, std::string_view word) {
  size_t at = FindWord(text, std::string(" ") + kGapMarker + std::string(word) + " ");
  // Second try for a word that carries outer whitespace, such as a tab, which the marked text no
  // longer has.
  if (at == std::string::npos) at = FindWord(text, std::string(" ") + kGapMarker + Trim(word) + " ");
  if (at == std::string::npos) return false;
  text.erase(at, std::char_traits<char>::length(kGapMarker));
  return true;
}

bool ReportsOnLeaving(int mode, bool started, bool finished) {
  return (mode == 4 || mode == 5) && started && !finished;
}

QString BuildDialoguePrintPage(const TPrintPage& page) {
  const QChar q('"');
  // Three conversions are kept apart because the bytes differ: file paths are in the local
  // encoding, title, speaker and text in CourseCodePage, topic and translation in the interface
  // encoding. Using the wrong one garbles accented letters.
  auto local = [](const std::string& s) { return QString::fromLocal8Bit(s.c_str()); };
  auto course = [&](const std::string& s) { return platform::ToUnicode(s, page.CourseCodePage); };
  QString html;
  // The relative path is joined straight to DataDir, which therefore has to end with its
  // separator.
  html += QStringLiteral("<html><head><link href=") + q + local(page.DataDir) + "htm\\style.css" + q + " rel=" + q +
          "stylesheet" + q + " type=text/css></head><body>";
  html += QStringLiteral("<img src=") + q + local(page.LogoPath) + q + " align=" + q + "right" + q + "><br>";
  html += QStringLiteral("<B>Dział: </b>") + platform::Ui(page.TopicName) + "<br>";
  html += QStringLiteral("<B>Tytuł dialogu: </B>") + course(page.Title) + "<BR><BR><br><br><br>";
  for (const TPrintLine& l : page.Lines)
    html += "<B>" + course(l.Speaker) + "</B>" + course(l.Text) + "<BR><I>" + platform::Ui(l.Translation) +
            "</I><BR><BR>";
  html += QString::fromUtf8(
      u8"<p><small>Wydruk z kursu multimedialnego Lexavo. Materiały do użytku własnego ucznia; "
      u8"wszelkie prawa zastrzeżone przez wydawcę.</small></p>");
  html += QStringLiteral("</body></html>");
  return html;
}
