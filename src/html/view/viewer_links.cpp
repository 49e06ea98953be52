/*
 * Turns link text into file names and decisions, leaving the loading and scrolling to the caller.
 * A followed link is split at its "#", its file part goes through the caller's expand function,
 * and the extension of the result selects the action. Visited names are built from the same
 * expanded form in DecideFollowLink and LinkFullName, so the two can be matched. The visited list
 * belongs to the caller and is kept newest first.
 */
#include "html/view/viewer_links.h"

#include "html/base/html_utils.h"
#include "platform/paths.h"

#include <charconv>
#include <filesystem>

namespace viewlinks {

namespace {

bool EqualNoCase(const std::string& a, const std::string& b) { return LowerAscii(a) == LowerAscii(b); }

std::string FolderOf(const std::string& file) {
  const size_t p = file.find_last_of("/\\");
  // The separator stays on the folder, so a file name can be appended directly. A bare name gives
  // an empty folder, which ExpandFullPath then takes from the working folder.
  return p == std::string::npos ? std::string() : file.substr(0, p + 1);
}

}  // namespace

std::string ExpandFullPath(const std::string& path) {
  std::string s = platform::ToSlashes(path);
  std::filesystem::path p(s);
  if (!p.is_absolute()) {
    std::error_code ec;
    p = std::filesystem::current_path(ec) / p;
  }
  std::string full = p.lexically_normal().string();
  // An empty answer from the resolver falls back to the path folded by text alone.
  const std::string real = platform::Resolve(full);
  if (!real.empty()) return real;
  return full;
}

std::string ExpandLinkFileName(const std::string& link, const TLinkContext& ctx) {
  const size_t scheme = link.find("://");
  if (scheme != std::string::npos && scheme >= 1 && LowerAscii(link).find("file://") == std::string::npos)
    return link;
  const std::string r = UrlToFilePath(TrimCtl(link), ctx.ServerRoot);
  // A name from the root; a server root of this system's own kind has slashes.
  if (!r.empty() && (r[0] == '\\' || r[0] == '/')) return ExpandFullPath(r);
  // A name with a drive letter is returned without folding or resolving.
  if (r.size() >= 2 && r[1] == ':') return r;
  if (EqualNoCase(ctx.Base, "DosPath")) return r;
  if (ctx.Base.empty()) return ExpandFullPath(FolderOf(ctx.CurrentFile) + r);
  return ExpandFullPath(FileUrlToPath(ctx.Base) + r);
}

std::string UpperExtension(const std::string& name) {
  const size_t dot = name.find_last_of('.');
  const size_t sep = name.find_last_of("/\\");
  // A dot before the last separator belongs to a folder: "a.b/page" has no extension.
  if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return {};
  return UpperAscii(name.substr(dot));
}

TLinkDecision DecideFollowLink(const std::string& url, const std::string& currentFile,
                               const std::function<std::string(const std::string&)>& expand) {
  TLinkDecision d;
  const size_t hash = url.find('#');
  if (hash == 0) {
    d.Action = TLinkAction::ScrollInPage;
    d.Anchor = url;
    d.Visited = currentFile + url;
    return d;
  }
  std::string anchor, file = url;
  if (hash != std::string::npos) {
    anchor = url.substr(hash);
    file = url.substr(0, hash);
  }
  // The anchor is cut off first, so "b.htm#x" expands "b.htm" and the extension test sees ".HTM"
  // rather than ".HTM#X".
  file = expand(file);
  const std::string ext = UpperExtension(file);
  if (ext == ".HTM" || ext == ".HTML") {
    d.Visited = file + anchor;
    // This comparison is exact, including letter case, unlike the one in AddVisitedLink.
    if (file == currentFile) {
      d.Action = TLinkAction::ScrollSameFile;
      d.Anchor = anchor;
    } else {
      d.Action = TLinkAction::LoadHtml;
      d.File = file + anchor;
    }
  } else if (ext == ".BMP" || ext == ".GIF" || ext == ".JPG" || ext == ".JPEG" || ext == ".PNG") {
    d.Action = TLinkAction::LoadPicture;
    d.File = file;
  }
  return d;
}

std::string AnchorKey(const std::string& name) {
  return UpperAscii(!name.empty() && name[0] == '#' ? name.substr(1) : name);
}

std::string LinkFullName(const std::string& url, const std::string& currentFile,
                         const std::function<std::string(const std::string&)>& expand) {
  if (!url.empty() && url[0] == '#') return currentFile + url;
  return expand(url);
}

bool AddVisitedLink(std::vector<std::string>& visited, const std::string& name, int maxCount) {
  if (maxCount <= 0) return false;
  const std::string key = LowerAscii(name);
  for (size_t i = 0; i < visited.size(); ++i) {
    if (LowerAscii(visited[i]) == key) {
      if (i > 0) {
        // A known name moves to the front in its new spelling; the list keeps its length, so no
        // trimming is needed.
        visited.erase(visited.begin() + static_cast<std::ptrdiff_t>(i));
        visited.insert(visited.begin(), name);
      }
      return false;
    }
  }
  visited.insert(visited.begin(), name);
  if (visited.size() > static_cast<size_t>(maxCount)) visited.resize(static_cast<size_t>(maxCount));
  return true;
}

std::optional<TRefresh> ParseRefresh(const std::string& content) {
  const size_t semi = content.find(';');
  // Without a semicolon, substr takes the whole content as the number.
  const std::string number = TrimCtl(content.substr(0, semi));
  int delay = -1;
  const char* b = number.data();
  const char* e = b + number.size();
  // std::from_chars accepts a minus but no plus, so a leading plus is skipped here.
  if (b != e && *b == '+') ++b;
  const auto res = std::from_chars(b, e, delay);
  // The number must fill the whole text: "5" passes, while "5.5" stops at the dot and is refused.
  if (b == e || res.ec != std::errc() || res.ptr != e) delay = -1;
  if (delay < 0) return std::nullopt;
  TRefresh r;
  r.Delay = delay == 0 ? 1 : delay;
  const size_t u = FindNoCase(content, "url=");
  if (u != std::string::npos) r.Url = content.substr(u + 4);
  return r;
}

}  // namespace viewlinks
