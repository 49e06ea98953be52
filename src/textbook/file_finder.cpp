/*
 * Walks a folder tree and hands the entries that pass a set of filters to callbacks, optionally
 * looking for a word in each file's bytes. Execute checks the start folder and calls Walk, which
 * lists a folder, asks Passes about its entries and then calls itself for the subfolders. Passes
 * leaves the costly content test for last and runs it through TTISearch on a buffer that is reused
 * from file to file. The filters and the pattern must be set before Execute. A callback that sets
 * cancel makes Passes return -1 or Walk return false, and that ends all levels of the walk.
 */
#include "textbook/file_finder.h"

#include "frame/strings.h"
#include "platform/codepage.h"
#include "platform/folder_list.h"
#include "platform/paths.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <sys/stat.h>

namespace {

// The modification time as days since 1899-12-30 in local time.
double LocalDays(std::int64_t secs) {
  const time_t t = static_cast<time_t>(secs);
  struct tm local {};
  localtime_r(&t, &local);
  // tm_gmtoff is the local offset from UTC in seconds, daylight saving included. 25569 is the
  // number of days from 1899-12-30 to 1970-01-01, so with a zero offset secs = 43200 gives
  // 25569.5.
  return static_cast<double>(secs + local.tm_gmtoff) / 86400.0 + 25569.0;
}

}  // namespace

// ---------------------------------------------------------------- TTISearch

TTISearch::TTISearch() {
  // The fold table is filled once here, so a search costs one lookup per byte instead of a code
  // page call.
  for (int i = 0; i < 256; ++i)
    fold_[static_cast<size_t>(i)] = static_cast<unsigned char>(platform::ToLowerByte(static_cast<char>(i), 1250));
}

void TTISearch::SetPattern(std::string_view pattern) {
  pattern_.assign(pattern);
  // The pattern is folded with the same table as the text, so later comparisons need to fold only
  // the text byte.
  for (char& c : pattern_) c = static_cast<char>(fold_[static_cast<unsigned char>(c)]);
  m_ = static_cast<int>(pattern_.size());
  // A byte that is not in the pattern lets the window jump wholly past it, hence m_ + 1. Later
  // places overwrite earlier ones, so the smallest shift wins: "abca" gives a 1, b 3, c 2 and any
  // other byte 5.
  skip_.fill(m_ + 1);
  // The shift a byte after the window gives: the distance from its last
  // place in the pattern to one past the pattern's end.
  for (int k = 0; k < m_; ++k) skip_[static_cast<unsigned char>(pattern_[static_cast<size_t>(k)])] = m_ - k;
}

int TTISearch::SetText(std::string_view text) {
  // text_ will point into ownText_, so the copy must stay unchanged until the next text is set.
  ownText_.assign(text);
  return SetTextView(ownText_);
}

int TTISearch::SetTextView(std::string_view text) {
  text_ = text;
  found_ = false;
  matchPos_ = matchCount_ = 0;
  next_ = 0;
  // An empty pattern, or one longer than the text, gives 0 without a search.
  if (m_ == 0 || text_.size() < static_cast<size_t>(m_)) return 0;
  return FindNext();
}

// Compares the window's last byte first, then the rest from the left, and on a mismatch shifts by
// the byte just behind the window. Searching "ab" in "xAbab" returns 2, then 4, then 0. A failed
// search clears found_ but leaves matchPos_ and matchCount_ from the last match.
int TTISearch::FindNext() {
  found_ = false;
  if (m_ == 0) return 0;
  const size_t n = text_.size(), m = static_cast<size_t>(m_);
  const unsigned char* t = reinterpret_cast<const unsigned char*>(text_.data());
  const unsigned char* p = reinterpret_cast<const unsigned char*>(pattern_.data());
  const unsigned char last = p[m - 1];
  size_t pos = next_;
  while (pos + m <= n) {
    if (fold_[t[pos + m - 1]] == last) {
      // The last byte has already matched, so k stops at m - 1; for a pattern of one byte the loop
      // does nothing and the match stands.
      size_t k = 0;
      while (k + 1 < m && fold_[t[pos + k]] == p[k]) ++k;
      if (k + 1 >= m) {
        found_ = true;
        ++matchCount_;
        matchPos_ = static_cast<int>(pos + 1);
        next_ = pos + m;
        return matchPos_;
      }
    }
    // With the window at the very end there is no byte behind it, and reading t[pos + m] would
    // leave the text.
    if (pos + m >= n) break;
    pos += static_cast<size_t>(skip_[fold_[t[pos + m]]]);
  }
  // Parking next_ at the end makes further calls return 0 as well, until a new text is set.
  next_ = n;
  return 0;
}

// ------------------------------------------------------------------ masks

std::string AsciiLower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

double ClampFinderDate(double days) { return std::clamp(days, FinderEarliestDate, FinderLatestDate); }

// As an example, "Test, *.htm;lek*cja" gives "*test*", "*.htm" and "lek*cja*". A piece with a dot
// and no star, such as "a.htm", stays as it is and must equal the name.
std::vector<std::string> ParseMasks(std::string_view masks) {
  std::vector<std::string> out;
  if (masks.empty()) {
    out.emplace_back("*");
    return out;
  }
  std::string s(masks);
  std::replace(s.begin(), s.end(), ',', ';');
  // The closing ";" lets the loop treat the last piece like the others.
  if (s.back() != ';') s += ';';
  size_t start = 0;
  for (size_t semi = s.find(';'); semi != std::string::npos; start = semi + 1, semi = s.find(';', start)) {
    std::string piece = platform::ToLower(TrimView(std::string_view(s).substr(start, semi - start)), 1250);
    const bool star = piece.find('*') != std::string::npos, dot = piece.find('.') != std::string::npos;
    if (!star && !dot) piece = "*" + piece + "*";
    else if (!dot && star && piece.back() != '*') piece += '*';
    out.push_back(std::move(piece));
  }
  return out;
}

// p is the place reached in the name, i the place in the mask. For "*le?.htm" and "alek.htm", "le"
// is found at 1 and p becomes 3, "?" makes it 4, ".htm" fits there and p ends at 8, the name's
// length, so the name matches.
bool MatchMask(std::string_view mask, std::string_view name) {
  if (mask == "*") return true;
  // Unlike "*", this mask turns away names without a dot.
  if (mask == "*.*") return name.find('.') != std::string_view::npos;
  if (mask.find_first_of("*?") == std::string_view::npos) return mask == name;
  size_t p = 0, i = 0;
  bool afterStar = false;
  while (i < mask.size()) {
    if (mask[i] == '*') {
      afterStar = true;
      ++i;
    } else if (mask[i] == '?') {
      // p may run past the name's end here, which is why both literal branches check it. afterStar
      // is kept, so in "*?a" the literal may still float.
      ++p;
      ++i;
    } else {
      const size_t end = std::min(mask.find_first_of("*?", i), mask.size());
      const std::string_view lit = mask.substr(i, end - i);
      i = end;
      if (afterStar) {
        const size_t at = p <= name.size() ? name.find(lit, p) : std::string_view::npos;
        if (at == std::string_view::npos) return false;
        p = at + lit.size();
        afterStar = false;
      } else {
        // The range test must come first, since string_view::compare throws when its start lies
        // beyond the end.
        if (p > name.size() || name.compare(p, lit.size(), lit) != 0) return false;
        p += lit.size();
      }
    }
  }
  // A star at the end accepts whatever is left; otherwise the mask must have used up the whole
  // name.
  return afterStar || p == name.size();
}

bool MatchMasks(const std::vector<std::string>& masks, std::string_view name) {
  return std::any_of(masks.begin(), masks.end(), [&](const std::string& m) { return MatchMask(m, name); });
}

// ------------------------------------------------------------------ TMyFF

TMyFF::TMyFF() : masks_(ParseMasks("")) {}

void TMyFF::SetMask(std::string_view masks) { masks_ = ParseMasks(masks); }

// Setting the same word again keeps the prepared pattern; an empty word switches the content test
// off.
void TMyFF::SetFindString(const std::string& word) {
  if (word == findString_) return;
  findString_ = word;
  search_.SetPattern(word);
}

void TMyFF::SetDates(double earliest, double latest) {
  earliest_ = ClampFinderDate(earliest);
  latest_ = ClampFinderDate(latest);
}

void TMyFF::SetSizes(std::int64_t smallest, std::int64_t largest) {
  smallest_ = smallest;
  largest_ = largest;
}

bool TMyFF::Execute(const std::string& folder) {
  // Dates given in reverse are put in order here rather than in SetDates, and they stay swapped
  // afterwards.
  if (earliest_ > latest_) std::swap(earliest_, latest_);
  if (smallest_ > largest_) std::swap(smallest_, largest_);
  std::string f = folder;
  if (!f.empty() && (f.back() == '\\' || f.back() == '/')) f.pop_back();
  const std::string real = platform::Resolve(f.empty() ? std::string_view("/") : std::string_view(f));
  struct stat st {};
  if (real.empty() || ::stat(real.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  // Cleared for each run, or a second Execute would take the start folder for one already walked.
  walked_.clear();
  return Walk(f, real);
}

// Carries two paths side by side: the course path with backslashes goes to the callbacks, the
// resolved one is used on disk.
bool TMyFF::Walk(const std::string& folderIn, const std::string& realFolder) {
  // A link to a folder already walked (a parent, a sibling) adds nothing.
  struct stat st {};
  // stat follows links, so device and inode name the real folder. Returning true skips it without
  // ending the walk; without the check a link to a parent would lead round in circles.
  if (::stat(realFolder.c_str(), &st) == 0 &&
      !walked_.emplace(static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)).second)
    return true;
  std::string folder = folderIn;
  if (folder.empty() || (folder.back() != '\\' && folder.back() != '/')) folder += '\\';
  bool cancel = false;
  if (OnChDir) OnChDir(*this, folder, cancel);
  if (cancel) return false;
  std::vector<std::string> subFolders;
  for (const platform::TFolderEntry& e : platform::ListFolder(realFolder)) {
    TFoundFile f;
    f.Name = e.Name;
    f.Attr = (e.IsFolder ? faDirectory : faArchive) | (e.Writable ? 0 : faReadOnly) | (e.Name[0] == '.' ? faHidden : 0);
    f.Size = e.Size;
    // Clamped like the filter's bounds, so a file dated before 1980 counts as 1980-01-01 and still
    // passes the default range.
    f.Time = ClampFinderDate(LocalDays(e.MTime));
    // Noted before the filters run, so a folder that fails them is still searched. Subfolders are
    // walked after the loop, once this folder's own entries have been reported.
    if (e.IsFolder && RecurseDirs) subFolders.push_back(e.Name);
    const int passes = Passes(folder, realFolder, f);
    if (passes < 0) return false;
    if (passes == 0) continue;
    if (OnAddFile) OnAddFile(*this, folder, f, cancel);
    if (cancel) return false;
  }
  for (const std::string& sub : subFolders)
    if (!Walk(folder + sub, realFolder + "/" + sub)) return false;
  return true;
}

int TMyFF::Passes(const std::string& folder, const std::string& realFolder, const TFoundFile& f) {
  const std::int64_t low = static_cast<std::int64_t>(f.Size & 0xFFFFFFFFu);
  if (smallest_ >= 0 && low < smallest_) return 0;
  if (largest_ >= 0 && low > largest_) return 0;
  if (f.Time < earliest_ || f.Time > latest_) return 0;
  // The bits a file must not have. With Attributes = faArchive (32) this is 31, so a read-only
  // file with attributes 33 is turned down.
  const int excluded = ~Attributes & faAnyFile;
  if (f.Attr & excluded) return 0;
  if (!MatchMasks(masks_, AsciiLower(f.Name))) return 0;
  if (!findString_.empty()) {
    // A folder has no content to search, so with a word set no folder passes.
    if (f.Attr & faDirectory) return 0;
    bool cancel = false;
    if (OnScanFile) OnScanFile(*this, folder + f.Name, cancel);
    if (cancel) return -1;
    // A file that cannot be read holds no word.
    if (!platform::ReadFileBuffer(realFolder + "/" + f.Name, scanned_)) return 0;
    // One match is enough. The view points into scanned_, which keeps this file's bytes until the
    // next file is read.
    if (search_.SetTextView(ScannedText()) == 0) return 0;
  }
  return 1;
}
