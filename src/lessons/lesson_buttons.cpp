#include "lessons/lesson_buttons.h"

#include "frame/controls/transparent_button.h"
#include "frame/data/text_catalogue.h"
#include "frame/forms/dictionary.h"
#include "frame/forms/form5.h"
#include "platform/codepage.h"

namespace {

constexpr int kStripExit = 20;     // "but\x_nieb.bmp"
constexpr int kStripSlownik = 21;  // "but\slownik_nieb.bmp"
constexpr int kStripHelp = 24;     // "but\help_nieb.bmp"

TTransparentButton* Make(QWidget* parent, const char* name, int x, std::function<void()> onClick) {
  auto* b = new TTransparentButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->move(x, 700);
  b->OnClick = [onClick = std::move(onClick)](QObject*) { onClick(); };
  return b;
}

}  // namespace

TLessonButtons MakeLessonButtons(QWidget* parent, const char* exitName, std::function<void()> onHelp,
                                 std::function<void()> onExit) {
  TLessonButtons b;
  b.Help = Make(parent, "btn_help", 880, std::move(onHelp));
  b.Dictionary = Make(parent, "btn_slownik", 920, [] { StartDictionary(); });
  b.Exit = Make(parent, exitName, 960, std::move(onExit));
  return b;
}

void LoadLessonButtons(const TLessonButtons& b) {
  const std::pair<TTransparentButton*, int> strips[] = {
      {b.Help, kStripHelp}, {b.Dictionary, kStripSlownik}, {b.Exit, kStripExit}};
  for (const auto& [button, strip] : strips) {
    button->SetImageList(&SharedButtonStrips());
    button->SetBitmapNormal(strip);
    button->SetHandCursor();
  }
}

void SetLessonButtonHints(const TLessonButtons& b) {
  b.Dictionary->setToolTip(platform::Ui(GetText(112)));
  b.Help->setToolTip(platform::Ui(GetText(113)));
  b.Exit->setToolTip(platform::Ui(GetText(114)));
}
