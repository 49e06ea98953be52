#include "frame/controls/myimagelist.h"
#include "frame/controls/transparent_button.h"
#include "support/testsupport.h"

#include <QLabel>
#include <gtest/gtest.h>

using namespace testing_support;

// The demo course's strips in their three states (normal, under the mouse,
// pressed) side by side.
TEST(ButtonStripScreenshot, ThreeStatesOfDemoStrips) {
  TMyImageList list;
  const char* files[] = {"Ikony\\wyjscie.bmp", "Ikony\\Sprawdz.bmp", "Lang_lum\\0\\but\\ok.bmp",
                         "but\\glosnik.bmp", "but\\x_menus glowny.bmp"};
  const int frames[] = {3, 3, 2, 2, 2};
  for (int i = 0; i < 5; ++i) ASSERT_EQ(list.AddFromFile(ProgramDir() + files[i], frames[i], 0, 0), i) << files[i];

  QWidget page;
  page.resize(860, 260);
  page.setAutoFillBackground(true);
  QPalette pal;
  pal.setColor(QPalette::Window, QColor(0xF5, 0xEF, 0xE0));
  page.setPalette(pal);
  const char* states[] = {"Stan 0", "Stan 1", "Stan 2"};
  for (int s = 0; s < 3; ++s) {
    auto* cap = new QLabel(QString::fromLatin1(states[s]), &page);
    cap->move(20 + s * 280, 6);
    int y = 30;
    for (int i = 0; i < 5; ++i) {
      auto* b = new TTransparentButton(&page);
      // Three-frame strips: normal, highlighted, pressed; two-frame strips
      // are normal and pressed (no highlight in their style).
      b->Style = frames[i] == 3 ? tbs_Highlighted | tbs_Pressed : tbs_Pressed;
      b->SetImageList(&list);
      b->SetBitmapNormal(i);
      b->move(20 + s * 280, y);
      b->SetStan(s);
      y += b->height() + 14;
    }
  }
  const QPixmap shot = page.grab();
  EXPECT_TRUE(shot.save(QString::fromStdString(OutputDir() + "button_strips.png")));
}
