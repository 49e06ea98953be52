// The word list of the current set with a menu of exercise kinds. It is a
// window that stands ready: the kinds chooser would open it for kind 50,
// which it never lists.
#pragma once
#include "frame/forms/tform.h"

#include <array>
#include <functional>
#include <vector>

class QLabel;
class TImage;
class TMLabel;

class TForm50 : public TForm {
  Q_OBJECT
 public:
  explicit TForm50(QWidget* parent = nullptr);
  void FormCreate() override;

  // Set by the program body: shows the engine screen modally.
  std::function<void()> ShowEngineScreen;

  // A menu entry (its Tag is the kind).
  void MenuClick(int kind);
  void MenuEnter(QWidget* entry);
  // The list's mouse: the row under a point (0 none) and whether the point
  // is in that row's text.
  int RowAt(const QPoint& p) const;
  void ListMouseMove(const QPoint& p);
  void ListClick(const QPoint& p);
  void Image2Click();
  // Whether the set holds a sentence (the sentence menu is shown).
  bool SentenceMenu() const { return sentences_; }

  TImage* Image1 = nullptr;
  TImage* img_logo = nullptr;
  TImage* img_nag = nullptr;
  TImage* Image2 = nullptr;
  TImage* I_S = nullptr;
  TImage* I_z_a = nullptr;
  TImage* l_menu = nullptr;
  QLabel* Label1 = nullptr;
  QWidget* dxramka = nullptr;
  QLabel* lbl_tlumaczenie = nullptr;
  QLabel* img_selektorek = nullptr;
  QWidget* BitBtn1 = nullptr;
  // m1..m6, m9, m9b, m9c, m13, m14.
  std::vector<TMLabel*> MenuEntries;

 protected:
  void FormShow() override;

 private:
  void PaintList(QPainter& p);
  std::vector<QRect> rows_;
  int rowHeight_ = 20;
  bool sentences_ = false;
};

extern TForm50* Form50;
