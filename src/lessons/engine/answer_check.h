// Whether a typed answer of the word and sentence engine is right. The
// learner's text and the expected answer are compared after
// NormalizeAnswer; when they differ, the answer may still be accepted
// through variants made with the substitution pairs of "ss.t" or through
// the item's alternatives. Plain functions: the engine screen only shows
// the result.
#pragma once
#include <string>
#include <string_view>
#include <vector>

struct TCourseItem;
struct TSubstitutionPairs;

constexpr int AlternativeCapacity = 90;
constexpr int VariantCapacity = 40;

// The accepted alternatives of an item asked in `kind`: the "/"-separated
// pieces of its alternatives field (field 3), trimmed; an English verb
// (word class 3) typed in kind 6 also takes its text and the "to " forms;
// a German plural typed in kind 8 also takes "die " + the plural. At most
// 90; empty pieces are left out.
std::vector<std::string> BuildAlternatives(const TCourseItem& item, int kind, int courseLanguage);

// The variants of an answer (as stored, before normalisation) made with the
// substitution pairs: each pair's first occurrence replaced, and with every
// pair's next occurrence after it replaced too. At most 40: once full, each
// further variant replaces the 40th.
std::vector<std::string> MakeAnswerVariants(std::string_view answer, const TSubstitutionPairs& pairs);

// The answer a typing kind expects of an item: the plural form in kind 8,
// the foreign text otherwise.
std::string ExpectedTypedAnswer(const TCourseItem& item, int kind);

enum class TVerdictPicture { None, Ok, Bad };

struct TTypedAnswerCheck {
  bool Correct = false;
  bool AlternativeOnly = false;  // right only through an alternative
  std::string Typed;             // the typed answer, normalised (for the answer viewer)
  std::string Shown;             // the right-answer label: the accepted form, or the expected one
  TVerdictPicture Picture = TVerdictPicture::None;
  int ShownLeft = -1;            // Left of the right-answer label: 80, 240, or -1 where it is
  int FeedbackText = 50;         // catalogue text: 48 right, 49 right through an alternative, 50 wrong
};

// Checks a typed answer against an expected answer, its alternatives and
// the substitution pairs.
TTypedAnswerCheck CheckTypedAnswer(std::string_view typed, std::string_view expected,
                                   const std::vector<std::string>& alternatives, const TSubstitutionPairs& pairs);
// The same for an item asked in `kind`: its expected answer and alternatives.
TTypedAnswerCheck CheckTypedAnswer(std::string_view typed, const TCourseItem& item, int kind, int courseLanguage,
                                   const TSubstitutionPairs& pairs);
