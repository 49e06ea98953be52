// Forms and the state, submission, sizes and print pictures of the input
// controls (text, password, buttons, check boxes, radio buttons, hidden and
// image inputs). List boxes, drop-down boxes and text areas are in
// list_controls.cpp, the window controls in form_widgets.cpp.
#include "html/view/form_controls.h"

#include "html/images/painters.h"
#include "html/reader/symbols.h"
#include "html/style/style_properties.h"
#include "html/view/text_measure.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// The constructor gets its properties as const but needs GetFont, which can't be called that way.
// Use this only on objects that were not themselves declared const, since GetFont may write to
// them.
TProperties& Mutable(const TProperties& p) { return const_cast<TProperties&>(p); }

// Nothing is copied: the view points into the string's own buffer, so it must be used before the
// string changes or goes.
std::u16string_view View(const QString& s) {
  return {reinterpret_cast<const char16_t*>(s.utf16()), static_cast<size_t>(s.size())};
}

bool EqualNoCase(const std::string& a, const std::string& b) { return LowerAscii(a) == LowerAscii(b); }

}  // namespace

// ---------------------------------------------------------------------------
// The form

ThtmlForm::ThtmlForm(TSectionOwner* owner, const TAttributeList* attributes) : Owner(owner) {
  // Without attributes the form keeps its defaults, "get" and three empty strings.
  if (!attributes) return;
  for (int i = 0; i < attributes->Count(); ++i) {
    const TAttribute& a = *(*attributes)[i];
    switch (a.Which) {
      // Cut to four characters with its case kept: "post" stays whole, a longer word loses its
      // tail.
      case sy::Method: Method = a.Text.substr(0, 4); break;
      case sy::Action: Action = a.Text; break;
      case sy::Target: Target = a.Text; break;
      case sy::EncType: EncType = a.Text; break;
      default: break;
    }
  }
}

ThtmlForm::~ThtmlForm() = default;

// The form takes ownership, and the returned pointer is good while the control stays in Controls.
// Insertion order matters, because CollectData and Submit send the controls in that order.
TFormControlObj* ThtmlForm::InsertControl(std::unique_ptr<TFormControlObj> control) {
  // Taken before the move below, which leaves the unique_ptr empty.
  TFormControlObj* c = control.get();
  c->MyForm = this;
  if (!c->Hidden) ++NonHiddenCount;
  Controls.push_back(std::move(control));
  return c;
}

void ThtmlForm::DoRadios(TFormControlObj* radio) {
  // Radios without a name form no group, so choosing one leaves the others alone.
  if (!radio || radio->Name.empty()) return;
  for (auto& c : Controls) {
    auto* r = dynamic_cast<TRadioButtonFormControlObj*>(c.get());
    // A check box of the same name fails the cast and keeps its state. The radio passed in is
    // skipped too: RadioClick and SetFromValue set its Checked flag themselves before they call
    // here.
    if (!r || r == radio || !EqualNoCase(r->Name, radio->Name)) continue;
    r->SetChecked(false);
    r->TabStop = false;
    r->ToWidget();
  }
}

// Only the focus moves here; Checked is not touched. Arrow keys on other kinds of control return
// false, so the caller can still pass them on.
bool ThtmlForm::ControlKeyDown(TFormControlObj* sender, TFormKey key) {
  const bool back = key == TFormKey::Left || key == TFormKey::Up;
  const bool on = key == TFormKey::Right || key == TFormKey::Down;
  if (!(back || on) || !dynamic_cast<TRadioButtonFormControlObj*>(sender)) return false;
  std::vector<TFormControlObj*> group;
  for (auto& c : Controls)
    if (dynamic_cast<TRadioButtonFormControlObj*>(c.get()) && EqualNoCase(c->Name, sender->Name))
      group.push_back(c.get());
  const auto it = std::find(group.begin(), group.end(), sender);
  // From here on the key counts as used even if nothing moves, as with Left on the first radio of
  // the group.
  if (it == group.end()) return true;
  const size_t i = static_cast<size_t>(it - group.begin());
  TFormControlObj* next = nullptr;
  // For a group of three with the sender at index 1, Left or Up picks index 0 and Right or Down
  // index 2. At either end next stays null.
  if (back && i > 0) next = group[i - 1];
  if (on && i + 1 < group.size()) next = group[i + 1];
  if (next) {
    // With a window control, Qt is asked to move the focus. Without one the two notifications are
    // made directly, leaving before entering, so the old radio's change and blur are reported
    // before the new one's focus.
    if (next->Widget) next->Widget->setFocus(Qt::TabFocusReason);
    else {
      sender->ExitControl();
      next->EnterControl();
    }
  }
  return true;
}

bool ThtmlForm::ControlKeyPress(TFormControlObj* sender, TFormKey key) {
  if (key != TFormKey::Enter || !dynamic_cast<TEditFormControlObj*>(sender)) return false;
  // The empty string means that no button's name=value is added to the results.
  Submit(std::string());
  return true;
}

void ThtmlForm::ResetControls() {
  for (auto& c : Controls) c->Reset();
}

void ThtmlForm::SetSizes(TTextMeasurer& m) {
  for (auto& c : Controls) c->SetSizeFromCanvas(m);
}

std::vector<std::string> ThtmlForm::CollectData() const {
  std::vector<std::string> out;
  for (const auto& c : Controls) {
    std::string text;
    // GetSubmission is asked for index 0, 1, 2 and so on until it returns false. True with an
    // empty text means "nothing at this index, go on", which is how an unchecked box answers.
    for (int i = 0; c->GetSubmission(i, text); ++i) {
      if (!text.empty()) out.push_back(text);
      // Needed because a control may return true without writing to text; the previous string
      // would otherwise be added again.
      text.clear();
    }
  }
  return out;
}

void ThtmlForm::Submit(const std::string& buttonString) {
  // Without a submit service this returns before any control is read, so an image input's click
  // point is not used up.
  if (!Owner || !Owner->SubmitForm) return;
  std::vector<std::string> results;
  for (const auto& c : Controls) {
    // This check is the difference from CollectData, which reads disabled controls as well.
    if (c->Disabled) continue;
    std::string text;
    for (int i = 0; c->GetSubmission(i, text); ++i) {
      if (!text.empty()) results.push_back(text);
      text.clear();
    }
  }
  // The pressed button comes last, after the strings of all the controls.
  if (!buttonString.empty()) results.push_back(buttonString);
  Owner->SubmitForm(*this, results);
}

// ---------------------------------------------------------------------------
// The common control

TFormControlObj::TFormControlObj(TSectionOwner* owner, TSymbol which, const TAttributeList& attributes, int pos,
                                 ThtmlForm* form, const TProperties* props)
    : Owner(owner), MyForm(form), Which(which), Pos(pos) {
  Attributes = attributes.CreateStringList();
  for (int i = 0; i < attributes.Count(); ++i) {
    const TAttribute& a = *attributes[i];
    switch (a.Which) {
      // Lower case and trimmed, so " Hidden " matches "hidden" below. MakeFormControl treats TYPE
      // the same way, and the two must agree, since the derived constructors compare TypeName
      // again.
      case sy::Type: TypeName = LowerAscii(TrimCtl(a.Text)); break;
      case sy::Name: Name = a.Text; break;
      case sy::Value: Value = a.Text; break;
      case sy::ID: ID = a.Text; break;
      // The attribute's presence is enough; its text is not looked at, so disabled="false"
      // disables too.
      case sy::Disabled: Disabled = true; break;
      case sy::TabIndex: TabIndex = a.Value; break;
      case sy::OnClick: OnClick = a.Text; break;
      case sy::OnFocus: OnFocus = a.Text; break;
      case sy::OnBlur: OnBlur = a.Text; break;
      case sy::OnChange: OnChange = a.Text; break;
      default: break;
    }
  }
  // TYPE counts only on INPUT: a SELECT or TEXTAREA that carries type=hidden stays visible.
  Hidden = which == sy::Input && TypeName == "hidden";
  HasWindow = !Hidden;
  if (props) {
    // Set in the base constructor because the derived ones, which run after it, decode Value with
    // this code page.
    CodePage = props->CodePage;
    if (auto f = Mutable(*props).GetFont()) Font = *f;
  }
  // Only controls with a positive TABINDEX and a window enter the owner's tab list.
  if (Owner && TabIndex > 0 && HasWindow) {
    char key[16];
    // The key is the tab index in at least five digits and a three-digit serial: index 7 with 12
    // entries present gives "00007012". The zeros make text order equal number order for indexes
    // up to 99999, and the serial keeps equal indexes in order of creation. Ten digits, three more
    // and the terminator fit in 16 bytes.
    std::snprintf(key, sizeof key, "%.5d%.3d", TabIndex, static_cast<int>(Owner->ControlTabOrder.size()) % 1000);
    auto& list = Owner->ControlTabOrder;
    // Inserting after any equal key keeps the list sorted without a later sort.
    const auto at = std::upper_bound(list.begin(), list.end(), std::string(key),
                                     [](const std::string& k, const auto& e) { return k < e.first; });
    list.emplace(at, key, this);
  }
}

TFormControlObj::~TFormControlObj() {
  QWidget* w = Widget;
  // Cleared before the release, so that the control no longer refers to a window control on its
  // way out.
  Widget = nullptr;
  ReleaseControlWidget(w);
  if (!Owner) return;
  // Both owner lists hold plain pointers, so the control must take itself out of them or they
  // would dangle. The owner therefore has to outlive its controls.
  auto& list = Owner->FormControlList;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  auto& tabs = Owner->ControlTabOrder;
  tabs.erase(std::remove_if(tabs.begin(), tabs.end(), [this](const auto& e) { return e.second == this; }), tabs.end());
}

void TFormControlObj::SetSizeProperties(const TProperties& props) {
  TBoxArray box;
  props.GetBoxProperties(box);
  TMarginArray m;
  int autoCount = 0;
  ConvertMarginArray(box, 100, 100, props.EmSize, props.ExSize, m, autoCount);
  // Automatic and unset entries leave the control's present values as they are.
  const auto set = [](int v) { return v != AutoValue && v != NotSetValue; };
  // Negative margins count as 0.
  if (set(m[MarginLeft])) HSpaceL = std::max(0, m[MarginLeft]);
  if (set(m[MarginRight])) HSpaceR = std::max(0, m[MarginRight]);
  const PropValue& w = props.Props[piWidth];
  const std::string& wt = TextOf(w);
  // A percentage is taken from the property's text. "50%" stores 50 in GivenWidth with
  // PercentWidth set, so GivenWidth is a percentage or a pixel count depending on that flag.
  // Values outside 1 to 100 leave both as they were.
  if (!wt.empty() && wt.back() == '%') {
    const int pct = std::atoi(wt.c_str());
    if (pct > 0 && pct <= 100) {
      GivenWidth = pct;
      PercentWidth = true;
    }
  } else if (set(m[piWidth]) && m[piWidth] > 0) {
    GivenWidth = m[piWidth];
    PercentWidth = false;
  }
  if (set(m[piHeight]) && m[piHeight] > 0) GivenHeight = m[piHeight];
  AlignmentType a;
  // Alignments outside the range ATop to ABottom are ignored, and the control keeps the one its
  // constructor gave it.
  if (props.GetVertAlign(a) && a >= ATop && a <= ABottom) VertAlign = a;
}

void TFormControlObj::EnsureWidget(QWidget* parent) {
  // Repeated calls are harmless: an existing window control is kept. Hidden inputs never get one.
  if (Widget || !parent || !HasWindow) return;
  Widget = MakeWidget(parent);
  if (!Widget) return;
  Widget->setEnabled(!Disabled);
  // The new window control starts from the state held here, which may have changed since the page
  // was read.
  ToWidget();
}

void TFormControlObj::EnterControl() {
  Focused = true;
  if (!Owner) return;
  Owner->RepaintControls();
  if (Owner->ControlFocused) Owner->ControlFocused(*this);
  if (!OnFocus.empty() && Owner->ObjectFocus) Owner->ObjectFocus(*this, OnFocus);
  // The snapshot for ExitControl is taken after the focus handlers, so what they change in the
  // control is not reported as a change later. Without an OnChange text none is needed.
  if (!OnChange.empty()) SaveContents();
}

void TFormControlObj::ExitControl() {
  Focused = false;
  // The change is reported before the blur, while the snapshot from EnterControl is still the one
  // to compare with.
  if (!OnChange.empty()) CheckChange();
  if (!Owner) return;
  if (!OnBlur.empty() && Owner->ObjectBlur) Owner->ObjectBlur(*this, OnBlur);
  Owner->RepaintControls();
}

void TFormControlObj::ClickControl() {
  if (Owner && !OnClick.empty() && Owner->ObjectClick) Owner->ObjectClick(*this, OnClick);
}

void TFormControlObj::Changed() {
  if (Owner && Owner->ObjectChange) Owner->ObjectChange(*this, OnChange);
}

// ---------------------------------------------------------------------------
// Hidden and image inputs

bool THiddenFormControlObj::GetSubmission(int index, std::string& text) {
  // One string at index 0, sent even when the value is empty, as "name=".
  if (index != 0) return false;
  text = Name + "=" + Value;
  return true;
}

// Two strings, x at index 0 and y at index 1. A click at (12, 7) on an input named "map" gives
// "map.x=12" and "map.y=7"; without a name they are "x=12" and "y=7".
bool TImageFormControlObj::GetSubmission(int index, std::string& text) {
  if (index > 1) return false;
  // A negative ClickX marks "not clicked".
  if (ClickX < 0) {
    text.clear();
    return index == 0;  // nothing to send before a click
  }
  const std::string prefix = Name.empty() ? std::string() : Name + ".";
  text = prefix + (index == 0 ? "x=" + std::to_string(ClickX) : "y=" + std::to_string(ClickY));
  // Reading y uses up the click, so a later submission by another button doesn't send the old
  // point again.
  if (index == 1) ClickX = ClickY = -1;
  return true;
}

void TImageFormControlObj::ImageClick(int x, int y) {
  // The click handler runs even for a disabled image; only the submission below depends on
  // Disabled.
  ClickControl();
  ClickX = x;
  ClickY = y;
  // The point must be stored by now, because Submit fetches it through GetSubmission. That is also
  // why no button string is passed.
  if (!Disabled && MyForm) MyForm->Submit(std::string());
}

// ---------------------------------------------------------------------------
// Text and password boxes

TEditFormControlObj::TEditFormControlObj(TSectionOwner* owner, TSymbol which, const TAttributeList& attributes, int pos,
                                         ThtmlForm* form, const TProperties* props)
    : TFormControlObj(owner, which, attributes, pos, form, props) {
  Password = TypeName == "password";
  const TAttribute* a = nullptr;
  if (attributes.Find(sy::MaxLength, a) && a->Value > 0) MaxLength = a->Value;
  if (attributes.Find(sy::Size, a)) {
    // "20" or "20,1": the number before a comma or blank.
    const std::string& t = a->Text;
    char* end = nullptr;
    const long n = std::strtol(t.c_str(), &end, 10);
    // strtol stops at the comma, so "20,1" gives 20. Text with no leading number, such as "abc",
    // gives 20 as well, while 0 or a negative number keeps the default of 15.
    if (end != t.c_str() && n > 0 && n <= MaxControlColumns) EditSize = static_cast<int>(n);
    else if (end == t.c_str()) EditSize = 20;
  }
  Text = MultibyteToWide(CodePage, Value);
  // A provisional size, replaced once SetSizeFromCanvas can measure the font.
  Bounds.setSize(QSize(120, 20));
}

// The window control already shows this text, so it is not written back with ToWidget.
void TEditFormControlObj::TextEdited(const QString& text) { Text = text; }

void TEditFormControlObj::CheckChange() {
  // Saved is the text from when the control was entered.
  if (Text != Saved) Changed();
}

void TEditFormControlObj::Reset() {
  // Value still holds the attribute's text, since typing and SetFromValue change only Text.
  Text = MultibyteToWide(CodePage, Value);
  ToWidget();
}

bool TEditFormControlObj::GetSubmission(int index, std::string& text) {
  if (index != 0) return false;
  // The text goes back to the page's code page; no URL escaping is done at this point.
  text = Name + "=" + WideToMultibyte(CodePage, Text);
  return true;
}

void TEditFormControlObj::SetFromValue(const std::string& value) {
  Text = MultibyteToWide(CodePage, value);
  ToWidget();
}

void TEditFormControlObj::SetSizeFromCanvas(TTextMeasurer& m) {
  const TTextMetrics tm = m.Metrics(Font);
  // A font 16 pixels high gives a box of 22, and small fonts still get 20. GivenHeight can only
  // raise this.
  const int boxHeight = std::max(20, tm.Height + 6);
  int w = 0;
  if (PercentWidth) {
    // A percentage can't be turned into pixels here, so the box is parked and gets a token width
    // of 10.
    Bounds.moveLeft(ParkedLeft);
    w = 10;
  } else if (GivenWidth >= 10) {
    w = GivenWidth;
  } else {
    // Room for EditSize zeros plus 20 pixels: 15 characters at 8 pixels each give 140. A given
    // width below 10 pixels also ends up here.
    w = m.TextWidth(Font, u"0") * EditSize + 20;
  }
  Bounds.setSize(QSize(w, std::max(boxHeight, GivenHeight)));
}

void TEditFormControlObj::PrintPaint(QPainter& p, int x, int y) {
  DrawFormControlRect(p, x, y, x + Width(), y + Height(), false, false, false);
  p.save();
  p.setFont(Font);
  p.setPen(Qt::black);
  const QRect inner(x + 4, y + 4, Width() - 8, Height() - 8);
  // Long text is cut at the inner edge; the restore below lifts the clip again.
  p.setClipRect(inner);
  // One asterisk for each UTF-16 unit, so the paper shows the length of a password but not its
  // text.
  const QString shown = Password ? QString(Text.size(), QChar('*')) : Text;
  p.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter, shown);
  p.restore();
}

// ---------------------------------------------------------------------------
// Buttons

TButtonFormControlObj::TButtonFormControlObj(TSectionOwner* owner, TSymbol which, const TAttributeList& attributes,
                                             int pos, ThtmlForm* form, const TProperties* props)
    : TFormControlObj(owner, which, attributes, pos, form, props) {
  const QString value = MultibyteToWide(CodePage, Value);
  if (TypeName == "submit") {
    ButtonKind = Submit;
    // Only the caption gets the default. Value stays empty, so a submit button named "go" without
    // a value sends "go=".
    Caption = value.isEmpty() ? QStringLiteral("Submit") : value;
  } else if (TypeName == "reset") {
    ButtonKind = ResetKind;
    Caption = value.isEmpty() ? QStringLiteral("Reset") : value;
  } else if (TypeName == "file") {
    ButtonKind = Browse;
    Caption = QStringLiteral("Browse...");
    // The button drops what it read from the attributes. MakeFormControl turns the same TYPE into
    // an edit box, which keeps name, value and ID.
    Name.clear();
    Value.clear();
    ID.clear();
  } else {
    ButtonKind = Plain;
    Caption = value.isEmpty() ? QStringLiteral("Button") : value;
  }
}

void TButtonFormControlObj::ButtonClick() {
  // The click handler runs first and so sees the form before it is reset or submitted.
  ClickControl();
  switch (ButtonKind) {
    case ResetKind:
      if (MyForm) MyForm->ResetControls();
      break;
    case Submit:
      // A button without a name adds nothing to the submission.
      if (MyForm) MyForm->Submit(Name.empty() ? std::string() : Name + "=" + Value);
      break;
    case Browse: {
      // Null when there is no partner or it is not an edit box; the click then does nothing more.
      auto* edit = dynamic_cast<TEditFormControlObj*>(Partner);
      if (edit && Owner && Owner->FileBrowse) {
        // The handler gets the present file name and may replace it in place. If it leaves the
        // string alone, the same name is written back. Both directions use the edit box's code
        // page.
        std::string name = WideToMultibyte(edit->CodePage, edit->Text);
        Owner->FileBrowse(*edit, name);
        edit->SetFromValue(name);
      }
      break;
    }
    case Plain: break;
  }
}

void TButtonFormControlObj::SetSizeFromCanvas(TTextMeasurer& m) {
  const TTextMetrics tm = m.Metrics(Font);
  const int h = tm.Height + 8 > GivenHeight ? tm.Height + 8 : GivenHeight;
  // A percentage or a width below 10 pixels is passed over for the caption's width plus 20: a
  // caption of 48 pixels gives a button of 68.
  const int w = GivenWidth >= 10 && !PercentWidth ? GivenWidth : m.TextWidth(Font, View(Caption)) + 20;
  Bounds.setSize(QSize(w, h));
}

void TButtonFormControlObj::PrintPaint(QPainter& p, int x, int y) {
  DrawFormControlRect(p, x, y, x + Width(), y + Height(), true, false, true);
  p.save();
  p.setFont(Font);
  p.setPen(Qt::black);
  p.drawText(QRect(x, y, Width(), Height()), Qt::AlignCenter, Caption);
  p.restore();
}

// ---------------------------------------------------------------------------
// Check boxes and radio buttons

TCheckBoxFormControlObj::TCheckBoxFormControlObj(TSectionOwner* owner, TSymbol which, const TAttributeList& attributes,
                                                 int pos, ThtmlForm* form, const TProperties* props)
    : TFormControlObj(owner, which, attributes, pos, form, props) {
  // A checked box without a VALUE then sends "name=on".
  if (Value.empty()) Value = "on";
  const TAttribute* a = nullptr;
  // The presence of CHECKED decides. Initial keeps the answer for Reset.
  Initial = Checked = attributes.Find(sy::Checked, a);
  // Only a default: MakeFormControl calls SetSizeProperties afterwards, which may replace it.
  VertAlign = ABaseline;
  Bounds.setSize(QSize(14, 14));  // the indicator of the window control
}

void TCheckBoxFormControlObj::SetChecked(bool on) { Checked = on; }

void TCheckBoxFormControlObj::CheckChange() {
  if (Checked != Saved) Changed();
}

void TCheckBoxFormControlObj::Reset() {
  Checked = Initial;
  ToWidget();
}

bool TCheckBoxFormControlObj::GetSubmission(int index, std::string& text) {
  if (index != 0) return false;
  // An unchecked box leaves text untouched and still returns true, so callers must pass in an
  // empty string.
  if (Checked) text = Name + "=" + Value;
  return true;
}

void TCheckBoxFormControlObj::SetFromValue(const std::string& value) {
  // This can only check the box. A value that doesn't match changes nothing, so clearing takes a
  // separate call to ClearChecked.
  if (EqualNoCase(value, Value)) {
    Checked = true;
    ToWidget();
  }
}

void TCheckBoxFormControlObj::ClearChecked() {
  Checked = false;
  ToWidget();
}

void TCheckBoxFormControlObj::PrintPaint(QPainter& p, int x, int y) {
  DrawFormControlRect(p, x, y, x + Width(), y + Height(), Disabled, false, false);
  if (!Checked) return;
  p.save();
  p.setPen(QPen(Qt::black, 1));
  // The mark is two strokes around the middle line: in a box 14 high at (0, 0), mid is 7 and the
  // strokes run (3, 7) to (5, 9) to (9, 5).
  const int mid = y + Height() / 2;
  p.drawLine(x + 3, mid, x + 5, mid + 2);
  p.drawLine(x + 5, mid + 2, x + 9, mid - 2);
  p.restore();
}

TRadioButtonFormControlObj::TRadioButtonFormControlObj(TSectionOwner* owner, TSymbol which,
                                                       const TAttributeList& attributes, int pos, ThtmlForm* form,
                                                       const TProperties* props)
    : TCheckBoxFormControlObj(owner, which, attributes, pos, form, props) {
  // Replaces the size set by the check box constructor, which has already run.
  Bounds.setSize(ScreenPixelsPerInch > 100 ? QSize(16, 16) : QSize(14, 14));
}

void TRadioButtonFormControlObj::Reset() {
  Checked = Initial;
  // DoRadios takes the tab stop from the radios that weren't chosen; a reset gives it back to each
  // of them.
  TabStop = true;
  ToWidget();
}

void TRadioButtonFormControlObj::SetFromValue(const std::string& value) {
  if (!EqualNoCase(value, Value)) return;
  Checked = true;
  // Needed to keep one choice per group, since ClearChecked does nothing for radio buttons.
  if (MyForm) MyForm->DoRadios(this);
  ToWidget();
}

void TRadioButtonFormControlObj::RadioClick() {
  Checked = true;
  TabStop = true;
  if (MyForm) MyForm->DoRadios(this);
  ToWidget();
  // Called last, unlike in ButtonClick, so the handler finds the whole group already in its new
  // state.
  ClickControl();
}

void TRadioButtonFormControlObj::PrintPaint(QPainter& p, int x, int y) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::NoPen);
  p.setBrush(Disabled ? QColor(0xF0, 0xF0, 0xF0) : QColor(Qt::white));
  // The picture is always 14 by 14, also where the control itself is 16 by 16.
  const QRect r(x, y, 14, 14);
  p.drawEllipse(r);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0x80, 0x80, 0x80), 2));
  // Qt counts angles in sixteenths of a degree, counterclockwise from three o'clock. This dark arc
  // from 45 to 225 degrees covers the upper left and the light one below the lower right, which
  // makes the circle look sunken.
  p.drawArc(r, 45 * 16, 180 * 16);
  p.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 2));
  p.drawArc(r, 225 * 16, 180 * 16);
  if (Checked) {
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // Centred: 5 pixels, a dot of 4 and 5 more make 14.
    p.drawEllipse(QRect(x + 5, y + 5, 4, 4));
  }
  p.restore();
}

// ---------------------------------------------------------------------------
// Making a control

std::unique_ptr<TFormControlObj> MakeFormControl(TSectionOwner* owner, TSymbol which, const TAttributeList& attributes,
                                                 int pos, ThtmlForm* form, const TProperties& props) {
  // The result belongs to the caller, and InsertControl is not called here. The control's
  // constructor may already have entered it in the owner's tab list.
  std::unique_ptr<TFormControlObj> c;
  if (which == sy::Select) {
    const TAttribute* a = nullptr;
    const bool multiple = attributes.Find(sy::Multiple, a);
    // SIZE=1 counts as no size, so without MULTIPLE it makes a drop-down box.
    const bool sized = attributes.Find(sy::Size, a) && a->Value >= 2;
    if (!multiple && !sized) c = std::make_unique<TComboFormControlObj>(owner, which, attributes, pos, form, &props);
    else c = std::make_unique<TListBoxFormControlObj>(owner, which, attributes, pos, form, &props);
  } else if (which == sy::TextArea) {
    c = std::make_unique<TTextAreaFormControlObj>(owner, which, attributes, pos, form, &props);
  } else {
    const TAttribute* a = nullptr;
    const std::string type = attributes.Find(sy::Type, a) ? LowerAscii(TrimCtl(a->Text)) : std::string();
    // Types not named in this chain, "file", "text" and "password" among them, and a missing TYPE
    // end as an edit box.
    if (type == "submit" || type == "reset" || type == "button")
      c = std::make_unique<TButtonFormControlObj>(owner, which, attributes, pos, form, &props);
    else if (type == "radio")
      c = std::make_unique<TRadioButtonFormControlObj>(owner, which, attributes, pos, form, &props);
    else if (type == "checkbox")
      c = std::make_unique<TCheckBoxFormControlObj>(owner, which, attributes, pos, form, &props);
    else if (type == "hidden") c = std::make_unique<THiddenFormControlObj>(owner, which, attributes, pos, form, &props);
    else if (type == "image") c = std::make_unique<TImageFormControlObj>(owner, which, attributes, pos, form, &props);
    else c = std::make_unique<TEditFormControlObj>(owner, which, attributes, pos, form, &props);
  }
  // Done after construction so that style values win over the constructors' defaults.
  c->SetSizeProperties(props);
  return c;
}

// ---------------------------------------------------------------------------
// A section's controls

TFormControlObj* TFormControlList::FindControl(int pos) const {
  for (TFormControlObj* c : *this)
    if (c->Pos == pos) return c;
  return nullptr;
}

int TFormControlList::GetHeightAt(int pos, AlignmentType& align) const {
  const TFormControlObj* c = FindControl(pos);
  // With no control at this position the result is -1 and align keeps the caller's value.
  if (!c) return -1;
  align = c->VertAlign;
  return c->Height();
}

int TFormControlList::GetWidthAt(int pos, int& hSpaceL, int& hSpaceR) const {
  const TFormControlObj* c = FindControl(pos);
  if (!c) return -1;
  hSpaceL = c->HSpaceL;
  hSpaceR = c->HSpaceR;
  return c->Width();
}

int TFormControlList::GetControlCountAt(int pos) const {
  // 9999 means that no control lies at or after pos. With controls at 4, 13 and 20, position 10
  // gives 3, and a control exactly at pos gives 0.
  int best = 9999;
  for (const TFormControlObj* c : *this)
    if (c->Pos >= pos) best = std::min(best, c->Pos - pos);
  return best;
}

void TFormControlList::Decrement(int pos) {
  for (TFormControlObj* c : *this)
    if (c->Pos > pos) --c->Pos;
}

void TFormControlList::Decrement(const std::vector<int>& removed) {
  for (TFormControlObj* c : *this)
    c->Pos -= static_cast<int>(std::lower_bound(removed.begin(), removed.end(), c->Pos) - removed.begin());
}
