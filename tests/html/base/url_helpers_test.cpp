#include "html/base/url_helpers.h"

#include <gtest/gtest.h>

namespace {

TEST(UrlCombine, FoldsRelativeReferences) {
  struct Case {
    const char* base;
    const char* rel;
    const char* want;
  } cases[] = {
      {"ftp://srv/a/b/", "../c.gif", "ftp://srv/a/c.gif"},
      {"ftp://srv/a/b/", "/c.gif", "ftp://srv/c.gif"},
      {"ftp://srv/a/b/", "//other/c.gif", "ftp://other/c.gif"},
      {"ftp://srv/a/b/", "./c.gif", "ftp://srv/a/b/c.gif"},
      {"file:///c:/a/b/", "../c.gif", "file:///c:/a/c.gif"},
      {"  http://srv/a/b  ", " c.gif ", "http://srv/a/b/c.gif"},
      {"http://srv", "x.htm", "http://srv/x.htm"},
      // At the root only "../" goes.
      {"http://srv/", "../../x.htm", "http://srv/x.htm"},
      {"http://srv/a/", "b/../../c/./d.htm", "http://srv/c/d.htm"},
  };
  for (const auto& c : cases) EXPECT_EQ(UrlCombine(c.base, c.rel), c.want) << c.base << " + " << c.rel;
}

TEST(UrlIsFull, ProtocolBeforeAnySlash) {
  EXPECT_TRUE(UrlIsFull("mailto:someone"));
  EXPECT_TRUE(UrlIsFull("MAILTO:someone"));
  EXPECT_TRUE(UrlIsFull("ftp://x"));
  EXPECT_FALSE(UrlIsFull("a/b://c"));
  EXPECT_FALSE(UrlIsFull("c.gif"));
  EXPECT_FALSE(UrlIsFull("x.cgi?u=http://y"));
}

TEST(UrlSplit, AllSixParts) {
  struct Case {
    const char* url;
    const char *protocol, *user, *password, *host, *port, *path;
  } cases[] = {
      {"http://ann:secret@host.pl:8080/a/b.htm", "http", "ann", "secret", "host.pl", "8080", "/a/b.htm"},
      {"http://ann@host.pl:8080/a", "http", "ann", "", "host.pl", "8080", "/a"},
      {"http://host.pl:8080/a", "http", "", "", "host.pl", "8080", "/a"},
      {"ftp://host", "ftp", "", "", "host", "", ""},
      {"http:xy/z.htm", "http", "", "", "", "", "xy/z.htm"},
      {"http:x/y.htm", "http", "", "", "", "", "/y.htm"},
      {"/local/x.htm", "http", "", "", "", "", "/local/x.htm"},
      {"mailto:a@b.pl", "mailto", "a", "", "b.pl", "", ""},
      {"", "", "", "", "", "", ""},
  };
  for (const auto& c : cases) {
    std::string protocol, user, password, host, port, path;
    UrlSplit(c.url, protocol, user, password, host, port, path);
    EXPECT_EQ(protocol, c.protocol) << c.url;
    EXPECT_EQ(user, c.user) << c.url;
    EXPECT_EQ(password, c.password) << c.url;
    EXPECT_EQ(host, c.host) << c.url;
    EXPECT_EQ(port, c.port) << c.url;
    EXPECT_EQ(path, c.path) << c.url;
  }
  EXPECT_EQ(UrlProtocol("HTTP://x/?q=ftp://y"), "http");
}

TEST(NthPos, BothDirections) {
  EXPECT_EQ(NthPos(":", "a:b:c", -1), 4);
  EXPECT_EQ(NthPos(":", "a:b:c", -2), 2);
  EXPECT_EQ(NthPos(":", "a:b:c", -3), 0);
  EXPECT_EQ(NthPos(":", "a:b:c", 1), 2);
  EXPECT_EQ(NthPos(":", "a:b:c", 2), 4);
  EXPECT_GT(NthPos(":", "a:b:c", 3), 5);
  EXPECT_EQ(NthPos(":", "a:b:c", 0), 0);
}

}  // namespace
