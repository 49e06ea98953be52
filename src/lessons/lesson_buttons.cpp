/*
 * Builds the picture buttons of the lesson screens and treats help, dictionary and exit as one
 * group that is moved, coloured and hinted together. StripButton makes each button and
 * MakeLessonButtons calls it three times, keeping the pointers in a TLessonButtons. The other
 * functions work through those pointers, so all three must be set when they are called.
 */
#include "lessons/lesson_buttons.h"

#include "frame/controls/transparent_button.h"
#include "frame/data/text_catalogue.h"
#include "frame/forms/dictionary.h"
#include "frame/forms/button_strips.h"
#include "platform/codepage.h"

TTransparentButton* StripButton(QWidget* parent, const char* name, int strip, std::function<void()> click,
                                std::u8string_view hint) {
  auto* b = new TTransparentButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->SetImageList(&SharedButtonStrips());
  b->SetBitmapNormal(strip);
  b->SetHandCursor();
  // OnClick passes its sender, which the handlers here don't need, so a wrapper drops it. Without
  // a click the member stays unset, because wrapping an empty function would throw when called.
  if (click) b->OnClick = [click = std::move(click)](QObject*) { click(); };
  if (!hint.empty()) b->setToolTip(platform::Text(hint));
  return b;
}

TLessonButtons MakeLessonButtons(QWidget* parent, const char* exitName, std::function<void()> onHelp,
                                 std::function<void()> onExit, TLessonColour colour, const char* dictionaryName) {
  TLessonButtons b;
  b.Help = StripButton(parent, "btn_help", strip::HelpBlue, std::move(onHelp));
  b.Dictionary = StripButton(parent, dictionaryName, strip::DictionaryBlue, [] { StartDictionary(); });
  b.Exit = StripButton(parent, exitName, strip::ExitBlue, std::move(onExit));
  MoveLessonButtons(b, {880, 700}, {920, 700}, {960, 700});
  // The buttons are made with the blue strips, so only another colour needs a second pass.
  if (colour != TLessonColour::Blue) SetLessonButtonColour(b, colour);
  return b;
}

void MoveLessonButtons(const TLessonButtons& b, QPoint help, QPoint dictionary, QPoint exit) {
  b.Help->move(help);
  b.Dictionary->move(dictionary);
  b.Exit->move(exit);
}

void SetLessonButtonColour(const TLessonButtons& b, TLessonColour colour) {
  struct Strips {
    int help, dictionary, exit;
  };
  // Any colour other than green or orange falls through to the blue strips.
  const Strips s = colour == TLessonColour::Green    ? Strips{strip::HelpGreen, strip::DictionaryGreen, strip::ExitGreen}
                    : colour == TLessonColour::Orange ? Strips{strip::HelpOrange, strip::DictionaryOrange, strip::ExitOrange}
                                                      : Strips{strip::HelpBlue, strip::DictionaryBlue, strip::ExitBlue};
  b.Help->SetBitmapNormal(s.help);
  b.Dictionary->SetBitmapNormal(s.dictionary);
  b.Exit->SetBitmapNormal(s.exit);
}

void SetLessonButtonHints(const TLessonButtons& b) {
  b.Dictionary->setToolTip(platform::Ui(GetText(112)));
  b.Help->setToolTip(platform::Ui(GetText(113)));
  b.Exit->setToolTip(platform::Ui(GetText(114)));
}
