// Plain message boxes and yes/no questions on Qt.
//
// Tests (and anything else that must not block) can install a handler that
// receives every message instead of a modal box and gives the answer.
#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace platform {

enum class MessageKind { Information, Warning, Error, Question };

struct Message {
  MessageKind kind;
  QString caption;
  QString text;
};

// Returns true for "yes"/"OK". Installed handler wins over the real box.
using MessageHandler = std::function<bool(const Message&)>;

// Replaces the handler; returns the previous one. An empty handler means the
// real modal boxes.
MessageHandler SetMessageHandler(MessageHandler handler);

void ShowMessage(const QString& text, MessageKind kind = MessageKind::Information,
                 const QString& caption = QStringLiteral("Lexavo"), QWidget* parent = nullptr);
bool AskYesNo(const QString& text, const QString& caption = QStringLiteral("Lexavo"), QWidget* parent = nullptr);

}  // namespace platform
