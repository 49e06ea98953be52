/*
 * Works on the text of URLs alone, by finding separators and cutting at them. UrlSplit takes the
 * protocol off, divides the rest at its first slash into authority and path, and reads the
 * authority from its right end with NthPos. UrlProtocol and UrlIsFull drop the query first, so a
 * URL passed as a query value is not taken for the protocol. UrlCombine joins both texts and then
 * folds the dot segments.
 */
#include "html/base/url_helpers.h"

#include "html/base/html_utils.h"

#include <algorithm>

namespace {

std::string UpToQuery(const std::string& url) {
  const size_t q = url.find('?');
  return q == std::string::npos ? url : url.substr(0, q);
}

}  // namespace

int NthPos(const std::string& sub, const std::string& text, int n) {
  const int len = static_cast<int>(text.size());
  if (n == 0) return 0;
  if (sub.empty()) return n > 0 ? len + n : 0;
  if (n > 0) {
    int found = 0;
    size_t from = 0;
    int pos = 0;
    while (found < n) {
      const size_t p = text.find(sub, from);
      // The result passes the end by the number missing: 2 found of 5 wanted in a text of 10
      // characters gives 13.
      if (p == std::string::npos) return len + (n - found);
      pos = static_cast<int>(p) + 1;
      ++found;
      // Going on by one character, not by the length of sub, lets matches overlap: "aa" is found
      // in "aaa" at 1 and at 2.
      from = p + 1;
    }
    return pos;
  }
  int want = -n;
  // Keeps the unsigned subtraction in the loop below from wrapping round.
  if (sub.size() > text.size()) return 0;
  for (size_t i = text.size() - sub.size() + 1; i-- > 0;) {
    if (text.compare(i, sub.size(), sub) == 0 && --want == 0) return static_cast<int>(i) + 1;
  }
  return 0;
}

void UrlSplit(const std::string& url, std::string& protocol, std::string& user, std::string& password,
              std::string& host, std::string& port, std::string& path) {
  protocol.clear();
  user.clear();
  password.clear();
  host.clear();
  port.clear();
  path.clear();
  if (url.empty()) return;
  std::string rest;
  const size_t sep = url.find("://");
  if (sep != std::string::npos) {
    protocol = url.substr(0, sep);
    rest = url.substr(sep + 3);
  } else if (url[0] != '/') {
    if (StartsWithNoCase(url, "http:")) {
      protocol = "http";
      if (url.size() >= 7 && url[6] != '/') {
        path = url.substr(5);
        return;
      }
      rest = url.size() > 6 ? url.substr(6) : std::string();
    } else if (StartsWithNoCase(url, "mailto:")) {
      protocol = "mailto";
      rest = url.substr(url.find(':') + 1);
    } else {
      rest = url;
    }
  } else {
    protocol = "http";
    if (url.size() >= 2 && url[1] != '/') {
      path = url;
      return;
    }
    rest = url.substr(1);
  }
  const size_t slash = rest.find('/');
  std::string authority = slash == std::string::npos ? rest : rest.substr(0, slash);
  if (slash != std::string::npos) path = rest.substr(slash);

  // The last colon starts a port only when it stands after the last "@". In "user:pw@host:80"
  // colon is 13 and at is 8, so the port begins at index 13 and the host is the 4 characters from
  // index 8. In "user:pw@host" colon is 5 and belongs to the user part.
  const int colon = NthPos(":", authority, -1);  // 1-based, 0 when none
  const int at = NthPos("@", authority, -1);
  if (colon == 0 && at == 0) {
    host = authority;
    return;
  }
  if (colon > at) {
    port = authority.substr(static_cast<size_t>(colon));
    host = authority.substr(static_cast<size_t>(at), static_cast<size_t>(colon - 1 - at));
    if (at == 0) return;
  } else {
    host = authority.substr(static_cast<size_t>(at));
  }
  // Without an "@" the function has returned by now, so at - 1 cannot be negative.
  const std::string userInfo = authority.substr(0, static_cast<size_t>(at - 1));
  const size_t c = userInfo.find(':');
  if (c == std::string::npos) {
    user = userInfo;
  } else {
    user = userInfo.substr(0, c);
    password = userInfo.substr(c + 1);
  }
}

std::string UrlProtocol(const std::string& url) {
  std::string protocol, user, password, host, port, path;
  UrlSplit(UpToQuery(url), protocol, user, password, host, port, path);
  return LowerAscii(protocol);
}

bool UrlIsFull(const std::string& url) {
  const std::string u = UpToQuery(url);
  const size_t sep = u.find("://");
  if (sep != std::string::npos && u.substr(0, sep).find('/') == std::string::npos) return true;
  return FindNoCase(u, "mailto:") != std::string::npos;
}

std::string UrlCombine(std::string base, std::string relative) {
  base = TrimCtl(base);
  const std::string protocol = UrlProtocol(base);

  // The "/" that ends the site part of the base.
  size_t root = std::string::npos;
  if (StartsWithNoCase(base, "file:///")) {
    root = base.find('/', 8);
  } else if (const size_t sep = base.find("://"); sep != std::string::npos) {
    root = base.find('/', sep + 3);
  } else {
    root = base.find('/');
  }
  if (root != std::string::npos) {
    // The base counts as a directory: its last segment stays in the result, whatever it names.
    if (base.back() != '/') base += '/';
  } else {
    base += '/';
    root = base.size() - 1;
  }

  relative = TrimCtl(relative);
  std::string result;
  if (relative.empty() || relative[0] != '/') {
    result = base + relative;
  } else if (relative.size() >= 2 && relative[1] == '/') {
    result = (protocol == "file" ? std::string("file:///") : protocol + ":") + relative;
  } else {
    result = base.substr(0, root + 1) + relative.substr(1);
  }

  // Fold "/../": after the root it takes the segment before it along; at or
  // before the root only "../" goes; a segment that would reach the start of
  // the text stops the folding. The text is copied once: the first "/../"
  // always ends the part copied so far, and folding only cuts that part's
  // tail.
  std::string folded;
  folded.reserve(result.size());
  size_t i = 0;
  while (i < result.size()) {
    folded += result[i++];
    const size_t n = folded.size();
    if (n < 4 || folded.compare(n - 4, 4, "/../") != 0) continue;
    const size_t q = n - 4;
    if (q > root) {
      const size_t prev = q == 0 ? std::string::npos : folded.rfind('/', q - 1);
      if (prev == std::string::npos) break;
      folded.resize(prev + 1);
    } else {
      folded.resize(q + 1);
    }
  }
  folded.append(result, i, std::string::npos);
  // Fold "/./" into "/".
  result.clear();
  for (char c : folded) {
    result += c;
    const size_t n = result.size();
    if (n >= 3 && result.compare(n - 3, 3, "/./") == 0) result.resize(n - 2);
  }
  return result;
}
