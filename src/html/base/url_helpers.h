// String functions on URLs and paths: combining a base with a relative
// reference, telling complete references, the protocol, splitting a URL into
// its parts. 8-bit strings; positions count from 1; no file or network access.
#pragma once
#include <string>

// The base with the relative reference applied; "/../" and "/./" folded.
std::string UrlCombine(std::string base, std::string relative);
// The reference names its protocol ("x://..." before any "/", or "mailto:").
bool UrlIsFull(const std::string& url);
// The protocol in lower case, or "".
std::string UrlProtocol(const std::string& url);
void UrlSplit(const std::string& url, std::string& protocol, std::string& user, std::string& password,
              std::string& host, std::string& port, std::string& path);
// The 1-based position of the n-th occurrence of `sub` in `text` (n > 0:
// from the start; a result past the end of `text` means there are fewer);
// n < 0: the |n|-th occurrence from the end, 0 when there are fewer; n = 0: 0.
int NthPos(const std::string& sub, const std::string& text, int n);
