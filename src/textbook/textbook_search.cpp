#include "textbook/textbook_search.h"

#include "frame/globals.h"
#include "frame/strings.h"
#include "platform/codepage.h"

#include <algorithm>
#include <cstring>

std::string SearchSubFolder;
int SearchHitCount = 0;
std::vector<std::string> SearchHitFolders;
std::vector<TTextbookPage> TextbookPageTable;
TSearchLines SearchLines;

void TSearchLines::Clear() {
  Paths.clear();
  Names.clear();
  Titles.clear();
}

namespace {

size_t FindNoCase(std::string_view hay, std::string_view needle, size_t from) {
  if (needle.empty() || hay.size() < needle.size()) return std::string_view::npos;
  for (size_t i = from; i + needle.size() <= hay.size(); ++i) {
    size_t k = 0;
    while (k < needle.size()) {
      const char c = hay[i + k];
      if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != needle[k]) break;
      ++k;
    }
    if (k == needle.size()) return i;
  }
  return std::string_view::npos;
}

// The folder text after the first "\Podrecz\" (either separator before
// it): "\" for the textbook folder itself, "\sub\" for a sub-folder.
void ChDir(const std::string& folder) {
  const std::string lower = AsciiLower(folder);
  size_t at = std::string::npos;
  for (size_t p = lower.find("podrecz\\"); p != std::string::npos; p = lower.find("podrecz\\", p + 1))
    if (p > 0 && (lower[p - 1] == '\\' || lower[p - 1] == '/')) {
      at = p;
      break;
    }
  if (at != std::string::npos) {
    const std::string rest = folder.substr(at + 7);
    if (!Trim(rest).empty()) SearchSubFolder = rest;
  }
  if (InstallLanguage != 1) SearchSubFolder.clear();
}

void AddFile(TMyFF& finder, const TFoundFile& file) {
  const std::string name = AsciiLower(Trim(file.Name));
  const std::string path = SearchSubFolder + name;
  SearchLines.Paths.push_back(path);
  SearchLines.Names.push_back(name);
  ++SearchHitCount;
  SearchHitFolders.push_back(SearchSubFolder);
  const std::string key = AsciiLower(path);
  auto it = std::find_if(TextbookPageTable.begin(), TextbookPageTable.end(),
                         [&](const TTextbookPage& p) { return AsciiLower(p.FileName) == key; });
  if (it == TextbookPageTable.end()) {
    std::string title = PageTitle(finder.ScannedText());
    TextbookPageTable.push_back({path, title.empty() ? name : title});
    it = TextbookPageTable.end() - 1;
  }
  SearchLines.Titles.push_back(it->Title);
}

}  // namespace

std::string PageTitle(std::string_view html) {
  const size_t open = FindNoCase(html, "<title", 0);
  if (open == std::string_view::npos) return {};
  const size_t gt = html.find('>', open);
  if (gt == std::string_view::npos) return {};
  const size_t close = FindNoCase(html, "</title", gt + 1);
  std::string_view raw = html.substr(gt + 1, (close == std::string_view::npos ? html.size() : close) - gt - 1);
  std::string out;
  bool blank = false;
  for (size_t i = 0; i < raw.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(raw[i]);
    if (c <= ' ') {
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    if (c == '&') {
      static const struct {
        const char* name;
        char ch;
      } entities[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&nbsp;", ' '}};
      bool done = false;
      for (const auto& e : entities)
        if (raw.substr(i, std::strlen(e.name)) == e.name) {
          out += e.ch;
          i += std::strlen(e.name) - 1;
          done = true;
          break;
        }
      if (done) continue;
    }
    out += static_cast<char>(c);
  }
  return out;
}

TMyFF& SearchFinder() {
  static TMyFF finder;
  static const bool wired = [] {
    finder.OnChDir = [](TMyFF&, const std::string& folder, bool&) { ChDir(folder); };
    finder.OnAddFile = [](TMyFF& sender, const std::string&, const TFoundFile& file, bool&) { AddFile(sender, file); };
    return true;
  }();
  (void)wired;
  return finder;
}

void RunTextbookSearch(const std::string& word) {
  // The titles are read afresh by every search.
  TextbookPageTable.clear();
  TMyFF& finder = SearchFinder();
  finder.Attributes = faReadOnly | faHidden | faSysFile | faArchive;
  finder.SetFindString(word);
  finder.SetMask("*.html;*.htm");
  finder.RecurseDirs = true;
  finder.SetSizes(0, 2147483647);
  finder.SetDates(0, 2147483647.0);
  finder.Execute(ProgramDir + "Podrecz\\");
}
