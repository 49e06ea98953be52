// The score rules: the percent per screen type code, and the band and
// voice of the spoken result mark. The windows that show them are in
// frame/forms/score_report.h.
#pragma once
#include <functional>
#include <string>

// The percent of a finished exercise. The divisor is chosen by the type
// code (frame/type_codes.h): the total for 60, 213 and 220; total + wrong
// for 13, 61..63, 70, 71, 73, 74 and 201..207; correct + wrong for every
// other code. The quotient
// times 100 is rounded to the nearest integer, ties to the even one; a
// divisor below 1 gives 0. The result is not clamped to 100.
int ScorePercent(int typeCode, int correct, int wrong, int total);

// The result-mark percent: CorrectCount / (CorrectCount + WrongCount) * 100
// (0 when the sum is below 1); 100 after a presentation ("prez").
double ResultMarkPercent(int correct, int wrong, const std::string& screenKind);

// The stem of the spoken mark (without "m.wav"/"w.wav"): after a
// presentation ProgramDir + "Wav\pl\ok_" + n; otherwise by t = Trunc(p):
// up to 40 "Wav\Pl\Bad_", 41..70 "Wav\Pl\Pok_", 71..100 "Wav\Pl\Ok_" with n
// drawn from 1..ResultMarkVoiceCounts of that band; "" above 100 (and below
// 0). `draw(k)` gives a number 1..k (1 when k < 1).
std::string ResultMarkStem(const std::string& screenKind, double p, const std::function<int(int)>& draw);

// The random draws of the mark path and the character's timer: a number
// 1..k. Tests put their own in place; an empty function goes back to the
// clock-seeded generator.
void SetMarkRandom(std::function<int(int)> draw);
int MarkRandom(int k);
