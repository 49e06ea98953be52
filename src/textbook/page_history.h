// The page histories of the textbook window and of the small grammar
// window, and what a textbook link asks for. Plain C++: the windows call
// these and do the showing.
#pragma once
#include <functional>
#include <string>
#include <vector>

// A history of full page paths for a window's back button: the page shown
// is the last one pushed, or the one Back stepped to. It keeps fifty pages
// at most; a push onto a full history lets the oldest page go, so that Back
// still leads through the last 49 pages.
class TPageHistory {
 public:
  static constexpr int Capacity = 50;

  // The history holds no page.
  void Clear() { pages_.clear(); }
  // The history holds this one page.
  void Start(const std::string& path);
  // Adds path after the page shown, dropping the oldest page when full.
  void Push(const std::string& path);
  // Steps back to the page before the one shown and forgets the one shown;
  // false (and nothing changes) when no page lies before it.
  bool Back();

  // The page shown; "" when the history is empty.
  const std::string& Current() const;
  int Count() const { return static_cast<int>(pages_.size()); }
  // Page n, counted from 1 (the oldest); "" outside 1..Count().
  const std::string& Entry(int n) const;

 private:
  std::vector<std::string> pages_;  // the oldest first
};

// Whether the page file of a link's full name exists: an "#anchor" at the
// end is not part of the file's name.
bool PageFileExists(const std::string& pathWithAnchor);

// What a clicked textbook link asks for, decided on its upper-case form in
// this order: a program (".EXE" anywhere), a sound (".WAV" anywhere), the
// course catalogue (exactly "Katalog_index"), else a page.
enum class TTextbookLink { Program, Sound, Catalogue, Page };
TTextbookLink ClassifyTextbookLink(const std::string& link);

// The sound file a sound link names under DataDir + "podrecznik_wav\", or
// "" when it is missing or the link climbs out of that folder.
std::string TextbookSoundFile(const std::string& link);

// The services the textbook windows reach outside the program. Each is set
// to the real one at start-up; tests put doubles in place.
struct TTextbookServices {
  // Plays a sound file on the second player (TForm5's).
  std::function<void(const std::string& file)> PlaySound;
  // Opens a document with the desktop's handler; false when it failed.
  std::function<bool(const std::string& file)> OpenDocument;
  // Starts a program; false when it could not be started.
  std::function<bool(const std::string& program)> StartProgram;
};
TTextbookServices& TextbookServices();

// The presentation program a ".exe" link starts: "Prezentacja/Prezentacja"
// in the program folder. Only this program is ever started from a link.
std::string PresentationProgram();
