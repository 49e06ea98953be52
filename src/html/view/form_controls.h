// Forms and the kinds of form control: text and password boxes, buttons,
// check boxes, radio buttons, hidden and image inputs, list and drop-down
// boxes with their options, and text areas. Each kind keeps its state, its
// submission and its size here; its window control (Qt) only mirrors it.
#pragma once
#include "html/view/controls.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TTextMeasurer;

// The keys the form's key handlers take: Enter and the arrows. The window
// controls' event filter turns Qt's keys into these; any other key goes on
// to the window control itself and never reaches the form.
enum class TFormKey { Enter, Left, Up, Right, Down };

// The most rows (a list box's SIZE, a text area's ROWS) and characters (a
// text box's SIZE, a text area's COLS) a control is made for: a page that
// asks for more gets these.
constexpr int MaxControlRows = 500;
constexpr int MaxControlColumns = 1000;

// The controls of one FORM element (or of controls outside any form).
class ThtmlForm {
 public:
  ThtmlForm(TSectionOwner* owner, const TAttributeList* attributes);
  ~ThtmlForm();
  ThtmlForm(const ThtmlForm&) = delete;
  ThtmlForm& operator=(const ThtmlForm&) = delete;

  TSectionOwner* Owner;
  std::string Method = "get";  // at most 4 characters
  std::string Action, Target, EncType;
  std::vector<std::unique_ptr<TFormControlObj>> Controls;  // document order
  int NonHiddenCount = 0;

  TFormControlObj* InsertControl(std::unique_ptr<TFormControlObj> control);
  // Unchecks the other radio buttons of the radio's name (any case); they
  // stop being tab stops.
  void DoRadios(TFormControlObj* radio);
  // The arrow keys on a radio button move the focus to the previous or
  // next radio of its name, without wrapping. True: the key was used.
  bool ControlKeyDown(TFormControlObj* sender, TFormKey key);
  // Enter in an edit box submits the form without a button. True: the key
  // was used.
  bool ControlKeyPress(TFormControlObj* sender, TFormKey key);
  void ResetControls();
  void SetSizes(TTextMeasurer& m);
  // Every non-empty submission string of every control (disabled ones
  // too), in order.
  std::vector<std::string> CollectData() const;
  // Hands the enabled controls' submission (and the button's name=value
  // when given) to the document's submit service, when it has one.
  void Submit(const std::string& buttonString);
};

// A window control whose control goes: it reports no more and is deleted
// once the running event is over.
void ReleaseControlWidget(QWidget* widget);
// The same for many window controls at once (a page's, as the page goes),
// deleted together, in the order given.
void ReleaseControlWidgets(const std::vector<QWidget*>& widgets);

// The control for an element and its TYPE (the section places it).
std::unique_ptr<TFormControlObj> MakeFormControl(TSectionOwner* owner, TSymbol which, const TAttributeList& attributes,
                                                 int pos, ThtmlForm* form, const TProperties& props);

class THiddenFormControlObj : public TFormControlObj {
 public:
  using TFormControlObj::TFormControlObj;
  bool GetSubmission(int index, std::string& text) override;
  void SetFromValue(const std::string& value) override { Value = value; }
};

// INPUT TYPE=image: its picture is the section's image; a click records
// the point and submits.
class TImageFormControlObj : public TFormControlObj {
 public:
  using TFormControlObj::TFormControlObj;
  int ClickX = -1, ClickY = -1;
  bool GetSubmission(int index, std::string& text) override;
  // A click on the picture at (x, y) inside it.
  void ImageClick(int x, int y);
};

// Text and password boxes.
class TEditFormControlObj : public TFormControlObj {
 public:
  TEditFormControlObj(TSectionOwner* owner, TSymbol which, const TAttributeList& attributes, int pos, ThtmlForm* form,
                      const TProperties* props);
  QString Text, Saved;
  int MaxLength = 0;  // 0: no limit
  int EditSize = 15;  // SIZE in characters
  bool Password = false;
  void CheckChange() override;
  void SaveContents() override { Saved = Text; }
  void PrintPaint(QPainter& p, int x, int y) override;
  void Reset() override;
  bool GetSubmission(int index, std::string& text) override;
  void SetFromValue(const std::string& value) override;
  void SetSizeFromCanvas(TTextMeasurer& m) override;
  QWidget* MakeWidget(QWidget* parent) override;
  void ToWidget() override;
  // The learner typed: the text as the box holds it.
  void TextEdited(const QString& text);
};

// Submit, reset, file-browse and plain buttons.
class TButtonFormControlObj : public TFormControlObj {
 public:
  TButtonFormControlObj(TSectionOwner* owner, TSymbol which, const TAttributeList& attributes, int pos, ThtmlForm* form,
                        const TProperties* props);
  enum Kind { Submit = 0, ResetKind = 1, Plain = 2, Browse = 3 };
  Kind ButtonKind = Plain;
  QString Caption;
  void PrintPaint(QPainter& p, int x, int y) override;
  void SetSizeFromCanvas(TTextMeasurer& m) override;
  QWidget* MakeWidget(QWidget* parent) override;
  // The button was pressed.
  void ButtonClick();
};

class TCheckBoxFormControlObj : public TFormControlObj {
 public:
  TCheckBoxFormControlObj(TSectionOwner* owner, TSymbol which, const TAttributeList& attributes, int pos,
                          ThtmlForm* form, const TProperties* props);
  bool Checked = false, Initial = false, Saved = false;
  void CheckChange() override;
  void SaveContents() override { Saved = Checked; }
  void PrintPaint(QPainter& p, int x, int y) override;
  void Reset() override;
  bool GetSubmission(int index, std::string& text) override;
  void SetFromValue(const std::string& value) override;
  void ClearChecked() override;
  QWidget* MakeWidget(QWidget* parent) override;
  void ToWidget() override;
  void SetChecked(bool on);
};

class TRadioButtonFormControlObj : public TCheckBoxFormControlObj {
 public:
  TRadioButtonFormControlObj(TSectionOwner* owner, TSymbol which, const TAttributeList& attributes, int pos,
                             ThtmlForm* form, const TProperties* props);
  void PrintPaint(QPainter& p, int x, int y) override;
  void Reset() override;
  void SetFromValue(const std::string& value) override;
  void ClearChecked() override {}
  QWidget* MakeWidget(QWidget* parent) override;
  void ToWidget() override;
  // The learner chose this button.
  void RadioClick();
};

// One OPTION of a SELECT.
struct TOptionObj {
  std::string Value;
  bool Selected = false;
  std::vector<std::string> Attributes;
};

// The option texts (code-page bytes) with their options.
class ThtOptionStringList {
 public:
  std::vector<std::string> Texts;
  std::vector<TOptionObj> Options;
  int Count() const { return static_cast<int>(Texts.size()); }
  std::string GetValue(int index) const;  // "" outside the list
  bool GetSelected(int index) const;      // false outside the list
};

// SELECT with SIZE of 2 or more, or MULTIPLE: a list box.
class TListBoxFormControlObj : public TFormControlObj {
 public:
  TListBoxFormControlObj(TSectionOwner* owner, TSymbol which, const TAttributeList& attributes, int pos,
                         ThtmlForm* form, const TProperties* props);
  int LBSize = -1;    // visible rows; -1 without SIZE
  int Longest = 3;    // widest option in pixels
  int RowHeight = 0;  // one option's row, once sized
  bool Multiple = false;
  ThtOptionStringList TheOptions;
  // The state: one selection flag per option (single-select: at most one),
  // and the top row shown.
  std::vector<bool> Selected;
  int TopIndex = 0;
  std::vector<bool> Saved;
  int SavedCount = 0;

  void AddOption(const QString& text, bool selected, const std::vector<std::string>& attributes, int codePage,
                 TTextMeasurer* m);
  int ItemIndex() const;  // the first selected option, or -1
  void Reset() override;
  bool GetSubmission(int index, std::string& text) override;
  void SetFromValue(const std::string& value) override;
  void SaveContents() override;
  void CheckChange() override;
  void SetSizeFromCanvas(TTextMeasurer& m) override;
  void PrintPaint(QPainter& p, int x, int y) override;
  QWidget* MakeWidget(QWidget* parent) override;
  void ToWidget() override;
  // The learner's selection as the box shows it.
  void SelectionChanged(const std::vector<bool>& selected);

 protected:
  bool setFromStarted_ = false;
};

// SELECT without MULTIPLE and with SIZE below 2: a drop-down box.
class TComboFormControlObj : public TListBoxFormControlObj {
 public:
  using TListBoxFormControlObj::TListBoxFormControlObj;
  int Index = -1;  // the chosen item
  int SavedIndex = -1;
  void Reset() override;
  bool GetSubmission(int index, std::string& text) override;
  void SetFromValue(const std::string& value) override;
  void SaveContents() override { SavedIndex = Index; }
  void CheckChange() override;
  void SetSizeFromCanvas(TTextMeasurer& m) override;
  void PrintPaint(QPainter& p, int x, int y) override;
  QWidget* MakeWidget(QWidget* parent) override;
  void ToWidget() override;
  void IndexChanged(int index);
};

// A text area's WRAP: off (one line per line of text, scrolled sideways),
// soft (the memo wraps, the text is sent as typed) or hard (the memo wraps
// and sends its lines as shown).
enum class TWrap : unsigned char { Off, Soft, Hard };

// TEXTAREA: a memo of Rows x Cols with its WRAP mode.
class TTextAreaFormControlObj : public TFormControlObj {
 public:
  TTextAreaFormControlObj(TSectionOwner* owner, TSymbol which, const TAttributeList& attributes, int pos,
                          ThtmlForm* form, const TProperties* props);
  TWrap Wrap = TWrap::Soft;
  int Rows = 5, Cols = 30;
  QString TheText;      // the initial text as read (CR LF line ends)
  QString Text, Saved;  // the memo's text ("\n" line ends)
  // The memo's lines as it wraps them (hard wrap submits these); set by
  // the window control, else the text's own lines.
  std::function<QStringList()> WrappedLines;

  void AppendText(const QString& text) { TheText += text; }
  void Reset() override;
  bool GetSubmission(int index, std::string& text) override;
  void SetFromValue(const std::string& value) override;
  void SaveContents() override { Saved = Text; }
  void CheckChange() override;
  void SetSizeFromCanvas(TTextMeasurer& m) override;
  void PrintPaint(QPainter& p, int x, int y) override;
  QWidget* MakeWidget(QWidget* parent) override;
  void ToWidget() override;
  void TextEdited(const QString& text);
};
