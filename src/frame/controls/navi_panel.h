// The strip of numbered tabs at the top of a lesson's screens: a counter,
// one tab per step, step arrows and scroll arrows. The rules live in
// TNaviTabs; this widget paints them and takes the mouse.
#pragma once
#include "frame/controls/events.h"
#include "frame/controls/navi_tabs.h"

#include <QImage>
#include <QWidget>
#include <string>

class TnaviPanelLum4 : public QWidget {
  Q_OBJECT
 public:
  explicit TnaviPanelLum4(QWidget* parent = nullptr);

  // Pictures (copied in); drawn with their bottom-left colour left out.
  void SetRys_Zakladka_normal(const QImage& b);
  void SetRys_Zakladka_click(const QImage& b);
  void SetRys_Zakladka_disabled(const QImage& b);
  void SetRys_Zakladka_poprzed(const QImage& b);
  void SetRys_Zakladka_nast(const QImage& b);
  void SetRys_Zakladka_poprzed_cwicz(const QImage& b);
  void SetRys_Zakladka_nast_cwicz(const QImage& b);

  TColor KolorTla() const { return kolorTla_; }
  void SetKolorTla(TColor c);
  const std::string& NazwaCwiczenia() const { return nazwa_; }
  void SetNazwaCwiczenia(const std::string& s);
  int Zaklad_x() const { return tabs_.Zaklad_x; }
  void SetZaklad_x(int v);
  int Zaklad_y() const { return tabs_.Zaklad_y; }
  void SetZaklad_y(int v);
  int Ile_zakl_wysw() const { return tabs_.Ile_zakl_wysw; }
  void SetIle_zakl_wysw(int v);

  TNotifyEvent Wybrano_Zakladke;

  int SelectedTab() const { return tabs_.SelectedTab; }
  void SetSelectedTab(int t);
  int TabOffset() const { return tabs_.TabOffset; }
  void SetTabOffset(int o);
  int Count() const { return tabs_.Count(); }
  // The sizes of the pictures set so far.
  TNaviPictureSizes Sizes() const;

  void DodajZakladke(unsigned char state);
  void KasujZakladki();
  void SelectTab(int i);

  const TNaviTabs& Model() const { return tabs_; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  struct Pic {
    QImage image;
    QPixmap masked;
  };
  void SetPic(Pic& p, const QImage& b);
  // Lays out (as a paint would) so that hit tests work before the first paint.
  void Relayout();
  Pic normal_, click_, disabled_, poprzed_, nast_, poprzedCwicz_, nastCwicz_;
  TNaviTabs tabs_;
  TColor kolorTla_ = 0;
  std::string nazwa_;
  bool hand_ = false;
};

// Loads the seven pictures "zakladka_normal.bmp", "zakladka_click.bmp",
// "zakladka_disabled.bmp", "zakladka_poprzed.bmp", "zakladka_nast.bmp",
// "zakladka_poprzed_cwicz.bmp" and "zakladka_nast_cwicz.bmp" from a course
// folder (ending with a backslash); false when one cannot be loaded, and
// those that failed are named in one error box.
bool LoadNaviPictures(TnaviPanelLum4& panel, const std::string& folder);
