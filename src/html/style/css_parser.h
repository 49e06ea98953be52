// The style sheet parser: the CSS of a STYLE element, of a linked style sheet
// and of a STYLE attribute. It splits the text into selectors and
// declarations, expands the shorthand properties, resolves url() references
// against the sheet's base and hands each property by its CSS name to the
// style list (sheets) or to one TProperties (STYLE attributes).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TStyleList;
class TProperties;
class TAttributeList;

// Character 26 marks the end of the input.
constexpr char EofChar = 26;

// Reads rules until the reading function delivers character 26 or "<".
// On entry `ch` is the first character to read; on exit it is the upper-case
// form of the character that stopped the parser. `base` is the folder or URL
// that url() references are relative to ("" for none).
void ParseStyleSheet(TStyleList& styles, char& ch, const std::function<char()>& getChar, const std::string& base);

// The same over a whole text (a linked style sheet): character 26 follows
// the last character.
void ParseStyleSheetText(TStyleList& styles, const std::string& text, const std::string& base);

// A sheet read once and applied to any number of style lists, as if it
// were parsed into each: its rules in order, each with its selectors (split
// into simple selectors, subject last) and its declarations (shorthands
// expanded, url() references resolved).
struct TParsedSheet {
  struct Rule {
    std::vector<std::vector<std::string>> Selectors;
    std::vector<std::pair<std::string, std::string>> Properties;
  };
  std::vector<Rule> Rules;
  // Tells this sheet apart from every other sheet read in this run.
  std::uint64_t Serial = NewSerial();
  static std::uint64_t NewSerial();
};
TParsedSheet ParseStyleSheetRules(const std::string& text, const std::string& base);
void ApplyStyleSheet(TStyleList& styles, const TParsedSheet& sheet);
// The same for a sheet that no longer changes: a list that holds what an
// earlier list held before this sheet takes what that list had after it
// (TStyleList::ApplyKept).
void ApplyStyleSheet(TStyleList& styles, const std::shared_ptr<const TParsedSheet>& sheet);

// The rules of a STYLE element, read as ParseStyleSheet reads them but not
// applied; `read`, when given, receives every character the parser took
// (the first `ch` included), which is all the rules depend on.
TParsedSheet ReadStyleSheet(char& ch, const std::function<char()>& getChar, const std::string& base, std::string* read);

// Reads the declarations of a STYLE attribute into `props`.
void ParseInlineStyle(const std::string& text, TProperties& props);

// When the tag has a STYLE attribute: parses it into new properties that the
// list owns (freeing the previous ones) and returns them; else nullptr, and
// the list keeps what it had.
TProperties* GetStyle(TAttributeList& attributes);

// The value of a shorthand split into words (exposed for tests).
std::vector<std::string> SplitShorthandValue(const std::string& value, size_t maxParts);
