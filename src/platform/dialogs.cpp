#include "platform/dialogs.h"

#include <QApplication>
#include <QMessageBox>

namespace platform {
namespace {
MessageHandler& Handler() {
  static MessageHandler h;
  return h;
}

bool Dispatch(const Message& m, QWidget* parent) {
  if (Handler()) return Handler()(m);
  if (!qApp) return m.kind != MessageKind::Question;
  switch (m.kind) {
    case MessageKind::Information:
      QMessageBox::information(parent, m.caption, m.text);
      return true;
    case MessageKind::Warning:
      QMessageBox::warning(parent, m.caption, m.text);
      return true;
    case MessageKind::Error:
      QMessageBox::critical(parent, m.caption, m.text);
      return true;
    case MessageKind::Question:
      return QMessageBox::question(parent, m.caption, m.text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
  }
  return false;
}
}  // namespace

MessageHandler SetMessageHandler(MessageHandler handler) {
  MessageHandler old = std::move(Handler());
  Handler() = std::move(handler);
  return old;
}

void ShowMessage(const QString& text, MessageKind kind, const QString& caption, QWidget* parent) {
  Dispatch(Message{kind, caption, text}, parent);
}

bool AskYesNo(const QString& text, const QString& caption, QWidget* parent) {
  return Dispatch(Message{MessageKind::Question, caption, text}, parent);
}

}  // namespace platform
