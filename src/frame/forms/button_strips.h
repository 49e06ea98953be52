// The hidden form that holds the shared button strips every bitmap button
// draws from, and the second player.
#pragma once
#include "frame/forms/tform.h"

#include <string>
#include <vector>

class TMediaPlayer;
class TMyImageList;
class TImage;
class TTransparentButton;

class TForm5 : public TForm {
  Q_OBJECT
 public:
  explicit TForm5(QWidget* parent = nullptr);
  ~TForm5() override;

  // Adds the 41 button strips. A strip that cannot be loaded is kept as an
  // empty place (so every later strip keeps its index) and is named in one
  // message after the others are loaded.
  void FormCreate() override;

  struct StripSource {
    const char* file;  // relative to the program folder, or to its language folder
    int frames;
    bool inLanguageFolder;
  };
  static const std::vector<StripSource>& ButtonStrips();

  TMediaPlayer& MediaPlayer1();
  TMyImageList* MyImageList1 = nullptr;
  TImage* img_glosnik = nullptr;
};

extern TForm5* Form5;

// The shared button strips (Form5's list). Made on first use, so that screens
// and tests can use them before or without Form5.
TMyImageList& SharedButtonStrips();

// Adds the two-frame strip of `icon`, a file of the program folder
// ("Ikony\\OK.bmp"), to `list` and shows its normal frame on `button`.
// A strip that cannot be loaded is kept as an empty place: the button
// then draws nothing but still works, and no message is shown here (each
// of these files is also one of the main window's icon strips, whose
// loading at start-up names it once). Returns the strip's index.
int WearIconStrip(TTransparentButton& button, TMyImageList& list, const std::string& icon);
