// A picture that shows a wave file's outline: for each column the highest
// and lowest sample of its stretch, in blue, and (with Krzywa) a red curve
// through the means of every 15 columns.
#pragma once
#include "frame/controls/image_controls.h"
#include "lessons/voice/wave_reader.h"

#include <string>

class TMyWavViewer : public TImage {
  Q_OBJECT
 public:
  explicit TMyWavViewer(QWidget* parent = nullptr);
  ~TMyWavViewer() override;

  bool Krzywa() const { return krzywa_; }
  // Stores the value and draws the picture again from the columns kept.
  void SetKrzywa(bool on);
  int Szer_Wykresu = 420;  // columns + 1
  int Szer_Belek = 0;      // x offset of the drawing
  int YScale = 50;         // vertical scale in percent

  // Reads the file, computes the columns and draws them. A missing or
  // unusable file is reported in a message and the picture stays as it was.
  void LoadWav(const std::string& fileName);

  const TWaveColumns& Columns() const { return columns_; }

 private:
  void Repaint();
  bool krzywa_ = false;
  TWaveColumns columns_;
};
