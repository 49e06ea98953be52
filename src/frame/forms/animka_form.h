// The animated character that speaks the result mark after table typing:
// the character's picture with a mouth (img_up) and a lower face (img_dn)
// that change every 150 ms while the window is up, and the result labels.
// A click on the character, Esc or Enter closes it; so does the end of the
// mark's sound on the second player.
#pragma once
#include "frame/forms/tform.h"

#include <array>
#include <string>

class QLabel;
class QTimer;
class TImage;

class TAnimkaForm : public TForm {
  Q_OBJECT
 public:
  explicit TAnimkaForm(QWidget* parent = nullptr);
  void FormCreate() override;

  TImage* Image1 = nullptr;
  std::array<TImage*, 6> up{};  // up_1..up_5 ([1..5]; only 1..3 are used)
  std::array<TImage*, 6> dn{};  // dn_1..dn_5
  TImage* img_up = nullptr;
  TImage* img_dn = nullptr;
  QLabel* l_Stat1 = nullptr;
  QLabel* L_Stat2 = nullptr;
  QLabel* L_Stat3 = nullptr;
  QTimer* Timer1 = nullptr;

  std::string MarkGender;    // "", "m" or "w"
  unsigned char Loaded = 0;  // 1 while an animation is loaded

  // Loads the character of ExeDir + "Anim\" + folder + "\": full.bmp into
  // Image1 (a missing one is reported with its path) and the three up and
  // dn frames; places img_up and img_dn for the known characters.
  void LoadAnimation(const std::string& folder);
  // One step of the animation (the timer's handler).
  void Timer1Timer();
  // Releases the picture and closes (the end of the mark's sound).
  void CloseAnimation();

 protected:
  void FormShow() override;
  void FormClose() override;
  void keyPressEvent(QKeyEvent* e) override;
};

extern TAnimkaForm* AnimkaForm;

// The animated character window, made on first use when the program has not
// made it.
TAnimkaForm& TheAnimkaForm();
