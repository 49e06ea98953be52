/*
 * Judges a typed answer in steps of falling strictness: equal to the expected answer, equal to a
 * substitution variant of it, equal to a listed alternative. The variants and alternatives are
 * built from stored text, and both sides pass through NormalizeAnswer just before they are
 * compared. The step that succeeds decides the picture, the label position and the feedback text.
 * The overload taking an item only gathers the expected answer and alternatives for its kind and
 * passes them on.
 */
#include "lessons/engine/answer_check.h"

#include "frame/data/course_items.h"
#include "frame/globals.h"
#include "frame/data/settings.h"
#include "frame/strings.h"
#include "frame/data/word_sets.h"
#include "platform/codepage.h"

#include <algorithm>

namespace {

// Past the capacity further texts are dropped silently, so the earliest ones win; AddVariant
// instead overwrites its last entry.
void Append(std::vector<std::string>& list, std::string text) {
  if (static_cast<int>(list.size()) < AlternativeCapacity) list.push_back(std::move(text));
}

bool StartsWithTo(std::string_view s) { return platform::ToLower(s.substr(0, 3), CourseCodePage()) == "to "; }

void AddVariant(std::vector<std::string>& variants, std::string v) {
  if (static_cast<int>(variants.size()) < VariantCapacity)
    variants.push_back(std::move(v));
  else
    variants.back() = std::move(v);
}

}  // namespace

std::vector<std::string> BuildAlternatives(const TCourseItem& item, int kind, int courseLanguage) {
  std::vector<std::string> list;
  const std::string_view field = TrimView(item.Field3);
  // An empty piece ("a /") would accept an empty answer: it is left out.
  size_t from = 0;
  while (!field.empty()) {
    const size_t slash = field.find('/', from);
    // "big / large /" gives "big" and "large"; the piece after the last slash is empty and
    // skipped. Without a slash the whole field is one piece.
    const std::string_view piece = TrimView(field.substr(from, slash == std::string_view::npos ? field.npos : slash - from));
    if (!piece.empty()) Append(list, std::string(piece));
    if (slash == std::string_view::npos) break;
    from = slash + 1;
  }
  if (kind == 6 && courseLanguage == 1 && item.PartOfSpeech == 3) {
    Append(list, RemoveAngleBrackets(item.Text.view()));
    // The count is fixed first because Append lengthens the list during the loop. Thus "go" adds
    // "to go", and the added forms are not visited themselves.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i)
      if (!StartsWithTo(list[i])) Append(list, "to " + list[i]);
  }
  if (kind == 8 && courseLanguage == 2) Append(list, "die " + item.Work1.str());
  return list;
}

std::vector<std::string> MakeAnswerVariants(std::string_view answer, const TSubstitutionPairs& pairs) {
  std::vector<std::string> variants;
  // Pairs are counted from 1, and the cap keeps the loops within the capacity whatever Count says.
  const int count = std::min(pairs.Count, SubstitutionPairCapacity);
  for (int i = 1; i <= count; ++i) {
    const TSubstitutionPair& a = pairs.Items[static_cast<size_t>(i)];
    // PosFrom counts from 1, hence the - 1 at each substr; a result below 1 means the pair doesn't
    // occur.
    const int p = PosFrom(1, answer, a.From);
    if (p < 1) continue;
    const std::string prefix(answer.substr(0, static_cast<size_t>(p - 1)));
    // e: the 1-based position just past the first occurrence.
    const int e = p + static_cast<int>(a.From.size());
    AddVariant(variants, prefix + a.To + std::string(answer.substr(static_cast<size_t>(e - 1))));
    for (int j = 1; j <= count; ++j) {
      const TSubstitutionPair& b = pairs.Items[static_cast<size_t>(j)];
      const int q = PosFrom(e + 1, answer, b.From);
      if (q < 1) continue;
      const std::string middle(answer.substr(static_cast<size_t>(e - 1), static_cast<size_t>(q - e)));
      const std::string rest(answer.substr(static_cast<size_t>(q - 1) + b.From.size()));
      AddVariant(variants, prefix + a.From + middle + b.To + rest);
      AddVariant(variants, prefix + a.To + middle + b.To + rest);
    }
  }
  return variants;
}

std::string ExpectedTypedAnswer(const TCourseItem& item, int kind) {
  return kind == 8 ? item.Work1.str() : item.Text.str();
}

TTypedAnswerCheck CheckTypedAnswer(std::string_view typed, std::string_view expected,
                                   const std::vector<std::string>& alternatives, const TSubstitutionPairs& pairs) {
  TTypedAnswerCheck r;
  r.Typed = NormalizeAnswer(typed);
  const std::string model = NormalizeAnswer(expected);
  const std::vector<std::string> variants = MakeAnswerVariants(expected, pairs);
  if (r.Typed == model) {
    r.Correct = true;
    r.Picture = TVerdictPicture::Ok;
    r.ShownLeft = 80;
  } else {
    // Variants are tried before alternatives, so an answer found in both counts as fully right and
    // gets text 48, not 49. Either way Picture stays None and ShownLeft stays -1; only an exact
    // match sets Ok and 80.
    r.Correct = std::any_of(variants.begin(), variants.end(),
                            [&](const std::string& v) { return NormalizeAnswer(v) == r.Typed; });
    if (!r.Correct) {
      r.AlternativeOnly = std::any_of(alternatives.begin(), alternatives.end(),
                                      [&](const std::string& a) { return NormalizeAnswer(a) == r.Typed; });
      r.Correct = r.AlternativeOnly;
    }
    if (!r.Correct) {
      r.Picture = TVerdictPicture::Bad;
      r.ShownLeft = 240;
    }
  }
  // An accepted variant or alternative is shown in the learner's own normalised form, not replaced
  // by the expected answer.
  r.Shown = r.Correct ? r.Typed : model;
  r.FeedbackText = !r.Correct ? 50 : r.AlternativeOnly ? 49 : 48;
  return r;
}

TTypedAnswerCheck CheckTypedAnswer(std::string_view typed, const TCourseItem& item, int kind, int courseLanguage,
                                   const TSubstitutionPairs& pairs) {
  return CheckTypedAnswer(typed, ExpectedTypedAnswer(item, kind), BuildAlternatives(item, kind, courseLanguage), pairs);
}
