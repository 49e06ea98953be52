/*
 * Turns counts of right and wrong answers into percents and picks the voice file for a spoken
 * mark. ScorePercent works alone, with a divisor chosen by the exercise's type code.
 * ResultMarkPercent yields the value that ResultMarkStem sorts into a band, and the stem's number
 * comes from a draw function passed in, for which MarkRandom has the right form.
 */
#include "frame/score.h"

#include "frame/globals.h"
#include "frame/random_source.h"
#include "frame/type_codes.h"

#include <cfenv>
#include <cmath>

namespace {

bool InList(int v, std::initializer_list<int> list) {
  for (int x : list)
    if (x == v) return true;
  return false;
}

std::function<int(int)>& MarkDraw() {
  static std::function<int(int)> draw;
  return draw;
}

}  // namespace

int ScorePercent(int typeCode, int correct, int wrong, int total) {
  using namespace TypeCode;
  // Wide enough that adding two int counts cannot overflow.
  long long d;
  // Presentation is also the lesson's keyboard exercise (one code).
  if (InList(typeCode, {Presentation, Comprehension, DefinitionsTest}))
    d = total;
  else if (InList(typeCode, {IntroSentences, PresentationListening, PresentationDragging, PresentationTyping, Dialogue,
                             DialogueRecording, DialogueFindingLines, DialogueFillingGaps}) ||
           (typeCode >= WordRecognition && typeCode <= SentenceOrdering))
    d = static_cast<long long>(total) + wrong;
  else
    d = static_cast<long long>(correct) + wrong;
  if (d < 1) return 0;
  const long double q = static_cast<long double>(correct) / static_cast<long double>(d) * 100.0L;
  // Ties go to the even neighbour, as the default rounding mode does.
  const int saved = std::fegetround();
  // The mode is set for this one rounding and then restored, because it belongs to the whole
  // thread. With 1 correct of 8, 12.5 becomes 12; with 3 of 8, 37.5 becomes 38.
  std::fesetround(FE_TONEAREST);
  const long double r = std::nearbyintl(q);
  std::fesetround(saved);
  return static_cast<int>(r);
}

double ResultMarkPercent(int correct, int wrong, const std::string& screenKind) {
  if (screenKind == "prez") return 100;
  const double sum = static_cast<double>(correct) + wrong;
  return sum < 1 ? 0.0 : correct / sum * 100.0;
}

std::string ResultMarkStem(const std::string& screenKind, double p, const std::function<int(int)>& draw) {
  if (screenKind == "prez") return ProgramDir + "Wav\\pl\\ok_" + std::to_string(draw(ResultMarkVoiceCounts[3]));
  // The fraction is dropped before the bands are compared, so 40.9 counts as 40 and is still
  // "Bad_", and 2 correct with 1 wrong (66.67) gives "Pok_".
  const double t = std::trunc(p);
  if (t < 0 || t > 100) return {};
  if (t <= 40) return ProgramDir + "Wav\\Pl\\Bad_" + std::to_string(draw(ResultMarkVoiceCounts[1]));
  if (t <= 70) return ProgramDir + "Wav\\Pl\\Pok_" + std::to_string(draw(ResultMarkVoiceCounts[2]));
  return ProgramDir + "Wav\\Pl\\Ok_" + std::to_string(draw(ResultMarkVoiceCounts[3]));
}

void SetMarkRandom(std::function<int(int)> draw) { MarkDraw() = std::move(draw); }

int MarkRandom(int k) {
  // Tested first, so an installed draw function is not asked for a number from an empty range.
  if (k < 1) return 1;
  if (MarkDraw()) return MarkDraw()(k);
  // Reseeded from the clock at every draw.
  Randomize();
  return RandomIn(1, k);
}
