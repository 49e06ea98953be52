/*
 * Checks the file finder in layers: mask parsing and matching, then the word searcher, then the
 * folder walk that combines both, and last the textbook search. The walk tests build a small tree
 * on disk and turn the finder's callbacks into one list of events, so a single comparison covers
 * order, filtering and cancelling. The textbook tests steer the search through the globals
 * ProgramDir and InstallLanguage, which the fixture saves and puts back. Positions from the word
 * searcher count from 1, and 0 means no match.
 */
#include "frame/globals.h"
#include "support/testsupport.h"
#include "textbook/file_finder.h"
#include "textbook/textbook_search.h"

#include "platform/codepage.h"
#include "platform/paths.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>
#include <utime.h>

namespace ts = testing_support;

// Pieces are split at commas and semicolons, trimmed and lower-cased. A bare word gets a star on
// both sides, while a piece that has a star but no dot gets one at its end if it lacks it, so
// "po_*c" becomes "po_*c*". A dot keeps the piece as it is. An empty string gives the single mask
// "*", so it accepts any name.
TEST(Masks, WordsBecomeContainsMasksOtherPiecesStay) {
  struct Case {
    const char* masks;
    std::vector<std::string> parsed;
  };
  const Case cases[] = {
      {"czas, Present", {"*czas*", "*present*"}},
      {" *.HTM;*.html ", {"*.htm", "*.html"}},
      {"strona.htm", {"strona.htm"}},
      {"po_*", {"po_*"}},
      {"po_*c", {"po_*c*"}},
      {"po_*c.htm", {"po_*c.htm"}},
      {"", {"*"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseMasks(c.masks), c.parsed) << c.masks;
}

// A mask must cover the whole name: "a*b*c" rejects "abcd" because nothing takes the final d. A
// star may stand for no characters at all, a question mark needs exactly one, and "*.*" wants a
// real dot, so "makefile" fails.
TEST(Masks, StarsAndQuestionMarksMatchAsTheFinderDoes) {
  struct Case {
    const char* mask;
    const char* name;
    bool match;
  };
  const Case cases[] = {
      {"a*b*c", "axbyc", true},    {"a*b*c", "abc", true},
      {"a*b*c", "abcd", false},    {"*", "", true},
      {"*", "po_to_be.htm", true}, {"*.*", "po_to_be.htm", true},
      {"*.*", "makefile", false},  {"abc", "abc", true},
      {"abc", "abcd", false},      {"a?c", "abc", true},
      {"a?c", "ac", false},        {"*.htm", "a.html", false},
      {"*.htm*", "a.html", true},  {"*czas*", "po_czasy.htm", true},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchMask(c.mask, c.name), c.match) << c.mask << " " << c.name;
  // One fitting mask in the list is enough to accept a name.
  EXPECT_TRUE(MatchMasks(ParseMasks("*.txt;*.htm"), "a.htm"));
  EXPECT_FALSE(MatchMasks(ParseMasks("*.txt;*.htm"), "a.html"));
}

TEST(WordSearch, FindsEveryPageThatHoldsTheWord) {
  // Texts where shifting by the byte after a mismatch, or a whole window
  // on a late mismatch, steps over the word.
  struct Case {
    const char* word;
    const char* text;
    int at;
  };
  // Results are byte positions counted from 1: "mama" starts at index 2 of "aamama", hence 3. The
  // search knows no word boundaries, so "is" is found inside "This" at 3, and only the pattern
  // with spaces reaches the separate word at 5. A word longer than the text gives 0.
  const Case cases[] = {
      {"mama", "aamama", 3},      {"tata", " atata", 3},   {"anna", " nnanna", 4},
      {"have", "h a avehave", 8}, {"czas", "azasczas", 5}, {"is", "This is", 3},
      {" is ", "This is it", 5},  {"x", "abc", 0},         {"abcd", "abc", 0},
  };
  // One searcher serves the whole table, so SetPattern must leave nothing behind from the previous
  // word.
  TTISearch s;
  for (const Case& c : cases) {
    s.SetPattern(c.word);
    EXPECT_EQ(s.SetText(c.text), c.at) << c.word << " in " << c.text;
  }
}

TEST(WordSearch, AgreesWithAPlainScanOnManyShortTexts) {
  // Small alphabets make near-misses and repeats common; every match the
  // plain left-to-right scan finds (without overlap) must be found.
  std::mt19937 rnd(31);
  const std::string letters = "aAbB\xA5\xB9 ";  // with Ą and ą
  TTISearch s;
  for (int round = 0; round < 3000; ++round) {
    std::string word, text;
    // Words have 1 to 5 letters and texts 0 to 23, which brings in empty texts and words longer
    // than their text. A word is never empty, or the plain scan below would not move forward.
    const int m = 1 + static_cast<int>(rnd() % 5), n = static_cast<int>(rnd() % 24);
    for (int i = 0; i < m; ++i) word += letters[rnd() % letters.size()];
    for (int i = 0; i < n; ++i) text += letters[rnd() % letters.size()];
    // Only the plain scan gets folded strings; the searcher gets the raw ones and has to fold for
    // itself. Code page 1250 uses one byte per letter, so positions in the folded text hold for
    // the original too.
    const std::string fw = platform::ToLower(word, 1250), ft = platform::ToLower(text, 1250);
    std::vector<int> expected, found;
    // Stepping on by the word's length skips overlapping matches, and adding 1 turns the index
    // into the searcher's own counting.
    for (size_t at = ft.find(fw); at != std::string::npos; at = ft.find(fw, at + fw.size()))
      expected.push_back(static_cast<int>(at) + 1);
    s.SetPattern(word);
    // SetText gives the first match and FindNext each later one, until 0 ends the loop.
    for (int at = s.SetText(text); at != 0; at = s.FindNext()) found.push_back(at);
    ASSERT_EQ(found, expected) << "\"" << word << "\" in \"" << text << "\"";
  }
}

TEST(WordSearch, MatchesDoNotOverlapAndFoldPolishCapitals) {
  TTISearch s;
  // In "aaaaa" the pairs start at 1 and 3. The fifth letter alone is too short for another, so the
  // third call gives 0 and the count stays at 2.
  s.SetPattern("aa");
  EXPECT_EQ(s.SetText("aaaaa"), 1);
  EXPECT_EQ(s.FindNext(), 3);
  EXPECT_EQ(s.FindNext(), 0);
  EXPECT_EQ(s.MatchCount(), 2);

  // Capitals in the pattern meet small letters in the text, and the next pair tries the opposite.
  // "Zdanie: za" takes 10 bytes, so the match starts at 11.
  s.SetPattern(ts::Cp1250("ŻÓŁĆ GĘŚLĄ"));
  EXPECT_EQ(s.SetText(ts::Cp1250("Zdanie: zażółć gęślą jaźń")), 11);
  s.SetPattern(ts::Cp1250("źdźbło"));
  EXPECT_EQ(s.SetText(ts::Cp1250("ŹDŹBŁO")), 1);
  // Other letters are not folded into each other.
  s.SetPattern(ts::Cp1250("zolc"));
  EXPECT_EQ(s.SetText(ts::Cp1250("żółć")), 0);
}

namespace {

class FolderWalk : public ::testing::Test {
 protected:
  // The sizes matter to the size filter: a.htm and c.txt have 13 bytes each, B.htm has 21 and the
  // rest 3 or 4. Names mix capitals and small letters so that a byte-wise sort would give another
  // order than the one expected.
  void SetUp() override {
    dir.Write("root/B.htm", "<title>Be</title>czas");
    dir.Write("root/a.htm", "czas przeszly");
    dir.Write("root/c.txt", "1234567890abc");
    dir.Write("root/sub2/x.htm", "nic");
    dir.Write("root/Sub1/y.htm", "CZAS");
    dir.Write("root/.ukryty.htm", "czas");
    root = dir.path() + "root";
    // Folders are recorded relative to the temporary directory. The event is stored before the
    // comparison, so cancelAt is the number of the event that cancels, counted from 1, and 0 never
    // cancels.
    ff.OnChDir = [this](TMyFF&, const std::string& folder, bool& cancel) {
      events.push_back("dir " + folder.substr(dir.path().size()));
      cancel = cancelAt == events.size();
    };
    ff.OnAddFile = [this](TMyFF&, const std::string&, const TFoundFile& f, bool& cancel) {
      events.push_back(f.Name);
      cancel = cancelAt == events.size();
    };
    // Scans have their own counter and stay out of the event list, so tests can tell a file that
    // was read from one that was reported.
    ff.OnScanFile = [this](TMyFF&, const std::string& path, bool& cancel) {
      ++scans;
      cancel = cancelScanAt == scans;
      (void)path;
    };
  }
  ts::TempDir dir;
  std::string root;
  TMyFF ff;
  std::vector<std::string> events;
  size_t cancelAt = 0;
  int scans = 0, cancelScanAt = 0;
};

}  // namespace

TEST_F(FolderWalk, FilesInNameOrderThenTheSubFolders) {
  // Without the folder attribute, sub-folders are not reported as entries, yet the walk still
  // enters them and announces each through OnChDir.
  ff.Attributes = faReadOnly | faHidden | faSysFile | faArchive;
  // The start folder may end in a backslash or not; the second walk below omits it and reports the
  // same "dir root\".
  EXPECT_TRUE(ff.Execute(root + "\\"));
  EXPECT_EQ(events, (std::vector<std::string>{"dir root\\", ".ukryty.htm", "a.htm", "B.htm", "c.txt",
                                              "dir root\\Sub1\\", "y.htm", "dir root\\sub2\\", "x.htm"}));
  // Folders are reported too when their attribute is allowed; without
  // RecurseDirs the walk stays in the folder.
  events.clear();
  ff.Attributes = 63;
  ff.RecurseDirs = false;
  EXPECT_TRUE(ff.Execute(root));
  EXPECT_EQ(events, (std::vector<std::string>{"dir root\\", ".ukryty.htm", "a.htm", "B.htm", "c.txt", "Sub1", "sub2"}));
}

TEST_F(FolderWalk, EachFilterRejectsInItsTurn) {
  ff.Attributes = faReadOnly | faArchive;  // no hidden files, no folders
  // The mask applies to files only: Sub1 and sub2 do not fit "*.htm" and are still walked.
  ff.SetMask("*.htm");
  EXPECT_TRUE(ff.Execute(root));
  EXPECT_EQ(events, (std::vector<std::string>{"dir root\\", "a.htm", "B.htm", "dir root\\Sub1\\", "y.htm",
                                              "dir root\\sub2\\", "x.htm"}));

  // Sizes (bounds given the wrong way round are swapped).
  events.clear();
  ff.SetMask("");
  // Both bounds are inclusive, so the 13-byte files pass a range of 10 to 13.
  ff.SetSizes(13, 10);
  EXPECT_TRUE(ff.Execute(root));
  EXPECT_EQ(events, (std::vector<std::string>{"dir root\\", "a.htm", "c.txt", "dir root\\Sub1\\", "dir root\\sub2\\"}));
  // The finder keeps its settings between walks, so each filter is opened wide again before the
  // next one is tried.
  ff.SetSizes(0, FinderMaxSize);

  // Dates: a file from 1975 counts as 1980-01-01.
  struct utimbuf old {};
  old.actime = old.modtime = 160000000;  // 1975
  ASSERT_EQ(::utime((root + "/a.htm").c_str(), &old), 0);
  events.clear();
  // The lower bound lies one step above the date a.htm counts as, which shuts it out. The upper
  // bound is not stored as given: FinderMaxDate reads back as FinderLatestDate.
  ff.SetDates(FinderEarliestDate + 1, FinderMaxDate);
  EXPECT_EQ(ff.EarliestDate(), FinderEarliestDate + 1);
  EXPECT_EQ(ff.LatestDate(), FinderLatestDate);
  ff.SetMask("a.htm");
  EXPECT_TRUE(ff.Execute(root));
  EXPECT_EQ(events, (std::vector<std::string>{"dir root\\", "dir root\\Sub1\\", "dir root\\sub2\\"}));
  events.clear();
  // Now the range ends exactly on the date a.htm counts as, and the inclusive bound lets it in.
  ff.SetDates(0, FinderEarliestDate);
  EXPECT_TRUE(ff.Execute(root));
  EXPECT_EQ(events, (std::vector<std::string>{"dir root\\", "a.htm", "dir root\\Sub1\\", "dir root\\sub2\\"}));
  ff.SetDates(0, FinderMaxDate);

  // Read-only files need their attribute.
  ::chmod((root + "/B.htm").c_str(), 0444);
  events.clear();
  ff.SetMask("*.htm");
  // With faReadOnly gone, the write-protected B.htm drops out, and .ukryty.htm stays out for want
  // of faHidden.
  ff.Attributes = faArchive;
  EXPECT_TRUE(ff.Execute(root));
  EXPECT_EQ(events, (std::vector<std::string>{"dir root\\", "a.htm", "dir root\\Sub1\\", "y.htm", "dir root\\sub2\\",
                                              "x.htm"}));

  // The word, in any letter case, read from each file that passed the rest.
  events.clear();
  ff.Attributes = 39;
  ff.SetFindString("Czas");
  EXPECT_TRUE(ff.Execute(root));
  EXPECT_EQ(events, (std::vector<std::string>{"dir root\\", ".ukryty.htm", "a.htm", "B.htm", "dir root\\Sub1\\",
                                              "y.htm", "dir root\\sub2\\"}));
  // The five .htm files are read and four hold the word; x.htm is read but not reported. The mask
  // turns c.txt away before any reading.
  EXPECT_EQ(scans, 5);
}

TEST_F(FolderWalk, ACancelFromAnyEventOrAMissingFolderEndsTheWalkWithFalse) {
  ff.SetMask("*.htm");
  ff.Attributes = 39;
  cancelAt = 1;  // the first folder
  EXPECT_FALSE(ff.Execute(root));
  EXPECT_EQ(events.size(), 1u);
  // The list must be emptied before each walk, because cancelAt is compared with its length.
  events.clear();
  cancelAt = 3;  // the second file
  EXPECT_FALSE(ff.Execute(root));
  EXPECT_EQ(events.size(), 3u);
  events.clear();
  cancelAt = 5;  // the sub-folder: the walk of sub2 never starts
  EXPECT_FALSE(ff.Execute(root));
  EXPECT_EQ(events.back(), "dir root\\Sub1\\");
  events.clear();
  cancelAt = 0;
  ff.SetFindString("czas");
  // The second scan is a.htm. The cancel takes effect before the file is reported, although it
  // holds the word.
  cancelScanAt = 2;
  EXPECT_FALSE(ff.Execute(root));
  EXPECT_EQ(events, (std::vector<std::string>{"dir root\\", ".ukryty.htm"}));

  events.clear();
  // A missing folder fails before OnChDir is called, so no event is left behind.
  EXPECT_FALSE(ff.Execute(dir.path() + "brak"));
  EXPECT_TRUE(events.empty());
}

TEST_F(FolderWalk, EachFolderIsWalkedOnceHoweverManyLinksLeadToIt) {
  // A link back to the root, a second name for a sibling, and a link out
  // of the tree, which is walked like a folder of its own.
  dir.Write("inne/z.htm", "czas");
  // A relative link target is resolved from the folder that holds the link, so ".." inside Sub1 is
  // root itself.
  std::filesystem::create_directory_symlink("..", root + "/Sub1/wstecz");
  std::filesystem::create_directory_symlink("sub2", root + "/sub3");
  std::filesystem::create_directory_symlink("../inne", root + "/zewn");
  ff.Attributes = 39;
  ff.SetMask("*.htm");
  EXPECT_TRUE(ff.Execute(root));
  EXPECT_EQ(events, (std::vector<std::string>{"dir root\\", ".ukryty.htm", "a.htm", "B.htm", "dir root\\Sub1\\",
                                              "y.htm", "dir root\\sub2\\", "x.htm", "dir root\\zewn\\", "z.htm"}));
  // A second walk starts afresh.
  events.clear();
  // Starting in Sub1, the link leads to root, which has not been walked yet, so it is entered and
  // reported under the link's path. Inside it Sub1 is skipped as already walked, and sub3 as a
  // second name for sub2.
  EXPECT_TRUE(ff.Execute(root + "\\Sub1"));
  EXPECT_EQ(events, (std::vector<std::string>{"dir root\\Sub1\\", "y.htm", "dir root\\Sub1\\wstecz\\", ".ukryty.htm",
                                              "a.htm", "B.htm", "dir root\\Sub1\\wstecz\\sub2\\", "x.htm",
                                              "dir root\\Sub1\\wstecz\\zewn\\", "z.htm"}));
}

TEST_F(FolderWalk, AFileThatCannotBeReadHoldsNoWordAndTheWalkGoesOn) {
  // The file goes between the listing and the reading.
  ff.OnScanFile = [](TMyFF&, const std::string& path, bool&) {
    // The finder passes paths with backslashes, so Resolve must turn this one into the name on
    // disk before it can be removed.
    if (path.ends_with("a.htm")) std::filesystem::remove(platform::Resolve(path));
  };
  ff.Attributes = 39;
  ff.SetMask("*.htm");
  ff.SetFindString("czas");
  EXPECT_TRUE(ff.Execute(root));
  EXPECT_EQ(events, (std::vector<std::string>{"dir root\\", ".ukryty.htm", "B.htm", "dir root\\Sub1\\", "y.htm",
                                              "dir root\\sub2\\"}));
}

namespace {

class TextbookSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    // The search takes just the word as its argument and finds its folder and language in these
    // globals, so they must be restored for later tests.
    saved = {ProgramDir, InstallLanguage};
    ProgramDir = dir.path();
    InstallLanguage = 1;
    // The title is expected as "Czas Present & Past": trimmed, with the line break and spaces
    // joined into one space and the entity decoded. The word stands in title and body, yet the
    // page gives one hit.
    dir.Write("Podrecz/Po_a.htm", "<html><head><title> Czas\n  Present &amp; Past </title></head>present</html>");
    dir.Write("Podrecz/Po_bez.htm", "<html><body>Present bez tytu\xB3u</body></html>");
    dir.Write("Podrecz/notatki.txt", "present");
    dir.Write("Podrecz/Dodatki/Po_c.HTML", "<TITLE>Dodatek</TITLE>PRESENT");
  }
  void TearDown() override { std::tie(ProgramDir, InstallLanguage) = saved; }
  ts::TempDir dir;
  std::tuple<std::string, int> saved;
};

std::vector<std::string> Titles(const std::vector<TSearchHit>& hits) {
  std::vector<std::string> out;
  for (const TSearchHit& h : hits) out.push_back(h.Title);
  return out;
}
// Folder begins and ends with a backslash, or is empty, so joining it to the name needs no
// separator.
std::vector<std::string> Places(const std::vector<TSearchHit>& hits) {
  std::vector<std::string> out;
  for (const TSearchHit& h : hits) out.push_back(h.Folder + h.Name);
  return out;
}

}  // namespace

TEST_F(TextbookSearch, EveryPageWithTheWordGivesOneHitWithItsSubFolder) {
  const std::vector<TSearchHit> hits = RunTextbookSearch("present");
  EXPECT_EQ(Places(hits), (std::vector<std::string>{"\\Po_a.htm", "\\Po_bez.htm", "\\Dodatki\\Po_c.HTML"}));
  // A page without a title shows its file name in small letters, while Name keeps the case used on
  // disk.
  EXPECT_EQ(Titles(hits), (std::vector<std::string>{"Czas Present & Past", "po_bez.htm", "Dodatek"}));

  // Another install language keeps no sub-folder.
  InstallLanguage = 2;
  EXPECT_EQ(Places(RunTextbookSearch("tytu\xB3")), (std::vector<std::string>{"Po_bez.htm"}));
}

TEST_F(TextbookSearch, HitsPastFiveHundredAreKept) {
  // Numbers from 1000 to 1519 all have four digits, so name order equals creation order. With the
  // three pages of the fixture this makes 523 hits, ending in p1519.
  for (int i = 0; i < 520; ++i) dir.Write("Podrecz/Wiele/p" + std::to_string(1000 + i) + ".htm", "present");
  const std::vector<TSearchHit> hits = RunTextbookSearch("present");
  ASSERT_EQ(hits.size(), 523u);
  EXPECT_EQ(hits.back().Title, "p1519.htm");
  EXPECT_EQ(hits.back().Folder, "\\Wiele\\");
}

TEST_F(TextbookSearch, PagesNamedAlikeShareTheFirstOnesTitleInTheOrderOfTheWalk) {
  // Sub-folders that differ only in letter case, and (outside the English
  // install, which keeps no sub-folder) one name in two folders.
  dir.Write("Podrecz/dodatki/PO_C.html", "<title>Inny</title>present");
  dir.Write("Podrecz/Inne/po_a.htm", "<title>Jeszcze inny</title>present");
  EXPECT_EQ(Places(RunTextbookSearch("present")),
            (std::vector<std::string>{"\\Po_a.htm", "\\Po_bez.htm", "\\Dodatki\\Po_c.HTML", "\\dodatki\\PO_C.html",
                                      "\\Inne\\po_a.htm"}));
  // Titles go by folder and name without regard to case, so the second Po_c page shows "Dodatek"
  // and not its own "Inny". The page in Inne has a different folder and keeps its title.
  EXPECT_EQ(Titles(RunTextbookSearch("present")),
            (std::vector<std::string>{"Czas Present & Past", "po_bez.htm", "Dodatek", "Dodatek", "Jeszcze inny"}));
  // With the sub-folder dropped, Inne's po_a.htm can no longer be told from the first Po_a.htm and
  // takes over its title.
  InstallLanguage = 2;
  EXPECT_EQ(
      Titles(RunTextbookSearch("present")),
      (std::vector<std::string>{"Czas Present & Past", "po_bez.htm", "Dodatek", "Dodatek", "Czas Present & Past"}));
}

TEST_F(TextbookSearch, FileNamesShowInTheCodePageAndOpenAsOnDisk) {
  struct Case {
    const char* onDisk;
    std::string shown;
  };
  const Case cases[] = {
      {"Po_źródła.htm", ts::Cp1250("po_źródła.htm")},
      {"Po_日本.htm", "po_??.htm"},                   // letters 1250 lacks
      {"Po_\277aba.htm", ts::Cp1250("po_żaba.htm")},  // 1250 bytes on disk ("\277" is "ż")
      {"PO_PLAIN.HTM", "po_plain.htm"},
  };
  for (const Case& c : cases) {
    // A fresh tree for each case keeps the result at exactly one hit.
    ts::TempDir tree;
    ProgramDir = tree.path();
    std::filesystem::create_directories(tree.path() + "Podrecz");
    // The unnamed stream closes at the end of the statement, so the page is complete on disk
    // before the search starts.
    std::ofstream(tree.path() + "Podrecz/" + c.onDisk) << "present";
    const std::vector<TSearchHit> hits = RunTextbookSearch("present");
    ASSERT_EQ(hits.size(), 1u) << c.onDisk;
    EXPECT_EQ(hits[0].Title, c.shown) << c.onDisk;
    // Name keeps the raw bytes from disk, since the shown form may have lost letters and could not
    // open the file.
    EXPECT_EQ(hits[0].Name, c.onDisk);
    EXPECT_TRUE(platform::FileExists(ProgramDir + "Podrecz\\" + hits[0].Folder + hits[0].Name)) << c.onDisk;
  }
}
