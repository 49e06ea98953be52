/*
 * Runs a file finder over the textbook folder and gathers one hit for each page it reports. The
 * finder calls back into a TSearchRun: a folder change sets the current sub-folder, and each file
 * added after it is stored with that sub-folder and a title taken from the scanned text. The
 * folder call therefore has to come before the files it covers. Page text stays in bytes
 * throughout, and only a file name standing in for a missing title is converted to the code page.
 */
#include "textbook/textbook_search.h"

#include "frame/globals.h"
#include "frame/strings.h"
#include "platform/codepage.h"
#include "textbook/file_finder.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace {

// Only the haystack is folded to small letters, and only A to Z, so the needle must be given in
// small letters already.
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

// One search's walk: the sub-folder being walked, the hits and the title
// of each page found so far.
class TSearchRun {
 public:
  std::vector<TSearchHit> hits;

  // The folder text after the first "\Podrecz\" (either separator before
  // it): "\" for the textbook folder itself, "\sub\" for a sub-folder.
  void ChDir(const std::string& folder) {
    const std::string lower = AsciiLower(folder);
    size_t at = std::string::npos;
    // The character before the match must be a separator, so a folder such as "MyPodrecz\" is
    // passed over and the search goes on.
    for (size_t p = lower.find("podrecz\\"); p != std::string::npos; p = lower.find("podrecz\\", p + 1))
      if (p > 0 && (lower[p - 1] == '\\' || lower[p - 1] == '/')) {
        at = p;
        break;
      }
    if (at != std::string::npos) {
      // "podrecz" has 7 letters, so at + 7 lands on the backslash after it: in "C:\X\Podrecz\sub\"
      // at is 5 and the rest from 12 is "\sub\".
      const std::string rest = folder.substr(at + 7);
      if (!Trim(rest).empty()) subFolder_ = rest;
    }
    if (InstallLanguage != 1) subFolder_.clear();
  }

  void AddFile(std::string_view page, const TFoundFile& file) {
    const std::string name = AsciiLower(Trim(file.Name));
    // The first page of a sub-folder and name gives the title to every
    // later one that differs only in letter case.
    auto [title, added] = titles_.try_emplace(AsciiLower(subFolder_ + name));
    if (added) {
      title->second = PageTitle(page);
      if (title->second.empty()) title->second = FileNameInCodePage(name);
    }
    hits.push_back({subFolder_, file.Name, title->second});
  }

 private:
  std::string subFolder_;
  std::unordered_map<std::string, std::string> titles_;
};

}  // namespace

std::string PageTitle(std::string_view html) {
  const size_t open = FindNoCase(html, "<title", 0);
  if (open == std::string_view::npos) return {};
  const size_t gt = html.find('>', open);
  if (gt == std::string_view::npos) return {};
  const size_t close = FindNoCase(html, "</title", gt + 1);
  // Without a closing tag the title runs to the end of the page.
  std::string_view raw = html.substr(gt + 1, (close == std::string_view::npos ? html.size() : close) - gt - 1);
  std::string out;
  bool blank = false;
  for (size_t i = 0; i < raw.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(raw[i]);
    if (c <= ' ') {
      // A blank is only noted here and written before the next visible character, so leading and
      // trailing blanks vanish: "  A   B " gives "A B".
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
          // The loop's own ++i takes the last character of the entity. Decoded text is not read
          // again, so "&amp;lt;" gives "&lt;".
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

std::string FileNameInCodePage(std::string_view diskName) {
  return platform::DiskNameInCodePage(diskName, TextbookCodePage);
}

std::vector<TSearchHit> RunTextbookSearch(const std::string& word) {
  TSearchRun run;
  TMyFF finder;
  finder.OnChDir = [&run](TMyFF&, const std::string& folder, bool&) { run.ChDir(folder); };
  finder.OnAddFile = [&run](TMyFF& sender, const std::string&, const TFoundFile& file, bool&) {
    run.AddFile(sender.ScannedText(), file);
  };
  finder.Attributes = faReadOnly | faHidden | faSysFile | faArchive;
  finder.SetFindString(word);
  finder.SetMask("*.html;*.htm");
  finder.RecurseDirs = true;
  finder.SetSizes(0, FinderMaxSize);
  finder.SetDates(0, FinderMaxDate);
  finder.Execute(ProgramDir + "Podrecz\\");
  // A member is not moved implicitly on return; without std::move the hits would be copied.
  return std::move(run.hits);
}
