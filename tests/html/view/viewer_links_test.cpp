/*
 * Checks how a link's text becomes a file name, what following it does, and the bookkeeping around
 * it: anchor keys, the list of visited links and refresh instructions. Real files in a temporary
 * folder serve the first two tests, because names must be matched to the letter case on disk. The
 * decision about a link takes the expansion as a callback, so the second test joins both steps,
 * while the last one needs no files.
 */
#include "html/view/viewer_links.h"

#include "support/testsupport.h"

#include <gtest/gtest.h>

using namespace viewlinks;
using testing_support::TempDir;

namespace {

// A textbook folder: pages and pictures in mixed letter case.
struct Pages {
  TempDir dir;
  std::string root, current;
  Pages() {
    dir.Write("Podrecz/Strona.htm", "<p>a");
    dir.Write("Podrecz/sub/Inna.HTM", "<p>b");
    dir.Write("Podrecz/Obraz.GIF", "GIF89a");
    dir.Write("Podrecz/notatki.txt", "x");
    root = dir.path() + "Podrecz/";
    current = root + "Strona.htm";
  }
  // Base comes before serverRoot here, as in the table that uses both, but TLinkContext is filled
  // with serverRoot first. Both are strings, so a swap would still compile.
  TLinkContext Context(std::string base = {}, std::string serverRoot = {}) const {
    return {std::move(serverRoot), std::move(base), current};
  }
};

}  // namespace

TEST(ViewerLinks, ExpandLinkFileName) {
  const Pages p;
  struct Case {
    const char* link;
    std::string base, serverRoot;
    std::string expect;
  } cases[] = {
      {"http://example.com/a.htm", "", "", "http://example.com/a.htm"},
      {"HTTP://example.com/A.htm", "", "", "HTTP://example.com/A.htm"},
      {"strona.htm", "", "", p.root + "Strona.htm"},
      {"  STRONA.HTM ", "", "", p.root + "Strona.htm"},
      {"sub/inna.htm", "", "", p.root + "sub/Inna.HTM"},
      {"sub\\INNA.htm", "", "", p.root + "sub/Inna.HTM"},
      {"./sub/../sub/inna.htm", "", "", p.root + "sub/Inna.HTM"},
      {"file://strona.htm", "", "", p.root + "Strona.htm"},
      {"FILE://sub/inna.htm", "", "", p.root + "sub/Inna.HTM"},
      {"sub%2Finna.htm", "", "", p.root + "sub/Inna.HTM"},
      {"missing.htm", "", "", p.root + "missing.htm"},
      {"C:\\Kurs\\a.htm", "", "", "C:\\Kurs\\a.htm"},
      {"sub/inna.htm", "dospath", "", "sub\\inna.htm"},
      {"\\sub\\inna.htm", "", p.dir.path() + "Podrecz", p.root + "sub/Inna.HTM"},
      {"/sub/inna.htm", "", p.root.substr(0, p.root.size() - 1), p.root + "sub/Inna.HTM"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExpandLinkFileName(c.link, p.Context(c.base, c.serverRoot)), c.expect) << c.link;
  }
  // An absolute path, any case.
  EXPECT_EQ(ExpandLinkFileName(p.root + "OBRAZ.gif", p.Context()), p.root + "Obraz.GIF");
}

// The extension decides, in any letter case, and the file need not exist: a.PNG is a picture,
// while notatki.txt exists and gives None. The dot in sub.d/file belongs to the folder. An anchor
// stays in File for another page, goes to Anchor for the current one, and is dropped for a
// picture.
TEST(ViewerLinks, FollowLink) {
  const Pages p;
  const TLinkContext ctx = p.Context();
  auto expand = [&](const std::string& link) { return ExpandLinkFileName(link, ctx); };
  struct Case {
    const char* url;
    TLinkAction action;
    std::string file, anchor, visited;
  } cases[] = {
      {"#x", TLinkAction::ScrollInPage, "", "#x", p.current + "#x"},
      {"strona.htm#Cel", TLinkAction::ScrollSameFile, "", "#Cel", p.current + "#Cel"},
      {"STRONA.HTM", TLinkAction::ScrollSameFile, "", "", p.current},
      {"sub/inna.htm#a", TLinkAction::LoadHtml, p.root + "sub/Inna.HTM#a", "", p.root + "sub/Inna.HTM#a"},
      {"sub/inna.htm", TLinkAction::LoadHtml, p.root + "sub/Inna.HTM", "", p.root + "sub/Inna.HTM"},
      {"missing.html", TLinkAction::LoadHtml, p.root + "missing.html", "", p.root + "missing.html"},
      {"obraz.gif", TLinkAction::LoadPicture, p.root + "Obraz.GIF", "", ""},
      {"OBRAZ.GIF", TLinkAction::LoadPicture, p.root + "Obraz.GIF", "", ""},
      {"a.Gif", TLinkAction::LoadPicture, p.root + "a.Gif", "", ""},
      {"a.jpeg", TLinkAction::LoadPicture, p.root + "a.jpeg", "", ""},
      {"a.PNG", TLinkAction::LoadPicture, p.root + "a.PNG", "", ""},
      {"a.bmp#x", TLinkAction::LoadPicture, p.root + "a.bmp", "", ""},
      {"notatki.txt", TLinkAction::None, "", "", ""},
      {"noextension", TLinkAction::None, "", "", ""},
      {"sub.d/file", TLinkAction::None, "", "", ""},
  };
  for (const Case& c : cases) {
    const TLinkDecision d = DecideFollowLink(c.url, p.current, expand);
    EXPECT_EQ(d.Action, c.action) << c.url;
    EXPECT_EQ(d.File, c.file) << c.url;
    EXPECT_EQ(d.Anchor, c.anchor) << c.url;
    // Visited is not compared for pictures and None, so the empty strings in those rows assert
    // nothing.
    if (c.action != TLinkAction::LoadPicture && c.action != TLinkAction::None) {
      EXPECT_EQ(d.Visited, c.visited) << c.url;
    }
  }
}

TEST(ViewerLinks, AnchorsVisitedAndRefresh) {
  EXPECT_EQ(AnchorKey("#Cel"), "CEL");
  EXPECT_EQ(AnchorKey("##a"), "#A");
  EXPECT_EQ(AnchorKey("cel"), "CEL");
  auto expand = [](const std::string& s) { return "/k/" + s; };
  EXPECT_EQ(LinkFullName("#a", "/k/p.htm", expand), "/k/p.htm#a");
  EXPECT_EQ(LinkFullName("q.htm#a", "/k/p.htm", expand), "/k/q.htm#a");

  // The newest link comes first, and true means a link not yet in the list. Names match regardless
  // of case, and the latest spelling is kept. With a limit of 3, adding d to c, A, b drops b. A
  // limit of 0 adds nothing and leaves the three entries in place.
  std::vector<std::string> v;
  EXPECT_TRUE(AddVisitedLink(v, "/k/a.htm", 3));
  EXPECT_TRUE(AddVisitedLink(v, "/k/b.htm", 3));
  EXPECT_FALSE(AddVisitedLink(v, "/k/b.htm", 3));  // the newest already
  EXPECT_FALSE(AddVisitedLink(v, "/K/A.HTM", 3));  // moves to the front
  EXPECT_EQ(v, (std::vector<std::string>{"/K/A.HTM", "/k/b.htm"}));
  EXPECT_TRUE(AddVisitedLink(v, "/k/c.htm", 3));
  EXPECT_TRUE(AddVisitedLink(v, "/k/d.htm", 3));
  EXPECT_EQ(v, (std::vector<std::string>{"/k/d.htm", "/k/c.htm", "/K/A.HTM"}));
  EXPECT_FALSE(AddVisitedLink(v, "/k/e.htm", 0));
  EXPECT_EQ(v.size(), 3u);

  // A delay of 0 is raised to 1, and the URL may be absent. A negative number, a word, an empty
  // text or a number too large for an int gives no refresh at all.
  struct Case {
    const char* content;
    int delay;  // -1: no refresh
    std::string url;
  } cases[] = {
      {"5; URL=strona.htm", 5, "strona.htm"},
      {"0;url=Next.htm", 1, "Next.htm"},
      {"10", 10, ""},
      {" 3 ; Url=a b", 3, "a b"},
      {"-1; url=x", -1, ""},
      {"soon; url=x", -1, ""},
      {"", -1, ""},
      {"99999999999", -1, ""},
  };
  for (const Case& c : cases) {
    const auto r = ParseRefresh(c.content);
    if (c.delay < 0) {
      EXPECT_FALSE(r) << c.content;
    } else {
      // ASSERT ends the test here, since reading r-> without a value would be undefined.
      ASSERT_TRUE(r) << c.content;
      EXPECT_EQ(r->Delay, c.delay) << c.content;
      EXPECT_EQ(r->Url, c.url) << c.content;
    }
  }
}
