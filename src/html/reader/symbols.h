// The tokenizer's one-byte numbering of HTML tags and attributes, the tag,
// attribute and entity tables, and the tag names by symbol that the property
// stack uses.
#pragma once
#include "html/base/html_utils.h"

#include <bitset>
#include <string>
#include <string_view>

namespace sy {
// Tags: start and end symbols.
constexpr TSymbol Html = 0, EndHtml = 10, Title = 1, EndTitle = 11, Body = 2, EndBody = 12, Head = 3, EndHead = 13;
constexpr TSymbol B = 6, EndB = 7, I = 8, EndI = 9, H = 15, EndH = 16, Em = 17, EndEm = 18, Strong = 19,
                  EndStrong = 20, U = 21, EndU = 22, Cite = 24, EndCite = 26, Var = 25, EndVar = 27;
constexpr TSymbol TT = 29, EndTT = 33, Code = 30, EndCode = 34, Kbd = 31, EndKbd = 35, Samp = 32, EndSamp = 36;
constexpr TSymbol OL = 37, EndOL = 38, UL = 40, EndUL = 41, Dir = 42, EndDir = 43, Menu = 44, EndMenu = 45,
                  DL = 46, EndDL = 47, A = 60, EndA = 61, Address = 50, EndAddress = 51, BlockQuote = 52,
                  EndBlockQuote = 53, Pre = 54, EndPre = 55, Center = 57, EndCenter = 58;
constexpr TSymbol Table = 75, EndTable = 76, TD = 77, EndTD = 78, TH = 81, EndTH = 82, Caption = 90,
                  EndCaption = 91, Form = 99, EndForm = 100, TextArea = 106, EndTextArea = 107, Select = 110,
                  EndSelect = 111, Option = 112, EndOption = 113, Font = 116, EndFont = 117, Sub = 122,
                  EndSub = 123, Sup = 124, EndSup = 125, Big = 128, EndBig = 129, Small = 130, EndSmall = 131,
                  P = 4, EndP = 5, Map = 133, EndMap = 134, FrameSet = 142, EndFrameSet = 143, NoFrames = 146,
                  EndNoFrames = 147, Script = 153, EndScript = 154, Div = 156, EndDiv = 157, S = 158, EndS = 159,
                  Strike = 160, EndStrike = 161, TR = 79, EndTR = 80, NoBr = 178, EndNoBr = 179, Style = 183,
                  EndStyle = 184, Span = 185, EndSpan = 186, ColGroup = 199, EndColGroup = 200, Label = 206,
                  EndLabel = 207;
constexpr TSymbol LI = 39, Br = 14, HR = 23, DD = 48, DT = 49, Img = 56, Base = 28, Button = 93, Input = 94,
                  Selected = 114, BaseFont = 120, Area = 135, Frame = 144, Page = 150, BgSound = 165, Wrap = 168,
                  Meta = 170, Panel = 177, Wbr = 180, Link = 72, Col = 198;
// Special symbols.
constexpr TSymbol UnknownAttr = 59, TextAreaChar = 67, Unknown = 69, Text = 70, Eof = 71, TextAreaLineEnd = 208;
// List kind of an LI outside any list.
constexpr TSymbol LoneItem = 187;

// Attributes (those that share a number with a tag are listed above).
constexpr TSymbol Href = 62, Name = 63, Src = 64, Alt = 65, Align = 66, TextAttr = 70, BgColor = 73,
                  Background = 74, ColSpan = 83, RowSpan = 84, Border = 85, CellPadding = 86, CellSpacing = 87,
                  VAlign = 88, Width = 89, Start = 92, Value = 95, Type = 96, CheckBox = 97, Radio = 98,
                  Method = 101, Action = 102, Checked = 103, Size = 104, MaxLength = 105, Cols = 108, Rows = 109,
                  Multiple = 115, Face = 119, Color = 118, Transp = 121, Clear = 126, IsMap = 127,
                  BorderColor = 132, UseMap = 139, Shape = 136, Coords = 137, NoHref = 138, Height = 140,
                  Plain = 141, Target = 145, NoResize = 148, Scrolling = 149, HSpace = 151, Language = 155,
                  FrameBorder = 162, MarginWidth = 163, MarginHeight = 164, Loop = 166, OnClick = 167,
                  NoShade = 169, HttpEquiv = 171, Content = 172, EncType = 173, VLink = 174, OLink = 175,
                  Active = 176, VSpace = 152, Class = 181, ID = 182, Rel = 188, Rev = 189, NoWrap = 190,
                  BorderColorLight = 191, BorderColorDark = 192, Charset = 193, Ratio = 194, OnFocus = 195,
                  OnBlur = 196, OnChange = 197, TabIndex = 201, BgProperties = 202, Disabled = 203,
                  TopMargin = 204, LeftMargin = 205;
}  // namespace sy

// A set of symbols (the terminating sets of the builder's handlers).
using SymbolSet = std::bitset<256>;
SymbolSet MakeSymbolSet(std::initializer_list<TSymbol> symbols);

// The first attribute of the current tag with that symbol, or nullptr.
const TAttribute* FindAttr(const TAttributeList& attributes, TSymbol which);

// Tag lookup by upper-case name: the start symbol, and the end symbol when
// the tag has one (0 otherwise). False for an unknown name.
bool LookupTag(std::string_view upperName, TSymbol& start, TSymbol& end);
// Attribute lookup by upper-case name; UnknownAttr when unknown.
TSymbol LookupAttribute(std::string_view upperName);
// Entity lookup, case-sensitive; false when unknown.
bool LookupEntity(std::string_view name, int& code);
int EntityCount();

// Lower-case tag name of a start symbol, of an end symbol ("" when none),
// and the end symbol of a start symbol (0 when the tag has none).
std::string StartTagName(TSymbol start);
std::string EndTagName(TSymbol end);
TSymbol EndSymbolOf(TSymbol start);
