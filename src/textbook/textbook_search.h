// The textbook search: every page under ProgramDir + "Podrecz\" (and its
// sub-folders) that holds a word, with the sub-folder each lies in and the
// title the hit list shows.
#pragma once
#include "textbook/file_finder.h"

#include <string>
#include <vector>

// One page a search can show: its file name with its sub-folder, and the
// title of the hit list.
struct TTextbookPage {
  std::string FileName;
  std::string Title;
};

// The search's state between the finder's events: the sub-folder of the
// folder being walked, and per hit (from 1) its sub-folder.
extern std::string SearchSubFolder;
extern int SearchHitCount;
extern std::vector<std::string> SearchHitFolders;  // [i - 1] is hit i's
// The pages found so far with their titles (each page's TITLE, else its
// file name), filled as a search finds them.
extern std::vector<TTextbookPage> TextbookPageTable;

// The three lists of the search window, line for line in step: ListBox1
// (sub-folder + name), ListBox3 (name) and the visible ListBox2 (title).
struct TSearchLines {
  std::vector<std::string> Paths, Names, Titles;
  void Clear();
};
extern TSearchLines SearchLines;

// The search window's finder (made on first use with its events set).
TMyFF& SearchFinder();

// Runs the search for the word (as typed: blanks around it count), adding
// one line to SearchLines and one hit per page found.
void RunTextbookSearch(const std::string& word);

// The text of a page's TITLE element (blanks collapsed, the common
// entities decoded); "" when it has none.
std::string PageTitle(std::string_view html);
