// The HTML tokenizer: turns the bytes of a page into a stream of symbols, one
// per NextSymbol call: a tag with its attributes, a text run in 16-bit
// characters, or the end of the document. One object per document.
#pragma once
#include "html/base/html_utils.h"
#include "html/reader/symbols.h"
#include "platform/exception.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

class TDocBuilder;
class TPropStack;

// Malformed input throws the program's EParseError: "Not an HTML or Text
// document", "Open Comment at End of HTML File".

// An include directive "<!--#name p=v ...-->": the directive's name and its
// "name=value" lines; returns the text to read in its place ("" for none).
using TIncludeEvent = std::function<std::string(const std::string& name, const std::vector<std::string>& params)>;

class THtmlTokenizer {
 public:
  THtmlTokenizer();

  // Starts on a text (cut at its first zero byte): source index -1, comments
  // on, no include. Call NextChar and then NextSymbol to read the first
  // symbol.
  void Start(std::string text);
  // Back to the first character without touching the other state.
  void Rewind();
  // The whole text (the builder converts Japanese texts in place).
  std::string& Text() { return text_; }
  size_t ReadPosition() const { return pos_; }

  // Character reading.
  void GetCh();
  void NextChar();
  int PeekRaw() const;
  void SkipWhite();
  // Whether the raw text after the current character begins with `s`
  // (ASCII case ignored).
  bool LookingAtNoCase(std::string_view s) const;

  void NextSymbol();

  // 8-bit text of a character reference in an attribute value (at "&").
  void DecodeCharReference(int codePage, std::string& out);
  // A character reference in text (at "&") into the text buffer, flushing
  // `pending` first when a 16-bit character results.
  void ReadTextReference(TCharCollection& pending, int codePage, TokenObj& into);
  // The code page that 8-bit text is read in: that of the top of the
  // property stack.
  int CodePage() const;

  // The current character (0 at the end), its upper-case copy, the symbol.
  unsigned char Ch = 0;
  unsigned char LCh = 0;
  TSymbol Sy = sy::Eof;
  int HeaderLevel = 0;
  int TagIndex = 0;     // source index of the current tag's "<"
  int SIndex = -1;      // source index of Ch
  bool PrePass = false;
  bool NoComments = false;
  TAttributeList Attributes;
  TokenObj Buffer;

  // Set by the builder.
  TDocBuilder* Doc = nullptr;
  const TPropStack* Props = nullptr;
  TIncludeEvent Include;
  std::function<void(int percent)> Progress;
  int ProgressBase = 75;

 private:
  void ReadTag();
  bool ReadAttribute();
  void ReadTextRun();
  void ReadIncludeDirective();
  void SkipCommentRest();
  void SkipToCommentEnd();
  // A numeric or named reference after "&": true with the code, else false
  // with the characters read in `raw`.
  bool ReadReference(bool inAttribute, int& code, bool& numeric, std::string& raw, std::vector<int>& rawIdx);

  std::string text_;
  size_t pos_ = 0;
  int mode_ = 1;
  std::string inc_;
  size_t incPos_ = 0;
  int lineEnd_ = 0;
  bool inComment_ = false;
  int sinceProgress_ = 0;
  TCharCollection pending_;
};

// Appends a code point to 16-bit text: codes above hex FFFF as a surrogate
// pair, codes past hex 10FFFF and lone surrogates as U+FFFD.
void AppendCodePoint(int code, int sourceIndex, TokenObj& into);
