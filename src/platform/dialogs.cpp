#include "platform/dialogs.h"

#include <QApplication>
#include <QMessageBox>

namespace platform {
namespace {
MessageHandler& Handler() {
  static MessageHandler h;
  return h;
}

bool Dispatch(Message m, QWidget* parent) {
  m.text = CutLongRuns(m.text);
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

QString MessageText(std::string_view bytes) {
  QString out;
  out.reserve(static_cast<qsizetype>(bytes.size()));
  auto escape = [&](unsigned char b) {
    out += QStringLiteral("\\x") + QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
  };
  size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      if ((b < 0x20 && b != '\n') || b == 0x7F)
        escape(b);
      else
        out += QChar(b);
      ++i;
      continue;
    }
    // The length of a well-formed UTF-8 sequence that starts here, or 0.
    size_t len = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
    if (len && i + len <= bytes.size()) {
      const QString piece = QString::fromUtf8(bytes.data() + i, static_cast<qsizetype>(len));
      // The decoder marks a malformed sequence with U+FFFD.
      if (!piece.contains(QChar::ReplacementCharacter)) {
        out += piece;
        i += len;
        continue;
      }
    }
    escape(b);
    ++i;
  }
  return out;
}

QString CutLongRuns(const QString& text) {
  QString out;
  out.reserve(text.size());
  int run = 0;
  bool cut = false;
  for (const QChar c : text) {
    if (c.isSpace()) {
      run = 0;
      cut = false;
      out += c;
      continue;
    }
    if (cut) continue;
    if (++run > kMessageRunLimit) {
      out += QChar(0x2026);
      cut = true;
      continue;
    }
    out += c;
  }
  return out;
}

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
