// The document builder's state and element handlers (one object per
// document). Internal to the reader: html_reader.h is its face.
#pragma once
#include "html/reader/doc_builder.h"
#include "html/reader/html_reader.h"
#include "html/reader/symbols.h"
#include "html/reader/tokenizer.h"
#include "html/style/style_properties.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class TCellManager;

// What an element's properties are pushed with, taken from its tag.
struct TElementAttrs {
  std::string cls, id, title;
  std::shared_ptr<TProperties> style;
  static TElementAttrs From(const TAttributeList& attributes);
};

class THtmlBuilder {
 public:
  THtmlBuilder(TDocBuilder& doc, const THtmlEvents& events);
  ~THtmlBuilder();
  THtmlResults ReadHtml(const std::string& text);
  void ReadPlain(const std::string& text);

  // The property stack.
  bool PushElementProperties(const std::string& tag, const TElementAttrs& element, const std::string& pseudo);
  void PopElementProperties(const std::string& tag);
  void PopTo(int depth);
  void RecycleProperties(int index);  // pops the entry at index into spareProps_
  TProperties& Top() { return *stack_.Last(); }

 private:
  friend class TBuilderTest;
  // One level of element nesting for the life of a handler; `ok` is false
  // past the cap (the start tag was then skipped).
  struct Guard {
    explicit Guard(THtmlBuilder& b) : b_(b), ok(b.Enter()) {}
    ~Guard() {
      if (ok) b_.Leave();
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    THtmlBuilder& b_;
    bool ok;
  };
  bool Enter();
  void Leave() { --nesting_; }

  void StartDocument(const std::string& text);
  void EndDocument();

  // Sections and cells.
  void FinishSection();
  void NewSection();
  void EnsureSection();
  void FontChanged();
  bool PushInline(const std::string& tag, const std::string& pseudo = std::string());

  // Body, inline and block handlers.
  void BodyLoop(const SymbolSet& S);
  void Common(const SymbolSet& S);
  bool InlineTag(bool inPre, int preDepth);
  void Paragraph(const SymbolSet& S);
  void Heading();
  void BlockHandler(const SymbolSet& S);
  void BodyTag();
  void LinkStart();
  void EndLink();
  void FontHandler(bool inPre);
  void MetaHandler();
  void LinkHandler();
  void StyleHandler();
  void ScriptReader();
  void PreReader();
  void TextRun();
  void LineBreak();
  void AddImageOrPanel();

  // Tables, lists, forms and maps.
  // A table with its rows, cells, caption and column settings.
  void ReadTable();
  struct TTableRead;
  void CloseTableCell(TTableRead& t);
  void CloseTableRow(TTableRead& t);  // and its open cell
  void ReadTableRow(TTableRead& t);
  void ReadTableCell(TTableRead& t);  // the cell's content up to the next cell, row or end
  void ReadCaption(TTableRead& t);
  void ReadColumnSettings(TNode table, bool keep, std::vector<TColumnSetting>& columns);
  void ListHandler(TSymbol list, const SymbolSet& S);
  void ListItem(TSymbol kind, TSymbol item, int number, const SymbolSet& S, bool plain, char type);
  void FormControl(bool advance);
  void ReadOptions(TNode control);
  void ReadTextAreaText(TNode control);
  void ReadMap(bool advance);

  THtmlTokenizer T;
  TDocBuilder& D;
  THtmlEvents ev_;
  TPropStack stack_;
  std::vector<std::shared_ptr<TProperties>> styleKeep_;  // beside each stack entry
  // Popped stack entries, made fresh again, for the next push.
  TPropertiesPool spareProps_;
  std::map<std::string, int> overflow_;  // pushes refused at the cap, by tag

  TNode cell_ = NoNode;
  TNode section_ = NoNode;
  TNode body_ = NoNode;
  TNode form_ = NoNode;
  TUrlTarget link_;
  bool linkOpen_ = false;
  bool noBreak_ = false;
  int listLevel_ = 0;
  int tableDepth_ = 0;
  int baseFontSize_ = 3;
  int nesting_ = 0;
  THtmlResults results_;
};
