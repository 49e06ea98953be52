// The document builder: reads an HTML page (or a plain text) and builds it
// through TDocBuilder, with the style properties of the property stack.
#pragma once
#include "html/reader/doc_builder.h"
#include "html/reader/tokenizer.h"
#include "html/style/css_parser.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

// The viewer's events and services; each may be unset.
struct THtmlEvents {
  TIncludeEvent Include;
  // BGSOUND: source, loop count (1 when absent), and false.
  std::function<void(const std::string& src, int loop, bool)> Sound;
  std::function<void(const std::string& httpEquiv, const std::string& name, const std::string& content)> Meta;
  std::function<void(const std::string& rel, const std::string& rev, const std::string& href)> Link;
  // A SCRIPT element: its NAME, LANGUAGE and text (line ends as CR LF).
  std::function<void(const std::string& name, const std::string& language, const std::string& text)> Script;
  // The text of a linked style sheet and the folder or URL its url()
  // references are relative to; false when it is missing or unreadable.
  std::function<bool(const std::string& href, std::string& text, std::string& base)> StyleSheet;
  // A linked style sheet already read: asked first; nullptr sends the
  // reader to StyleSheet.
  std::function<std::shared_ptr<const TParsedSheet>(const std::string& href)> ParsedStyleSheet;
  // A BASE element: its HREF and TARGET, as soon as it is read (linked
  // sheets and pictures after it are found from there).
  std::function<void(const std::string& href, const std::string& target)> Base;
  std::function<void(int percent)> Progress;
  int ProgressBase = 75;
};

// What the viewer takes when reading ends.
struct THtmlResults {
  QString Title;
  std::string BaseUrl;
  std::string BaseTarget;
  bool Converted = false;  // a Japanese text was converted to Shift-JIS
};

// Builds the whole document. EParseError passes through.
THtmlResults ReadHtmlDocument(const std::string& text, TDocBuilder& doc, const THtmlEvents& events = {});
// Puts a plain text into preformatted sections, one per line.
void ReadPlainTextDocument(const std::string& text, TDocBuilder& doc);

// A linked sheet's text as the parser reads it: line ends as CR, tabs as
// blanks.
std::string NormalizeSheetText(const std::string& text);

// A linked sheet's file (found through the path resolver) read and parsed
// once while the file stays as it was: the same size, modification and
// change times and file number; the folder of `path` is the base of its
// url() references. nullptr when it cannot be read. The sheets are kept for
// the whole run and shared by every viewer.
std::shared_ptr<const TParsedSheet> ParsedStyleSheetFile(const std::string& path);

// A style-sheet service that reads linked sheets from files under a folder
// (names relative to it, with "\" or "/", any letter case).
std::function<bool(const std::string&, std::string&, std::string&)> StyleSheetsUnder(const std::string& folder);

// The character set of a charset name (the first row of the table whose
// fragment the lower-case name holds), or -1.
int CharsetFromName(std::string_view name);

// Japanese texts to Shift-JIS.
std::string EucJpToShiftJis(std::string_view text);
std::string Iso2022JpToShiftJis(std::string_view text);

// Nesting limits: elements within one another past kMaxNesting are read as
// content of the enclosing one; property entries past kMaxPropDepth take the
// style of their parent.
constexpr int kMaxNesting = 120;
constexpr int kMaxPropDepth = 300;
constexpr int kMaxTableDepth = 10;
// Column settings of one table past this many are dropped.
constexpr int kMaxColumnSettings = 1000;
// A COL stands for at most this many columns (SPAN).
constexpr int kMaxColumnSettingSpan = 100;
// Cells span at most this many columns and rows (COLSPAN, ROWSPAN).
constexpr int kMaxColSpan = 1000;
constexpr int kMaxRowSpan = 65534;
