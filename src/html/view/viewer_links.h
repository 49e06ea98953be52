// The viewer's link handling as plain decisions: a link's file name, what
// following a link does, anchor names, visited links and a page's refresh
// request.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace viewlinks {

// What a link's file name is expanded against.
struct TLinkContext {
  std::string ServerRoot;   // the viewer's ServerRoot
  std::string Base;         // the page's BASE href, "" when none
  std::string CurrentFile;  // full path of the document shown
};

// A full path: backslashes become slashes, a relative path is taken from
// the working folder, "." and ".." are folded, and an existing file or folder
// is found through the path resolver (its real letter case).
std::string ExpandFullPath(const std::string& path);

// The file a link names. A link with "://" after its first character and no
// "file://" (any case) is returned as it is.
std::string ExpandLinkFileName(const std::string& link, const TLinkContext& ctx);

enum class TLinkAction {
  None,            // a file of another kind: nothing happens
  ScrollInPage,    // "#name": scroll to the anchor in the page shown
  ScrollSameFile,  // the page shown, with an anchor: scroll to it
  LoadHtml,        // another page: load File (with its "#anchor")
  LoadPicture,     // a picture file: show it alone
};

struct TLinkDecision {
  TLinkAction Action = TLinkAction::None;
  std::string File;     // the file to load, with "#anchor" for a page
  std::string Anchor;   // the anchor to scroll to, with its "#"
  std::string Visited;  // the name that joins the visited list when it works
};

// What following the link `url` does while `currentFile` is shown;
// `expand` is the viewer's ExpandLinkFileName. The caller fires
// OnHotSpotClick first and, for the scrolls, records history and visited
// names only when the anchor is found.
TLinkDecision DecideFollowLink(const std::string& url, const std::string& currentFile,
                               const std::function<std::string(const std::string&)>& expand);

// The extension of a file name in upper case, with its dot ("" when none).
std::string UpperExtension(const std::string& name);

// The key an anchor name is looked up by: one leading "#" dropped, upper case.
std::string AnchorKey(const std::string& name);

// The full name a link of the page is compared with in the visited list.
std::string LinkFullName(const std::string& url, const std::string& currentFile,
                         const std::function<std::string(const std::string&)>& expand);

// Adds `name` at the front of the visited list (names compared without
// case), keeping at most `maxCount` names. Returns true when the name was not
// in the list: the page's links of that full name become visited.
bool AddVisitedLink(std::vector<std::string>& visited, const std::string& name, int maxCount);

// A page's refresh request (META http-equiv "refresh"): the delay in seconds
// (0 becomes 1) and the URL after "url=", or none when the content does not
// start with a number of 0 or more.
struct TRefresh {
  int Delay = 0;
  std::string Url;
};
std::optional<TRefresh> ParseRefresh(const std::string& content);

}  // namespace viewlinks
