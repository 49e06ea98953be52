// The textbook search's readers of page bytes and names on any input: the
// first byte gives the length of the word (at most 15 bytes), the rest up
// to the first newline is a mask string, and the text after it is a page.
// The word search must find every match a plain left-to-right scan of the
// folded text finds.
#include "platform/codepage.h"
#include "textbook/file_finder.h"
#include "textbook/textbook_search.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  const size_t wordLength = std::min<size_t>(data[0] & 15, input.size());
  const std::string word = input.substr(0, wordLength);
  const std::string rest = input.substr(wordLength);
  const size_t nl = rest.find('\n');
  const std::string masks = rest.substr(0, nl);
  const std::string page = nl == std::string::npos ? std::string() : rest.substr(nl + 1);

  TTISearch search;
  search.SetPattern(word);
  std::vector<int> found, expected;
  for (int at = search.SetText(page); at != 0; at = search.FindNext()) found.push_back(at);
  const std::string foldedWord = platform::ToLower(word, 1250), foldedPage = platform::ToLower(page, 1250);
  if (!foldedWord.empty())
    for (size_t at = foldedPage.find(foldedWord); at != std::string::npos;
         at = foldedPage.find(foldedWord, at + foldedWord.size()))
      expected.push_back(static_cast<int>(at) + 1);
  if (found != expected) __builtin_trap();

  const std::string title = PageTitle(page);
  if (title.size() > page.size()) __builtin_trap();

  const std::vector<std::string> parsed = ParseMasks(masks);
  if (parsed.empty()) __builtin_trap();
  (void)MatchMasks(parsed, AsciiLower(page.substr(0, 64)));
  if (!MatchMask("*", page)) __builtin_trap();

  const std::string name = FileNameInCodePage(masks);
  if (name.size() > masks.size()) __builtin_trap();
  return 0;
}
