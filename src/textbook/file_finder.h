// The textbook search's two workers: TTISearch, a search for a word in a
// text without regard to letter case, and TMyFF, which walks a folder tree
// and reports the files that pass its filters (size, date, attributes,
// name masks and, when a word is given, the word in the file's content).
#pragma once
#include "platform/textfile.h"

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Finds a pattern in a text, both folded to the small letters of code page
// 1250 byte by byte. Matches never overlap: the next search starts behind
// the last match. Positions are 1-based; 0 means none.
class TTISearch {
 public:
  TTISearch();
  void SetPattern(std::string_view pattern);
  // Takes a copy of the text and returns the first match.
  int SetText(std::string_view text);
  // The same for a text the caller keeps unchanged while it is searched.
  int SetTextView(std::string_view text);
  int FindNext();
  int MatchCount() const { return matchCount_; }
  int MatchPosition() const { return matchPos_; }
  bool Found() const { return found_; }
  const std::string& Pattern() const { return pattern_; }

 private:
  std::string pattern_;  // folded
  std::string_view text_;
  std::string ownText_;
  int m_ = 0;
  size_t next_ = 0;  // 0-based start of the next window
  int matchCount_ = 0, matchPos_ = 0;
  bool found_ = false;
  std::array<unsigned char, 256> fold_{};
  std::array<int, 256> skip_{};
};

// File attributes, as the walk reports them.
enum TFileAttr : int {
  faReadOnly = 1,
  faHidden = 2,
  faSysFile = 4,
  faVolumeID = 8,
  faDirectory = 16,
  faArchive = 32,
  faAnyFile = faReadOnly | faHidden | faSysFile | faVolumeID | faDirectory | faArchive,
};

// One entry the walk found.
struct TFoundFile {
  std::string Name;  // the name as on disk
  int Attr = 0;      // TFileAttr bits
  std::uint64_t Size = 0;
  double Time = 0;  // modification time, days since 1899-12-30, local
};

// The smallest and largest dates the finder stores: 1980-01-01 and
// 2099-12-31 as days since 1899-12-30.
constexpr double FinderEarliestDate = 29221.0;
constexpr double FinderLatestDate = 73050.0;
double ClampFinderDate(double days);
// The widest bounds a search gives: every size a 32-bit size holds, and a
// date beyond any (it is stored as FinderLatestDate).
constexpr std::int64_t FinderMaxSize = std::numeric_limits<std::int32_t>::max();
constexpr double FinderMaxDate = std::numeric_limits<std::int32_t>::max();

// File names in small letters: only A..Z change, so that names on disk in
// UTF-8 keep their other bytes.
std::string AsciiLower(std::string_view s);

// The masks of a mask string: "," counts as ";", pieces are trimmed and
// lower-cased; a bare word w becomes "*w*", a piece without "." that has a
// "*" but does not end with one gets a "*" at the end. "" gives "*".
std::vector<std::string> ParseMasks(std::string_view masks);
// Whether a lower-cased name matches one mask ("*" and "?"; the first
// place a literal fits after a "*" is taken).
bool MatchMask(std::string_view mask, std::string_view name);
bool MatchMasks(const std::vector<std::string>& masks, std::string_view name);

class TMyFF {
 public:
  TMyFF();

  void SetMask(std::string_view masks);
  const std::vector<std::string>& Masks() const { return masks_; }
  // The attributes a file may have (a set of TFileAttr).
  int Attributes = faAnyFile;
  bool RecurseDirs = true;
  void SetFindString(const std::string& word);
  const std::string& FindString() const { return findString_; }
  // Dates (days since 1899-12-30) are stored clamped to 1980 .. 2099.
  void SetDates(double earliest, double latest);
  double EarliestDate() const { return earliest_; }
  double LatestDate() const { return latest_; }
  // A negative bound means no bound.
  void SetSizes(std::int64_t smallest, std::int64_t largest);

  // Walks the folder (a course path); false when it does not exist or an
  // event cancelled the walk. Each folder is walked once, however many
  // links lead to it.
  bool Execute(const std::string& folder);

  // The content of the file last read for the word (valid in OnAddFile).
  std::string_view ScannedText() const { return {scanned_.begin(), scanned_.size}; }

  // Events; setting cancel to true ends the walk.
  std::function<void(TMyFF& sender, const std::string& folder, bool& cancel)> OnChDir;
  std::function<void(TMyFF& sender, const std::string& folder, const TFoundFile& file, bool& cancel)> OnAddFile;
  std::function<void(TMyFF& sender, const std::string& path, bool& cancel)> OnScanFile;

 private:
  bool Walk(const std::string& folder, const std::string& realFolder);
  // 1 passes, 0 fails, -1 the walk was cancelled.
  int Passes(const std::string& folder, const std::string& realFolder, const TFoundFile& f);

  std::vector<std::string> masks_;
  std::string findString_;
  double earliest_ = FinderEarliestDate, latest_ = FinderLatestDate;
  std::int64_t smallest_ = 0, largest_ = FinderMaxSize;
  TTISearch search_;
  platform::FileBuffer scanned_;
  std::set<std::pair<std::uint64_t, std::uint64_t>> walked_;  // device and inode of each folder walked
};
