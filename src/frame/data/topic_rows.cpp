/*
 * Turns a topic's control file into rows, lays those rows out under group headings, finds the row
 * under a point, and works out percents and detail texts from exercise results. Rows come from
 * ReadControlRows and get their y positions from LayoutTopicList; HitTopicRow can find them only
 * after their rectangles have been set. On the results side, CatalogueResults picks records out of
 * the shared ExerciseInfoTable by id, and TopicRowPercent and TopicRowDetail work on such pairs.
 * The table is only read here, so it has to be filled beforehand: while its Count is 0, every id
 * gives no results and 0 percent.
 */
#include "frame/data/topic_rows.h"

#include "frame/data/catalogue.h"
#include "frame/strings.h"
#include "frame/text_services.h"
#include "frame/type_codes.h"
#include "platform/codepage.h"
#include "platform/exception.h"
#include "platform/textfile.h"

namespace {

bool IsOneOf(int v, std::initializer_list<int> set) {
  for (int s : set)
    if (s == v) return true;
  return false;
}

// Only the name goes through UiBytes, since the rest is plain ASCII. The closing carriage return
// lets callers join lines by simple appending.
std::string Line(const char8_t* name, int percent) {
  return platform::UiBytes(name) + "wynik " + std::to_string(percent) + " %\r";
}

}  // namespace

std::string TopicControlFile(int topic) {
  static const char* const files[] = {"14_podroz", "3_praca",   "20_sport",  "8_zakupy",   "22_szkola",
                                      "4_czas",    "6_cialo",   "9_jedzenie", "10_pogoda", "5_poczta",
                                      "2_miasto",  "13_teatr",  "7_wymiana", "1_dom",      "11_hobby"};
  // The range check must come before the 1-based topic is used as an index. The number in a file
  // name is not the topic number: topic 15 gives "11_hobby.txt".
  if (topic < 1 || topic > 15) return {};
  return std::string("Sterujace\\") + files[topic - 1] + ".txt";
}

std::vector<TTopicRow> ReadControlRows(const std::string& path, int capacity,
                                       TTopicRow (*parse)(const std::string& line)) {
  platform::LineReader r;
  if (!r.Open(path)) throw CannotOpenFile(path);
  std::vector<TTopicRow> rows;
  r.Next();  // the header
  // Capacity counts rows kept, not lines read, so empty lines do not use it up.
  while (!r.AtEnd() && static_cast<int>(rows.size()) < capacity) {
    const std::string line = r.Next();
    // Only a line of length zero is skipped; one made of blanks still reaches the parser.
    if (!line.empty()) rows.push_back(parse(line));
  }
  return rows;
}

namespace {

// Splits at the first two "=" only, so a title may itself contain "=". Group and Id are kept
// untrimmed, and both are later compared exactly, so a stray blank would stop them matching.
// Without any "=" the whole line becomes the Group.
TTopicRow ParseTopicLine(const std::string& line) {
  TTopicRow row;
  const size_t first = line.find('=');
  row.Group = line.substr(0, first);
  if (first != std::string::npos) {
    const size_t second = line.find('=', first + 1);
    row.Id = line.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    if (second != std::string::npos) row.Title = DecodeSpecialChars(Trim(line.substr(second + 1)));
  }
  return row;
}

}  // namespace

std::vector<TTopicRow> ReadTopicControlFile(const std::string& path, int capacity) {
  return ReadControlRows(path, capacity, ParseTopicLine);
}

int GroupHeadingText(const std::string& group) {
  if (group == "D") return 19;
  if (group == "P") return 20;
  if (group == "S") return 21;
  if (group == "Z") return 22;
  if (group == "K") return 23;
  if (group == "R") return 24;
  if (group == "T") return 101;
  return 0;
}

// With gap 10, heading step 20, row step 15 and groups D, D, P, the headings land at 10 and 70 and
// the rows at 30, 45 and 90.
TTopicListLayout LayoutTopicList(const std::vector<TTopicRow>& rows, int headingGap, int headingStep,
                                 int rowStep) {
  TTopicListLayout out;
  int y = 0, heading = 0;
  for (size_t k = 0; k < rows.size(); ++k) {
    // Testing k == 0 first keeps rows[k - 1] in range. Only neighbours are compared, so a group
    // that returns later in the file gets a second heading.
    if (k == 0 || rows[k].Group != rows[k - 1].Group) {
      y += headingGap;
      if (const int t = GroupHeadingText(rows[k].Group)) heading = t;
      out.Headings.push_back({y, heading});
      y += headingStep;
    }
    out.RowY.push_back(y);
    y += rowStep;
  }
  return out;
}

int HitTopicRow(const std::vector<TTopicRow>& rows, int x, int y) {
  // Rectangles include their far edges, so touching rows share a line of points; the earlier row
  // wins there.
  for (size_t k = 0; k < rows.size(); ++k)
    if (rows[k].Contains(x, y)) return static_cast<int>(k);
  return -1;
}

std::vector<TResultPair> CatalogueResults(const std::string& id, int capacity) {
  std::vector<TResultPair> out;
  for (int i = 1; i <= ExerciseInfoTable.Count && static_cast<int>(out.size()) < capacity; ++i) {
    const TExerciseInfo& r = ExerciseInfoTable.Items[static_cast<size_t>(i)];
    if (r.Id == id) out.push_back({r.TypeCode, r.LastPercent});
  }
  return out;
}

int LastCataloguePercent(const std::string& id) {
  int percent = 0;
  for (int i = 1; i <= ExerciseInfoTable.Count; ++i) {
    const TExerciseInfo& r = ExerciseInfoTable.Items[static_cast<size_t>(i)];
    // No early exit: each later match overwrites the one before.
    if (r.Id == id) percent = r.LastPercent;
  }
  return percent;
}

int TopicRowPercent(const std::vector<TResultPair>& pairs) {
  int sum = 0, n = 0;
  for (const TResultPair& p : pairs) {
    sum += p.Percent;
    if (!IsOneOf(p.TypeCode, {TypeCode::Dialogue, TypeCode::DialogueRecording, TypeCode::Presentation,
                              TypeCode::WordSet, TypeCode::SentenceSet}))
      ++n;
  }
  // Division drops the fraction: 80 and 61 from two counted types give 141 / 2 = 70. The test also
  // prevents division by zero, and an empty list gives 0.
  return n > 0 ? sum / n : sum;
}

std::string TopicRowDetail(const std::vector<TResultPair>& pairs) {
  // The size is taken before any type is filtered out, so two results of which one is skipped
  // still produce a single line.
  if (pairs.size() < 2) return {};
  std::string out;
  for (const TResultPair& p : pairs) {
    if (IsOneOf(p.TypeCode, {TypeCode::Dialogue, TypeCode::DialogueRecording, TypeCode::Presentation, TypeCode::WordSet,
                             TypeCode::SentenceSet, TypeCode::DefinitionsTest}))
      continue;
    const char8_t* name = u8"";
    switch (p.TypeCode) {
      case TypeCode::PresentationListening:
      case TypeCode::WordRecognition: name = u8"Rozpoznawanie, "; break;
      case TypeCode::PresentationDragging:
      case TypeCode::DialogueFillingGaps: name = u8"Dopasowywanie, "; break;
      case TypeCode::PresentationTyping:
      case TypeCode::WordTyping: name = u8"Wpisywanie, "; break;
      case TypeCode::DialogueFindingLines: name = u8"Rozumienie, "; break;
      case TypeCode::WordTranslation: name = u8"Tłumaczenie, "; break;
      case TypeCode::WordDictation: name = u8"Dyktando, "; break;
      case TypeCode::SentenceTranslation: name = u8"Tłumaczenia, "; break;
      case TypeCode::SentenceOrdering: name = u8"Ustawianie, "; break;
      // A type without a name here still gets its line, starting directly with "wynik".
      default: break;
    }
    out += Line(name, p.Percent);
  }
  return out;
}

int LessonPercent(const std::vector<TResultPair>& steps) {
  int sum = 0, n = 0;
  for (const TResultPair& s : steps)
    if (IsOneOf(s.TypeCode, {TypeCode::IntroSentences, TypeCode::IntroChoice, TypeCode::IntroDefinitions,
                             TypeCode::IntroKeyboard, TypeCode::GapTyping, TypeCode::GapChoice})) {
      // Unlike in TopicRowPercent, steps of other types add nothing to the sum either.
      sum += s.Percent;
      ++n;
    }
  return n > 0 ? sum / n : 0;
}

std::string LessonDetail(const std::vector<TResultPair>& steps) {
  std::string out;
  for (const TResultPair& s : steps) {
    // There is no minimum count here, so a lesson with a single listed step still gets a line.
    if (IsOneOf(s.TypeCode, {TypeCode::IntroDialogue, TypeCode::IntroText, TypeCode::Alphabet})) continue;
    const char8_t* name = u8"";
    switch (s.TypeCode) {
      case TypeCode::GapTyping: name = u8"Wpisywanie, "; break;
      case TypeCode::IntroSentences: name = u8"Układanie zdań, "; break;
      case TypeCode::IntroChoice: name = u8"Wybór odpowiedzi, "; break;
      case TypeCode::IntroDefinitions: name = u8"Dopasowywanie, "; break;
      case TypeCode::IntroKeyboard: name = u8"Klawiatura, "; break;
      case TypeCode::GapChoice: name = u8"Wybór, "; break;
      default: break;
    }
    out += Line(name, s.Percent);
  }
  return out;
}
