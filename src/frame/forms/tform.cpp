/*
 * Turns Qt's show, hide, close and key events into the form handlers that derived windows
 * override, and runs a form modally on a local event loop. While ShowModal runs, loop_ points to
 * that loop; hiding the form, by a close or a modal result, is what ends it.
 */
#include "frame/forms/tform.h"

#include "frame/controls/image_controls.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QScreen>

TForm::TForm(QWidget* parent) : QWidget(parent, Qt::Window) {
  setAttribute(Qt::WA_DeleteOnClose, false);
  setWindowTitle(QStringLiteral("Lexavo"));
}

TForm::~TForm() {
  if (loop_) loop_->exit(0);
}

void TForm::SetModalResult(int r) {
  modalResult_ = r;
  // The result is stored before hiding, because hideEvent passes it on when it ends the loop.
  // Outside ShowModal the value is only stored.
  if (r != 0 && loop_) hide();
}

int TForm::ShowModal() {
  if (loop_) return modalResult_;
  modalResult_ = 0;
  setWindowModality(Qt::ApplicationModal);
  QEventLoop loop;
  loop_ = &loop;
  show();
  raise();
  activateWindow();
  // A show handler may already have hidden the form; the loop would then wait for a hide that has
  // passed.
  if (isVisible()) loop.exec(QEventLoop::DialogExec);
  loop_ = nullptr;
  setWindowModality(Qt::NonModal);
  if (isVisible()) hide();
  return modalResult_;
}

void TForm::ShowAboveDialogs() {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal && modal != this && !loop_ && windowModality() == Qt::NonModal) {
    // A window takes its modality when it is shown.
    if (isVisible()) hide();
    setWindowModality(Qt::ApplicationModal);
    aboveDialogs_ = true;
  }
  show();
  raise();
  activateWindow();
}

void TForm::SetClientSize(int w, int h) { setFixedSize(w, h); }

TImage* TForm::AddBackdrop(int w, int h) {
  auto* backdrop = new TImage(this);
  backdrop->setGeometry(0, 0, w, h);
  backdrop->Stretch = true;
  return backdrop;
}

TImage* TForm::AddHeader(int x, int y) {
  auto* header = new TImage(this);
  header->move(x, y);
  header->SetAutoSize(true);
  return header;
}

void TForm::SetBoxLook(int w, int h, const QColor& background, const QColor& text) {
  setWindowFlag(Qt::FramelessWindowHint);
  SetClientSize(w, h);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, background);
  if (text.isValid()) pal.setColor(QPalette::WindowText, text);
  setPalette(pal);
}

void TForm::CentreOnScreen() {
  if (QScreen* s = QGuiApplication::primaryScreen()) {
    const QRect g = s->geometry();
    // A 1024 x 768 form on a 1920 x 1080 screen at (0, 0) goes to (448, 156).
    move(g.x() + (g.width() - width()) / 2, g.y() + (g.height() - height()) / 2);
  }
}

void TForm::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Spontaneous events come from the window system, as when a minimized window is restored; they
  // must not refill the form.
  if (!e->spontaneous()) {
    FormShow();
    emit shown();
  }
}

void TForm::closeEvent(QCloseEvent* e) {
  QWidget::closeEvent(e);
  if (e->isAccepted()) {
    FormClose();
    emit closed();
  }
}

void TForm::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  // Minimizing also sends a hide event, but a spontaneous one, so it does not end the modal run.
  if (loop_ && !e->spontaneous()) loop_->exit(modalResult_);
  if (aboveDialogs_ && !e->spontaneous()) {
    aboveDialogs_ = false;
    setWindowModality(Qt::NonModal);
  }
}

bool TForm::DialogKey(int key) {
  if (key == Qt::Key_Escape && OnEscapeKey) {
    OnEscapeKey();
    return true;
  }
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && OnEnterKey) {
    OnEnterKey();
    return true;
  }
  return false;
}

void TForm::keyPressEvent(QKeyEvent* e) {
  if (DialogKey(e->key())) return;
  QWidget::keyPressEvent(e);
}

bool TForm::FormShortCut(int) { return false; }

void TForm::PreviewKeysOf(QWidget* child) {
  previewed_.append(child);
  child->installEventFilter(this);
}

bool TForm::eventFilter(QObject* watched, QEvent* e) {
  // Returning true keeps a key that the form has used from reaching the child as well.
  if (e->type() == QEvent::KeyPress && previewed_.contains(static_cast<QWidget*>(watched)) &&
      DialogKey(static_cast<QKeyEvent*>(e)->key()))
    return true;
  return QWidget::eventFilter(watched, e);
}
