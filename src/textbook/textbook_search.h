// The textbook search: every page under ProgramDir + "Podrecz\" (and its
// sub-folders) that holds a word, with the sub-folder each lies in and the
// title the hit list shows.
#pragma once
#include <string>
#include <string_view>
#include <vector>

// The code page of the textbook's pages and of the search's hit list.
constexpr int TextbookCodePage = 1250;

// One page a search found.
struct TSearchHit {
  // Where the page lies: the sub-folder under "Podrecz\" as the walk named
  // it ("\" for the textbook folder itself, "\sub\" below it; "" outside
  // the English install, which keeps no sub-folder) and the file's name as
  // on disk. ProgramDir + "Podrecz\" + Folder + Name opens the page.
  std::string Folder;
  std::string Name;
  // The line of the hit list, in the textbook's code page: the page's
  // TITLE, else its file name in small letters.
  std::string Title;
};

// Runs the search for the word (as typed: blanks around it count). The
// hits come in the order of the walk, one per page found; pages whose
// sub-folder and name are the same but for letter case share the title of
// the first.
std::vector<TSearchHit> RunTextbookSearch(const std::string& word);

// A file name from the file system (UTF-8) in the textbook's code page; a
// letter the code page lacks becomes "?". A name that is not UTF-8 is
// taken as code-page bytes already.
std::string FileNameInCodePage(std::string_view diskName);

// The text of a page's TITLE element (blanks collapsed, the common
// entities decoded); "" when it has none.
std::string PageTitle(std::string_view html);
